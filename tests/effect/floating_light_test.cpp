// Floating lights and water spray: the camera angles, the wander pairs, each kind's movement and
// restarts, and the render's alpha, colour and copies by kind and height.
#include <gtest/gtest.h>

#include <cmath>

#include "actor/actor_services.h"
#include "effect/effect_env.h"
#include "quad_fixture.h"

namespace {

class FloatingLightTest : public qftest::QuadFixture {
 protected:
  void SetUp() override {
    QuadFixture::SetUp();
    GetActorServices().cameraYaw = [this](float* y) {
      *y = yaw;
      return true;
    };
    GetEffectEnv().viewPitch = [this](float* p) {
      *p = pitch;
      return true;
    };
  }
  // A light primitive of the kind with part 0 live, its lights parked below the ground.
  EffectPrimitive* Lights(int32_t id, uint8_t kind) {
    EffectPrimitive* p = Make(id);
    PrimitivePart& part = p->m_parts[0];
    part.m_settled[0] = kind;
    for (int k = 0; k < 4; ++k) qfLight(part, k) = {0, 5, 0};
    return p;
  }
  // Light n (0-3) of a part: lights 1-4 live in points 2, 0, 3, 1.
  static vector3d& qfLight(PrimitivePart& part, int n) {
    vector3d* lights[4] = {&part.m_offset, &part.m_pos, &part.m_goal, &part.m_pos2};
    return *lights[n];
  }
  float yaw = 30, pitch = -45;
};

TEST_F(FloatingLightTest, LightsFaceTheCameraAndWanderAtTheirOwnPace) {
  for (int32_t id : {PRIM_GHOST_LIGHT, PRIM_WATER_SPRAY}) {
    SCOPED_TRACE(id);
    const bool spray = id == PRIM_WATER_SPRAY;
    EffectPrimitive* p = Lights(id, spray ? 2 : 0);
    PrimitivePart& part = p->m_parts[0];
    part.m_param[0] = 10, part.m_param[1] = 100;  // rising
    part.m_param[2] = 100, part.m_param[3] = 10;  // falling
    part.m_param[4] = 0, part.m_param[5] = 0;     // falling onto its target at 0
    ASSERT_TRUE(Tick(p));
    EXPECT_EQ(p->m_parts[0].m_angle, 330);
    EXPECT_EQ(p->m_parts[1].m_angle, 135);
    EXPECT_FLOAT_EQ(part.m_param[0], spray ? 11 : 13);
    EXPECT_FLOAT_EQ(part.m_param[2], spray ? 99 : 98);
    EXPECT_FLOAT_EQ(part.m_param[4], 0);
    EXPECT_FLOAT_EQ(part.m_param[5], 359);
  }
}

TEST_F(FloatingLightTest, EachKindMovesAndRestartsItsLights) {
  {
    // Rising: a light above its limit restarts below the ground at the centre.
    EffectPrimitive* p = Lights(PRIM_GHOST_LIGHT, 0);
    PrimitivePart& part = p->m_parts[0];
    part.m_height = 0.5f;
    qfLight(part, 0) = {3, -31, 4};
    qfLight(part, 1) = {3, -29, 4};
    ASSERT_TRUE(Tick(p));
    EXPECT_FLOAT_EQ(qfLight(part, 0).x, 0);
    EXPECT_GE(qfLight(part, 0).y, -0.5f);
    EXPECT_FLOAT_EQ(qfLight(part, 1).y, -29.5f);
    EXPECT_FLOAT_EQ(qfLight(part, 2).y, 4.5f);  // rises below the ground too
  }
  {
    // The ghost's first light rises to -50; the others to -30.
    EffectPrimitive* p = Lights(PRIM_GHOST_LIGHT, 11);
    PrimitivePart& part = p->m_parts[0];
    qfLight(part, 0) = {0, -31, 0};
    qfLight(part, 1) = {0, -31, 0};
    ASSERT_TRUE(Tick(p));
    EXPECT_FLOAT_EQ(qfLight(part, 0).y, -31);
    EXPECT_GE(qfLight(part, 1).y, 0);
    EXPECT_LE(std::fabs(qfLight(part, 1).x), 8);
  }
  {
    // Falling and straight falling restart at -40 once below the ground.
    for (uint8_t kind : {14, 16}) {
      EffectPrimitive* p = Lights(PRIM_GHOST_LIGHT, kind);
      PrimitivePart& part = p->m_parts[0];
      part.m_height = 0.5f;
      qfLight(part, 0) = {9, 1, 9};
      ASSERT_TRUE(Tick(p));
      EXPECT_FLOAT_EQ(qfLight(part, 0).y, -39.5f) << int(kind);
      EXPECT_FLOAT_EQ(qfLight(part, 0).z, 0) << int(kind);
      EXPECT_LE(std::fabs(qfLight(part, 0).x), 17) << int(kind);
    }
  }
  {
    // Flicker: away from the centre the counter rises by 5; past 119 the light returns.
    EffectPrimitive* p = Lights(PRIM_GHOST_LIGHT, 15);
    PrimitivePart& part = p->m_parts[0];
    qfLight(part, 0) = {11, -3, 0};
    qfLight(part, 1) = {0, -3, 12};
    qfLight(part, 2) = {5, -3, 5};
    part.m_settled[2] = 115;
    ASSERT_TRUE(Tick(p));
    EXPECT_EQ(part.m_settled[1], 5);
    EXPECT_EQ(part.m_settled[2], 0);
    EXPECT_FLOAT_EQ(qfLight(part, 1).z, 0);
    EXPECT_EQ(part.m_settled[3], 0);
    EXPECT_FLOAT_EQ(qfLight(part, 0).y, -3);  // the height never changes
  }
  {
    // Spray: a drop risen past -8 restarts in its band; the crossed spray exchanges x and z.
    for (const auto& [narrow, crossed] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
      EffectPrimitive* p = Lights(PRIM_WATER_SPRAY, 2);
      PrimitivePart& part = p->m_parts[0];
      part.m_settled[12] = uint8_t(narrow);
      part.m_settled[11] = uint8_t(crossed);
      part.m_height = 0.05f;
      for (int n = 0; n < 40; ++n) {
        qfLight(part, 0) = {0, -9, 0};
        ASSERT_TRUE(Tick(p));
        const vector3d& d = qfLight(part, 0);
        const float wide = narrow ? 12 : 22;
        EXPECT_LE(std::fabs(crossed ? d.z : d.x), wide);
        EXPECT_LE(std::fabs(crossed ? d.x : d.z), 5);
        EXPECT_GE(d.y, -0.05f);
        EXPECT_LT(d.y, 30);
      }
    }
  }
}

TEST_F(FloatingLightTest, RenderAlphaColourAndCopiesFollowKindAndHeight) {
  const struct {
    int32_t id;
    uint8_t kind;
    float y;
    size_t faces;
    int alpha;
    uint32_t rgb;
  } cases[] = {
      {PRIM_GHOST_LIGHT, 0, -10, 4, 250, 0xFFFFFF},
      {PRIM_GHOST_LIGHT, 0, -25, 4, 125, 0xFFFFFF},
      {PRIM_GHOST_LIGHT, 0, 5, 0, 0, 0},
      {PRIM_GHOST_LIGHT, 1, -10, 4, 250, 0x5050FF},
      {PRIM_GHOST_LIGHT, 11, -45, 2, 125, 0x9B9B9B},
      {PRIM_GHOST_LIGHT, 14, -5, 2, 75, 0xFFFFFF},
      {PRIM_GHOST_LIGHT, 14, -20, 2, 100, 0xFFFFFF},
      {PRIM_GHOST_LIGHT, 14, -50, 2, 0, 0xFFFFFF},
      {PRIM_GHOST_LIGHT, 16, -5, 2, 75, 0x467864},
      {PRIM_WATER_SPRAY, 2, -2, 2, 50, 0x467864},
      {PRIM_WATER_SPRAY, 2, -6, 2, 20, 0x467864},
      {PRIM_WATER_SPRAY, 2, -0.2f, 2, 20, 0x467864},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " kind " << int(c.kind) << " at " << c.y);
    EffectPrimitive* p = Lights(c.id, c.kind);
    PrimitivePart& part = p->m_parts[0];
    part.m_size = 0;  // the square's first corner stands at the light
    // The ghost shows only its first light, though every light is above the ground.
    for (int n = 0; n < (c.kind == 11 ? 4 : 1); ++n) qfLight(part, n).y = c.y;
    ASSERT_EQ(Faces(p), c.faces);
    for (size_t q = 0; q < c.faces / 2; ++q) {
      EXPECT_EQ(Alpha(p, int(q)), c.alpha);
      EXPECT_EQ(Rgb(p, int(q)), c.rgb);
      EXPECT_TRUE(Additive(p, int(q)));
    }
  }
  // Flicker lights draw even below the ground and fade with their counters.
  for (const auto& [variant, rgb] : {std::pair{7, 0xFA4664u}, {5, 0x467864u}}) {
    EffectPrimitive* p = Lights(PRIM_GHOST_LIGHT, 15);
    PrimitivePart& part = p->m_parts[0];
    part.m_settled[5] = uint8_t(variant);
    const uint8_t counters[4] = {0, 10, 100, 200};
    for (int n = 0; n < 4; ++n) part.m_settled[1 + n] = counters[n];
    ASSERT_EQ(Faces(p), 8u);
    const int alphas[4] = {255, 235, 55, 0};
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(Alpha(p, q), alphas[q]);
      EXPECT_EQ(Rgb(p, q), rgb);
    }
  }
}

TEST_F(FloatingLightTest, SquareStandsFacingTheCamera) {
  EffectPrimitive* p = Lights(PRIM_GHOST_LIGHT, 0);
  PrimitivePart& part = p->m_parts[0];
  p->m_parts[0].m_angle = 0;   // yaw 0
  p->m_parts[1].m_angle = 90;  // pitch 0: the square stands upright
  part.m_size = 10;
  qfLight(part, 0) = {0, -20, 0};
  ASSERT_EQ(Faces(p), 4u);
  const float c = 10 * GetCos(45), s = 10 * GetSin(45);
  ExpectAt(p, 0, 0, {c, -20 + s, 0});
  ExpectAt(p, 0, 2, {-c, -20 - s, 0});
}

}  // namespace
