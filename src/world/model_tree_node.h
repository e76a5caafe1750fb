// ModelTreeNode: a node of the world's model tree, a quadtree over the map's x-z rectangle five
// levels deep whose boxes a world file may store.
#pragma once

#include <memory>

#include "core/math/vector3d.h"

class File;

class ModelTreeNode {
 public:
  static constexpr int kDeepestLevel = 5;
  // Nodes of a whole tree (levels 0 to 5) and the bytes one node takes in a file (12 floats).
  static constexpr int kNodeCount = 1365;
  static constexpr int kRecordSize = 48;

  ModelTreeNode() = default;
  ModelTreeNode(const ModelTreeNode&) = delete;
  ModelTreeNode& operator=(const ModelTreeNode&) = delete;

  // Opens the box's y range to +-999999, centres it in x and z, and below the deepest level
  // creates the four quarter children ((low x, low z), (high x, low z), (low x, high z),
  // (high x, high z)) and builds them at the next level.
  void Build(int level);
  // Reads box maximum, box minimum, half extents and centre (3 floats each), then below the
  // deepest level the four children in order. False when the file runs out.
  bool Load(File& file, int level);

  ModelTreeNode* m_parent = nullptr;
  std::unique_ptr<ModelTreeNode> m_children[4];
  vector3d m_boxMin{0.0f, 0.0f, 0.0f};
  vector3d m_boxMax{0.0f, 0.0f, 0.0f};
  vector3d m_center{0.0f, 0.0f, 0.0f};
  vector3d m_halfSize{0.0f, 0.0f, 0.0f};
  int m_dirty = 1;
};
