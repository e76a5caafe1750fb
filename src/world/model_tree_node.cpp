// The model bins: subdividing, inserting and removing models, the tile and cell ranges, the
// height ranges, stored boxes, the box overlap test and the pick-ray walk.
#include "world/model_tree_node.h"

#include <algorithm>
#include <cmath>

#include "core/file.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/gat_res.h"
#include "world/ground.h"
#include "world/world_model.h"

namespace {

// Sorts placed models into the leaves of a quadtree over the map and narrows a pick ray to the
// leaves it passes. Insertion and removal change leaf lists and flag the path up to the root, so
// that the height update descends only into flagged subtrees. Subdividing fixes x, z and the
// centres but leaves the half sizes at zero. The height update, a stored tree or a file read must
// therefore fill them before a ray is cast, since the ray test works from centre and half size.
float Dot(const vector3d& a, const vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// The y range stays open so that models inserted before the first height update are sorted by x
// and z alone.
void ModelTreeNode::Subdivide(int level) {
  m_min.y = -999999.0f;
  m_max.y = 999999.0f;
  m_center = {(m_min.x + m_max.x) * 0.5f, 0.0f, (m_min.z + m_max.z) * 0.5f};
  if (level >= kDeepestLevel) return;
  for (int i = 0; i < 4; ++i) {
    auto child = std::make_unique<ModelTreeNode>();
    child->m_parent = this;
    child->m_min = m_min;
    child->m_max = m_max;
    // Bit 0 of the index picks the high x half and bit 1 the high z half, so child 2 is low x,
    // high z.
    if (i & 1)
      child->m_min.x = m_center.x;
    else
      child->m_max.x = m_center.x;
    if (i & 2)
      child->m_min.z = m_center.z;
    else
      child->m_max.z = m_center.z;
    child->Subdivide(level + 1);
    m_children[i] = std::move(child);
  }
}

void ModelTreeNode::DeleteChildren() {
  for (auto& c : m_children) c.reset();
}

// Goes right up to the root, because UpdateHeights skips a clean child together with everything
// below it.
void ModelTreeNode::MarkDirtyUp() {
  for (ModelTreeNode* n = this; n; n = n->m_parent) n->m_isDirty = 1;
}

bool ModelTreeNode::Touches(const WorldModel* model) const {
  // Derived from the corners, not read from m_halfSize, which is still zero on a freshly
  // subdivided tree.
  const vector3d centre{(m_min.x + m_max.x) * 0.5f, (m_min.y + m_max.y) * 0.5f,
                        (m_min.z + m_max.z) * 0.5f};
  const vector3d half{m_max.x - centre.x, m_max.y - centre.y, m_max.z - centre.z};
  return BoxIntersectsBox(model->m_centre, model->m_axes, model->m_halfSize, centre, half);
}

// The node's own box is not tested, only its children's. A model spanning several leaves is listed
// in each, and inserting it twice lists it twice.
void ModelTreeNode::Insert(WorldModel* model, int level) {
  if (level >= kDeepestLevel || IsLeaf()) {
    m_models.push_back(model);
    MarkDirtyUp();
    return;
  }
  for (auto& c : m_children)
    if (c->Touches(model)) c->Insert(model, level + 1);
}

// From the root this runs at levels 0, 2 and 4; at level 4 the children are the deepest leaves, so
// Insert finishes there.
void ModelTreeNode::InsertSkip(WorldModel* model, int level) {
  if (level >= kDeepestLevel || IsLeaf()) {
    Insert(model, level);
    return;
  }
  for (auto& c : m_children) {
    if (!c->Touches(model)) continue;
    if (level + 1 >= kDeepestLevel || c->IsLeaf()) {
      c->Insert(model, level + 1);
      continue;
    }
    for (auto& g : c->m_children)
      if (g->Touches(model)) g->InsertSkip(model, level + 2);
  }
}

// Visits every leaf instead of testing boxes, so a model that has moved since insertion is still
// found. Only pointers are compared.
void ModelTreeNode::Remove(WorldModel* model, int level) {
  if (level < kDeepestLevel && !IsLeaf()) {
    for (auto& c : m_children) c->Remove(model, level + 1);
    return;
  }
  const auto end = std::remove(m_models.begin(), m_models.end(), model);
  if (end == m_models.end()) return;
  m_models.erase(end, m_models.end());
  MarkDirtyUp();
}

void ModelTreeNode::SetGroundRange(Ground* ground, int level) {
  m_ground = ground;
  m_isDirty = 1;
  if (ground) {
    ground->WorldToCell(m_min.x, m_min.z, &m_tileRange[0], &m_tileRange[1]);
    ground->WorldToCell(m_max.x, m_max.z, &m_tileRange[2], &m_tileRange[3]);
    // The bins follow the ground file's size; keep the range inside it.
    for (int i = 0; i < 4; ++i)
      m_tileRange[i] =
          std::clamp(m_tileRange[i], 0, std::max(0, (i % 2 ? ground->m_height : ground->m_width) - 1));
  }
  if (level < kDeepestLevel && !IsLeaf())
    for (auto& c : m_children) c->SetGroundRange(ground, level + 1);
}

void ModelTreeNode::SetAttrRange(const C3dAttr* attr, int level) {
  m_attr = attr;
  m_isDirty = 1;
  if (attr) {
    const float c = float(attr->m_cellSize > 0 ? attr->m_cellSize : 5);
    const int hw = attr->m_width / 2, hh = attr->m_height / 2;
    // The world origin falls on the middle of the grid. With cells of 5 and a width of 400, x =
    // -1000 gives -200 + 200 = 0, and x = 1000 gives 400, clamped to 399. Floor matters below
    // zero: -7.5 / 5 must become -2, where a plain cast gives -1.
    m_cellRange[0] = int(std::floor(m_min.x / c)) + hw;
    m_cellRange[1] = int(std::floor(m_min.z / c)) + hh;
    m_cellRange[2] = int(std::floor(m_max.x / c)) + hw;
    m_cellRange[3] = int(std::floor(m_max.z / c)) + hh;
    // The altitude grid may disagree with the ground file's size: clamp to the grid.
    for (int i = 0; i < 4; ++i)
      m_cellRange[i] =
          std::clamp(m_cellRange[i], 0, std::max(0, (i % 2 ? attr->m_height : attr->m_width) - 1));
  }
  if (level < kDeepestLevel && !IsLeaf())
    for (auto& ch : m_children) ch->SetAttrRange(attr, level + 1);
}

void ModelTreeNode::UpdateHeights(int level) {
  m_isDirty = 0;
  if (level < kDeepestLevel && !IsLeaf()) {
    for (auto& c : m_children)
      if (c->m_isDirty) c->UpdateHeights(level + 1);
    return;
  }
  // Starts inverted so that the first real height replaces both ends.
  float low = 999999.0f, high = -999999.0f;
  if (m_ground) {
    const CellRect r{m_tileRange[0], m_tileRange[1], m_tileRange[2], m_tileRange[3]};
    m_ground->GetRectHeightRange(r, &low, &high);
  }
  if (m_attr) {
    float aLow, aHigh;
    m_attr->GetHeightRange(m_cellRange[0], m_cellRange[1], m_cellRange[2], m_cellRange[3], &aLow,
                           &aHigh);
    low = std::min(low, aLow);
    high = std::max(high, aHigh);
  }
  for (const WorldModel* m : m_models) {
    low = std::min(low, m->m_boxMin.y);
    high = std::max(high, m->m_boxMax.y);
  }
  m_min.y = low;
  m_max.y = high;
  // The loop starts at this leaf, whose range was just replaced, and merges it into each ancestor,
  // whose range can widen here but not narrow. Centre and half size are refreshed together to keep
  // matching the corners.
  for (ModelTreeNode* n = this; n; n = n->m_parent) {
    n->m_min.y = std::min(n->m_min.y, low);
    n->m_max.y = std::max(n->m_max.y, high);
    n->m_center.y = (n->m_min.y + n->m_max.y) * 0.5f;
    n->m_halfSize = {n->m_max.x - n->m_center.x, n->m_max.y - n->m_center.y,
                     n->m_max.z - n->m_center.z};
  }
}

void ModelTreeNode::CopyBoxes(int level, const ModelTreeNode* stored) {
  if (!stored) return;
  m_min = stored->m_min;
  m_max = stored->m_max;
  m_center = stored->m_center;
  m_halfSize = stored->m_halfSize;
  // A clean node is passed over by UpdateHeights, so the stored heights stand until an insertion,
  // a removal or a new range flags it again.
  m_isDirty = 0;
  if (level >= kDeepestLevel) return;
  for (int i = 0; i < 4; ++i)
    if (m_children[i] && stored->m_children[i])
      m_children[i]->CopyBoxes(level + 1, stored->m_children[i].get());
}

// Parents precede their children in the file, and missing children are created, so an undivided
// root can be read into. On failure the nodes already read keep their new boxes.
bool ModelTreeNode::Read(File& file, int level) {
  float v[12];
  if (!asset::ReadF32s(file, v, 12)) return false;
  m_max = {v[0], v[1], v[2]};
  m_min = {v[3], v[4], v[5]};
  m_halfSize = {v[6], v[7], v[8]};
  m_center = {v[9], v[10], v[11]};
  if (level >= kDeepestLevel) return true;
  for (auto& child : m_children) {
    if (!child) {
      child = std::make_unique<ModelTreeNode>();
      child->m_parent = this;
    }
    if (!child->Read(file, level + 1)) return false;
  }
  return true;
}

bool BoxIntersectsBox(const vector3d& c, const vector3d axes[3], const vector3d& h,
                      const vector3d& bc, const vector3d& bh) {
  const vector3d world[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const vector3d d{bc.x - c.x, bc.y - c.y, bc.z - c.z};
  const float oh[3] = {h.x, h.y, h.z};
  const float ah[3] = {bh.x, bh.y, bh.z};
  // Two boxes are apart along an axis when their centres' distance exceeds the sum of their
  // projected half sizes. Unrotated half sizes 2 and 3 give r = 5 on x: centres 5 apart touch, 5.1
  // apart do not. The axis need not be unit length, since both sides scale with it.
  auto separates = [&](const vector3d& axis) {
    float r = 0;
    for (int i = 0; i < 3; ++i) {
      r += std::fabs(Dot(axes[i], axis)) * oh[i];
      r += std::fabs(Dot(world[i], axis)) * ah[i];
    }
    return std::fabs(Dot(d, axis)) > r + 0.000001f;
  };
  for (const vector3d& a : world)
    if (separates(a)) return false;
  for (int i = 0; i < 3; ++i)
    if (separates(axes[i])) return false;
  // Face axes alone would report a touch for some boxes that pass each other edge to edge; the
  // nine edge cross products settle those.
  for (const vector3d& a : world)
    for (int i = 0; i < 3; ++i) {
      const vector3d& b = axes[i];
      const vector3d x{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
      // Parallel axes give a zero cross product, which separates nothing.
      if (Dot(x, x) < 1e-12f) continue;
      if (separates(x)) return false;
    }
  return true;
}

// Hits are appended, so Init must come first unless results are to accumulate. The root's own box
// is not tested, and a root without children yields nothing.
void ModelPickQuery::Cast(const vector3d& origin, const vector3d& dir, const ModelTreeNode* root) {
  m_origin = origin;
  m_dir = dir;
  m_nearest = kFar;
  if (!root || root->IsLeaf()) return;
  for (const auto& c : root->m_children)
    if (RayHitsBox(*c)) Collect(c.get(), 1);
}

// Expects the caller to have tested this node's box already. Hits follow child order, not distance
// along the ray.
void ModelPickQuery::Collect(const ModelTreeNode* node, int level) {
  if (level >= ModelTreeNode::kDeepestLevel || node->IsLeaf()) {
    m_hits.push_back(node);
    return;
  }
  for (const auto& c : node->m_children)
    if (RayHitsBox(*c)) Collect(c.get(), level + 1);
}

bool ModelPickQuery::RayHitsBox(const ModelTreeNode& box) const {
  float t0 = -999999.0f, t1 = 999999.0f;
  const float centre[3] = {box.m_center.x, box.m_center.y, box.m_center.z};
  const float half[3] = {box.m_halfSize.x, box.m_halfSize.y, box.m_halfSize.z};
  const float origin[3] = {m_origin.x, m_origin.y, m_origin.z};
  const float dir[3] = {m_dir.x, m_dir.y, m_dir.z};
  for (int i = 0; i < 3; ++i) {
    const float o = centre[i] - origin[i], e = half[i], d = dir[i];
    if (std::fabs(d) <= 0.00001f) {
      if (std::fabs(o) > 0.7f * e) return false;
    } else {
      // Distances to the two faces, in multiples of the direction's length. With o = 10, e = 2 and
      // d = 1 they are 12 and 8, so the ray enters at 8 and leaves at 12. A negative d swaps them,
      // hence the min and max.
      const float a = (o + e) / d, b = (o - e) / d;
      t0 = std::max(t0, std::min(a, b));
      t1 = std::min(t1, std::max(a, b));
    }
    // An entry beyond the exit means the slabs share no stretch of the ray; a negative exit puts
    // the box behind the origin.
    if (t0 > t1 || t1 < 0) return false;
  }
  // From inside the box the entry is not positive, so the exit distance is compared instead.
  return (t0 > 0 ? t0 : t1) <= m_nearest;
}
