// UIDockGroup: contacts between the head-up windows, group drags and the column moves when a
// member folds or unfolds. Every walk starts with cleared visited flags, and nodes are visited in
// order of addition, which decides ties.
#include "ui/ui_dock_group.h"

#include <algorithm>
#include <cstdlib>

#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

// Sides as GetSide numbers them: 0 left, 1 above, 2 right, 3 below. Opposite sides differ by two,
// so 3 gives (3 + 2) % 4 = 1.
int Opposite(int side) { return (side + 2) % 4; }
bool SpansShare(int32_t a1, int32_t a2, int32_t b1, int32_t b2) { return a1 <= b2 && b1 <= a2; }

// Writes the position directly, so the snap map has to be refreshed here; otherwise SnapWindow
// would go on comparing other windows with the old rectangle.
void MoveBy(UIWindow* w, int dx, int dy) {
  w->m_x += dx;
  w->m_y += dy;
  GetWindowMgr().UpdateSnapRect(w);
}

}  // namespace

UIDockGroup& GetDockGroup() {
  static UIDockGroup group;
  return group;
}

UIDockGroup::~UIDockGroup() { Clear(); }

UIDockGroup::DockNode* UIDockGroup::NodeOf(const UIWindow* window) const {
  if (!window) return nullptr;
  for (DockNode* n : m_nodes)
    if (n->window == window) return n;
  return nullptr;
}

void UIDockGroup::SetLeader(UIWindow* window) {
  // The first leader stays until it is removed or the group is cleared, and a window already added
  // as a member is refused.
  if (!window || NodeOf(window) || m_leader) return;
  m_leader = new DockNode(window);
  m_nodes.push_back(m_leader);
  m_count = int32_t(m_nodes.size());
}

void UIDockGroup::AddMember(UIWindow* window) {
  if (!window || NodeOf(window)) return;
  auto* node = new DockNode(window);
  // Runs before the node joins the list, so it is not compared with itself.
  for (DockNode* other : m_nodes) Relink(node, other);
  m_nodes.push_back(node);
  m_count = int32_t(m_nodes.size());
}

void UIDockGroup::Unlink(DockNode* node) {
  for (DockNode* other : m_nodes)
    for (auto& list : other->sides) std::erase(list, node);
}

void UIDockGroup::RemoveWindow(UIWindow* window) {
  DockNode* node = NodeOf(window);
  if (!node) return;
  if (node == m_leader) m_leader = nullptr;
  std::erase(m_nodes, node);
  // The other nodes hold raw pointers to this one in their side lists, so these must go before the
  // delete. The group owns its nodes but not the windows.
  Unlink(node);
  delete node;
  m_count = int32_t(m_nodes.size());
}

void UIDockGroup::Clear() {
  for (DockNode* n : m_nodes) delete n;
  m_nodes.clear();
  m_leader = nullptr;
  m_count = 0;
}

bool UIDockGroup::IsLeader(const UIWindow* window) const {
  return m_leader && window && m_leader->window == window;
}

void UIDockGroup::ClearVisited() {
  for (DockNode* n : m_nodes) n->visited = 0;
}

// Needs cleared visited flags and leaves them set. A node is marked when it is pushed, so it
// enters the stack once and loops of touching windows end.
bool UIDockGroup::Reaches(DockNode* from, DockNode* to) {
  std::vector<DockNode*> stack{from};
  from->visited = 1;
  while (!stack.empty()) {
    DockNode* n = stack.back();
    stack.pop_back();
    if (n == to) return true;
    for (const auto& list : n->sides)
      for (DockNode* next : list)
        if (!next->visited) {
          next->visited = 1;
          stack.push_back(next);
        }
  }
  return false;
}

// Clears the visited flags of the whole group, so it must not be called in the middle of a walk
// that depends on them, such as MoveChain.
bool UIDockGroup::IsConnected(const UIWindow* a, const UIWindow* b) {
  ClearVisited();
  DockNode* na = NodeOf(a);
  DockNode* nb = NodeOf(b);
  return na && nb && na != nb && Reaches(na, nb);
}

bool UIDockGroup::IsAttachedToLeader(const UIWindow* window) {
  ClearVisited();
  DockNode* node = NodeOf(window);
  return m_leader && node && node != m_leader && Reaches(node, m_leader);
}

void UIDockGroup::BeginDrag(UIWindow* window) {
  if (!IsLeader(window)) return;
  for (DockNode* n : m_nodes)
    if (IsAttachedToLeader(n->window)) n->window->SaveOrgPos();
}

// Takes the drag step in dx and dy and replaces it with the largest correction found by any
// attached member, separately for each axis: offsets of 4 and -6 give -6. For a window that is not
// the leader both become 0. It is no pure query, since it calls MoveDelta on the members.
void UIDockGroup::GetSnapOffset(UIWindow* window, int* dx, int* dy) {
  int bestX = 0, bestY = 0;
  if (IsLeader(window)) {
    const std::vector<DockNode*> nodes = m_nodes;
    for (DockNode* n : nodes) {
      if (!IsAttachedToLeader(n->window)) continue;
      n->window->MoveDelta(*dx, *dy);
      int ox = 0, oy = 0;
      GetWindowMgr().SnapWindow(n->window, &ox, &oy, 1);
      if (std::abs(bestX) < std::abs(ox)) bestX = ox;
      if (std::abs(bestY) < std::abs(oy)) bestY = oy;
    }
  }
  *dx = bestX;
  *dy = bestY;
}

// The leader itself is not moved here. Links stay as they were until EndDrag, so the same windows
// follow throughout the drag.
void UIDockGroup::MoveMembers(UIWindow* window, int dx, int dy) {
  if (!IsLeader(window)) return;
  for (DockNode* n : m_nodes)
    if (IsAttachedToLeader(n->window)) {
      n->window->MoveDelta(dx, dy);
      GetWindowMgr().UpdateSnapRect(n->window);
    }
}

void UIDockGroup::EndDrag(UIWindow* window) {
  if (NodeOf(window)) RelinkAll();
}

// Where b lies as seen from a. Edges must be equal to the pixel: a at x 100 and b at x 40 with
// width 60 give 0. Shared span ends count, so windows meeting only at a corner are in contact, and
// the left and right tests win.
int UIDockGroup::GetSide(const UIWindow* a, const UIWindow* b) {
  const bool vertical = SpansShare(a->m_y, a->m_y + a->m_h, b->m_y, b->m_y + b->m_h);
  const bool horizontal = SpansShare(a->m_x, a->m_x + a->m_w, b->m_x, b->m_x + b->m_w);
  if (a->m_x == b->m_x + b->m_w && vertical) return 0;
  if (b->m_x == a->m_x + a->m_w && vertical) return 2;
  if (a->m_y == b->m_y + b->m_h && horizontal) return 1;
  if (b->m_y == a->m_y + a->m_h && horizontal) return 3;
  return -1;
}

// Removes the old link from both nodes first, so RelinkAll, which meets each pair twice, leaves no
// duplicates.
void UIDockGroup::Relink(DockNode* a, DockNode* b) {
  for (auto& list : a->sides) std::erase(list, b);
  for (auto& list : b->sides) std::erase(list, a);
  const int s = GetSide(a->window, b->window);
  if (s == -1) return;
  a->sides[size_t(s)].push_back(b);
  b->sides[size_t(Opposite(s))].push_back(a);
}

void UIDockGroup::RelinkAll() {
  for (DockNode* a : m_nodes)
    for (DockNode* b : m_nodes) Relink(a, b);
}

// Adds up the heights from this node along one side, following the most recently linked neighbour
// that has a height: 20 with 30 and then 50 above it gives 100.
int UIDockGroup::ColumnHeight(DockNode* node, int side) const {
  int sum = node->window->m_h;
  const DockNode* cur = node;
  // Each step goes strictly up or down a window of positive height, so the walk ends; the bound
  // only guards against windows that overlap.
  for (size_t steps = 0; steps < m_nodes.size(); ++steps) {
    const auto& list = cur->sides[size_t(side)];
    auto it = std::find_if(list.rbegin(), list.rend(),
                           [](const DockNode* n) { return n->window->m_h > 0; });
    if (it == list.rend()) break;
    cur = *it;
    sum += cur->window->m_h;
  }
  return sum;
}

// Shares the visited flags with PropagateResize, so a window reached through two neighbours moves
// only once.
void UIDockGroup::MoveChain(DockNode* node, int dx, int dy, int side) {
  if (side == -1 || node->visited) return;
  node->visited = 1;
  MoveBy(node->window, dx, dy);
  for (DockNode* next : node->sides[size_t(side)]) MoveChain(next, dx, dy, side);
}

// Keeps its own list of seen nodes because PropagateResize calls it while the visited flags are in
// use.
bool UIDockGroup::InLeaderUpwardChain(const DockNode* node) const {
  if (!m_leader) return false;
  std::vector<const DockNode*> seen;
  std::vector<const DockNode*> stack(m_leader->sides[1].begin(), m_leader->sides[1].end());
  while (!stack.empty()) {
    const DockNode* n = stack.back();
    stack.pop_back();
    if (n == node) return true;
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    seen.push_back(n);
    stack.insert(stack.end(), n->sides[1].begin(), n->sides[1].end());
  }
  return false;
}

void UIDockGroup::PropagateResize(DockNode* node, int dx, int dy, int side) {
  if (side == -1 || node->visited) return;
  node->visited = 1;
  const UIWindow* w = node->window;
  const int above = ColumnHeight(node, 1);
  // True when the column above reaches the top of the screen: y 50, height 30 and a window of 50
  // above give 50 + 30 - 80 = 0.
  const bool topPinned = w->m_y + w->m_h - above == 0;
  const int below = ColumnHeight(node, 3);
  // The window already has its new height while those below have not moved, so dy is taken out to
  // test the old bottom. On a screen 600 high, a window at y 500 folding from 100 to 20 has dy
  // -80: 500 + 80 + 20 = 600.
  const bool bottomPinned = w->m_y - dy + below == GetWindowMgr().ScreenHeight();
  bool turn = false;
  if (topPinned) {
    turn = false;
  } else if (node == m_leader && !bottomPinned) {
    turn = false;
  } else if (side == 3) {
    // Resizing then shifts the windows above instead of those below, which keeps a column on the
    // screen's bottom edge and keeps a member above the leader from pushing it.
    turn = bottomPinned || (m_leader && m_leader != node && InLeaderUpwardChain(node));
  }
  if (turn) {
    dy = -dy;
    side = 1;
  }
  // Growing or shrinking upward means that the window's own top must move too. In the folding
  // example dy becomes 80, y goes from 500 to 580, and the bottom stays at 600.
  if (side == 1) MoveBy(node->window, dx, dy);
  const std::vector<DockNode*> next = node->sides[size_t(side)];
  for (DockNode* n : next) MoveChain(n, dx, dy, side);
}

void UIDockGroup::UpdateWindowRect(UIWindow* window, int dx, int dy, int side) {
  ClearVisited();
  DockNode* node = NodeOf(window);
  if (!node) return;
  PropagateResize(node, dx, dy, side);
  // The moves may have made or broken contacts, so the links are rebuilt from the final positions.
  RelinkAll();
}
