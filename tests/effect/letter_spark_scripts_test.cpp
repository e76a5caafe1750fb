// Letter pictures, sparks and electric arcs: the two halves of the letter words and their delays,
// the spark windows and rows, the sparks flying back from the target, the arcs' directions, the
// whirlwind turn of the owner and the tint of the white flash given back when the effect goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "actor/actor_messages.h"
#include "effect/primitives/primitive_part.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// Drives effect scripts by id and checks the primitives they leave behind. Each test starts an
// effect, usually sets its duration or target before the first tick because scripts can act on
// frame 0, then ticks it and reads the parts. A primitive made on the last tick has not been
// updated yet, so its parts still show their starting values. Clear() between cases matters, since
// the counts and indexes into Primitives() assume that nothing is left from the previous effect.
class LetterSparkScriptsTest : public ScriptRowsTest {};

TEST_F(LetterSparkScriptsTest, LetterWordsInTwoHalves) {
  struct Case {
    int32_t id;
    float size, first, step;
    int variant;
  };
  for (const Case c : {Case{328, 18, 6, 12, 0}, Case{510, 24, 8, 16, 3}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    // The script must replace this value with its own: 350 is expected after the run.
    e->m_duration = 40;
    EXPECT_EQ(MadeOn(e, PRIM_LETTERS, 30), (std::vector<int32_t>{1, 21})) << c.id;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_duration, 350) << c.id;
    EXPECT_EQ(Primitives(PRIM_BEGINSPELL_RING).size(), 2u) << c.id;
    // Made on frame 1 and updated since; the second half waits 40 frames for its first letter.
    auto made = Primitives(PRIM_LETTERS);
    ASSERT_EQ(made.size(), 2u);
    // The 30 ticks cover frames 0 to 29. This half is made on frame 21 and updated on frames 22 to
    // 29, which gives the 8 added to each starting age.
    EXPECT_EQ(made[1]->m_parts[0].m_age, -40 + 8);
    EXPECT_EQ(made[1]->m_parts[2].m_age, -80 + 8);
    Clear();
    // The halves as filled, before their first update.
    e = Start(489);
    ASSERT_NE(e, nullptr);
    current = e;
    for (int32_t frame : {1, 21}) {
      e->m_frame = frame;
      // Called directly with the frame set by hand, so no update runs between filling the parts
      // and checking them. The second argument picks the look: 0 matches the values of effect 328,
      // 1 those of 510.
      GetScriptedEffects().PlayAsuraLetters(*e, c.id == 328 ? 0 : 1);
    }
    made = Primitives(PRIM_LETTERS);
    ASSERT_EQ(made.size(), 2u);
    for (int half = 0; half < 2; ++half) {
      const EffectPrimitive& p = *made[half];
      EXPECT_EQ(p.m_texFrameCount, 3);
      EXPECT_EQ(p.m_duration, e->m_duration);
      EXPECT_EQ(LiveParts(p), 3);
      for (int k = 0; k < 3; ++k) {
        const PrimitivePart& part = p.m_parts[k];
        EXPECT_EQ(part.m_size, c.size);
        EXPECT_EQ(part.m_variant, c.variant);
        EXPECT_EQ(part.m_texSlot, k);
        const float side = half == 0 ? -1.0f : 1.0f;
        // The halves mirror each other around 0. For 328 the first half sits at -6, -18, -30 and
        // the second at 6, 18, 30.
        EXPECT_EQ(part.m_param[0], side * (c.first + c.step * float(k))) << c.id << " " << k;
      }
    }
    for (int k = 0; k < 3; ++k) {
      // Ages start negative as a delay, and the two halves count in opposite directions so that
      // the letters begin one by one from -30 to 30. The first half, made on frame 1, reaches age
      // 0 on frames 41, 21 and 1 for k = 0, 1, 2. The second, made on frame 21, does so on frames
      // 61, 81 and 101.
      EXPECT_EQ(made[0]->m_parts[k].m_age, -40 + 20 * k);
      EXPECT_EQ(made[1]->m_parts[k].m_age, -40 - 20 * k);
    }
    Clear();
  }
}

TEST_F(LetterSparkScriptsTest, SoulLettersReadSoulThenLink) {
  EffectObject* e = Start(503);
  ASSERT_NE(e, nullptr);
  e->m_duration = 200;
  // 22 ticks are just enough to include frame 21, when the second half is made.
  EXPECT_EQ(MadeOn(e, PRIM_LETTERS, 22), (std::vector<int32_t>{1, 21}));
  const auto made = Primitives(PRIM_LETTERS);
  ASSERT_EQ(made.size(), 2u);
  for (const EffectPrimitive* p : made) {
    EXPECT_EQ(p->m_texFrameCount, 4);
    EXPECT_EQ(LiveParts(*p), 4);
  }
  // The slot of the leftmost letter is the last one in both halves.
  for (int k = 0; k < 4; ++k) {
    // Both halves step down by 6 here, unlike the mirrored words above: -4 to -22, then 22 to 4.
    EXPECT_EQ(made[0]->m_parts[k].m_param[0], -4.0f - 6.0f * float(k));
    EXPECT_EQ(made[1]->m_parts[k].m_param[0], 22.0f - 6.0f * float(k));
    EXPECT_EQ(made[0]->m_parts[k].m_variant, 2);
  }
}

TEST_F(LetterSparkScriptsTest, SparkWindows) {
  struct Case {
    int32_t id, kind;
    // One entry for each primitive made, so a frame appears twice when two are made on it.
    std::vector<int32_t> frames;
  };
  const std::vector<Case> cases = {
      {428, PRIM_WHITE_PULSE, {}},
      {434, PRIM_WHITE_PULSE, {0, 1}},
      {431, PRIM_WHITE_PULSE, {0, 1, 2, 3, 4}},
      {429, PRIM_WHITE_PULSE, {6, 7, 8, 9}},
      {430, PRIM_WHITE_PULSE, {0, 1, 2}},
      {330, PRIM_WHITE_FLASH, {0, 1, 2, 3}},
      {432, PRIM_ELECTRIC, {20, 20, 21, 21, 22, 22, 23, 23}},
      {433, PRIM_ELECTRIC_2, {0, 0}},
      {456, PRIM_FLYING_QUAD, {0, 2, 4, 6, 8, 10}},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    e->m_duration = 100;
    // 12 ticks reach frame 11, while 432 needs 26 to pass its window of 20 to 23. For 456 the list
    // shows the rhythm of every second frame, not where it ends.
    EXPECT_EQ(MadeOn(e, c.kind, 12 + 14 * (c.id == 432)), c.frames) << c.id;
    Clear();
  }
}

TEST_F(LetterSparkScriptsTest, KindOneSparksStartTenStepsAlong) {
  EffectObject* e = Start(434);
  ASSERT_NE(e, nullptr);
  Tick(e);
  const auto made = Primitives(PRIM_WHITE_PULSE);
  ASSERT_EQ(made.size(), 1u);
  for (const PrimitivePart& part : made[0]->m_parts) {
    EXPECT_EQ(part.m_pos2.y, 3.0f);
    EXPECT_EQ(part.m_param[0], 60);
    EXPECT_EQ(part.m_param[1], 60);
    // Entries 2 and 3 trail the leading 60 by 6 and 12.
    EXPECT_EQ(part.m_param[2], 54);
    EXPECT_EQ(part.m_param[3], 48);
    EXPECT_EQ(part.m_param[4], 0);
    EXPECT_LE(part.m_age, 0);
    // The starting delay varies from part to part, so only its range of 0 to 10 frames is checked.
    EXPECT_GE(part.m_age, -10);
    EXPECT_EQ(part.m_angle, 1);
  }
}

TEST_F(LetterSparkScriptsTest, SparksFlyBackFromTheTargetWithinSixtyDegrees) {
  struct Case {
    vector3d target;
    int back;  // the heading from the target to the effect
  };
  // The owner stands at (30, 0, 40); a heading near 0 must wrap into 300-359 and 0-60.
  for (const Case c : {Case{{-70, 0, 40}, 0}, Case{{130, 0, 40}, 180}, Case{{30, 0, -60}, 90}}) {
    // The directions vary between runs, so each target is tried several times.
    for (int run = 0; run < 8; ++run) {
      EffectObject* e = Start(430);
      ASSERT_NE(e, nullptr);
      Place(e, c.target);
      Tick(e);
      for (const EffectPrimitive* p : Primitives(PRIM_WHITE_PULSE))
        for (const PrimitivePart& part : p->m_parts) {
          EXPECT_GE(part.m_tilt, 0);
          EXPECT_LT(part.m_tilt, 360);
          // Takes the shorter way round the circle: a tilt of 350 against a heading of 0 differs
          // by 350, which folds to 10.
          int d = std::abs(part.m_tilt - c.back) % 360;
          if (d > 180) d = 360 - d;
          EXPECT_LE(d, 60) << c.back << " " << part.m_tilt;
        }
      Clear();
    }
  }
}

TEST_F(LetterSparkScriptsTest, ArcsTurnByQuartersAndFaceTheTarget) {
  EffectObject* e = Start(432);
  ASSERT_NE(e, nullptr);
  e->m_duration = 100;
  // Ends on frame 20, the first frame of the window, so only the first pair of arcs exists.
  Ticks(e, 21);
  const auto arcs = Primitives(PRIM_ELECTRIC);
  ASSERT_EQ(arcs.size(), 2u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(arcs[0]->m_parts[k].m_tilt, 45 * k);
    // Continues from the first arc's 0 to 135 with 180 to 315, so the pair covers the full circle
    // in steps of 45.
    EXPECT_EQ(arcs[1]->m_parts[k].m_tilt, 180 + 45 * k);
  }
  Clear();
  e = Start(433);
  ASSERT_NE(e, nullptr);
  Place(e, {30, 0, 140});  // straight along +z from the owner
  Tick(e);
  const int16_t toTarget = prim::HeadingTo(0, 100);
  EXPECT_NEAR(toTarget, 90, 1);
  const auto made = Primitives(PRIM_ELECTRIC_2);
  ASSERT_EQ(made.size(), 2u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(made[0]->m_parts[k].m_tilt, toTarget);
    EXPECT_EQ(made[0]->m_parts[k].m_param[0], k % 2 ? 180.0f : 0.0f);
  }
}

TEST_F(LetterSparkScriptsTest, WhirlwindKicksTurnTheOwnerFourteenDegreesAFrame) {
  struct Case {
    int32_t id;
    // Wrapped into one turn: 200 + 48 * 14 = 872, which is 152 after two full turns, and 200 + 51
    // * 14 = 914, which is 194.
    float heading;  // after 60 frames from 200
  };
  // 48 turns for 435 (frames 0-47), 51 for 459 (0-50), none for 460.
  for (const Case c : {Case{435, 152}, Case{459, 194}, Case{460, 200}}) {
    // The owner outlives each effect, so its heading is set again for every case.
    owner->m_heading = 200;
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    e->m_duration = 100;
    Ticks(e, 60);
    EXPECT_FLOAT_EQ(owner->m_heading, c.heading) << c.id;
    ASSERT_EQ(Primitives(PRIM_WHIRLWIND).size(), 1u);
    EXPECT_EQ(Primitives(PRIM_WHIRLWIND)[0]->m_parts[0].m_texSlot, 10);
    Clear();
  }
}

TEST_F(LetterSparkScriptsTest, WhiteFlashTintGivenBackWhenTheEffectGoes) {
  struct Case {
    int ticks;
    bool tinted;
  };
  // Removed before, inside and after its window of frames 10 to 20.
  for (const Case c : {Case{5, false}, Case{15, true}, Case{25, true}}) {
    // A distinct starting colour shows that the owner's own value comes back, not some fixed
    // default.
    owner->m_color = 0xFF80A0C0u;
    EffectObject* e = Start(376);
    ASSERT_NE(e, nullptr);
    e->m_duration = 100;
    Ticks(e, c.ticks);
    // After 25 ticks the window is over but the tint is still on: removing the effect gives the
    // colour back, not the end of the window.
    EXPECT_EQ(owner->m_color != 0xFF80A0C0u, c.tinted) << c.ticks;
    Clear();
    EXPECT_EQ(owner->m_color, 0xFF80A0C0u) << c.ticks;
  }
}

}  // namespace
