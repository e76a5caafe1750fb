// Fog, clouds and fireworks: the fog puffs placed from the generator in their kind's order, the
// low fog's start age by the player's height, every texture entry set, the fireworks sound's
// repeat, the cloud columns' aim and the shafts that show only with a known actor.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "core/game_random.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"
#include "primitive_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// findActor looks in the fixture's map at call time, so a test may fill actors after SetUp; while
// the map is empty, no id is known. The local player's id, 77, differs from each gid the tests
// send.
class FogCloudScriptsTest : public ScriptRowsTest {
 protected:
  void SetUp() override {
    ScriptRowsTest::SetUp();
    ActorServices& s = GetActorServices();
    s.findActor = [this](uint32_t gid) -> GameActor* {
      auto it = actors.find(gid);
      return it == actors.end() ? nullptr : it->second;
    };
    s.localPlayerId = [] { return uint32_t(77); };
  }
  std::map<uint32_t, GameActor*> actors;
};

// The spawn is replayed by hand from the same seed, which fixes the number and order of its
// GameRand calls: a draw added, dropped or swapped before the point shifts the values that follow.
TEST_F(FogCloudScriptsTest, FogPuffsFollowTheGeneratorInTheirKindsOrder) {
  struct Case {
    int32_t kind;
    bool groundFirst;  // x, z, then y
  };
  kit.playerPos = {100, -50, 200};
  for (const Case c : {Case{0, false}, Case{2, false}, Case{5, false}, Case{3, true}}) {
    EffectObject* e = Start(489);
    ASSERT_NE(e, nullptr);
    current = e;
    e->m_frame = 0;
    // Seeded after Start, so whatever creating the effect may draw cannot shift the sequence.
    SeedGameRand(11);
    GetScriptedEffects().SpawnFogLayers(*e, c.kind);
    const auto made = Primitives(PRIM_FOG_LAYER);
    ASSERT_EQ(made.size(), 1u);
    const PrimitivePart& part = made[0]->m_parts[0];
    // The same draws by hand: the picture, part 0's heading, then its point.
    SeedGameRand(11);
    GameRand();
    // Gives 300 to 499. Fog uses the heading as its hold time, not as a direction.
    EXPECT_EQ(part.m_heading, 300 + GameRand() % 200) << c.kind;
    float x, y = 0, z;
    // Kind 3 is placed relative to the ground under its point, so x and z must be drawn before the
    // height; a draw of 4 gives 0 - 20 - 4 = -24.
    if (c.groundFirst) {
      x = float(GameRand() % 300 - 150);
      z = float(GameRand() % 300 - 150);
      y = -20 - float(GameRand() % 5);  // flat ground at 0
    } else {
      const int r = GameRand() % 10;
      y = c.kind == 0 ? float(r - 125) : c.kind == 5 ? float(20 + r) : float(r);
      x = float(GameRand() % 300 - 150);
      z = float(GameRand() % 300 - 150);
    }
    EXPECT_EQ(part.m_pos.x, kit.playerPos.x + x) << c.kind;
    // Unlike x and z, the height is compared without adding the player's y of -50.
    EXPECT_EQ(part.m_pos.y, y) << c.kind;
    EXPECT_EQ(part.m_pos.z, kit.playerPos.z + z) << c.kind;
    EXPECT_EQ(made[0]->m_texFrameCount, 3);
    ASSERT_EQ(made[0]->m_textures.size(), 3u);
    EXPECT_NE(made[0]->m_textures[0], nullptr);
    EXPECT_EQ(made[0]->m_textures[1], made[0]->m_textures[0]);
    EXPECT_EQ(made[0]->m_textures[2], made[0]->m_textures[0]);
    Clear();
  }
}

TEST_F(FogCloudScriptsTest, LowFogStartsFadedInAbovePlayersBelowItsLayer) {
  struct Case {
    float playerY;
    int32_t age;
  };
  // Heights grow toward negative y. At -151.5 the player is just below the layer at -152 and the
  // fog starts at age 300; at exactly -152, or higher up at -300, it starts at 0.
  for (const Case c : {Case{-100, 300}, Case{-151.5f, 300}, Case{-152, 0}, Case{-300, 0}}) {
    kit.playerPos = {0, c.playerY, 0};
    EffectObject* e = Start(229);
    ASSERT_NE(e, nullptr);
    Tick(e);
    const auto made = Primitives(PRIM_FOG_LAYER);
    ASSERT_EQ(made.size(), 40u);
    for (const EffectPrimitive* p : made) {
      EXPECT_EQ(LiveParts(*p), 4);
      for (const PrimitivePart& part : p->m_parts) {
        EXPECT_EQ(part.m_age, c.age) << c.playerY;
        EXPECT_EQ(part.m_param[6], -152.0f);
      }
    }
    Clear();
  }
}

TEST_F(FogCloudScriptsTest, FogCallsPerFrameAndRestart) {
  struct Case {
    int32_t id;
    size_t count;
  };
  for (const Case c : {Case{230, 60}, Case{233, 40}, Case{515, 80}, Case{698, 80}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(MadeOn(e, PRIM_FOG_LAYER, 3).size(), c.count) << c.id;
    ASSERT_NE(e, nullptr);
    // Puts the effect one frame before its end instead of running it all the way. The same number
    // of layers must then be made again, with the duration left as set.
    e->m_frame = 99999998;
    e->m_duration = 99999999;
    EXPECT_EQ(MadeOn(e, PRIM_FOG_LAYER, 2).size(), c.count) << c.id;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_duration, 99999999);
    Clear();
  }
}

TEST_F(FogCloudScriptsTest, FireworksSoundEvery2002Updates) {
  EffectObject* e = Start(301);
  ASSERT_NE(e, nullptr);
  std::vector<int> plays;
  // 4400 updates reach the third play, 300 + 2 * 2002 = 4304, and stop short of a fourth at 6306.
  for (int update = 0; update < 4400 && e; ++update) {
    const size_t before = kit.sounds.size();
    Tick(e);
    if (kit.sounds.size() > before) plays.push_back(update);
  }
  EXPECT_EQ(plays, (std::vector<int>{300, 2302, 4304}));
}

TEST_F(FogCloudScriptsTest, FireworksBurstAtThePlayer) {
  kit.playerPos = {50, 0, 60};
  EffectObject* e = Start(297);
  ASSERT_NE(e, nullptr);
  Tick(e);
  const auto made = Primitives(PRIM_FIREWORKS);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_texFrameCount, 3);
  for (const PrimitivePart& part : made[0]->m_parts) {
    // The parts start 15 short of the player's x of 50, while the goal's z is the player's own 60.
    EXPECT_EQ(part.m_pos.x, 35);
    EXPECT_EQ(part.m_goal.z, 60);
    EXPECT_LE(part.m_age, -300);
    EXPECT_GE(part.m_age, -349);
    EXPECT_EQ(part.m_colorMode % 20, 0);
  }
}

TEST_F(FogCloudScriptsTest, CloudColumnsAim) {
  struct Case {
    int32_t id;
    vector3d aim;
    float firstHeight;
    int16_t alpha;
  };
  for (const Case c : {Case{307, {-70, -300, -70}, 2, 40}, Case{324, {-15, -60, -15}, 2, 25},
                       Case{322, {-70, -300, -70}, 4, 40}, Case{323, {-70, -300, -70}, 1, 30}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    Tick(e);
    const auto made = Primitives(PRIM_CLOUD_PUFFS);
    ASSERT_EQ(made.size(), 1u) << c.id;
    // The aim is an offset from the owner's position, and each part of a column gets the same
    // goal; a negative y aims upward.
    const vector3d& from = owner->m_pos;
    for (const PrimitivePart& part : made[0]->m_parts) {
      EXPECT_EQ(part.m_goal.x, from.x + c.aim.x) << c.id;
      EXPECT_EQ(part.m_goal.y, from.y + c.aim.y) << c.id;
      EXPECT_EQ(part.m_goal.z, from.z + c.aim.z) << c.id;
    }
    EXPECT_EQ(made[0]->m_parts[0].m_height, c.firstHeight) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_alpha, c.alpha) << c.id;
    EXPECT_EQ(made[0]->m_parts[3].m_age, 180);
    Clear();
  }
}

TEST_F(FogCloudScriptsTest, ShaftsShowOnlyWithAKnownActor) {
  struct Case {
    int32_t id;
    float idAsFloat;
    uint32_t gid;
    bool shown;
  };
  // From 16777216 (2 to the 24th) on, a float steps by 2, so it cannot hold 16777217 and the
  // target's y carries 16777216. Only the exact gid in the message's last argument finds the
  // actor; a lookup through the float would miss it. Id 42 is the same in both places but is not
  // in the map, so nothing shows.
  for (const Case c : {Case{232, 16777216.0f, 16777217, true}, Case{384, 0, 0, false},
                       Case{395, -5, 0, false}, Case{232, 42, 42, false},
                       Case{384, 16777216.0f, 16777217, true}}) {
    // The world's one other actor, of an id a float cannot hold exactly.
    auto* other = new qftest::StandingActor();
    other->m_pos = {90, 0, 90};
    kit.objects.push_back(other);
    actors = {{16777217, other}};
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    const vector3d target{0, c.idAsFloat, 0};
    e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&target), 0, c.gid);
    Tick(e);
    const auto made = Primitives(PRIM_SOUL_CHANGE_CLOUD);
    // The primitive is made either way; without a known actor its part 0 is just not live.
    ASSERT_EQ(made.size(), 1u) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_active == 1, c.shown) << c.id << " " << c.gid;
    if (c.shown) EXPECT_EQ(made[0]->m_parts[0].m_goal.x, 90);
    Clear();
  }
}

}  // namespace
