// CMouse: button states over scripted reads on the fake clock, position clamping, failed reads,
// and the messages of Init.
#include "engine/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/app_globals.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "support/message_box_script.h"
#include "support/mouse_read.h"

namespace {

using plat::input::MouseOpenResult;
using plat::input::MouseState;
using plat::testing::Input;

// Runs CMouse on a 640x480 screen with a fake clock and scripted reads. The input fake and
// g_appActive live outside the fixture, so TearDown resets the one and puts the other back.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::ResetMouse();
    Input::SetMouseOpenResult(MouseOpenResult::kOk);
    mouse_.SetScreenSize(640, 480);
    ASSERT_TRUE(mouse_.Init());
    savedActive_ = g_appActive;
    g_appActive = 1;
  }
  void TearDown() override {
    mouse_.Release();
    Input::ResetMouse();
    g_appActive = savedActive_;
  }
  // One poll at `time` with this read.
  void PollAt(uint32_t time, int dx, int dy, bool left, bool right = false) {
    clock_.Set(time);
    qftest::InjectMouseRead(dx, dy, left, right);
    mouse_.Poll();
  }

  // Declared before mouse_, so it is built first and destroyed last: the mouse does not outlive
  // its clock.
  plat::testing::FakeClock clock_{0};
  CMouse mouse_;
  int32_t savedActive_ = 0;
};

// One poll. The sequences below show the state codes: 0 idle, 1 just pressed, 2 held, 3 just
// released, 4 pressed as a double click. A button kept down goes on from 1 to 2, one left up from
// 3 to 0.
struct Step {
  uint32_t time;
  int dx;
  bool down;
  int state;  // expected left-button state after the poll
};
struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(MouseTest, ButtonStateSequences) {
  // The gap runs from press to press and must be under 500 ms: 1000 to 1400 gives 4, but 1000 to
  // 1500 gives 1, although the release at 1200 is only 300 ms back. A double click uses up its
  // pair, so a third press 100 ms later is a 1 again. Gaps survive the clock's wrap: 0xFFFFFF00 to
  // 0x50 is 0x150, or 336 ms, and to 0x100 it is 512 ms.
  const Sequence kSequences[] = {
      {"double click without movement",
       {{1000, 0, true, 1}, {1100, 0, false, 3}, {1400, 0, true, 4}}},
      {"movement between presses",
       {{1000, 0, true, 1}, {1100, 1, false, 3}, {1200, 0, false, 0}, {1400, 0, true, 1}}},
      {"exactly 500 ms is not a double click",
       {{1000, 0, true, 1}, {1200, 0, false, 3}, {1500, 0, true, 1}}},
      {"three quick presses",
       {{1000, 0, true, 1},
        {1050, 0, false, 3},
        {1100, 0, true, 4},
        {1150, 0, false, 3},
        {1200, 0, true, 1}}},
      {"held", {{1000, 0, true, 1}, {1016, 0, true, 2}, {1032, 5, true, 2}, {1048, 0, false, 3}}},
      {"a press that moves is never a double click",
       {{1000, 0, true, 1}, {1100, 0, false, 3}, {1200, 2, true, 1}}},
      {"first press right after the clock's start", {{10, 0, true, 1}}},
      {"across the clock's wrap",
       {{0xFFFFFF00u, 0, true, 1}, {0xFFFFFF80u, 0, false, 3}, {0x50, 0, true, 4}}},
      {"across the wrap, too late",
       {{0xFFFFFF00u, 0, true, 1}, {0xFFFFFF80u, 0, false, 3}, {0x100, 0, true, 1}}},
  };
  for (const Sequence& seq : kSequences) {
    SCOPED_TRACE(seq.name);
    // The first sequence ends with the button down, so without this the next one's first press
    // would count as held, state 2, instead of 1.
    mouse_.ResetButtons();
    for (size_t i = 0; i < seq.steps.size(); ++i) {
      const Step& st = seq.steps[i];
      PollAt(st.time, st.dx, 0, st.down);
      EXPECT_EQ(st.state, mouse_.GetLBtn()) << "step " << i;
      EXPECT_EQ(0, mouse_.GetRBtn()) << "step " << i;
    }
  }
}

// The platform keeps every button change with its time: a poll sees one change per button and
// the double-click rule runs on the changes' own times, whatever the frame rate.
TEST_F(MouseTest, ChangesCountAtTheirOwnTimes) {
  // The poll and the change have separate times, so a case can put a long delay between a change
  // and the poll that sees it.
  struct Read {
    uint32_t poll;    // the poll's time
    int edge;         // -1 none, 0 up, 1 down
    uint32_t at;      // when the change happened
    int dx;
    int state;        // the left button's state after the poll
  };
  struct Case {
    const char* name;
    std::vector<Read> reads;
  };
  // In the first case the polls that see the presses are 660 ms apart, but the presses at 990 and
  // 1150 only 160 ms, so the result is 4. In the second the polls are 20 ms apart and the presses
  // 600 ms, so it is 1. In the third the presses are 150 ms apart, but dx = 3 spoils the pair.
  const Case kCases[] = {
      {"80/80 ms double click at 3 frames a second",
       {{1000, 1, 990, 0, 1}, {1330, 0, 1070, 0, 3}, {1660, 1, 1150, 0, 4}, {1990, 0, 1230, 0, 3}}},
      {"presses 600 ms apart polled quickly are two presses",
       {{1000, 1, 1000, 0, 1}, {1010, 0, 1080, 0, 3}, {1020, 1, 1600, 0, 1}}},
      {"movement read with the second press cancels the double click",
       {{1000, 1, 1000, 0, 1}, {1100, 0, 1050, 0, 3}, {1200, 1, 1150, 3, 1}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    mouse_.ResetButtons();
    // The button's level is carried from read to read, so a read with edge -1 reports it
    // unchanged.
    bool down = false;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      const Read& r = c.reads[i];
      clock_.Set(r.poll);
      MouseState s;
      s.dx = r.dx;
      if (r.edge >= 0) {
        down = r.edge == 1;
        // Index 0 is the left button. The edge carries the time and buttons[0] the level after it,
        // so the two must agree.
        s.edges[0] = plat::input::ButtonEdge{true, down, r.at};
      }
      s.buttons[0] = down ? 0x80 : 0;
      Input::InjectMouse(s);
      mouse_.Poll();
      EXPECT_EQ(r.state, mouse_.GetLBtn()) << "read " << i;
    }
  }
}

// In a window the reads carry the pointer's position: the cursor goes there, and the way there
// is the movement of the poll.
TEST_F(MouseTest, AnAbsoluteReadPutsTheCursorOnThePointer) {
  // The cursor starts at the centre, (320, 240), so the first deltas are 100 - 320 = -220 and 50 -
  // 240 = -190.
  MouseState s;
  s.absolute = true;
  s.x = 100;
  s.y = 50;
  Input::InjectMouse(s);
  mouse_.Poll();
  EXPECT_EQ(100, mouse_.GetXPos());
  EXPECT_EQ(50, mouse_.GetYPos());
  EXPECT_EQ(-220, mouse_.GetXDelta());
  EXPECT_EQ(-190, mouse_.GetYDelta());
  s.x = 700;  // beyond the screen (a drag out of the window)
  Input::InjectMouse(s);
  mouse_.Poll();
  EXPECT_EQ(639, mouse_.GetXPos());
  // Measured between clamped positions: 639 - 100 = 539, not 700 - 100.
  EXPECT_EQ(539, mouse_.GetXDelta());
  Input::InjectMouse(s);
  mouse_.Poll();
  EXPECT_EQ(639, mouse_.GetXPos());
  EXPECT_EQ(0, mouse_.GetXDelta());  // still beyond the edge: no movement
}

// Each button has its own press history: the right press at 1100 does not break the left pair at
// 1000 and 1200.
TEST_F(MouseTest, ButtonsAreIndependent) {
  PollAt(1000, 0, 0, true, false);
  PollAt(1100, 0, 0, false, true);
  EXPECT_EQ(3, mouse_.GetLBtn());
  EXPECT_EQ(1, mouse_.GetRBtn());
  PollAt(1200, 0, 0, true, false);
  EXPECT_EQ(4, mouse_.GetLBtn());
  EXPECT_EQ(3, mouse_.GetRBtn());
}

TEST_F(MouseTest, PositionMovesAndClampsToTheScreen) {
  EXPECT_EQ(320, mouse_.GetXPos());
  EXPECT_EQ(240, mouse_.GetYPos());
  PollAt(100, 10, -5, false);
  EXPECT_EQ(330, mouse_.GetXPos());
  EXPECT_EQ(235, mouse_.GetYPos());
  EXPECT_EQ(10, mouse_.GetXDelta());
  EXPECT_EQ(-5, mouse_.GetYDelta());
  // 330 + 1000 and 235 + 1000 stop at the last pixel, the screen size minus one on each axis.
  PollAt(200, 1000, 1000, false);
  EXPECT_EQ(639, mouse_.GetXPos());
  EXPECT_EQ(479, mouse_.GetYPos());
  PollAt(300, 5, 0, false);  // at the right edge moving right
  EXPECT_EQ(639, mouse_.GetXPos());
  PollAt(400, -2000, -2000, false);
  EXPECT_EQ(0, mouse_.GetXPos());
  EXPECT_EQ(0, mouse_.GetYPos());
  // A read without movement clears the deltas of the last poll.
  PollAt(500, 0, 0, false);
  EXPECT_EQ(0, mouse_.GetXDelta());
  mouse_.Reset();
  EXPECT_EQ(320, mouse_.GetXPos());
  EXPECT_EQ(240, mouse_.GetYPos());
}

TEST_F(MouseTest, WheelIsPerPoll) {
  MouseState s;
  s.wheel = -240;
  Input::InjectMouse(s);
  mouse_.Poll();
  EXPECT_EQ(-240, mouse_.GetWheel());
  Input::InjectMouse(MouseState{});
  mouse_.Poll();
  EXPECT_EQ(0, mouse_.GetWheel());
}

// Without a read the delta goes to 0, the position stays at 320 + 10 and the pressed button goes
// on from 1 to 2 instead of being released.
TEST_F(MouseTest, FailedReadWhileInactiveKeepsPositionAndHeldButtons) {
  PollAt(1000, 10, 0, true);
  ASSERT_EQ(1, mouse_.GetLBtn());
  g_appActive = 0;
  mouse_.SetAcquire(false);
  clock_.Set(1100);
  mouse_.Poll();  // not acquired: the read fails and is not retried
  EXPECT_EQ(330, mouse_.GetXPos());
  EXPECT_EQ(0, mouse_.GetXDelta());
  EXPECT_EQ(2, mouse_.GetLBtn());
  // Acquired again, but this one read fails, and with g_appActive still 0 Poll does not try a
  // second time.
  Input::FailMouseReads(1);
  mouse_.SetAcquire(true);
  clock_.Set(1200);
  mouse_.Poll();
  EXPECT_EQ(2, mouse_.GetLBtn());
  EXPECT_EQ(330, mouse_.GetXPos());
}

TEST_F(MouseTest, FailedReadWhileActiveReacquiresAndReadsAgain) {
  mouse_.SetAcquire(false);  // as after the focus was lost
  MouseState s;
  s.dx = 7;
  Input::InjectMouse(s);
  mouse_.Poll();
  EXPECT_EQ(327, mouse_.GetXPos());
  Input::FailMouseReads(2);
  mouse_.Poll();  // both reads fail: nothing moves
  EXPECT_EQ(327, mouse_.GetXPos());
}

// Uses no fixture, because MouseTest::SetUp requires Init to succeed.
TEST(MouseInit, FailuresShowTheirMessageAndLeaveNoDevice) {
  struct Case {
    MouseOpenResult result;
    const char* message;
  } const kCases[] = {
      {MouseOpenResult::kNoInput, "DirectInput not available"},
      {MouseOpenResult::kNoDevice, "ErrorMsg :: CreateDevice(SysMouse)"},
      {MouseOpenResult::kNoCooperation, "ErrorMsg :: SetCooperativeLevel(SysMouse)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    Input::SetMouseOpenResult(c.result);
    qftest::MessageBoxScript boxes;
    boxes.Expect(c.message);
    CMouse mouse;
    EXPECT_FALSE(mouse.Init());
    EXPECT_FALSE(mouse.HasDevice());
    // SetAcquire returns 1 for failure; the next test gets 0 from it with a device.
    EXPECT_EQ(1, mouse.SetAcquire(true));
    mouse.Poll();  // no device: nothing happens
    EXPECT_EQ(0, mouse.GetLBtn());
    EXPECT_TRUE(boxes.AllSeen());
  }
  Input::ResetMouse();
}

TEST(MouseInit, SwappedButtonsComeFromTheSetting) {
  Input::ResetMouse();
  Input::SetMouseOpenResult(MouseOpenResult::kOk);
  CMouse mouse;
  ASSERT_TRUE(mouse.Init());
  EXPECT_FALSE(mouse.IsSwapped());
  EXPECT_EQ(0, mouse.SetAcquire(true));
  plat::SettingsStore& store = plat::Settings();
  ASSERT_TRUE(store.CreateKey(plat::Hive::kCurrentUser, "Control Panel\\Mouse"));
  uint32_t one = 1;
  ASSERT_TRUE(store.Set(plat::Hive::kCurrentUser, "Control Panel\\Mouse", "SwapMouseButtons",
                        plat::ValueType::kDword, &one, sizeof one));
  // Init picks up the setting: the flag was false after the first call, and this one sees the
  // value just stored.
  ASSERT_TRUE(mouse.Init());
  EXPECT_TRUE(mouse.IsSwapped());
  uint32_t zero = 0;
  // The store is reached through a global accessor, so the value goes back to 0 for later tests.
  store.Set(plat::Hive::kCurrentUser, "Control Panel\\Mouse", "SwapMouseButtons",
            plat::ValueType::kDword, &zero, sizeof zero);
  mouse.Release();
  Input::ResetMouse();
}

}  // namespace
