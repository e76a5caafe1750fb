// Camera-facing light motes: drifting motes and sparks with their tints, the arc light and the
// trail lights it leaves on its actor (once per world tick at any frame rate, the actor found by
// its exact id each time), rising and hopping lights.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "actor/actor_services.h"
#include "quad_fixture.h"

namespace {

constexpr int32_t kMoteTrail = 506;

class LightMoteTest : public qftest::QuadFixture {
 protected:
  void SetUp() override {
    QuadFixture::SetUp();
    ActorServices& s = GetActorServices();
    s.findActor = [this](uint32_t gid) -> GameActor* {
      auto it = actors.find(gid);
      return it == actors.end() ? nullptr : it->second;
    };
    s.localPlayerId = [] { return uint32_t(77); };
    s.localPlayer = [] { return nullptr; };
  }
  GameActor* Actor(uint32_t gid) {
    auto* a = new qftest::StandingActor();
    kit.objects.push_back(a);
    actors[gid] = a;
    return a;
  }
  // An arc light on the actor of the id (the float copy and the exact id, as scripts set them).
  EffectPrimitive* ArcLight(uint32_t gid) {
    EffectPrimitive* p = Make(PRIM_CASTING_RING);
    p->m_parts[0].m_size = 2;
    p->m_parts[0].m_param[10] = float(gid);
    p->m_actorGid = gid;
    return p;
  }
  std::map<uint32_t, GameActor*> actors;
};

TEST_F(LightMoteTest, MotesAndSparksDrawTheirThreeLightsInTheirTint) {
  const struct {
    float tint;
    uint32_t rgb;  // 0: not drawn
  } cases[] = {{0, 0x5050FF}, {1, 0xFFC8C8}, {2, 0xFFA0A0}, {3, 0xFF7878}, {4, 0}, {0.5f, 0}};
  for (int32_t id : {PRIM_WHITELIGHT_2, PRIM_FIRE_PILLAR}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << id << " tint " << c.tint);
      EffectPrimitive* p = Make(id);
      PrimitivePart& part = p->m_parts[0];
      part.m_param[15] = c.tint;
      part.m_offset = {0, -10, 0};
      part.m_pos = {0, -10, 0};
      part.m_goal = {0, 5, 0};  // below the ground: skipped
      part.m_param[12] = 30.7f;
      part.m_param[13] = -4;
      ASSERT_EQ(Faces(p), c.rgb ? 4u : 0u);
      if (!c.rgb) continue;
      EXPECT_EQ(Rgb(p, 0), c.rgb);
      EXPECT_EQ(Alpha(p, 0), 30);
      EXPECT_EQ(Alpha(p, 1), 0);
      EXPECT_TRUE(Additive(p, 1));
    }
  }
}

TEST_F(LightMoteTest, MotesRiseSinkAndDriftWhileTheirAlphasSwell) {
  EffectPrimitive* p = Make(PRIM_WHITELIGHT_2);
  PrimitivePart& part = p->m_parts[0];
  part.m_height = 1;
  part.m_offset = part.m_pos = part.m_goal = {0, -1, 0};
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(part.m_offset.y, -2);  // rises
  EXPECT_FLOAT_EQ(part.m_pos.y, 0);      // sinks
  EXPECT_FLOAT_EQ(part.m_goal.y, -1);    // keeps its height
  EXPECT_FLOAT_EQ(part.m_param[12], 20);
  Run(p, 8);
  EXPECT_FLOAT_EQ(part.m_param[14], 180);  // ages 1-9
  Run(p, 21);                               // up to age 30: held
  EXPECT_FLOAT_EQ(part.m_param[13], 180);
  Run(p, 1);
  EXPECT_FLOAT_EQ(part.m_param[13], 177);
}

TEST_F(LightMoteTest, SparksSlowAndFadeAfterAge25) {
  EffectPrimitive* p = Make(PRIM_FIRE_PILLAR);
  PrimitivePart& part = p->m_parts[0];
  part.m_height = 1;
  part.m_param[2] = 90;  // light 1 straight up
  part.m_param[4] = 90;  // light 2 level, toward +x
  for (int slot : {12, 13, 14}) part.m_param[slot] = 230;
  ASSERT_TRUE(Tick(p));
  EXPECT_FLOAT_EQ(part.m_offset.y, -1);
  EXPECT_NEAR(part.m_pos.x, 1, 1e-5);
  Run(p, 24);
  EXPECT_FLOAT_EQ(part.m_param[12], 230);
  Run(p, 38);
  EXPECT_FLOAT_EQ(part.m_param[12], 2);
  EXPECT_NEAR(part.m_height, std::pow(0.9f, 38), 1e-5);
  Run(p, 1);
  EXPECT_FLOAT_EQ(part.m_param[14], 0);
}

TEST_F(LightMoteTest, ArcLightSweepsFasterOverTheCharacter) {
  EffectPrimitive* p = ArcLight(5);
  PrimitivePart& part = p->m_parts[0];
  part.m_age = -3;
  Run(p, 3);
  EXPECT_FLOAT_EQ(part.m_pos2.x, 0);  // the delay
  EXPECT_FLOAT_EQ(part.m_param[13], 0);
  Run(p, 146);
  EXPECT_LT(part.m_pos2.x, 359);
  EXPECT_FLOAT_EQ(part.m_param[13], 200);
  Run(p, 1);
  EXPECT_FLOAT_EQ(part.m_pos2.x, 359);  // capped on age 147
  EXPECT_NEAR(part.m_offset.x, 359.0f / 6 - 30, 1e-4);
  EXPECT_NEAR(part.m_offset.y, -20 * GetSin(359) - 40, 1e-4);
  Run(p, 24);  // age 171
  EXPECT_FLOAT_EQ(part.m_param[13], 195);
}

TEST_F(LightMoteTest, ArcLightLeavesOneTrailPerTickAtAnyFrameRate) {
  Actor(5);
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    const size_t before = Launched(kMoteTrail).size();
    EffectPrimitive* p = ArcLight(5);
    PlaySecond(p, fps);
    EXPECT_EQ(Launched(kMoteTrail).size() - before, 60u);
    p->m_parts[0].m_active = 0;
  }
}

TEST_F(LightMoteTest, ArcLightTrailsStopAt180AndWithTheActor) {
  GameActor* actor = Actor(5);
  EffectPrimitive* p = ArcLight(5);
  p->m_parts[0].m_age = 178;
  ASSERT_TRUE(Tick(p));
  EXPECT_EQ(Faces(p), 2u);
  ASSERT_EQ(Launched(kMoteTrail).size(), 1u);
  // The trail stands where the light was drawn (the yaw is 0 here).
  const EffectObject* trail = Launched(kMoteTrail)[0];
  EXPECT_EQ(trail->GetOwner(), actor);
  EXPECT_FLOAT_EQ(trail->m_offset.x, p->m_parts[0].m_offset.x);
  EXPECT_FLOAT_EQ(trail->m_offset.y, p->m_parts[0].m_offset.y);
  ASSERT_TRUE(Tick(p));  // age 180
  EXPECT_EQ(Faces(p), 2u);
  EXPECT_EQ(Launched(kMoteTrail).size(), 1u);

  // The actor gone: no trail, the light is still drawn.
  EffectPrimitive* q = ArcLight(6);
  ASSERT_TRUE(Tick(q));
  EXPECT_EQ(Faces(q), 2u);
  EXPECT_EQ(Launched(kMoteTrail).size(), 1u);
}

TEST_F(LightMoteTest, ArcLightFindsItsActorByTheExactId) {
  GameActor* below = Actor(16777216);
  GameActor* exact = Actor(16777217);
  EffectPrimitive* p = ArcLight(16777217);
  ASSERT_EQ(p->m_parts[0].m_param[10], 16777216.0f);  // the float copy alone names the other
  ASSERT_TRUE(Tick(p));
  Faces(p);
  ASSERT_EQ(Launched(kMoteTrail).size(), 1u);
  EXPECT_EQ(Launched(kMoteTrail)[0]->GetOwner(), exact);
  EXPECT_FALSE(below->HasEffect(kMoteTrail));
}

TEST_F(LightMoteTest, RisingLightsWaitFadeAndColourByCode) {
  EffectPrimitive* p = Make(PRIM_EVADE_LIGHT);
  PrimitivePart& part = p->m_parts[0];
  part.m_age = -2;
  part.m_height = 0.5f;
  part.m_offset = {0, -5, 0};
  Run(p, 2);
  EXPECT_FLOAT_EQ(part.m_offset.y, -5);
  Run(p, 29);  // ages 1-29
  EXPECT_EQ(part.m_alpha, 145);
  EXPECT_FLOAT_EQ(part.m_offset.y, -5 - 0.5f * 29);
  Run(p, 1);
  EXPECT_EQ(part.m_alpha, 143);
  for (const auto& [code, rgb] :
       {std::pair{2, 0x6969E1u}, {3, 0x373737u}, {0, 0xFFFFFFu}, {9, 0xFFFFFFu}}) {
    part.m_settled[0] = uint8_t(code);
    ASSERT_EQ(Faces(p), 2u);
    EXPECT_EQ(Rgb(p, 0), rgb);
    EXPECT_EQ(Alpha(p, 0), 143);
  }
  part.m_offset.y = 5;
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(LightMoteTest, HoppingLightLandsAtAge90AndShowsAtAnyHeight) {
  EffectPrimitive* p = Make(PRIM_WHITELIGHT);
  PrimitivePart& part = p->m_parts[0];
  part.m_height = 1;
  part.m_pos.y = 2;  // the base height
  Run(p, 45);
  EXPECT_NEAR(part.m_offset.y, 2 - 50, 1e-4);
  EXPECT_NEAR(part.m_offset.x, 45, 1e-3);
  EXPECT_EQ(part.m_alpha, 50);
  Run(p, 45);
  EXPECT_NEAR(part.m_offset.y, 2, 1e-3);
  const vector3d landed = part.m_offset;
  Run(p, 10);
  EXPECT_FLOAT_EQ(part.m_offset.x, landed.x);
  EXPECT_EQ(part.m_alpha, 50 - 30);
  ASSERT_EQ(Faces(p), 2u);  // below the ground too
  EXPECT_FALSE(Additive(p, 0));
  EXPECT_EQ(Rgb(p, 0), 0xFFFFFFu);
}

}  // namespace
