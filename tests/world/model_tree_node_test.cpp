// The model bins: the separating-axis and slab tests, inserting a model across two leaves and
// removing it, the ranges clamped to ground and grid, the leaf heights, stored boxes and pick
// casts.
#include "world/model_tree_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "datakit/map_writer.h"
#include "engine/formats/gat_res.h"
#include "world/ground.h"
#include "world/world_model.h"

namespace {

const vector3d kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

TEST(BoxIntersectsBox, SeparatingAxes) {
  const float s = std::sqrt(0.5f);
  const vector3d turned[3] = {{s, 0, s}, {0, 1, 0}, {-s, 0, s}};  // 45 degrees about y
  struct Case {
    const char* name;
    vector3d centre;
    const vector3d* axes;
    vector3d half;
    bool touch;
  } cases[] = {
      {"overlap", {1, 0, 1}, kAxes, {1, 1, 1}, true},
      {"apart in x", {3.5f, 0, 0}, kAxes, {1, 1, 1}, false},
      {"touching within 1e-6", {2.0000005f, 0, 0}, kAxes, {1, 1, 1}, true},
      {"apart by 1e-5", {2.00002f, 0, 0}, kAxes, {1, 1, 1}, false},
      // A diamond near the corner: the world axes overlap, its own axis separates.
      {"turned, off the corner", {2.3f, 0, 2.3f}, turned, {1, 1, 1}, false},
      {"turned, on the corner", {1.6f, 0, 1.6f}, turned, {1, 1, 1}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoxIntersectsBox(c.centre, c.axes, c.half, {0, 0, 0}, {1, 1, 1}), c.touch) << c.name;
}

std::unique_ptr<ModelTreeNode> Box(vector3d centre, vector3d half) {
  auto p = std::make_unique<ModelTreeNode>();
  ModelTreeNode& n = *p;
  n.m_center = centre;
  n.m_halfSize = half;
  n.m_min = {centre.x - half.x, centre.y - half.y, centre.z - half.z};
  n.m_max = {centre.x + half.x, centre.y + half.y, centre.z + half.z};
  return p;
}

TEST(ModelPickQuery, SlabTest) {
  struct Case {
    const char* name;
    vector3d origin, dir;
    float nearest;
    bool hit;
  } cases[] = {
      {"through the middle", {-50, 0, 0}, {1, 0, 0}, 999999, true},
      {"parallel, 0.6 half sizes off", {-50, 0, 6}, {1, 0, 0}, 999999, true},
      {"parallel, 0.8 half sizes off", {-50, 0, 8}, {1, 0, 0}, 999999, false},
      {"pointing away", {-50, 0, 0}, {-1, 0, 0}, 999999, false},
      {"from inside", {0, 0, 0}, {0, 0, 1}, 999999, true},
      {"beyond the nearest", {-50, 0, 0}, {1, 0, 0}, 30, false},
      {"diagonal miss", {-50, 0, 0}, {std::sqrt(0.5f), std::sqrt(0.5f), 0}, 999999, false},
  };
  const auto box = Box({0, 0, 0}, {10, 10, 10});
  for (const Case& c : cases) {
    ModelPickQuery q;
    q.m_origin = c.origin;
    q.m_dir = c.dir;
    q.m_nearest = c.nearest;
    EXPECT_EQ(q.RayHitsBox(*box), c.hit) << c.name;
  }
  // Inside, the exit distance must still be within the limit.
  ModelPickQuery q;
  q.m_dir = {0, 0, 1};
  q.m_nearest = 5;
  EXPECT_FALSE(q.RayHitsBox(*Box({0, 0, 1}, {10, 10, 10}))) << "exit at 11";
}

// A tree over x and z -160..159 (32 x 32 tiles of 10), like World::BuildModelTree makes it.
std::unique_ptr<ModelTreeNode> Tree() {
  auto root = std::make_unique<ModelTreeNode>();
  root->m_min = {-160, 0, -160};
  root->m_max = {159, 0, 159};
  root->Subdivide(0);
  return root;
}

WorldModel* Place(WorldModel& m, vector3d centre, vector3d half) {
  m.m_centre = centre;
  m.m_halfSize = half;
  m.m_boxMin = {centre.x - half.x, centre.y - half.y, centre.z - half.z};
  m.m_boxMax = {centre.x + half.x, centre.y + half.y, centre.z + half.z};
  return &m;
}

std::vector<const ModelTreeNode*> LeavesHolding(const ModelTreeNode* n, const WorldModel* m) {
  std::vector<const ModelTreeNode*> out;
  if (n->IsLeaf()) {
    if (std::count(n->m_models.begin(), n->m_models.end(), m)) out.push_back(n);
    return out;
  }
  for (const auto& c : n->m_children) {
    auto more = LeavesHolding(c.get(), m);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

void ClearDirty(ModelTreeNode* n) {
  n->m_isDirty = 0;
  if (!n->IsLeaf())
    for (auto& c : n->m_children) ClearDirty(c.get());
}

TEST(ModelTreeNode, ModelAcrossALeafBorderStandsInBoth) {
  auto root = Tree();
  // Leaves are 10 wide; one straddles x = 0 inside a single leaf row in z.
  WorldModel m;
  Place(m, {0, 0, 5}, {2, 2, 2});
  for (int variant = 0; variant < 2; ++variant) {
    auto tree = Tree();
    ClearDirty(tree.get());
    for (auto& c : tree->m_children)
      if (variant == 0)
        c->Insert(&m, 1);
      else
        c->InsertSkip(&m, 1);
    auto leaves = LeavesHolding(tree.get(), &m);
    ASSERT_EQ(leaves.size(), 2u) << variant;
    EXPECT_LT(leaves[0]->m_max.x, leaves[1]->m_max.x);
    EXPECT_EQ(leaves[0]->m_isDirty, 1);
    EXPECT_EQ(tree->m_isDirty, 1);
  }
  // Removing a model that is in no leaf changes nothing.
  WorldModel other;
  ClearDirty(root.get());
  root->Remove(&other, 0);
  EXPECT_EQ(root->m_isDirty, 0);
  for (auto& c : root->m_children) c->Insert(&m, 1);
  ClearDirty(root.get());
  root->Remove(&m, 0);
  EXPECT_TRUE(LeavesHolding(root.get(), &m).empty());
  EXPECT_EQ(root->m_isDirty, 1);
}

TEST(ModelTreeNode, RangesClampToGroundAndGridAndLeafHeights) {
  // A 32 x 32 ground (no surfaces needed for ranges) against a 40 x 20 grid of cells of 5.
  Ground ground;
  ground.Init(32, 32);
  ground.m_tileSize = 10;
  C3dAttr attr;
  attr.m_width = 40;
  attr.m_height = 20;
  attr.m_cells.assign(800, AttrCell{{-3, 0, 0, 2}, 0});
  auto root = Tree();
  root->SetGroundRange(&ground, 0);
  root->SetAttrRange(&attr, 0);
  const ModelTreeNode* corner = root.get();
  while (!corner->IsLeaf()) corner = corner->m_children[3].get();  // high x, high z
  EXPECT_EQ(corner->m_tileRange[0], 30);  // x 149.03..159 -> tiles 30..31
  EXPECT_EQ(corner->m_tileRange[2], 31);
  // Cells: x 150 / 5 + 20 = 50 and z 159 / 5 + 10 = 41 lie past the 40 x 20 grid.
  EXPECT_EQ(corner->m_cellRange[0], 39);
  EXPECT_EQ(corner->m_cellRange[2], 39);
  EXPECT_EQ(corner->m_cellRange[3], 19);
  root->UpdateHeights(0);
  // The ground has no tops (range 999999 / -999999), the grid gives -3 .. 2.
  EXPECT_FLOAT_EQ(corner->m_min.y, -3);
  EXPECT_FLOAT_EQ(corner->m_max.y, 2);
  EXPECT_FLOAT_EQ(corner->m_center.y, -0.5f);
  EXPECT_FLOAT_EQ(corner->m_halfSize.y, 2.5f);
  EXPECT_EQ(root->m_isDirty, 0);
  // A model in a leaf widens it.
  WorldModel m;
  Place(m, {155, 0, 155}, {2, 60, 2});
  for (auto& c : root->m_children) c->Insert(&m, 1);
  root->UpdateHeights(0);
  EXPECT_FLOAT_EQ(corner->m_min.y, -60);
  EXPECT_FLOAT_EQ(corner->m_max.y, 60);
}

TEST(ModelTreeNode, StoredBoxesReplaceTheComputedOnes) {
  auto stored = Tree();
  int i = 0;
  std::function<void(ModelTreeNode*)> number = [&](ModelTreeNode* n) {
    n->m_max = {float(i), 1, 2};
    ++i;
    if (!n->IsLeaf())
      for (auto& c : n->m_children) number(c.get());
  };
  number(stored.get());
  auto root = Tree();
  root->CopyBoxes(0, stored.get());
  EXPECT_EQ(root->m_isDirty, 0);
  EXPECT_EQ(root->m_children[3]->m_children[3]->m_children[3]->m_children[3]->m_children[3]
                ->m_max.x,
            float(ModelTreeNode::kNodeCount - 1));
  EXPECT_EQ(root->m_children[1]->m_max.x, float(1 + 341));  // pre-order: child 0 holds 341
}

TEST(ModelPickQuery, CastCollectsTheLeavesInSearchOrder) {
  auto root = Tree();
  // Give every node a real height range so vertical rays can pass.
  std::function<void(ModelTreeNode*)> flat = [&](ModelTreeNode* n) {
    n->m_min.y = -1, n->m_max.y = 1;
    n->m_center.y = 0;
    n->m_halfSize = {n->m_max.x - n->m_center.x, 1, n->m_max.z - n->m_center.z};
    if (!n->IsLeaf())
      for (auto& c : n->m_children) flat(c.get());
  };
  flat(root.get());
  ModelPickQuery q;
  q.Init();
  // Slightly off the axes: a ray parallel to one only passes boxes within 0.7 of their half size.
  q.Cast({-155, -100, -155}, {0.0001f, 1, 0.0001f}, root.get());  // down onto the first leaf
  ASSERT_EQ(q.m_hits.size(), 1u);
  EXPECT_FLOAT_EQ(q.m_hits[0]->m_min.x, -160);
  q.Init();
  q.Cast({-200, 0, -155}, {1, 0, 0.00002f}, root.get());  // along the first row of leaves
  ASSERT_EQ(q.m_hits.size(), 32u);
  EXPECT_LT(q.m_hits[0]->m_min.x, q.m_hits[1]->m_min.x);
  EXPECT_EQ(q.m_nearest, ModelPickQuery::kFar);
}

}  // namespace
