// The grid path search and the timing of the paths it writes.
#include "world/path_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/formats/gat_res.h"

namespace {

// The program's debug trace; it produces no output.
void DebugTrace(const char*) {}

// A neighbour: step and direction code, in the order the search tries them.
struct Step {
  int dx, dy, dir;
};
constexpr Step kSteps[8] = {{+1, -1, 5}, {+1, 0, 6}, {+1, +1, 7}, {0, +1, 0},
                            {-1, +1, 1}, {-1, 0, 2}, {-1, -1, 3}, {0, -1, 4}};

// Whole milliseconds of a duration, saturated so huge speeds stay defined.
uint32_t WholeMs(double ms) {
  if (!(ms > -2147483648.0)) return ms != ms ? 0u : uint32_t(INT32_MIN);
  if (!(ms < 2147483648.0)) return uint32_t(INT32_MAX);
  return uint32_t(int32_t(ms));
}

// The wrapping millisecond clock's "a is before b".
bool Before(uint32_t a, uint32_t b) { return int32_t(a - b) < 0; }

}  // namespace

int PathInfo::GetStepTime(uint32_t time, uint32_t* stepTime, float* x, float* y) const {
  if (m_cells.empty() || m_cells[0].time == 0) return -1;
  auto give = [&](size_t i) {
    *stepTime = m_cells[i].time;
    *x = float(m_cells[i].x);
    *y = float(m_cells[i].y);
  };
  const size_t n = m_cells.size();
  if (Before(time, m_cells[0].time)) {
    // A one-cell path has no second cell: it is already over.
    if (n < 2) {
      give(0);
      return -1;
    }
    give(1);
    return 0;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    if (!Before(time, m_cells[i].time) && Before(time, m_cells[i + 1].time)) {
      give(i + 1);
      return int(i);
    }
  }
  give(n - 1);
  return -1;
}

void PathInfo::GetArrivalTime(uint32_t* time) const {
  *time = m_cells.empty() ? 0u : m_cells.back().time;
}

void PathFinder::SetGrid(const C3dAttr* attr) { m_attr = attr; }

bool PathFinder::IsWalkable(int x, int y) const {
  const AttrCell* cell = m_attr ? m_attr->GetCell(x, y) : nullptr;
  return cell && cell->attr != 1 && cell->attr != 5;
}

bool PathFinder::CanStep(int x0, int y0, int x1, int y1) const {
  if (!IsWalkable(x1, y1)) return false;
  return x0 == x1 || y0 == y1 || (IsWalkable(x0, y1) && IsWalkable(x1, y0));
}

int64_t PathFinder::Estimate(int x, int y) const {
  return kStraightCost * (std::llabs(int64_t(x) - m_destX) + std::llabs(int64_t(y) - m_destY));
}

PathFinder::Node* PathFinder::GetNode(int x, int y) {
  // Only cells inside the grid get here, so the index stays below width x height.
  const uint64_t key = uint64_t(x) + uint64_t(y) * uint64_t(m_attr->m_width);
  MapEntry* end = m_nodeMap + m_numNodes;
  MapEntry* it = std::lower_bound(m_nodeMap, end, key,
                                  [](const MapEntry& e, uint64_t k) { return e.key < k; });
  if (it != end && it->key == key) return it->node;
  if (m_numNodes >= kMaxNodes) return nullptr;
  Node* node = &m_nodes[m_numNodes++];
  *node = Node{};
  node->x = x;
  node->y = y;
  std::copy_backward(it, end, end + 1);
  *it = MapEntry{key, node};
  return node;
}

bool PathFinder::FindPath(uint32_t startTime, int sx, int sy, int subX, int subY, int dx, int dy,
                          int msPerCell, PathInfo& out) {
  m_destX = dx;
  m_destY = dy;
  if (sx == dx && sy == dy) return false;
  // Both ends must be grid cells: a start outside would key the node map outside the grid, and
  // a destination outside can never be entered.
  if (!m_attr || !m_attr->GetCell(sx, sy) || !m_attr->GetCell(dx, dy)) {
    DebugTrace("find path failed : no path found");
    return false;
  }

  m_openHeap.clear();
  m_numNodes = 0;  // also empties the node map

  Node* start = GetNode(sx, sy);
  start->state = kOpen;
  start->f = Estimate(sx, sy);
  HeapPush(start);

  for (;;) {
    if (m_openHeap.empty()) {
      DebugTrace("find path failed : no path found");
      return false;
    }
    Node* node = HeapPop();
    if (node->x == m_destX && node->y == m_destY) {
      out.m_startX = float(subX) * 0.0625f + (sx > 0 ? float(sx) - 0.5f : 0.0f);
      out.m_startY = float(subY) * 0.0625f + (sy > 0 ? float(sy) - 0.5f : 0.0f);
      BuildPath(node, startTime, msPerCell, out);
      return true;
    }
    for (const Step& s : kSteps) {
      const int nx = node->x + s.dx, ny = node->y + s.dy;
      if (!CanStep(node->x, node->y, nx, ny)) continue;
      const int cost = (s.dx != 0 && s.dy != 0) ? kDiagonalCost : kStraightCost;
      if (!TryNeighbour(node, nx, ny, cost, s.dir)) {
        DebugTrace("find path aborted : buffer overflow");
        return false;
      }
    }
    node->state = kClosed;
  }
}

bool PathFinder::TryNeighbour(Node* from, int nx, int ny, int cost, int dir) {
  Node* node = GetNode(nx, ny);
  if (!node) return false;
  const int64_t g = from->g + cost;
  if (node->state == kNew) {
    node->state = kOpen;
    node->parent = from;
    node->g = g;
    node->dir = dir;
    node->f = g + Estimate(nx, ny);
    HeapPush(node);
    return true;
  }
  if (g >= node->g) return true;
  node->parent = from;
  node->g = g;
  node->dir = dir;
  node->f = g + Estimate(nx, ny);
  if (node->state == kOpen) {
    // A reopened node is open without being on the heap: then there is nothing to move.
    for (size_t i = 0; i < m_openHeap.size(); ++i) {
      if (m_openHeap[i]->x == nx && m_openHeap[i]->y == ny) {
        HeapSiftUp(i, node);
        break;
      }
    }
  } else {
    // Reopened but not pushed again: paths through it take the cheaper way.
    node->state = kOpen;
  }
  return true;
}

void PathFinder::BuildPath(const Node* dest, uint32_t startTime, int msPerCell,
                           PathInfo& out) const {
  // The parents' costs fall strictly towards the start, so the chain ends within the pool.
  size_t n = 0;
  for (const Node* p = dest; p && n < size_t(m_numNodes); p = p->parent) ++n;
  out.m_cells.resize(n);
  const Node* p = dest;
  for (size_t i = n; i-- > 0; p = p->parent) {
    PathCell& c = out.m_cells[i];
    c.x = p->x;
    c.y = p->y;
    c.dir = i == 0 ? 0 : p->dir;
  }
  out.m_cells[0].time = startTime;
  const double ddx = double(float(out.m_cells[1].x) - out.m_startX);
  const double ddy = double(float(out.m_cells[1].y) - out.m_startY);
  const float dist = float(std::sqrt(ddx * ddx + ddy * ddy));
  out.m_cells[1].time = startTime + WholeMs(double(dist * float(msPerCell)));
  const uint32_t straight = uint32_t(msPerCell);
  const uint32_t diagonal = WholeMs(double(msPerCell) * 1.414);
  for (size_t i = 2; i < n; ++i) {
    out.m_cells[i].time =
        out.m_cells[i - 1].time + ((out.m_cells[i].dir & 1) ? diagonal : straight);
  }
}

void PathFinder::HeapPush(Node* node) {
  m_openHeap.push_back(node);
  HeapSiftUp(m_openHeap.size() - 1, node);
}

void PathFinder::HeapSiftUp(size_t hole, Node* node) {
  while (hole > 0) {
    const size_t parent = (hole - 1) / 2;
    if (!(node->f < m_openHeap[parent]->f)) break;
    m_openHeap[hole] = m_openHeap[parent];
    hole = parent;
  }
  m_openHeap[hole] = node;
}

PathFinder::Node* PathFinder::HeapPop() {
  Node* root = m_openHeap.front();
  Node* last = m_openHeap.back();
  m_openHeap.pop_back();
  const size_t size = m_openHeap.size();
  if (size == 0) return root;
  // Move the hole from the root to the bottom along the smaller children (right on a tie), then
  // drop the former last element into it and let it rise.
  size_t hole = 0;
  for (;;) {
    const size_t left = 2 * hole + 1, right = left + 1;
    if (left >= size) break;
    size_t child = left;
    if (right < size && !(m_openHeap[left]->f < m_openHeap[right]->f)) child = right;
    m_openHeap[hole] = m_openHeap[child];
    hole = child;
  }
  HeapSiftUp(hole, last);
  return root;
}

PathFinder& GetPathFinder() {
  static PathFinder s_pathFinder;
  return s_pathFinder;
}
