// The floating particle kinds over seeded updates: fog kinds fading in, restarting near the
// primitive and freezing, sparks aimed and switched off, flashing stars, the bobbing picture's
// copies, and sparkles that start over.
#include <gtest/gtest.h>

#include <cmath>

#include "actor/actor_services.h"
#include "core/game_random.h"
#include "primitive_fixture.h"

namespace {

class FloatingParticleTest : public qftest::PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SeedGameRand(11);
    GetActorServices().altitudeHeight = [](float, float, float* h) {
      *h = 7;
      return true;
    };
  }
};

TEST_F(FloatingParticleTest, FogKindsFadeInAndRestartAroundThePrimitive) {
  effect->m_pos = {1000, 10, -500};
  struct Case {
    float kind;
    float limit;  // m_param[6]
    int16_t hold;
    int updates;
    int32_t age;
    int16_t alpha;
  };
  const Case cases[] = {
      {0, 50, 1000, 10, 10, 20},  // below its height limit: +2
      {0, 5, 1000, 10, 10, 0},    // above it: no fade-in
      {0, 5, 0, 10, 300, 0},      // restarted above it: waits at age 300
      {2, 0, 1000, 10, 10, 20},  {3, 0, 1000, 10, 10, 10},    {5, 0, 1000, 10, 10, 20},
      {4, 0, 1000, 10, 10, 30},  {7, 0, 1000, 100, 100, 237},  // +3 up to age 79, then nothing
      {2, 0, 85, 243, 0, 0},  // faded out after its hold and restarted
  };
  for (const Case& c : cases) {
    EffectPrimitive* p = Make(PRIM_FOG_LAYER);
    PrimitivePart& part = p->m_parts[0];
    part.m_param[7] = c.kind;
    part.m_param[6] = c.limit;
    part.m_heading = c.hold;
    part.m_pos = {1000, 10, -500};
    part.m_param[1] = 200;  // the first sweep goes up
    Run(p, c.updates);
    EXPECT_EQ(part.m_age, c.age) << c.kind << " " << c.limit << " " << c.hold;
    EXPECT_EQ(part.m_alpha, c.alpha) << c.kind << " " << c.limit << " " << c.hold;
    EXPECT_LE(std::fabs(part.m_pos.x - 1000), 151) << c.kind;
    EXPECT_LE(std::fabs(part.m_pos.z + 500), 151) << c.kind;
  }
}

TEST_F(FloatingParticleTest, FogRestartPlacesEachKind) {
  effect->m_pos = {1000, 0, -500};
  for (float kind : {0.0f, 2.0f, 3.0f, 6.0f}) {
    for (int run = 0; run < 20; ++run) {
      EffectPrimitive* p = Make(PRIM_FOG_LAYER);
      PrimitivePart& part = p->m_parts[0];
      part.m_param[7] = kind;
      part.m_param[6] = 100;
      part.m_pos = {5000, 0, 5000};  // far off: only a restart brings it back
      part.m_alpha = -5;             // hold 0: at or below 0 after one update, so it restarts
      ASSERT_TRUE(Tick(p));
      const float dx = part.m_pos.x - 1000, dz = part.m_pos.z + 500;
      if (kind == 6.0f) {
        EXPECT_GE(std::fabs(dx), 24.9f);
        EXPECT_LE(std::fabs(dx), 224.1f);
        EXPECT_GE(std::fabs(dz), 24.9f);
      } else {
        // Kind 0 too: a new offset near the primitive, never its old place plus the position.
        EXPECT_GE(dx, -150.1f) << kind;
        EXPECT_LE(dx, 149.1f) << kind;
        EXPECT_LE(std::fabs(dz), 150.1f) << kind;
      }
      if (kind == 3.0f) {
        EXPECT_LE(part.m_pos.y, 7 - 20 + 0.01f);
        EXPECT_GE(part.m_pos.y, 7 - 24 - 0.01f);
      }
    }
  }
}

TEST_F(FloatingParticleTest, FrozenFogOnlyPulses) {
  EffectPrimitive* p = Make(PRIM_FOG_LAYER);
  PrimitivePart& part = p->m_parts[0];
  part.m_param[7] = 99;
  part.m_alpha = 40;
  part.m_pos = {3, 4, 5};
  part.m_param[8] = 355;
  part.m_param[0] = 10;
  part.m_param[1] = 50;
  Run(p, 10);
  EXPECT_EQ(part.m_age, 0);
  EXPECT_EQ(part.m_alpha, 40);
  EXPECT_FLOAT_EQ(part.m_pos.x, 3);
  EXPECT_FLOAT_EQ(part.m_param[0], 10);
  EXPECT_FLOAT_EQ(part.m_param[8], 5);
  EXPECT_EQ(Faces(p), 2u);
}

TEST_F(FloatingParticleTest, SparkAimsAtTheTargetFadesAndGoesOff) {
  EffectPrimitive* p = Make(PRIM_BACKSTAB_SPARK);
  p->m_offset = {100, 0, 0};  // the target point, straight along +x
  PrimitivePart& part = p->m_parts[0];
  part.m_param[1] = 1;
  part.m_param[2] = -0.5f;
  ASSERT_TRUE(Tick(p));
  EXPECT_TRUE(part.m_heading >= 330 || part.m_heading < 30) << part.m_heading;
  EXPECT_EQ(part.m_spin, 355);
  Run(p, 9);
  EXPECT_EQ(part.m_alpha, 135);  // ages 2-10
  EXPECT_FLOAT_EQ(part.m_pos.y, -5);
  Run(p, 45);  // age 55: 0 left
  EXPECT_EQ(part.m_alpha, 0);
  EXPECT_EQ(part.m_active, 1);
  ASSERT_TRUE(Tick(p));  // -3: switched off at 0 in the same update
  EXPECT_EQ(part.m_alpha, 0);
  EXPECT_EQ(part.m_active, 0);
  // A delayed part waits.
  EffectPrimitive* late = Make(PRIM_BACKSTAB_SPARK);
  late->m_parts[0].m_age = -5;
  Run(late, 5);
  EXPECT_EQ(late->m_parts[0].m_spin, 0);
  EXPECT_EQ(late->m_parts[0].m_alpha, 0);
}

TEST_F(FloatingParticleTest, StarsFlashTheirSecondTextureOnTheirOwnAges) {
  for (uint8_t state : {uint8_t(1), uint8_t(0)}) {
    EffectPrimitive* p = Make(PRIM_STAR_BURST);
    for (PrimitivePart& part : p->m_parts) {
      part.m_active = 1;
      part.m_state = state;
      part.m_texSlot = 3;
      part.m_alpha = 100;
    }
    std::vector<int32_t> shown[4];
    for (int age = 1; age <= 40; ++age) {
      ASSERT_TRUE(Tick(p));
      for (int k = 0; k < 4; ++k)
        if (p->m_parts[k].m_texSlot == 1) shown[k].push_back(age);
    }
    if (state == 0) {
      for (const PrimitivePart& part : p->m_parts) EXPECT_EQ(part.m_texSlot, 3);
      continue;
    }
    EXPECT_EQ(shown[0], (std::vector<int32_t>{35, 36}));
    EXPECT_EQ(shown[1], (std::vector<int32_t>{28, 29}));
    EXPECT_EQ(shown[3], (std::vector<int32_t>{14, 15}));
    EXPECT_EQ(p->m_parts[2].m_texSlot, 0);
  }
}

TEST_F(FloatingParticleTest, FloatingPictureBobsAndRefreshesOnlyLiveCopies) {
  effect->m_pos = {10, -20, 30};
  EffectPrimitive* p = Make(PRIM_FLOATING_ICON);
  PrimitivePart& head = p->m_parts[0];
  head.m_alpha = 200;
  head.m_size = 4;
  head.m_colorMode = 7;
  p->m_parts[1].m_active = 1;
  p->m_parts[2].m_active = 0;
  p->m_parts[3].m_active = 2;  // any value above 0 is refreshed
  Run(p, 6);
  EXPECT_FLOAT_EQ(head.m_pos.x, 10);
  EXPECT_FLOAT_EQ(head.m_offset.y, -26);
  EXPECT_FLOAT_EQ(head.m_pos.y, -26 + GetSin(6) * 3);
  EXPECT_EQ(head.m_spin, 60);
  EXPECT_FLOAT_EQ(head.m_param[8], 30);
  // Age 6 copied the head (as it stood before this update's move) into part 1 only.
  EXPECT_EQ(p->m_parts[1].m_alpha, 150);
  EXPECT_FLOAT_EQ(p->m_parts[1].m_size, 4.5f);
  EXPECT_EQ(p->m_parts[1].m_spin, 50);
  EXPECT_EQ(p->m_parts[2].m_alpha, 0);
  EXPECT_FLOAT_EQ(p->m_parts[3].m_size, 0.5f);
}

TEST_F(FloatingParticleTest, SparklesStartOverAtTheirRestartHeight) {
  for (uint8_t state : {uint8_t(0), uint8_t(1)}) {
    effect->m_pos = {0, -10, 0};
    EffectPrimitive* p = Make(PRIM_SAFELINE);
    PrimitivePart& part = p->m_parts[0];
    part.m_state = state;
    Run(p, 10);
    EXPECT_EQ(part.m_alpha, 250);
    Run(p, 50);  // -5 a frame from age 11: below 1 on age 60
    EXPECT_EQ(part.m_age, 0);
    EXPECT_EQ(part.m_alpha, 0);
    EXPECT_FLOAT_EQ(part.m_pos.y, (state ? -15 : -10) - 0.2f);
    EXPECT_EQ(part.m_spin, state ? 300 : 0);
  }
}

TEST_F(FloatingParticleTest, SingleSparkleAndItemPicturesFade) {
  EffectPrimitive* spark = Make(PRIM_PIKAPIKA_SPARKS);
  spark->m_parts[1].m_active = 1;  // type 58 moves part 0 only
  Run(spark, 120);
  EXPECT_EQ(spark->m_parts[0].m_alpha, 60);  // +4 on ages 1-20, -1 on ages 101-120
  EXPECT_EQ(spark->m_parts[1].m_age, 0);
  EffectPrimitive* item = Make(PRIM_ITEM_ICON_SHOWER);
  item->m_parts[0].m_heading = 60;  // life time
  Run(item, 70);
  EXPECT_EQ(item->m_parts[0].m_alpha, 245 - 50);  // +5 to age 49, -5 from age 61
  EXPECT_EQ(item->m_parts[0].m_spin, 70);
}

}  // namespace
