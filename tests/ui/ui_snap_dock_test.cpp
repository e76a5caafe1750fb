// Window snapping and dock groups on an 800 x 600 screen: the screen borders, other windows while
// the option is on, and the columns of head-up windows that move and fold as one piece.
#include "session/session.h"
#include "ui/snap_rect.h"
#include "ui/ui_dock_group.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;

class SnapTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    windowMgr.SetScreenSize(800, 600);
    GetDockGroup().Clear();
  }
  void TearDown() override {
    g_session.m_isWindowSnap = 0;
    GetDockGroup().Clear();
    ManagerTest::TearDown();
  }
  // A listed frame window moved (and so snapped) to (x, y).
  UIFrameWnd* Frame280(int x, int y, int h = 120) {
    auto* w = Listed("w" + std::to_string(windowMgr.GetWindows().size()), 0, 0, 280, h);
    w->Move(x, y);
    return w;
  }
};

TEST_F(SnapTest, ScreenBordersAlways) {
  struct Case {
    int x, y, endX, endY;
  } cases[] = {
      {7, 300, 0, 300},     {-9, 300, 0, 300}, {11, 300, 11, 300}, {515, 300, 520, 300},
      {300, 484, 300, 480}, {300, 3, 300, 0},  {10, 300, 0, 300},  {300, 491, 300, 491},
  };
  for (const Case& c : cases) {
    UIFrameWnd* w = Frame280(c.x, c.y);
    EXPECT_EQ(w->m_x, c.endX) << c.x << "," << c.y;
    EXPECT_EQ(w->m_y, c.endY) << c.x << "," << c.y;
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(SnapTest, OtherWindowsOnlyWhileTheOptionIsOn) {
  UIFrameWnd* fixed = Frame280(100, 100);
  // Left edge 8 px right of the other's right edge, tops 6 px apart.
  for (int option : {0, 1}) {
    g_session.m_isWindowSnap = option;
    UIFrameWnd* w = Frame280(388, 106);
    EXPECT_EQ(w->m_x, option ? 380 : 388);
    EXPECT_EQ(w->m_y, option ? 100 : 106);
    windowMgr.RemoveWindow(w);
  }
  // Near both the screen's left border and another window's right edge: the screen decides x.
  g_session.m_isWindowSnap = 1;
  fixed->Move(0, 300);
  UIFrameWnd* narrow = Listed("narrow", 0, 0, 6, 50);
  narrow->Move(4, 200);
  UIFrameWnd* w = Frame280(5, 350);
  EXPECT_EQ(w->m_x, 0);
  (void)narrow;
}

TEST(SnapRectTest, DistanceTenSnapsElevenDoesNot) {
  const SnapRect t(100, 100, 280, 120);
  int dx = 0, dy = 0;
  t.ComputeSnap(SnapRect(390, 150, 100, 50), &dx, &dy);  // 10 right of the right edge
  EXPECT_EQ(dx, -10);
  t.ComputeSnap(SnapRect(391, 150, 100, 50), &dx, &dy);
  EXPECT_EQ(dx, 0);
  // Spans that only touch count as overlapping for the side-by-side test.
  t.ComputeSnap(SnapRect(385, 220, 100, 50), &dx, &dy);
  EXPECT_EQ(dx, -5);
  // Stacked: 4 below the bottom edge, left edges 3 apart.
  t.ComputeSnap(SnapRect(103, 224, 100, 50), &dx, &dy);
  EXPECT_EQ(dx, -3);
  EXPECT_EQ(dy, -4);
  SnapRect s(0, 0, 800, 600);
  s.Swap();
  EXPECT_EQ(s.left.pos, 800);
  EXPECT_EQ(s.bottom.pos, 0);
}

TEST_F(SnapTest, ASnappedWindowMapEntryGoesWithItsWindow) {
  g_session.m_isWindowSnap = 1;
  UIFrameWnd* other = Frame280(100, 100);
  windowMgr.RemoveWindow(other);
  UIFrameWnd* w = Frame280(388, 106);
  EXPECT_EQ(w->m_x, 388);  // nothing left to snap to
}

// ---- dock groups ----

class DockTest : public SnapTest {
 protected:
  // The leader at (0, 0), the item window below it and the equipment window below that.
  void Column(int top = 0) {
    basic = Listed("basic", 0, top, 280, 120);
    item = Listed("item", 0, top + 120, 280, 120);
    equip = Listed("equip", 0, top + 240, 280, 120);
    for (UIWindow* w : {basic, item, equip}) windowMgr.UpdateSnapRect(w);
    dock.SetLeader(basic);
    dock.AddMember(item);
    dock.AddMember(equip);
  }
  // A drag by (dx, dy) with the left button, through the frame window's handlers.
  void Drag(UIFrameWnd* w, int dx, int dy) {
    windowMgr.SetCapture(w);
    // The recording windows log these events; the frame window's own handlers drag.
    w->UIFrameWnd::OnLBtnDown(5, 5);
    w->UIFrameWnd::OnMouseMove(5 + dx, 5 + dy);
    w->UIFrameWnd::OnLBtnUp(5 + dx, 5 + dy);
  }
  UIDockGroup& dock = GetDockGroup();
  uitest::RecordingWnd *basic = nullptr, *item = nullptr, *equip = nullptr;
};

TEST_F(DockTest, ALeaderDragMovesTheColumn) {
  Column();
  EXPECT_EQ(UIDockGroup::GetSide(basic, item), 3);
  EXPECT_EQ(UIDockGroup::GetSide(item, basic), 1);
  EXPECT_EQ(UIDockGroup::GetSide(equip, item), 1);
  EXPECT_TRUE(dock.IsAttachedToLeader(equip));
  Drag(basic, 100, 50);
  for (auto [w, y] : {std::pair{basic, 50}, std::pair{item, 170}, std::pair{equip, 290}}) {
    EXPECT_EQ(w->m_x, 100) << w->m_name;
    EXPECT_EQ(w->m_y, y) << w->m_name;
  }
}

TEST_F(DockTest, AMemberDragMovesOnlyItAndRelinksAfterTheDrop) {
  Column();
  Drag(item, 300, 0);
  EXPECT_EQ(item->m_x, 300);
  EXPECT_EQ(basic->m_x, 0);
  EXPECT_EQ(equip->m_x, 0);
  EXPECT_FALSE(dock.IsAttachedToLeader(item));
  EXPECT_FALSE(dock.IsAttachedToLeader(equip));  // the column is broken
}

TEST_F(DockTest, AOnePixelGapIsNotLinkedAndACornerIs) {
  basic = Listed("basic", 0, 0, 280, 120);
  item = Listed("item", 0, 121, 200, 120);      // 1 pixel below the leader
  equip = Listed("equip", 280, 120, 280, 120);  // touches the leader's corner only
  dock.SetLeader(basic);
  dock.AddMember(item);
  dock.AddMember(equip);
  EXPECT_FALSE(dock.IsAttachedToLeader(item));
  EXPECT_TRUE(dock.IsAttachedToLeader(equip));
  Drag(basic, 30, 30);
  EXPECT_EQ(item->m_y, 121);
  EXPECT_EQ(equip->m_x, 310);
}

TEST_F(DockTest, FoldingAndUnfoldingMovesTheColumn) {
  struct Case {
    const char* what;
    int top;      // the column's top
    int resized;  // which window changes: 1 item
    int dy;
    int basicY, itemY, equipY;
  } cases[] = {
      // Folding the item window from 120 to 17 pulls the equipment window up.
      {"fold", 0, 1, -103, 0, 120, 137},
      // Top-pinned column: unfolding pushes the windows below, even past the bottom.
      {"top pinned", 0, 1, 103, 0, 120, 343},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windowMgr.RemoveAllWindows();
    dock.Clear();
    Column(c.top);
    item->m_h += c.dy;
    dock.UpdateWindowRect(item, 0, c.dy, 3);
    EXPECT_EQ(basic->m_y, c.basicY);
    EXPECT_EQ(item->m_y, c.itemY);
    EXPECT_EQ(equip->m_y, c.equipY);
    EXPECT_EQ(UIDockGroup::GetSide(item, equip), 3) << "still in contact";
  }
}

TEST_F(DockTest, ABottomPinnedColumnGrowsUpward) {
  // A column from y = 240 whose lowest window ends at the screen's bottom (600).
  Column(240);
  ASSERT_EQ(equip->m_y + equip->m_h, 600);
  item->m_h += 103;
  dock.UpdateWindowRect(item, 0, 103, 3);
  EXPECT_EQ(item->m_y, 360 - 103);
  EXPECT_EQ(basic->m_y, 240 - 103);
  EXPECT_EQ(equip->m_y, 480);  // the ones below stay
}

TEST_F(DockTest, RemovedWindowsLeaveTheGroup) {
  Column();
  windowMgr.RemoveWindow(equip);
  // A window destroyed outside the manager's removal is forgotten too.
  windowMgr.RemoveAllWindowsExcept();
  EXPECT_TRUE(dock.Nodes().empty());
  Column();
  windowMgr.RemoveWindow(equip);
  windowMgr.RemoveWindow(item);
  EXPECT_EQ(dock.Nodes().size(), 1u);
  EXPECT_TRUE(dock.IsLeader(basic));
  windowMgr.RemoveWindow(basic);
  EXPECT_EQ(dock.Leader(), nullptr);
  EXPECT_TRUE(dock.Nodes().empty());
}

}  // namespace
