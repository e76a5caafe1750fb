// The picture billboards (quad shapes, presets, the cloud's picture sequence, fades by variant)
// and the ring kinds that shape their columns (growing, waving, rising and restarting rings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/game_random.h"
#include "engine/texture.h"
#include "primitive_fixture.h"

namespace {

// Checks both what the updates do to a part's fields (alpha, spin, size, column heights) and which
// faces the drawing queues from them. Update tests write start values into part 0, advance with
// Run or Tick and compare with sums worked out by hand. Drawing tests set the fields directly and
// read m_faces once Faces has filled it. Many expected values sit right on a step or a change of
// phase, so the update counts and the numbers in the checks have to be changed together.
class BillboardRingTest : public qftest::PrimitiveFixture {
 protected:
  // With nine pictures.
  EffectPrimitive* Make(int32_t id) {
    // The qualified call is needed, as a plain Make here would call itself without end. The
    // picture list and the frame count are then set together so that they agree.
    EffectPrimitive* p = PrimitiveFixture::Make(id);
    p->m_textures.assign(9, &g_blankTexture);
    p->m_texFrameCount = 9;
    return p;
  }
  // A billboard part of radius 10 seen head-on (pitch 90: ground (x, 0, z) shows as (x, z, 0)).
  EffectPrimitive* Billboard(float shape, uint8_t mode) {
    EffectPrimitive* p = Make(PRIM_PICTURE_BILLBOARD);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 100;
    part.m_size = 10;
    part.m_param[10] = shape;
    part.m_colorMode = mode;
    p->m_parts[1].m_angle = 90;
    return p;
  }
};

TEST_F(BillboardRingTest, BillboardShapesStepTheirCornersBackwards) {
  const struct {
    float shape;
    // The first corner is at angle 0 and the rest follow in falling order. Shape 0 steps by 90 and
    // makes a square; shape 1 steps by 60, 120, 60 and shape 2 by 130, 50, 130, which make
    // oblongs.
    int a1, a2, a3;  // corner angles after the first (spin 0)
  } cases[] = {{0.0f, 270, 180, 90}, {1.0f, 300, 180, 120}, {2.0f, 230, 180, 50}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Billboard(c.shape, 0);
    ASSERT_EQ(Faces(p), 2u) << c.shape;
    // Order A: face 0 is (c0, c1, c2), face 1 (c3, c2, c0).
    const int angles[3] = {c.a1, c.a2, c.a3};
    const TLVertex* got[3] = {&p->m_faces[0].verts[1], &p->m_faces[0].verts[2],
                              &p->m_faces[1].verts[0]};
    for (int k = 0; k < 3; ++k) {
      const TLVertex want = Project({10 * GetCos(angles[k]), 10 * GetSin(angles[k]), 0});
      EXPECT_NEAR(got[k]->x, want.x, 1e-3) << c.shape << " " << k;
      EXPECT_NEAR(got[k]->y, want.y, 1e-3) << c.shape << " " << k;
    }
  }
  // Another shape value: four coinciding corners, queued all the same.
  EffectPrimitive* p = Billboard(3.0f, 0);
  ASSERT_EQ(Faces(p), 2u);
  // c0 and c2 are opposite corners, well apart in the other shapes, so an equal x shows the
  // collapse.
  EXPECT_FLOAT_EQ(p->m_faces[0].verts[0].x, p->m_faces[0].verts[2].x);
}

TEST_F(BillboardRingTest, BillboardPresetsAndTheShiftedPreset) {
  const struct {
    uint8_t mode;
    bool drawn;
    uint32_t rgb;
    bool blended, mirrored;
  } cases[] = {{0, true, 0xFFFFFF, true, false},  {1, false, 0, false, false},
               {2, true, 0x8282FA, false, true},  {3, true, 0xFFFFFF, true, false},
               {5, true, 0x7DFF7D, false, true},  {9, false, 0, false, false},
               {12, true, 0x323232, false, true}, {15, true, 0x339999, false, true},
               {16, false, 0, false, false}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Billboard(0.0f, c.mode);
    ASSERT_EQ(Faces(p), c.drawn ? 2u : 0u) << int(c.mode);
    if (!c.drawn) continue;
    const EffectFace& f = p->m_faces[0];
    // The alpha 100 fills the top byte. The shift binds tighter than the or, so the colour keeps
    // the low 24 bits.
    EXPECT_EQ(f.verts[0].diffuse, 100u << 24 | c.rgb) << int(c.mode);
    EXPECT_EQ(f.destBlend, c.blended ? plat::gpu::kBlendInvSrcAlpha : plat::gpu::kBlendOne);
    // Corner 0 at (10, 0, 0), corner 1 at (0, 0, -10) (spin 0 less 90), shifted for preset 3.
    const vector3d shift = c.mode == 3 ? vector3d{3.1f, 6.0f, 0} : vector3d{0, 0, 0};
    const TLVertex c0 = Project({10 + shift.x, shift.y, 0});
    const TLVertex c1 = Project({shift.x, -10 + shift.y, 0});
    // A mirrored preset queues its corners in another order, so its vertex 0 is corner 1.
    EXPECT_NEAR(f.verts[0].x, (c.mirrored ? c1 : c0).x, 1e-3) << int(c.mode);
    EXPECT_NEAR(f.verts[0].y, (c.mirrored ? c1 : c0).y, 1e-3) << int(c.mode);
  }
}

TEST_F(BillboardRingTest, DustCloudStepsItsPicturesAndDrawsOnlyThoseItHas) {
  for (uint8_t variant : {uint8_t(0), uint8_t(1)}) {
    EffectPrimitive* p = Make(PRIM_DUST_CLOUD);
    p->m_parts[0].m_variant = variant;
    p->m_parts[0].m_alpha = 300;
    std::vector<int> changes;
    for (int age = 1; age <= 80; ++age) {
      const uint8_t before = p->m_parts[0].m_texSlot;
      ASSERT_TRUE(Tick(p));
      if (p->m_parts[0].m_texSlot != before) changes.push_back(age);
    }
    const int every = variant == 0 ? 8 : 6;
    // Variant 0 changes ten times in 80 ticks and ends on slot 10 % 9 = 1; variant 1 changes 80 /
    // 6 = 13 times and ends on 13 % 9 = 4.
    ASSERT_EQ(changes.size(), size_t(80 / every));
    EXPECT_EQ(changes[0], every);
    EXPECT_EQ(p->m_parts[0].m_texSlot, (80 / every) % 9);
    EXPECT_EQ(p->m_parts[0].m_alpha, 255);  // held within 0-255
  }
  // The pictures run out: a slot past them, or no pictures at all, draws nothing.
  EffectPrimitive* p = Make(PRIM_DUST_CLOUD);
  p->m_parts[0].m_alpha = 100;
  p->m_parts[0].m_size = 5;
  EXPECT_EQ(Faces(p), 2u);
  p->m_textures.resize(2);
  // Slot 2 is the first past a list of two. m_texFrameCount still says 9, so the drawing has to go
  // by the list itself.
  p->m_parts[0].m_texSlot = 2;
  EXPECT_EQ(Faces(p), 0u);
  p->m_textures.clear();
  p->m_parts[0].m_texSlot = 0;
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(BillboardRingTest, PictureBillboardFadesAndTurnsByVariant) {
  const struct {
    uint8_t variant;
    int updates;
    // Thirty updates hold 15 even ages, and spin wraps at 360, so a turn of -15 reads 345. In the
    // last case alpha has reached 255 by age 300 and then loses 1 in each of 10 updates.
    int16_t alpha, spin;
  } cases[] = {
      {1, 30, 220, 0},                            // +10 up to 220, no turn
      {0, 30, 30, 0},                             // +1
      {10, 30, 150, 15},                          // set, +1 on even ages
      {11, 30, 150, 345},                         // -1 on even ages
      {18, 30, 100, 0},                           // no turn
      {19, 31, 250, 15},  {0, 310, 255 - 10, 0},  // past age 300: -1 a frame
  };
  for (const auto& c : cases) {
    EffectPrimitive* p = Make(PRIM_PICTURE_BILLBOARD);
    p->m_parts[0].m_variant = c.variant;
    p->m_parts[0].m_offset.y = -30;
    Run(p, c.updates);
    EXPECT_EQ(p->m_parts[0].m_alpha, c.alpha) << int(c.variant);
    EXPECT_EQ(p->m_parts[0].m_spin, c.spin) << int(c.variant);
    EXPECT_FLOAT_EQ(p->m_parts[0].m_pos.y, -30);
  }
  // Variant 2 grows while its alpha is above 0 and stops once it has faded.
  EffectPrimitive* p = Make(PRIM_PICTURE_BILLBOARD);
  p->m_parts[0].m_variant = 2;
  p->m_parts[0].m_size = 1;
  Run(p, 61);
  // By update 61 both values have moved by 21 steps: alpha to 21 * 8 = 168 and size to 1 + 21 *
  // 0.7 = 15.7.
  EXPECT_EQ(p->m_parts[0].m_alpha, 21 * 8);
  EXPECT_NEAR(p->m_parts[0].m_size, 1 + 21 * 0.7f, 1e-3);
  Run(p, 40);
  EXPECT_EQ(p->m_parts[0].m_alpha, 0);
  const float grown = p->m_parts[0].m_size;
  Run(p, 10);
  EXPECT_FLOAT_EQ(p->m_parts[0].m_size, grown);
}

TEST_F(BillboardRingTest, GrowingRingsStandAtFullHeightFromAge90) {
  for (int32_t id : {PRIM_BAND_113, PRIM_TRAIL_121}) {
    EffectPrimitive* p = Make(id);
    PrimitivePart& part = p->m_parts[0];
    part.m_height = 10;
    part.m_spin = 360;
    Run(p, 45);
    // The 21 columns trace half a sine wave at 9 degrees apiece, so column 10, at 90 degrees, is
    // the tallest. The ring is still rising at age 45, where that column stands at about 7.07 of
    // its 10.
    EXPECT_NEAR(part.m_param[10], GetSin(45) * 10, 1e-4) << id;
    Run(p, 45);
    for (int j = 0; j < 21; ++j) EXPECT_NEAR(part.m_param[j], 10 * GetSin(9 * j), 1e-4) << id;
    EXPECT_EQ(part.m_param[0], 0);
    EXPECT_NEAR(part.m_param[20], 0, 1e-5);
    part.m_height = 20;  // later ages leave the columns alone
    Run(p, 10);
    EXPECT_NEAR(part.m_param[10], 10, 1e-4) << id;
  }
}

TEST_F(BillboardRingTest, TrailRingAlphaHeldUnderItsAnchorLimit) {
  const struct {
    float anchorX;
    int16_t peak;
  } cases[] = {{70, 100}, {50, 180}, {200, 0}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Make(PRIM_TRAIL_121);
    // Outlasts the 150 ticks below, so the primitive is still alive at each Tick check.
    p->m_duration = 200;
    p->m_anchorOffset.x = c.anchorX;
    int16_t peak = 0;
    for (int i = 0; i < 150; ++i) {
      ASSERT_TRUE(Tick(p));
      // The limit shows in the highest alpha reached, not in the last one. It falls as the anchor
      // moves out: 180 at x 50, 100 at 70 and 0 at 200.
      peak = std::max(peak, p->m_parts[0].m_alpha);
      EXPECT_GE(p->m_parts[0].m_alpha, 0);
    }
    EXPECT_EQ(peak, c.peak) << c.anchorX;
  }
}

TEST_F(BillboardRingTest, TeleportBandRisesToItsFullHeightAndFades) {
  EffectPrimitive* p = Make(PRIM_TELEPORT_RING);
  PrimitivePart& part = p->m_parts[0];
  part.m_state = 12;  // the full height
  part.m_alpha = 100;
  Run(p, 45);
  EXPECT_NEAR(part.m_height, 12, 1e-4);
  EXPECT_EQ(part.m_heading, 45 * 5 % 360);
  Run(p, 45);  // ages 68-89 fade by 1
  EXPECT_EQ(part.m_alpha, 100 - 22);
  // The flag goes with the faster fade: the next two updates take 20 together, from 78 to 58.
  EXPECT_EQ(part.m_settled[0], 1);
  Run(p, 2);
  EXPECT_EQ(part.m_alpha, 100 - 22 - 20);
}

TEST_F(BillboardRingTest, CastingAndSpinningRingsRestart) {
  struct Case {
    int32_t id;
    int16_t option;  // m_angle
    // Alpha after five updates works out at 10, 5 and 20 an update. Option 22 also changes the
    // tilt a restart goes back to, 64 in place of the 74 set below.
    int16_t alphaAt5, restartTilt;
  };
  const Case cases[] = {{PRIM_BEGINSPELL_RING, 0, 50, 74},
                        {PRIM_BEGINSPELL_RING, 22, 25, 64},
                        {PRIM_SPINNING_RING, 0, 100, 74}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Make(c.id);
    PrimitivePart& part = p->m_parts[0];
    part.m_angle = c.option;
    part.m_size = c.id == PRIM_SPINNING_RING ? 2.14f : 3.37f;
    part.m_tilt = 74;
    part.m_spin = 360;
    part.m_height = 4;
    Run(p, 5);
    EXPECT_EQ(part.m_alpha, c.alphaAt5) << c.id << " " << c.option;
    EXPECT_EQ(part.m_tilt, 69);
    // Run until the part restarts: its size drops back.
    float last = part.m_size;
    int restartedAt = 0;
    // Size grows until the restart, so its first fall marks the tick. The bound of 400 ends the
    // search if none comes; restartedAt then stays 0 and the assert after the loop fails.
    for (int t = 6; t < 400 && !restartedAt; ++t) {
      ASSERT_TRUE(Tick(p));
      if (part.m_size < last) restartedAt = t;
      last = part.m_size;
    }
    ASSERT_GT(restartedAt, 0) << c.id;
    EXPECT_EQ(part.m_tilt, c.restartTilt) << c.id << " " << c.option;
    EXPECT_EQ(part.m_alpha, 0);
    EXPECT_EQ(Faces(p), c.id == PRIM_SPINNING_RING ? 20u : 40u);
  }
}

TEST_F(BillboardRingTest, SlowArchTurnsAndLeansLess) {
  for (bool slow : {true, false}) {
    EffectPrimitive* p = Make(PRIM_BAND_31);
    // An m_accel of 99 selects the slow form. Over 40 updates it turns 3 degrees a frame instead
    // of 5 and grows by 0.1 instead of 0.3, while alpha runs the same in both.
    p->m_accel = slow ? 99.0f : 0;
    PrimitivePart& part = p->m_parts[0];
    part.m_tilt = 60;
    part.m_height = 5;
    Run(p, 40);
    EXPECT_EQ(part.m_heading, slow ? 120 : 200);
    EXPECT_EQ(part.m_tilt, slow ? 30 : 40);
    EXPECT_NEAR(part.m_size, slow ? 4.0f : 12.0f, 1e-3);
    // 10 frames of +20, then -2 a frame.
    EXPECT_EQ(part.m_alpha, 200 - 2 * 30);
  }
}

}  // namespace
