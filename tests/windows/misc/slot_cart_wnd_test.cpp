// The capture slot machine on a fake clock (one request, the stand frames of both answers, a late
// answer, the closing times) and the cart look choice (looks by base level, the chosen look).
#include <gtest/gtest.h>

#include "session/session.h"
#include "ui/controls/ui_sprite_button.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_slot_machine_wnd.h"

namespace misctest {
namespace {

constexpr int kFrames = 10;  // frames of the spinning action
constexpr uint32_t kFrameMs = 20;

class SlotMachineTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
  }
  void TearDown() override {
    MiscBoxTest::TearDown();
    for (int id : {91, 95}) SetWindowFactory(id, nullptr);
  }
  UISlotMachineWnd* OpenSlot(int32_t target) {
    auto* w = dynamic_cast<UISlotMachineWnd*>(windowMgr.MakeWindow(WID_SLOTMACHINEWND));
    if (w) w->SendMsg(nullptr, UM_SET_SLOT_RESULT, 0, target, 0, 0);
    return w;
  }
  // Frames until the window goes (or `limit` frames); the frames it stood on, in order of first
  // standing, and the time it closed.
  struct Run {
    std::vector<int> stands;
    uint32_t closedAt = 0;
  };
  Run Spin(UISlotMachineWnd* w, int limit, std::function<void(int)> at = {}, int frames = kFrames) {
    Run run;
    bool standing = false;
    for (int i = 0; i < limit; ++i) {
      if (at) at(i);
      w->OnProcess();
      if (!Open(WID_SLOTMACHINEWND)) {
        run.closedAt = plat::TimeMs();
        return run;
      }
      if (w->Standing() && !standing) run.stands.push_back(w->Frame());
      standing = w->Standing();
      w->Step(frames);
      clock.Advance(kFrameMs);
    }
    return run;
  }
};

TEST_F(SlotMachineTest, OneClickSendsOneRequestAndStandsOnSeven) {
  UISlotMachineWnd* w = OpenSlot(4242);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(320 - 98, 240 - 128));
  w->OnLBtnDown(10, 10);
  w->OnLBtnDown(10, 10);
  EXPECT_EQ(mode.sent, (std::vector<SentMsg>{{162, 4242}}));
  EXPECT_TRUE(w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0) == 0 && Open(WID_SLOTMACHINEWND));
  const uint32_t start = plat::TimeMs();
  const Run run = Spin(w, 1000);
  EXPECT_EQ(run.stands, (std::vector<int>{7}));
  ASSERT_NE(run.closedAt, 0u);
  EXPECT_GE(run.closedAt - start, 2000u);
  EXPECT_LT(run.closedAt - start, 2000u + 8 * kFrameMs);
}

TEST_F(SlotMachineTest, TheAnswerStandsTheReelsOnItsFrameAndALateOneStillCloses) {
  struct Case {
    const char* name;
    int frames;          // of the action
    int32_t answerTick;  // the answer comes once the reels' tick reaches this
    intptr_t result;
    std::vector<int> stands;
  };
  const Case cases[] = {
      {"captured at once", kFrames, 0, 7, {7}},
      {"failed at once", kFrames, 0, 3, {3}},
      // Six frames: the reels never stand on 7 and slow down pass by pass; the answer comes
      // when they have passed frame 3 at the answer's speed, and they stand at the next pass.
      {"late failure", 6, 4 * 7, 3, {3}},
  };
  for (const Case& c : cases) {
    mode.sent.clear();
    windowMgr.DeleteWindow(WID_SLOTMACHINEWND);
    NextInputPass();
    UISlotMachineWnd* w = OpenSlot(1);
    w->OnLBtnDown(1, 1);
    uint32_t answered = 0;
    const Run run = Spin(
        w, 5000,
        [&](int) {
          if (answered || w->m_tick < c.answerTick) return;
          w->SendMsg(nullptr, UM_SET_SLOT_RESULT, 1, c.result, 0, 0);
          answered = plat::TimeMs();
        },
        c.frames);
    EXPECT_EQ(run.stands, c.stands) << c.name;
    ASSERT_NE(run.closedAt, 0u) << c.name;
    ASSERT_NE(answered, 0u) << c.name;
    EXPECT_LT(run.closedAt - answered, 5000u) << c.name;  // closed by standing, not the limit
  }
}

TEST_F(SlotMachineTest, TheTwoSecondsCountFromTheFirstStandAlsoAfterTheAnswer) {
  UISlotMachineWnd* w = OpenSlot(1);
  w->OnLBtnDown(1, 1);
  uint32_t firstStand = 0, answered = 0;
  const Run run = Spin(w, 1000, [&](int) {
    if (!firstStand && w->Standing()) firstStand = plat::TimeMs();
    // Half a second after the reels stood on 7 the failure sets them going to stand on 3.
    if (firstStand && !answered && plat::TimeMs() - firstStand >= 500) {
      w->SendMsg(nullptr, UM_SET_SLOT_RESULT, 1, 3, 0, 0);
      answered = plat::TimeMs();
    }
  });
  EXPECT_EQ(run.stands, (std::vector<int>{7, 3}));
  ASSERT_NE(firstStand, 0u);
  ASSERT_NE(run.closedAt, 0u);
  EXPECT_GE(run.closedAt - firstStand, 2000u);
  EXPECT_LT(run.closedAt - firstStand, 2000u + 2 * kFrameMs);
}

TEST_F(SlotMachineTest, ReelsThatNeverStandCloseFiveSecondsAfterTheAnswer) {
  UISlotMachineWnd* w = OpenSlot(1);
  w->OnLBtnDown(1, 1);
  w->SendMsg(nullptr, UM_SET_SLOT_RESULT, 1, 20, 0, 0);  // a frame the action does not have
  const uint32_t answered = plat::TimeMs();
  const Run run = Spin(w, 1000);
  EXPECT_TRUE(run.stands.empty());
  EXPECT_EQ(run.closedAt - answered, 5000u);
}

TEST_F(SlotMachineTest, CartLooksFollowTheBaseLevel) {
  const int32_t savedLevel = g_session.m_baseLevel;
  struct Case {
    int32_t level;
    size_t looks;
  };
  for (const Case& c : {Case{40, 1}, Case{41, 2}, Case{90, 4}, Case{91, 5}}) {
    g_session.m_baseLevel = c.level;
    auto* w = dynamic_cast<UICartChangeWnd*>(windowMgr.MakeWindow(WID_CARTCHANGEWND));
    ASSERT_NE(w, nullptr);
    size_t made = 0;
    for (UISpriteButton* b : w->m_cartButtons) made += b != nullptr;
    EXPECT_EQ(made, c.looks) << c.level;
    EXPECT_EQ(w->m_cartButtons[0]->m_x, 11);
    windowMgr.DeleteWindow(WID_CARTCHANGEWND);
    NextInputPass();
  }
  g_session.m_baseLevel = 91;
  UIWindow* w = windowMgr.MakeWindow(WID_CARTCHANGEWND);
  w->SendMsg(nullptr, UM_COMMAND, UICartChangeWnd::kIdFirstCart + 2, 0, 0, 0);
  EXPECT_EQ(mode.sent, (std::vector<SentMsg>{{167, 3}}));
  EXPECT_FALSE(Open(WID_CARTCHANGEWND));
  g_session.m_baseLevel = savedLevel;
}

}  // namespace
}  // namespace misctest
