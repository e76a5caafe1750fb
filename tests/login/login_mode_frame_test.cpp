// The login mode's own frame and lifetime: the cursor, the fade, the screenshot and the lost
// surfaces of a frame; the music and the resets of the start; the back picture of the warning;
// the message prefix kept off for the mode's life; the own balloon style of the map entry.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_hooks.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/login_packets.h"
#include "datakit/wave_writer.h"
#include "engine/3d_device.h"
#include "engine/mouse.h"
#include "engine/sound.h"
#include "login/login_mode.h"
#include "login/login_test_fixture.h"
#include "platform/gpu.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "support/recording_device_fixture.h"
#include "ui/ui_window_mgr.h"

namespace {

// Keeps the real frame, state and start code but opens no window and shows no box, so the tests
// run without either.
class QuietLoginMode : public LoginMode {
 public:
  int ShowMessage(const std::string&, bool) override { return 1; }
  UIWindow* OpenWindow(int32_t) override { return nullptr; }
};

class LoginModeFrame : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    logintest::SetUpLoginTables(root_);
    g_clientInfo.m_serviceType = 2;  // a service without the title background
    // Only the cursor files of the kit are written, which is what the cursor check needs.
    for (const datakit::KitFile& f : datakit::ActorSpriteKit())
      if (f.path.find("cursors") != std::string::npos) root_.Write("data/" + f.path, f.bytes);
    root_.Write("data/texture/scr_logo.bmp",
                datakit::BitmapWriter::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
    // Collects the interface messages a frame sends while drawing, for SentUi to search.
    GetModeDrawingHooks().sendMsg = [this](int32_t message, intptr_t a, intptr_t) {
      uiMessages.push_back({message, a});
    };
  }
  void TearDown() override {
    StopMusicFades();
    // The hook holds this fixture's address, so it must be cleared before the fixture is
    // destroyed; a later draw would otherwise write into a vector that is gone.
    GetModeDrawingHooks().sendMsg = nullptr;
    // Released before the base class takes the device down.
    windowMgr.ReleaseBackBitmap();
    logintest::TearDownLoginTables();
    RecordingDeviceTest::TearDown();
  }
  bool SentUi(int32_t message) const {
    for (const auto& m : uiMessages)
      if (m.first == message) return true;
    return false;
  }
  TempGameRoot root_;
  std::vector<std::pair<int32_t, intptr_t>> uiMessages;
};

TEST_F(LoginModeFrame, EveryFrameDrawsTheCursorAndTheFadeThenTakesAskedScreenshots) {
  QuietLoginMode mode;
  mode.m_subState = LOGINSTATE_LOGIN;
  mode.m_screenshotRequest = 1;
  // Checks the starting value, so that the 0 after OnUpdate can only come from that frame.
  ASSERT_EQ(mode.m_fadeInRequest, 1);
  mode.OnUpdate();
  EXPECT_TRUE(SentUi(16)) << "the cursor's frame is drawn";
  EXPECT_EQ(mode.m_fadeInRequest, 0) << "the fade-in starts at the first frame";
  EXPECT_EQ(mode.m_screenshotRequest, 0) << "the asked screenshot is taken";
}

TEST_F(LoginModeFrame, LostSurfacesAreRestoredAndTheWarningPictureHandedBack) {
  root_.Write("data/texture/유저인터페이스/login_interface/warning.bmp",
              datakit::BitmapWriter::Bmp24(8, 4, std::vector<uint32_t>(32, 0x336699)));
  QuietLoginMode mode;
  mode.m_subState = LOGINSTATE_WARNING;
  mode.OnChangeState(LOGINSTATE_WARNING);
  EXPECT_TRUE(windowMgr.HasBackBitmap()) << "state 0 shows the warning picture";
  // One OnUpdate has to bring back both the device and the warning picture; the state is not
  // entered again in between.
  g_3dDevice.GetDevice()->SimulateLost();
  mode.OnUpdate();
  EXPECT_FALSE(g_3dDevice.GetDevice()->Lost());
  EXPECT_TRUE(windowMgr.HasBackBitmap());
  mode.m_subState = LOGINSTATE_LOGIN;
  // Setting m_subState alone does not run the change, so the member and the call go together.
  mode.OnChangeState(LOGINSTATE_LOGIN);
  EXPECT_FALSE(windowMgr.HasBackBitmap()) << "the other states have no back picture";
}

class LoginModeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    logintest::SetUpLoginTables(root_);
    setenv("QUILLFEN_AUDIO", "recording", 1);
    g_soundEnabled = 1;
    SetStreamVolume(100);
    ASSERT_TRUE(InitSoundSystem());
    // The file has an .mp3 name but holds a PCM wave tone, written here so that the test needs no
    // music file of its own.
    root_.Write("bgm/01.mp3",
                datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 2205, 220, 8000)));
  }
  // Sound flag, pause flag and start state are globals, so they are put back for the tests that
  // follow.
  void TearDown() override {
    ShutdownSoundSystem();
    unsetenv("QUILLFEN_AUDIO");
    g_soundEnabled = 2;
    g_session.bgmIsPaused = 0;
    g_loginStartState = 0;
    logintest::TearDownLoginTables();
  }
  TempGameRoot root_;
};

TEST_F(LoginModeStart, MusicUnlessSwitchedOffAndTheSessionListsReset) {
  for (int paused : {0, 1}) {
    SCOPED_TRACE(paused);
    StopStream();
    PlayStream("bgm\\01.mp3");  // the stream of the game is stopped first
    // Set after PlayStream, so the flag acts on OnInit and not on the stream started here. With 1,
    // the empty name afterwards means OnInit stopped that stream and started no other.
    g_session.bgmIsPaused = paused;
    // Filled again on each pass, because the OnInit of the pass before has emptied them.
    g_guildInfo.m_guildName = "Old Guild";
    g_session.m_friends.push_back({});
    g_session.m_bossInfoShown = 1;
    g_loginStartState = 100;  // a state that opens nothing
    QuietLoginMode mode;
    mode.OnInit("login.rsw");
    EXPECT_STREQ(PlayingStreamName(), paused ? "" : "bgm\\01.mp3");
    EXPECT_TRUE(g_guildInfo.m_guildName.empty());
    EXPECT_TRUE(g_session.m_friends.empty());
    EXPECT_EQ(g_session.m_bossInfoShown, 0);
  }
}

TEST(LoginModeLife, MessagePrefixIsOffForTheModesLife) {
  const int32_t saved = g_multiLanguage;
  // Starts at 1 so that the mode's 0 and the restored value can be told apart.
  g_multiLanguage = 1;
  {
    // The inner block ends the mode's life before the last check: the constructor switches the
    // value off and the destructor puts it back.
    QuietLoginMode mode;
    EXPECT_EQ(g_multiLanguage, 0);
  }
  EXPECT_EQ(g_multiLanguage, 1);
  g_multiLanguage = saved;
}

TEST(LoginModeLife, SecondAcceptEnterKeepsTheOwnBalloonStyle) {
  TempGameRoot root;
  logintest::SetUpLoginTables(root);
  g_session.m_balloonFont = 0;
  // The plain form comes first: both packets are built with style 7, but only the second form may
  // store it, and a 7 already in the session would hide a wrong store.
  for (bool second : {false, true}) {
    const auto enter = datakit::LoginPacketWriter::AcceptEnter(1, 10, 10, 0, second, 7);
    QuietLoginMode mode;
    mode.OnAcceptEnter(enter.data(), static_cast<uint32_t>(enter.size()), second);
    EXPECT_EQ(g_session.m_balloonFont, second ? 7 : 0);
  }
  g_session.m_balloonFont = 0;
  logintest::TearDownLoginTables();
}

}  // namespace
