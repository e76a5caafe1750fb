// The effect scripts on the real primitives: creation order and filling, waves relative to the
// listener, numbered variants, frame-0 duration changes, the owner's end, the reduced effects,
// the bolts' arrows and impact rings, the snowfall's end, the emitter parameters, and seeded
// dumps of every field a hit flash fills (QUILLFEN_UPDATE_GOLDEN=1 rewrites the dumps).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "core/game_random.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/scripts/script_helpers.h"
#include "script_fixture.h"
#include "support/golden_text.h"

namespace {

class EffectScriptsTest : public qftest::ScriptFixture {};

TEST_F(EffectScriptsTest, CreationOrderAndTheLastPrimitive) {
  struct Case {
    int32_t id;
    std::vector<int32_t> kinds;
  };
  const Case cases[] = {
      {2, {13, 13, 5, 5, 5, 5, 5, 5, 5, 5}},
      {3, {13, 5, 5, 5, 5, 5}},
      {17, {12, 14, 12}},
      {42, {12, 5, 5}},
      {51, {2, 2, 2, 2, 2, 2, 2, 2, 2, 0}},
      {48, {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 12}},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    Tick(e);
    EXPECT_EQ(Kinds(), c.kinds) << c.id;
    ASSERT_FALSE(Primitives().empty());
    EXPECT_EQ(g_lastPrimitive, Primitives().back()) << c.id;
    Clear();
  }
}

TEST_F(EffectScriptsTest, WavesRelativeToTheListenerOnTheGround) {
  EffectObject* e = Start(2);
  owner->m_pos.y = -25;
  Tick(e);
  ASSERT_EQ(kit.sounds.size(), 1u);
  EXPECT_EQ(kit.sounds[0].name, "effect\\EF_hit3.wav");
  EXPECT_EQ(kit.sounds[0].x, 20);
  EXPECT_EQ(kit.sounds[0].y, 0);
  EXPECT_EQ(kit.sounds[0].z, 40);
}

TEST_F(EffectScriptsTest, NumberedWavesTakeVariants1To3) {
  std::set<std::string> names;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SeedGameRand(seed);
    kit.sounds.clear();
    EffectObject* e = Start(31, 1);
    Ticks(e, 13);
    ASSERT_EQ(kit.sounds.size(), 1u);
    names.insert(kit.sounds[0].name);
    Clear();
  }
  EXPECT_EQ(names, (std::set<std::string>{"effect\\EF_FireArrow1.wav", "effect\\EF_FireArrow2.wav",
                                          "effect\\EF_FireArrow3.wav"}));
}

TEST_F(EffectScriptsTest, FrameZeroSetsTheDuration) {
  // The duration table gives 7 and 14 fifty frames; their scripts make it a hundred.
  for (int32_t id : {7, 14}) {
    EffectObject* e = Start(id);
    EXPECT_EQ(Lifetime(e, 200), 100) << id;
    Clear();
  }
  // Effect 45 raises its own to 140.
  EffectObject* e = Start(45);
  EXPECT_EQ(Lifetime(e, 200), 140);
}

TEST_F(EffectScriptsTest, AnOwnerGoneEndsTheEffectBeforeItsScript) {
  EffectObject* e = Start(2);
  e->SendMsg(nullptr, OM_DETACH_OWNER, 0, 0, 0);
  EXPECT_FALSE(Tick(e));
  EXPECT_TRUE(Primitives().empty());
  EXPECT_TRUE(kit.sounds.empty());
}

TEST_F(EffectScriptsTest, MinimalEffectsLeaveOutParticles) {
  struct Case {
    int32_t id;
    int frames;
    size_t full, minimal;  // primitives made
    size_t wavesMinimal;
  };
  const Case cases[] = {
      {0, 1, 5, 1, 0},    // the column only
      {16, 1, 21, 0, 0},  // nothing, not even the wave
      {27, 3, 3, 0, 0},   // the line of ice stays away
      {7, 10, 3, 1, 1},   // no sparks, the column and the wave stay
      {9, 16, 6, 4, 0},   // a streak every 15th frame instead of every 5th
      {10, 30, 5, 0, 0},  // no coins (the reduced animation plays)
  };
  for (const Case& c : cases) {
    for (int minimal : {0, 1}) {
      g_session.m_minEffect[0] = minimal;
      kit.sounds.clear();
      EffectObject* e = Start(c.id);
      e->m_offset = {60, 0, 40};
      Ticks(e, c.frames);
      EXPECT_EQ(Primitives().size(), minimal ? c.minimal : c.full)
          << c.id << " minimal " << minimal;
      if (minimal) {
        EXPECT_EQ(kit.sounds.size(), c.wavesMinimal) << c.id;
      }
      Clear();
    }
  }
}

TEST_F(EffectScriptsTest, BoltDropsOneArrowPerLevel) {
  kit.groundHeight = 1000;  // far below: no arrow lands
  for (int32_t id : {31, 26}) {
    EffectObject* e = Start(id, 3);
    const auto arrows = MadePerFrame(e, PRIM_FLYING_QUAD, 60);
    EXPECT_EQ(arrows, (std::map<int32_t, int>{{12, 1}, {22, 1}, {32, 1}})) << id;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_level, 30);
    Clear();
  }
  // A hostile negative level drops nothing (and its tenfold must not overflow).
  EffectObject* e = Start(31);
  e->SendMsg(nullptr, OM_SET_LEVEL, -300000000, 0, 0);
  EXPECT_TRUE(MadePerFrame(e, PRIM_FLYING_QUAD, 60).empty());
}

TEST_F(EffectScriptsTest, ArrowsLandingTogetherMakeOneRing) {
  kit.groundHeight = 1000;
  EffectObject* e = Start(26, 2);
  Ticks(e, 23);
  ASSERT_EQ(CountKind(PRIM_FLYING_QUAD), 2);
  // The ground rises above both arrows: they land in the same tick.
  kit.groundHeight = -1000;
  Ticks(e, 3);
  EXPECT_EQ(CountKind(PRIM_RING), 1);
  Ticks(e, 3);
  EXPECT_EQ(CountKind(PRIM_RING), 1);
}

TEST_F(EffectScriptsTest, SoulStrikeSpiritsByLevel) {
  struct Case {
    int32_t level;
    std::vector<int32_t> frames;
    std::vector<float> rolls;
  };
  const Case cases[] = {
      {5, {6, 17, 28, 39, 50}, {-45, 0, 45, 90, 135}},
      {2, {6, 17}, {90, 270}},
      {1, {6}, {1}},
      {0, {6}, {1}},                                    // none given: one spirit
      {9, {6, 17, 28, 39, 50}, {-45, 0, 45, 90, 135}},  // held to five
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(15, c.level);
    e->m_offset = {60, 0, 80};
    std::vector<int32_t> frames;
    std::vector<float> rolls;
    for (int f = 0; f < 60 && e; ++f) {
      const int32_t frame = e->m_frame;
      const size_t before = Primitives().size();
      Tick(e);
      for (size_t i = before; i < Primitives().size(); ++i) {
        frames.push_back(frame);
        rolls.push_back(Primitives()[i]->m_roll);
      }
    }
    EXPECT_EQ(frames, c.frames) << c.level;
    // Rolls as spawned (the orbit sprite turns them after).
    EXPECT_EQ(rolls, c.rolls) << c.level;
    Clear();
  }
}

TEST_F(EffectScriptsTest, SnowStops160FramesBeforeItsEnd) {
  EffectObject* e = Start(162);
  e->SendMsg(nullptr, OM_SET_DURATION, 300, 0, 0);
  const auto made = MadePerFrame(e, PRIM_SNOW, 300);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.begin()->first, 0);
  EXPECT_EQ(made.rbegin()->first, 139);
  EXPECT_EQ(made.size(), 140u);
  // The effect ends with its duration.
  EXPECT_EQ(e, nullptr);
}

TEST_F(EffectScriptsTest, SnowWaitsWithoutALocalPlayer) {
  EffectObject* e = Start(162);
  kit.hasPlayer = false;
  Ticks(e, 5);
  EXPECT_TRUE(Primitives().empty());
  kit.hasPlayer = true;
  kit.playerPos = {-7, 0, 3};
  Ticks(e, 1);
  ASSERT_EQ(CountKind(PRIM_SNOW), 2);
  EXPECT_EQ(e->m_pos.x, -7);
}

TEST_F(EffectScriptsTest, EmitterParametersAreRepaired) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float given, size;
    int32_t frames;
  };
  const Case cases[] = {
      {0, 1, 1},       {-1, 1, 1},      {nan, 1, 1},      {inf, 1, 1},
      {0.5f, 0.5f, 1}, {3.7f, 3.7f, 3}, {1e30f, 1, 1000}, {-inf, 1, 1},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(47);
    const float params[4] = {c.given, c.given, 0, 0};
    e->SendMsg(nullptr, OM_SET_PARAMS, reinterpret_cast<intptr_t>(params), 0, 0);
    Tick(e);
    ASSERT_EQ(Primitives().size(), 1u) << c.given;
    EXPECT_EQ(Primitives()[0]->m_size, c.size) << c.given;
    EXPECT_EQ(Primitives()[0]->m_frameInterval, c.frames) << c.given;
    Clear();
  }
}

TEST_F(EffectScriptsTest, EndureWithoutRoomToSlowDown) {
  for (int32_t frames : {35, 10, 0}) {
    EffectObject* e = Start(11);
    e->SendMsg(nullptr, OM_SET_DURATION, frames, 0, 0);
    Tick(e);
    for (EffectPrimitive* p : Primitives()) {
      EXPECT_TRUE(std::isfinite(p->m_widthAccel)) << frames;
      EXPECT_TRUE(std::isfinite(p->m_heightAccel)) << frames;
    }
    // The picture's size speeds of -5 change by 5 / (duration - 35) each update.
    ASSERT_FALSE(Primitives().empty());
    EXPECT_FLOAT_EQ(Primitives()[0]->m_widthAccel, frames == 35 ? 0 : 5.0f / float(frames - 35))
        << frames;
    Clear();
  }
}

TEST_F(EffectScriptsTest, FacingWrapsIntoAWholeTurn) {
  struct Case {
    float heading;
    int32_t facing;
  };
  // A heading beyond a turn gives the same direction; a huge one saturates and still wraps.
  const Case cases[] = {{200, 340},  {0, 180},       {180, 0},      {359.5f, 181},
                        {90.7f, 89}, {-400.0f, 220}, {-1e30f, 127}, {1e30f, 232}};
  for (const Case& c : cases) {
    owner->m_heading = c.heading;
    EffectObject* e = Start(0);
    Tick(e);
    ASSERT_FALSE(Primitives().empty());
    EXPECT_EQ(Primitives()[0]->m_angle, float(c.facing)) << c.heading;
    Clear();
  }
}

TEST_F(EffectScriptsTest, SeededHitFlashesFillTheirFields) {
  const std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "data";
  for (int32_t id : {1, 2, 183}) {
    SeedGameRand(7);
    EffectObject* e = Start(id);
    // Made and filled on frame 0, before their own first update.
    std::vector<EffectPrimitive*> made;
    EffectEnv& env = GetEffectEnv();
    env.makePrimitive = [&made](EffectObject* effect, int32_t kind, const vector3d& offset) {
      EffectPrimitive* p = MakeEffectPrimitive(effect, kind, offset);
      if (p) made.push_back(p);
      return SpawnedPrimitive{p, p};
    };
    current = e;
    e->Update();
    env.makePrimitive = nullptr;
    qftest::ExpectMatchesGoldenText(dir / ("hit_flash_" + std::to_string(id) + ".txt"),
                                    qftest::DumpPrimitives(made), std::to_string(id));
    Clear();
  }
}

}  // namespace
