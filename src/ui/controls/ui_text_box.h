// Floating multi-line text boxes (mouse-over help, speech balloons, list tips) and the two
// routines that cut a text into lines by a byte budget. Text boxes are never hit targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_window.h"

// Appends the lines of `text` cut at spaces within `budget` bytes (a longer word is cut; a
// double-byte character stays whole).
void WrapTextByWidth(const char* text, std::vector<std::string>* lines, int budget);
// The same with carriage-return breaks (when `breakFlag`'s low byte is set), "^RRGGBB" colour codes
// that take no room, and item links, whose item's display name becomes a line of its own.
void WrapTextWithCodes(const char* text, std::vector<std::string>* lines, int budget,
                       int breakFlag);
// "^" followed by six hexadecimal digits, all before `end`.
bool IsColorCode(const char* pos, const char* end);
// "^nItemID^" followed by hexadecimal-digit characters: the link's length and its decimal item id
// (0 when the number is out of range).
bool ParseItemLink(const char* pos, const char* end, int* length, int32_t* itemId);

class UITextBox : public UIWindow {
 public:
  ~UITextBox() override = default;
  bool IsHitTarget() override { return false; }
  void OnProcess() override { ++m_reserved; }
  void OnDraw() override;

  // An empty text keeps the old lines.
  void SetText(const char* text, int budget);
  void SetFontHeight(int height);

  int32_t m_fontHeight = 12;
  std::vector<std::string> m_lines;
  uint32_t m_textColor = 0xFFFFFF;  // 0x00BBGGRR
  uint32_t m_shadowColor = 0;
  int16_t m_fontStyle = 0;

 protected:
  // The font kind of the style (-1: the style draws no text).
  int StyleFontKind() const;
  void Layout();
};

class UIAlignedTextBox : public UITextBox {
 public:
  ~UIAlignedTextBox() override = default;
  void Resize(int w, int h) override;
  void Move(int x, int y) override;
  bool GetTransBoxInfo(TransBoxInfo* info) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;

  void SetBoxColor(uint32_t argb) { m_box.color = argb; }

  TransBoxInfo m_box;
};

class UITipTextBox : public UIAlignedTextBox {
 public:
  ~UITipTextBox() override = default;
  void OnDraw() override;
};

// Fills the modes' balloon-help hooks that make and fill the tooltip: a UIAlignedTextBox listed in
// the window manager.
void RegisterBalloonTextHooks();
