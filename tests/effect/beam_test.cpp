// Marked boxes, running walls, orbiting squares, blades and the beam: colours by code, the wall
// segment split at the frame's corners, the square's modes, the blade's shape and the beam's
// heading (coinciding ends included), front and layers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "quad_fixture.h"

namespace {

// Writes an effect primitive's part fields by hand, has the fixture draw it and checks the queued
// quads for count, colour, blending and corners. A quad is two faces, so Faces comes out at twice
// the expected quads, and that count is asserted before a quad is read by its index. Faces draws
// afresh, so a changed field shows up after the next call to it. No effect is ticked here: age,
// distance and mode go straight into the part, which keeps these tests on the drawing alone.
class BeamTest : public qftest::QuadFixture {};

// The half extents 3 and 4 and the height 6 give walls from y -1 up to y -7. Codes 0 and 1 draw
// four walls, code 2 adds two diagonals and code 3 draws nothing.
TEST_F(BeamTest, GroundMarkColoursItsWallsByCode) {
  const struct {
    float code;
    int16_t alpha;
    size_t quads;
    uint32_t rgb;
    bool additive;
    // The diagonals are stronger than the walls but stop at 255: a wall alpha of 100 gives 200,
    // one of 200 gives 255.
    int diagonalAlpha;
  } cases[] = {{0, 100, 4, 0xFFFFFF, true, 0},   {1, 100, 4, 0xEBFFEB, false, 0},
               {2, 100, 6, 0x505050, false, 200}, {2, 200, 6, 0x505050, false, 255},
               {3, 100, 0, 0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " alpha " << c.alpha);
    EffectPrimitive* p = Make(PRIM_GROUND_MARK);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = c.alpha;
    part.m_param[0] = 3, part.m_param[1] = 4, part.m_param[2] = 6;
    part.m_param[3] = c.code;
    ASSERT_EQ(Faces(p), 2 * c.quads);
    if (!c.quads) continue;
    EXPECT_EQ(Rgb(p, 0), c.rgb);
    EXPECT_EQ(Additive(p, 0), c.additive);
    EXPECT_EQ(Alpha(p, 3), c.alpha);
    ExpectAt(p, 0, 0, {3, -1, 4});
    ExpectAt(p, 0, 2, {3, -7, -4});
    if (c.quads == 6) {
      EXPECT_EQ(Alpha(p, 4), c.diagonalAlpha);
      ExpectAt(p, 4, 1, {-3, -1, -4});  // B0 to B2
    }
  }
}

TEST_F(BeamTest, RunningWallFramesAndTheSegmentRoundTheCorners) {
  EffectPrimitive* p = Make(PRIM_BAND_90);
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = i == 0 || i == 2;
    part.m_alpha = 90;
    part.m_param[0] = part.m_param[1] = 5;
    part.m_param[2] = 10;
    part.m_param[3] = 4;  // the segment's length
  }
  // Part 0 draws the standing frame and part 2 the running segment. With one of them off, the
  // other's quads start at index 0.
  p->m_parts[2].m_active = 0;
  ASSERT_EQ(Faces(p), 8u);  // the frame's four walls
  EXPECT_EQ(Rgb(p, 0), 0xC8FAC8u);
  ExpectAt(p, 0, 0, {5, -1, 5});
  ExpectAt(p, 0, 2, {5, -11, -5});
  p->m_parts[0].m_active = 0;
  p->m_parts[2].m_active = 1;
  const struct {
    // Distance of the segment's start along the frame, counted from (5, 5). A side is 10 long, so
    // a round is 40. At 19 the segment runs 1 unit to the corner at 20 and 3 beyond it, ending at
    // z = -5 + 3 = -2. At 38 it passes 40 and wraps 2 units on to side 1.
    float at;
    // The pieces' ground ends (x0, z0) -> (x1, z1).
    std::vector<std::array<float, 4>> pieces;
  } cases[] = {
      {8, {{5, -3, 5, -5}, {5, -5, 3, -5}}},  // half on side 1, half on side 2
      {6, {{5, -1, 5, -5}}},                  // ends at the corner: no second piece
      {12, {{3, -5, -1, -5}}},
      {19, {{-4, -5, -5, -5}, {-5, -5, -5, -2}}},
      {22, {{-5, -3, -5, 1}}},
      {36, {{1, 5, 5, 5}}},
      {38, {{3, 5, 5, 5}, {5, 5, 5, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    p->m_parts[2].m_size = c.at;
    ASSERT_EQ(Faces(p), 2 * c.pieces.size());
    for (size_t q = 0; q < c.pieces.size(); ++q) {
      const auto& e = c.pieces[q];
      EXPECT_EQ(Rgb(p, int(q)), 0x96FA96u);
      ExpectAt(p, int(q), 0, {e[0], -1, e[1]});
      ExpectAt(p, int(q), 2, {e[2], -11, e[3]});
    }
  }
}

TEST_F(BeamTest, OrbitingSquareStandsAroundItsCentreInItsModesColour) {
  const struct {
    uint8_t mode;
    uint32_t rgb;  // 0: not drawn
  } cases[] = {{0, 0x6496FF}, {1, 0xFAFA9B}, {2, 0xFA6464}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    EffectPrimitive* p = Make(PRIM_HIT_FLASH);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 70;
    part.m_settled[0] = c.mode;
    part.m_pos = {10, 0, 0};  // the orbit's centre, in the world
    part.m_size = 5;          // distance
    part.m_tilt = 90;         // azimuth
    part.m_param[1] = 2;      // half-diagonal
    ASSERT_EQ(Faces(p), c.rgb ? 2u : 0u);
    if (!c.rgb) continue;
    EXPECT_EQ(Rgb(p, 0), c.rgb);
    EXPECT_TRUE(Additive(p, 0));
    if (c.mode == 2) continue;  // turned to the camera
    // Distance 5 at azimuth 90 puts the square's middle at (10, 0, 5); the half-diagonal 2 then
    // reaches x = 12 and y = 2.
    ExpectAt(p, 0, 0, {12, 0, 5});
    ExpectAt(p, 0, 1, {10, 2, 5});
  }
}

TEST_F(BeamTest, SwingBladeSpansItsHalfLengthsAndTurnsInItsPlane) {
  const struct {
    uint8_t code;
    int8_t factor;
    int16_t tilt;
    // Before the turn the corner is (10 + factor * 2, -2), so x is 12 or 8. Turned by 90 degrees,
    // (12, -2) becomes (2, 12).
    vector3d first;
    uint32_t rgb;
    bool additive;
  } cases[] = {{0, 1, 0, {12, -2, 0}, 0xE1E150, true},
               {1, -1, 0, {8, -2, 0}, 0xFFFFFF, true},
               {2, 1, 90, {2, 12, 0}, 0xC8C8FF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    EffectPrimitive* p = Make(PRIM_BAND_44);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 50;
    part.m_size = 10;
    part.m_param[1] = 2;
    part.m_settled[0] = c.code;
    // The signed factor is stored in an unsigned byte: -1 goes in as 255 and must be read back as
    // signed to give the 8 of the second case.
    part.m_settled[1] = uint8_t(c.factor);
    part.m_spin = c.tilt;
    ASSERT_EQ(Faces(p), 2u);
    EXPECT_EQ(Rgb(p, 0), c.rgb);
    EXPECT_EQ(Additive(p, 0), c.additive);
    ExpectAt(p, 0, 0, c.first);
  }
}

TEST_F(BeamTest, BeamShootsOutOverFifteenTicksBetweenItsEnds) {
  EffectPrimitive* p = Make(PRIM_SOUL_CHANGE_CLOUD);
  PrimitivePart& part = p->m_parts[0];
  part.m_alpha = 80;
  part.m_height = 1;
  part.m_pos2 = {0, 0, 0};
  part.m_goal = {10, 0, 0};
  part.m_age = 14;
  // Two layers of ten quads: 0 to 9 are the inner one, 10 to 19 the outer. A ring step is 360 / 10
  // = 36 degrees.
  ASSERT_EQ(Faces(p), 40u);
  // Heading 180 along x: the rings stand across z.
  const float front = 10 * GetSin(84);
  ExpectAt(p, 0, 0, {0, 0, -1});
  ExpectAt(p, 0, 2, {front + 0, GetSin(36), -GetCos(36)}, 0.05f);
  part.m_age = 15;
  ASSERT_EQ(Faces(p), 40u);
  ExpectAt(p, 0, 2, {10, GetSin(36), -GetCos(36)}, 0.05f);
  ExpectAt(p, 10, 0, {0, 0, -2});  // the outer layer, twice as wide
  const struct {
    float kind;
    uint32_t inner, outer;
  } kinds[] = {{2, 0x006496, 0xFF3200}, {3, 0xFF59B6, 0xFF59B6}, {0, 0xFFFF00, 0x0000FF}};
  for (const auto& k : kinds) {
    part.m_param[4] = k.kind;
    ASSERT_EQ(Faces(p), 40u);
    EXPECT_EQ(Rgb(p, 0), k.inner) << k.kind;
    EXPECT_EQ(Rgb(p, 10), k.outer) << k.kind;
    EXPECT_TRUE(Additive(p, 10));
  }
}

TEST_F(BeamTest, BeamWithCoincidingEndsCollapsesToARing) {
  EffectPrimitive* p = Make(PRIM_SOUL_CHANGE_CLOUD);
  PrimitivePart& part = p->m_parts[0];
  part.m_alpha = 80;
  part.m_height = 1;
  part.m_pos2 = part.m_goal = {3, 0, 3};
  part.m_age = 20;
  ASSERT_EQ(Faces(p), 40u);
  // Heading 180 (t = 270): the ring stands across z, every corner finite.
  ExpectAt(p, 0, 0, {3, 0, 2});
  ExpectAt(p, 0, 2, {3, GetSin(36), 3 - GetCos(36)}, 0.05f);
  // Ends that coincide leave no direction to normalise, and a NaN from that would show in one of
  // these 80 corners.
  for (int q = 0; q < 20; ++q)
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(Corner(p, q, k).x));
}

}  // namespace
