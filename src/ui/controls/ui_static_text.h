// UIStaticText: a one-line label in a chosen font and colour, optionally shadowed, outlined or
// opaque; a text too wide for it is shortened with "..." and shown whole as balloon help. It takes
// no mouse input: every event goes on to the parent at the same screen point.
#pragma once

#include <string>

#include "ui/ui_window.h"

class UIStaticText : public UIWindow {
 public:
  UIStaticText() = default;
  ~UIStaticText() override = default;

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;

  void SetText(const char* text, int outline);
  void SetShortenText(const char* text);
  void SetTextFit(const char* text);
  void SetTextColor(int r, int g, int b);
  void SetFont(int kind, int height);

  int32_t m_opaque = 0;
  int32_t m_bgR = 255, m_bgG = 255, m_bgB = 255;
  int32_t m_textR = 0, m_textG = 0, m_textB = 0;
  int32_t m_shadow = 0;
  int32_t m_outline = 0;
  int32_t m_fontHeight = 12;
  int32_t m_fontKind = 0;
  int32_t m_shortened = 0;
  std::string m_text;      // shown
  std::string m_fullText;  // as the owner set it
};
