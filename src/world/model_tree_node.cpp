// Building the model tree's quarters and loading its stored boxes.
#include "world/model_tree_node.h"

#include "core/file.h"
#include "engine/formats/asset_fields.h"

void ModelTreeNode::Build(int level) {
  m_boxMin.y = -999999.0f;
  m_boxMax.y = 999999.0f;
  m_center = {(m_boxMin.x + m_boxMax.x) * 0.5f, 0.0f, (m_boxMin.z + m_boxMax.z) * 0.5f};
  if (level >= kDeepestLevel) return;
  for (int i = 0; i < 4; ++i) {
    auto child = std::make_unique<ModelTreeNode>();
    child->m_parent = this;
    child->m_boxMin = m_boxMin;
    child->m_boxMax = m_boxMax;
    if (i & 1)
      child->m_boxMin.x = m_center.x;
    else
      child->m_boxMax.x = m_center.x;
    if (i & 2)
      child->m_boxMin.z = m_center.z;
    else
      child->m_boxMax.z = m_center.z;
    child->Build(level + 1);
    m_children[i] = std::move(child);
  }
}

bool ModelTreeNode::Load(File& file, int level) {
  float v[12];
  if (!asset::ReadF32s(file, v, 12)) return false;
  m_boxMax = {v[0], v[1], v[2]};
  m_boxMin = {v[3], v[4], v[5]};
  m_halfSize = {v[6], v[7], v[8]};
  m_center = {v[9], v[10], v[11]};
  if (level >= kDeepestLevel) return true;
  for (auto& child : m_children) {
    if (!child) {
      child = std::make_unique<ModelTreeNode>();
      child->m_parent = this;
    }
    if (!child->Load(file, level + 1)) return false;
  }
  return true;
}
