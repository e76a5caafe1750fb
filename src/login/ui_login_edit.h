// UILoginEdit: the one-line text fields of the login windows (account, password, new character
// name). It has the edit control's calls the windows use (SetText, GetText, the mask character,
// the byte limit, the text colour); the framework's edit control takes its place, with its
// keyboard and input-method entry, once it is built.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_window.h"

class UILoginEdit : public UIWindow {
 public:
  bool CanGetFocus() override { return true; }
  void OnDraw() override;
  // Enter reaches the parent as its Enter (the window's default command).
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Cut to the limit (whole characters).
  void SetText(const char* text);
  const char* GetText() const { return m_text.c_str(); }
  int GetTextLength() const { return static_cast<int>(m_text.size()); }
  void SetTextColor(int r, int g, int b) { m_textColor = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
  // Overwrites the text's bytes before dropping it (the password field).
  void WipeText();

  int32_t m_maskChar = 0;  // not 0: every byte is shown as this character
  int32_t m_limit = 255;
  uint32_t m_textColor = 0;

 private:
  std::string m_text;
};
