// The screen pick tree: while the map is drawn, each clickable object registers the screen
// rectangle its picture covered with a priority; input asks for the rectangle under the mouse.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct PickRect {
  float m_left = 0, m_top = 0;
  float m_priorityA = 0;
  float m_right = 0, m_bottom = 0;
  float m_priorityB = 0;
  int32_t m_id = 0;     // game id, item id or unit id
  int32_t m_kind = 0;   // job, unit kind, or 25018 for an item on the ground
  int32_t m_type = 0;   // 1 ground item, 2 skill unit, else the actor's kind code
  int32_t m_extra = 0;
};

class QuadTreeNode {
 public:
  QuadTreeNode() = default;
  QuadTreeNode(const QuadTreeNode&) = delete;
  QuadTreeNode& operator=(const QuadTreeNode&) = delete;
  virtual ~QuadTreeNode() = default;

  // Clears the node, sets its rectangle and, above depth 0, builds four children a level down.
  void Build(int depth, int left, int top, int right, int bottom);
  // Takes ownership; files the rectangle in the leaf reached by its top-left corner.
  void Insert(PickRect* rect);
  // Deletes every rectangle and the children.
  void Clear();
  // The rectangle strictly containing the point with the greatest priority sum (above 0; ties
  // to the first registered), searching the point's own child first; null when none.
  const PickRect* HitTest(float x, float y) const;

  int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  std::unique_ptr<QuadTreeNode> m_children[4];
  std::vector<std::unique_ptr<PickRect>> m_rects;

 private:
  int ChildFor(float x, float y) const;
};

// The program-wide tree; the game mode builds it over the screen at map entry and clears it
// every frame before the world is drawn.
extern QuadTreeNode g_pickTree;
