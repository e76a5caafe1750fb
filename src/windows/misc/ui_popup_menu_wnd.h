// UIPopupMenuWnd (window 18): the context menu other windows open at the cursor. Items are two
// 7-pixel rows high and separators one; a release on an item reports its number to the target
// window (UM_POPUP_SELECTED) or, for the game mode's target 153, as MM_POPUP_SELECTED, and closes.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

enum : int32_t {
  UM_FIT_SIZE = 30,
  UM_ADD_STRING = 31,
  UM_POPUP_SELECTED = 48,
  UM_ADD_SEPARATOR = 72,
  UM_SET_TARGET_WND = 83,
};
// The current mode's message of a choice made for target 153.
constexpr int32_t MM_POPUP_SELECTED = 26;

class UIPopupMenuWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kGameModeTarget = 153;
  static constexpr int32_t kItemHeight = 14;
  static constexpr int32_t kRowHeight = kItemHeight / 2;

  // An item or a separator. Kept typed so that an item reading "-" or two equal neighbouring
  // items stay what they were added as.
  struct Entry {
    bool separator = false;
    std::string text;
  };

  ~UIPopupMenuWnd() override = default;
  void Move(int x, int y) override;
  void OnCreate(int, int) override {}
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The 7-pixel row under (x, y) of the window, -1 outside it.
  int RowAt(int x, int y) const;
  int RowCount() const;
  // The item number of a row, -1 for a separator row or a row past the end.
  int ItemOfRow(int row) const;

  int32_t m_targetWndId = kGameModeTarget;
  int32_t m_hoverRow = -1;
  int32_t m_itemHeight = kItemHeight;
  std::vector<Entry> m_entries;

 private:
  void Hover(int x, int y);
  // The entry a row belongs to and the row it starts at; false past the end.
  bool EntryOfRow(int row, size_t* entry, int* firstRow) const;
};
