// The popup menu: rows, hover, choice, placement at the cursor and drawing.
#include "windows/misc/ui_popup_menu_wnd.h"

#include <algorithm>

#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"

// Holds a menu as a list of items and separators and measures it in 7-pixel rows, two for an item
// and one for a separator. The opener adds the entries, then sends UM_FIT_SIZE, which measures
// what has been added so far, and then moves the menu, since Move relies on the final size.
// Hovering and releasing turn a point into a row, and a row into an item number. A release on an
// item reports that number to the target and deletes the menu.
int UIPopupMenuWnd::RowCount() const {
  int rows = 0;
  for (const Entry& e : m_entries) rows += e.separator ? 1 : 2;
  return rows;
}

// With item, separator, item the rows are 0-1, 2 and 3-4, so row 3 gives entry 2 starting at row
// 3. A negative row returns false at the first entry.
bool UIPopupMenuWnd::EntryOfRow(int row, size_t* entry, int* firstRow) const {
  int start = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const int span = m_entries[i].separator ? 1 : 2;
    if (row < start + span) {
      *entry = i;
      *firstRow = start;
      return row >= start;
    }
    start += span;
  }
  return false;
}

// Separators take no number: in item, separator, item the last entry is item 1.
int UIPopupMenuWnd::ItemOfRow(int row) const {
  size_t entry = 0;
  int first = 0;
  if (!EntryOfRow(row, &entry, &first) || m_entries[entry].separator) return -1;
  int item = 0;
  for (size_t i = 0; i < entry; ++i)
    if (!m_entries[i].separator) ++item;
  return item;
}

int UIPopupMenuWnd::RowAt(int x, int y) const {
  if (x < 0 || x >= m_w || y < 0 || y >= m_h) return -1;
  const int rows = RowCount();
  if (rows == 0) return -1;
  return std::clamp(y / kRowHeight, 0, rows - 1);
}

void UIPopupMenuWnd::Hover(int x, int y) {
  const int row = RowAt(x, y);
  if (row == m_hoverRow) return;
  m_hoverRow = row;
  Invalidate();
}

void UIPopupMenuWnd::OnMouseMove(int x, int y) { Hover(x, y); }
void UIPopupMenuWnd::OnMouseHover(int x, int y) { Hover(x, y); }

void UIPopupMenuWnd::OnLBtnUp(int x, int y) {
  // The press went to the frame window's drag start: end it first (capture, opacity).
  UIFrameWnd::OnLBtnUp(x, y);
  m_hoverRow = RowAt(x, y);
  const int item = ItemOfRow(m_hoverRow);
  // A release on a separator or outside the menu chooses nothing and leaves it open.
  if (item < 0) return;
  if (UIWindow* target = windowMgr.GetWindow(m_targetWndId)) {
    target->SendMsg(nullptr, UM_POPUP_SELECTED, item, 0, 0, 0);
  } else if (m_targetWndId == kGameModeTarget) {
    if (Mode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_POPUP_SELECTED, item, 0, 0);
  }
  // Deleted last, because the target id is a member and is needed for the report.
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
}

// On a screen 800 wide, a menu of 100 asked for at x 750 passes the limit of 700 and opens at 648.
void UIPopupMenuWnd::Move(int x, int y) {
  // Near the right or bottom edge the menu opens to the left of or above the cursor.
  if (x > windowMgr.ScreenWidth() - m_w) x = x - m_w - 2;
  if (y > windowMgr.ScreenHeight() - m_h) y = y - m_h - 2;
  UIWindow::Move(x, y);
}

void UIPopupMenuWnd::OnDraw() {
  ClearDC(dlg::Chip(6, 6));
  DrawBox(1, 1, m_w - 2, m_h - 2, dlg::Chip(2, 2));
  uictl::DrawSysBoxCorners(this);
  int row = 0;
  for (const Entry& e : m_entries) {
    if (e.separator) {
      DrawBox(0, kRowHeight * row + 2, m_w, 1, dlg::Chip(14, 6));
      ++row;
      continue;
    }
    // Both rows of an item draw the same text at the item's place; the hover fill shows on either.
    const int top = kRowHeight * row + 1;
    if (m_hoverRow == row || m_hoverRow == row + 1) DrawBox(3, top, m_w - 6, 12, dlg::Chip(6, 2));
    TextOutA(3, top, e.text.c_str(), 0, 0, 12, 0);
    row += 2;
  }
}

int UIPopupMenuWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_ADD_STRING: {
      const char* text = reinterpret_cast<const char*>(a1);
      m_entries.push_back({false, text ? text : ""});
      Invalidate();
      return 0;
    }
    case UM_ADD_SEPARATOR:
      m_entries.push_back({true, "-"});
      Invalidate();
      return 0;
    case UM_FIT_SIZE: {
      int widest = 0;
      for (const Entry& e : m_entries)
        widest = std::max(widest, GetTextWidth(e.text.c_str(), 0, 0, 12, 0));
      // The 6 extra pixels are the 3-pixel text margin on both sides. Two items and a separator
      // make 5 rows, 35 pixels high.
      Resize(std::max(20, widest) + 6, RowCount() * kItemHeight / 2);
      Invalidate();
      return 0;
    }
    case UM_SET_TARGET_WND:
      m_targetWndId = int32_t(a1);
      return 0;
    default:
      // Goes to UIWindow directly, past the frame window's handler, and its result is dropped.
      UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
      return 0;
  }
}
