// Ground marks, status icons and spikes: the icon column's layout (dedup, passes, column wrap,
// the left edge), the lock-on colours, the marks' restart, the frost diver's line by distance,
// the storm gust under reduced effects, the earth spike field, and seeded dumps of the fields.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "datakit/str_writer.h"
#include "effect/scripts/status_icons.h"
#include "script_fixture.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"

namespace {

using qftest::DumpPrimitives;
using qftest::ExpectGolden;

class MarkSpikeScriptsTest : public qftest::ScriptFixture {
 protected:
  // A one-layer animation whose last key is at `lastFrame`: StepStr fails from lastFrame + 1.
  void WriteClip(const std::string& name, int32_t lastFrame) {
    datakit::StrDesc d;
    datakit::StrLayerDesc layer;
    layer.textures = {"spark.bmp"};
    datakit::StrKeyDesc k0, k1;
    k1.frame = lastFrame;
    layer.keys = {k0, k1};
    d.layers = {layer};
    kit.data.Write("texture/effect/" + name, datakit::StrWriter::Str(d));
  }
};

// Icons by (status, pass): statuses 1-999 have an icon in pass status % 5 named "i<status>",
// 12 and 42 share one in pass 3, 7 has none.
const char* FakeIcon(int32_t status, int32_t pass) {
  static std::map<int32_t, std::string> names;
  if (status == 7 || status <= 0 || status >= 1000) return nullptr;
  const int32_t wanted = (status == 12 || status == 42) ? 3 : status % 5;
  if (pass != wanted) return nullptr;
  std::string& n = names[status];
  n = "i" + std::to_string(status == 42 ? 12 : status);
  return n.c_str();
}

TEST_F(MarkSpikeScriptsTest, StatusIconLayout) {
  struct Case {
    const char* what;
    std::vector<int32_t> statuses;
    int32_t w, h;
    std::vector<std::string> placed;  // "x,y name"
  };
  const Case cases[] = {
      {"12 and 42 one icon", {42, 12}, 640, 480, {"608,185 i12"}},
      {"no icon adds nothing", {7, 1}, 640, 480, {"608,185 i1"}},
      {"passes order the kinds", {3, 5, 1}, 640, 480, {"608,185 i5", "608,220 i1", "608,255 i3"}},
      {"a duplicate shows once", {1, 1, 6}, 640, 480, {"608,185 i1", "608,220 i6"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const StatusIconPlace& p : LayoutStatusIcons(c.statuses, c.w, c.h, FakeIcon))
      got.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " " + p.name);
    EXPECT_EQ(got, c.placed) << c.what;
  }
}

TEST_F(MarkSpikeScriptsTest, IconColumnsWrapAtTheScreenHeight) {
  // Pass-0 icons only (multiples of 5), one column after another.
  std::vector<int32_t> ids;
  for (int i = 1; i <= 40; ++i) ids.push_back(5 * i);
  struct Case {
    int32_t h;
    size_t perColumn;
  };
  for (const Case& c : {Case{480, 8}, Case{768, 17}}) {
    const auto icons = LayoutStatusIcons(ids, 1024, c.h, FakeIcon);
    ASSERT_EQ(icons.size(), ids.size()) << c.h;
    for (size_t i = 0; i < icons.size(); ++i) {
      const auto column = int32_t(i / c.perColumn), row = int32_t(i % c.perColumn);
      EXPECT_EQ(icons[i].x, 1024 - 32 - 35 * column) << c.h << " icon " << i;
      EXPECT_EQ(icons[i].y, 185 + 35 * row) << c.h << " icon " << i;
    }
  }
}

TEST_F(MarkSpikeScriptsTest, AHostileStatusListStaysOnScreenAndShowsEachStatusOnce) {
  // 300 distinct icons and each of them again, on a small screen: the columns stop at the left
  // edge, and no status shows twice.
  std::vector<int32_t> ids;
  for (int round = 0; round < 2; ++round)
    for (int s = 1; s <= 300; ++s) ids.push_back(s == 7 ? 900 : s);
  const auto icons = LayoutStatusIcons(ids, 640, 480, FakeIcon);
  std::set<std::string> names;
  for (const StatusIconPlace& p : icons) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.y + 16, 480);
    EXPECT_TRUE(names.insert(p.name).second) << p.name;
  }
  // 18 columns of 8 fit between x = 608 and x = 13.
  EXPECT_EQ(icons.size(), 18u * 8u);
  EXPECT_TRUE(LayoutStatusIcons(ids, 0, 480, FakeIcon).empty());
}

TEST_F(MarkSpikeScriptsTest, StatusIconEffectRebuildsOnMessage44) {
  const int savedW = windowMgr.ScreenWidth(), savedH = windowMgr.ScreenHeight();
  windowMgr.SetScreenSize(640, 480);
  g_session.m_activeStatuses = {12, 42, 7000};
  EffectObject* e = Start(164);
  Tick(e);
  const size_t first = Primitives().size();
  // The session's own table has an icon for 12 (pass 3) and none for 7000.
  EXPECT_EQ(first, 1u);
  Ticks(e, 5);
  g_session.m_activeStatuses.push_back(13);
  e->SendMsg(nullptr, OM_SET_LEVEL, 1, 0, 0);
  Tick(e);
  // The old icons went at once; the new column has both.
  EXPECT_EQ(Primitives().size(), 2u);
  EXPECT_EQ(e->m_frame, 1);
  EXPECT_EQ(Primitives()[0]->m_anchorOffset.x, 608);
  g_session.m_activeStatuses.clear();
  windowMgr.SetScreenSize(savedW, savedH);
}

TEST_F(MarkSpikeScriptsTest, LockOnColoursByLevel) {
  struct Case {
    int32_t level;
    int32_t r, g, b;
  };
  const Case cases[] = {
      {0, 250, 250, 250}, {10, 250, 0, 0}, {11, 0, 250, 0}, {30, 250, 0, 0}, {-20, 250, 255, 255}};
  for (const Case& c : cases) {
    EffectObject* e = Start(159, 0);
    e->m_level = c.level;
    Tick(e);
    ASSERT_EQ(Primitives().size(), 1u) << c.level;
    const EffectPrimitive* p = Primitives()[0];
    EXPECT_EQ((std::vector<int32_t>{p->m_red, p->m_green, p->m_blue}),
              (std::vector<int32_t>{c.r, c.g, c.b}))
        << c.level;
    Clear();
  }
}

TEST_F(MarkSpikeScriptsTest, MarksFollowTheOwnerOnTheGroundAndRestartAt9998) {
  kit.groundHeight = -12;
  for (int32_t id : {159, 160}) {
    EffectObject* e = Start(id);
    Tick(e);
    owner->m_pos = {50, -40, 60};
    Tick(e);
    EXPECT_EQ(e->m_pos.x, 50) << id;
    EXPECT_EQ(e->m_pos.y, -14) << id;  // 2 above the ground under the owner
    EXPECT_EQ(CountKind(PRIM_FLAT_QUAD), 1) << id;
    e->m_frame = 9998;
    Tick(e);
    EXPECT_EQ(CountKind(PRIM_FLAT_QUAD), 2) << id;
    EXPECT_EQ(e->m_frame, 1) << id;
    Clear();
    owner->m_pos = {30, 0, 40};
  }
}

TEST_F(MarkSpikeScriptsTest, FrostDiverLineStopsAtTheTarget) {
  struct Case {
    float distance;
    int spikes;
  };
  // One spike every third frame, the point 2 further each frame; the one within 2.5 is the last.
  const Case cases[] = {{0, 1}, {2, 1}, {4, 1}, {20, 4}, {50, 9}};
  for (const Case& c : cases) {
    EffectObject* e = Start(123);
    e->m_offset = {owner->m_pos.x + c.distance, 0, owner->m_pos.z};
    int made = 0;
    for (int f = 0; f < 60 && e; ++f) {
      const size_t before = Primitives().size();
      Tick(e);
      made += int(Primitives().size() - before) > 0 ? 1 : 0;
    }
    EXPECT_EQ(made, c.spikes) << c.distance;
    Clear();
  }
}

TEST_F(MarkSpikeScriptsTest, StormGustUnderReducedEffectsStepsItsAnimationWithoutSpikes) {
  WriteClip("StormGust.str", 150);
  for (int minimal : {0, 1}) {
    g_session.m_minEffect[0] = minimal;
    kit.sounds.clear();
    EffectObject* e = Start(89);
    const int lived = Lifetime(e, 400);
    EXPECT_EQ(lived, 152) << minimal;  // the animation's 151 frames, then its end
    EXPECT_EQ(WaveFrames("effect\\wizard_stormgust.wav"), std::vector<int32_t>{0}) << minimal;
    Clear();
  }
  g_session.m_minEffect[0] = 0;
  EffectObject* e = Start(89);
  EXPECT_EQ(MadePerFrame(e, PRIM_ICE_SPIKE, 160),
            (std::map<int32_t, int>{{58, 2}, {87, 2}, {116, 2}, {145, 2}}));
}

TEST_F(MarkSpikeScriptsTest, SpikeCountsAndShakes) {
  std::vector<std::vector<float>> amplitudes;
  GetEffectEnv().setShake = [&amplitudes](float a, float b, float c) {
    amplitudes.push_back({a, b, c});
  };
  struct Case {
    int32_t id;
    int spikes;
    std::vector<int32_t> shakeKinds;
    size_t setShakes;
  };
  const Case cases[] = {
      {142, 25, {0}, 0}, {79, 7, {1}, 1}, {619, 7, {1}, 1}, {74, 3, {}, 0}, {132, 3, {}, 0}};
  for (const Case& c : cases) {
    shakes.clear();
    amplitudes.clear();
    EffectObject* e = Start(c.id);
    Tick(e);
    EXPECT_EQ(CountKind(PRIM_ICE_SPIKE), c.spikes) << c.id;
    std::vector<int32_t> kinds;
    for (const ShakeRec& s : shakes) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, c.shakeKinds) << c.id;
    ASSERT_EQ(amplitudes.size(), c.setShakes) << c.id;
    if (c.setShakes) EXPECT_EQ(amplitudes[0], (std::vector<float>{1.0f, 0.24f, 0.2f})) << c.id;
    Clear();
  }
}

TEST_F(MarkSpikeScriptsTest, SeededMarksAndSpikesFillTheirFields) {
  for (int32_t id : {60, 114, 138, 79, 123}) {
    SeedGameRand(7);
    EffectObject* e = Start(id, 3);
    e->m_offset = {60, 0, 40};
    ExpectGolden("scripts/effect_" + std::to_string(id) + ".txt", DumpPrimitives(MadeOnUpdate(e)));
    Clear();
  }
}

}  // namespace
