// ModelTreeNode: the model bins, a quadtree five levels deep over the map's x-z rectangle whose
// 1024 leaves list the placed models touching them and know the ground tiles and altitude cells
// they cover; a world file may store the boxes of every node. ModelPickQuery casts a ray through
// the bins and collects the leaves it passes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/vector3d.h"

class C3dAttr;
class File;
class Ground;
class WorldModel;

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
  // (high x, high z)) and subdivides them at the next level.
  void Subdivide(int level);
  // Adds the model to every leaf below whose box its oriented box touches; marks them and their
  // ancestors dirty. InsertSkip gives the same result testing two levels at a step.
  void Insert(WorldModel* model, int level);
  void InsertSkip(WorldModel* model, int level);
  // Removes every entry of the model from the leaves below; dirty only where one went.
  void Remove(WorldModel* model, int level);
  // Every node below: the tiles (cells) under its min and max corners, clamped to the ground's
  // and the grid's extents, and the dirty flag.
  void SetGroundRange(Ground* ground, int level);
  void SetAttrRange(const C3dAttr* attr, int level);
  // Recomputes the height ranges of the dirty subtrees from the ground, the grid and the models.
  void UpdateHeights(int level);
  // Copies the boxes of a stored tree of the same shape and clears the dirty flags.
  void CopyBoxes(int level, const ModelTreeNode* stored);
  // Reads box maximum, box minimum, half extents and centre (3 floats each), then below the
  // deepest level the four children in order. False when the file runs out.
  bool Read(File& file, int level);
  void DeleteChildren();
  bool IsLeaf() const { return !m_children[0]; }

  ModelTreeNode* m_parent = nullptr;
  std::unique_ptr<ModelTreeNode> m_children[4];
  vector3d m_min{0.0f, 0.0f, 0.0f};
  vector3d m_max{0.0f, 0.0f, 0.0f};
  vector3d m_center{0.0f, 0.0f, 0.0f};
  vector3d m_halfSize{0.0f, 0.0f, 0.0f};
  int32_t m_isDirty = 1;
  std::vector<WorldModel*> m_models;  // leaves only; not owned
  Ground* m_ground = nullptr;
  int32_t m_tileRange[4] = {0, 0, -1, -1};
  const C3dAttr* m_attr = nullptr;
  int32_t m_cellRange[4] = {0, 0, -1, -1};

 private:
  void MarkDirtyUp();
  bool Touches(const WorldModel* model) const;
};

// Separating-axis test of an oriented box (centre, unit axes, half sizes) against an axis-aligned
// one given by its centre and half sizes; touching within 0.000001 counts.
bool BoxIntersectsBox(const vector3d& centre, const vector3d axes[3], const vector3d& half,
                      const vector3d& boxCentre, const vector3d& boxHalf);

class ModelPickQuery {
 public:
  static constexpr float kFar = 999999.0f;

  void Init() { m_hits.clear(); }
  // Collects the leaves the ray passes, children 0 to 3 depth first.
  void Cast(const vector3d& origin, const vector3d& dir, const ModelTreeNode* root);
  // Slab test; a ray parallel to an axis must lie within 0.7 of the half size on that axis.
  bool RayHitsBox(const ModelTreeNode& box) const;

  std::vector<const ModelTreeNode*> m_hits;
  vector3d m_origin{0, 0, 0};
  vector3d m_dir{0, 0, 1};
  float m_nearest = kFar;

 private:
  void Collect(const ModelTreeNode* node, int level);
};
