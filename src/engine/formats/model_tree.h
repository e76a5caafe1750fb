// Linking of model nodes by parent name, shared by the model readers.
#pragma once

#include <memory>
#include <vector>

// Each node with a parent name gets as parent the first node of that name, in file order, and
// joins its children. A name that matches nothing leaves a root, and so does a parent that would
// close a cycle (the node itself or one of its descendants), so walks up the tree always end.
template <typename Node>
void LinkNodesByParentName(const std::vector<std::unique_ptr<Node>>& nodes) {
  for (const auto& node : nodes) {
    if (node->m_parentName.empty()) continue;
    Node* parent = nullptr;
    for (const auto& candidate : nodes)
      if (candidate->m_name == node->m_parentName) {
        parent = candidate.get();
        break;
      }
    for (Node* p = parent; p; p = p->m_parent)
      if (p == node.get()) parent = nullptr;
    if (!parent) continue;
    node->m_parent = parent;
    parent->m_children.push_back(node.get());
  }
}
