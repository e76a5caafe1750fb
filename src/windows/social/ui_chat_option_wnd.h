// UIChatOptionWnd (window 139): the 13 chat options (which kinds of line the battle log copies) as
// a scrolled list of check rows; a click flips an option at once, the close button or Escape saves
// all 13 under the ChatOption key (a window removed any other way saves nothing).
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIScrollBar;

class UIChatOptionWnd : public UIFrameWnd {
 public:
  static constexpr int kOptionCount = 13;
  static constexpr int kListRows = 14;  // the options and one empty row

  ~UIChatOptionWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  virtual void UpdateScroll();

  // Writes the 13 options as the dwords "0" to "12" of the ChatOption key.
  void SaveChatOption();
  // The option shown on the row under (x, y), -1 for none.
  int OptionAt(int x, int y) const;

  std::vector<std::string> m_labels;
  int32_t m_hoverRow = -1;
  int32_t m_firstRow = 0;
  int32_t m_visibleRows = 8;
  UIScrollBar* m_scrollBar = nullptr;
};
