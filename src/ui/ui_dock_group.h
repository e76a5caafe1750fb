// UIDockGroup: the head-up windows that touch each other (the basic information window as the
// leader, and the item, equipment, status, option, shortcut, quest and equipment-view windows)
// move as one piece: dragging the leader drags every window joined to it, and a window that folds
// or unfolds pushes or pulls the windows stacked on it so the column stays closed. Only exact
// contacts are recorded; the window manager's snapping brings windows into contact.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class UIWindow;

class UIDockGroup {
 public:
  // Sides: 0 left, 1 above, 2 right, 3 below; opposite sides are 0/2 and 1/3.
  struct DockNode {
    explicit DockNode(UIWindow* w) : window(w) {}
    virtual ~DockNode() = default;
    UIWindow* window;  // not owned
    std::array<std::vector<DockNode*>, 4> sides;
    int32_t visited = 0;
  };

  UIDockGroup() = default;
  virtual ~UIDockGroup();
  UIDockGroup(const UIDockGroup&) = delete;
  UIDockGroup& operator=(const UIDockGroup&) = delete;

  void SetLeader(UIWindow* window);
  void AddMember(UIWindow* window);
  void RemoveWindow(UIWindow* window);
  void Clear();
  bool IsMember(const UIWindow* window) const { return NodeOf(window) != nullptr; }
  bool IsLeader(const UIWindow* window) const;
  bool IsConnected(const UIWindow* a, const UIWindow* b);
  bool IsAttachedToLeader(const UIWindow* window);
  // A drag of the leader: every attached member remembers its place.
  void BeginDrag(UIWindow* window);
  // For a drag of the leader by (dx, dy): the largest snap offsets of its members, per axis.
  void GetSnapOffset(UIWindow* window, int* dx, int* dy);
  // Moves the leader's attached members to their remembered places plus (dx, dy).
  void MoveMembers(UIWindow* window, int dx, int dy);
  // After any drag of a member: every pair is linked again.
  void EndDrag(UIWindow* window);
  // A member changed its height by dy (side 3): the windows clinging to it follow.
  void UpdateWindowRect(UIWindow* window, int dx, int dy, int side);

  // Where b touches a (0 to 3), or -1.
  static int GetSide(const UIWindow* a, const UIWindow* b);
  void Relink(DockNode* a, DockNode* b);
  int ColumnHeight(DockNode* node, int side) const;

  DockNode* NodeOf(const UIWindow* window) const;
  DockNode* Leader() const { return m_leader; }
  const std::vector<DockNode*>& Nodes() const { return m_nodes; }

 private:
  void ClearVisited();
  void RelinkAll();
  // Whether `to` is reachable from `from` over any side (uses the visited flags).
  bool Reaches(DockNode* from, DockNode* to);
  void MoveChain(DockNode* node, int dx, int dy, int side);
  void PropagateResize(DockNode* node, int dx, int dy, int side);
  // Whether the node is in the leader's list 1 or reachable from it over lists 1 only.
  bool InLeaderUpwardChain(const DockNode* node) const;
  void Unlink(DockNode* node);

  DockNode* m_leader = nullptr;
  std::vector<DockNode*> m_nodes;  // in order of addition
  int32_t m_count = 0;
};

UIDockGroup& GetDockGroup();
