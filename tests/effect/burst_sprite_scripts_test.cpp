// The sparkle bursts and lightning columns, sweeps, ivy, wings and streaks, the skill, status and
// named sprites, and the perimeter attack, chat line, thunderstorm particle and afterimages:
// which frames make what, the column count from the target, the ground heading, the actions
// seen through the camera, the flash values and the chat line only for the local player.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actor/character_afterimage.h"
#include "actor/player_character.h"
#include "effect/scripts/part_rows.h"
#include "game/chat_messages.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

class BurstSpriteScriptsTest : public ScriptRowsTest {
 protected:
  EffectObject* StartAt(int32_t id, const vector3d& target, int32_t level = -1) {
    EffectObject* e = Start(id, level);
    e->SendMsg(nullptr, OM_PLACE, intptr_t(&target.x), 0, 0);
    return e;
  }
};

TEST_F(BurstSpriteScriptsTest, BurstsOnTheirFrames) {
  struct Case {
    int32_t id;
    int frames;
    std::vector<int32_t> bursts;
  };
  auto every = [](int from, int to, int step) {
    std::vector<int32_t> out;
    for (int f = from; f <= to; f += step) out.push_back(f);
    return out;
  };
  const Case cases[] = {
      {331, 60, every(0, 20, 4)},     // six bursts
      {310, 10, std::vector<int32_t>(20, 0)},  // the dispatch calls it twenty times
      {546, 200, every(40, 120, 4)},  // the warm magic of kind 2 starts late
      {572, 200, every(0, 80, 4)},    //
      {312, 80, every(6, 48, 6)},     // kind 0 up to 48
      {320, 80, every(6, 24, 6)},     // kind 1 up to 24
      {313, 80, every(6, 48, 6)},     //
      {253, 80, {}},                  // kind 2: the ring alone
      {556, 10, {0}},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    std::vector<int32_t> made = MadeOn(e, PRIM_STAR_BURST, c.frames);
    EXPECT_EQ(made, c.bursts) << c.id;
    Clear();
  }
  // 325's second ring on frame 1 and its sparkles on 2, 11, ... 47 beside those of every 6th.
  EffectObject* e = Start(325);
  const std::vector<int32_t> made = MadeOn(e, PRIM_STAR_BURST, 60);
  EXPECT_EQ(made.size(), 8u + 6u);
  EXPECT_EQ(Primitives(PRIM_ABSORB_RING).size(), 2u);
}

TEST_F(BurstSpriteScriptsTest, BurstPartsScatterAroundTheirCentre) {
  // The thunder ball stays around its target; the absorb sparkles 6 below the effect.
  EffectObject* e = StartAt(556, {100, -20, 50});
  Tick(e);
  auto made = Primitives(PRIM_STAR_BURST);
  ASSERT_EQ(made.size(), 1u);
  for (const PrimitivePart& part : made[0]->m_parts) {
    EXPECT_TRUE(std::abs(part.m_pos.x - 100) <= 4 && std::abs(part.m_pos.z - 50) <= 4);
    EXPECT_EQ(part.m_pos.y, -26);
    EXPECT_EQ(part.m_colorMode, 1);
    EXPECT_EQ(part.m_state, 1);
  }
  EXPECT_EQ(made[0]->m_textures.size(), 2u);
  Clear();
  e = Start(331);
  Tick(e);
  made = Primitives(PRIM_STAR_BURST);
  ASSERT_EQ(made.size(), 1u);
  for (const PrimitivePart& part : made[0]->m_parts) {
    EXPECT_TRUE(std::abs(part.m_pos.x - 30) <= 3 && std::abs(part.m_pos.z - 40) <= 3);
    EXPECT_EQ(part.m_pos.y, -6);
    EXPECT_EQ(part.m_colorMode, 11);
  }
  // Kind 0 sounds the heal wave, kind 1 (332) the absorb wave.
  EXPECT_EQ(WaveFrames("_heal_effect.wav"), std::vector<int32_t>{0});
  Clear();
  e = Start(332);
  Tick(e);
  EXPECT_EQ(WaveFrames("effect\\흡기.wav"), std::vector<int32_t>{0});
}

TEST_F(BurstSpriteScriptsTest, LightningColumnsCountFromTheTargetX) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x;
    size_t columns;
  };
  for (const Case c : {Case{0, 0}, Case{0.9f, 0}, Case{1, 1}, Case{3, 3}, Case{3.7f, 3},
                       Case{9, 5}, Case{nan, 0}, Case{-1, 0}, Case{inf, 0}, Case{-inf, 0},
                       Case{3e9f, 5}}) {
    EffectObject* e = StartAt(228, {c.x, 0, 0});
    Tick(e);
    const auto made = Primitives(PRIM_THUNDER_CENTER);
    EXPECT_EQ(made.size(), c.columns) << c.x;
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->m_parts[0].m_param[6], float(72 * i)) << c.x;
      EXPECT_EQ(made[i]->m_parts[0].m_size, 2.0f);
    }
    Clear();
  }
  // Kind 3 (629) spreads three columns over the circle; nine give five at 72 degrees, the first
  // three of them large.
  EffectObject* e = StartAt(629, {3, 0, 0});
  Tick(e);
  auto made = Primitives(PRIM_THUNDER_CENTER);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1]->m_parts[0].m_param[6], 120.0f);
  EXPECT_EQ(made[2]->m_parts[0].m_texSlot, 1);
  Clear();
  e = StartAt(629, {8, 0, 0});
  Tick(e);
  made = Primitives(PRIM_THUNDER_CENTER);
  ASSERT_EQ(made.size(), 5u);
  const float sizes[5] = {2, 2, 2, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(made[size_t(i)]->m_parts[0].m_size, sizes[i]) << i;
}

TEST_F(BurstSpriteScriptsTest, SweepsByLevelFramesAndTarget) {
  // The wind blade: one primitive per level, variants alternating, homing on the exact id.
  for (int32_t level : {0, 3}) {
    EffectObject* e = Start(621, level);
    const float target[3] = {40, 16777217.0f, 0};
    e->SendMsg(nullptr, OM_PLACE, intptr_t(target), 0, 16777217);
    Tick(e);
    const auto made = Primitives(PRIM_WIND_BLADE);
    ASSERT_EQ(made.size(), size_t(level));
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->m_parts[0].m_colorMode, i % 2) << i;
      EXPECT_EQ(made[i]->m_actorGid, 16777217u);
      EXPECT_EQ(made[i]->m_parts[0].m_colorSub, 1);
      EXPECT_GE(made[i]->m_parts[0].m_size, 10.0f);
      EXPECT_LE(made[i]->m_parts[0].m_size, 15.0f);
    }
    Clear();
  }
  // The wind release: five primitives on frames 0 to 4, each shifted.
  EffectObject* e = Start(624);
  EXPECT_EQ(MadeOn(e, PRIM_WIND_RELEASE, 40), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  Clear();
  // As made (before its first update), frame 1's parts start 5 further along x.
  e = Start(624);
  Ticks(e, 2);
  const auto release = Primitives(PRIM_WIND_RELEASE);
  ASSERT_EQ(release.size(), 2u);
  EXPECT_EQ(release[1]->m_parts[0].m_pos.x, 35);
  EXPECT_EQ(release[1]->m_parts[2].m_pos.z, 40);
  EXPECT_EQ(release[1]->m_parts[0].m_age, -3);
  Clear();
  // The energy release has no texture list at all.
  e = Start(555);
  Tick(e);
  ASSERT_EQ(Primitives(PRIM_ENERGY_RELEASE).size(), 1u);
  EXPECT_TRUE(Primitives(PRIM_ENERGY_RELEASE)[0]->m_textures.empty());
  EXPECT_EQ(Primitives(PRIM_ENERGY_RELEASE)[0]->m_texFrameCount, 0);
  EXPECT_EQ(Primitives(PRIM_ENERGY_RELEASE)[0]->m_parts[3].m_texSlot, 1);
  Clear();
  // 552: the wider band without a second vector.
  for (float stepY : {0.0f, 2.0f}) {
    e = Start(552);
    const float first[3] = {0, 0, 0}, second[3] = {1, stepY, 1};
    e->SendMsg(nullptr, OM_PLACE, intptr_t(first), intptr_t(second), 0);
    Tick(e);
    const auto band = Primitives(PRIM_TRAIL_121);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(band[0]->m_parts[0].m_size, stepY == 0 ? 3.4f : 2.4f);
    EXPECT_EQ(band[0]->m_parts[2].m_size, stepY == 0 ? 3.8f : 2.8f);
    EXPECT_EQ(LiveParts(*band[0]), 3);
    Clear();
  }
}

TEST_F(BurstSpriteScriptsTest, GroundHeadingToTheTarget) {
  struct Case {
    float dx, dz;
    int16_t heading;
  };
  const Case cases[] = {{10, 0, 0},    {0, 10, 90},   {-10, 0, 180}, {0, -10, 270},
                        {10, 10, 45},  {-10, 10, 135}, {-10, -10, 225}, {10, -10, 315},
                        {0, 0, 0}};
  for (const Case& c : cases) {
    EffectObject* e = StartAt(329, {30 + c.dx, 0, 40 + c.dz});
    Tick(e);
    const auto made = Primitives(PRIM_ARROW_HIT);
    ASSERT_EQ(made.size(), 1u);
    for (const PrimitivePart& part : made[0]->m_parts) {
      EXPECT_NEAR(part.m_heading, c.heading, 1) << c.dx << "," << c.dz;
      EXPECT_TRUE(std::isfinite(part.m_pos.x) && std::isfinite(part.m_pos.z));
    }
    Clear();
  }
  // A tendril at its target's foot flies level.
  EffectObject* e = StartAt(265, {30, -50, 40}, 10);
  Tick(e);
  const auto made = Primitives(PRIM_BOOMERANG);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_parts[0].m_param[2], 0);
  EXPECT_EQ(made[0]->m_parts[0].m_size, 6.0f);
  EXPECT_EQ(LiveParts(*made[0]), 4);
}

TEST_F(BurstSpriteScriptsTest, StreaksTendrilsAndBandsOnTheirFrames) {
  struct Case {
    int32_t id, kind;
    std::vector<int32_t> frames;
  };
  const Case cases[] = {
      {329, PRIM_ARROW_HIT, {0, 1}},
      {388, PRIM_ARROW_HIT, {0, 1, 2, 3}},
      {393, PRIM_ARROW_HIT, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {438, PRIM_MAGIC_REFLECT, {0, 4}},
      {346, PRIM_IVY, {0, 0, 0, 0, 0}},
      {408, PRIM_BLESSING_RING, {0, 0, 0, 0, 0}},
      {518, PRIM_FIRE_PILLAR, {30, 30, 30, 30}},
      {487, PRIM_BAND_107, {1, 2}},
      {321, PRIM_BAND_65, {1, 2}},
      {321, PRIM_PARTICLE_SPRITE, {0, 10, 20, 30}},
      {345, PRIM_WING, {0}},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    EXPECT_EQ(MadeOn(e, c.kind, 35), c.frames) << c.id;
    Clear();
  }
  // The fire ivy's five rings: tilts from 0, 9, 18, 27 and 36, 45 apart.
  EffectObject* e = Start(394);
  Tick(e);
  const auto ivy = Primitives(PRIM_IVY);
  ASSERT_EQ(ivy.size(), 5u);
  for (int r = 0; r < 5; ++r)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ivy[size_t(r)]->m_parts[i].m_tilt, 9 * r + 45 * i);
  EXPECT_EQ(ivy[0]->m_size, 10.0f);
  Clear();
  // 321 starts its cycle over: a new ring and band pair.
  e = Start(321);
  Ticks(e, 3);
  e->m_frame = 99999998;
  Ticks(e, 3);
  EXPECT_EQ(Primitives(PRIM_RING).size(), 2u);
  EXPECT_EQ(Primitives(PRIM_BAND_65).size(), 4u);
  EXPECT_EQ(Primitives(PRIM_RING)[0]->m_duration, 99999999);
}

TEST_F(BurstSpriteScriptsTest, SkillSpriteActionTurnsWithTheCamera) {
  struct Case {
    float yaw;
    int32_t action;
  };
  // The target straight along -x from the effect: 0 degrees from target to effect.
  for (const Case c : {Case{0, 2}, Case{90, 1}, Case{180, 0}, Case{270, 3}, Case{-90, 3},
                       Case{450, 1}}) {
    kit.yaw = c.yaw;
    EffectObject* e = StartAt(267, {0, 0, 40});
    Tick(e);
    const auto made = Primitives(PRIM_INNER_FORCE_SPRITE);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_baseAction, c.action) << c.yaw;
    EXPECT_EQ(made[0]->m_renderFlags & 0x200, 0x200);
    EXPECT_EQ(LiveParts(*made[0]), 1);
    Clear();
  }
  // On the target itself the direction is 0; the wink plays no wave.
  kit.yaw = 0;
  EffectObject* e = StartAt(607, {30, 0, 40});
  Tick(e);
  ASSERT_EQ(Primitives(PRIM_INNER_FORCE_SPRITE).size(), 1u);
  EXPECT_EQ(Primitives(PRIM_INNER_FORCE_SPRITE)[0]->m_baseAction, 2);
  EXPECT_EQ(Primitives(PRIM_INNER_FORCE_SPRITE)[0]->m_loop, 0);
  EXPECT_TRUE(kit.sounds.empty());
}

TEST_F(BurstSpriteScriptsTest, StatusSpritesHoldOrLoop) {
  EffectObject* e = Start(604);
  Tick(e);
  auto made = Primitives(PRIM_STATUS_SPRITE);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_flags, 0x800u);
  EXPECT_EQ(made[0]->m_loop, 0);
  EXPECT_EQ(made[0]->m_parts[0].m_offset.y, 0);
  Clear();
  e = Start(453);
  Tick(e);
  made = Primitives(PRIM_STATUS_SPRITE);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_loop, 1);
  EXPECT_EQ(made[0]->m_parts[0].m_offset.y, -7);
  EXPECT_EQ(made[0]->m_parts[0].m_variant, 1);
}

TEST_F(BurstSpriteScriptsTest, NamedSpriteRows) {
  struct Case {
    int32_t id;
    float yaw;
    vector3d target;
    int32_t action, interval;
    float anchorY;
    int32_t renderFlags;
    uint8_t loop;
  };
  const int32_t flags = RF_TRANSPARENT | 0x200;
  const Case cases[] = {
      // kind 8 by direction: the effect at larger x than its target, yaw 0: action 0.
      {584, 0, {0, 0, 40}, 0, 4, 0, flags, 0},
      {584, 90, {0, 0, 40}, 3, 4, 0, flags, 0},
      {645, 180, {0, 0, 40}, 4, 4, 0, flags, 0},
      {645, 270, {0, 0, 40}, 2, 4, 0, flags, 0},
      {631, 0, {0, 0, 0}, 0, 6, -6, 1, 0},
      {638, 0, {0, 0, 0}, 0, 2, -1, 1, 0},
  };
  for (const Case& c : cases) {
    kit.yaw = c.yaw;
    EffectObject* e = StartAt(c.id, c.target);
    Tick(e);
    const auto made = Primitives(PRIM_SPRITE);
    ASSERT_EQ(made.size(), 1u) << c.id;
    EXPECT_EQ(made[0]->m_baseAction, c.action) << c.id << " " << c.yaw;
    EXPECT_EQ(made[0]->m_frameInterval, c.interval) << c.id;
    EXPECT_EQ(made[0]->m_anchorOffset.y, c.anchorY) << c.id;
    EXPECT_EQ(made[0]->m_renderFlags, c.renderFlags) << c.id;
    EXPECT_EQ(made[0]->m_loop, c.loop) << c.id;
    Clear();
  }
  kit.yaw = 0;
  // 630 and 632 pick their action by a draw; 634 a random interval 3 to 7 and a loop.
  std::set<int32_t> slash, mist, intervals;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    for (int32_t id : {630, 632, 634}) {
      SeedGameRand(seed);
      EffectObject* e = Start(id);
      Tick(e);
      const EffectPrimitive& p = *Primitives(PRIM_SPRITE).at(0);
      if (id == 630) slash.insert(p.m_baseAction);
      if (id == 632) mist.insert(p.m_baseAction);
      if (id == 634) {
        intervals.insert(p.m_frameInterval);
        EXPECT_EQ(p.m_loop, 1);
      }
      Clear();
    }
  }
  EXPECT_EQ(slash, (std::set<int32_t>{0, 4}));
  EXPECT_EQ(mist, (std::set<int32_t>{0, 2}));
  EXPECT_EQ(intervals, (std::set<int32_t>{3, 4, 5, 6, 7}));
  // 648 on frame 30 only: a shorter effect shows nothing.
  EffectObject* e = Start(648);
  EXPECT_EQ(MadeOn(e, PRIM_SPRITE, 60), std::vector<int32_t>{30});
  Clear();
  e = Start(648);
  e->SendMsg(nullptr, OM_SET_DURATION, 30, 0, 0);
  EXPECT_TRUE(MadeOn(e, PRIM_SPRITE, 60).empty());
  Clear();
  // The fireworks sound at the listener; the event sprite of kind 1 plays action 1.
  e = Start(682);
  Tick(e);
  ASSERT_EQ(kit.sounds.size(), 1u);
  EXPECT_EQ(kit.sounds[0].x, 0);
  EXPECT_EQ(kit.sounds[0].z, 0);
  Clear();
  e = Start(364);
  Tick(e);
  EXPECT_EQ(Primitives(PRIM_SPRITE).at(0)->m_baseAction, 1);
  EXPECT_EQ(kit.sounds.size(), 1u);
}

TEST_F(BurstSpriteScriptsTest, PerimeterAttackMakesTenFlashes) {
  // Each flash as made, before its own first update darkens it.
  EffectObject* e = Start(339);
  std::vector<int32_t> frames;
  struct Flash {
    PrimitivePart m_parts[4];
    float m_size;
  };
  std::vector<Flash> flashes;
  for (int f = 0; f < 60 && e; ++f) {
    const int32_t frame = e->m_frame;
    const size_t before = Primitives(PRIM_PERIMETER).size();
    Tick(e);
    const auto now = Primitives(PRIM_PERIMETER);
    for (size_t i = before; i < now.size(); ++i) {
      frames.push_back(frame);
      flashes.emplace_back();
      std::copy(std::begin(now[i]->m_parts), std::end(now[i]->m_parts), flashes.back().m_parts);
      flashes.back().m_size = now[i]->m_size;
    }
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{27, 30, 33, 36, 39, 42, 45, 48, 51, 54}));
  ASSERT_EQ(flashes.size(), 10u);
  struct Expect {
    float radius, height;
    int16_t tilt[2], start[2];
  };
  const Expect first{5.4f, 18.6f, {66, 58}, {12, 21}}, last{10.8f, -0.3f, {12, 4}, {174, 183}};
  for (const auto& [p, x] : {std::pair{&flashes.front(), first}, std::pair{&flashes.back(), last}}) {
    int live = 0;
    for (const PrimitivePart& part : p->m_parts) live += part.m_active == 1;
    EXPECT_EQ(live, 2);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(p->m_parts[k].m_size, x.radius, 1e-5f);
      EXPECT_NEAR(p->m_parts[k].m_height, x.height, 1e-5f);
      EXPECT_EQ(p->m_parts[k].m_tilt, x.tilt[k]);
      EXPECT_EQ(p->m_parts[k].m_heading, x.start[k]);
      EXPECT_EQ(p->m_parts[k].m_angle, k);
      EXPECT_EQ(p->m_parts[k].m_spin, 360);
    }
    EXPECT_EQ(p->m_size, 5.0f);
  }
  EXPECT_EQ(WaveFrames("permeter_attack.wav"), std::vector<int32_t>{20});
  EXPECT_EQ(WaveFrames("effect\\EF_MagnumBreak.wav"), std::vector<int32_t>{30});
}

TEST_F(BurstSpriteScriptsTest, ThunderstormParticleFallHeight) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float param, height;
  };
  for (const Case c : {Case{0, 50}, Case{1.0f, 50}, Case{120, 120}, Case{nan, 50},
                       Case{1e9f, 50}, Case{900, 255}}) {
    EffectObject* e = Start(665);
    const float params[4] = {c.param, 0, 0, 0};
    e->SendMsg(nullptr, OM_SET_PARAMS, intptr_t(params), 0, 0);
    Tick(e);
    const auto made = Primitives(PRIM_THUNDERSTORM_PARTICLE);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_parts[0].m_offset.y, -c.height) << c.param;
    EXPECT_EQ(made[0]->m_parts[0].m_variant, uint8_t(c.height)) << c.param;
    EXPECT_EQ(LiveParts(*made[0]), 4);
    Clear();
  }
}

TEST_F(BurstSpriteScriptsTest, ChatLineOnlyForTheLocalPlayersOwnEffect) {
  std::vector<std::pair<int32_t, intptr_t>> sent;
  GetEffectEnv().modeMessage = [&sent](int32_t m, intptr_t a) { sent.push_back({m, a}); };
  RenderObject* other = owner;
  auto local = std::make_unique<PlayerCharacter>();
  PlayerCharacter* player = local.get();
  GetActorServices().localPlayer = [player]() -> GameActor* { return player; };
  struct Case {
    RenderObject* on;
    int32_t id;
    std::vector<std::pair<int32_t, intptr_t>> sent;
  };
  const Case cases[] = {
      {player, 296, {{MM_SEND_FILE_LINE, 0}}},
      {player, 295, {{MM_SEND_FILE_LINE, 1}}},
      {other, 296, {}},
  };
  for (const Case& c : cases) {
    sent.clear();
    EffectObject* e = c.on->LaunchEffect(c.id, {0, 0, 0}, 0);
    current = e;
    Ticks(e, 30);
    EXPECT_EQ(sent, c.sent) << c.id;
    EXPECT_TRUE(Primitives().empty());
    Clear();
  }
  // Without a local player nothing is said.
  GetActorServices().localPlayer = nullptr;
  sent.clear();
  EffectObject* e = player->LaunchEffect(296, {0, 0, 0}, 0);
  Ticks(e, 3);
  EXPECT_TRUE(sent.empty());
  Clear();
}

TEST_F(BurstSpriteScriptsTest, AfterimagesEvery20FramesAndRestart) {
  auto local = std::make_unique<PlayerCharacter>();
  PlayerCharacter* player = local.get();
  EffectObject* e = player->LaunchEffect(617, {0, 0, 0}, 0);
  current = e;
  auto images = [this] {
    size_t n = 0;
    for (WorldObject* o : kit.objects) n += dynamic_cast<CharacterAfterimage*>(o) != nullptr;
    return n;
  };
  std::vector<int32_t> made;
  for (int f = 0; f < 50; ++f) {
    const int32_t frame = e->m_frame;
    const size_t before = images();
    Tick(e);
    if (images() > before) made.push_back(frame);
  }
  EXPECT_EQ(made, (std::vector<int32_t>{0, 20, 40}));
  EXPECT_EQ(player->m_color & 0xFFFFFFu, 0x9B9BFFu);
  EXPECT_EQ(e->m_pos.x, 155);
  // At 9998 the counter starts again and the effect goes on.
  e->m_frame = 9998;
  ASSERT_TRUE(Tick(e));
  EXPECT_EQ(e->m_frame, 1);
  ASSERT_TRUE(Tick(e));
  // Removed early (the effect goes with its owner's list), the owner has its colour back.
  Clear();
  EXPECT_EQ(player->m_color, 0xFFFFFFFFu);
  player->SetColor(-1, 10, 20, 30);
  e = player->LaunchEffect(617, {0, 0, 0}, 0);
  Ticks(e, 3);
  EXPECT_EQ(player->m_color & 0xFFFFFFu, 0x9B9BFFu);
  Clear();
  EXPECT_EQ(player->m_color & 0xFFFFFFu, 0x0A141Eu);
}

}  // namespace
