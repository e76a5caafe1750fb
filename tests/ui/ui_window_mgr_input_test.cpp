// UIWindowMgr input, focus and drawing: the order of the events of one pass, the capture, the
// modal filter, hover and leave, raising on a press, the text list closing, Enter and arrow
// routing, focus moves, drops, and composition skipping hidden windows.
#include <gtest/gtest.h>

#include "support/recording_device_fixture.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;
using uitest::RecordingWnd;

using Log = std::vector<std::string>;

// Frame takes screen coordinates and the log shows window ones: a stands at (10, 10), so (15, 16)
// arrives as (5,6). Presses come before the shape and motion events, releases after them, the
// right one first.
TEST_F(ManagerTest, EventsOfOnePassComeInTheFixedOrder) {
  auto* a = Listed("a", 10, 10, 100, 100);
  struct Case {
    int left, right, wheel;
    bool moved;
    Log expected;
  } cases[] = {
      {BTN_PRESSED,
       BTN_PRESSED,
       120,
       true,
       {"a:LDown(5,6)", "a:RDown(5,6)", "a:Shape(5,6)", "a:Move(5,6)", "a:Wheel120"}},
      {BTN_RELEASED, BTN_RELEASED, 0, false, {"a:Shape(5,6)", "a:Hover(5,6)", "a:RUp(5,6)", "a:LUp(5,6)"}},
      // A double click reaches a window as the double click alone.
      {BTN_DBLCLICKED,
       BTN_DBLCLICKED,
       0,
       false,
       {"a:LDbl(5,6)", "a:RDbl(5,6)", "a:Shape(5,6)", "a:Hover(5,6)"}},
      {BTN_HELD, BTN_UP, 0, false, {"a:Shape(5,6)", "a:Hover(5,6)"}},
  };
  for (const Case& c : cases) {
    // A pass outside the window makes the next one count as motion. The other cases repeat the
    // previous case's point and get Hover in place of Move, so the table's order matters.
    if (c.moved) Frame(0, 0);
    log.clear();
    EXPECT_EQ(Frame(15, 16, c.left, c.right, c.wheel), 1);
    EXPECT_EQ(log, c.expected);
  }
  (void)a;
}

// Window a stands at (0, 0), so its events carry the screen point unchanged, though that point
// lies over b. Neither window logs the right press.
TEST_F(ManagerTest, TheCaptureTakesEveryLeftEventButNoRightOne) {
  auto* a = Listed("a", 0, 0, 50, 50);
  Listed("b", 100, 100, 50, 50);
  windowMgr.SetCapture(a);
  EXPECT_EQ(Frame(120, 130, BTN_PRESSED, BTN_PRESSED, -120), 1);
  EXPECT_EQ(log, (Log{"a:LDown(120,130)", "a:Shape(120,130)", "a:Move(120,130)", "a:Wheel-120"}));
  log.clear();
  // Under the capture a double click arrives as a press and then the double click; without it the
  // press is left out.
  Frame(120, 130, BTN_DBLCLICKED, BTN_RELEASED);
  EXPECT_EQ(log,
            (Log{"a:LDown(120,130)", "a:LDbl(120,130)", "a:Shape(120,130)", "a:Hover(120,130)"}));
  log.clear();
  Frame(121, 130, BTN_RELEASED);
  EXPECT_EQ(log, (Log{"a:Shape(121,130)", "a:Move(121,130)", "a:LUp(121,130)"}));
}

TEST_F(ManagerTest, AModalBoxFiltersHitsAndKeepsTheResultAtOne) {
  Listed("a", 0, 0, 50, 50);
  auto* box = Listed("box", 200, 200, 50, 50);
  // The button ends up at screen point (205, 205), so the press at (206, 206) below reaches it as
  // (1,1).
  auto* button = new RecordingWnd("button", &log, false);
  button->Create(10, 10);
  button->Move(5, 5);
  box->AddChild(button);
  windowMgr.SetModalWindow(box);
  EXPECT_EQ(Frame(10, 10, BTN_PRESSED), 1);
  EXPECT_TRUE(log.empty()) << "the click reaches nothing";
  EXPECT_EQ(Frame(300, 300), 1) << "over nothing, still 1";
  Frame(206, 206, BTN_PRESSED);
  EXPECT_EQ(log.front(), "button:LDown(1,1)") << "the box's own controls are hit";
}

TEST_F(ManagerTest, HoverLeaveAndTheResultsForWorldPassThroughAndNothing) {
  auto* a = Listed("a", 0, 0, 50, 50);
  auto* b = Listed("b", 60, 0, 50, 50);
  b->m_passThrough = true;
  EXPECT_EQ(Frame(10, 10), 1);
  log.clear();
  EXPECT_EQ(Frame(10, 10), 1);
  EXPECT_EQ(log, (Log{"a:Shape(10,10)", "a:Hover(10,10)"})) << "resting still: hover only";
  log.clear();
  // Window b starts at x = 60, so 70 becomes 10 for it. Window a is 50 wide, so the 70 it is sent
  // lies past its right edge and tells it that the pointer has gone.
  EXPECT_EQ(Frame(70, 5), 2);
  EXPECT_EQ(log, (Log{"b:Shape(10,5)", "b:Move(10,5)", "a:Move(70,5)", "a:Shape(70,5)"}))
      << "the window left gets a point outside itself";
  log.clear();
  // Moving onto empty screen sends the old window no leave events, unlike the step from a to b.
  EXPECT_EQ(Frame(300, 300), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(windowMgr.GetLastHitWindow(), b) << "nothing hit: the last hover stays";
  (void)a;
}

TEST_F(ManagerTest, APressRaisesTheFrameOfTheControlUnlessTheWorldMapIsOpen) {
  auto* a = Listed("a", 0, 0, 100, 100);
  auto* ctl = new RecordingWnd("ctl", &log, false);
  ctl->Create(10, 10);
  a->AddChild(ctl);
  auto* b = Listed("b", 50, 50, 100, 100);
  auto* plain = Listed("plain", 0, 0, 5, 5, /*frame=*/false);
  windowMgr.PutWindowOnTop(b);  // a, plain, b
  Frame(2, 2, BTN_PRESSED);
  EXPECT_EQ(log.front(), "plain:LDown(2,2)");
  EXPECT_EQ(windowMgr.GetWindows().back(), b) << "a non-frame window is not raised";
  // The plain window covers 5 x 5 pixels, so (8, 8) falls through to the control, and the frame
  // holding it goes to the end of the list, which is the top.
  Frame(8, 8, BTN_PRESSED);  // the control of a
  EXPECT_EQ(windowMgr.GetWindows().back(), a);
  windowMgr.MakeWindow(WID_WORLDMAPWND);
  UIWindow* map = windowMgr.WindowOf(WID_WORLDMAPWND);
  // Hidden, the map can't take the press itself, yet it still counts as open: (60, 60) lies in
  // both a and b, and neither is raised.
  map->SetShow(0);
  Frame(60, 60, BTN_PRESSED, BTN_PRESSED);
  EXPECT_EQ(windowMgr.GetWindows().back(), map);
}

TEST_F(ManagerTest, ALeftClickElsewhereClosesTheTextList) {
  UIWindow* list = windowMgr.MakeWindow(WID_TEXTLISTWND);
  ASSERT_NE(list, nullptr);
  Frame(list->m_x + 2, list->m_y + 2, BTN_PRESSED);  // a press on the list itself
  Frame(list->m_x + 2, list->m_y + 2, BTN_RELEASED);
  EXPECT_EQ(windowMgr.WindowOf(WID_TEXTLISTWND), list);
  Frame(0, 0, BTN_PRESSED);
  Frame(0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_TEXTLISTWND), nullptr);
  EXPECT_TRUE(windowMgr.GetWindows().empty());
}

TEST_F(ManagerTest, EnterAndArrowsGoToTheFirstExistingTarget) {
  auto* frame1 = Listed("f1", 0, 0, 10, 10);
  auto* frame2 = Listed("f2", 0, 0, 10, 10);
  auto* plain = Listed("plain", 0, 0, 10, 10, false);
  auto* edit = new RecordingWnd("edit", &log, false, true);
  edit->Create(5, 5);
  frame1->AddChild(edit);
  frame1->m_defPushId = frame2->m_defPushId = 0;
  // Enter goes out as message 0 and the left arrow as 20, one key after the other through the
  // frame windows in list order.
  windowMgr.OnEnterKey();
  windowMgr.SendArrowLeft();
  EXPECT_EQ(log, (Log{"f1:Msg0,0", "f2:Msg0,0", "f1:Msg20,0", "f2:Msg20,0"}))
      << "no target: every frame window";
  log.clear();
  windowMgr.SetFocus(edit);
  log.clear();
  windowMgr.OnEnterKey();
  windowMgr.SendArrowDown();
  EXPECT_EQ(log.front(), "edit:Msg0,0");
  EXPECT_EQ(log.back(), "edit:Msg19,0");
  // Placeholder windows keep their last message in a field and don't write to this log, so the
  // menu's share is read from m_lastMessage.
  auto* npcMenu = static_cast<UIPlaceholderWnd*>(windowMgr.MakeWindow(WID_CHOOSEWND));
  log.clear();
  windowMgr.OnEnterKey();
  windowMgr.SendArrowUp();
  EXPECT_TRUE(log.empty()) << "the NPC menu takes Enter and the arrows over the focused edit";
  EXPECT_EQ(npcMenu->m_lastMessage, UM_ARROW_UP);
  windowMgr.SetModalWindow(frame2);
  windowMgr.OnEnterKey();
  EXPECT_EQ(log, (Log{"f2:Msg0,0"})) << "the modal box first";
  windowMgr.SetModalWindow(nullptr);
  UIWindow* book = windowMgr.MakeWindow(WID_BOOKWND);
  windowMgr.SendArrowRight();
  EXPECT_EQ(static_cast<UIPlaceholderWnd*>(book)->m_lastMessage, UM_ARROW_RIGHT);
  (void)plain;
}

TEST_F(ManagerTest, FocusMovesWithinOneWindowAndDropsAtTheEnd) {
  auto* top = Listed("top", 0, 0, 50, 50);
  auto* hidden = Listed("hidden", 0, 0, 50, 50);
  auto* e0 = new RecordingWnd("e0", &log, false, true);
  auto* label = new RecordingWnd("label", &log, false, false);
  auto* e1 = new RecordingWnd("e1", &log, false, true);
  auto* other = new RecordingWnd("other", &log, false, true);
  top->AddChild(label);
  top->AddChild(e0);
  top->AddChild(e1);
  hidden->AddChild(other);
  // The hidden window now comes before top in the list, so a walk from the front has to skip it
  // and its focusable control.
  windowMgr.PutWindowOnTop(top);
  hidden->SetShow(0);
  windowMgr.FocusFirstEdit();
  EXPECT_EQ(windowMgr.GetFocus(), e0) << "the first shown window with a focusable control";
  EXPECT_FALSE(windowMgr.IsLastFocusChild(e0));
  windowMgr.FocusNext();
  EXPECT_EQ(windowMgr.GetFocus(), e1);
  EXPECT_TRUE(windowMgr.IsLastFocusChild(e1));
  windowMgr.FocusFirstSibling();
  EXPECT_EQ(windowMgr.GetFocus(), e0);
  windowMgr.SetFocus(e1);
  log.clear();
  // From the last focusable control the focus neither wraps to e0 nor moves to the other window;
  // it is cleared and e1 is told.
  windowMgr.FocusNext();
  EXPECT_EQ(windowMgr.GetFocus(), nullptr);
  EXPECT_EQ(log, (Log{"e1:KillFocus"}));
  EXPECT_FALSE(windowMgr.IsLastFocusChild(nullptr));
}

TEST_F(ManagerTest, DropsGoToTheShownWindowUnderThePointEvenUnderAModalBox) {
  auto* a = Listed("a", 10, 10, 50, 50);
  windowMgr.SetModalWindow(Listed("box", 200, 200, 10, 10));
  EXPECT_FALSE(windowMgr.DropOnWindow(100, 100, nullptr));
  // True means that a window was found under the point, not that it took the drop.
  EXPECT_TRUE(windowMgr.DropOnWindow(20, 30, nullptr));  // the default refuses it
  a->SetShow(0);
  EXPECT_FALSE(windowMgr.DropOnWindow(20, 30, nullptr));
  windowMgr.SetModalWindow(nullptr);
}

class RenderTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    // The global manager is ended and built again in the same storage, so each test starts fresh
    // and references to windowMgr stay valid. Nothing may use it between the two calls.
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    RecordingDeviceTest::TearDown();
  }
  plat::testing::FakeClock clock{1000};
};

TEST_F(RenderTest, HiddenWindowsAreNeitherDrawnNorFaded) {
  Log log;
  auto* shown = new RecordingWnd("s", &log);
  auto* hidden = new RecordingWnd("h", &log);
  for (auto* w : {shown, hidden}) {
    w->Create(20, 20);
    w->m_targetAlpha = 128;
    w->m_fadeStartTime = plat::TimeMs();
    windowMgr.AddWindow(w);
  }
  hidden->SetShow(0);
  clock.Advance(160);
  windowMgr.Render();
  EXPECT_EQ(shown->m_draws, 1);
  EXPECT_EQ(hidden->m_draws, 0);
  // After 160 ms one pass has taken the shown window from 255 to 245, 10 steps on the way to 128,
  // while the hidden one hasn't moved.
  EXPECT_EQ(shown->m_alpha, 245u);
  EXPECT_EQ(hidden->m_alpha, 255u);
}

}  // namespace
