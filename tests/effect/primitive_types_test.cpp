// The first primitive kinds through the recording drawing device: screen quads, diamond, wedge and
// ring; sprites, coin, spiral, orbit and snow; spikes; rings, columns and spheres; flat and
// flying quads; the perimeter band. Faces are counted as the renderer queued them.
#include <gtest/gtest.h>

#include <cmath>

#include "primitive_fixture.h"

namespace {

// Checks each primitive kind by writing the fields of a freshly spawned primitive, stepping it
// with Tick and comparing its fields, its lifetime or the faces that Faces counts. The class adds
// nothing to its fixture. Primitives read their anchor, position and target from the shared
// effect, so a test steers them by changing the effect between updates. Tick deletes a finished
// primitive and clears the pointer, so a test that lets one end must not touch it afterwards.
// Faces resets the renderer's lists and renders one primitive, so those left over from earlier
// table rows are not counted.
class PrimitiveTypesTest : public qftest::PrimitiveFixture {};

TEST_F(PrimitiveTypesTest, SegmentStepsGiveTheirTriangles) {
  struct Case {
    int32_t id;
    float step;
    int elements;
    size_t faces;
  };
  // The elements multiply the count: 16 segments * 2 * 3 = 96. For the big explosion the step
  // divides a second direction as well: step 36 gives 10 faces a segment, which at step 10 would
  // make just 360, yet the row reaches 510.
  const Case cases[] = {
      {PRIM_SCREEN_RING, 36, 1, 20},
      {PRIM_SCREEN_RING, 10, 1, 72},
      {PRIM_SCREEN_RING, 0, 1, 0},
      {PRIM_SCREEN_RING, -10, 1, 0},
      {PRIM_SCREEN_RING, 400, 1, 0},
      {PRIM_SCREEN_RING, 0.5f, 1, 510},
      {PRIM_RING, 22.5f, 1, 32},
      {PRIM_RING, 10, 1, 72},
      {PRIM_RING, 22.5f, 3, 96},
      {PRIM_RING, 1, 50, 510},
      {PRIM_LIGHT_COLUMN, 30, 1, 24},
      {PRIM_LIGHT_COLUMN, 0, 1, 0},
      {PRIM_BIG_EXPLOSION, 36, 1, 100},
      {PRIM_BIG_EXPLOSION, 10, 1, 510},
      {PRIM_BIG_EXPLOSION, std::nanf(""), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " step " + std::to_string(c.step));
    EffectPrimitive* p = Spawn(c.id);
    p->m_wedgeAngle = c.step;
    p->m_radius = 5;
    p->m_innerRadius = 2;
    p->m_outerRadius = 4;
    p->m_heightSize = 3;
    p->m_elementCount = c.elements;
    p->m_pos = {0, 0, 0};
    p->InitElements();
    EXPECT_EQ(Faces(p), c.faces);
  }
}

// The size grows by m_radiusSpeed per update and is held at m_innerRadius, so the third value is 5
// and not 6.
TEST_F(PrimitiveTypesTest, ScreenRingGrowsIntoARing) {
  effect->m_strAnchor[0] = 320;
  effect->m_strAnchor[1] = 240;
  EffectPrimitive* p = Spawn(PRIM_SCREEN_RING);
  p->m_radiusSpeed = 2;
  p->m_innerRadius = 5;
  p->m_anchorOffset = {10, -10, 0};
  const float sizes[] = {2, 4, 5, 5};
  for (float size : sizes) {
    ASSERT_TRUE(Tick(p));
    EXPECT_FLOAT_EQ(p->m_size, size);
  }
  EXPECT_FLOAT_EQ(p->m_pos.x, 330);
  EXPECT_FLOAT_EQ(p->m_pos.y, 230);
  // The segment step is left as spawned; 20 faces are 10 segments of 36 degrees.
  ASSERT_EQ(Faces(p), 20u);
  // Screen-space faces lie in front of the whole scene.
  const auto& f = p->m_faces[0];
  EXPECT_FLOAT_EQ(f.verts[0].z, EffectPrimitive::kScreenDepth);
  EXPECT_FLOAT_EQ(f.verts[0].rhw, EffectPrimitive::kScreenRhw);
  // With flag 0x1 it grows without limit.
  p->m_flags = 0x1;
  ASSERT_TRUE(Tick(p));
  // This is the fifth update, and 5 * 2 = 10. Adding to the held size would give 5 + 2 = 7, so
  // growth goes on being counted while the size is capped.
  EXPECT_FLOAT_EQ(p->m_size, 10);
}

TEST_F(PrimitiveTypesTest, ScreenQuadAnchorAndColour) {
  effect->m_strAnchor[0] = 100;
  effect->m_strAnchor[1] = 80;
  EffectPrimitive* p = Spawn(PRIM_SCREEN_QUAD);
  p->m_flags = 0x4;  // an absolute screen position
  p->m_anchorOffset = {50, 60, 0};
  p->m_redStep = 10;
  p->m_green = 250;
  p->m_greenStep = 10;
  p->m_widthSize = p->m_heightSize = 8;
  ASSERT_TRUE(Tick(p));
  // Red past 255 turns off; green stays at 255.
  EXPECT_EQ(p->m_red, 0);
  EXPECT_EQ(p->m_green, 255);
  // The anchor moves between updates to show that flag 0x4 ignores it; once the flag is cleared
  // below, the same move shows up as 300 + 50 = 350.
  effect->m_strAnchor[0] = 300;
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(p->m_pos.x, 50);
  EXPECT_FLOAT_EQ(p->m_pos.y, 60);
  EXPECT_EQ(Faces(p), 2u);
  // Following the screen point, moving up the screen at angle 0.
  p->m_flags = 0;
  p->m_speed = 2;
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(p->m_pos.x, 350);
  // Anchor 80 + offset 60 = 140, less one step of 2, since y grows down the screen.
  EXPECT_FLOAT_EQ(p->m_pos.y, 138);
}

// A length below zero stands for one update, so -1 is visible in both runs. After that the length
// restarts from 0: without the flag the speed turns to +2 and gives 2, then 4, and with flag 0x1
// it rests at 0.
TEST_F(PrimitiveTypesTest, WedgeBouncesOrStopsAtZero) {
  for (uint32_t flags : {0u, 1u}) {
    EffectPrimitive* p = Spawn(PRIM_LIGHT_WEDGE);
    p->m_flags = flags;
    p->m_heightSize = 3;
    p->m_heightSpeed = -2;
    std::vector<float> lengths;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(Tick(p));
      lengths.push_back(p->m_heightSize);
    }
    const std::vector<float> expected =
        flags ? std::vector<float>{1, -1, 0, 0} : std::vector<float>{1, -1, 2, 4};
    EXPECT_EQ(lengths, expected) << flags;
    // One triangle is queued even when the length has come to rest at 0.
    EXPECT_EQ(Faces(p), 1u);
  }
}

// Zero and negative periods would be bad divisors, so the point is that one update and one render
// get through.
TEST_F(PrimitiveTypesTest, PeriodsOfZeroCountAsOne) {
  struct Case {
    int32_t id;
    uint32_t flags;
  };
  const Case cases[] = {{PRIM_SCREEN_QUAD, 0x8}, {PRIM_SCREEN_DIAMOND, 0x8}, {PRIM_SPRITE, 0x2},
                        {PRIM_SPRITE, 0x4},      {PRIM_SPRITE, 0x8},         {PRIM_SNOW, 0xE},
                        {PRIM_FLAT_QUAD, 0x20},  {PRIM_FLYING_QUAD, 0x20}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Spawn(c.id);
    p->m_flags = c.flags;
    p->m_period = 0;
    p->m_flipPeriod = -5;
    p->m_frameInterval = 0;
    p->m_heightSpeed = 1;
    EXPECT_TRUE(Tick(p)) << c.id;
    // The count is not compared; the render only has to return.
    Faces(p);
  }
}

// Frames count from 0, so the first 11 updates run frames 0 to 10 and leave the sprite still.
// Movement, roll and size begin on the frame after m_moveStartFrame, not on it.
TEST_F(PrimitiveTypesTest, SpriteWaitsForItsMoveFrame) {
  EffectPrimitive* p = Spawn(PRIM_SPRITE);
  p->m_moveStartFrame = 10;
  p->m_speed = 1;
  p->m_rollSpeed = 2;
  p->m_sizeSpeed = 0.5f;
  p->m_duration = 1000;
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(p->m_pos.z, 0);
  EXPECT_FLOAT_EQ(p->m_roll, 0);
  EXPECT_FLOAT_EQ(p->m_size, 1);
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(p->m_pos.z, 1);  // row 2 of the identity
  EXPECT_FLOAT_EQ(p->m_roll, 2);
}

// The reach is 3 units, inclusive: 13 - 10 = 3 ends the sprite and 3.1 does not. The rows with
// heights -500 and 40 end as well, because only the ground distance counts.
TEST_F(PrimitiveTypesTest, HomingSpriteEndsWithinReachOnTheGround) {
  struct Case {
    float targetX, targetY;
    bool ends;
  };
  // The sprite stands at x 10 after its first update; height is ignored.
  const Case cases[] = {{13, 0, true}, {13, -500, true}, {13.1f, 0, false}, {7, 40, true}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Spawn(PRIM_SPRITE, {10, 0, 0});
    p->m_flags = 0x100;
    p->m_loop = 1;
    effect->m_offset = {c.targetX, c.targetY, 0};
    EXPECT_EQ(!Tick(p), c.ends) << c.targetX << "," << c.targetY;
  }
}

TEST_F(PrimitiveTypesTest, CoinBouncesAndRingsWhenAsked) {
  for (int32_t sound : {0, 1, 2}) {
    // The list gathers sounds across the loop; without clearing it, the coin with setting 2 would
    // be charged with the sound of the coin before it.
    kit.sounds.clear();
    EffectPrimitive* p = Spawn(PRIM_COIN);
    kit.groundHeight = 0;
    p->m_offset.y = -1;
    p->m_riseSpeed = 3;  // falling: y grows downward
    p->m_bounceSound = sound;
    p->m_duration = 1000;
    // The coin goes from -1 to -1 + 3 = 2, below the ground at 0, so this first update already
    // bounces it. Only setting 1 plays the sound; 2 is as silent as 0.
    ASSERT_TRUE(Tick(p));
    EXPECT_FLOAT_EQ(p->m_riseSpeed, 3 * -0.666667f) << sound;
    ASSERT_EQ(kit.sounds.size(), sound == 1 ? 1u : 0u) << sound;
    if (sound == 1) {
      // rfind from position 0 is a prefix test, which leaves the rest of the file name open.
      EXPECT_EQ(kit.sounds[0].name.rfind("effect\\EF_Coin", 0), 0u);
    }
    // Rising again: no bounce on the way up.
    ASSERT_TRUE(Tick(p));
    EXPECT_FLOAT_EQ(p->m_riseSpeed, 3 * -0.666667f);
  }
}

// The effect moves after the snow is spawned but before its first update, so x 5 can only come
// from the spawn. The sprite is spawned after the move and stands at 50.
TEST_F(PrimitiveTypesTest, SnowStaysWhereItWasSpawned) {
  effect->m_pos = {5, 0, 5};
  EffectPrimitive* p = Spawn(PRIM_SNOW);
  effect->m_pos = {50, 0, 50};
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(p->m_pos.x, 5);
  EffectPrimitive* s = Spawn(PRIM_SPRITE);
  ASSERT_TRUE(Tick(s));
  EXPECT_FLOAT_EQ(s->m_pos.x, 50);
}

TEST_F(PrimitiveTypesTest, SpriteDrawsOnlyLayersOnTheScreen) {
  EffectPrimitive* p = Spawn(PRIM_SPRITE);
  ASSERT_NE(p->m_actRes, nullptr);
  ASSERT_NE(p->m_sprRes, nullptr);
  p->InitElements();
  // The number of layers depends on the loaded action, so the later checks compare with this count
  // instead of a fixed number.
  const size_t onScreen = Faces(p);
  EXPECT_GT(onScreen, 0u);
  // Far enough sideways to project outside the 640 pixel wide screen.
  p->m_elements[0].pos = {5000, 0, 0};
  EXPECT_EQ(Faces(p), 0u);
  // A trail of three copies draws three times.
  p->m_elementCount = 3;
  p->m_elements[0].pos = {0, 0, 0};
  p->InitElements();
  EXPECT_EQ(Faces(p), 3 * onScreen);
  // Without resources nothing is drawn.
  p->SetActRes("nothing here.act");
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(PrimitiveTypesTest, StoneSpikePumpsUntilFrame550) {
  struct Case {
    int32_t frame;
    float speed;  // after the update
  };
  // Pending -1.2 and 0 move it back, 1.18 with 0.01 forward (the accel is added once).
  const Case cases[] = {{2, -1.2f},   {5, 1.19f}, {8, -1.2f}, {11, 1.19f},
                        {550, -1.2f}, {551, 7},   {557, 7},   {556, 7}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Spawn(PRIM_STONE_SPIKE);
    p->m_pendSpeed = -1.2f;
    p->m_pendAccel = 0;
    p->m_speed = 7;
    p->m_frame = c.frame;
    p->m_duration = 1000;
    ASSERT_TRUE(Tick(p));
    EXPECT_FLOAT_EQ(p->m_speed, c.speed) << c.frame;
  }
}

// The spike stops once m_period has passed: the update of frame 3 leaves its speed at 0. It then
// rests until it withdraws, and its colour stays as set throughout.
TEST_F(PrimitiveTypesTest, IceSpikeKeepsItsColourAndWithdraws) {
  effect->m_duration = 10;  // it outlives its effect
  EffectPrimitive* p = Spawn(PRIM_ICE_SPIKE);
  p->m_flags = 0x2 | 0x1;
  p->m_duration = 40;
  p->m_period = 3;
  p->m_speed = 1;
  p->m_argb = 0x80FF0000u;
  p->m_pendVelocity.y = -0.5f;
  p->m_pendAcceleration.y = 0.1f;
  for (int f = 0; f < 10; ++f) {
    ASSERT_TRUE(Tick(p));
    if (f == 3) EXPECT_FLOAT_EQ(p->m_speed, 0);
  }
  p->m_frame = 10;
  ASSERT_TRUE(Tick(p));
  // The speed is the pending y velocity itself; had the pending acceleration been added by now, it
  // would be -0.4.
  EXPECT_FLOAT_EQ(p->m_speed, -0.5f);
  EXPECT_EQ(p->m_argb, 0x80FF0000u);
  EXPECT_EQ(Faces(p), 4u);
}

TEST_F(PrimitiveTypesTest, ColumnUpperCircleShrinksFromTheFadeFrame) {
  EffectPrimitive* p = Spawn(PRIM_LIGHT_COLUMN);
  p->m_flags = 0x1;
  p->m_duration = 20;
  p->m_fadeOutFrame = 10;
  p->m_outerRadius = 11;
  p->m_loop = 1;
  for (int f = 0; f <= 10; ++f) ASSERT_TRUE(Tick(p));
  // Over the frames from the fade frame to the end, counted inclusively.
  EXPECT_FLOAT_EQ(p->m_outerRadiusSpeed, -1);
  // Eleven updates have run, so the end comes on update 21, the one for frame 20.
  EXPECT_EQ(TickUntilEnd(p, 100), 10);
}

// At m_changeFrame a pending value replaces its field unless it holds kNothingPending, which is
// why the width speed stays 3. Applied values are put back to kNothingPending, so they do not
// apply twice.
TEST_F(PrimitiveTypesTest, PendingValuesApplyOnlyWhenSetAndReset) {
  EffectPrimitive* p = Spawn(PRIM_FLAT_QUAD);
  p->m_changeFrame = 0;
  p->m_widthSpeed = 3;
  p->m_pendSpeed = 0.5f;
  p->m_pendVelocity = {EffectPrimitive::kNothingPending, 2, EffectPrimitive::kNothingPending};
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(p->m_speed, 0.5f);
  EXPECT_FLOAT_EQ(p->m_widthSpeed, 3);
  for (float v : {p->m_pendSpeed, p->m_pendAccel, p->m_pendWidthSpeed, p->m_pendWidthAccel,
                  p->m_pendHeightSpeed, p->m_pendHeightAccel, p->m_pendVelocity.x,
                  p->m_pendVelocity.y, p->m_pendAcceleration.z})
    EXPECT_FLOAT_EQ(v, EffectPrimitive::kNothingPending);
}

TEST_F(PrimitiveTypesTest, FallingQuadLandsAndEnds25UpdatesLater) {
  kit.groundHeight = 0;
  EffectPrimitive* p = Spawn(PRIM_FLYING_QUAD);
  p->m_flags = 0x4 | 0x100;  // falls freely
  p->m_offset.y = -12;
  p->m_velocity.y = 5;
  p->m_duration = 1000;
  int updates = 0;
  // The landing is seen through the effect's counter, which the quad raises by one. The pointer is
  // tested first because Tick may have cleared it.
  while (p && effect->m_counter == 0 && updates < 10) {
    ++updates;
    Tick(p);
  }
  EXPECT_EQ(updates, 3);  // -7, -2, 3: below the ground
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(effect->m_counter, 1);
  EXPECT_EQ(p->m_flags & 0x4, 0u);
  // Landing cuts the duration of 1000 short; the 25 includes the update that deletes the quad.
  EXPECT_EQ(TickUntilEnd(p, 100), 25);
  EXPECT_EQ(p, nullptr);
}

TEST_F(PrimitiveTypesTest, HomingQuadEndsOnReachingItsTarget) {
  EffectPrimitive* p = Spawn(PRIM_FLYING_QUAD);
  p->m_flags = 0x400;
  p->m_speed = 1;
  p->m_duration = 1000;
  effect->m_offset = {0, 0, 10};
  // Placed at z 1, 2, ... by the updates; the test uses the previous place.
  EXPECT_EQ(TickUntilEnd(p, 100), 8);
}

TEST_F(PrimitiveTypesTest, ScrollingTextureRepeatsEvery10Updates) {
  EffectPrimitive* p = Spawn(PRIM_FLAT_QUAD);
  p->m_flags = 0x2;
  p->m_duration = 1000;
  std::vector<float> v0;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(Tick(p));
    v0.push_back(p->m_texV0);
  }
  // The offset moves by 0.1 per update starting from 0, so the fourth entry is 0.3 and the
  // eleventh is back at the first.
  EXPECT_NEAR(v0[3], 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(v0[10], v0[0]);
  EXPECT_FLOAT_EQ(p->m_texV1, p->m_texV0 + 1);
  EXPECT_EQ(Faces(p), 2u);
  EffectPrimitive* arrow = Spawn(PRIM_FLYING_QUAD);
  arrow->m_widthSize = 5;
  arrow->m_heightSize = 1;
  EXPECT_EQ(Faces(arrow), 4u);
}

TEST_F(PrimitiveTypesTest, PerimeterPartsFlashAndFade) {
  EffectPrimitive* p = Spawn(PRIM_PERIMETER);
  p->m_duration = 1000;
  p->m_parts[0] = {};
  p->m_parts[0].m_active = 1;
  p->m_parts[1].m_active = 1;
  p->m_parts[1].m_angle = 5;  // a faint band
  std::vector<int> full, faint;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(Tick(p));
    full.push_back(p->m_parts[0].m_alpha);
    faint.push_back(p->m_parts[1].m_alpha);
  }
  // Both parts rise for 8 updates, by 10 or by 5, then lose 30 per update whatever their peak: 80,
  // 50, 20, 0 and 40, 10, 0. Alpha is held at 0, where the part also turns itself off.
  EXPECT_EQ(full, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 50, 20, 0, 0}));
  EXPECT_EQ(faint, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 10, 0, 0, 0}));
  EXPECT_EQ(p->m_parts[0].m_active, 0);
  EXPECT_EQ(p->m_parts[1].m_active, 0);
}

TEST_F(PrimitiveTypesTest, PerimeterArcsDrawTheirColumns) {
  struct Case {
    int16_t spin;
    size_t faces;
  };
  // 21 columns, 20 quads; an arc below 20 has step 0 and still stops at 21 columns.
  const Case cases[] = {{360, 40}, {90, 40}, {10, 40}, {-30, 0}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Spawn(PRIM_PERIMETER);
    p->m_parts[0].m_active = 1;
    // No update runs here, so the alpha that would normally build up is set by hand.
    p->m_parts[0].m_alpha = 60;
    p->m_parts[0].m_spin = c.spin;
    p->m_parts[0].m_size = 10;
    p->m_parts[0].m_height = 5;
    p->m_parts[0].m_heading = 7;
    EXPECT_EQ(Faces(p), c.faces) << c.spin;
  }
  // A closed ring: the last column meets the first.
  EffectPrimitive* p = Spawn(PRIM_PERIMETER);
  p->m_parts[0].m_active = 1;
  p->m_parts[0].m_alpha = 60;
  p->m_parts[0].m_spin = 360;
  p->m_parts[0].m_size = 10;
  p->m_parts[0].m_heading = 7;
  ASSERT_EQ(Faces(p), 40u);
  // Faces 0 and 38: the first quad's first foot and the last quad's second foot.
  EXPECT_FLOAT_EQ(p->m_faces[0].verts[0].x, p->m_faces[38].verts[1].x);
  EXPECT_FLOAT_EQ(p->m_faces[0].verts[0].y, p->m_faces[38].verts[1].y);
}

}  // namespace
