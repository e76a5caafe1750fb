// CVideoPlayer over data-kit Bink movies on the recording device: frames into the back buffer in
// both layouts, keys through the main window procedure, BINKMODE, focus pause and pacing on a
// scripted clock.
#include "engine/video_player.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/device_settings.h"
#include "core/main_wnd_proc.h"
#include "datakit/bink_writer.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/video.h"
#include "platform/window.h"
#include "support/recording_device_fixture.h"
#include "support/temp_game_root.h"

namespace {

// Plays small generated movies through the global player and checks the pixels left in the back
// buffer, the BINKMODE setting and the scripted time that went by. WriteMovie puts a movie in the
// temporary root, then a test either steps it with Open, ShowFrame and Close or hands the whole
// run to PlayIntro. PlayIntro does not return before the movie is over, so key, focus and quit
// messages are posted ahead of the call or from the clock's hook. The window and the player
// outlive a single test, so SetUp drains the message queue.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A clock that only moves by sleeping, with a hook when it passes a time (to post messages while
// the player's loop runs).
class ScriptedClock final : public plat::ClockSource {
 public:
  // Installs itself for the whole process, and the destructor clears the source, so two of these
  // must not overlap.
  ScriptedClock() { plat::SetClockSource(this); }
  ~ScriptedClock() override { plat::SetClockSource(nullptr); }
  uint32_t TimeMs() override { return now_; }
  // Widened before the multiplication: 5000 ms is 5,000,000,000 ns, more than 32 bits hold.
  uint64_t PerfCounterNs() override { return uint64_t(now_) * 1000000ull; }
  void SleepMs(uint32_t ms) override {
    now_ += ms;
    ++sleeps_;
    if (hook_ && now_ >= hookAt_) {
      // Moved out and cleared before the call, so a hook runs once and may itself arm the next one
      // with At.
      auto hook = std::move(hook_);
      hook_ = nullptr;
      hook();
    }
  }
  // The time is absolute on this clock, not a delay, and a second call replaces a hook still
  // waiting.
  void At(uint32_t ms, std::function<void()> hook) {
    hookAt_ = ms;
    hook_ = std::move(hook);
  }
  uint32_t now_ = 1000;
  int sleeps_ = 0;

 private:
  uint32_t hookAt_ = 0;
  std::function<void()> hook_;
};

class VideoPlayerTest : public qftest::RecordingDeviceTest {
 protected:
  // One main window for the suite (making one costs more than a test).
  static void SetUpTestSuite() {
    plat::win::WindowDesc desc;
    desc.className = "QuillfenMovieTest";
    desc.title = "VideoPlayerTest";
    desc.clientWidth = 64;
    desc.clientHeight = 48;
    desc.proc = MainWndProc;
    window_ = plat::win::Window::Create(desc);
  }
  static void TearDownTestSuite() {
    if (window_) window_->Destroy();
    window_ = nullptr;
    Drain();
  }
  void SetUp() override {
    qftest::RecordingDeviceTest::SetUp();
    SetAppServices(nullptr);
    // A fatal failure here makes gtest skip the test body, so no test posts to a null window.
    ASSERT_NE(nullptr, window_);
    Drain();
  }
  static void Drain() {
    plat::win::Message m;
    while (plat::win::PeekMessage(m)) plat::win::DispatchMessage(m);
  }
  void WriteMovie(std::vector<uint32_t> colors, int width = 32, int height = 24) {
    datakit::BinkMovieDesc d;
    d.width = width;
    d.height = height;
    d.frames = int(colors.size());
    d.fpsNum = 10;
    // Position is ignored, so any pixel of a frame can stand for the whole frame.
    d.color = [colors](int f, int, int) { return colors[size_t(f)]; };
    root_.Write(CVideoPlayer::kMovieName, datakit::WriteBinkMovie(d));
  }
  void SetBinkMode(uint32_t value) {
    auto key = plat::SettingsKey::Create(kRegistryBaseKey);
    ASSERT_TRUE(key);
    key->SetDword("BINKMODE", value);
  }
  uint32_t BinkMode() {
    // Differs from the 0 and 1 the tests store, so a missing key or value shows up as 0xFFFF.
    uint32_t v = 0xFFFF;
    if (auto key = plat::SettingsKey::Open(kRegistryBaseKey)) key->QueryDword("BINKMODE", v);
    return v;
  }
  // The back buffer's pixel as 0xRRGGBB, whatever its format.
  uint32_t BackRgb(int x, int y) {
    plat::gpu::Surface* back = g_3dDevice.GetBackBuffer();
    return plat::gpu::UnpackArgb(back->Format(), qftest::PixelAt(back, x, y)) & 0xFFFFFF;
  }
  void ExpectBack(uint32_t rgb, int x = 0, int y = 0) {
    uint32_t got = BackRgb(x, y);
    // Channels are compared one by one with slack for lossy video and 16-bit colour: 0x08F808
    // passes for green, being off by 8, 7 and 8.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int((rgb >> shift) & 0xFF), int((got >> shift) & 0xFF), 16)
          << std::hex << "want " << rgb << " got " << got;
  }

  TempGameRoot root_;
  static plat::win::Window* window_;
};
plat::win::Window* VideoPlayerTest::window_ = nullptr;

TEST_F(VideoPlayerTest, FramesReachTheBackBufferAndTheLastFrameEnds) {
  WriteMovie({kRed, kGreen, kBlue});
  ASSERT_TRUE(g_videoPlayer.Open());
  const uint32_t expected[] = {kRed, kGreen, kBlue};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    // The result tells whether more frames follow: true for frames 0 and 1, false for frame 2,
    // which is drawn all the same.
    EXPECT_EQ(f < 2, g_videoPlayer.ShowFrame());
    ExpectBack(expected[f], 0, 0);
    ExpectBack(expected[f], 31, 23);
  }
  g_videoPlayer.Close();
}

TEST_F(VideoPlayerTest, SixteenBitBackBufferAndALargerMovieIsClipped) {
  Stop();
  plat::gpu::DeviceConfig c = Config();
  c.displayBits = 16;
  Start(c);
  // Without this check the test could pass on a 32-bit buffer and prove nothing about the 16-bit
  // layout.
  ASSERT_EQ(16u, g_3dDevice.GetBackBuffer()->Format().bits);
  WriteMovie({kGreen}, 96, 64);  // larger than the 64 x 48 back buffer
  ASSERT_TRUE(g_videoPlayer.Open());
  EXPECT_FALSE(g_videoPlayer.ShowFrame());
  ExpectBack(kGreen, 0, 0);
  ExpectBack(kGreen, 63, 47);
  g_videoPlayer.Close();
}

TEST_F(VideoPlayerTest, KeysStopOrSkipAndSetTheSeenFlag) {
  struct Case {
    const char* name;
    uint32_t key;  // 0: none
    uint32_t binkMode;
    uint32_t lastShown;
  } const kCases[] = {
      {"R stops, shown again next time", 0x52, 0, kRed},
      {"numpad 7 jumps to the last frame", 0x67, 1, kBlue},
      {"any other key stops", 'A', 1, kRed},
      {"escape stops", 0x1B, 1, kRed},
      {"watched to the end keeps the flag", 0, 0, kBlue},
  };
  // Red and blue occur once each, so red means the first frame was the last one shown, blue that
  // the end was reached, and green a stop in between.
  WriteMovie({kRed, kGreen, kGreen, kGreen, kBlue});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedClock clock;
    // Needed in each round: a flag of 1 left by the case before would make PlayIntro(1) skip the
    // movie.
    SetBinkMode(0);
    if (c.key) plat::win::PostMessage(window_, plat::win::kWmKeyDown, c.key, 0);
    g_videoPlayer.PlayIntro(1);
    EXPECT_FALSE(g_videoPlayer.IsPlaying());
    EXPECT_EQ(c.binkMode, BinkMode());
    ExpectBack(c.lastShown);
  }
  // Keys outside the movie go on as usual.
  EXPECT_EQ(1, g_videoPlayer.OnKey(0x52));
}

TEST_F(VideoPlayerTest, SeenFlagSkipsAtStartUpButNotOnReplay) {
  WriteMovie({kRed, kBlue});
  ScriptedClock clock;
  SetBinkMode(1);
  // Black is in neither frame, so a pixel that is still black proves nothing was drawn.
  g_3dDevice.Clear(0);
  g_videoPlayer.PlayIntro(1);
  ExpectBack(0x000000);  // not shown
  g_videoPlayer.PlayIntro(0);
  ExpectBack(kBlue);
  EXPECT_EQ(1u, BinkMode());
}

TEST_F(VideoPlayerTest, MissingMovieIsSkipped) {
  ScriptedClock clock;
  SetBinkMode(0);
  g_3dDevice.Clear(0);
  g_videoPlayer.PlayIntro(1);
  EXPECT_FALSE(g_videoPlayer.IsPlaying());
  // A movie that could not be shown does not count as seen.
  EXPECT_EQ(0u, BinkMode());
  ExpectBack(0x000000);
}

TEST_F(VideoPlayerTest, PacingSleepsUntilEachFrameIsDue) {
  WriteMovie({kRed, kGreen, kBlue});  // 10 frames a second: the last is due at 200 ms
  ScriptedClock clock;
  const uint32_t start = clock.now_;
  g_videoPlayer.PlayIntro(0);
  EXPECT_GE(clock.now_ - start, 200u);
  // The frames are due at 0, 100 and 200 ms. The upper bound also rules out holding the last frame
  // for another 100 ms.
  EXPECT_LE(clock.now_ - start, 203u);
  EXPECT_GT(clock.sleeps_, 50);  // in steps of about a millisecond
}

TEST_F(VideoPlayerTest, LosingTheFocusPausesTheMovie) {
  WriteMovie({kRed, kGreen, kBlue});
  ScriptedClock clock;
  const uint32_t start = clock.now_;
  plat::win::PostMessage(window_, plat::win::kWmKillFocus, 0, 0);
  // Time moves only through SleepMs, so this fires only if the paused player goes on sleeping, and
  // the movie resumes only if it goes on reading messages.
  clock.At(start + 1000, [&] { plat::win::PostMessage(window_, plat::win::kWmSetFocus, 0, 0); });
  g_videoPlayer.PlayIntro(0);
  // A second of pause, then the movie's own 200 ms.
  EXPECT_GE(clock.now_ - start, 1200u);
  EXPECT_LE(clock.now_ - start, 1210u);
  ExpectBack(kBlue);
}

TEST_F(VideoPlayerTest, AMovieCutShortEndsWhereItsDataEnds) {
  datakit::BinkMovieDesc d;
  d.frames = 200;  // 20 seconds claimed
  d.color = [](int, int, int) { return kGreen; };
  std::vector<uint8_t> bytes = datakit::WriteBinkMovie(d);
  bytes.resize(bytes.size() / 10);  // the index and about 20 frames remain
  root_.Write(CVideoPlayer::kMovieName, bytes);
  ScriptedClock clock;
  const uint32_t start = clock.now_;
  g_videoPlayer.PlayIntro(0);
  // About 20 frames last some 2 seconds, so 5 leaves room while still ruling out the claimed 20.
  EXPECT_LT(clock.now_ - start, 5000u);
  ExpectBack(kGreen);
}

TEST_F(VideoPlayerTest, QuitDuringTheMovieIsLeftForTheMainLoop) {
  WriteMovie({kRed, kGreen, kBlue});
  ScriptedClock clock;
  // The code 3 comes back in wParam, which tells this quit from any other.
  plat::win::PostQuitMessage(3);
  g_videoPlayer.PlayIntro(0);
  plat::win::Message m;
  bool sawQuit = false;
  while (plat::win::PeekMessage(m)) sawQuit |= m.msg == plat::win::kWmQuit && m.wParam == 3;
  EXPECT_TRUE(sawQuit);
}

}  // namespace
