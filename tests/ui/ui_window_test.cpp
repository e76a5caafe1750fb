// UIWindow: hit testing at the edges, retained drawing and its dirty propagation, the focus walk,
// the fade, the default messages and what deleting a window leaves behind.
#include "ui/ui_window.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;
using uitest::PixelAt;
using uitest::RecordingWnd;

UIWindow* MakeWnd(int x, int y, int w, int h) {
  auto* wnd = new UIWindow;
  wnd->Create(w, h);
  wnd->Move(x, y);
  return wnd;
}

TEST(UIWindowHitTest, EdgesChildrenAndHiddenSubtrees) {
  std::unique_ptr<UIWindow> root(MakeWnd(10, 20, 100, 50));
  UIWindow* first = MakeWnd(0, 0, 60, 30);
  UIWindow* last = MakeWnd(20, 10, 60, 30);  // covers part of first
  root->AddChild(first);
  root->AddChild(last);
  UIWindow* inner = MakeWnd(0, 0, 10, 10);
  first->AddChild(inner);

  struct Case {
    int x, y;
    UIWindow* expected;
  } cases[] = {
      {10, 20, inner},                        // top-left corner is inside
      {109, 69, root.get()},                  // last pixel inside
      {110, 40, nullptr},                     // right edge x = m_x + m_w is outside
      {50, 70, nullptr},                      // bottom edge
      {9, 40, nullptr},      {35, 35, last},  // overlap: the last child wins
      {15, 45, first},
  };
  for (const Case& c : cases) EXPECT_EQ(root->HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;

  last->SetShow(0);  // a hidden child hides its subtree
  EXPECT_EQ(root->HitTest(35, 35), first);
  first->SetShow(0);
  EXPECT_EQ(root->HitTest(12, 22), root.get());

  std::unique_ptr<UIWindow> empty(MakeWnd(5, 5, 0, 0));
  EXPECT_EQ(empty->HitTest(5, 5), nullptr);  // 0 x 0 is never hit
}

TEST(UIWindowDraw, DirtyControlRedrawsAloneAndIsCopiedOntoItsParent) {
  std::vector<std::string> log;
  auto* parent = new RecordingWnd("p", &log);
  std::unique_ptr<UIWindow> owner(parent);
  parent->Create(20, 10);
  parent->m_fill = 0x000000FF;  // red in GDI order
  auto* child = new RecordingWnd("c", &log, false);  // controls: no frame windows, no snapping
  child->Create(4, 4);
  child->Move(2, 3);
  child->m_fill = 0x0000FF00;
  auto* hidden = new RecordingWnd("h", &log, false);
  hidden->Create(2, 2);
  hidden->Move(10, 1);
  hidden->m_fill = 0x00FF0000;
  hidden->SetShow(0);
  parent->AddChild(child);
  parent->AddChild(hidden);

  parent->DoDraw(false);
  EXPECT_EQ(parent->m_draws, 1);
  EXPECT_EQ(child->m_draws, 1);
  EXPECT_EQ(PixelAt(parent, 0, 0), 0x00FF0000u);
  EXPECT_EQ(PixelAt(parent, 3, 4), 0x0000FF00u);
  EXPECT_EQ(PixelAt(parent, 10, 1), 0x000000FFu) << "a hidden child is still drawn";

  parent->DoDraw(false);  // a clean tree costs nothing
  EXPECT_EQ(parent->m_draws, 1);
  EXPECT_EQ(child->m_draws, 1);

  child->m_fill = 0x00FFFFFF;
  child->Invalidate();
  parent->DoDraw(false);
  EXPECT_EQ(parent->m_draws, 1) << "the parent is not redrawn for a dirty control";
  EXPECT_EQ(child->m_draws, 2);
  EXPECT_EQ(PixelAt(parent, 3, 4), 0x00FFFFFFu);

  parent->Invalidate();  // a redrawn parent takes every child again
  parent->DoDraw(false);
  EXPECT_EQ(hidden->m_draws, 1);
  EXPECT_EQ(PixelAt(parent, 3, 4), 0x00FFFFFFu);
  EXPECT_EQ(PixelAt(parent, 10, 1), 0x000000FFu);
}

TEST(UIWindowFocus, WalkStopsAtTheEndsAndNeedsAFocusableStart) {
  std::vector<std::string> log;
  UIWindow root;
  auto* a = new RecordingWnd("a", &log, false, true);
  auto* plain = new RecordingWnd("x", &log, false, false);
  auto* b = new RecordingWnd("b", &log, false, true);
  root.AddChild(a);
  root.AddChild(plain);
  root.AddChild(b);
  EXPECT_EQ(root.GetNextFocusChild(a), b);
  EXPECT_EQ(root.GetNextFocusChild(b), nullptr) << "no wrap-around";
  EXPECT_EQ(root.GetPrevFocusChild(b), a);
  EXPECT_EQ(root.GetPrevFocusChild(a), nullptr);
  EXPECT_EQ(root.GetNextFocusChild(plain), nullptr);
  UIWindow stranger;
  EXPECT_EQ(root.GetNextFocusChild(&stranger), nullptr);
}

TEST(UIWindowFade, StepsGrowWithTimeAndStopAtTheTarget) {
  plat::testing::FakeClock clock(5000);
  UIWindow w;
  EXPECT_EQ(w.GetColor(), 0xFFFFFFFFu);
  w.m_targetAlpha = 128;
  w.m_fadeStartTime = plat::TimeMs();
  clock.Advance(15);
  EXPECT_EQ(w.GetColor() >> 24, 255u) << "no step before 16 ms";
  clock.Advance(145);  // 160 ms: steps of 10
  EXPECT_EQ(w.GetColor() >> 24, 245u);
  EXPECT_EQ(w.GetColor() >> 24, 235u);
  clock.Advance(10000);
  EXPECT_EQ(w.GetColor(), 128u << 24 | 0xFFFFFFu);
  EXPECT_EQ(w.GetColor() >> 24, 128u) << "it stays at the target";
  w.m_targetAlpha = 255;
  w.m_fadeStartTime = plat::TimeMs();
  clock.Advance(100000);
  EXPECT_EQ(w.GetColor() >> 24, 255u);
}

TEST_F(ManagerTest, EnterForwardsToTheParentOnlyAndTopLevelAnswersZero) {
  auto* top = Listed("top", 0, 0, 50, 50);
  auto* ctl = new UIWindow;
  ctl->Create(5, 5);
  top->AddChild(ctl);
  top->m_defPushId = 0;  // the frame ignores Enter: only the forwarding shows
  EXPECT_EQ(ctl->SendMsg(nullptr, UM_ENTER, 7, 7, 7, 7), 0);
  EXPECT_EQ(ctl->SendMsg(nullptr, UM_COMMAND, 1, 0, 0, 0), 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "top:Msg0,0") << "forwarded with zero arguments";
  EXPECT_EQ(top->m_lastSender, ctl);
  UIWindow lone;
  EXPECT_EQ(lone.SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0), 0);
}

TEST_F(ManagerTest, DeletedControlsLeaveNoManagerPointerBehind) {
  auto* top = Listed("top", 0, 0, 50, 50);
  auto* ctl = new RecordingWnd("ctl", &log, false, true);
  ctl->Create(10, 10);
  top->AddChild(ctl);
  Frame(5, 5);  // ctl becomes the hovered window
  ASSERT_EQ(windowMgr.GetLastHitWindow(), ctl);
  windowMgr.SetFocus(ctl);
  windowMgr.SetCapture(ctl);
  windowMgr.AddRefreshWindow(ctl);
  top->ClearChildren();
  EXPECT_EQ(windowMgr.GetFocus(), nullptr);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
  EXPECT_EQ(windowMgr.GetLastHitWindow(), nullptr);
  windowMgr.RefreshWindows();  // would touch the freed control
  Frame(6, 6);
}

TEST(UIWindowTree, DeleteChildFreesOnlyItsOwnChildren) {
  UIWindow a, b;
  auto* child = new UIWindow;
  a.AddChild(child);
  b.DeleteChild(child);  // not b's: left alone
  ASSERT_EQ(a.m_children.size(), 1u);
  EXPECT_EQ(child->m_parent, &a);
  a.DeleteChild(child);
  EXPECT_TRUE(a.m_children.empty());

  // A window no other one lists is freed even though it was never added.
  struct Counted : UIWindow {
    explicit Counted(int* n) : n_(n) {}
    ~Counted() override { ++*n_; }
    int* n_;
  };
  int freed = 0;
  a.DeleteChild(new Counted(&freed));
  EXPECT_EQ(freed, 1);
  a.DeleteChild(nullptr);

  UIWindow root;
  auto* mid = new UIWindow;
  auto* leaf = new UIWindow;
  root.AddChild(mid);
  mid->AddChild(leaf);
  mid->m_x = 3, mid->m_y = 4, leaf->m_x = 10, leaf->m_y = 20;
  root.m_x = 100, root.m_y = 200;
  int x = 1, y = 1;
  leaf->GetGlobalCoor(&x, &y);
  EXPECT_EQ(x, 114);
  EXPECT_EQ(y, 225);
  EXPECT_EQ(leaf->GetRoot(), &root);
  EXPECT_TRUE(root.IsAncestorOf(leaf));
  EXPECT_TRUE(leaf->IsAncestorOf(leaf));
  EXPECT_FALSE(leaf->IsAncestorOf(&root));
  EXPECT_TRUE(leaf->IsChildOf(&root));
  EXPECT_FALSE(leaf->IsChildOf(leaf));
  EXPECT_FALSE(root.IsAncestorOf(nullptr));
}

}  // namespace
