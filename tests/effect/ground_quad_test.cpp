// Ground quads (magic circles, sparkle discs, ground pictures, footprints, impact decals) and the
// spinning box: the colour codes, rotations and pulse of the ground quad, the per-kind updates,
// the decal's growth limit and the box's six faces, on the recording drawing device.
#include <gtest/gtest.h>

#include <cmath>

#include "quad_fixture.h"

namespace {

class GroundQuadTest : public qftest::QuadFixture {};

TEST_F(GroundQuadTest, ColourCodeChoosesColourBlendCopiesAndRotation) {
  const struct {
    float code;
    uint32_t rgb;
    bool additive;
    int copies;
    bool ownRotation;  // else 23 x the part index
  } cases[] = {
      {100.0f, 0xFFFFFF, true, 2, true},  {101.0f, 0xFF0000, true, 2, false},
      {102.0f, 0xFFFF00, true, 1, false}, {110.0f, 0xFFFFFF, false, 1, true},
      {111.0f, 0x3737FF, true, 1, true},  {112.0f, 0x69E169, true, 1, true},
      {15.0f, 0x23FF23, true, 1, false},  {0.0f, 0xFFFFFF, false, 1, true},
      {100.5f, 0xFFFFFF, true, 1, false}, {7.0f, 0xFFFFFF, true, 1, false},
      {250.0f, 0xFFFFFF, true, 1, true},
  };
  for (int32_t id : {PRIM_MAGIC_CIRCLE, PRIM_SPARKLE_DISC, PRIM_GROUND_PICTURE, PRIM_FOOTPRINT,
                     PRIM_IMPACT_DECAL}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << id << " code " << c.code);
      EffectPrimitive* p = Make(id);
      p->m_size = c.code;
      p->m_parts[0].m_active = 2;  // only exactly 1 is drawn
      PrimitivePart& part = p->m_parts[1];
      part.m_active = 1;
      part.m_heading = 40;
      part.m_size = 10;
      part.m_tilt = 90;  // full size
      part.m_param[0] = -3;
      part.m_alpha = 77;
      ASSERT_EQ(Faces(p), size_t(2 * c.copies));
      const int a = c.ownRotation ? 40 : 23;
      for (int q = 0; q < c.copies; ++q) {
        EXPECT_EQ(Rgb(p, q), c.rgb);
        EXPECT_EQ(Alpha(p, q), 77);
        EXPECT_EQ(Additive(p, q), c.additive);
        for (int k = 0; k < 4; ++k)
          ExpectAt(p, q, k, {10 * GetCos((a + 90 * k) % 360), -3, 10 * GetSin((a + 90 * k) % 360)});
        // The whole texture: P0 at (0, 1), P2 at (1, 0).
        EXPECT_FLOAT_EQ(Corner(p, q, 0).v, 1.0f);
        EXPECT_FLOAT_EQ(Corner(p, q, 2).u, 1.0f);
      }
      // The corner at the rotation is kept in the part's third point.
      EXPECT_NEAR(part.m_offset.x, 10 * GetCos(a), 1e-4);
    }
  }
}

TEST_F(GroundQuadTest, PhaseSwingsTheSizeBetweenFourFifthsAndWhole) {
  for (const auto& [tilt, radius] : {std::pair{270, 8.0f}, {90, 10.0f}, {0, 9.0f}}) {
    EffectPrimitive* p = Make(PRIM_MAGIC_CIRCLE);
    p->m_size = 0;
    p->m_parts[0].m_size = 10;
    p->m_parts[0].m_tilt = int16_t(tilt);
    p->m_parts[0].m_alpha = 1;
    ASSERT_EQ(Faces(p), 2u);
    ExpectAt(p, 0, 0, {radius, 0, 0});
  }
}

TEST_F(GroundQuadTest, UpdatesTurnPulseAndFadeTheirParts) {
  effect->m_pos = {1, 2, 3};
  {
    EffectPrimitive* p = Make(PRIM_MAGIC_CIRCLE);
    p->m_parts[0].m_param[4] = 14.0f;  // turns backward
    ASSERT_TRUE(Tick(p));
    EXPECT_EQ(p->m_parts[0].m_heading, 359);
    EXPECT_FLOAT_EQ(p->m_pos.z, 3);  // follows the effect
    p->m_parts[0].m_param[4] = 2.0f;
    Run(p, 2);
    EXPECT_EQ(p->m_parts[0].m_heading, 1);
  }
  {
    EffectPrimitive* p = Make(PRIM_SPARKLE_DISC);
    for (PrimitivePart& part : p->m_parts) part.m_tilt = 358;
    ASSERT_TRUE(Tick(p));
    EXPECT_EQ(p->m_parts[0].m_tilt, 1);
    EXPECT_EQ(p->m_parts[1].m_tilt, 1);
    EXPECT_EQ(p->m_parts[2].m_tilt, 358);  // parts 0 and 1 only
  }
  {
    EffectPrimitive* p = Make(PRIM_GROUND_PICTURE);
    p->m_parts[0].m_param[4] = 2.0f;
    Run(p, 120);
    EXPECT_EQ(p->m_parts[0].m_tilt, 120);
    EXPECT_EQ(p->m_parts[1].m_tilt, 0);  // 360 -> 0
  }
  {
    EffectPrimitive* p = Make(PRIM_FOOTPRINT);
    PrimitivePart& part = p->m_parts[0];
    part.m_age = -2;
    part.m_alpha = 2;
    Run(p, 2);  // the delay
    EXPECT_EQ(part.m_alpha, 2);
    Run(p, 1);  // age 1: odd
    EXPECT_EQ(part.m_alpha, 1);
    Run(p, 1);
    EXPECT_EQ(part.m_alpha, 1);
    Run(p, 4);
    EXPECT_EQ(part.m_alpha, 0);  // held at 0
  }
  {
    EffectPrimitive* p = Make(PRIM_BAND_114);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 137;
    part.m_tilt = part.m_heading = 359;
    Run(p, 1);
    EXPECT_EQ(part.m_alpha, 139);
    EXPECT_EQ(part.m_tilt, 0);
    EXPECT_EQ(part.m_heading, 0);
    Run(p, 3);
    EXPECT_EQ(part.m_alpha, 141);  // raised while below 140, then held
  }
}

TEST_F(GroundQuadTest, DecalFadesInAndOutAndGrowsOnlyOverItsNormalLife) {
  EffectPrimitive* p = Make(PRIM_IMPACT_DECAL);
  p->m_duration = 60;
  PrimitivePart& part = p->m_parts[0];
  part.m_age = -16;
  part.m_size = 15;
  PrimitivePart& other = p->m_parts[1];
  other.m_active = 2;  // advanced but not drawn
  other.m_size = 1;
  Run(p, 16);
  EXPECT_FLOAT_EQ(part.m_size, 15);  // the delay changes nothing
  EXPECT_EQ(part.m_alpha, 0);
  Run(p, 10);
  EXPECT_EQ(part.m_alpha, 20);
  EXPECT_NEAR(part.m_size, 15 * std::pow(1.07, 10), 1e-2);
  Run(p, 5);
  EXPECT_EQ(part.m_alpha, 15);
  EXPECT_NEAR(other.m_size, std::pow(1.07, 31), 1e-2);
  EXPECT_EQ(Faces(p), 2u);

  // A decal kept far beyond its normal life (ten seconds at most) keeps the radius it reached.
  EffectPrimitive* q = Make(PRIM_IMPACT_DECAL);
  q->m_parts[0].m_size = 15;
  q->m_parts[0].m_alpha = 100;
  Run(q, 600);
  const float reached = q->m_parts[0].m_size;
  EXPECT_NEAR(reached / 15, std::pow(1.07, 600), std::pow(1.07, 600) * 1e-3);
  Run(q, 100000 - 600);
  EXPECT_EQ(q->m_parts[0].m_size, reached);
  q->m_parts[0].m_alpha = 100;
  ASSERT_EQ(Faces(q), 2u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(std::isfinite(Corner(q, 0, k).x)) << k;
    EXPECT_TRUE(std::isfinite(Corner(q, 0, k).y)) << k;
  }
}

TEST_F(GroundQuadTest, SpinningBoxDrawsSixShadedFacesThatBob) {
  EffectPrimitive* p = Make(PRIM_BAND_114);
  PrimitivePart& part = p->m_parts[0];
  part.m_heading = 30;
  part.m_tilt = 90;
  part.m_size = 10;
  part.m_param[0] = -5;
  part.m_settled[0] = 20;
  part.m_alpha = 100;
  ASSERT_EQ(Faces(p), 12u);
  const float base = -5 + 2 * GetSin(30), top = base - 10;
  auto at = [](int a, float y) { return vector3d{10 * GetCos(a % 360), y, 10 * GetSin(a % 360)}; };
  const uint32_t blues[6] = {250, 220, 190, 130, 160, 250};
  for (int q = 0; q < 6; ++q) {
    EXPECT_EQ(Rgb(p, q), Pack(20, 20, int(blues[q]))) << q;
    EXPECT_EQ(Alpha(p, q), 100);
    EXPECT_TRUE(Additive(p, q));
  }
  for (int k = 0; k < 4; ++k) {
    ExpectAt(p, 0, k, at(30 + 90 * k, base));
    ExpectAt(p, 5, k, at(30 + 90 * k, top));
  }
  // The side from a + 90 to a + 180: base, base, top, top.
  ExpectAt(p, 2, 0, at(120, base));
  ExpectAt(p, 2, 1, at(210, base));
  ExpectAt(p, 2, 2, at(210, top));
  ExpectAt(p, 2, 3, at(120, top));
  part.m_active = 2;
  EXPECT_EQ(Faces(p), 0u);
}

}  // namespace
