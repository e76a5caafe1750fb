// The status display's geometry and timers: the mini-map's drawn size and visible square by grid
// and zoom, the cell mapping and the boss mark's clamp, the timer glyphs and the four timer kinds
// on the fake clock, and the skill level's digits.
#include "game/status_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_mode.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "world/world.h"

namespace {

constexpr int kScreenW = 800;

TEST(MiniMap, DrawnSizeAndVisibleSquare) {
  struct Case {
    int32_t w, h, cx, cy;
    float zoom;
    float dw, dh, umin, umax, vmin, vmax;
  };
  const Case cases[] = {
      {100, 100, 50, 50, 1.0f, 128, 128, 0, 1, 0, 1},  // a square map fills the frame
      {200, 100, 10, 90, 1.0f, 128, 64, 0, 1, 0, 1},   // 128 x 64, whatever the position
      {100, 100, 50, 50, 4.0f, 128, 128, 0.375f, 0.625f, 0.375f, 0.625f},
      {100, 100, 2, 98, 4.0f, 128, 128, 0, 0.25f, 0, 0.25f},  // pushed inside at a corner
      {100, 100, 99, 1, 4.0f, 128, 128, 0.75f, 1, 0.75f, 1},
  };
  for (const Case& c : cases) {
    MiniMapView v;
    ASSERT_TRUE(MiniMapLayout(c.w, c.h, c.cx, c.cy, c.zoom, kScreenW, &v)) << c.w;
    EXPECT_FLOAT_EQ(v.dw, c.dw);
    EXPECT_FLOAT_EQ(v.dh, c.dh);
    EXPECT_NEAR(v.umin, c.umin, 1e-5) << c.cx;
    EXPECT_NEAR(v.umax, c.umax, 1e-5) << c.cx;
    EXPECT_NEAR(v.vmin, c.vmin, 1e-5) << c.cy;
    EXPECT_NEAR(v.vmax, c.vmax, 1e-5) << c.cy;
  }
  // A failed map or a zoom of 0 or less: nothing to draw (and nothing divided by zero).
  MiniMapView v;
  EXPECT_FALSE(MiniMapLayout(0, 100, 0, 0, 1.0f, kScreenW, &v));
  EXPECT_FALSE(MiniMapLayout(100, 0, 0, 0, 1.0f, kScreenW, &v));
  EXPECT_FALSE(MiniMapLayout(100, 100, 0, 0, 0.0f, kScreenW, &v));
  EXPECT_FALSE(MiniMapLayout(100, 100, 0, 0, -2.0f, kScreenW, &v));
}

TEST(MiniMap, CellsMapIntoTheFrame) {
  MiniMapView v;
  ASSERT_TRUE(MiniMapLayout(200, 100, 100, 50, 1.0f, kScreenW, &v));
  float sx = 0, sy = 0;
  MiniMapPoint(v, 0, 0, &sx, &sy);  // bottom-left cell: left edge, bottom of the 64-pixel band
  EXPECT_FLOAT_EQ(sx, float(kScreenW - 144));
  EXPECT_FLOAT_EQ(sy, 16 + 64 + 32);
  MiniMapPoint(v, 200, 100, &sx, &sy);
  EXPECT_FLOAT_EQ(sx, float(kScreenW - 16));
  EXPECT_FLOAT_EQ(sy, 16 + 32);
  const MiniMapArea a = MiniMapDrawnArea(v);
  EXPECT_FLOAT_EQ(a.left, float(kScreenW - 144));
  EXPECT_FLOAT_EQ(a.right, float(kScreenW - 16));
  EXPECT_FLOAT_EQ(a.top, 48);
  EXPECT_FLOAT_EQ(a.bottom, 112);
}

TEST(Timer, Glyphs) {
  struct Case {
    uint32_t ms;
    std::vector<int32_t> glyphs;
  };
  const int32_t C = kTimerColon;
  const Case cases[] = {
      {0, {0, 0}},
      {9999, {0, 9}},
      {65000, {0, 1, C, 0, 5}},
      {3600000, {0, 1, C, 0, 0, C, 0, 0}},
      {90061000, {0, 1, C, 0, 1, C, 0, 1, C, 0, 1}},
      {15u * 86400000u, {1, 5, C, 0, 0, C, 0, 0, C, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(TimerGlyphs(c.ms), c.glyphs) << c.ms;
}

class TimerKinds : public ::testing::Test {
 protected:
  void SetUp() override { g_session.m_timerShown = 1; }
  void TearDown() override {
    g_session.m_timerShown = 0;
    g_session.m_timerValue = 0;
  }
  plat::testing::FakeClock clock{1000000};
  GameMode mode;
};

TEST_F(TimerKinds, FixedDurationShowsForFiveSeconds) {
  const int32_t C = kTimerColon;
  mode.DrawTimer(65000, 0);
  EXPECT_EQ(mode.m_lastTimerGlyphs, (std::vector<int32_t>{0, 1, C, 0, 5}));
  clock.Advance(5000);
  mode.DrawTimer(65000, 0);
  EXPECT_EQ(g_session.m_timerShown, 1);
  clock.Advance(1);
  mode.DrawTimer(65000, 0);
  EXPECT_EQ(g_session.m_timerShown, 0);
  EXPECT_EQ(mode.m_timerShowStart, 0u);
}

TEST_F(TimerKinds, SinceAStartAndUntilAnEnd) {
  const int32_t C = kTimerColon;
  mode.DrawTimer(1000000 - 61000, 1);
  EXPECT_EQ(mode.m_lastTimerGlyphs, (std::vector<int32_t>{0, 1, C, 0, 1}));
  mode.DrawTimer(0, 1);
  EXPECT_EQ(g_session.m_timerShown, 0);
  g_session.m_timerShown = 1;
  mode.DrawTimer(1000000 + 90061000, 2);
  EXPECT_EQ(mode.m_lastTimerGlyphs, (std::vector<int32_t>{0, 1, C, 0, 1, C, 0, 1, C, 0, 1}));
  // At the end (or past it) the timer stops and no negative time is shown.
  mode.m_lastTimerGlyphs.clear();
  mode.DrawTimer(1000000, 2);
  EXPECT_EQ(g_session.m_timerShown, 0);
  EXPECT_TRUE(mode.m_lastTimerGlyphs.empty());
}

TEST_F(TimerKinds, FrameCountDownsOnePerFrame) {
  g_session.m_timerValue = 89;
  std::vector<std::vector<int32_t>> shown;
  while (g_session.m_timerShown == 1 && shown.size() < 200) {
    mode.DrawTimer(0, 3);
    shown.push_back(mode.m_lastTimerGlyphs);
  }
  ASSERT_EQ(shown.size(), 61u);  // 30 frames of 02, 30 of 01, one of 00
  EXPECT_EQ(shown[0], (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(shown[29], (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(shown[30], (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(shown[60], (std::vector<int32_t>{0, 0}));
}

// The rank-one timer belongs to the rank display: it runs on a PvP map or where the map's
// properties ask for ranks, and nowhere else, whatever rank the session still holds.
TEST_F(TimerKinds, TheRankOneTimerRunsOnlyWhileTheRankDisplayIsOn) {
  const int32_t C = kTimerColon;
  World world;
  mode.m_world = &world;
  g_session.m_timerShown = 0;
  g_session.m_pvpRank = 1;
  g_session.m_pvpTotal = 5;
  g_session.m_rankOneTime = 1000000 - 61000;
  const struct {
    uint32_t pvpMap;
    int32_t ranking;
    bool shown;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pvp " << c.pvpMap << " ranking " << int(c.ranking));
    world.m_mapFlags[World::kMapFlagPvp] = c.pvpMap;
    g_session.m_mapFlagRanking = c.ranking;
    mode.m_lastTimerGlyphs.clear();
    mode.DrawRankOne();
    const std::vector<int32_t> expected =
        c.shown ? std::vector<int32_t>{0, 1, C, 0, 1} : std::vector<int32_t>{};
    EXPECT_EQ(mode.m_lastTimerGlyphs, expected);
  }
  g_session.m_mapFlagRanking = 0;
  g_session.m_pvpRank = g_session.m_pvpTotal = -1;
  g_session.m_rankOneTime = 0;
  mode.m_world = nullptr;
}

TEST(DigitCount, ByMagnitude) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},   {9, 1},   {10, 2},   {99, 2},
                                               {100, 3}, {999, 3}, {1000, 4}, {9999, 4}};
  for (const auto& [value, n] : cases) EXPECT_EQ(DigitCount(value), n) << value;
}

}  // namespace
