// Building, filling and searching the screen pick tree.
#include "world/pick_tree.h"

// Answers which registered screen rectangle lies under a point. Build cuts the area into leaves,
// Insert files each rectangle in the single leaf of its top-left corner, and HitTest tries the
// point's own child first and then the other three, since a rectangle can reach into leaves where
// it is not filed. Clear removes the children too, so the root is then itself a leaf until Build
// runs again.
QuadTreeNode g_pickTree;

void QuadTreeNode::Build(int depth, int l, int t, int r, int b) {
  Clear();
  m_left = l, m_top = t, m_right = r, m_bottom = b;
  if (depth <= 0) return;
  const int rects[4][4] = {{l, t, r / 2, b / 2},
                           {r / 2 + 1, t, r, b / 2},
                           {r / 2 + 1, b / 2 + 1, r, b},
                           {l, b / 2 + 1, r / 2, b}};
  for (int i = 0; i < 4; ++i) {
    m_children[i] = std::make_unique<QuadTreeNode>();
    m_children[i]->Build(depth - 1, rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
  }
}

int QuadTreeNode::ChildFor(float x, float y) const {
  const int ix = int(x), iy = int(y);
  // Splits at the same halves as Build: with m_right 640, x 320 goes left and 321 right.
  if (m_right / 2 < ix) return m_bottom / 2 < iy ? 2 : 1;
  return m_bottom / 2 < iy ? 3 : 0;
}

void QuadTreeNode::Insert(PickRect* rect) {
  QuadTreeNode* n = this;
  while (n->m_children[0]) n = n->m_children[n->ChildFor(rect->m_left, rect->m_top)].get();
  n->m_rects.emplace_back(rect);
}

void QuadTreeNode::Clear() {
  m_rects.clear();
  for (auto& c : m_children) c.reset();
}

const PickRect* QuadTreeNode::HitTest(float x, float y) const {
  if (m_children[0]) {
    const int first = ChildFor(x, y);
    if (const PickRect* r = m_children[first]->HitTest(x, y)) return r;
    for (int i = 0; i < 4; ++i)
      if (i != first)
        if (const PickRect* r = m_children[i]->HitTest(x, y)) return r;
    return nullptr;
  }
  const PickRect* best = nullptr;
  float bestSum = 0;
  for (const auto& r : m_rects) {
    if (!(r->m_left < x && x < r->m_right && r->m_top < y && y < r->m_bottom)) continue;
    const float sum = r->m_priorityA + r->m_priorityB;
    if (sum > bestSum) {
      best = r.get();
      bestSum = sum;
    }
  }
  return best;
}
