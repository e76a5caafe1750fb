// The camera-facing glows and flame auras and the drifting sprite kinds: sparks below the ground
// and rising sparks, flame mirroring by the camera, textures the primitive lacks, the aura fading
// in with its age, camera angles past a turn; petal swings and restarts, the rising petals' fade,
// the follow flag, the figure eight and a zero orbit speed, the angel's pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/game_random.h"
#include "engine/texture.h"
#include "primitive_fixture.h"

namespace {

class AuraDriftTest : public qftest::PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SeedGameRand(11);
  }
  static uint32_t Alpha(const EffectFace& f) { return f.verts[0].diffuse >> 24; }
};

TEST_F(AuraDriftTest, SparksBelowTheGroundAreNotDrawnAndRisingOnesFade) {
  EffectPrimitive* p = Make(PRIM_MAGIC_CIRCLE_2);
  PrimitivePart& part = p->m_parts[0];
  part.m_size = 2;
  // Corner order 2, 0, 3, 1; the facing square's first point lies at the corner when the camera
  // looks straight on (yaw 0, pitch 0 turn nothing about y).
  part.m_offset = {0, -11, 0};  // corner 2: raised 11, alpha (y0 + 1) * 4 + 130
  part.m_pos = {0, 0, 0};       // corner 0: on the ground
  part.m_goal = {0, 5, 0};      // corner 3: below the ground
  part.m_pos2 = {0, -100, 0};   // corner 1: so high its alpha is 0
  p->m_parts[0].m_angle = 0;
  p->m_parts[1].m_angle = 0;
  ASSERT_EQ(Faces(p), 6u);
  EXPECT_EQ(Alpha(p->m_faces[0]), 90u);
  EXPECT_EQ(Alpha(p->m_faces[2]), 130u);
  EXPECT_EQ(Alpha(p->m_faces[4]), 0u);
  part.m_state = 2;  // green: 150 on the ground
  ASSERT_EQ(Faces(p), 6u);
  EXPECT_EQ(Alpha(p->m_faces[2]), 150u);
  EXPECT_EQ(p->m_faces[2].verts[0].diffuse & 0xFFFFFFu, 0x9BFF9Bu);
}

TEST_F(AuraDriftTest, SparksCircleAndOnlyRaisedOnesSway) {
  EffectPrimitive* p = Make(PRIM_MAGIC_CIRCLE_2);
  PrimitivePart& part = p->m_parts[0];
  part.m_param[0] = 90;  // swing pair 1 at 90, turning up
  part.m_param[1] = 200;
  part.m_param[2] = 0;  // swing pair 2 at 0, turning down: stays at 0
  part.m_param[3] = 0;
  const float spins[4] = {0, 90, 181, 359};
  for (int f = 0; f < 4; ++f) part.m_param[4 + f] = spins[f];
  part.m_offset.y = -5;  // corner 2 raised: sways by sin(91) * 2.5 in x
  part.m_pos.y = 0;      // corner 0 on the ground: no sway
  Run(p, 1);
  // Each spin angle turns back one degree (0 wraps to 359); corners on a circle of 20.
  EXPECT_FLOAT_EQ(part.m_param[4], 359);
  EXPECT_FLOAT_EQ(part.m_param[5], 89);
  const float s91 = std::sin(91 * float(M_PI) / 180);
  EXPECT_NEAR(part.m_offset.x, std::sin(359 * M_PI / 180) * 20 + s91 * 2.5f, 1e-3);
  EXPECT_NEAR(part.m_offset.z, std::cos(359 * M_PI / 180) * 20, 1e-3);
  EXPECT_NEAR(part.m_pos.x, std::sin(89 * M_PI / 180) * 20, 1e-3);
  EXPECT_NEAR(part.m_pos.z, std::cos(89 * M_PI / 180) * 20, 1e-3);
}

TEST_F(AuraDriftTest, CameraAnglesWrapWhateverTheViewTurned) {
  for (float yaw : {0.0f, 359.9f, 360.0f, -725.0f, 1e9f, NAN}) {
    kit.yaw = yaw;
    for (int32_t id : {PRIM_MAGIC_CIRCLE_2, PRIM_SUPER_AURA, PRIM_SUPER_AURA_2, PRIM_LETTERS}) {
      EffectPrimitive* p = Make(id);
      Run(p, 1);
      for (int i = 0; i < 2; ++i) {
        EXPECT_GE(p->m_parts[i].m_angle, 0) << id << " " << yaw;
        EXPECT_LT(p->m_parts[i].m_angle, 360) << id << " " << yaw;
      }
      Faces(p);
    }
  }
}

TEST_F(AuraDriftTest, FlamesMirrorOnTheFarSide) {
  // d = flame angle - camera yaw: facing for d >= 70 or <= -80, within +-270. Textures 0 and 2
  // swap the two orders.
  struct Case {
    int angle, yaw, texture;
    bool mirrored;
  };
  const Case cases[] = {{69, 0, 1, true}, {70, 0, 1, false},  {0, 80, 1, false},
                        {0, 79, 1, true}, {270, 0, 1, false}, {271, 0, 1, true},
                        {70, 0, 0, true}, {69, 0, 2, false},  {359, 359, 3, true}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Make(PRIM_SUPER_AURA);
    PrimitivePart& part = p->m_parts[0];
    part.m_size = 3;
    part.m_param[1] = 200;  // flame 0's brightness
    part.m_param[2] = float(c.texture);
    part.m_param[3] = float(c.angle);
    p->m_parts[0].m_angle = int16_t((360 - c.yaw) % 360);
    p->m_parts[1].m_angle = 0;
    ASSERT_EQ(Faces(p), 8u) << c.angle;
    // Flame 0 is the first quad: its first corner is q1 when mirrored (q0 at +45 degrees lies at
    // a larger screen x than q1 at 135).
    const EffectFace& f = p->m_faces[0];
    EXPECT_EQ(f.verts[0].x < f.verts[1].x, c.mirrored)
        << c.angle << " " << c.yaw << " " << c.texture;
    EXPECT_EQ(Alpha(f), 200u);
    EXPECT_EQ(f.destBlend, 2u);
  }
}

TEST_F(AuraDriftTest, FlameTexturesTheAuraLacksDrawBlank) {
  CTexture textures[5] = {{1, 1, 0, nullptr},
                          {1, 1, 0, nullptr},
                          {1, 1, 0, nullptr},
                          {1, 1, 0, nullptr},
                          {1, 1, 0, nullptr}};  // never drawn
  for (size_t have : {size_t(4), size_t(5)}) {
    EffectPrimitive* p = Make(PRIM_SUPER_AURA);
    for (size_t i = 0; i < have; ++i) p->m_textures.push_back(&textures[i]);
    PrimitivePart& part = p->m_parts[0];
    for (int f = 0; f < 4; ++f) {
      part.m_param[4 * f + 1] = 100;
      part.m_param[4 * f + 2] = float(f + 1);  // textures 1-4
    }
    ASSERT_EQ(Faces(p), 8u);
    EXPECT_EQ(p->m_faces[0].tex, &textures[1]);
    EXPECT_EQ(p->m_faces[6].tex, have == 5 ? &textures[4] : &g_blankTexture) << have;
  }
}

TEST_F(AuraDriftTest, FlamesCycleAndTheLayeredAuraFadesInWithItsAge) {
  EffectPrimitive* p = Make(PRIM_SUPER_AURA_2);
  PrimitivePart& part = p->m_parts[0];
  part.m_size = 3;
  // A flame brightens for 9 frames to 225 and restarts on its 18th dimming frame.
  Run(p, 9);
  EXPECT_FLOAT_EQ(part.m_param[1], 225);
  ASSERT_EQ(Faces(p), 24u);  // three passes of four flames
  // The alpha is held at the part's age (9).
  EXPECT_EQ(Alpha(p->m_faces[0]), 9u);
  Run(p, 17);
  EXPECT_FLOAT_EQ(part.m_param[1], 21);
  Run(p, 1);
  EXPECT_FLOAT_EQ(part.m_param[0], 0);
  EXPECT_FLOAT_EQ(part.m_param[1], 0);
  EXPECT_LE(part.m_offset.y, -3);  // flame 0's new height
  EXPECT_GE(part.m_offset.y, -10);
  EXPECT_LT(part.m_param[2], 5);
  // Pass colours by code: the third pass of code 1 is (30, 30, 20).
  part.m_variant = 1;
  part.m_param[1] = 100;
  Faces(p);
  EXPECT_EQ(p->m_faces[16].verts[0].diffuse & 0xFFFFFFu, 0x1E1E14u);
}

TEST_F(AuraDriftTest, PetalSwingsTurnAtTheirEnds) {
  struct Case {
    float current, target;
    float nextCurrent;
    bool targetZero, target359;
  };
  // Up by 3 (at most 359), down by 2 (at least 0); a turn point below 1 gives 0 or 359.
  const Case cases[] = {{0.5f, 1, 3.5f, false, false},
                        {0, 0, 0, false, true},
                        {1.5f, 0, 0, false, true},
                        {358, 400, 359, false, false}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Make(PRIM_PETALS);
    PrimitivePart& part = p->m_parts[0];
    part.m_param[0] = c.current;
    part.m_param[1] = c.target;
    part.m_offset = {0, -100, 0};
    Run(p, 1);
    EXPECT_FLOAT_EQ(part.m_param[0], c.nextCurrent) << c.current;
    if (c.target359) EXPECT_FLOAT_EQ(part.m_param[1], 359) << c.current;
  }
  // Rising past the target at 0.5 -> 3.5: a new target below 3.
  EffectPrimitive* p = Make(PRIM_PETALS);
  p->m_parts[0].m_param[0] = 0.5f;
  p->m_parts[0].m_param[1] = 1;
  Run(p, 1);
  EXPECT_LT(p->m_parts[0].m_param[1], 3);
}

TEST_F(AuraDriftTest, PetalsRestartAboveTheEffect) {
  effect->m_pos = {500, 0, -300};
  EffectPrimitive* p = Make(PRIM_PETALS);
  PrimitivePart& part = p->m_parts[0];
  part.m_height = 7;                // fall speed
  part.m_offset = {650, -5, -150};  // 150 to the side, 5 above the ground
  for (int round = 0; round < 20; ++round) {
    Run(p, 1);
    const vector3d& at = part.m_offset;
    if (at.y < -150) {
      EXPECT_FLOAT_EQ(at.y, -200);
      EXPECT_GE(at.x, 350);
      EXPECT_LT(at.x, 650);
      EXPECT_GE(at.z, -450);
      EXPECT_LT(at.z, -150);
      EXPECT_FLOAT_EQ(p->m_pos.x, at.x);  // drawn where it is
      return;
    }
  }
  FAIL() << "never restarted";
}

TEST_F(AuraDriftTest, RisingPetalsFadeToNothing) {
  EffectPrimitive* p = Make(PRIM_FIRE_ARROW_SPRITE);
  p->m_alpha = 10;
  p->m_parts[0].m_height = 1;
  p->m_parts[0].m_offset = {0, 0, 0};
  Run(p, 1);
  EXPECT_FLOAT_EQ(p->m_parts[0].m_offset.y, -1);
  EXPECT_FLOAT_EQ(p->m_alpha, 7);
  Run(p, 3);
  EXPECT_FLOAT_EQ(p->m_alpha, 0);
}

TEST_F(AuraDriftTest, StatusSpriteFollowsOnlyWithItsFlag) {
  for (uint8_t follow : {0, 1}) {
    effect->m_pos = {0, 0, 0};
    EffectPrimitive* p = Make(PRIM_STATUS_SPRITE);
    p->m_parts[0].m_variant = follow;
    p->m_parts[0].m_offset = {5, 0, 5};
    Run(p, 1);
    effect->m_pos = {40, 0, 40};  // the owner walks away
    Run(p, 1);
    EXPECT_FLOAT_EQ(p->m_pos.x, follow ? 40 : 5) << int(follow);
    EXPECT_EQ(p->m_parts[0].m_age, 2);
    // Without its state the sprite is at the effect.
    p->m_parts[0].m_active = 0;
    Run(p, 1);
    EXPECT_FLOAT_EQ(p->m_pos.x, 40);
  }
}

TEST_F(AuraDriftTest, GhostsCircleOrFlyFigureEights) {
  for (uint8_t kind : {0, 2}) {
    EffectPrimitive* p = Make(PRIM_GHOST_SPRITE);
    PrimitivePart& part = p->m_parts[0];
    part.m_colorMode = kind;
    part.m_texSlot = 4;  // degrees a frame
    part.m_size = 30;
    part.m_pos = {100, 0, 0};
    float lastZ = 0;
    int changes = 0;
    for (int f = 0; f < 90; ++f) {  // one orbit
      Run(p, 1);
      const float z = p->m_offset.z;
      if (f > 0 && (z > 0) != (lastZ > 0)) ++changes;
      lastZ = z;
      EXPECT_NEAR(p->m_offset.x - 100, 30 * std::cos(part.m_heading * M_PI / 180), 1e-3);
    }
    // From 4 degrees on, a circle's z turns negative once in an orbit, a figure eight's z
    // changes sign three times.
    EXPECT_EQ(changes, kind == 2 ? 3 : 1) << int(kind);
  }
  // A zero speed keeps the start angle, also once the spiral begins (no division by zero).
  EffectPrimitive* p = Make(PRIM_GHOST_SPRITE);
  p->m_parts[0].m_texSlot = 0;
  p->m_parts[0].m_heading = 33;
  p->m_parts[0].m_age = 2590;
  Run(p, 30);
  EXPECT_EQ(p->m_parts[0].m_heading, 33);
  // Negative speeds turn the other way; the spiral quickens a fast one without overflow.
  p->m_parts[0].m_texSlot = uint8_t(int8_t(-5));
  Run(p, 1);
  EXPECT_EQ(p->m_parts[0].m_heading, 28);
  p->m_parts[0].m_texSlot = 127;
  Run(p, 400);
  EXPECT_EQ(int8_t(p->m_parts[0].m_texSlot), 127);
}

TEST_F(AuraDriftTest, FixedSpritesSitAndTurnWithTheCamera) {
  kit.yaw = 30;
  EffectPrimitive* p = Make(PRIM_INNER_FORCE_SPRITE);
  p->m_parts[0].m_offset = {7, -3, 2};
  p->m_heading = 100;
  p->m_flags = 0x20;
  Run(p, 3);
  EXPECT_FLOAT_EQ(p->m_pos.x, 7);
  EXPECT_FLOAT_EQ(p->m_pos.y, -3);
  EXPECT_FLOAT_EQ(p->m_roll, 70);
  // Without its state it just sits at its offset.
  p->m_parts[0].m_active = 0;
  p->m_parts[0].m_offset = {50, 0, 0};
  Run(p, 1);
  EXPECT_FLOAT_EQ(p->m_pos.x, 7);
}

TEST_F(AuraDriftTest, AngelFramesStepFromAge30) {
  struct Case {
    uint8_t kind;
    int frames;
    int32_t frame;
  };
  // Every third frame up to frame 29 (every fourth up to 15 for pieces 10 and 11).
  const Case cases[] = {{0, 30, 0}, {0, 33, 1}, {0, 200, 29}, {10, 36, 2}, {11, 200, 15}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Make(PRIM_ANGEL);
    p->m_parts[0].m_texSlot = c.kind;
    Run(p, c.frames);
    EXPECT_EQ(p->m_curFrame, c.frame) << int(c.kind) << " " << c.frames;
  }
}

TEST_F(AuraDriftTest, AngelPiecesFadeByTheirKind) {
  struct Case {
    uint8_t kind, feather;
    int frames;
    float alpha;
  };
  const Case cases[] = {{11, 0, 40, 0},  {1, 0, 40, 200}, {10, 0, 40, 255}, {0, 0, 49, 245},
                        {3, 0, 40, 145}, {0, 5, 49, 35},  {2, 0, 200, 0},   {0, 0, 200, 0}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Make(PRIM_ANGEL);
    p->m_alpha = 0;
    p->m_parts[0].m_texSlot = c.kind;
    p->m_parts[0].m_state = c.feather;
    p->m_parts[0].m_pos = {0, 0, 0};
    Run(p, c.frames);
    EXPECT_FLOAT_EQ(p->m_alpha, c.alpha) << int(c.kind) << " " << int(c.feather);
    EXPECT_EQ(p->m_argb >> 24, uint32_t(c.alpha)) << int(c.kind);
    EXPECT_NEAR(p->m_pos.y, -0.1f * c.frames, 1e-3);
  }
}

}  // namespace
