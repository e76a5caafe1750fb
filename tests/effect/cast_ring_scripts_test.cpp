// The casting rings and bands: the casting ring's kinds and its stagger for short effects, the
// colour ring's two kinds, the heart of small rings, the providence and ring-231 variants, the
// waves, and a check over every band these effects make (arcs the band renders finish, every
// texture entry set).
#include <gtest/gtest.h>

#include <string>

#include "effect/primitives/primitive_part.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"
#include "session/tables/code_page_text.h"

namespace {

using qftest::ScriptRowsTest;

// Every effect id whose bands these scripts make.
constexpr int32_t kCastRingIds[] = {12,  54,  55,  56,  57,  58,  59,  172, 173, 174, 175, 176,
                                    177, 178, 179, 222, 223, 225, 231, 236, 237, 238, 239, 240,
                                    241, 247, 248, 252, 259, 260, 261, 263, 280, 285, 304, 342,
                                    343, 367, 441, 454, 488, 514, 537, 564, 620};

// Two ways of testing share this fixture: At0 gives a bare effect so that one Play routine can be
// called with chosen arguments, while Start and Ticks run a real effect id through its own step.
// Both then inspect the bands through Primitives. Tests that loop over cases call Clear after each
// one, because the exact counts they assert would otherwise include the bands of the case before.
class CastRingScriptsTest : public ScriptRowsTest {
 protected:
  // An effect at frame 0 lasting `duration` frames, for calling a routine directly.
  EffectObject* At0(int32_t duration) {
    EffectObject* e = Start(489);  // an id whose step does nothing
    EXPECT_NE(e, nullptr);
    e->m_frame = 0;
    e->m_duration = duration;
    current = e;
    return e;
  }
};

// The kind picks both the ring's size and the height of its first part. The other three parts
// follow from the first: each is one lower and 45 fainter. Kind 1 gives heights 20, 19, 18, 17.
TEST_F(CastRingScriptsTest, CastRingSizeAndHeightsByKind) {
  struct Case {
    int32_t kind;
    float size, firstHeight;
  };
  // Kinds 2, 22 and 7 share size 5 and differ only in height, so both columns are needed to tell
  // them apart.
  for (const Case c : {Case{1, 8, 20}, Case{2, 5, 25}, Case{22, 5, 15}, Case{7, 5, 20},
                       Case{3, 10, 20}, Case{6, 12, 20}}) {
    // 100 frames is well above the limit for staggering, so the parts start at age 0 with their
    // full alpha.
    EffectObject* e = At0(100);
    GetScriptedEffects().PlayCastRing(*e, 45, "effect\\ring_yellow.tga", c.kind);
    const auto made = Primitives(PRIM_BEGINSPELL_RING);
    ASSERT_EQ(made.size(), 1u) << c.kind;
    const EffectPrimitive& p = *made[0];
    EXPECT_EQ(p.m_size, c.size) << c.kind;
    EXPECT_EQ(p.m_renderFlags, 5);
    EXPECT_EQ(p.m_duration, 100);
    // The parts start a quarter turn apart, beginning at 180 and wrapping to 0 after 270.
    const int16_t starts[4] = {180, 270, 0, 90};
    for (int i = 0; i < 4; ++i) {
      const PrimitivePart& part = p.m_parts[i];
      EXPECT_EQ(part.m_active, 1);
      EXPECT_EQ(part.m_height, c.firstHeight - float(i)) << c.kind << " part " << i;
      EXPECT_EQ(part.m_heading, starts[i]);
      // The alpha argument is that of the last part: 45 gives 180, 135, 90, 45.
      EXPECT_EQ(part.m_alpha, 45 + 135 - 45 * i) << c.kind;
      EXPECT_EQ(part.m_age, 0);
      // On this ring the part's angle field carries the kind number itself.
      EXPECT_EQ(part.m_angle, c.kind);
      EXPECT_EQ(part.m_size, 4.1f);
      EXPECT_EQ(part.m_tilt, 80);
    }
    Clear();
  }
}

TEST_F(CastRingScriptsTest, ShortCastRingStartsItsBandsOneAfterAnother) {
  struct Case {
    int32_t duration, after;
    bool staggered;
  };
  // The duration is raised to 56 first: 56 to 60 stagger, 61 and up do not.
  for (const Case c : {Case{10, 56, true}, Case{60, 60, true}, Case{61, 61, false},
                       Case{400, 400, false}}) {
    EffectObject* e = At0(c.duration);
    GetScriptedEffects().PlayCastRing(*e, 25, "effect\\ring_white.tga", 0);
    // The raised duration is written back to the effect as well as given to the ring, so the two
    // end together.
    EXPECT_EQ(e->m_duration, c.after);
    const auto made = Primitives(PRIM_BEGINSPELL_RING);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_duration, c.after);
    for (int i = 0; i < 4; ++i) {
      const PrimitivePart& part = made[0]->m_parts[i];
      // Staggered parts start at ages 0, -5, -10 and -15 with alpha 0; otherwise all start at age
      // 0 with alphas 160, 115, 70, 25.
      EXPECT_EQ(part.m_age, c.staggered ? -5 * i : 0) << c.duration << " part " << i;
      EXPECT_EQ(part.m_alpha, c.staggered ? 0 : 25 + 135 - 45 * i) << c.duration;
    }
    Clear();
  }
}

// These ids run through their own step, which must place both rings on the first update and add
// none on the next three.
TEST_F(CastRingScriptsTest, CastRingCallersPlaceTwoRings) {
  struct Case {
    int32_t id;
    float size;
    int wavesAt0;
  };
  for (const Case c : {Case{12, 8, 1}, Case{58, 5, 1}, Case{441, 4, 1}, Case{454, 12, 1},
                       Case{367, 5, 0}, Case{342, 10, 1}, Case{564, 10, 1}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    // Set before the first update, since the rings take their duration then; 100 also avoids the
    // stagger, which would zero the alphas checked below.
    e->m_duration = 100;
    Ticks(e, 1);
    const auto made = Primitives(PRIM_BEGINSPELL_RING);
    ASSERT_EQ(made.size(), 2u) << c.id;
    // The last part's alpha equals the argument passed in, so 45 and 25 identify the two rings and
    // their order.
    EXPECT_EQ(made[0]->m_parts[3].m_alpha, 45) << c.id;
    EXPECT_EQ(made[1]->m_parts[3].m_alpha, 25) << c.id;
    for (const EffectPrimitive* p : made) EXPECT_EQ(p->m_size, c.size) << c.id;
    Ticks(e, 3);
    EXPECT_EQ(Primitives(PRIM_BEGINSPELL_RING).size(), 2u) << c.id;
    EXPECT_EQ(int(WaveFrames("effect\\EF_BeginSpell.wav").size()), c.wavesAt0) << c.id;
    for (int32_t f : WaveFrames("effect\\EF_BeginSpell.wav")) EXPECT_EQ(f, 0);
    Clear();
  }
  // 441's wave comes from 100 above the effect.
  EffectObject* e = Start(441);
  Ticks(e, 1);
  ASSERT_EQ(kit.sounds.size(), 1u);
  // Up is negative y here, so a height of 100 reads as -100.
  EXPECT_EQ(kit.sounds[0].y, -100);
}

TEST_F(CastRingScriptsTest, ColourRingKinds) {
  struct Case {
    int32_t colour, kind;
    float size;
  };
  // 33 selects the second ring type and size 0; the colour is read as a signed byte.
  for (const Case c : {Case{33, PRIM_SPELL_RING_2, 0}, Case{0, PRIM_SPELL_RING, 0},
                       Case{3, PRIM_SPELL_RING, 3}, Case{33 + 256, PRIM_SPELL_RING_2, 0},
                       Case{255, PRIM_SPELL_RING, -1}}) {
    EffectObject* e = At0(20);
    // Only the low byte of the colour counts: 33 + 256 = 289 acts as 33, and 255 becomes -1, which
    // is also the size. The duration of 20 is raised to 70.
    GetScriptedEffects().PlayColourRing(*e, "effect\\ring_blue.tga", c.colour);
    EXPECT_EQ(e->m_duration, 70) << c.colour;
    const auto made = Primitives();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_primitiveId, c.kind) << c.colour;
    EXPECT_EQ(made[0]->m_size, c.size) << c.colour;
    EXPECT_EQ(made[0]->m_duration, 70);
    EXPECT_EQ(made[0]->m_parts[3].m_spin, 360);
    EXPECT_EQ(made[0]->m_parts[3].m_height, 250);
    EXPECT_EQ(made[0]->m_parts[0].m_spin, 315);
    Clear();
  }
}

TEST_F(CastRingScriptsTest, HeartOfTwentySmallRingsAtTheListedOffsets) {
  // Listed in the order the rings are made, once around the outline. The two sides are not exact
  // mirrors: x is -3.51 on one and 3.78 on the other, and the same 0.27 separates every such pair,
  // so neither side can be derived by flipping the sign.
  const float offsets[20][2] = {{0, 9.99f},       {-3.51f, 11.88f}, {-7.83f, 12.96f},
                                {-12.42f, 11.34f}, {-15.12f, 7.02f}, {-15.39f, 1.62f},
                                {-13.77f, -3.24f}, {-10.8f, -7.02f}, {-6.75f, -10.26f},
                                {-2.7f, -12.69f},  {0, -16.2f},      {2.97f, -12.69f},
                                {7.02f, -10.26f},  {11.07f, -7.02f}, {14.04f, -3.24f},
                                {15.66f, 1.62f},   {15.39f, 7.02f},  {12.69f, 11.34f},
                                {8.1f, 12.96f},    {3.78f, 11.88f}};
  EffectObject* e = Start(343);
  ASSERT_NE(e, nullptr);
  e->m_duration = 90;
  Ticks(e, 5);
  const auto made = Primitives(PRIM_BAND_110);
  ASSERT_EQ(made.size(), 20u);
  EXPECT_EQ(WaveFrames("effect\\EF_BeginSpell.wav"), std::vector<int32_t>{0});
  for (size_t n = 0; n < 20; ++n) {
    const EffectPrimitive& p = *made[n];
    EXPECT_EQ(p.m_size, 10);
    EXPECT_EQ(LiveParts(p), 2);
    for (int i = 0; i < 2; ++i) {
      const PrimitivePart& part = p.m_parts[i];
      EXPECT_EQ(part.m_pos.x, offsets[n][0]) << n;
      EXPECT_EQ(part.m_pos.z, offsets[n][1]) << n;
      // The y field holds a marker value here, not a height.
      EXPECT_EQ(part.m_pos.y, prim::kCameraOffsetMark);
      // The age at which the ring starts to fade, 65 for this 90-frame effect.
      EXPECT_EQ(part.m_angle, 65);
      EXPECT_EQ(part.m_settled[0], 33);
      EXPECT_EQ(part.m_settled[20], 33);
    }
    EXPECT_EQ(p.m_parts[0].m_size, 2.3f);
    EXPECT_EQ(p.m_parts[1].m_height, 25);
  }
  Clear();
  // An endless heart fades its rings at the longest age a part holds.
  e = At0(99999999);
  // A single call makes a single ring, so the full heart takes twenty.
  GetScriptedEffects().PlayEffect343(*e, "effect\\ring_red.tga", 1, 2);
  ASSERT_EQ(Primitives(PRIM_BAND_110).size(), 1u);
  // The fade age is derived from the duration, and 99999999 does not fit the part's 16-bit field,
  // so it must be capped instead of wrapping.
  EXPECT_EQ(Primitives(PRIM_BAND_110)[0]->m_parts[0].m_angle, INT16_MAX);
}

TEST_F(CastRingScriptsTest, ProvidenceAndRing231Variants) {
  struct Case {
    bool providence;
    int32_t arg;
    int live;
    float size;
  };
  // Providence fills its bands for variant 0 only; ring 231 keeps the primitive's own size
  // above kind 3.
  for (const Case c : {Case{true, 0, 4, 5}, Case{true, 1, 0, 5}, Case{true, -7, 0, 5},
                       Case{false, 0, 4, 4}, Case{false, 1, 4, 4}, Case{false, 2, 4, 7},
                       Case{false, 3, 4, 6}, Case{false, 4, 4, 1}, Case{false, -1, 4, 1}}) {
    EffectObject* e = At0(300);
    if (c.providence)
      GetScriptedEffects().PlayProvidence(*e, "effect\\ring_yellow.tga", c.arg);
    else
      GetScriptedEffects().PlayEffect231(*e, "effect\\ring_blue.tga", c.arg);
    const auto made = Primitives(PRIM_PROVIDENCE_RING);
    ASSERT_EQ(made.size(), 1u);
    // A providence variant other than 0 still creates its primitive at size 5, just with no live
    // parts.
    EXPECT_EQ(LiveParts(*made[0]), c.live) << c.providence << " " << c.arg;
    EXPECT_EQ(made[0]->m_size, c.size) << c.providence << " " << c.arg;
    if (!c.providence)
      for (int i = 0; i < 4; ++i) {
        // Ages are 0, 30, 60 and 90.
        EXPECT_EQ(made[0]->m_parts[i].m_age, 30 * i);
        // Kind 1 starts at 11 and the others at 2, each part adding 0.5: 11, 11.5, 12, 12.5.
        // Halves are exact in a float, so plain equality holds.
        EXPECT_EQ(made[0]->m_parts[i].m_size, (c.arg == 1 ? 11 : 2) + 0.5f * float(i));
      }
    Clear();
  }
}

TEST_F(CastRingScriptsTest, EveryBandFinishesItsArcAndHasItsTextures) {
  // An id missing from the list is not checked, so a new ring effect has to be added there.
  for (int32_t id : kCastRingIds) {
    EffectObject* e = Start(id);
    ASSERT_NE(e, nullptr) << id;
    Ticks(e, 8);
    const auto made = Primitives();
    EXPECT_FALSE(made.empty()) << id;
    for (const EffectPrimitive* p : made) {
      // These two kinds need only 10 in the spin field for a finished arc; the rest need 20.
      const bool render2 = p->m_primitiveId == PRIM_SPINNING_RING ||
                           p->m_primitiveId == PRIM_BAND_110;
      for (const PrimitivePart& part : p->m_parts)
        if (part.m_active == 1) EXPECT_GE(part.m_spin, render2 ? 10 : 20) << id;
      // The length check catches a list shorter than the frame count, and the loop after it
      // catches an entry left null.
      EXPECT_EQ(int(p->m_textures.size()), p->m_texFrameCount) << id;
      for (const CTexture* t : p->m_textures) EXPECT_NE(t, nullptr) << id;
    }
    Clear();
  }
}

TEST_F(CastRingScriptsTest, RingWavesPlayOnceOnFrameZero) {
  struct Case {
    int32_t id;
    const char* wave;
  };
  for (const Case c : {Case{537, "effect\\EF_FireWall.wav"},
                       Case{304, "effect\\EF_Teleportation.wav"}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    Ticks(e, 6);
    // Comparing the whole list proves both points at once: a repeat would add an entry, and a late
    // start would change the 0.
    EXPECT_EQ(WaveFrames(c.wave), std::vector<int32_t>{0}) << c.id;
    Clear();
  }
}

}  // namespace
