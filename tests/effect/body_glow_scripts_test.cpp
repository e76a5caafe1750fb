// Body glows, poison fog, white lights and stone spikes: the glow's size and picture by level,
// the mist's endless restart, the white lights' frames and counts, the sparkles' quarters, and
// the spikes' shake and fade.
#include <gtest/gtest.h>

#include <vector>

#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// Starts effects by number, ticks them and inspects the primitives they make: how many, on which
// frame and with what start values. MadeOn gives one entry per primitive made, holding the
// effect's frame, so a single comparison covers both count and timing. Tests that go through
// several effects call Clear between them, or the next count would include the earlier primitives.
class BodyGlowScriptsTest : public ScriptRowsTest {};

TEST_F(BodyGlowScriptsTest, BodyGlowByLevel) {
  struct Case {
    int32_t id;
    float size;
    int slot;
  };
  for (const Case c : {Case{334, 50, 0}, Case{475, 130, 1}, Case{484, 40, 1}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    Tick(e);
    const auto made = Primitives(PRIM_BODY_GLOW);
    ASSERT_EQ(made.size(), 1u) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_size, c.size) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_texSlot, c.slot) << c.id;
    EXPECT_EQ(made[0]->m_texFrameCount, 2);
    EXPECT_EQ(made[0]->m_renderFlags & RF_OVERLAY, RF_OVERLAY);
    EXPECT_EQ(LiveParts(*made[0]), 1);
    EXPECT_EQ(e->m_pos.y, owner->m_pos.y - 9);
    Clear();
  }
}

TEST_F(BodyGlowScriptsTest, PoisonMistStartsOver) {
  EffectObject* e = Start(335);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(MadeOn(e, PRIM_POISON_FOG, 5), std::vector<int32_t>{0});
  e->m_frame = 99999998;
  e->m_duration = 99999999;
  // The first tick starts at 99999998, goes back to 0 and makes the opening fog again, leaving the
  // frame at 1; the second leaves it at 2. The entry shows the frame as it was before the tick.
  EXPECT_EQ(MadeOn(e, PRIM_POISON_FOG, 2), std::vector<int32_t>{99999998});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_frame, 2);
  EXPECT_EQ(e->m_duration, 99999999);
}

TEST_F(BodyGlowScriptsTest, WhiteLightsOnTheirFrame) {
  struct Case {
    int32_t id;
    size_t lights, sparkles;
    int32_t frame;
  };
  for (const Case c : {Case{411, 30, 4, 35}, Case{462, 30, 0, 0}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    // Long enough for effect 411 to reach frame 35, where its lights are made.
    e->m_duration = 100;
    const auto lights = MadeOn(e, PRIM_EVADE_LIGHT, 40);
    EXPECT_EQ(lights, std::vector<int32_t>(c.lights, c.frame)) << c.id;
    const auto sparkles = Primitives(PRIM_WHITELIGHT);
    ASSERT_EQ(sparkles.size(), c.sparkles) << c.id;
    // The four sparkle pictures each keep to their quarter.
    for (size_t n = 0; n < sparkles.size(); ++n)
      for (const PrimitivePart& part : sparkles[n]->m_parts) {
        // Sparkle n keeps its parts' tilts from 90 * n up to, but not including, 90 * n + 90; for
        // n = 2 that is 180 to 269.
        EXPECT_GE(part.m_tilt, 90 * int(n));
        EXPECT_LT(part.m_tilt, 90 * int(n) + 90);
      }
    const int live = c.id == 411 ? 1 : 4;
    for (const EffectPrimitive* p : Primitives(PRIM_EVADE_LIGHT)) EXPECT_EQ(LiveParts(*p), live);
    Clear();
  }
}

TEST_F(BodyGlowScriptsTest, StoneSpikesUnderAShortShake) {
  EffectObject* e = Start(522);
  ASSERT_NE(e, nullptr);
  e->m_duration = 10;
  Tick(e);
  const auto made = Primitives(PRIM_STONE_SPIKE);
  ASSERT_EQ(made.size(), 4u);
  for (const EffectPrimitive* p : made) {
    EXPECT_EQ(p->m_fadeOutFrame, 0);
    // Pitch and size may vary from spike to spike, so they are checked as ranges whose upper ends
    // are excluded.
    EXPECT_GE(p->m_pitch, 60);
    EXPECT_LT(p->m_pitch, 100);
    EXPECT_GE(p->m_size, 3.0f);
    EXPECT_LT(p->m_size, 3.5f);
  }
  // Four spikes are made, yet the shake comes once for the whole effect.
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0].kind, 1);
}

}  // namespace
