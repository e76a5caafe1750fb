// The ground-flying and homing marks (aims, acceleration, homing on an actor found by its exact
// id each frame, trails) and the growing and fading shape kinds, over seeded updates with a fake
// world of actors.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "actor/actor_services.h"
#include "core/game_random.h"
#include "primitive_fixture.h"

namespace {

class HomingShapeTest : public qftest::PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SeedGameRand(3);
    ActorServices& s = GetActorServices();
    s.findActor = [this](uint32_t gid) -> GameActor* {
      auto it = actors.find(gid);
      return it == actors.end() ? nullptr : it->second;
    };
    s.localPlayerId = [] { return uint32_t(77); };
    s.localPlayer = [this]() -> GameActor* { return player; };
  }
  GameActor* Actor(uint32_t gid, vector3d at) {
    GameActor* a = new qftest::StandingActor();
    a->m_pos = at;
    kit.objects.push_back(a);
    actors[gid] = a;
    return a;
  }
  std::map<uint32_t, GameActor*> actors;
  GameActor* player = nullptr;
};

TEST_F(HomingShapeTest, SlashesAimWithASpreadAndSpeedUpAsTheyFade) {
  for (int run = 0; run < 30; ++run) {
    EffectPrimitive* p = Make(PRIM_PURPLE_SLASH);
    p->m_offset = {100, 0, 0};
    p->m_parts[0].m_param[1] = 1;
    ASSERT_TRUE(Tick(p));
    const int16_t h = p->m_parts[0].m_heading;
    EXPECT_TRUE(h >= 345 || h <= 15) << h;
  }
  EffectPrimitive* p = Make(PRIM_PURPLE_SLASH_2);
  PrimitivePart& part = p->m_parts[0];
  part.m_heading = 90;
  part.m_param[1] = 1;
  Run(p, 10);
  EXPECT_EQ(part.m_heading, 90);  // no aiming
  EXPECT_EQ(part.m_alpha, 90);
  EXPECT_NEAR(part.m_param[1], std::pow(1.02f, 9), 1e-4);
  Run(p, 18);  // -5 from age 11: below 0 on age 29
  EXPECT_EQ(part.m_active, 1);
  ASSERT_TRUE(Tick(p));
  EXPECT_EQ(part.m_active, 0);
  EXPECT_EQ(part.m_alpha, 0);
}

TEST_F(HomingShapeTest, MarksLeaveATrailEveryThirdFrame) {
  for (int32_t id : {PRIM_WIND_MAGIC, PRIM_WIND_RELEASE}) {
    EffectPrimitive* p = Make(id);
    p->m_offset = {0, 0, 100};
    PrimitivePart& head = p->m_parts[0];
    head.m_param[1] = 1;
    Run(p, 5);
    EXPECT_EQ(head.m_tilt, 150) << id;
    EXPECT_EQ(head.m_alpha, id == PRIM_WIND_MAGIC ? 100 : 24) << id;
    // The head's way along z after n ages: speed 1, then x 1.02 from age 2.
    auto travelled = [](int n) {
      float z = 0, v = 1;
      for (int age = 1; age <= n; ++age) {
        if (age >= 2) v *= 1.02f;
        z += v * GetSin(91);
      }
      return z;
    };
    // The copies stood still since age 3, where part 1 took the head's place.
    EXPECT_NEAR(p->m_parts[1].m_pos.z, travelled(3), 1e-3) << id;
    Run(p, 1);
    EXPECT_NEAR(p->m_parts[1].m_pos.z, travelled(6), 1e-3) << id;
    EXPECT_NEAR(p->m_parts[2].m_pos.z, travelled(3), 1e-3) << id;
  }
}

TEST_F(HomingShapeTest, FlyingKickTurnsBackOntoItsActor) {
  Actor(500, {100, 0, 0});
  EffectPrimitive* p = Make(PRIM_FLYING_KICK);
  p->m_offset.y = 500;
  PrimitivePart& head = p->m_parts[0];  // speed 0: the mark stays at the primitive
  std::vector<int16_t> headings;
  for (int age = 1; age <= 30; ++age) {
    ASSERT_TRUE(Tick(p));
    headings.push_back(head.m_heading);
  }
  EXPECT_EQ(headings[0], 90);  // 90 degrees off the way to the actor
  EXPECT_EQ(headings[4], 90);  // steering from age 6
  EXPECT_EQ(headings[5], 85);
  EXPECT_EQ(headings[21], 5);
  EXPECT_EQ(headings[22], 0);  // within 3: holds
  EXPECT_EQ(headings[29], 0);
  EXPECT_EQ(head.m_state, 0);
  EXPECT_EQ(head.m_alpha, 250);
}

TEST_F(HomingShapeTest, HomingIdsAreExactAndAGoneActorFades) {
  Actor(16777216, {0, 0, 100});
  Actor(16777217, {100, 0, 0});
  const struct {
    uint32_t exact;
    int16_t heading;  // age 1: 90 off the way to the actor found (kick)
    uint8_t state;
  } cases[] = {{16777217, 90, 0}, {0, 181, 0}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Make(PRIM_FLYING_KICK);
    p->m_offset.y = 16777217.0f;  // a float holds 16777216
    p->m_actorGid = c.exact;
    Run(p, 2);
    EXPECT_EQ(p->m_parts[0].m_heading, c.heading) << c.exact;
    EXPECT_EQ(p->m_parts[0].m_state, c.state) << c.exact;
  }
  // The actor leaves: from that frame the mark fades along its heading.
  EffectPrimitive* p = Make(PRIM_WIND_BLADE);
  p->m_offset.y = 16777217.0f;
  p->m_actorGid = 16777217;
  Run(p, 3);
  EXPECT_EQ(p->m_parts[0].m_state, 0);
  const int16_t heading = p->m_parts[0].m_heading;
  actors.erase(16777217);
  ASSERT_TRUE(Tick(p));
  EXPECT_EQ(p->m_parts[0].m_state, 10);
  // Fading from age 6: every part loses 5 and the heading drifts by 1 a frame.
  Run(p, 3);
  EXPECT_EQ(p->m_parts[0].m_heading, prim::Wrap360(heading - 2));
  EXPECT_EQ(p->m_parts[0].m_alpha, 8 * 6 - 5 * 2);
  // No actor at all: fading from the start, nothing aimed on age 1.
  EffectPrimitive* lost = Make(PRIM_WIND_BLADE);
  lost->m_offset.y = 999;
  lost->m_parts[0].m_heading = 33;
  ASSERT_TRUE(Tick(lost));
  EXPECT_EQ(lost->m_parts[0].m_state, 10);
  EXPECT_EQ(lost->m_parts[0].m_heading, 33);
  EXPECT_EQ(lost->m_parts[0].m_tilt, 0);
}

TEST_F(HomingShapeTest, WindBladeStopsSteeringOnceItPointsAtTheActor) {
  player = Actor(77, {0, 0, 100});  // the local player's id
  EffectPrimitive* p = Make(PRIM_WIND_BLADE);
  p->m_offset.y = 77;
  PrimitivePart& head = p->m_parts[0];
  ASSERT_TRUE(Tick(p));
  const int off = prim::Wrap360(head.m_heading - 91);
  EXPECT_GE(off, 25);
  EXPECT_LE(off, 45);
  int fadedAt = 0;
  for (int age = 2; age <= 30 && !fadedAt; ++age) {
    ASSERT_TRUE(Tick(p));
    if (head.m_state == 10) fadedAt = age;
  }
  // Turning back 5 a frame from age 6; fading at the latest from age 21.
  EXPECT_GE(fadedAt, 6 + 3);
  EXPECT_LE(fadedAt, 21);
  EXPECT_LE(head.m_alpha, 120);
}

TEST_F(HomingShapeTest, CarrierFliesToItsTargetPoint) {
  EffectPrimitive* p = Make(PRIM_ENERGY_RELEASE);
  p->m_offset = {-50, 0, 0};
  p->m_parts[0].m_param[1] = 2;
  p->m_parts[0].m_alpha = 7;
  Run(p, 10);
  EXPECT_EQ(p->m_parts[0].m_heading, 180);
  EXPECT_NEAR(p->m_parts[0].m_pos.x, -20, 1e-3);
  EXPECT_EQ(p->m_parts[0].m_alpha, 7);
}

TEST_F(HomingShapeTest, PlacedSquaresByColourCode) {
  const struct {
    int32_t id;
    uint8_t code;
    size_t faces;
    uint32_t rgb;
    bool additive;
  } cases[] = {
      {PRIM_WIND_MAGIC, 0, 2, 0x5050FF, true},   {PRIM_WIND_MAGIC, 1, 2, 0x50FF50, true},
      {PRIM_WIND_BLADE, 2, 0, 0, true},          {PRIM_PURPLE_SLASH, 2, 2, 0xC8C8FF, false},
      {PRIM_WIND_RELEASE, 0, 2, 0x50FF50, true}, {PRIM_EMP_SHOCK, 0, 2, 0x3C3CFF, true}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Make(c.id);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 90;
    part.m_size = 5;
    part.m_colorSub = c.code;
    part.m_pos = {1000, 0, 0};  // world coordinates: the primitive's position is not added
    ASSERT_EQ(Faces(p), c.faces) << c.id << " " << int(c.code);
    if (!c.faces) continue;
    EXPECT_EQ(p->m_faces[0].verts[0].diffuse, 90u << 24 | c.rgb) << c.id;
    EXPECT_EQ(p->m_faces[0].destBlend,
              c.additive ? plat::gpu::kBlendOne : plat::gpu::kBlendInvSrcAlpha);
    part.m_alpha = 0;
    EXPECT_EQ(Faces(p), 0u);
  }
}

TEST_F(HomingShapeTest, ShapesGrowAndFadeOnTheirAges) {
  // Ground mark at age 45 with its spin back at 0.
  EffectPrimitive* mark = Make(PRIM_GROUND_MARK);
  mark->m_parts[0].m_spin = 315;
  mark->m_parts[0].m_height = 10;
  mark->m_parts[0].m_angle = 1000;
  Run(mark, 45);
  EXPECT_EQ(mark->m_parts[0].m_spin, 0);
  EXPECT_NEAR(mark->m_parts[0].m_param[2], 0.65f * 10 * GetSin(45), 1e-4);
  // The shock reaches 250 at age 5.
  EffectPrimitive* shock = Make(PRIM_EMP_SHOCK);
  Run(shock, 5);
  EXPECT_EQ(shock->m_parts[0].m_alpha, 250);
  Run(shock, 1);
  EXPECT_EQ(shock->m_parts[0].m_alpha, 247);
  EXPECT_NEAR(shock->m_parts[0].m_size, 0.6f, 1e-4);
  // Grand-cross rings go off once faded past age 30.
  for (int32_t id : {PRIM_GRAND_CROSS_RING, PRIM_GRAND_CROSS_RING_2}) {
    EffectPrimitive* p = Make(id);
    p->m_parts[0].m_height = 3;
    Run(p, 9);
    EXPECT_EQ(p->m_parts[0].m_alpha, id == PRIM_GRAND_CROSS_RING ? 90 : 81);
    int offAt = 0;
    for (int age = 10; age < 200 && !offAt; ++age) {
      ASSERT_TRUE(Tick(p));
      if (p->m_parts[0].m_active == 0) offAt = age;
    }
    EXPECT_EQ(offAt, id == PRIM_GRAND_CROSS_RING ? 99 : 90) << id;
  }
  // The running-light box sinks over its last 90 frames.
  EffectPrimitive* box = Make(PRIM_BAND_90);
  box->m_parts[0].m_height = 8;
  box->m_parts[0].m_angle = 100;
  Run(box, 2415);  // from age 2415 the height follows sin(2505 - age)
  EXPECT_NEAR(box->m_parts[0].m_param[2], 8, 1e-5);
  ASSERT_TRUE(Tick(box));
  EXPECT_LT(box->m_parts[0].m_param[2], 8 - 1e-4);
  Run(box, 89);
  EXPECT_NEAR(box->m_parts[0].m_param[2], 0, 1e-5);
}

TEST_F(HomingShapeTest, BeamFollowsItsLinkedActorAndGoesWithIt) {
  Actor(16777217, {30, -10, 40});
  EffectPrimitive* p = Make(PRIM_SOUL_CHANGE_CLOUD);
  effect->m_pos = {1, 2, 3};
  PrimitivePart& part = p->m_parts[0];
  part.m_param[0] = 16777217.0f;
  p->m_actorGid = 16777217;
  std::vector<int16_t> alpha;
  for (int age = 1; age <= 12; ++age) {
    ASSERT_TRUE(Tick(p));
    alpha.push_back(part.m_alpha);
  }
  // A flicker: up on ages ending 0-4, down on the others.
  EXPECT_EQ(alpha, (std::vector<int16_t>{2, 4, 6, 8, 6, 4, 2, 0, -2, 0, 2, 4}));
  EXPECT_FLOAT_EQ(part.m_goal.y, -18);
  EXPECT_FLOAT_EQ(part.m_pos2.y, -6);
  actors.clear();
  ASSERT_TRUE(Tick(p));
  EXPECT_EQ(part.m_active, 0);
  EXPECT_EQ(part.m_alpha, 0);
}

}  // namespace
