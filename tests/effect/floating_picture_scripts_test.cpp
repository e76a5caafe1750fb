// Floating pictures, gemstones and ground marks: the billboard and dust sizes from the emitter's
// first parameter (unusable values take the fallback), the texture sets, the safety-line sparks
// by kind (none for kinds past 4), the floating icons' trail, and the ground pictures' rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// The table tests call one script function straight on an effect prepared by WithParam and then
// read the primitives it made. Clear() ends each pass, so the next one again finds exactly one
// primitive of its kind.
class FloatingPictureScriptsTest : public ScriptRowsTest {
 protected:
  // An effect at frame 0 whose emitter passed `p` first.
  EffectObject* WithParam(float p) {
    EffectObject* e = Start(489);
    EXPECT_NE(e, nullptr);
    current = e;
    e->m_frame = 0;
    e->m_param[0] = p;
    return e;
  }
};

// NaN compares false with everything, so a plain test for p <= 0 or p > limit would let it
// through, and infinity passes a test for positive numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(FloatingPictureScriptsTest, BillboardSizesFromTheEmitter) {
  struct Case {
    int32_t kind;
    float p, size;
  };
  // Kind 17 scales a usable parameter: 10 gives 10 * 0.9 * 0.85 = 7.65, while 0, -4, NaN, infinity
  // and 5000 all give 9.5 * 0.85 = 8.075. Kind 14 takes 12 unchanged and turns 0 into 30.
  const Case cases[] = {
      {17, 10, 10 * 0.9f * 0.85f}, {17, 0, 9.5f * 0.85f},  {17, -4, 9.5f * 0.85f},
      {17, kNaN, 9.5f * 0.85f},    {17, kInf, 9.5f * 0.85f}, {17, 5000, 9.5f * 0.85f},
      {14, 0, 30},                 {14, 12, 12},           {10, 100, 70},
      {13, 2, 6},                  {18, -1, 9},            {1, 50, 8},
      {7, 50, 5},
  };
  for (const Case& c : cases) {
    EffectObject* e = WithParam(c.p);
    GetScriptedEffects().SpawnPictureBillboard(*e, "effect\\glow02.bmp", c.kind);
    const auto made = Primitives(PRIM_PICTURE_BILLBOARD);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FLOAT_EQ(made[0]->m_parts[0].m_size, c.size) << c.kind << " " << c.p;
    EXPECT_EQ(LiveParts(*made[0]), 1);
    EXPECT_EQ(made[0]->m_parts[0].m_variant, c.kind == 4 ? 1 : c.kind);
    Clear();
  }
}

TEST_F(FloatingPictureScriptsTest, DustAndTorchSizesAndPictures) {
  struct Case {
    int32_t kind;
    float p, size;
    int textures;
  };
  // A usable parameter is the size itself (35), while 0, -3, NaN and infinity give 20. Kind 0 has
  // 9 textures and alpha 100, against 13 and 130 for kinds 1 to 3.
  for (const Case c : {Case{0, 0, 20, 9}, Case{0, -3, 20, 9}, Case{1, 35, 35, 13},
                       Case{2, kNaN, 20, 13}, Case{3, kInf, 20, 13}}) {
    EffectObject* e = WithParam(c.p);
    GetScriptedEffects().SpawnDustClouds(*e, c.kind);
    const auto made = Primitives(PRIM_DUST_CLOUD);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_parts[0].m_size, c.size) << c.kind << " " << c.p;
    EXPECT_EQ(made[0]->m_texFrameCount, c.textures);
    ASSERT_EQ(int(made[0]->m_textures.size()), c.textures);
    for (const CTexture* t : made[0]->m_textures) EXPECT_NE(t, nullptr);
    EXPECT_EQ(made[0]->m_parts[0].m_alpha, c.kind == 0 ? 100 : 130);
    Clear();
  }
}

TEST_F(FloatingPictureScriptsTest, SafetyLineSparksByKind) {
  struct Case {
    int32_t kind;
    int live;
    int16_t alpha;
  };
  // The primitive is made even for kinds 5 and -1; only its parts stay off.
  for (const Case c : {Case{0, 4, 15}, Case{1, 4, 50}, Case{2, 4, 50}, Case{3, 2, 100},
                       Case{4, 2, 100}, Case{5, 0, 0}, Case{-1, 0, 0}}) {
    EffectObject* e = WithParam(0);
    GetScriptedEffects().PlaySafeline2(*e, "effect\\safeline.bmp", c.kind);
    const auto made = Primitives(PRIM_SAFELINE_GLOW);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(LiveParts(*made[0]), c.live) << c.kind;
    for (const PrimitivePart& part : made[0]->m_parts)
      if (part.m_active == 1) EXPECT_EQ(part.m_alpha, c.alpha) << c.kind;
    if (c.kind == 1 || c.kind == 2)
      for (int k = 0; k < 2; ++k) {
        const PrimitivePart& part = made[0]->m_parts[k];
        // The start mirrors the offset: an offset of 2 puts the part at x -2. An offset of 0
        // passes as well, since 0 equals -0.
        EXPECT_EQ(part.m_pos.x, -part.m_offset.x);
        EXPECT_EQ(part.m_pos.z, 3);
        EXPECT_LE(std::abs(part.m_offset.x), 3);
      }
    Clear();
  }
}

TEST_F(FloatingPictureScriptsTest, FloatingIconsByKind) {
  struct Case {
    int32_t kind;
    int live;
    float size;
    int colorMode;
  };
  // In this table only kind 2 has four live parts, the head and three copies; the others show the
  // head alone.
  for (const Case c : {Case{2, 4, 3, 2}, Case{1, 1, 5, 2}, Case{4, 1, 15, 2}, Case{5, 1, 3, 4},
                       Case{9, 1, 1.5f, 9}, Case{8, 1, 3, 2}}) {
    EffectObject* e = WithParam(0);
    GetScriptedEffects().SpawnFloatingIcons(*e, "effect\\zz.bmp", c.kind);
    const auto made = Primitives(PRIM_FLOATING_ICON);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(LiveParts(*made[0]), c.live) << c.kind;
    EXPECT_EQ(made[0]->m_parts[0].m_size, c.size) << c.kind;
    EXPECT_EQ(made[0]->m_parts[0].m_colorMode, c.colorMode) << c.kind;
    EXPECT_EQ(made[0]->m_parts[0].m_alpha, 200);
    Clear();
  }
}

TEST_F(FloatingPictureScriptsTest, GroundPicturesFootprintsAndMarks) {
  EffectObject* e = WithParam(0);
  const vector3d target{725, 0, 0};  // a footprint's heading rides in the target's x
  // The target has to be in place before SpawnFootprint runs, because the heading is taken from it
  // there.
  Place(e, target);
  GetScriptedEffects().SpawnFootprint(*e, "effect\\foot_l2.tga", 1);
  GetScriptedEffects().SpawnGroundMark(*e, "effect\\ring_white.tga", 2);
  GetScriptedEffects().SpawnGroundPicture(*e, "effect\\hanmoon1.tga", 3);
  const auto foot = Primitives(PRIM_FOOTPRINT), mark = Primitives(PRIM_GROUND_MARK),
             picture = Primitives(PRIM_GROUND_PICTURE);
  ASSERT_EQ(foot.size(), 1u);
  ASSERT_EQ(mark.size(), 1u);
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(foot[0]->m_renderFlags, RF_TRANSPARENT);
  // For these ground kinds m_size is a colour code, not a radius: the ground quad tests draw 100
  // as two additive white copies and 111 as one additive copy in 0x3737FF.
  EXPECT_EQ(foot[0]->m_size, 100);
  // 725 is two full turns plus 5, so the heading is wrapped to 725 - 720 = 5.
  EXPECT_EQ(foot[0]->m_parts[0].m_heading, 5);
  EXPECT_EQ(mark[0]->m_parts[0].m_angle, 29999);
  EXPECT_EQ(mark[0]->m_parts[0].m_param[1], 2.5f);
  EXPECT_EQ(picture[0]->m_size, 111);
  EXPECT_EQ(picture[0]->m_parts[0].m_heading, 225);
  EXPECT_EQ(picture[0]->m_parts[0].m_alpha, 250);
}

TEST_F(FloatingPictureScriptsTest, DoubleBandRimsKeepOneTurn) {
  EffectObject* e = Start(374);
  ASSERT_NE(e, nullptr);
  Tick(e);
  const auto made = Primitives(PRIM_BAND_90);
  ASSERT_EQ(made.size(), 2u);
  // The two bands start 15 either side of 2400. The angles are kept unwrapped: 2415 is six turns
  // plus 255.
  EXPECT_EQ(made[0]->m_parts[0].m_angle, 2415);
  EXPECT_EQ(made[1]->m_parts[0].m_angle, 2385);
  for (const EffectPrimitive* p : made) {
    EXPECT_EQ(LiveParts(*p), 4);
    // The last part stands at 2415 in both bands, so the shift of -30 seen in the second band's
    // part 0 must not reach it.
    EXPECT_EQ(p->m_parts[3].m_angle, 2415);
  }
  EXPECT_FLOAT_EQ(made[1]->m_parts[3].m_size, 53.2f + 26.6f);
}

}  // namespace
