// The screen pick tree: child rectangles and routing, strict edges, priority ties and sums, and
// the single list left after a clear.
#include "world/pick_tree.h"

#include <gtest/gtest.h>

namespace {

PickRect* Rect(float l, float t, float r, float b, float priority, int id) {
  auto* p = new PickRect();
  p->m_left = l, p->m_top = t, p->m_right = r, p->m_bottom = b;
  p->m_priorityA = p->m_priorityB = priority;
  p->m_id = id;
  return p;
}

TEST(QuadTreeNode, ChildrenSplitFromTheRightAndBottomEdges) {
  QuadTreeNode root;
  root.Build(1, 0, 0, 640, 480);
  const int want[4][4] = {{0, 0, 320, 240}, {321, 0, 640, 240}, {321, 241, 640, 480},
                          {0, 241, 320, 480}};
  for (int i = 0; i < 4; ++i) {
    const QuadTreeNode& c = *root.m_children[i];
    EXPECT_EQ(c.m_left, want[i][0]) << i;
    EXPECT_EQ(c.m_top, want[i][1]) << i;
    EXPECT_EQ(c.m_right, want[i][2]) << i;
    EXPECT_EQ(c.m_bottom, want[i][3]) << i;
    EXPECT_EQ(c.m_children[0], nullptr);
  }
  // Filed by the top-left corner: x 320.9 truncates to 320 (child 0 or 3), 321 goes right.
  root.Insert(Rect(320.9f, 10, 400, 50, 1, 1));
  root.Insert(Rect(321, 241, 400, 300, 1, 2));
  root.Insert(Rect(10, 300, 50, 400, 1, 3));
  EXPECT_EQ(root.m_children[0]->m_rects.size(), 1u);
  EXPECT_EQ(root.m_children[2]->m_rects.size(), 1u);
  EXPECT_EQ(root.m_children[3]->m_rects.size(), 1u);
  // A rectangle filed in child 0 but reaching across is still found from the others' side.
  ASSERT_NE(root.HitTest(350, 20), nullptr);
  EXPECT_EQ(root.HitTest(350, 20)->m_id, 1);
}

TEST(QuadTreeNode, HitTestEdgesTiesAndSums) {
  QuadTreeNode root;
  root.Build(0, 0, 0, 640, 480);
  root.Insert(Rect(10, 10, 100, 100, 5, 1));
  root.Insert(Rect(50, 50, 150, 150, 5, 2));   // same priority, registered later
  root.Insert(Rect(60, 60, 70, 70, 0, 3));     // sum 0: never returned
  root.Insert(Rect(80, 80, 90, 90, -4, 4));    // negative
  root.Insert(Rect(120, 120, 140, 140, 6, 5));
  struct Case {
    float x, y;
    int id;  // 0: nothing
  } cases[] = {
      {10, 50, 0},    // on the left edge
      {11, 50, 1},
      {100, 20, 0},   // on the right edge
      {65, 65, 1},    // tie between 1 and 2 (and 3 at sum 0): the first registered
      {85, 85, 1},
      {130, 130, 5},  // greater sum wins over 2
      {145, 60, 2},
      {300, 300, 0},
  };
  for (const Case& c : cases) {
    const PickRect* r = root.HitTest(c.x, c.y);
    EXPECT_EQ(r ? r->m_id : 0, c.id) << c.x << "," << c.y;
  }
}

TEST(QuadTreeNode, AfterAClearEverythingStandsInTheRoot) {
  QuadTreeNode root;
  root.Build(1, 0, 0, 640, 480);
  root.Insert(Rect(500, 400, 600, 470, 1, 1));
  root.Clear();
  EXPECT_EQ(root.m_children[0], nullptr);
  EXPECT_EQ(root.HitTest(550, 450), nullptr);
  root.Insert(Rect(500, 400, 600, 470, 1, 2));
  root.Insert(Rect(5, 5, 20, 20, 1, 3));
  EXPECT_EQ(root.m_rects.size(), 2u);
  EXPECT_EQ(root.HitTest(550, 450)->m_id, 2);
}

}  // namespace
