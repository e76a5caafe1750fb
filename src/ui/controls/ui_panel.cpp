/*
 * Three small controls that draw themselves and report mouse input to their parent through
 * messages. A panel press captures the mouse and notes the cursor and the parent's size, each
 * captured move sends the size wanted, and the release ends the drag. A tab strip switches its own
 * m_state before it reports, whereas a radio button only reports the click and changes when
 * UM_SETSTATE comes back.
 */
#include "ui/controls/ui_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/formats/bitmap_res.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"

using uictl::kKeyColor;

// ---- UIPanel ----

void UIPanel::OnDraw() {
  if (!m_bitmapName.empty()) {
    DrawBitmap(0, 0, uictl::SkinBitmap(m_bitmapName), false);
    return;
  }
  ClearDC(m_fillColor);
  DrawBox(0, 0, m_w, 2, m_lineColor);
}

void UIPanel::SetBitmap(const char* name) {
  m_bitmapName = name ? name : "";
  if (const CBitmapRes* b = uictl::SizingBitmap(m_bitmapName)) {
    m_w = b->m_width;
    m_h = b->m_height;
  }
}

void UIPanel::SetColors(uint32_t lineColor, uint32_t fillColor) {
  Invalidate();
  m_lineColor = lineColor;
  m_fillColor = fillColor;
}

void UIPanel::OnLBtnDown(int x, int y) {
  windowMgr.SetCapture(this);
  // Screen coordinates are needed because the panel can move along with the parent it resizes,
  // which would shift local ones during the drag.
  GetGlobalCoor(&x, &y);
  m_dragStartX = x;
  m_dragStartY = y;
  if (m_parent) {
    m_startW = m_parent->m_w;
    m_startH = m_parent->m_h;
  }
}

void UIPanel::OnMouseMove(int x, int y) {
  if (windowMgr.GetCapture() != this || !m_parent) return;
  GetGlobalCoor(&x, &y);
  // Measured from the start of the drag, not from the last move, so nothing adds up when the
  // parent refuses a size. On the left edge, a start width of 300 and a cursor going from 500 to
  // 480 give dx = -20 and w = 320.
  const int dx = x - m_dragStartX, dy = y - m_dragStartY;
  int w = m_startW, h = m_startH;
  switch (m_edge) {
    case kLeft:
      w -= dx;
      break;
    case kRight:
      w += dx;
      break;
    case kTop:
      h -= dy;
      break;
    case kBottom:
      h += dy;
      break;
    case kTopLeft:
      w -= dx, h -= dy;
      break;
    case kTopRight:
      w += dx, h -= dy;
      break;
    case kBottomLeft:
      w -= dx, h += dy;
      break;
    case kBottomRight:
      w += dx, h += dy;
      break;
    default:
      break;
  }
  // No limit is applied to w and h, which can even turn negative on a long drag; the parent has to
  // bound them.
  m_parent->SendMsg(this, UM_PANEL_RESIZE, m_edge, w, h, 0);
}

void UIPanel::OnMouseShape(int x, int y) {
  const bool over = x >= 0 && x < m_w && y >= 0 && y < m_h;
  // The capture test keeps the resize cursor while a drag runs ahead of the panel.
  uictl::SetCursorAction(windowMgr.GetCapture() == this || over ? 2 : 0);
}

void UIPanel::OnLBtnUp(int, int) {
  if (windowMgr.GetCapture() != this) return;
  // OnMove runs while the panel still holds the capture.
  if (m_parent) m_parent->OnMove();
  windowMgr.ReleaseCapture();
}

// ---- UITabCtrl ----

void UITabCtrl::OnDraw() {
  static const char* const kPatterns[3] = {"basic_interface\\tab_itm_%02d.bmp",
                                           "basic_interface\\tab_cmd_%02d.bmp",
                                           "basic_interface\\tab_que_%02d.bmp"};
  if (m_tabSet < 0 || m_tabSet > 2) return;
  char rest[64];
  // States count from 0 and the picture files from 01.
  std::snprintf(rest, sizeof rest, kPatterns[m_tabSet], m_state + 1);
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName(rest)), false);
}

void UITabCtrl::OnLBtnDown(int, int y) {
  if (!m_parent || m_tabCount <= 0) return;
  // A strip shorter than its count has no tab height: the press is ignored.
  const int tabHeight = m_h / m_tabCount;
  if (tabHeight <= 0) return;
  // The division can leave spare pixels at the bottom: 3 tabs in 100 pixels are 33 high, so y = 99
  // gives 3, which is clamped to the last tab, 2.
  const int index = std::clamp(y / tabHeight, 0, m_tabCount - 1);
  if (index == m_state) return;
  // Set before the message, so the parent already finds the new tab in m_state.
  m_state = index;
  Invalidate();
  m_parent->SendMsg(this, UM_TAB_CHANGED, index, 0, 0, 0);
}

int UITabCtrl::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t, intptr_t, intptr_t) {
  if (message == UM_SETSTATE) {
    // Setting the tab from outside sends no UM_TAB_CHANGED, so a parent can do it from its own
    // handler without a loop.
    m_state = int32_t(a1);
    Invalidate();
  }
  return 0;
}

// ---- UIRadioButton ----

void UIRadioButton::OnDraw() {
  ClearDC(kKeyColor);
  const char* picture = m_state == 0   ? "radiobtn_off.bmp"
                        : m_secondLook ? "radiobtn_on1.bmp"
                                       : "radiobtn_on.bmp";
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName(picture)), false);
  TextOutA(13, 0, m_caption.c_str(), 0, 0, 12,
           m_enabled ? uictl::Rgb(0, 0, 0) : uictl::Rgb(181, 181, 181));
}

void UIRadioButton::OnLBtnDown(int, int) {
  if (m_enabled) uictl::SendToParent(this, UM_COMMAND, m_id, 0);
}

int UIRadioButton::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t, intptr_t, intptr_t) {
  if (message == UM_SETSTATE) {
    m_state = int32_t(a1);
    Invalidate();
  }
  return 0;
}

void UIRadioButton::SetText(const char* caption) {
  // A std::string must not be assigned a null pointer, so null becomes the empty caption.
  m_caption = caption ? caption : "";
  Invalidate();
}
