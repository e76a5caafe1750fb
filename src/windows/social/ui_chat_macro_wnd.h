// UIChatMacroWnd (window 86): the ten chat lines sent by Alt+1 ... Alt+9 and Alt+0, one edit
// line each. Enter in a line and closing the window write all ten to the settings store and the
// session; the view button shows or hides the emotion list.
#pragma once

#include <array>
#include <cstdint>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIEditCtrlEx;
class UIStaticText;
struct WndInfo;

class UIChatMacroWnd : public UIFrameWnd {
 public:
  static constexpr int kLineCount = 10;
  static constexpr int kLineLimit = 50;

  ~UIChatMacroWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Replaces line `index` (-1: the line with the keyboard focus; none has it: nothing) by text.
  void InsertText(const char* text, int index);
  // Writes the ten lines; nothing changes when the settings key cannot be made.
  void SaveMacros();

  std::array<UIStaticText*, kLineCount> m_labels{};
  std::array<UIEditCtrlEx*, kLineCount> m_lines{};
  WndInfo* m_wndInfo = nullptr;
  UIBitmapButton* m_viewButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
};
