/*
 * Drives a menu picture whose cells light up under the mouse, and two kinds of button that report
 * clicks to their parent. Mouse moves go through CellAt to a hot cell, OnDraw lays that cell's
 * frame over the base picture, and a left release sends the cell to the target window and deletes
 * the menu window. The buttons act on a release while they hold the mouse capture, and report a
 * right press at once. Setting up the cells clears their flags, so offsets and disabled cells have
 * to be sent afterwards.
 */
#include "ui/controls/ui_multi_frame_bitmap.h"

#include <algorithm>
#include <cstdio>

#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"

using uictl::kKeyColor;

namespace {

constexpr int kAuctionMenuWnd = 122;  // the menu window that holds a multi-frame bitmap
constexpr int kExchangeWnd = 31;      // drops are refused while it is open

bool Inside(const UIWindow* w, int x, int y) {
  return x >= 0 && x < w->m_w && y >= 0 && y < w->m_h;
}

// A button's release: state 1 and `click` inside, state 0 outside; only while it holds the
// capture (a left press took it).
template <typename Click>
void ReleaseButton(UIButton* b, int x, int y, Click click) {
  if (b->m_disabled || windowMgr.GetCapture() != b) return;
  if (Inside(b, x, y)) {
    b->m_state = 1;
    // The click runs before the button is redrawn and the capture let go, so the button must still
    // exist when the handler returns.
    click();
  } else {
    b->m_state = 0;
  }
  b->Invalidate();
  windowMgr.ReleaseCapture();
}

}  // namespace

// ---- UIMultiFrameBitmap ----

void UIMultiFrameBitmap::SetCells(int horizontal, int count, const char* base) {
  m_horizontal = horizontal;
  m_cellCount = std::max(count, 0);
  m_pictureName = std::string(base ? base : "") + ".bmp";
  m_frameBaseName = base ? base : "";
  m_offsetFlags.assign(size_t(m_cellCount), 0);
  m_disabledFlags.assign(size_t(m_cellCount), 0);
  m_hotCell = -1;
}

void UIMultiFrameBitmap::SetBitmapBase(int width, int height, int horizontal, int count,
                                       const char* base) {
  SetCells(horizontal, count, base);
  Resize(width + 3, height + 3);
  OnCreate(m_w, m_h);
  OnSize(m_w, m_h);
}

// Also stores the cell size by which OnDraw places the frame, so a hot cell has to come from here.
int UIMultiFrameBitmap::CellAt(int x, int y) {
  if (!(x > 0 && x < m_w - 3 && y > 0 && y < m_h - 3)) return -1;
  // No cells (count 0) means nothing is hot rather than a division by zero.
  if (m_cellCount <= 0) return -1;
  int size, along;
  if (m_horizontal) {
    size = m_cellWidth = (m_w - 3) / m_cellCount;
    along = x;
  } else {
    size = m_cellHeight = (m_h - 3) / m_cellCount;
    along = y;
  }
  if (size <= 0) return -1;
  // The division drops a remainder, so the last pixels can lie beyond the last cell: a picture 101
  // wide with 4 cells has cells of 25, and x = 100 gives 4, which is cut to 3.
  return std::min(along / size, m_cellCount - 1);
}

void UIMultiFrameBitmap::SetHot(int cell) {
  if (cell == m_hotCell) return;
  m_hotCell = cell;
  Invalidate();
}

void UIMultiFrameBitmap::OnMouseMove(int x, int y) { SetHot(CellAt(x, y)); }

void UIMultiFrameBitmap::OnMouseHover(int x, int y) { SetHot(CellAt(x, y)); }

void UIMultiFrameBitmap::OnMouseShape(int, int) { uictl::SetCursorAction(2); }

void UIMultiFrameBitmap::OnDraw() {
  ClearDC(uictl::Rgb(172, 168, 153));
  DrawBitmap(1, 1, uictl::SkinBitmap(m_pictureName), false);
  const int cell = m_hotCell;
  if (cell < 0 || cell >= m_cellCount || m_disabledFlags[size_t(cell)]) return;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "_%d.bmp", cell);
  // In a row of 25-pixel cells, cell 2 has its frame at x = 51, or at 54 with its offset flag set.
  const int start = m_offsetFlags[size_t(cell)] ? 4 : 1;
  const CBitmapRes* frame = uictl::SkinBitmap(m_frameBaseName + suffix);
  if (m_horizontal)
    DrawBitmap(cell * m_cellWidth + start, 1, frame, false);
  else
    DrawBitmap(1, cell * m_cellHeight + start, frame, false);
}

void UIMultiFrameBitmap::OnLBtnUp(int x, int y) {
  m_hotCell = CellAt(x, y);
  // A release outside the cells or on a disabled one leaves the menu open. Otherwise the menu
  // window is deleted last, because it holds this control.
  if (m_hotCell < 0 || m_disabledFlags[size_t(m_hotCell)]) return;
  if (UIWindow* target = windowMgr.GetWindow(m_targetId))
    target->SendMsg(nullptr, UM_MENU_CHOSEN, m_hotCell, m_id, 0, 0);
  windowMgr.DeleteWindow(kAuctionMenuWnd);
}

int UIMultiFrameBitmap::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_SETINFO:
      SetCells(int(a1), int(a2), reinterpret_cast<const char*>(a3));
      Invalidate();
      return 0;
    case UM_MENU_SETOWNER:
      m_targetId = int32_t(a1);
      return 0;
    case UM_MENU_SETID:
      m_id = int32_t(a1);
      return 0;
    case UM_MENU_SETOFFSET:
    case UM_MENU_SETDISABLED: {
      // Cell numbers come from the sender: only 1..count name a cell.
      if (a1 < 1 || a1 > m_cellCount) return 0;
      // Cells count from 1 in these messages but from 0 in the flags and in UM_MENU_CHOSEN: a1 = 3
      // sets flag 2, and choosing that cell reports 2.
      auto& flags = message == UM_MENU_SETOFFSET ? m_offsetFlags : m_disabledFlags;
      flags[size_t(a1 - 1)] = a2 != 0;
      return 0;
    }
    default:
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- UIBitmapButtonEx ----

void UIBitmapButtonEx::SetText(const char* text, uint32_t color, int fontKind, int fontHeight,
                               int outline) {
  m_caption = m_shownText = text ? text : "";
  m_curColor = m_normalColor = m_hoverColor = color;
  m_fontKind = fontKind;
  m_fontHeight = fontHeight;
  m_outline = uint8_t(outline);
  // Half the font height per byte only estimates the width: 10 bytes at height 12 give 62 x 14, or
  // 66 x 14 with an outline. FitWidth measures the text instead.
  Resize(fontHeight * int(m_caption.size()) / 2 + (outline ? 6 : 2), fontHeight + 2);
  OnCreate(m_w, m_h);
  OnSize(m_w, m_h);
}

void UIBitmapButtonEx::FitWidth(int width, int height) {
  if (m_caption.empty()) return;
  // OnDraw shows m_shownText, so a caption set by SetCaption appears once this has run. Starting
  // from the full caption lets a shortened button grow back.
  m_shownText = m_caption;
  Resize(GetTextWidth(m_caption.c_str(), 0, m_fontKind, m_fontHeight, 0) + 2, m_fontHeight + 2);
  if (m_w <= width) return;
  m_shownText = GetShortenText(m_caption.c_str(), width, m_fontKind, m_fontHeight, 0);
  Resize(width, height);
}

void UIBitmapButtonEx::OnMouseMove(int x, int y) {
  if (m_disabled) return;
  int state = 0;
  if (Inside(this, x, y)) {
    m_curColor = m_hoverColor;
    // State 2 is for a pointer inside while the button holds the capture, state 1 for one that
    // merely passes over.
    state = windowMgr.GetCapture() == this ? 2 : 1;
  } else {
    m_curColor = m_normalColor;
  }
  if (state != m_state) {
    m_state = state;
    Invalidate();
  }
}

void UIBitmapButtonEx::OnMouseHover(int x, int y) {
  // The parent gets the point in its own coordinates: (5, 4) on a button at (30, 10) becomes (35,
  // 14).
  if (m_parent) m_parent->OnMouseHover(x + m_x, y + m_y);
  UIButton::OnMouseHover(x, y);
}

void UIBitmapButtonEx::OnLBtnUp(int x, int y) {
  ReleaseButton(this, x, y, [this] { uictl::SendToParent(this, UM_BTNEX_CLICK, m_id, m_value); });
}

void UIBitmapButtonEx::OnRBtnDown(int, int) {
  if (m_disabled) return;
  uictl::SendToParent(this, UM_BTNEX_RCLICK, m_id, m_value);
  Invalidate();
}

void UIBitmapButtonEx::OnRBtnUp(int x, int y) {
  if (windowMgr.GetCapture() != this) return;
  if (Inside(this, x, y)) {
    m_state = 1;
    uictl::SendToParent(this, UM_BTNEX_RCLICK, m_id, m_value);
  } else {
    m_state = 0;
  }
  Invalidate();
  windowMgr.ReleaseCapture();
}

void UIBitmapButtonEx::OnDraw() {
  ClearDC(kKeyColor);
  // The text is drawn over the parent's picture, so the parent is drawn again as well.
  if (m_parent) m_parent->Invalidate();
  if (m_outline)
    TextOutWithOutline(1, 1, m_shownText.c_str(), 0, m_curColor, m_outlineColor, m_fontKind,
                       m_fontHeight, 0);
  else
    TextOutA(1, 1, m_shownText.c_str(), 0, m_fontKind, m_fontHeight, m_curColor);
}

// ---- UIRBitmapButton ----

void UIRBitmapButton::OnLBtnUp(int x, int y) {
  ReleaseButton(this, x, y, [this] { uictl::SendToParent(this, UM_RBTN_CLICK, m_id, 0); });
}

void UIRBitmapButton::OnRBtnDown(int, int) {
  if (m_disabled) return;
  uictl::SendToParent(this, UM_RBTN_RCLICK, m_id, 0);
  Invalidate();
}

void UIRBitmapButton::OnRBtnUp(int x, int y) {
  ReleaseButton(this, x, y, [this] { uictl::SendToParent(this, UM_RBTN_RCLICK, m_id, 0); });
}

void UIRBitmapButton::DragAndDrop(int x, int y, const DragInfo* drag) {
  // While the exchange window is open, or without a parent, the drop gets the base window's
  // handling instead.
  if (windowMgr.WindowOf(kExchangeWnd) || !m_parent) {
    UIWindow::DragAndDrop(x, y, drag);
    return;
  }
  m_parent->DragAndDrop(x, y, drag);
}
