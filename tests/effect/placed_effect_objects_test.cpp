// The placed and thrown effect objects on the fake clock: map emitters near and far with their
// periods, monster attack sprites played once, missiles' flights, and the ground target marker's
// area sizes and end time across the clock's wrap.
#include <gtest/gtest.h>

#include "actor/actor_messages.h"
#include "actor/non_player_actor.h"
#include "core/game_random.h"
#include "effect/effect_source_object.h"
#include "effect/missile_object.h"
#include "effect/monster_attack_effect_object.h"
#include "effect/target_marker_object.h"
#include "effect_fixture.h"
#include "engine/formats/act_res.h"
#include "engine/formats/rsw_res.h"

namespace {

class PlacedEffectObjectsTest : public qftest::EffectFixture {
 protected:
  EffectSourceObject* NewEmitter(int32_t effectId, float period, vector3d pos = {0, 0, 0}) {
    auto* o = new EffectSourceObject();
    kit.objects.push_back(o);
    WorldEffectInfo record;
    record.m_type = effectId;
    record.m_emitSpeed = period;
    record.m_pos = pos;
    record.m_param[0] = 2.5f;
    record.m_param[3] = 7;
    o->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&record), 0, 0);
    return o;
  }
  int Launched(EffectSourceObject* o) const { return int(o->m_effects.size()); }
  // Steps of 24 ms.
  void Steps(float n) { kit.clock.Advance(uint32_t(n * 24)); }
};

TEST_F(PlacedEffectObjectsTest, EmitterLaunchesOnlyNearThePlayer) {
  EffectSourceObject* o = NewEmitter(7, 50, {200, 0, 0});
  o->m_counter = 0;
  kit.playerPos = {70, 0, 0};  // 130 away: too far
  for (int i = 0; i < 80; ++i) o->Update();
  EXPECT_EQ(Launched(o), 0);
  EXPECT_EQ(o->m_counter, 80);
  // Near, with the counter long past the period: at once, with the record's parameters.
  kit.playerPos = {71, 0, 0};
  o->Update();
  ASSERT_EQ(Launched(o), 1);
  EXPECT_EQ(o->m_counter, 1);
  const EffectObject* e = o->m_effects.front();
  EXPECT_EQ(e->GetEffectId(), 7);
  EXPECT_FLOAT_EQ(e->m_param[0], 2.5f);
  EXPECT_FLOAT_EQ(e->m_param[3], 7);
  EXPECT_FLOAT_EQ(e->m_pos.x, 200);
  // The next one a period later.
  for (int i = 0; i < 49; ++i) o->Update();
  EXPECT_EQ(Launched(o), 1);
  o->Update();
  EXPECT_EQ(Launched(o), 2);
  // Effects off: the emitter keeps counting and launches nothing.
  g_session.isEffectOn = 0;
  for (int i = 0; i < 60; ++i) o->Update();
  EXPECT_EQ(Launched(o), 2);
}

TEST_F(PlacedEffectObjectsTest, EmitterPeriods) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SeedGameRand(seed);
    EffectSourceObject* jittered = NewEmitter(EffectSourceObject::kJitteredEffect, 100);
    EXPECT_GE(jittered->m_period, 95) << seed;
    EXPECT_LE(jittered->m_period, 104) << seed;
    EXPECT_GE(jittered->m_counter, 0);
    EXPECT_LE(jittered->m_counter, 100);
    EffectSourceObject* plain = NewEmitter(7, 100);
    EXPECT_EQ(plain->m_period, 100);
    EXPECT_GE(plain->m_counter, 77);
    EXPECT_LE(plain->m_counter, 100);
  }
  // Periods of 0 and absurd ones neither divide by zero nor overflow.
  for (float p : {0.0f, -5.0f, 1e30f, std::nanf("")}) {
    NewEmitter(EffectSourceObject::kJitteredEffect, p)->Update();
    NewEmitter(7, p)->Update();
  }
  // Ids beyond the effect table are refused by the launch; the emitter stays.
  EffectSourceObject* far = NewEmitter(70000, 1);
  far->m_counter = 5;
  EXPECT_TRUE(far->Update());
  EXPECT_EQ(Launched(far), 0);
}

TEST_F(PlacedEffectObjectsTest, AttackSpritePlaysItsActionOnce) {
  auto* target = new NonPlayerActor();
  target->m_gid = 900;
  target->m_pos = {10, 0, 20};
  kit.objects.push_back(target);
  GetActorServices().findActor = [target](uint32_t gid) -> GameActor* {
    return gid == 900 ? target : nullptr;
  };
  auto* o = new MonsterAttackEffectObject();
  kit.objects.push_back(o);
  const float delay = 2;
  o->SendMsg(nullptr, OM_PLACE, 900, reinterpret_cast<intptr_t>(&delay), 1068);
  EXPECT_FLOAT_EQ(o->m_pos.z, 20);
  EXPECT_FLOAT_EQ(o->m_frameDelay, 2.0f);
  EXPECT_TRUE(o->Update());
  EXPECT_EQ(o->m_isVisible, 0);  // waiting out its delay
  const int32_t frames = o->m_actRes ? o->m_actRes->GetFrameCount(0) : 1;
  int updates = 0;
  while (o->Update() && updates < 1000) {
    Steps(1);
    ++updates;
  }
  EXPECT_EQ(o->m_isVisible, 1);
  // Two steps a frame after the two of the delay.
  EXPECT_NEAR(updates, 2 + 2 * frames, 1);
  EXPECT_EQ(o->m_curFrame, frames - 1);
  EXPECT_FALSE(o->Update());
  // An empty delay still steps: one frame per step.
  auto* empty = new MonsterAttackEffectObject();
  kit.objects.push_back(empty);
  empty->SendMsg(nullptr, OM_PLACE, 900, 0, 7);
  empty->m_frameDelay = 0;
  Steps(1000);
  EXPECT_FALSE(empty->Update());
}

TEST_F(PlacedEffectObjectsTest, MissileFlightsByDistance) {
  auto* target = new NonPlayerActor();
  kit.objects.push_back(target);
  GetActorServices().findActor = [target](uint32_t gid) -> GameActor* {
    return gid == 5 ? target : nullptr;
  };
  struct Case {
    float targetX;
    float steps;  // the flight time
    float speed;  // per step
  };
  const Case cases[] = {{80, 8, 10}, {20, 4, 5}, {10, 2, 5}, {40, 8, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetX);
    target->m_pos = {c.targetX, 0, 0};
    auto* m = new MissileObject();
    kit.objects.push_back(m);
    const float start[3] = {0, 0, 0};
    m->SendMsgEx(OM_PLACE, reinterpret_cast<intptr_t>(start), 5, 0, 0);
    EXPECT_EQ(m->m_isVisible, 0);
    EXPECT_FLOAT_EQ(m->m_pos.y, -10);
    ASSERT_TRUE(m->Update());
    EXPECT_EQ(m->m_isVisible, 1);
    EXPECT_NEAR(m->m_velocity.x, c.speed, 1e-4f);
    EXPECT_NEAR(m->m_velocity.y, 0, 1e-6f);
    Steps(c.steps);
    EXPECT_TRUE(m->Update());
    EXPECT_NEAR(m->m_pos.x, c.targetX, 1e-3f);
    kit.clock.Advance(24);
    EXPECT_FALSE(m->Update());
  }
  // Between two points: the target point is raised at the start and again at the flight.
  auto* m = new MissileObject();
  kit.objects.push_back(m);
  const float from[3] = {0, 0, 0}, to[3] = {80, 0, 0};
  m->SendMsgEx(64, reinterpret_cast<intptr_t>(from), reinterpret_cast<intptr_t>(to), 0, 0);
  EXPECT_FLOAT_EQ(m->m_targetPos.y, -10);
  ASSERT_TRUE(m->Update());
  EXPECT_NEAR(m->m_velocity.x, 10, 1e-4f);
}

TEST_F(PlacedEffectObjectsTest, MissileToAVanishedTargetFliesToTheStoredPoint) {
  auto* target = new NonPlayerActor();
  target->m_pos = {80, 0, 0};
  kit.objects.push_back(target);
  GameActor* found = target;
  GetActorServices().findActor = [&found](uint32_t gid) { return gid == 5 ? found : nullptr; };
  auto* m = new MissileObject();
  kit.objects.push_back(m);
  const float start[3] = {0, 0, 0};
  const float delay = 3;
  m->SendMsgEx(OM_PLACE, reinterpret_cast<intptr_t>(start), 5, reinterpret_cast<intptr_t>(&delay),
               1664);
  EXPECT_FLOAT_EQ(m->m_targetPos.x, 80);
  // The target moves, then vanishes before the shot leaves.
  target->m_pos = {0, 0, 40};
  found = nullptr;
  Steps(2);
  EXPECT_TRUE(m->Update());
  EXPECT_EQ(m->m_isVisible, 0);  // still waiting
  Steps(1);
  EXPECT_TRUE(m->Update());
  EXPECT_NEAR(m->m_velocity.x, 10, 1e-4f);
  EXPECT_NEAR(m->m_velocity.z, 0, 1e-4f);
  // A target standing at the shooter's point: it arrives at once.
  found = target;
  target->m_pos = {3, 10, 3};
  auto* point = new MissileObject();
  kit.objects.push_back(point);
  const float here[3] = {3, 10, 3};
  point->SendMsgEx(OM_PLACE, reinterpret_cast<intptr_t>(here), 5, 0, 0);
  EXPECT_FALSE(point->Update());
}

TEST_F(PlacedEffectObjectsTest, MarkerAreaSizesAndEndAcrossTheWrap) {
  struct Case {
    int32_t skill;
    int32_t grid;
  };
  const Case cases[] = {{85, 13}, {11, 5}, {483, 5}, {17, 7}, {79, 9}, {89, 11}, {12, 2}, {-1, 2}};
  for (const Case& c : cases) {
    TargetMarkerObject marker;
    marker.SendMsg(nullptr, TargetMarkerObject::OM_SET_UNIT_DATA, c.skill, 0, 0);
    EXPECT_EQ(marker.m_gridSize, c.grid) << c.skill;
    EXPECT_FLOAT_EQ(marker.m_angleSpeed, 0.5f / float(c.grid)) << c.skill;
  }
  auto* m = new TargetMarkerObject();
  kit.objects.push_back(m);
  m->SendMsg(nullptr, OM_PLACE, 40, 50, 0);
  m->SendMsg(nullptr, TargetMarkerObject::OM_SET_ID, 1234, 0, 0);
  EXPECT_EQ(m->m_cellX, 40);
  EXPECT_EQ(m->m_cellY, 50);
  EXPECT_EQ(m->m_value, 1234);
  kit.clock.Set(0xFFFFFFF0u);
  m->SendMsg(nullptr, TargetMarkerObject::OM_SET_END_TIME, intptr_t(int32_t(0x10)), 0, 0);
  EXPECT_TRUE(m->Update());  // 32 ms before its end, across the wrap
  kit.clock.Set(0x10);
  EXPECT_TRUE(m->Update());
  kit.clock.Set(0x11);
  EXPECT_FALSE(m->Update());
}

}  // namespace
