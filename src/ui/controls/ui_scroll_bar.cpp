/*
 * Turns a range, a position and a page ratio into a thumb on a track, and mouse input back into
 * step and page messages. Drawing and hit testing share Thumb and ThumbOffset, which keeps them in
 * agreement. Presses and drags leave m_pos alone: the parent scrolls and then sets range and
 * position. While m_range is 0 the bar paints only the key colour and hands button presses to the
 * parent in the parent's coordinates. The dialog forms differ in arrow size and drawing only.
 */
#include "ui/controls/ui_scroll_bar.h"

#include <algorithm>

#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"

using uictl::kKeyColor;
using uictl::Rgb;

void UIScrollBar::SizeAlong(int w, int h) {
  if (m_orientation == 0) {
    // The base class is named outright because a virtual Resize would come back to SizeAlong
    // without end.
    UIWindow::Resize(w, m_thickness);
  } else if (m_orientation == 1) {
    UIWindow::Resize(m_thickness, h);
  } else {
    UIWindow::Resize(w, h);
  }
}

void UIScrollBar::Create(int x, int y, int orientation, int length) {
  // Has to precede SizeAlong, which reads it to pick the side that takes the length.
  m_orientation = orientation;
  SizeAlong(length, length);
  Move(x, y);
  OnCreate(m_w, m_h);
  OnSize(m_w, m_h);
}

void UIScrollBar::Resize(int w, int h) {
  Invalidate();
  SizeAlong(w, h);
  OnSize(m_w, m_h);
}

void UIScrollBar::SetRange(int range, int pageVisible, int pageTotal) {
  m_range = range;
  m_pageVisible = pageVisible;
  m_pageTotal = pageTotal;
  Invalidate();
  // A shrinking list pulls the position back: 8 becomes 5 when the new range is 5. SetPos makes no
  // such check.
  if (m_pos > m_range) m_pos = m_range;
}

int UIScrollBar::GetThumbSize() {
  // A track of 100 with 10 of 40 lines visible gives 25, and 5 of 200 gives 2, which is raised to
  // 8. A total of 0 fills the track.
  int size = m_pageTotal != 0 ? Track() * m_pageVisible / m_pageTotal : Track();
  if (m_minThumb && size < 8) size = 8;
  return size;
}

// The minimum of 8 can exceed a short track, and the track itself can be negative; clamp needs an
// upper bound not below 0.
int UIScrollBar::Thumb() { return std::clamp(GetThumbSize(), 0, std::max(Track(), 0)); }

int UIScrollBar::ThumbOffset() {
  const int room = Track() - Thumb();
  if (room <= 0 || m_range == 0) return 0;
  // With a room of 50, position 3 of range 10 lies at 15. The product is 64-bit so that large
  // positions do not overflow, and the clamp catches positions outside the range.
  return std::clamp(int(int64_t(room) * m_pos / m_range), 0, room);
}

UIScrollBar::Part UIScrollBar::PartAt(int x, int y) {
  if (m_range == 0 || x < 0 || y < 0 || x >= m_w || y >= m_h) return kNone;
  const int c = Vertical() ? y : x;
  const int a = m_arrowSize;
  const int o = ThumbOffset();
  // On a 100-pixel bar with 13-pixel arrows, a thumb of 24 at offset 15 gives: arrow 0 to 12,
  // track 13 to 27, thumb 28 to 51, track 52 to 86, arrow from 87.
  if (c < a) return kFirstArrow;
  if (c < a + o) return kTrackBefore;
  if (c < a + o + Thumb()) return kThumb;
  if (c < Length() - a) return kTrackAfter;
  return kSecondArrow;
}

void UIScrollBar::Forward(int message, int value) {
  if (m_parent) m_parent->SendMsg(this, message, value, 0, 0, 0);
}

bool UIScrollBar::IsPassThrough() {
  if (m_range != 0) return false;
  return m_parent ? m_parent->IsPassThrough() : false;
}

void UIScrollBar::OnLBtnDown(int x, int y) {
  if (m_range == 0) {
    if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
    return;
  }
  m_dragStartX = x;
  m_dragStartY = y;
  // Without this reset the first move of a new drag would send the difference to the previous
  // drag's steps.
  m_dragSteps = 0;
  const bool v = Vertical();
  switch (PartAt(x, y)) {
    case kFirstArrow: Forward(v ? UM_SCROLL_V : UM_SCROLL_H, -1); break;
    case kSecondArrow: Forward(v ? UM_SCROLL_V : UM_SCROLL_H, 1); break;
    case kTrackBefore: Forward(v ? UM_PAGE_UP : UM_PAGE_LEFT, 0); break;
    case kTrackAfter: Forward(v ? UM_PAGE_DOWN : UM_PAGE_RIGHT, 0); break;
    case kThumb: windowMgr.SetCapture(this); break;
    case kNone: break;
  }
}

void UIScrollBar::OnLBtnDblClk(int x, int y) {
  if (m_range == 0) {
    if (m_parent) m_parent->OnLBtnDblClk(x + m_x, y + m_y);
    return;
  }
  // The second press of a double click counts as a press of its own, so quick clicks on an arrow
  // each scroll.
  UIScrollBar::OnLBtnDown(x, y);
}

void UIScrollBar::OnMouseMove(int x, int y) {
  if (m_range == 0) {
    if (m_parent) m_parent->OnMouseMove(x + m_x, y + m_y);
    return;
  }
  // A thumb that fills the track (or a bar too short for its arrows) has nothing to drag.
  const int room = Track() - Thumb();
  if (room <= 0 || !m_parent || windowMgr.GetCapture() != this) return;
  const int moved = Vertical() ? y - m_dragStartY : x - m_dragStartX;
  // Steps are counted from the start of the drag and only the change is sent. With room 50 and
  // range 10, 20 pixels give 20 * 11 / 50 = 4, so 1 is sent if 3 were sent before. The extra 1
  // lets the last position be reached at 46 pixels, before the thumb's end.
  const int steps = int(int64_t(moved) * (int64_t(m_range) + 1) / room);
  if (steps != m_dragSteps) {
    Forward(Vertical() ? UM_SCROLL_V : UM_SCROLL_H, steps - m_dragSteps);
    m_dragSteps = steps;
  }
}

void UIScrollBar::OnMouseShape(int x, int y) {
  if (m_range == 0) {
    UIWindow::OnMouseShape(x, y);
    return;
  }
  uictl::SetCursorAction(2);
}

void UIScrollBar::OnLBtnUp(int x, int y) {
  if (m_range != 0) {
    if (windowMgr.GetCapture() == this) windowMgr.ReleaseCapture();
  } else if (m_parent) {
    m_parent->OnLBtnUp(x + m_x, y + m_y);
  }
}

void UIScrollBar::OnRBtnUp(int x, int y) {
  if (m_range == 0 && m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}

void UIScrollBar::OnWheel(int delta) {
  // Unlike the buttons, the wheel goes to the parent whatever the range is.
  if (m_parent) m_parent->OnWheel(delta);
}

void UIScrollBar::OnDraw() {
  ClearDC(kKeyColor);
  if (m_range == 0) return;
  const bool v = Vertical();
  const int len = Length();
  const int a = m_arrowSize;
  const int t = Thumb();
  const int o = ThumbOffset();
  // (along, 0) on the bar's axis -> surface point.
  auto put = [&](const char* name, int along, bool keyed) {
    const auto* b = uictl::SkinBitmap(uictl::UIName(name));
    if (v) {
      DrawBitmap(0, along, b, keyed);
    } else {
      DrawBitmap(along, 0, b, keyed);
    }
  };
  const char* first = v ? "scroll0up.bmp" : "scroll1left.bmp";
  const char* mid = v ? "scroll0mid.bmp" : "scroll1mid.bmp";
  const char* second = v ? "scroll0down.bmp" : "scroll1right.bmp";
  const char* barFirst = v ? "scroll0bar_up.bmp" : "scroll1bar_left.bmp";
  const char* barMid = v ? "scroll0bar_mid.bmp" : "scroll1bar_mid.bmp";
  const char* barLast = v ? "scroll0bar_down.bmp" : "scroll1bar_right.bmp";
  put(first, 1, false);
  // Rounded up so that the 13-pixel steps leave no gap: length 100 gives 6 pieces, the last at 78.
  // What runs past the track's end at 87 is cleared below before the second arrow is drawn.
  const int pieces = len - a - 14 > 0 ? (len - a - 14 + 12) / 13 : 0;
  for (int k = 0; k < pieces; ++k) put(mid, a + 13 * k, false);
  put(mid, len - a - 13, false);
  if (v) {
    ClearDCRect(kKeyColor, 0, len - a, m_w, len - a + 13);
  } else {
    ClearDCRect(kKeyColor, len - a, 0, len - a + 13, m_h);
  }
  put(second, len - a - 1, true);
  if (t <= 0) return;
  put(barFirst, a + o, true);
  // The last middle piece may run over, so the end cap is drawn after it. A thumb of 8 is just the
  // two caps.
  for (int y = a + o + 4; y < a + o + t - 4; y += 4) put(barMid, y, true);
  put(barLast, a + o + t - 4, true);
}

void UIDialogScrollBar::OnDraw() {
  ClearDC(kKeyColor);
  if (m_range == 0 || !Vertical()) return;
  const int len = Length();
  DrawBox(0, 11, 10, len - 21, Rgb(0, 0, 0));
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("basic_interface\\dialscr_up.bmp")), false);
  // One pixel is left free at the start, while the end matches the thumb's hit area.
  DrawBox(0, m_arrowSize + ThumbOffset() + 1, 10, Thumb() - 1, Rgb(165, 170, 175));
  DrawBitmap(0, len - m_arrowSize - 1,
             uictl::SkinBitmap(uictl::UIName("basic_interface\\dialscr_down.bmp")), false);
}

void UIDialogScrollBar2::OnDraw() {
  ClearDC(kKeyColor);
  if (m_range == 0 || !Vertical()) return;
  const int len = Length();
  const int t = Thumb();
  DrawBox(0, 10, 9, len - 20, Rgb(241, 241, 241));
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("basic_interface\\dialscr_up1.bmp")), false);
  const int top = m_arrowSize + ThumbOffset();
  // The track is len - 18 long, so a thumb that fills it exceeds len - 20 and gets height 0.
  DrawBox(0, top < 9 ? 10 : top + 1, 9, len - 20 < t ? 0 : t - 1, Rgb(233, 233, 233));
  DrawBitmap(0, len - m_arrowSize,
             uictl::SkinBitmap(uictl::UIName("basic_interface\\dialscr_down1.bmp")), false);
}
