// Mode runner: mode sequencing, deferred sub-states, quitting, the base mode messages.
#include "core/mode_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app_globals.h"
#include "fake_app_services.h"
#include "game/game_mode.h"
#include "login/login_mode.h"
#include "platform/testing/fake_clock.h"
#include "core/mode.h"
#include "support/login_screen_folder.h"
#include "support/message_box_script.h"

namespace {

class ModeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { qftest::ResetAppState(); }
  void TearDown() override {
    StopMusicFades();  // the login frames start the music's fade-in
    qftest::ResetAppState();
  }
  plat::testing::FakeClock clock_{1000};
  qftest::FakeAppServices services_;
  qftest::LoginScreenFolder data_;  // what the login frames draw
};

TEST_F(ModeManagerTest, SubStateWaitsForModalWindowAndLoginCountsFrames) {
  // 14 and 17 have no state of their own: entering them opens, connects and sends nothing.
  g_loginStartState = 14;
  struct Seen {
    int32_t state, frames;
  };
  std::vector<Seen> seen;
  services_.onFrame = [&](int frame) {
    Mode* login = g_modeMgr.GetLoginMode();
    ASSERT_NE(nullptr, login);
    EXPECT_EQ(nullptr, g_modeMgr.GetGameMode());
    seen.push_back({login->GetSubState(), login->GetSubStateFrames()});
    if (frame == 2) {
      services_.modal = true;
      login->SetPendingSubState(7);
      login->SetPendingSubState(17);  // the last request wins
    }
    if (frame == 4) services_.modal = false;
    if (frame == 6) g_modeMgr.Quit();
  };
  g_modeMgr.Run(MT_LOGIN, "login.rsw");
  // Starts in the start state; the next login mode starts at the login screen.
  EXPECT_EQ(LOGINSTATE_LOGIN, g_loginStartState);
  ASSERT_EQ(6u, seen.size());
  EXPECT_EQ(14, seen[0].state);
  EXPECT_EQ(0, seen[0].frames);
  EXPECT_EQ(1, seen[1].frames);
  // Frames 3 and 4 run with the box open: no change. Frame 5 enters state 17 and restarts the count.
  EXPECT_EQ(14, seen[3].state);
  EXPECT_EQ(3, seen[3].frames);
  EXPECT_EQ(17, seen[4].state);
  EXPECT_EQ(0, seen[4].frames);
  EXPECT_EQ(1, seen[5].frames);
  EXPECT_EQ(std::vector<std::string>{"FadeOut"}, services_.Only("FadeOut"));
  EXPECT_EQ(nullptr, g_modeMgr.GetCurMode());
}

TEST_F(ModeManagerTest, ChangeModeSwitchesAfterTheFrameAndQuitStops) {
  std::vector<std::string> runs;  // "<type> <map>" per frame, on mode change only
  std::string last;
  const std::string longName(50, 'm');
  int mapBoxes = 0;
  services_.onFrame = [&](int frame) {
    // A game mode whose world did not load says so in a box: the player's OK answers it.
    if (qftest::AnswerModalBox()) ++mapBoxes;
    Mode* mode = g_modeMgr.GetCurMode();
    std::string now = std::string(g_modeMgr.GetGameMode() ? "game " : "login ") +
                      g_modeMgr.GetCurMapName() + "@" +
                      std::to_string(reinterpret_cast<uintptr_t>(mode));
    if (now != last) runs.push_back(now.substr(0, now.find('@')));
    last = now;
    if (frame == 2) g_modeMgr.ChangeMode(MT_GAME, "prontera.rsw");
    if (frame == 4) g_modeMgr.ChangeMode(MT_GAME, longName.c_str());
    if (frame == 5) {
      EXPECT_EQ(nullptr, g_modeMgr.GetLoginMode());
    }
    if (frame == 6) g_quitRequested = 1;  // the window was closed
  };
  // No map files exist here: the game modes' loads show their missing-file boxes.
  qftest::MessageBoxScript boxes;
  for (int i = 0; i < 64; ++i) boxes.Expect("");
  g_modeMgr.Run(MT_LOGIN, "login.rsw");
  bool triedMap = false;
  for (const auto& call : boxes.Calls())
    triedMap = triedMap || call.text.find("prontera.rsw") != std::string::npos;
  EXPECT_TRUE(triedMap) << "the game mode loads the map it was made for";
  ASSERT_EQ(3u, runs.size());
  EXPECT_EQ("login login.rsw", runs[0]);
  EXPECT_EQ("game prontera.rsw", runs[1]);
  EXPECT_EQ("game " + std::string(39, 'm'), runs[2]);  // cut to 39 characters
  EXPECT_EQ(6, services_.frames);                      // no mode after the close
  EXPECT_EQ(2, mapBoxes);
  EXPECT_EQ(3u, services_.Only("FadeOut").size());
}

TEST_F(ModeManagerTest, BaseMessagesQuitAndScreenshot) {
  services_.serviceType = 11;
  services_.onFrame = [&](int frame) {
    Mode* mode = g_modeMgr.GetCurMode();
    if (frame == 1) {
      EXPECT_EQ(0, mode->SendMsg(MM_SCREENSHOT, 0, 0, 0));
      EXPECT_EQ(1, mode->m_screenshotRequest);
      EXPECT_EQ(0, mode->SendMsg(12345, 0, 0, 0));
    }
    if (frame == 2) mode->SendMsg(MM_QUIT, 0, 0, 0);
  };
  g_modeMgr.Run(MT_LOGIN, "login.rsw");
  EXPECT_EQ(2, services_.frames);
  EXPECT_EQ(0, g_modeMgr.m_running);
  // Service type 11 opens its page when quitting.
  EXPECT_EQ(1u, services_.Only("OpenServicePage").size());

  // A quit before the runner starts runs no mode at all.
  qftest::ResetAppState();
  g_quitRequested = 1;
  services_.frames = 0;
  g_modeMgr.Run(MT_LOGIN, "login.rsw");
  EXPECT_EQ(0, services_.frames);
}

}  // namespace
