// PathFinder and PathInfo: the A* search over the eight neighbours of the altitude grid that
// actors walk by, and the timed cell list it writes for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class C3dAttr;

// One step of a path: the cell, the direction code of the step into it (0 to 7, 0 is +y, then
// counter-clockwise in 45-degree steps through -x, -y and +x) and the arrival time in ms.
struct PathCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dir = 0;
  uint32_t time = 0;
};

class PathInfo {
 public:
  // The step under way at `time`: before the first cell's time the second cell and index 0;
  // else the first i with cell i's time <= time < cell i+1's time, giving cell i+1 and i; past
  // the last cell's time the last cell and -1. -1 without output for an empty path or a first
  // time of 0. Times compare as a wrapping millisecond clock.
  int GetStepTime(uint32_t time, uint32_t* stepTime, float* x, float* y) const;
  // The last cell's time (0 for an empty path).
  void GetArrivalTime(uint32_t* time) const;

  std::vector<PathCell> m_cells;
  // Exact start position in cells: cell - 0.5 + sub-cell / 16 (sub-cell / 16 alone in cell 0).
  float m_startX = 0.0f;
  float m_startY = 0.0f;
};

class PathFinder {
 public:
  static constexpr int kPoolSize = 150;
  // Nodes one search may hand out; a search needing more aborts.
  static constexpr int kMaxNodes = kPoolSize - 1;
  static constexpr int kStraightCost = 10;
  static constexpr int kDiagonalCost = 14;

  PathFinder() { m_openHeap.reserve(kMaxNodes); }
  PathFinder(const PathFinder&) = delete;
  PathFinder& operator=(const PathFinder&) = delete;

  // The grid searched from now on (the world's altitude grid on each map entry); null for none.
  void SetGrid(const C3dAttr* attr);
  const C3dAttr* GetGrid() const { return m_attr; }

  // Searches from cell (sx, sy), sub-cell (subX, subY) in sixteenths, to cell (dx, dy) and on
  // success writes the path into `out`, timed from startTime at msPerCell per straight step.
  // False, with `out` untouched, when start equals destination, either lies outside the grid,
  // no path exists or the search needs more than kMaxNodes nodes.
  bool FindPath(uint32_t startTime, int sx, int sy, int subX, int subY, int dx, int dy,
                int msPerCell, PathInfo& out);

  // Whether a cell lies inside the grid and may be entered (attributes 1 and 5 block).
  bool IsWalkable(int x, int y) const;
  // Nodes handed out by the last search (kMaxNodes after an aborted one).
  int GetNumNodes() const { return m_numNodes; }
  // Nodes left on the open heap after the last search.
  int GetOpenCount() const { return int(m_openHeap.size()); }

 private:
  enum NodeState : int32_t { kNew = 0, kOpen = 1, kClosed = 2 };

  struct Node {
    int32_t x = 0;
    int32_t y = 0;
    Node* parent = nullptr;
    // Cost from the start and cost plus estimate; 64-bit so no grid size can overflow them.
    int64_t g = 0;
    int64_t f = 0;
    int32_t state = kNew;
    int32_t dir = 0;
  };

  // The node of an in-grid cell, handed out of the pool when new; null when the pool is spent.
  Node* GetNode(int x, int y);
  // Whether the step from (x0, y0) to (x1, y1) may be taken; diagonals never cut a corner.
  bool CanStep(int x0, int y0, int x1, int y1) const;
  // False when no node was free for the neighbour.
  bool TryNeighbour(Node* from, int nx, int ny, int cost, int dir);
  int64_t Estimate(int x, int y) const;
  void BuildPath(const Node* dest, uint32_t startTime, int msPerCell, PathInfo& out) const;

  void HeapPush(Node* node);
  Node* HeapPop();
  void HeapSiftUp(size_t hole, Node* node);

  const C3dAttr* m_attr = nullptr;
  int32_t m_destX = 0;
  int32_t m_destY = 0;
  int32_t m_numNodes = 0;
  Node m_nodes[kPoolSize];
  // The nodes handed out, ordered by cell index x + y * width (64-bit, so no grid size can wrap
  // it); every node handed out has an entry, so m_numNodes counts them.
  struct MapEntry {
    uint64_t key;
    Node* node;
  };
  MapEntry m_nodeMap[kMaxNodes];
  std::vector<Node*> m_openHeap;
};

// The program's one path finder.
PathFinder& GetPathFinder();
