// UIWindow: construction and destruction, the child tree, hit testing, retained drawing, focus
// order and the fade of the composition colour.
#include "ui/ui_window.h"

#include <algorithm>

#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/3d_device.h"
#include "engine/dib_draw_surface.h"
#include "platform/clock.h"
#include "ui/ui_window_mgr.h"

namespace {
constexpr int32_t MM_CANCEL_DRAG = 19;

}  // namespace

UIWindow::UIWindow() : m_fadeStartTime(plat::TimeMs()) {}

UIWindow::~UIWindow() {
  // The base's own OnDestroy (empty), not an override: the derived part is already gone.
  UIWindow::OnDestroy();
  delete m_surface;
  m_surface = nullptr;
  for (UIWindow* child : m_children) delete child;
  m_children.clear();
  // A window deleted outside the deletion pass (a control dropped by ClearChildren) may still be
  // the focused, captured or hovered window, or waiting in the refresh list.
  UIWindowMgrForget(this);
}

void UIWindow::Create(int w, int h) {
  UIWindow::Resize(w, h);
  OnCreate(w, h);
  OnSize(w, h);
}

void UIWindow::Resize(int w, int h) {
  // The old contents are lost.
  delete m_surface;
  m_surface = g_3dDevice.CreateDibSurface(w, h);
  m_w = w;
  m_h = h;
  Invalidate();
}

void UIWindow::Destroy() {
  OnDestroy();
  delete m_surface;
  m_surface = nullptr;
  ClearChildren();
}

void UIWindow::Move(int x, int y) {
  m_x = x;
  m_y = y;
}

void UIWindow::DragAndDrop(int, int, const DragInfo*) {
  if (Mode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
}

void UIWindow::OnMouseShape(int, int) {
  if (Mode* mode = g_modeMgr.GetCurMode()) mode->SetCursorAction(0);
}

uint32_t UIWindow::GetColor() {
  // The step grows with the time since the fade began, so a fade accelerates.
  if (m_alpha != m_targetAlpha) {
    const uint32_t step = (plat::TimeMs() - m_fadeStartTime) / 16;
    if (m_alpha < m_targetAlpha)
      m_alpha = step >= m_targetAlpha - m_alpha ? m_targetAlpha : m_alpha + step;
    else
      m_alpha = step >= m_alpha - m_targetAlpha ? m_targetAlpha : m_alpha - step;
  }
  return m_alpha << 24 | 0xFFFFFFu;
}

int UIWindow::SendMsg(UIWindow*, int message, intptr_t, intptr_t, intptr_t, intptr_t) {
  if ((message == UM_ENTER || message == UM_DEFAULT2) && m_parent)
    m_parent->SendMsg(this, message, 0, 0, 0, 0);
  return 0;
}

void UIWindow::AddChild(UIWindow* child) {
  if (!child) return;
  child->m_parent = this;
  m_children.push_back(child);
}

void UIWindow::DeleteChild(UIWindow* child) {
  if (!child) return;
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end()) {
    m_children.erase(it);
  } else if (child->m_parent && child->m_parent != this) {
    return;  // another window's child: freeing it would leave that window a dangling pointer
  }
  delete child;
}

void UIWindow::ClearChildren() {
  // Unlinked first, so that a destructor reaching back into this window sees no stale child.
  std::vector<UIWindow*> children;
  children.swap(m_children);
  for (UIWindow* child : children) delete child;
}

UIWindow* UIWindow::GetRoot() {
  UIWindow* w = this;
  while (w->m_parent) w = w->m_parent;
  return w;
}

bool UIWindow::IsAncestorOf(const UIWindow* window) const {
  for (const UIWindow* w = window; w; w = w->m_parent)
    if (w == this) return true;
  return false;
}

bool UIWindow::IsChildOf(const UIWindow* window) const {
  if (!window) return false;
  for (const UIWindow* w = m_parent; w; w = w->m_parent)
    if (w == window) return true;
  return false;
}

void UIWindow::GetGlobalCoor(int* x, int* y) const {
  for (const UIWindow* w = this; w; w = w->m_parent) {
    *x += w->m_x;
    *y += w->m_y;
  }
}

UIWindow* UIWindow::GetNextFocusChild(UIWindow* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end() || !child->CanGetFocus()) return nullptr;
  for (++it; it != m_children.end(); ++it)
    if ((*it)->CanGetFocus()) return *it;
  return nullptr;
}

UIWindow* UIWindow::GetPrevFocusChild(UIWindow* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end() || !child->CanGetFocus()) return nullptr;
  while (it != m_children.begin()) {
    --it;
    if ((*it)->CanGetFocus()) return *it;
  }
  return nullptr;
}

void UIWindow::InvalidateTree() {
  m_isDirty = 1;
  OnRefresh();
  for (UIWindow* child : m_children) child->InvalidateTree();
}

void UIWindow::DoDraw(bool forced) {
  if (m_isDirty) {
    OnDraw();
    m_isDirty = 0;
    forced = true;
  }
  for (UIWindow* child : m_children) child->DoDraw(forced);
  if (forced && m_parent && m_parent->m_surface && m_surface)
    m_parent->m_surface->BlitFrom(m_x, m_y, m_w, m_h, m_surface);
}

UIWindow* UIWindow::HitTest(int x, int y) {
  if (!IsHitTarget() || !m_show) return nullptr;
  if (x < m_x || x >= m_x + m_w || y < m_y || y >= m_y + m_h) return nullptr;
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    if (UIWindow* hit = (*it)->HitTest(x - m_x, y - m_y)) return hit;
  return this;
}
