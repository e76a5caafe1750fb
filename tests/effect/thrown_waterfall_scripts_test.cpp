// Thrown, dropped and scattered pictures and the waterfalls, rings and sparkles: the throw frames,
// steps and climb (level at no distance), the showers and falls made on frame 0 only, the burst's
// turns, the shields' five frames, the spray spread of a sideways fall, the flat sheets, every
// texture entry set, and the owner's tint given back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor/actor_messages.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// These tests start effects on an owner standing at (30, 0, 40) and inspect the primitives they
// produce. Some tick a dispatched effect id and record the frame on which each primitive appears.
// Others use effect 489 as a host and call a GetScriptedEffects() helper on it directly, which
// lets them choose arguments such as kind, height or texture set. Wherever a test loops over
// cases, Clear() ends each pass, so the next count of primitives starts from nothing.
class ThrownWaterfallScriptsTest : public ScriptRowsTest {};

// Kinds 0, 10 and 11 divide the horizontal distance into 25 steps, so 20 units give 0.8 a step.
// Kinds 2 and 3 have a fixed step of 2 or 3 and take the first count that goes strictly past the
// target: 60 units at 3 a step need 21, since 20 would only just reach it.
TEST_F(ThrownWaterfallScriptsTest, ThrownPicturesStepsAndClimb) {
  struct Case {
    int32_t kind;
    vector3d target;  // the owner stands at (30, 0, 40)
    int32_t frame;
    float step, climb;
    int state;
  };
  const Case cases[] = {
      {0, {30, -20, 140}, 0, 4, -0.8f, 26},  // 25 steps of 4 over 100
      {2, {30, 0, 45}, 0, 2, 0, 3},          // 3 x 2 > 5
      {3, {90, 0, 40}, 0, 3, 0, 21},         // 21 x 3 > 60
      {10, {30, 0, 60}, 5, 0.8f, 0, 26},
      {11, {30, 0, 60}, 10, 0.8f, 0, 26},
      {0, {30, -50, 40}, 0, 0, 0, 0},        // on the owner: no step, level
      {3, {30, -50, 40}, 0, 3, 0, 1},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(489);
    ASSERT_NE(e, nullptr);
    Place(e, c.target);
    e->m_duration = 100;
    // The helper is called without Tick, so the test sets current and the frame number itself.
    current = e;
    std::vector<int32_t> made;
    // Fifteen frames cover the throw frames 0, 5 and 10, and also show that no kind throws a
    // second time.
    for (int32_t f = 0; f < 15; ++f) {
      e->m_frame = f;
      const size_t before = Primitives(PRIM_THROWN_ITEM).size();
      GetScriptedEffects().ThrowItemIcon(*e, "effect\\coin_a.bmp", c.kind);
      if (Primitives(PRIM_THROWN_ITEM).size() > before) made.push_back(f);
    }
    EXPECT_EQ(made, std::vector<int32_t>{c.frame}) << c.kind;
    ASSERT_EQ(Primitives(PRIM_THROWN_ITEM).size(), 1u);
    const EffectPrimitive& p = *Primitives(PRIM_THROWN_ITEM)[0];
    const PrimitivePart& part = p.m_parts[0];
    EXPECT_NEAR(part.m_param[1], c.step, 1e-4) << c.kind;
    EXPECT_NEAR(part.m_param[2], c.climb, 1e-4) << c.kind;
    // The last two rows differ from the owner by 50 in height but by nothing horizontally, so a
    // climb taken per unit of distance would divide by zero.
    EXPECT_FALSE(std::isnan(part.m_param[2]));
    EXPECT_EQ(part.m_state, c.state) << c.kind;
    EXPECT_EQ(LiveParts(p), 4);
    EXPECT_EQ(p.m_parts[1].m_alpha, 0);
    EXPECT_EQ(p.m_offset.x, c.target.x);
    Clear();
  }
}

// The effect sits 30 units from the owner in y only. The height difference must not leak into the
// climb or the arc when there is no horizontal distance to spread it over.
TEST_F(ThrownWaterfallScriptsTest, BoomerangsAreLevelWithoutDistance) {
  EffectObject* e = Start(249);
  ASSERT_NE(e, nullptr);
  Place(e, {30, -30, 40});
  Tick(e);
  const auto made = Primitives(PRIM_BOOMERANG);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_parts[0].m_param[2], 0);
  EXPECT_EQ(made[0]->m_parts[0].m_height, 0);
  EXPECT_EQ(WaveFrames("effect\\cru_shield boomerang.wav"), std::vector<int32_t>{0});
}

// MadeOn gives one entry per primitive, not per frame, so forty zeros mean forty sprays made
// together on frame 0, and {5, 5} means two rings on frame 5.
TEST_F(ThrownWaterfallScriptsTest, FrameWindows) {
  struct Case {
    int32_t id, kind;
    std::vector<int32_t> frames;
  };
  const std::vector<Case> cases = {
      {539, PRIM_THROWN_ITEM, {5, 10}},
      {520, PRIM_SHIELD_BOOMERANG, {0, 3, 6, 9, 12}},
      {349, PRIM_WATERFALL, {0}},
      {349, PRIM_WATER_SPRAY, std::vector<int32_t>(40, 0)},
      {351, PRIM_WATER_SPRAY, std::vector<int32_t>(20, 0)},
      {573, PRIM_ITEM_ICON_SHOWER, std::vector<int32_t>(80, 0)},
      {366, PRIM_RADIAL_BURST, std::vector<int32_t>(5, 0)},
      {337, PRIM_MAGIC_RING, {5, 5}},
      {444, PRIM_MAGIC_RING, {0, 0}},
      {590, PRIM_MAGIC_RING, {15, 15}},
      {347, PRIM_WEDDING, std::vector<int32_t>(50, 0)},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    e->m_duration = 100;
    EXPECT_EQ(MadeOn(e, c.kind, 20), c.frames) << c.id;
    // Five shields are thrown, three frames apart, but the wave sounds only once.
    if (c.id == 520) EXPECT_EQ(WaveFrames("effect\\cru_shield boomerang.wav").size(), 1u);
    Clear();
  }
}

TEST_F(ThrownWaterfallScriptsTest, BurstRaysTurnWithEachCall) {
  EffectObject* e = Start(386);  // kind 3: 7 degrees a call, twelve calls
  ASSERT_NE(e, nullptr);
  Tick(e);
  const auto made = Primitives(PRIM_RADIAL_BURST);
  ASSERT_EQ(made.size(), 12u);
  for (size_t n = 0; n < made.size(); ++n)
    for (int k = 0; k < 4; ++k) {
      // Each burst has its four rays a quarter turn apart, and each call adds 7 degrees: the last
      // ray of the last burst stands at 270 + 77 = 347.
      EXPECT_EQ(made[n]->m_parts[k].m_tilt, 90 * k + 7 * int(n));
      EXPECT_EQ(made[n]->m_parts[k].m_age, 0);
    }
}

TEST_F(ThrownWaterfallScriptsTest, SprayOfASidewaysFallSpreadsAcross) {
  struct Case {
    int32_t sideways, narrow;
    float across;
  };
  for (const Case c : {Case{1, 0, 22}, Case{1, 1, 11}, Case{0, 0, 22}, Case{0, 1, 11}}) {
    // Only bounds are checked, so several runs sample the spread.
    for (int run = 0; run < 10; ++run) {
      EffectObject* e = Start(489);
      ASSERT_NE(e, nullptr);
      current = e;
      GetScriptedEffects().SpawnWaterSpray(*e, c.sideways, c.narrow);
      for (const EffectPrimitive* p : Primitives(PRIM_WATER_SPRAY))
        for (const PrimitivePart& part : p->m_parts)
          for (const vector3d* v : {&part.m_offset, &part.m_pos, &part.m_goal, &part.m_pos2}) {
            // A sideways fall swaps the axes: its wide spread runs along z and its thin one, at
            // most 5, along x. Narrow halves the wide spread from 22 to 11 in either direction.
            const float along = c.sideways ? v->x : v->z, across = c.sideways ? v->z : v->x;
            EXPECT_LE(std::fabs(along), 5) << c.sideways;
            EXPECT_LE(std::fabs(across), c.across) << c.sideways << c.narrow;
            EXPECT_GE(v->y, 0);
            EXPECT_LT(v->y, 30);
          }
      Clear();
    }
  }
}

TEST_F(ThrownWaterfallScriptsTest, WaterfallSheetsAndTheirPictures) {
  struct Case {
    bool second;
    int32_t height, set;
    float firstHeight;
    int16_t alpha;
    int state;
  };
  for (const Case c : {Case{false, 0, 0, 80, 80, 0}, Case{false, 0, 5, 80, 80, 0},
                       Case{true, 10, 10, 0, 70, 10}, Case{true, 1, 0, 30, 120, 1},
                       Case{true, 0, 7, 80, 120, 1}}) {
    EffectObject* e = Start(489);
    ASSERT_NE(e, nullptr);
    current = e;
    if (c.second)
      GetScriptedEffects().SpawnWaterfall2(*e, 0, c.height, c.set);
    else
      GetScriptedEffects().SpawnWaterfall(*e, "", 0, 0, c.set);
    const auto made = Primitives(PRIM_WATERFALL);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_texFrameCount, 3);
    ASSERT_EQ(made[0]->m_textures.size(), 3u);
    // The sets differ in their pictures, yet all three entries must be filled for each set tried
    // here.
    for (const CTexture* t : made[0]->m_textures) EXPECT_NE(t, nullptr) << c.set;
    EXPECT_EQ(LiveParts(*made[0]), 4);
    // Height, alpha, state and parameter are each read from a different one of the four sheets, so
    // setting up the first sheet alone would not pass.
    EXPECT_EQ(made[0]->m_parts[0].m_height, c.firstHeight);
    EXPECT_EQ(made[0]->m_parts[3].m_alpha, c.alpha);
    EXPECT_EQ(made[0]->m_parts[2].m_state, c.state);
    EXPECT_EQ(made[0]->m_parts[1].m_param[19], 760);
    Clear();
  }
}

TEST_F(ThrownWaterfallScriptsTest, BlueSparksHaveBothTextureEntries) {
  EffectObject* e = Start(489);
  ASSERT_NE(e, nullptr);
  current = e;
  GetScriptedEffects().SpawnBlueSparks(*e, "effect\\white02.bmp");
  const auto made = Primitives(PRIM_BLUE_SPARKS);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_EQ(made[0]->m_textures.size(), 2u);
  // The frame count includes the second entry, so it must hold a texture too; both entries share
  // the one picture.
  EXPECT_EQ(made[0]->m_texFrameCount, 2);
  EXPECT_NE(made[0]->m_textures[1], nullptr);
  EXPECT_EQ(made[0]->m_textures[1], made[0]->m_textures[0]);
}

// Clear() removes the effect after 30 of its 100 frames, so the owner's colour has to come back
// when the effect is removed early, not just when it runs out.
TEST_F(ThrownWaterfallScriptsTest, BurstTintsGivenBackWhenTheEffectGoes) {
  for (int32_t id : {366, 399, 400}) {
    owner->m_color = 0xFF123456u;
    EffectObject* e = Start(id);
    ASSERT_NE(e, nullptr);
    e->m_duration = 100;
    Ticks(e, 30);
    EXPECT_NE(owner->m_color, 0xFF123456u) << id;
    Clear();
    EXPECT_EQ(owner->m_color, 0xFF123456u) << id;
  }
}

}  // namespace
