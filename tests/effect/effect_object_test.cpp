// EffectObject: launch data (durations, .str names), the frame of an update (owner gone, frames
// without ticks, the duration), its messages, the primitives it spawns and detaches, its end and
// the handle that a deleted effect clears; the world's deferred appends.
#include "effect/effect_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actor/actor_messages.h"
#include "core/game_random.h"
#include "effect/effect_dispatch.h"
#include "effect_fixture.h"
#include "world/world.h"

namespace {

using qftest::EffectFixture;

// A stand-in primitive: records the messages it gets and tells its effect when it goes.
class FakePrimitive : public WorldObject {
 public:
  explicit FakePrimitive(EffectObject* e) : effect(e) {}
  ~FakePrimitive() override {
    if (effect) effect->SendMsg(this, OM_DETACH_PRIMITIVE, 0, 0, 0);
  }
  int SendMsg(WorldObject*, int message, intptr_t, intptr_t, intptr_t) override {
    messages.push_back(message);
    if (message == OM_DETACH_OWNER) effect = nullptr;
    return 0;
  }
  EffectObject* effect;
  std::vector<int> messages;
};

class EffectObjectTest : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    GetEffectEnv().makePrimitive = [this](EffectObject* e, int32_t id, const vector3d&) {
      auto* p = new FakePrimitive(e);
      made.push_back({p, id});
      return SpawnedPrimitive{p, nullptr};
    };
  }
  std::vector<std::pair<FakePrimitive*, int32_t>> made;
};

TEST_F(EffectObjectTest, DurationTableAndPerFrameIds) {
  const std::pair<int32_t, int32_t> durations[] = {
      {0, 50},   {7, 50},  {145, 32797}, {161, 0}, {162, 99999999}, {184, 0}, {198, 0},
      {267, 16}, {605, 2}, {713, 9999},  {714, 1}, {60000, 1},      {-1, 1}};
  for (auto [id, frames] : durations) EXPECT_EQ(EffectDuration(id), frames) << id;
  int perFrame = 0;
  for (int id = -5; id < 800; ++id) perFrame += IsPerFrameEffect(id);
  EXPECT_EQ(perFrame, 61);
  EXPECT_TRUE(IsPerFrameEffect(25));
  EXPECT_FALSE(IsPerFrameEffect(7));
}

TEST_F(EffectObjectTest, StrNamesMinimalAndRandom) {
  char name[64];
  struct Case {
    int32_t id;
    int minimal;
    const char* expected;
  };
  const Case cases[] = {{41, 0, "Angelus.str"},
                        {41, 1, "jong_mini.str"},
                        {708, 0, "storm_min.str"},
                        {708, 1, "storm_min.str"},
                        {13, 1, "SafetyWall.str"},
                        {7, 0, ""},
                        {714, 0, ""},
                        {-1, 0, ""}};
  for (const Case& c : cases)
    EXPECT_STREQ(EffectStrName(c.id, c.minimal, name, sizeof name), c.expected) << c.id;
  // The random names take the next value of the game's random source.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SeedGameRand(seed);
    const int r = GameRand();
    SeedGameRand(seed);
    EXPECT_EQ(std::string(EffectStrName(109, false, name, sizeof name)),
              "Bubble" + std::to_string(r % 4 + 1) + ".str");
  }
  // Launching 41 with the flag on asks for the minimal file.
  g_session.m_minEffect = {1, 1};
  kit.data.Write("texture/effect/jong_mini.str", std::vector<uint8_t>{});
  EffectObject* e = Launch(41);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_strRes, nullptr);  // the file is empty: no animation, no crash
}

TEST_F(EffectObjectTest, StepsAndEndsByDuration) {
  struct Case {
    int32_t id;
    int32_t duration;  // -1: the table's
    int expectedUpdates;
    const char* routine;  // called once per update
  };
  const Case cases[] = {
      {7, -1, 50, "PlayHeal"}, {7, 1, 1, "PlayHeal"},
      {161, -1, 1, ""},        {184, -1, 1, "PlayEffect180"},
      {198, -1, 1, ""},        {714, -1, 1, ""},
      {60000, -1, 1, ""},      {713, 3, 3, ""},
      {357, 4, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    scripts.calls.clear();
    EffectObject* e = Launch(c.id);
    ASSERT_NE(e, nullptr);
    if (c.duration >= 0) e->SendMsg(nullptr, OM_SET_DURATION, c.duration, 0, 0);
    EXPECT_EQ(Run(e, 100000), c.expectedUpdates);
    EXPECT_EQ(e, nullptr);
    if (c.routine[0])
      EXPECT_EQ(scripts.FramesOf(c.routine).size(), size_t(c.expectedUpdates));
    else
      EXPECT_TRUE(scripts.calls.empty());
  }
  // Ids outside the table are traced once each.
  int traced = 0;
  for (const std::string& t : traces) traced += t.find("714") != std::string::npos;
  EXPECT_EQ(traced, 1);
  EffectObject* again = Launch(714);
  Run(again, 5);
  traced = 0;
  for (const std::string& t : traces) traced += t.find("714") != std::string::npos;
  EXPECT_EQ(traced, 1);
}

TEST_F(EffectObjectTest, FramesWithoutTicksWaitExceptPerFrameIds) {
  EffectObject* heal = Launch(7);
  EffectObject* wall = Launch(25);
  g_ticksThisFrame = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(heal->Update());
    wall->Update();
  }
  EXPECT_EQ(heal->m_frame, 0);
  EXPECT_TRUE(scripts.Of("PlayHeal").empty());
  EXPECT_EQ(wall->m_frame, 0);  // no .str file: the wall ended at its first update
  g_ticksThisFrame = 1;
  EXPECT_TRUE(heal->Update());
  EXPECT_EQ(heal->m_frame, 1);
}

TEST_F(EffectObjectTest, OwnerModifiersClearedOnceDrawn) {
  EffectObject* e = Launch(375);
  owner->m_sprEffects = 0x40;
  owner->m_drawnOnce = 1;
  g_ticksThisFrame = 0;
  Run(e, 1);
  EXPECT_EQ(owner->m_sprEffects, 0x40u);  // not a per-frame id: nothing happened
  g_ticksThisFrame = 2;
  Run(e, 1);
  EXPECT_EQ(owner->m_sprEffects, 0x8u);
  EXPECT_EQ(owner->m_drawnOnce, 0);
}

TEST_F(EffectObjectTest, Messages) {
  EffectObject* e = Launch(166);
  ASSERT_NE(e, nullptr);
  struct Case {
    intptr_t a, b, c;
    int32_t level, duration;
    vector3d pos;
  };
  const int32_t d0 = e->m_duration;
  const Case cases[] = {
      {60, 0, 0, 50, d0, {0, 0, 0}},           {7, 0, 0, 7, d0, {0, 0, 0}},
      {65535, 128, 0, 7, d0, {250, 150, 150}}, {65535, 250, 0, 7, d0, {200, 200, 0}},
      {65535, 169, 0, 7, d0, {180, 180, 250}}, {65535, 243, 77, 7, 77, {250, 250, 250}},
      {65535, 1, 5, 7, 77, {250, 250, 250}},   {65534, 128, 0, 7, 77, {-1, -1, -1}},
      {65534, 130, 0, 7, 77, {-2, -2, -2}},    {65534, 5, 0, 7, 77, {-2, -2, -2}},
  };
  for (const Case& c : cases) {
    e->SendMsg(nullptr, OM_SET_LEVEL, c.a, c.b, c.c);
    EXPECT_EQ(e->m_level, c.level) << c.a << "/" << c.b;
    EXPECT_EQ(e->m_duration, c.duration) << c.a << "/" << c.b;
    EXPECT_EQ(e->m_pos.x, c.pos.x) << c.a << "/" << c.b;
    EXPECT_EQ(e->m_pos.z, c.pos.z) << c.a << "/" << c.b;
  }
  const float place[3] = {1, 2, 3}, target[3] = {4, 5, 6}, params[4] = {7, 8, 9, 10};
  e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(place), 0, 0);
  EXPECT_EQ(e->m_offset.z, 3);
  EXPECT_EQ(e->m_targetOffset.x, 0);
  e->SendMsg(nullptr, OM_PLACE, 0, reinterpret_cast<intptr_t>(target), 0);
  EXPECT_EQ(e->m_offset.z, 3);
  EXPECT_EQ(e->m_targetOffset.y, 5);
  e->SendMsg(nullptr, OM_SET_PARAMS, reinterpret_cast<intptr_t>(params), 0, 0);
  e->SendMsg(nullptr, OM_SET_PARAMS, 0, 0, 0);
  EXPECT_EQ(e->m_param[3], 10);
  e->SendMsg(nullptr, OM_SET_DURATION, INT32_MIN, 0, 0);
  EXPECT_EQ(e->m_duration, -(1 << 30));
  e->SendMsg(nullptr, OM_SET_DURATION, intptr_t(1) << 40, 0, 0);
  EXPECT_EQ(e->m_duration, 1 << 30);
  e->SendMsg(nullptr, OM_SET_DURATION, 12, 0, 0);
  EXPECT_EQ(e->m_duration, 12);
  e->SendMsg(nullptr, 999, 1, 2, 3);
  EXPECT_EQ(e->m_duration, 12);
}

TEST_F(EffectObjectTest, PrimitivesDetachWhicheverGoesFirst) {
  EffectObject* e = Launch(7);
  EffectPrimitive* first = e->SpawnPrimitive(5, {0, 0, 0});
  EXPECT_EQ(first, nullptr);  // the fake has no primitive type of its own
  e->SpawnPrimitive(6, {0, 0, 0});
  e->SpawnPrimitive(7, {0, 0, 0});
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(e->m_primitives.size(), 3u);
  EXPECT_EQ(kit.objects.back(), made[2].first);

  // 25 from a stranger changes nothing; from a listed primitive it forgets that one.
  FakePrimitive stranger(nullptr);
  e->SendMsg(&stranger, OM_DETACH_PRIMITIVE, 0, 0, 0);
  EXPECT_EQ(e->m_primitives.size(), 3u);
  kit.objects.remove(made[0].first);
  delete made[0].first;
  EXPECT_EQ(e->m_primitives.size(), 2u);

  // 25 with a non-zero argument detaches all; they keep running on their own.
  e->SendMsg(nullptr, OM_DETACH_PRIMITIVE, 1, 0, 0);
  EXPECT_TRUE(e->m_primitives.empty());
  EXPECT_EQ(made[1].first->messages, std::vector<int>{OM_DETACH_OWNER});
  EXPECT_EQ(made[1].first->effect, nullptr);

  // The effect's end detaches what is still listed and tells the owner.
  FakePrimitive* late = made[2].first;
  late->messages.clear();
  e->SpawnPrimitive(8, {0, 0, 0});
  FakePrimitive* last = made[3].first;
  EXPECT_EQ(owner->m_effects.size(), 1u);
  kit.objects.remove(e);
  delete e;
  EXPECT_EQ(last->effect, nullptr);
  EXPECT_TRUE(owner->m_effects.empty());
  EXPECT_TRUE(late->messages.empty());
}

TEST_F(EffectObjectTest, OwnerGoneEndsEveryEffectAtItsNextUpdate) {
  std::vector<EffectObject*> effects = {Launch(7), Launch(162), Launch(145)};
  kit.objects.remove(owner);
  delete owner;
  owner = nullptr;
  for (EffectObject*& e : effects) {
    EXPECT_EQ(e->GetOwner(), nullptr);
    EXPECT_EQ(Run(e, 10), 1);
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(EffectObjectTest, InvalidIdsShowTheirTextOnceAndEnd) {
  for (int round = 0; round < 2; ++round) {
    for (int32_t id : {19, 243}) {
      EffectObject* e = Launch(id);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(Run(e, 10), 1);
    }
  }
  EXPECT_EQ(notices, (std::vector<std::string>{"Invalid Effect Id 19", "Invalid Effect Id 243"}));
  for (const std::string& b : boxes) EXPECT_EQ(b.find("Invalid"), std::string::npos);
}

TEST_F(EffectObjectTest, DetachedByAStrangerLeavesTheOwnersList) {
  // Found by the launch fuzz target: the owner kept listing an effect that a third party had
  // detached, and reached it after the world deleted it.
  EffectObject* e = Launch(7);
  EffectObject* kept = Launch(7);
  e->SendMsg(nullptr, OM_DETACH_OWNER, 0, 0, 0);
  EXPECT_EQ(owner->m_effects, std::list<EffectObject*>{kept});
  EXPECT_EQ(Run(e, 5), 1);
  kept->SendMsg(owner, OM_DETACH_OWNER, 0, 0, 0);  // the owner's own detach: its list is its own
  EXPECT_EQ(owner->m_effects.size(), 1u);
  owner->m_effects.clear();
}

TEST_F(EffectObjectTest, LaunchAnglesBeyondATurn) {
  // Found by the launch fuzz target: a launch angle of 3.476e12 overflowed the whole degrees.
  const float cases[] = {3.476e12f, -3.476e12f, std::numeric_limits<float>::quiet_NaN(), 450.0f};
  for (float angle : cases) {
    EffectObject* e = owner->LaunchEffect(7, {10, 0, 0}, angle);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(std::isfinite(e->m_offset.x)) << angle;
    EXPECT_NEAR(std::hypot(e->m_offset.x, e->m_offset.z), 10, 1e-3) << angle;
  }
}

TEST_F(EffectObjectTest, HandleClearedWhenTheEffectIsDeleted) {
  EffectObject* e = Launch(7);
  EffectHandle a, b;
  a.Set(e);
  b.Set(e);
  {
    EffectHandle c;
    c.Set(e);
  }  // a handle that goes first unlinks itself
  b.Reset();
  b.Set(e);
  EXPECT_EQ(a.Get(), e);
  Run(e, 100);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(b.Get(), nullptr);
}

// A world object that adds two more objects each time it is updated or drawn.
class Spawner : public WorldObject {
 public:
  explicit Spawner(World* w) : world(w) {}
  bool OnProcess() override {
    ++updates;
    Add();
    return true;
  }
  void Render(const matrix&) override { Add(); }
  void Add() {
    world->AddObject(new WorldObject());
    world->AddObject(new WorldObject());
  }
  World* world;
  int updates = 0;
};

TEST(WorldDeferredAppend, ObjectsMadeDuringAPassJoinAfterItInOrder) {
  World world;
  auto* spawner = new Spawner(&world);
  world.AddObject(spawner);
  ASSERT_EQ(world.m_objectList.size(), 1u);
  world.Update();
  EXPECT_EQ(spawner->updates, 1);
  ASSERT_EQ(world.m_objectList.size(), 3u);
  EXPECT_EQ(world.m_objectList.front(), spawner);
  world.RenderObjects(g_identityMatrix);
  EXPECT_EQ(world.m_objectList.size(), 5u);
  world.ClearObjects();
  EXPECT_TRUE(world.m_objectList.empty());
}

}  // namespace
