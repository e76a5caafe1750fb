// The actor services bound to a world and its view, and their "none" answers while unbound.
#include "actor/actor_services.h"

#include <gtest/gtest.h>

#include "actor/game_object.h"
#include "actor/skill_unit_actor.h"
#include "actor_fixture.h"
#include "session/session.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Binding null first makes the answers independent of what an earlier test left bound. The start
// values 7 and {1, 2, 3} are sentinels: the checks at the end show that a refused query returns
// false and leaves its out-parameters as they were.
TEST(ActorServices, UnboundServicesAnswerNone) {
  BindActorServices(nullptr, nullptr);
  vector3d p{1, 2, 3};
  float v = 7;
  EXPECT_EQ(actor_link::ObjectList(), nullptr);
  EXPECT_EQ(actor_link::FindActor(1), nullptr);
  EXPECT_EQ(actor_link::LocalPlayerId(), 0u);
  EXPECT_FALSE(actor_link::LocalPlayerPos(&p));
  EXPECT_FALSE(actor_link::AltitudeHeight(0, 0, &v));
  EXPECT_FALSE(actor_link::GroundLight(0, 0, &v, &v, &v));
  EXPECT_FALSE(actor_link::CameraYaw(&v));
  EXPECT_FALSE(actor_link::CameraDistance(&v));
  EXPECT_FLOAT_EQ(v, 7);
  EXPECT_FLOAT_EQ(p.x, 1);
}

// Another actor in the world: the game actor's tick alone.
struct OtherActor : GameActor {
  bool OnProcess() override { return ProcessState(); }
};

TEST(ActorServices, BoundToAWorldAndItsView) {
  qftest::ActorFixture kit;  // the default sprite's files
  World world;
  View view;
  view.m_yaw = 33;
  view.m_distance = 250;
  auto* other = new OtherActor();
  other->m_gid = 42;
  other->m_pos = {5, 0, 6};
  world.m_objectList.push_back(other);
  world.m_actorList.push_back(other);
  world.m_player = new LocalPlayer();
  world.m_player->m_pos = {10, -1, 20};
  world.m_objectList.push_back(world.m_player);
  // The account id lives in the global session, so it is saved here and put back at the end for
  // later tests. The player is given no m_gid, so the 7 that LocalPlayerId answers below comes
  // from the session.
  const int32_t savedAccount = g_session.m_accountId;
  g_session.m_accountId = 7;
  auto* unit = new SkillUnitActor();
  unit->m_unitId = 9100;
  world.m_objectList.push_back(unit);
  world.m_skillList.push_back(unit);
  BindActorServices(&world, &view);
  EXPECT_EQ(actor_link::ObjectList(), &world.m_objectList);
  EXPECT_EQ(actor_link::FindActor(42), other);
  EXPECT_EQ(actor_link::FindSkillUnit(9100), unit);
  EXPECT_EQ(actor_link::FindSkillUnit(9101), nullptr);
  EXPECT_EQ(actor_link::LocalPlayerId(), 7u);
  vector3d p;
  ASSERT_TRUE(actor_link::LocalPlayerPos(&p));
  EXPECT_FLOAT_EQ(p.z, 20);
  float yaw = 0, distance = 0, h = 0;
  ASSERT_TRUE(actor_link::CameraYaw(&yaw));
  ASSERT_TRUE(actor_link::CameraDistance(&distance));
  EXPECT_FLOAT_EQ(yaw, 33);
  EXPECT_FLOAT_EQ(distance, 250);
  EXPECT_FALSE(actor_link::AltitudeHeight(0, 0, &h));  // no grid loaded
  float r = 1, g = 1, b = 1;
  EXPECT_FALSE(actor_link::GroundLight(0, 0, &r, &g, &b));
  // An object asks for positions by id through them.
  GameObject probe;
  probe.m_pos = {0, 0, 0};
  ASSERT_TRUE(probe.GetActorPosById(42, &p));
  EXPECT_FLOAT_EQ(p.x, 5);
  // Id 7 matches no m_gid set in this test; it reaches the local player through the account id,
  // hence x is 10 and not actor 42's 5.
  ASSERT_TRUE(probe.GetActorPosById(7, &p));
  EXPECT_FLOAT_EQ(p.x, 10);
  // The bound camera yaw of 33 cancels the -33 in the argument and leaves an angle of size 100.
  EXPECT_EQ(probe.GetViewDirection(-33 - 100), 2);  // relative angle 100
  // The services refer to the local world and view, so they are unbound before both go out of
  // scope. The unit is still in m_skillList when the lookup of 9100 comes back null.
  BindActorServices(nullptr, nullptr);
  EXPECT_EQ(actor_link::ObjectList(), nullptr);
  EXPECT_EQ(actor_link::FindSkillUnit(9100), nullptr);
  g_session.m_accountId = savedAccount;
  world.ClearObjects();
}

}  // namespace
