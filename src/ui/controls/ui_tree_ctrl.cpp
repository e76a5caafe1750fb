#include "ui/controls/ui_tree_ctrl.h"

#include <algorithm>
#include <cstring>

#include "engine/formats/bitmap_res.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kTreeHidden = -100;
constexpr int kMaxEditBytes = 246;
constexpr const char kCollapsedPicture[] = "basic_interface\\battle_option_b.bmp";
constexpr const char kExpandedPicture[] = "basic_interface\\wnd_mini_b.bmp";

bool PointInside(const UIWindow* w, int x, int y) {
  return x >= 0 && y >= 0 && x < w->m_w && y < w->m_h;
}

template <class F>
void ForEachNode(UITreeNode* node, const F& f) {
  for (auto& child : node->m_children) {
    f(child.get());
    ForEachNode(child.get(), f);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// UITreeItemLabel

void UITreeItemLabel::FitToText() {
  const int frame = m_framed ? 2 : 0;
  const int w = GetTextWidth(m_fullText.c_str(), 0, m_font, m_fontSize, 0) + 2 + frame;
  const int h = m_fontSize + 2 + frame;
  if (w != m_w || h != m_h || !m_surface) Resize(w, h);
  m_shownText = m_fullText;
  Invalidate();
}

void UITreeItemLabel::OnDraw() {
  ClearDC(uictl::kKeyColor);
  if (m_parent) m_parent->Invalidate();
  if (m_highlighted) {
    if (m_framed) {
      DrawBox(0, 0, m_w, 1, m_frameColor);
      DrawBox(0, m_h - 1, m_w, 1, m_frameColor);
      DrawBox(0, 0, 1, m_h, m_frameColor);
      DrawBox(m_w - 1, 0, 1, m_h, m_frameColor);
    }
    if (m_filled) DrawBox(m_framed, m_framed, m_w - 2 * m_framed, m_h - 2 * m_framed, m_fillColor);
  }
  const uint32_t color = m_dropTarget ? m_dropTargetTextColor : m_textColor;
  const char* text = m_shownText.c_str();
  if (m_shadow)
    TextOutWithShadow(1 + m_framed, 2, text, 0, color, m_shadowColor, m_font, m_fontSize);
  else
    TextOutA(1 + m_framed, 2, text, 0, m_font, m_fontSize, color);
}

void UITreeItemLabel::Tell(int message, int x) {
  // The tree may destroy this label while it answers: nothing of the label is
  // used afterwards.
  if (m_disabled || !m_parent) return;
  m_parent->SendMsg(this, message, reinterpret_cast<intptr_t>(m_node), x + m_x, m_y + m_h / 2, 0);
}

void UITreeItemLabel::OnLBtnDown(int x, int) {
  if (m_disabled) return;
  m_pressed = 1;
  m_state = 2;
  Invalidate();
  Tell(UM_TREE_PRESS, x);
}

void UITreeItemLabel::OnLBtnDblClk(int x, int) { Tell(UM_TREE_DBLCLICK, x); }

void UITreeItemLabel::OnMouseMove(int x, int y) {
  if (m_disabled) return;
  if (!PointInside(this, x, y)) {
    if (m_state != 0) {
      m_state = 0;
      Invalidate();
    }
    return;
  }
  if (m_state != 0) return;
  m_state = 1;
  Invalidate();
  if (!m_pressed) Tell(UM_TREE_ENTER, x);
}

void UITreeItemLabel::OnMouseShape(int, int) { uictl::SetCursorAction(0); }

void UITreeItemLabel::OnLBtnUp(int x, int) {
  if (m_disabled) return;
  const int message = m_pressed ? UM_TREE_CLICK : UM_TREE_DROP;
  m_pressed = 0;
  m_state = 1;
  Invalidate();
  Tell(message, x);
}

void UITreeItemLabel::OnRBtnDown(int x, int) { Tell(UM_TREE_RBUTTON, x); }
void UITreeItemLabel::OnRBtnUp(int x, int) { Tell(UM_TREE_RBUTTON, x); }

// ---------------------------------------------------------------------------------------------
// UITreeNodeButton

void UITreeNodeButton::OnLBtnUp(int x, int y) {
  if (m_disabled || windowMgr.GetCapture() != this) return;
  windowMgr.ReleaseCapture();
  m_state = 0;
  Invalidate();
  if (PointInside(this, x, y) && m_parent)
    m_parent->SendMsg(this, UM_TREE_TOGGLE, reinterpret_cast<intptr_t>(m_node), 0, 0, 0);
}

void UITreeNodeButton::OnRBtnDown(int, int) {
  if (m_parent)
    m_parent->SendMsg(this, UM_TREE_BUTTON_RCLICK, reinterpret_cast<intptr_t>(m_node), 0, 0, 0);
}

void UITreeNodeButton::OnRBtnUp(int x, int y) {
  if (PointInside(this, x, y) && m_parent)
    m_parent->SendMsg(this, UM_TREE_BUTTON_RCLICK, reinterpret_cast<intptr_t>(m_node), 0, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// UITreeCtrl

namespace {
std::unique_ptr<UITreeNode> NewRootNode() {
  auto root = std::make_unique<UITreeNode>();
  root->m_name = "Root";
  return root;
}
}  // namespace

UITreeCtrl::UITreeCtrl() : m_root(NewRootNode()) {}

UITreeCtrl::~UITreeCtrl() = default;

void UITreeCtrl::Create(int w, int h) {
  UIWindow::Create(w, h);
  Move(w, h);  // the owner places the tree afterwards
  m_root = NewRootNode();
  UpdateScrollBar();
}

void UITreeCtrl::OnCreate(int w, int h) {
  m_scrollBar = new UIDialogScrollBar2;
  m_scrollBar->Create(w - 10, 0, 1, h);
  AddChild(m_scrollBar);
  m_edit = new UIEditCtrlEx;
  m_edit->Create(100, 19);
  m_edit->Move(kTreeHidden, kTreeHidden);
  AddChild(m_edit);
}

void UITreeCtrl::Resize(int w, int h) {
  UIWindow::Resize(w, h);
  if (m_scrollBar) {
    m_scrollBar->Move(w - 10, 0);
    m_scrollBar->Resize(13, h);
  }
  UpdateScrollBar();
}

void UITreeCtrl::Reset() {
  HideAll(m_root.get());
  DestroyWindowsOf(m_root.get());
  m_current = m_dragged = m_dropTarget = m_edited = nullptr;
  if (m_edit) m_edit->Move(kTreeHidden, kTreeHidden);
  m_root = NewRootNode();
  m_firstRow = 0;
  m_rowCount = 0;
  UpdateScrollBar();
  Invalidate();
}

bool UITreeCtrl::IsKnown(const UITreeNode* node) const {
  if (!node) return false;
  bool found = false;
  ForEachNode(m_root.get(), [&](UITreeNode* n) { found |= n == node; });
  return found;
}

void UITreeCtrl::MakeLabel(UITreeNode* node) {
  auto* label = new UITreeItemLabel(node);
  label->m_fullText = node->m_name;
  label->FitToText();
  label->Move(kTreeHidden, kTreeHidden);
  label->SetId(node->m_id);
  AddChild(label);
  node->m_label = label;
  m_rowHeight = std::max(m_rowHeight, label->m_h + m_spacing);
}

void UITreeCtrl::MakeButtons(UITreeNode* node) {
  auto make = [&](const char* picture) {
    auto* button = new UITreeNodeButton(node);
    const std::string name = uictl::UIName(picture);
    for (int kind = 0; kind < 3; ++kind) button->SetBitmapName(name.c_str(), kind);
    button->Create(std::max(button->m_bitmapMaxWidth, 1), std::max(button->m_bitmapMaxHeight, 1));
    button->Move(kTreeHidden, kTreeHidden);
    button->SetId(node->m_id);
    AddChild(button);
    m_rowHeight = std::max(m_rowHeight, button->m_h + m_spacing);
    return button;
  };
  node->m_collapsedButton = make(kCollapsedPicture);
  node->m_expandedButton = make(kExpandedPicture);
}

void UITreeCtrl::DropButtons(UITreeNode* node) {
  DeleteChild(node->m_collapsedButton);
  DeleteChild(node->m_expandedButton);
  node->m_collapsedButton = node->m_expandedButton = nullptr;
}

void UITreeCtrl::DestroyWindowsOf(UITreeNode* node) {
  ForEachNode(node, [this](UITreeNode* n) {
    DeleteChild(n->m_label);
    n->m_label = nullptr;
    DropButtons(n);
  });
}

void UITreeCtrl::HideAll(UITreeNode* node) {
  ForEachNode(node, [](UITreeNode* n) {
    for (UIWindow* w :
         {static_cast<UIWindow*>(n->m_label), static_cast<UIWindow*>(n->m_collapsedButton),
          static_cast<UIWindow*>(n->m_expandedButton)})
      if (w) w->Move(kTreeHidden, kTreeHidden);
  });
}

UITreeNode* UITreeCtrl::FindChild(UITreeNode* parent, int id, int kind) {
  if (parent && parent != m_root.get() && !IsKnown(parent)) return nullptr;
  for (auto& child : ChildrenOf(parent == m_root.get() ? nullptr : parent))
    if (child->m_id == id && child->m_kind == kind) return child.get();
  return nullptr;
}

UITreeNode* UITreeCtrl::AddNode(std::unique_ptr<UITreeNode> node, bool atFront) {
  if (!node) return nullptr;
  UITreeNode* parent = node->m_parent == m_root.get() ? nullptr : node->m_parent;
  if (parent && !IsKnown(parent)) return nullptr;
  if (UITreeNode* sibling = FindChild(parent, node->m_id, node->m_kind)) return sibling;
  if (node->m_name.size() > UITreeNode::kMaxNameBytes)
    node->m_name.resize(UITreeNode::kMaxNameBytes);
  // A node given back by RemoveChild comes with its old buttons: they are made
  // again.
  DropButtons(node.get());
  node->m_parent = parent;
  if (parent) {
    if (!parent->HasButtons()) MakeButtons(parent);
  } else {
    MakeButtons(node.get());
  }
  if (!node->m_label) MakeLabel(node.get());
  auto& children = ChildrenOf(parent);
  UITreeNode* linked = node.get();
  children.insert(atFront ? children.begin() : children.end(), std::move(node));
  Invalidate();
  return linked;
}

bool UITreeCtrl::RemoveChild(UITreeNode* parent, int id, bool keepSubtree,
                             std::unique_ptr<UITreeNode>* detached) {
  if (parent == m_root.get()) parent = nullptr;
  if (parent && !IsKnown(parent)) return false;
  auto& children = ChildrenOf(parent);
  auto it = std::find_if(children.begin(), children.end(),
                         [id](const std::unique_ptr<UITreeNode>& c) { return c->m_id == id; });
  if (it == children.end()) return false;
  std::unique_ptr<UITreeNode> child = std::move(*it);
  children.erase(it);
  for (UITreeNode** p : {&m_current, &m_dragged, &m_dropTarget, &m_edited}) {
    if (*p && (*p == child.get() || [&] {
          bool below = false;
          ForEachNode(child.get(), [&](UITreeNode* n) { below |= n == *p; });
          return below;
        }()))
      *p = nullptr;
  }
  if (!keepSubtree) {
    DestroyWindowsOf(child.get());
    child->m_children.clear();
  } else {
    HideAll(child.get());
  }
  DropButtons(child.get());
  DeleteChild(child->m_label);
  child->m_label = nullptr;
  if (parent && parent->m_children.empty()) DropButtons(parent);
  child->m_parent = nullptr;
  if (detached) *detached = std::move(child);
  Invalidate();
  return true;
}

bool UITreeCtrl::RemoveNode(UITreeNode* node, bool keepSubtree,
                            std::unique_ptr<UITreeNode>* detached) {
  if (!IsKnown(node)) return false;
  return RemoveChild(node->m_parent, node->m_id, keepSubtree, detached);
}

void UITreeCtrl::UpdateScrollBar() {
  if (!m_scrollBar) return;
  const int fit = RowsThatFit();
  if (m_rowCount <= fit) {
    m_scrollInUse = 0;
    m_scrollBar->SetRange(0, fit, m_rowCount);
    m_firstRow = 0;
  } else {
    m_scrollInUse = 1;
    m_scrollBar->SetRange(m_rowCount - fit, fit, m_rowCount);
    m_firstRow = std::clamp(m_firstRow, 0, m_rowCount - fit);
  }
  m_scrollBar->SetPos(m_firstRow);
  m_scrollBar->Invalidate();
}

int UITreeCtrl::LayoutNode(UITreeNode* node, int x, int* y, int* row) {
  const int r = (*row)++;
  const int buttonRoom = node->HasButtons() ? node->m_expandedButton->m_w + m_spacing - 2 : 0;
  if (r >= m_firstRow && r < m_firstRow + RowsThatFit()) {
    int textX = x + buttonRoom;
    if (node->m_icon >= 0 && size_t(node->m_icon) < node->m_iconNames.size()) {
      if (const CBitmapRes* icon = uictl::PlainBitmap(node->m_iconNames[size_t(node->m_icon)])) {
        DrawBitmap(textX, *y, icon, true);
        textX += icon->m_width + m_spacing - 2;
      }
    }
    if (UITreeItemLabel* label = node->m_label) {
      label->m_highlighted = node == m_current;
      const bool parentMarked =
          node->m_parent && node->m_parent->m_label && node->m_parent->m_label->m_dropTarget;
      label->m_dropTarget = m_mouseInside && m_dragged && m_dropTargetTextColor != 0 &&
                            (node == m_dropTarget || parentMarked);
      label->m_dropTargetTextColor = m_dropTargetTextColor;
      const int room = m_w - textX - 2 - (m_scrollInUse ? m_scrollBar->m_w : 0);
      std::string shown = label->GetShortenText(label->m_fullText.c_str(), room, label->m_font,
                                                label->m_fontSize, 0);
      if (shown != label->m_shownText) {
        const int frame = label->m_framed ? 2 : 0;
        label->Resize(
            label->GetTextWidth(shown.c_str(), 0, label->m_font, label->m_fontSize, 0) + 2 + frame,
            label->m_h);
        label->m_shownText = std::move(shown);
      }
      label->Invalidate();
      if (node == m_edited && m_edit) {
        m_edit->Move(textX, *y + 2);
        if (m_edit->m_w != label->m_w || m_edit->m_h != label->m_h)
          m_edit->Resize(label->m_w, label->m_h);
      } else {
        label->Move(textX, *y + 2);
      }
      m_rowHeight = std::max(m_rowHeight, label->m_h + m_spacing);
    }
    if (node->HasButtons()) {
      UITreeNodeButton* shown = node->m_expanded ? node->m_expandedButton : node->m_collapsedButton;
      shown->Move(x, *y + 4);
    }
    *y += m_rowHeight;
  }
  if (node->m_expanded)
    for (auto& child : node->m_children) LayoutNode(child.get(), x + buttonRoom, y, row);
  return *row;
}

void UITreeCtrl::OnDraw() {
  // A layout may change the scroll range and so the first row: then it is done
  // once more.
  for (int pass = 0; pass < 2; ++pass) {
    ClearDC(uictl::kKeyColor);
    if (m_parent) m_parent->Invalidate();
    HideAll(m_root.get());
    const int first = m_firstRow;
    int y = 0, row = 0;
    for (auto& child : m_root->m_children) LayoutNode(child.get(), 0, &y, &row);
    m_rowCount = row;
    UpdateScrollBar();
    if (m_firstRow == first) break;
  }
}

void UITreeCtrl::Toggle(UITreeNode* node) {
  if (!node || node->m_children.empty()) return;
  node->m_expanded = 1 - node->m_expanded;
  HideAll(m_root.get());
  Invalidate();
}

void UITreeCtrl::ScrollBy(int rows) {
  m_firstRow = std::clamp(m_firstRow + rows, 0, std::max(m_rowCount - RowsThatFit(), 0));
  if (m_scrollBar) m_scrollBar->SetPos(m_firstRow);
  Invalidate();
}

void UITreeCtrl::Drop(UITreeNode* target) {
  UITreeNode* dragged = m_dragged;
  m_current = m_dragged = m_dropTarget = nullptr;
  // A release that no press on a draggable node started moves nothing.
  if (!dragged || !IsKnown(dragged) || (target && !IsKnown(target))) return;
  if (target == dragged->m_parent) return;
  for (const UITreeNode* t = target; t; t = t->m_parent)
    if (t == dragged) return;
  uictl::SetCursorAction(2);
  UITreeNode* oldParent = dragged->m_parent;
  auto& from = ChildrenOf(oldParent);
  auto it = std::find_if(from.begin(), from.end(), [dragged](const std::unique_ptr<UITreeNode>& c) {
    return c.get() == dragged;
  });
  std::unique_ptr<UITreeNode> moved = std::move(*it);
  from.erase(it);
  moved->m_parent = target;
  ChildrenOf(target).push_back(std::move(moved));
  // Buttons as adding gives them: a parent with children and every node under
  // the root.
  if (target && !target->HasButtons()) MakeButtons(target);
  if (!target && !dragged->HasButtons()) MakeButtons(dragged);
  if (oldParent && oldParent->m_children.empty()) DropButtons(oldParent);
  if (m_parent)
    m_parent->SendMsg(this, UM_TREE_DROP, reinterpret_cast<intptr_t>(dragged),
                      reinterpret_cast<intptr_t>(target), reinterpret_cast<intptr_t>(oldParent), 0);
  HideAll(m_root.get());
  Invalidate();
}

void UITreeCtrl::Edit(UITreeNode* node, int mode, int value) {
  if (!m_edit) return;
  switch (mode) {
    case 0:
      if (!IsKnown(node)) return;
      m_edited = node;
      m_edit->SetText(node->m_name.c_str());
      m_edit->m_limit = std::clamp(value, 0, kMaxEditBytes);
      windowMgr.SetFocus(m_edit);
      Invalidate();
      break;
    case 1:
      if (windowMgr.GetFocus() == m_edit && m_parent) {
        const char* text = m_edit->GetText();
        m_parent->SendMsg(this, UM_TREE_EDIT, reinterpret_cast<intptr_t>(text),
                          intptr_t(std::strlen(text) + 1), 0, 0);
      }
      break;
    case 2: {
      const int x = m_edit->m_x, y = m_edit->m_y;
      m_edit->Move(kTreeHidden, kTreeHidden);
      if (UITreeNode* edited = m_edited) {
        if (value != 0) {
          edited->m_name = m_edit->GetText();
          if (edited->m_name.size() > UITreeNode::kMaxNameBytes)
            edited->m_name.resize(UITreeNode::kMaxNameBytes);
          if (edited->m_label) {
            edited->m_label->m_fullText = edited->m_name;
            edited->m_label->FitToText();
          }
        }
        if (edited->m_label) edited->m_label->Move(x, y);
      }
      m_edited = nullptr;
      Invalidate();
      break;
    }
    default:
      break;
  }
}

int UITreeCtrl::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  auto* node = reinterpret_cast<UITreeNode*>(a1);
  switch (message) {
    case UM_ENTER:
      if (m_edited) Edit(m_edited, 1, 0);
      return 0;
    case UM_SCROLL_V:
      ScrollBy(int(a1));
      return 0;
    case UM_PAGE_UP:
      ScrollBy(-(RowsThatFit() - 1));
      return 0;
    case UM_PAGE_DOWN:
      ScrollBy(RowsThatFit() - 1);
      return 0;
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      if (m_scrollInUse) ScrollBy(message == UM_ARROW_UP ? -1 : 1);
      return 0;
    case UM_TREE_DBLCLICK:
    case UM_TREE_CLICK:
    case UM_TREE_RBUTTON:
      if (message == UM_TREE_CLICK) {
        // A release on the pressed label ends the press: it starts no drag.
        m_dragged = m_dropTarget = nullptr;
      }
      if (m_parent) m_parent->SendMsg(this, message, a1, a2, a3, 0);
      // The owner may have removed the node meanwhile.
      if (message == UM_TREE_CLICK && IsKnown(node)) Toggle(node);
      return 0;
    case UM_TREE_TOGGLE:
      if (IsKnown(node)) Toggle(node);
      return 0;
    case UM_TREE_PRESS:
      if (!IsKnown(node)) return 0;
      m_current = node;
      if (node->m_draggable) m_dragged = node;
      Invalidate();
      return 0;
    case UM_TREE_ENTER:
      uictl::SetCursorAction(0);
      if (m_dragged && IsKnown(node) && node != m_dragged) {
        m_dropTarget = node->m_container ? node : node->m_parent;
        if (m_dropTarget) m_dropTarget->m_expanded = 1;
        Invalidate();
      }
      return 0;
    case UM_TREE_DROP: {
      const bool fromLabel = dynamic_cast<UITreeItemLabel*>(sender) != nullptr;
      ForEachNode(m_root.get(), [](UITreeNode* n) {
        if (n->m_label) n->m_label->m_pressed = 0;
      });
      Drop(fromLabel ? m_dropTarget : nullptr);
      return 0;
    }
    case UM_TREE_EDIT:
      Edit(node, int(a2), int(a3));
      return 0;
    default:
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UITreeCtrl::OnLBtnDown(int x, int y) {
  if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
}

void UITreeCtrl::OnMouseMove(int x, int y) { m_mouseInside = PointInside(this, x, y); }

void UITreeCtrl::OnLBtnUp(int x, int y) {
  m_dragged = m_dropTarget = nullptr;
  m_mouseInside = 0;
  if (PointInside(this, x, y)) m_current = nullptr;
  Invalidate();
  if (m_parent) m_parent->OnLBtnUp(x + m_x, y + m_y);
}

void UITreeCtrl::OnWheel(int delta) {
  if (m_scrollInUse) ScrollBy(delta > 0 ? -3 : 3);
}
