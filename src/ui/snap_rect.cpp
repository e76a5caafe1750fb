// SnapRect and the window manager's snapping: the snap map of every registered window and the
// offsets SnapWindow answers for a window that has just moved (screen borders first, then the other
// windows while the window-snap option is on).
#include "ui/snap_rect.h"

#include <algorithm>
#include <cstdlib>

#include "session/session.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int32_t kSnapDistance = 10;

bool Near(int32_t a, int32_t b) { return std::abs(a - b) <= kSnapDistance; }
bool InSpan(int32_t v, int32_t from, int32_t to) { return v >= from && v <= to; }
// Spans that share at least one point, ends included.
bool Overlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  return InSpan(a1, b1, b2) || InSpan(a2, b1, b2) || InSpan(b1, a1, a2) || InSpan(b2, a1, a2);
}

SnapRect RectOf(const UIWindow* w) { return SnapRect(w->m_x, w->m_y, w->m_w, w->m_h); }

}  // namespace

void SnapRect::Swap() {
  std::swap(left, right);
  std::swap(top, bottom);
}

void SnapRect::ComputeSnap(const SnapRect& m, int* dx, int* dy) const {
  *dx = *dy = 0;
  // Side by side.
  if (Overlap(m.right.from, m.right.to, left.from, left.to)) {
    bool touching = true;
    if (Near(m.right.pos, left.pos))
      *dx = left.pos - m.right.pos;
    else if (Near(m.left.pos, right.pos))
      *dx = right.pos - m.left.pos;
    else
      touching = false;
    if (touching) {
      if (Near(m.top.pos, top.pos))
        *dy = top.pos - m.top.pos;
      else if (Near(m.bottom.pos, bottom.pos))
        *dy = bottom.pos - m.bottom.pos;
    }
  }
  // Stacked: what it finds replaces what the side-by-side test found.
  if (Overlap(m.bottom.from, m.bottom.to, top.from, top.to)) {
    if (Near(m.bottom.pos, top.pos))
      *dy = top.pos - m.bottom.pos;
    else if (Near(m.top.pos, bottom.pos))
      *dy = bottom.pos - m.top.pos;
    else
      return;
    if (Near(m.left.pos, left.pos))
      *dx = left.pos - m.left.pos;
    else if (Near(m.right.pos, right.pos))
      *dx = right.pos - m.right.pos;
  }
}

void UIWindowMgr::SnapWindow(UIWindow* window, int* ox, int* oy, int flag) {
  *ox = *oy = 0;
  // Only top-level frame windows snap: a child's position is relative to its parent.
  if (!window || window->m_parent || !window->IsFrameWindow()) return;
  bool xOpen = true, yOpen = true;
  const SnapRect moving = RectOf(window);
  SnapRect screen(0, 0, m_screenWidth, m_screenHeight);
  screen.Swap();
  int dx = 0, dy = 0;
  screen.ComputeSnap(moving, &dx, &dy);
  if (dx != 0) *ox = dx, xOpen = false;
  if (dy != 0) *oy = dy, yOpen = false;
  if ((!xOpen && !yOpen) || !g_session.m_isWindowSnap) return;

  UIDockGroup& dock = GetDockGroup();
  const bool leader = dock.IsLeader(window);
  // The map is visited in the order of the window list, so that which of two windows decides
  // does not depend on where they happen to live in memory.
  for (UIWindow* r : m_windowList) {
    auto entry = m_snapRects.find(r);
    if (entry == m_snapRects.end() || r == window) continue;
    if (flag == 1 &&
        (dock.IsLeader(r) || dock.IsConnected(window, r) || dock.IsAttachedToLeader(r)))
      continue;
    if (flag == 0 && leader && (dock.IsAttachedToLeader(r) || dock.IsConnected(window, r)))
      continue;
    const SurfaceRect& s = entry->second;
    SnapRect(s.left, s.top, s.right - s.left, s.bottom - s.top).ComputeSnap(moving, &dx, &dy);
    if (dx != 0 && xOpen) *ox = dx, xOpen = false;
    if (dy != 0 && yOpen) *oy = dy, yOpen = false;
    if (!xOpen && !yOpen) return;
  }
}

void UIWindowMgr::UpdateSnapRect(UIWindow* window) {
  if (!window) return;
  m_snapRects[window] =
      SurfaceRect{window->m_x, window->m_y, window->m_x + window->m_w, window->m_y + window->m_h};
}

void UIWindowMgr::RemoveSnapRect(UIWindow* window) { m_snapRects.erase(window); }
