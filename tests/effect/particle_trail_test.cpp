// The particle trail kinds over seeded updates: the boomerang's phases, the thrown item's arc and
// its ended arc, the falling picture's shake, the homing missile's shocks on the local player,
// delayed heads, and the copies that follow the head.
#include <gtest/gtest.h>

#include <cmath>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/game_random.h"
#include "primitive_fixture.h"

namespace {

class ParticleTrailTest : public qftest::PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SeedGameRand(5);
  }
  EffectPrimitive* Head(int32_t id) {
    EffectPrimitive* p = Make(id);
    p->m_parts[0].m_alpha = 200;
    return p;
  }
};

TEST_F(ParticleTrailTest, BoomerangFliesOutTurnsBackAndFades) {
  EffectPrimitive* p = Head(PRIM_BOOMERANG);
  p->m_offset = {0, 0, 100};  // target straight along +z
  PrimitivePart& head = p->m_parts[0];
  head.m_param[1] = 2;   // speed
  head.m_param[2] = -1;  // rise
  head.m_height = 20;    // turns once age x speed passes 20
  for (int i = 1; i <= 2; ++i) p->m_parts[i].m_active = 1;
  std::vector<uint8_t> states;
  int backAt = 0, fadeAt = 0;
  for (int age = 1; age <= 80; ++age) {
    ASSERT_TRUE(Tick(p));
    if (age == 1) {
      EXPECT_EQ(head.m_heading, 91);
    }
    if (head.m_state == 1 && !backAt) backAt = age;
    if (head.m_state == 2 && !fadeAt) fadeAt = age;
  }
  EXPECT_EQ(backAt, 11);
  EXPECT_FLOAT_EQ(head.m_pos.y, -11 + float(80 - fadeAt));  // risen 11, then sinking
  EXPECT_GT(fadeAt, backAt);
  EXPECT_EQ(head.m_alpha, std::max(0, 200 - 12 * (80 - fadeAt)));
  // Its heading points home (within 4 degrees of the way back to the primitive).
  EXPECT_GT(fadeAt, 11 + 20);  // about 180 degrees at 5 a frame
}

TEST_F(ParticleTrailTest, ScatteringBoomerangNeverTurnsBack) {
  EffectPrimitive* p = Head(PRIM_BOOMERANG);
  PrimitivePart& head = p->m_parts[0];
  head.m_colorMode = 1;
  head.m_alpha = 0;
  head.m_param[1] = 2;
  head.m_height = 20;
  Run(p, 10);
  EXPECT_EQ(head.m_alpha, 250);
  ASSERT_TRUE(Tick(p));  // 11 x 2 > 20
  EXPECT_EQ(head.m_state, 2);
  EXPECT_FLOAT_EQ(head.m_param[1], 6);
  Run(p, 10);
  EXPECT_EQ(head.m_state, 2);
  EXPECT_EQ(head.m_alpha, 250 - 12 * 10);
}

TEST_F(ParticleTrailTest, ThrownItemArcsForItsFlightTimeThenFades) {
  struct Case {
    uint8_t flight;
    uint8_t preset;
  };
  for (const Case c : {Case{20, 0}, Case{20, 3}, Case{0, 0}}) {
    EffectPrimitive* p = Head(PRIM_THROWN_ITEM);
    PrimitivePart& head = p->m_parts[0];
    head.m_state = c.flight;
    head.m_colorMode = c.preset;
    head.m_param[1] = 1;
    head.m_param[2] = 0;
    p->m_offset = {100, 0, 0};
    const float lift = c.preset == 0 ? 10 : 30;
    for (int age = 1; age <= 25; ++age) {
      ASSERT_TRUE(Tick(p));
      if (c.flight == 0) {
        // An ended arc: nothing moves, the item fades 20 a frame.
        EXPECT_EQ(head.m_alpha, std::max(0, 200 - 20 * age));
        EXPECT_FLOAT_EQ(head.m_pos.x, 0);
        continue;
      }
      if (age == 10) {
        EXPECT_NEAR(head.m_pos.y, -lift, 1e-4);  // the top of the arc
      }
      if (age == 20) {
        EXPECT_NEAR(head.m_pos.y, 0, 1e-4);
      }
      if (age <= 21) {
        EXPECT_EQ(head.m_alpha, 200) << age;
      }
      if (age >= 22) {
        EXPECT_EQ(head.m_alpha, 200 - 20 * (age - 21)) << age;
      }
    }
    if (c.flight) {
      EXPECT_NEAR(head.m_pos.x, 21, 1e-3);  // moved on ages 1-21 only
    }
  }
}

TEST_F(ParticleTrailTest, FallingPictureShakesTheViewOnlyInVariantZero) {
  for (uint8_t variant : {uint8_t(0), uint8_t(1)}) {
    shakes.clear();
    effect->m_pos = {5, 0, 5};
    EffectPrimitive* p = Head(PRIM_DROPPING_PICTURE);
    PrimitivePart& head = p->m_parts[0];
    head.m_variant = variant;
    head.m_param[1] = 1;
    head.m_offset = {0, -40, 0};
    head.m_alpha = 0;
    Run(p, 40);
    ASSERT_EQ(shakes.size(), variant == 0 ? 1u : 0u);
    if (variant == 0) {
      EXPECT_EQ(shakes[0].kind, 0);
    }
    // Falling up to age 32 (variant 0) or 24 (other), then holding.
    EXPECT_FLOAT_EQ(head.m_offset.y, variant == 0 ? -8 : -16);
    EXPECT_FLOAT_EQ(head.m_pos.y, head.m_offset.y);
    EXPECT_FLOAT_EQ(head.m_pos.x, 5);
    EXPECT_EQ(head.m_spin,
              variant == 0 ? int(prim::Wrap360(-15 * 32)) : int(prim::Wrap360(-15 * 24)));
    EXPECT_EQ(head.m_alpha, 200 - 5 * 8);  // +20 on ages 1-10, -5 on ages 33-40
  }
}

TEST_F(ParticleTrailTest, HomingMissileLaunchesShocksOnTheLocalPlayer) {
  GameActor* player = new qftest::StandingActor();
  kit.objects.push_back(player);
  GetActorServices().localPlayer = [player] { return player; };
  const size_t before = kit.objects.size();
  EffectPrimitive* p = Head(PRIM_BLUE_IVY);
  PrimitivePart& head = p->m_parts[0];
  p->m_offset = {-100, 0, 0};
  head.m_param[1] = 1;
  std::vector<int> launchedAt;
  for (int age = 1; age <= 13; ++age) {
    const size_t n = kit.objects.size();
    ASSERT_TRUE(Tick(p));
    if (kit.objects.size() > n) launchedAt.push_back(age);
  }
  EXPECT_EQ(launchedAt, (std::vector<int>{4, 8, 12}));
  // The last shock was told the head's position after its move.
  auto* shock = dynamic_cast<EffectObject*>(kit.objects.back());
  ASSERT_NE(shock, nullptr);
  EXPECT_EQ(shock->m_effectId, 416);
  EXPECT_NEAR(shock->m_targetOffset.x, -12, 1e-3);
  EXPECT_EQ(kit.objects.size(), before + 1 + 3);  // the primitive and three shocks
  // No local player: nothing launched, the missile flies on.
  GetActorServices().localPlayer = nullptr;
  Run(p, 4);
  EXPECT_NEAR(head.m_pos.x, -17, 1e-3);
}

TEST_F(ParticleTrailTest, DelayedHeadsWaitAndCopiesFollow) {
  for (int32_t id : {PRIM_BOOMERANG, PRIM_DROPPING_PICTURE, PRIM_BLUE_IVY, PRIM_SHIELD_BOOMERANG,
                     PRIM_THUNDERSTORM_PARTICLE}) {
    EffectPrimitive* p = Head(id);
    PrimitivePart& head = p->m_parts[0];
    head.m_age = -3;
    head.m_param[1] = 1;
    head.m_variant = 50;
    head.m_pos = {1, 2, 3};
    p->m_parts[1].m_active = 1;
    Run(p, 3);
    EXPECT_EQ(head.m_spin, 0) << id;
    EXPECT_FLOAT_EQ(head.m_pos.x, 1) << id;
    EXPECT_EQ(p->m_parts[1].m_alpha, 0) << id;
    // Every frame or every third: by age 6 part 1 repeats the head of an update before.
    Run(p, 6);
    EXPECT_GT(p->m_parts[1].m_alpha, 0) << id;
    EXPECT_EQ(p->m_parts[1].m_texSlot, head.m_texSlot) << id;
  }
}

TEST_F(ParticleTrailTest, SpinningDiscAndThunderParticleFade) {
  EffectPrimitive* disc = Head(PRIM_SHIELD_BOOMERANG);
  disc->m_parts[0].m_alpha = 0;
  Run(disc, 5);
  EXPECT_EQ(disc->m_parts[0].m_alpha, 225);
  ASSERT_TRUE(Tick(disc));
  EXPECT_EQ(disc->m_parts[0].m_alpha, 225);  // ages 6-14 hold
  Run(disc, 9);
  EXPECT_EQ(disc->m_parts[0].m_alpha, 215);
  EffectPrimitive* drop = Head(PRIM_THUNDERSTORM_PARTICLE);
  PrimitivePart& head = drop->m_parts[0];
  head.m_alpha = 0;
  head.m_variant = 5;
  head.m_param[1] = 2;
  Run(drop, 12);
  EXPECT_FLOAT_EQ(head.m_offset.y, 8);  // falls on ages 1-4
  EXPECT_EQ(head.m_alpha, 200 - 80);    // +20 ages 1-10, -10 from age 5
}

}  // namespace
