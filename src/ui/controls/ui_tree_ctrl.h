// UITreeCtrl: a tree of named nodes below a hidden "Root" node, one row per
// visible node with an expand button, an optional icon and a text label. Nodes
// with children expand and collapse, draggable nodes are dropped onto other
// nodes to move them, and a node's text is edited in place. The tree owns its
// nodes; the owner (the parent window) fills a node, adds it with AddNode and
// hears about clicks (97, 98, 99), drops (109) and edits (110) through its
// SendMsg.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/ui_button.h"
#include "ui/ui_window.h"

class UIDialogScrollBar2;
class UIEditCtrlEx;
class UITreeItemLabel;
class UITreeNodeButton;

// Messages between the tree, its labels and buttons, and its owner.
enum : int32_t {
  UM_TREE_DBLCLICK = 97,  // owner: a label was double-clicked (node, x, y)
  UM_TREE_CLICK = 98,     // owner: a label was clicked (node, x, y)
  UM_TREE_RBUTTON = 99,   // owner: right press or release on a label (node, x, y)
  UM_TREE_TOGGLE = 100,   // from a node button: toggle the node
  UM_TREE_BUTTON_RCLICK = 101,
  UM_TREE_PRESS = 107,  // from a label: left press
  UM_TREE_ENTER = 108,  // from a label: the mouse entered it
  UM_TREE_DROP = 109,   // from a label or the owner: drop; owner: moved (node, new, old)
  UM_TREE_EDIT = 110,   // from the owner: edit (node, mode, value); owner: edited text
};

struct UITreeNode {
  int32_t m_id = 0;
  int32_t m_expanded = 0;
  int32_t m_icon = -1;  // index into m_iconNames; below 0 for none
  std::string m_name;   // at most kMaxNameBytes
  uint8_t m_draggable = 0;
  uint8_t m_container = 0;
  int32_t m_kind = 0;
  UITreeNode* m_parent = nullptr;  // null: directly under the root
  UITreeNodeButton* m_collapsedButton = nullptr;
  UITreeNodeButton* m_expandedButton = nullptr;
  UITreeItemLabel* m_label = nullptr;
  std::vector<std::unique_ptr<UITreeNode>> m_children;
  std::vector<std::string> m_iconNames;

  static constexpr size_t kMaxNameBytes = 349;
  bool HasButtons() const { return m_collapsedButton && m_expandedButton; }
};

class UITreeItemLabel : public UIButton {
 public:
  explicit UITreeItemLabel(UITreeNode* node) : m_node(node) {}
  ~UITreeItemLabel() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;

  // Sizes the label to its full text (and its frame).
  void FitToText();

  int32_t m_highlighted = 0;
  int32_t m_dropTarget = 0;
  int32_t m_pressed = 0;
  int32_t m_framed = 0;
  int32_t m_filled = 0;
  uint32_t m_frameColor = 0;
  uint32_t m_fillColor = 0xFFFFFF;
  uint32_t m_textColor = 0;
  uint32_t m_shadowColor = 0xFFFFFF;
  uint32_t m_dropTargetTextColor = 0;
  int32_t m_shadow = 0;
  int32_t m_fontSize = 12;
  int32_t m_font = 0;
  std::string m_fullText;
  std::string m_shownText;
  UITreeNode* m_node;

 private:
  void Tell(int message, int x);
};

class UITreeNodeButton : public UIBitmapButton {
 public:
  explicit UITreeNodeButton(UITreeNode* node) : m_node(node) {}
  ~UITreeNodeButton() override = default;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;

  UITreeNode* m_node;
};

class UITreeCtrl : public UIWindow {
 public:
  UITreeCtrl();
  ~UITreeCtrl() override;
  void Resize(int w, int h) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  virtual void UpdateScrollBar();

  using UIWindow::Create;
  void Create(int w, int h);
  void Reset();
  // Links a filled node under its m_parent (null: the root) at the end of the
  // children, or at the front. A sibling with the same id and kind is returned
  // instead (the given node is dropped).
  UITreeNode* AddNode(std::unique_ptr<UITreeNode> node, bool atFront);
  UITreeNode* FindChild(UITreeNode* parent, int id, int kind);
  // Unlinks the child of that id; false when there is none. Its label and
  // buttons are destroyed, and without `keepSubtree` every label and button
  // below it and its children too. The child is handed back through `detached`
  // (to be added again) or destroyed.
  bool RemoveChild(UITreeNode* parent, int id, bool keepSubtree,
                   std::unique_ptr<UITreeNode>* detached = nullptr);
  bool RemoveNode(UITreeNode* node, bool keepSubtree,
                  std::unique_ptr<UITreeNode>* detached = nullptr);

  UITreeNode* Root() const { return m_root.get(); }

  UIDialogScrollBar2* m_scrollBar = nullptr;
  int32_t m_scrollInUse = 0;
  UITreeNode* m_current = nullptr;
  UITreeNode* m_dragged = nullptr;
  UITreeNode* m_dropTarget = nullptr;
  UITreeNode* m_edited = nullptr;
  UIEditCtrlEx* m_edit = nullptr;
  int32_t m_spacing = 5;
  int32_t m_rowHeight = 20;
  int32_t m_rowCount = 0;  // rows of the last layout
  int32_t m_firstRow = 0;
  int32_t m_mouseInside = 0;
  uint32_t m_dropTargetTextColor = 0;  // 0: no drop-target highlight

 private:
  void MakeLabel(UITreeNode* node);
  void MakeButtons(UITreeNode* node);
  void DropButtons(UITreeNode* node);
  // Destroys the labels and buttons of a subtree (the nodes go with their
  // owner).
  void DestroyWindowsOf(UITreeNode* node);
  void HideAll(UITreeNode* node);
  int LayoutNode(UITreeNode* node, int x, int* y, int* row);
  void Toggle(UITreeNode* node);
  void Drop(UITreeNode* target);
  void Edit(UITreeNode* node, int mode, int value);
  void ScrollBy(int rows);
  int RowsThatFit() const { return m_rowHeight > 0 ? m_h / m_rowHeight : 0; }
  bool IsKnown(const UITreeNode* node) const;
  std::vector<std::unique_ptr<UITreeNode>>& ChildrenOf(UITreeNode* parent) {
    return parent ? parent->m_children : m_root->m_children;
  }

  std::unique_ptr<UITreeNode> m_root;
};
