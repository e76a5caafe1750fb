// Boxes, ray fans, tubes and columns: corners, colours, blends and the halved or thirded alphas of
// the box floor and the fan's side sheets, the tube's two layers by kind, and the columns with
// their fading and breathing updates.
#include <gtest/gtest.h>

#include <cmath>

#include "quad_fixture.h"

namespace {

class SolidTest : public qftest::QuadFixture {};

TEST_F(SolidTest, LightBoxHasFourBlendedWallsAndATwoSidedFloorAtHalfAlpha) {
  for (int16_t alpha : {101, 1}) {
    EffectPrimitive* p = Make(PRIM_GRAND_CROSS_RING_2);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = alpha;
    part.m_heading = 90;
    part.m_param[0] = 4, part.m_param[1] = 2, part.m_param[2] = 10;
    ASSERT_EQ(Faces(p), 12u);
    // (4, 2) turned by 90 degrees.
    const vector3d b0{-2, -1, 4}, b1{2, -1, 4}, t0{-2, -11, 4}, t1{2, -11, 4};
    ExpectAt(p, 0, 0, b0);
    ExpectAt(p, 0, 1, b1);
    ExpectAt(p, 0, 2, t1);
    ExpectAt(p, 0, 3, t0);
    EXPECT_NEAR(part.m_offset.x, -2, 1e-5);  // B0 kept in the part's third point
    for (int q = 0; q < 4; ++q) {
      EXPECT_FALSE(Additive(p, q));
      EXPECT_EQ(Alpha(p, q), alpha);
    }
    for (int q = 4; q < 6; ++q) {
      EXPECT_TRUE(Additive(p, q));
      EXPECT_EQ(Alpha(p, q), alpha / 2);
    }
    ExpectAt(p, 5, 0, {-2, -1, -4});  // the floor's underside starts at B3
  }
}

TEST_F(SolidTest, RayFanMiddleSheetIsTallAndBrightSidesAThird) {
  for (int16_t alpha : {100, 2}) {
    EffectPrimitive* p = Make(PRIM_MAGIC_RING);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = alpha;
    part.m_heading = 0;
    part.m_param[0] = 5;
    part.m_size = 10;
    part.m_height = 8;
    ASSERT_EQ(Faces(p), 6u);
    EXPECT_EQ(Alpha(p, 1), alpha);
    EXPECT_EQ(Alpha(p, 0), alpha / 3);
    EXPECT_EQ(Alpha(p, 2), alpha / 3);
    ExpectAt(p, 1, 0, {5, 0, 0});
    ExpectAt(p, 1, 2, {15, -8, 0});
    ExpectAt(p, 1, 3, {5, -1.6f, 0});
    ExpectAt(p, 0, 2, {15 * GetCos(359), -3.2f, 15 * GetSin(359)});
  }
}

TEST_F(SolidTest, TubeLayersTakeTheirKindsColoursRadiiAndBlends) {
  const struct {
    float kind;
    uint32_t inner, outer;
    float outerRadius;
  } cases[] = {{2.0f, 0xFFFFFF, 0xFFFFFF, 2.25f},
               {3.0f, 0xFF59B6, 0xFF59B6, 4.0f},
               {0.0f, 0xFFFF37, 0xFFFFC8, 2.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EffectPrimitive* p = Make(PRIM_ARROW_HIT);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 90;
    part.m_height = 2;
    part.m_param[0] = 1;  // drawn one unit higher
    part.m_param[4] = c.kind;
    part.m_pos = {0, 0, 0};
    part.m_pos2 = {10, 0, 0};
    ASSERT_EQ(Faces(p), 20u);
    EXPECT_EQ(Rgb(p, 0), c.inner);
    EXPECT_FALSE(Additive(p, 0));
    EXPECT_EQ(Rgb(p, 5), c.outer);
    EXPECT_TRUE(Additive(p, 5));
    // Heading 0: the rings stand across x.
    ExpectAt(p, 0, 0, {0, -1, 2});
    ExpectAt(p, 0, 2, {10, 2 * GetSin(72) - 1, 2 * GetCos(72)});
    ExpectAt(p, 5, 1, {0, c.outerRadius * GetSin(72) - 1, c.outerRadius * GetCos(72)});
  }
  // Equal ends: a ring of zero-length quads.
  EffectPrimitive* p = Make(PRIM_ARROW_HIT);
  p->m_parts[0].m_alpha = 9;
  p->m_parts[0].m_height = 1;
  EXPECT_EQ(Faces(p), 20u);
}

TEST_F(SolidTest, ColumnsJoinABottomAndATopRing) {
  const struct {
    int32_t id;
    int faces;
    float widen;
  } cases[] = {{PRIM_CLOUD_PUFFS, 5, 1}, {PRIM_BAND_129, 10, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EffectPrimitive* p = Make(c.id);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 60;
    part.m_height = 3;
    part.m_heading = 10;
    part.m_pos2 = {1, 0, 1};
    part.m_goal = {1, -20, 1};
    ASSERT_EQ(Faces(p), size_t(2 * c.faces));
    EXPECT_EQ(Rgb(p, 0), 0xE6FFE6u);
    EXPECT_TRUE(Additive(p, 0));
    const int a1 = 10 + 360 / c.faces;
    ExpectAt(p, 0, 0, {1 + c.widen * 3 * GetCos(10), 0, 1 + c.widen * 3 * GetSin(10)});
    ExpectAt(p, 0, 2, {1 + 3 * GetCos(a1), -20, 1 + 3 * GetSin(a1)});
    // The last face comes back to the start angle.
    ExpectAt(p, c.faces - 1, 1, {1 + c.widen * 3 * GetCos(10), 0, 1 + c.widen * 3 * GetSin(10)});
    part.m_alpha = 0;
    EXPECT_EQ(Faces(p), 0u);
  }
}

TEST_F(SolidTest, ColumnsFadeInAndOutAndBreathe) {
  EffectPrimitive* p = Make(PRIM_CLOUD_PUFFS);
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_settled[0] = 11;
    part.m_height = 7;
    part.m_param[0] = 3;
    part.m_heading = 360;
  }
  Run(p, 1);
  EXPECT_EQ(p->m_parts[0].m_heading, 0);
  Run(p, 139);  // age 140: in over 40 ticks, then held
  EXPECT_EQ(p->m_parts[0].m_alpha, 40);
  Run(p, 40);  // age 180: out again
  EXPECT_EQ(p->m_parts[0].m_alpha, 0);
  EXPECT_FLOAT_EQ(p->m_parts[0].m_height, 7);  // parts 0 and 2 keep their radius
  EXPECT_FLOAT_EQ(p->m_parts[1].m_height, 3.5f);
  EXPECT_FLOAT_EQ(p->m_parts[3].m_height, 3.5f);
  Run(p, 5);
  EXPECT_EQ(p->m_parts[0].m_alpha, 0);

  EffectPrimitive* cone = Make(PRIM_BAND_129);
  cone->m_parts[0].m_param[0] = 3;
  Run(cone, 90);
  EXPECT_FLOAT_EQ(cone->m_parts[0].m_height, 3.1f);
  EXPECT_EQ(cone->m_parts[0].m_alpha, 0);  // only kind 11 fades
}

}  // namespace
