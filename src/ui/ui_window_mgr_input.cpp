// UIWindowMgr input, focus and drawing: the per-frame mouse routing in its fixed order, capture,
// the modal filter, hover and leave, keyboard focus, Enter and arrow routing, item drops, and the
// composition of the window surfaces over the scene.
#include <algorithm>

#include "engine/3d_device.h"
#include "engine/dib_draw_surface.h"
#include "engine/draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "engine/surface.h"
#include "session/session.h"
#include "ui/ui_effect_preview.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

namespace {
// The screen origin of a window: its position plus its ancestors'.
void ScreenOrigin(const UIWindow* w, int* gx, int* gy) {
  *gx = *gy = 0;
  w->GetGlobalCoor(gx, gy);
}
}  // namespace

// A click on a child raises the top-level window it belongs to, since only those are in the list.
// Roots that are not frame windows keep their place.
void UIWindowMgr::RaiseRootOf(UIWindow* window) {
  UIWindow* root = window->GetRoot();
  if (root->IsFrameWindow() && !m_windows[WID_WORLDMAPWND]) PutWindowOnTop(root);
}

// Routes one frame of mouse input, to the capturing window if there is one, else to the topmost
// window under the cursor. Returns 0 when nothing was hit, 1 for a capture or an ordinary hit, and
// 2 for a hit on a pass-through window.
int UIWindowMgr::ProcessInput() {
  // Queued windows are deleted here, before any event goes out. While a modal box is open the
  // queue waits, because the box runs its frames inside a caller that may still be using a queued
  // window.
  if (!m_modalWnd) RunDeletionPass();
  const UIMouseInput mouse = ReadUIMouseInput();
  const int x = mouse.x, y = mouse.y, L = mouse.left, R = mouse.right;
  const bool sameSpot = x == m_lastMouseX && y == m_lastMouseY;
  int r = 0;
  int gx = 0, gy = 0;

  // Every call below may delete or replace windows through the manager's pointers; each step
  // reads the capture again so that a window gone from it gets no further events.
  if (UIWindow* cap = m_captureWnd) {
    // With a capture there is no hit test and no modal filter, and right-button events are not
    // delivered.
    r = 1;
    ScreenOrigin(cap, &gx, &gy);
    const int px = x - gx, py = y - gy;
    if (L == BTN_PRESSED) {
      RaiseRootOf(cap);
      cap->OnLBtnDown(px, py);
    }
    // A captured double click arrives as a button press followed by the double click; in the
    // branch without capture the window gets the double click alone.
    if (L == BTN_DBLCLICKED && (cap = m_captureWnd)) {
      cap->OnLBtnDown(px, py);
      if ((cap = m_captureWnd)) cap->OnLBtnDblClk(px, py);
    }
    if ((cap = m_captureWnd)) cap->OnMouseShape(px, py);
    if ((cap = m_captureWnd)) {
      if (sameSpot)
        cap->OnMouseHover(px, py);
      else
        cap->OnMouseMove(px, py);
    }
    if (mouse.wheel != 0 && (cap = m_captureWnd)) cap->OnWheel(mouse.wheel);
    if (L == BTN_RELEASED && (cap = m_captureWnd)) cap->OnLBtnUp(px, py);
  } else {
    UIWindow* h = nullptr;
    // Searches from the end of the list, the topmost window, downwards. A hit on a hidden window
    // does not count and the search goes on below it.
    for (auto it = m_windowList.rbegin(); it != m_windowList.rend() && !h; ++it) {
      UIWindow* hit = (*it)->HitTest(x, y);
      if (hit && hit->m_show) h = hit;
    }
    // A hit outside the modal box is dropped, not passed to a window further down, so the click
    // reaches nobody.
    if (h && m_modalWnd && h != m_modalWnd && !h->IsChildOf(m_modalWnd)) h = nullptr;
    if (h) {
      r = h->IsPassThrough() ? 2 : 1;
      ScreenOrigin(h, &gx, &gy);
      const int px = x - gx, py = y - gy;
      // A handler may delete the hit control (a window rebuilding its controls): the target is
      // watched, and cleared by the window's destructor.
      m_inputTarget = h;
      if (L == BTN_DBLCLICKED) h->OnLBtnDblClk(px, py);
      if (R == BTN_DBLCLICKED && m_inputTarget) h->OnRBtnDblClk(px, py);
      if (L == BTN_PRESSED && m_inputTarget) {
        RaiseRootOf(h);
        h->OnLBtnDown(px, py);
      }
      if (R == BTN_PRESSED && m_inputTarget) {
        RaiseRootOf(h);
        h->OnRBtnDown(px, py);
      }
      if (m_inputTarget) h->OnMouseShape(px, py);
      if (m_inputTarget) {
        if (sameSpot)
          h->OnMouseHover(px, py);
        else
          h->OnMouseMove(px, py);
      }
      if (mouse.wheel != 0 && m_inputTarget) h->OnWheel(mouse.wheel);
      if (R == BTN_RELEASED && m_inputTarget) h->OnRBtnUp(px, py);
      if (L == BTN_RELEASED && m_inputTarget) h->OnLBtnUp(px, py);
      // If a handler deleted the target, h becomes null here and the code below does not touch it.
      // For example, a button that removes itself in OnLBtnDown gets no later call this frame and
      // is not stored as the last hit.
      h = m_inputTarget;
      m_inputTarget = nullptr;
    }
    // A left press anywhere outside the text list closes it, including one that hit no window or
    // was dropped by the modal filter.
    UIWindow* textList = m_windows[WID_TEXTLISTWND];
    if (L == BTN_PRESSED && textList && !(h && (h == textList || h->IsChildOf(textList))))
      DeleteWindow(WID_TEXTLISTWND);
    for (int id :
         {WID_SELECTCHARWND, WID_EQUIPWND, WID_VIEWEQUIPWND, WID_SELECTCHARFORINTEGRATIONWND})
      if (UIWindow* w = m_windows[size_t(id)]) w->Invalidate();
    if (UIWindow* w = m_windows[WID_SKILLLISTWND]; w && !g_session.m_isSimpleSkillWnd)
      w->Invalidate();
    // The window the cursor left gets one more move with the new position, so it can notice that
    // the cursor is outside: with its origin at (100, 50) and the mouse at (90, 60) it receives
    // (-10, 10). Over empty ground m_lastHitWnd stays, so this comes only when another window is
    // hit.
    if (h && m_lastHitWnd && m_lastHitWnd != h) {
      UIWindow* last = m_lastHitWnd;
      ScreenOrigin(last, &gx, &gy);
      last->OnMouseMove(x - gx, y - gy);
      // The move handler may have deleted the window; its destructor would then have cleared
      // m_lastHitWnd, so the comparison shows whether it still exists.
      if (m_lastHitWnd == last) last->OnMouseShape(x - gx, y - gy);
    }
    if (h) m_lastHitWnd = h;
  }
  if (m_focusWnd) m_focusWnd->Invalidate();
  m_lastMouseX = x;
  m_lastMouseY = y;
  // An open modal box makes the result 1 even when the cursor is over nothing.
  return m_modalWnd ? 1 : r;
}

void UIWindowMgr::OnProcess() {
  // IsListed is asked before each call, so a window removed by an earlier handler is skipped, and
  // one added during the loop gets its first call next time.
  const std::vector<UIWindow*> windows = m_windowList;  // a handler may change the list
  for (UIWindow* w : windows)
    if (IsListed(w)) w->OnProcess();
  RunEffectPreviews();
}

void UIWindowMgr::BeginFrame() {
  m_refreshDone = 0;
  if (!m_backSurface) return;
  // Centres the picture on the device: a 1024 x 768 device and an 800 x 600 screen give (112, 84).
  const int x = (g_3dDevice.GetWidth() - m_screenWidth) / 2;
  const int y = (g_3dDevice.GetHeight() - m_screenHeight) / 2;
  m_backSurface->DrawPart(x, y, m_screenWidth, m_screenHeight);
}

// Draws from the first list entry to the last, so later windows cover earlier ones. For each one,
// DoDraw brings the surface up to date first, then the boxes go to the screen, and the surface
// comes last, on top of its own boxes.
void UIWindowMgr::Render() {
  for (size_t i = 0; i < m_windowList.size(); ++i) {
    UIWindow* w = m_windowList[i];
    if (!w->m_show) continue;
    w->DoDraw(false);
    TransBoxInfo box;
    // A window reports either a single box, drawn here, or several, which it draws itself.
    if (w->GetTransBoxInfo(&box))
      DrawSolidRect(box.x, box.y, box.w, box.h, box.color);
    else if (w->HasTransBoxes(&box))
      w->DrawTransBoxes();
    if (w == m_windows[WID_WORLDMAPWND] && m_worldMapOverlay) m_worldMapOverlay(w);
    if (w->m_surface) w->m_surface->Draw(w->m_x, w->m_y, w->m_w, w->m_h, w->GetColor());
  }
}

// Creates and frees a surface on every call, so the cost grows with the bitmap's size. A null
// bitmap or one without pixels draws nothing.
void UIWindowMgr::DrawBitmapDirect(int x, int y, const CBitmapRes* bitmap) {
  if (!bitmap || !bitmap->GetPixels()) return;
  CDibDrawSurface* s = g_3dDevice.CreateDibSurface(bitmap->m_width, bitmap->m_height);
  s->PutPixels(0, 0, bitmap->m_width, bitmap->m_height, bitmap->GetPixels(), true);
  s->Draw(x, y, bitmap->m_width, bitmap->m_height, 0xFFFFFFFFu);
  delete s;
}

// The old window is told while m_focusWnd still names it, the new one after the switch. Null just
// removes the focus, and focusing the same window again sends it both calls.
void UIWindowMgr::SetFocus(UIWindow* window) {
  if (m_focusWnd) m_focusWnd->OnKillFocus();
  m_focusWnd = window;
  if (m_focusWnd) m_focusWnd->OnSetFocus();
}

// Looks only at direct children of shown windows, starting from the bottom of the list. The focus
// stays as it was when no child accepts it.
void UIWindowMgr::FocusFirstEdit() {
  for (UIWindow* top : m_windowList) {
    if (!top->m_show) continue;
    for (UIWindow* child : top->m_children)
      if (child->CanGetFocus()) {
        SetFocus(child);
        return;
      }
  }
}

// Does nothing without a focus; a focused window that has no parent loses it.
void UIWindowMgr::FocusNext() {
  if (!m_focusWnd) return;
  UIWindow* parent = m_focusWnd->m_parent;
  SetFocus(parent ? parent->GetNextFocusChild(m_focusWnd) : nullptr);
}

// When no sibling accepts the focus, or nothing with a parent has it, the focus is cleared.
void UIWindowMgr::FocusFirstSibling() {
  UIWindow* first = nullptr;
  if (m_focusWnd && m_focusWnd->m_parent)
    for (UIWindow* child : m_focusWnd->m_parent->m_children)
      if (child->CanGetFocus()) {
        first = child;
        break;
      }
  SetFocus(first);
}

// True when no later sibling can take the focus. For children edit A, label, edit B, where the
// label cannot, B gives true and A false. A window without a parent counts as last, null does not.
bool UIWindowMgr::IsLastFocusChild(UIWindow* window) const {
  if (!window) return false;
  if (!window->m_parent) return true;
  const auto& siblings = window->m_parent->m_children;
  auto it = std::find(siblings.begin(), siblings.end(), window);
  if (it == siblings.end()) return true;
  return std::none_of(it + 1, siblings.end(), [](UIWindow* c) { return c->CanGetFocus(); });
}

// The topmost shown window at the point takes the drop, and true means only that there was one,
// not that it used the item. The modal box and the capture are not considered.
bool UIWindowMgr::DropOnWindow(int x, int y, const DragInfo* drag) {
  for (auto it = m_windowList.rbegin(); it != m_windowList.rend(); ++it) {
    UIWindow* hit = (*it)->HitTest(x, y);
    if (!hit || !hit->m_show) continue;
    int gx = 0, gy = 0;
    ScreenOrigin(hit, &gx, &gy);
    hit->DragAndDrop(x - gx, y - gy, drag);
    return true;
  }
  return false;
}

// The order of the ids is the priority, and a hidden window counts as existing. The ids index the
// array unchecked, so they must lie in 0 to WID_COUNT - 1.
UIWindow* UIWindowMgr::FirstExisting(std::initializer_list<int> ids) const {
  for (int id : ids)
    if (UIWindow* w = m_windows[size_t(id)]) return w;
  return nullptr;
}

void UIWindowMgr::SendToFrameWindows(int message) {
  const std::vector<UIWindow*> windows = m_windowList;  // a handler may change the list
  for (UIWindow* w : windows)
    if (IsListed(w) && w->IsFrameWindow()) w->SendMsg(nullptr, message, 0, 0, 0, 0);
}

// Enter goes to one target: the modal box, else the first existing window of the list, else the
// focused window. Only without all three is it sent to every frame window. With 17 and 16 both
// open, 17 gets it.
void UIWindowMgr::OnEnterKey() {
  UIWindow* target = m_modalWnd;
  if (!target) target = FirstExisting({48, 56, 100, 17, 16, 26, 39, 79, 80});
  if (!target) target = m_focusWnd;
  if (target)
    target->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  else
    SendToFrameWindows(UM_ENTER);
}

// Unlike Enter, the arrows ignore the modal box, and windows 48, 56, 100 and 80 do not take them
// by id.
void UIWindowMgr::SendArrowUp() {
  UIWindow* target = FirstExisting({17, 16, 26, 39, 79});
  if (!target) target = m_focusWnd;
  if (target)
    target->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  else
    SendToFrameWindows(UM_ARROW_UP);
}

void UIWindowMgr::SendArrowDown() {
  UIWindow* target = FirstExisting({17, 16, 26, 39, 79});
  if (!target) target = m_focusWnd;
  if (target)
    target->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  else
    SendToFrameWindows(UM_ARROW_DOWN);
}

// Left and right never go to the focused window as such: without a name change or book window they
// go straight to the frame windows.
void UIWindowMgr::SendArrowLeft() {
  if (UIWindow* target = FirstExisting({WID_CHANGENAMEWND, WID_BOOKWND}))
    target->SendMsg(nullptr, UM_ARROW_LEFT, 0, 0, 0, 0);
  else
    SendToFrameWindows(UM_ARROW_LEFT);
}

void UIWindowMgr::SendArrowRight() {
  if (UIWindow* target = FirstExisting({WID_CHANGENAMEWND, WID_BOOKWND}))
    target->SendMsg(nullptr, UM_ARROW_RIGHT, 0, 0, 0, 0);
  else
    SendToFrameWindows(UM_ARROW_RIGHT);
}
