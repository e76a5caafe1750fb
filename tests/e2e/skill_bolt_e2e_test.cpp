// A bolt end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI): the demo
// map server's answer to a fire bolt cast on its monster goes through the packet pump, the caster
// starts the bolt on the monster, its arrows fall one after the other and show in the frame read
// back (it matches a committed image, QUILLFEN_UPDATE_GOLDEN=1 rewrites it). The demo map's
// fighting the same way: its answers to blows at the monster show their damage digits over it, the
// monster dies, comes back and dies again, and the second kill's level up shows its effect on the
// character (a committed image too).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actor/actor_marker_object.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "core/byte_order.h"
#include "core/game_random.h"
#include "datakit/demo_fight_kit.h"
#include "datakit/effect_kit.h"
#include "datakit/login_ui_writer.h"
#include "datakit/marker_sprite_kit.h"
#include "datakit/wave_writer.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "platform/testing/fake_clock.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "testserver/demo_map.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace boltfs = std::filesystem;

constexpr int kBoltW = 160, kBoltH = 120;
// The fight's frame is larger: the level-up effect rises well above the character.
constexpr int kFightW = 320, kFightH = 240;
constexpr int32_t kFireBoltSkill = 19, kBoltEffect = 31;

using BoltEndToEnd = qftest::GameModeScene;

// The demo map's packets sent to a peer, kept to be handed to the scripted server.
class KeptPackets : public testserver::Peer {
 public:
  void Send(const testserver::Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<testserver::Bytes> sent;
};

std::vector<uint8_t> DrawBoltWorld(GameMode& mode, int w = kBoltW, int h = kBoltH) {
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  std::vector<uint8_t> rgb = qftest::ReadBackRgb(w, h);
  g_renderer->ShowFrame(false);
  return rgb;
}

// The scene kit's frame sounds, silent: the kit's bodies name one per frame, and a slow run plays
// frames the picture tests of a fast one never reach.
void WriteFrameSounds(const qftest::TempDataFolder& data) {
  for (int i = 0; i < 4; ++i)
    data.Write("wav/frame" + std::to_string(i) + ".wav",
               datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
}

// The live bolt effects and the arrows they made.
struct BoltCount {
  int bolts = 0, arrows = 0;
};
BoltCount CountBolts(const World& world) {
  BoltCount n;
  for (WorldObject* o : world.m_objectList) {
    if (auto* e = dynamic_cast<EffectObject*>(o); e && e->GetEffectId() == kBoltEffect) ++n.bolts;
    if (auto* p = dynamic_cast<EffectPrimitive*>(o); p && p->m_primitiveId == PRIM_FLYING_QUAD)
      ++n.arrows;
  }
  return n;
}

TEST_F(BoltEndToEnd, TheDemoServersBoltAnswerStartsTheBoltAndItsArrowsShow) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 0;
  desc.seed = 5;
  for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
  for (const datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites())
    data.Write(f.name, f.bytes);
  WriteFrameSounds(data);
  if (!Start(desc, kBoltW, kBoltH)) GTEST_SKIP() << "no OpenGL device";
  const int32_t savedAccount = g_session.m_accountId;
  g_session.m_accountId = 2000001;
  g_session.InitSkillEffectTables();
  GameMode mode;
  LocalPlayer* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new LocalPlayer(); };
  Enter(mode);
  ASSERT_NE(player, nullptr);
  float x = 0, z = 0;
  ASSERT_TRUE(mode.CellToWorld(24, 24, &x, &z));
  player->m_pos = {x, 0, z};

  testserver::DemoMap map(nullptr);
  map.SetStill(true);
  map.Enter(uint32_t(g_session.m_accountId), "Hero", 24, 24);
  KeptPackets kept;
  testserver::Request loaded{testserver::kMap, 0x007d, testserver::Bytes(2)};
  WriteU16(loaded.bytes.data(), 0x007d);
  map.OnRequest(loaded, kept);
  // The actors standing about the start cell (the ground item and the deals are left out).
  for (const testserver::Bytes& b : kept.sent)
    if (ReadU16(b.data()) == 0x0078) {
      ASSERT_TRUE(server->Send(b));
    }
  const testserver::DemoMap::Actor& monster = map.Actors()[4];
  ASSERT_EQ(monster.objectType, 5);
  for (int i = 0; i < 200 && !mode.m_world->FindActor(monster.id); ++i) mode.PollPackets();
  ASSERT_NE(mode.m_world->FindActor(monster.id), nullptr);
  Settle(mode);
  const std::vector<uint8_t> before = DrawBoltWorld(mode);

  // The cast the client sends for the bolt of level 3 on the monster, and the server's answer.
  testserver::Request cast{testserver::kMap, 0x0072, testserver::Bytes(25)};
  WriteU16(&cast.bytes[0], 0x0072);
  WriteU16(&cast.bytes[6], 3);
  WriteU16(&cast.bytes[10], uint16_t(kFireBoltSkill));
  WriteU32(&cast.bytes[21], monster.id);
  kept.sent.clear();
  map.OnTick(kept, 1000);
  map.OnRequest(cast, kept);
  // The cast notice first (left out here: its casting circle would change the picture), the
  // bolt once the cast time has passed.
  ASSERT_EQ(kept.sent.size(), 1u);
  ASSERT_EQ(ReadU16(kept.sent[0].data()), 0x013e);
  const uint32_t castMs = ReadU32(&kept.sent[0][20]);
  kept.sent.clear();
  map.OnTick(kept, 1000 + castMs);
  ASSERT_EQ(kept.sent.size(), 1u);
  ASSERT_EQ(ReadU16(kept.sent[0].data()), 0x01de);
  SeedGameRand(44);
  ASSERT_TRUE(server->Send(kept.sent[0]));
  for (int i = 0; i < 200 && CountBolts(*mode.m_world).bolts == 0; ++i) mode.PollPackets();
  ASSERT_EQ(CountBolts(*mode.m_world).bolts, 1);
  // Effects move on in the updates of a frame that has ticks.
  const int32_t savedTicks = g_ticksThisFrame;
  g_ticksThisFrame = 1;

  // Arrows on frames 12, 22 and 32: by frame 36 three have been made.
  Settle(mode, 36);
  g_ticksThisFrame = savedTicks;
  EXPECT_EQ(CountBolts(*mode.m_world).arrows, 3);
  const std::vector<uint8_t> after = DrawBoltWorld(mode);
  qftest::ExpectMatchesGolden(boltfs::path(__FILE__).parent_path() / "data" / "skill_bolt.png",
                              kBoltW, kBoltH, after);
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); i += 3)
    changed +=
        after[i] != before[i] || after[i + 1] != before[i + 1] || after[i + 2] != before[i + 2];
  EXPECT_GT(changed, after.size() / 3 / 50) << "the arrows changed the picture";
  mode.OnExit();
  g_session.m_accountId = savedAccount;
}

// The digits over actors.
int CountDigits(const World& world) {
  int n = 0;
  for (WorldObject* o : world.m_objectList) n += dynamic_cast<ActorMarkerObject*>(o) != nullptr;
  return n;
}

bool HasEffect(const World& world, int32_t id) {
  for (WorldObject* o : world.m_objectList)
    if (auto* e = dynamic_cast<EffectObject*>(o); e && e->GetEffectId() == id) return true;
  return false;
}

TEST_F(BoltEndToEnd, TheDemoMonsterShowsItsDamageDiesComesBackAndTheLevelUpShows) {
  constexpr int32_t kLevelUpEffect = 371;
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 0;
  desc.seed = 5;
  for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) data.Write(f.path, f.bytes);
  for (const datakit::SampleFile& f : datakit::DemoFightFiles()) data.Write(f.name, f.bytes);
  WriteFrameSounds(data);
  for (const datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites())
    data.Write(f.name, f.bytes);
  if (!Start(desc, kFightW, kFightH)) GTEST_SKIP() << "no OpenGL device";
  const int32_t savedAccount = g_session.m_accountId, savedLevel = g_session.m_baseLevel;
  g_session.m_accountId = 2000001;
  g_session.m_baseLevel = 1;
  g_session.InitSkillEffectTables();
  GameMode mode;
  LocalPlayer* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new LocalPlayer(); };
  // The current mode: the effects on the character find their view through it.
  EnterCurrent(mode);
  ASSERT_NE(player, nullptr);
  float x = 0, z = 0;
  ASSERT_TRUE(mode.CellToWorld(24, 24, &x, &z));
  player->m_pos = {x, 0, z};
  const int32_t savedTicks = g_ticksThisFrame;
  g_ticksThisFrame = 1;
  // The hits fall due by the clock: it moves a tick's worth with every world update.
  plat::testing::FakeClock clock(plat::TimeMs());
  auto pass = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      mode.PollPackets();
      clock.Advance(17);
      Settle(mode, 1);
    }
  };

  testserver::DemoMap map(nullptr);
  map.SetStill(true);
  map.Enter(uint32_t(g_session.m_accountId), "Hero", 24, 24);
  uint32_t now = 1000;
  KeptPackets kept;
  map.OnTick(kept, now);
  // The server's answers handed on in one chunk (the ground item and the deals left out).
  auto forward = [&](std::initializer_list<uint16_t> leftOut) {
    testserver::Bytes chunk;
    for (const testserver::Bytes& b : kept.sent)
      if (std::find(leftOut.begin(), leftOut.end(), ReadU16(b.data())) == leftOut.end())
        chunk.insert(chunk.end(), b.begin(), b.end());
    kept.sent.clear();
    if (!chunk.empty()) {
      ASSERT_TRUE(server->Send(chunk));
    }
  };
  testserver::Request loaded{testserver::kMap, 0x007d, testserver::Bytes(2)};
  WriteU16(loaded.bytes.data(), 0x007d);
  map.OnRequest(loaded, kept);
  forward({0x009d, 0x00b1, 0x0131});
  const uint32_t monsterId = map.Actors()[testserver::DemoMap::kMonster].id;
  ASSERT_TRUE(PollUntil(mode, [&] { return mode.m_world->FindActor(monsterId) != nullptr; }));
  // The skill list reached the session.
  ASSERT_TRUE(PollUntil(mode, [&] { return g_session.GetSkill(kFireBoltSkill).m_level == 3; }));
  Settle(mode);

  testserver::Request blow{testserver::kMap, 0x0190, testserver::Bytes(19)};
  WriteU16(&blow.bytes[0], 0x0190);
  WriteU32(&blow.bytes[5], monsterId);
  // One blow a second of the clock, until the monster dies; true when its body was seen in the
  // dead state (it leaves the look-ups by id at once, and the world once it has faded).
  auto listed = [&](const GameActor* a) {
    const auto& list = mode.m_world->m_objectList;
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  std::vector<uint8_t> levelUpFrame;
  auto killMonster = [&] {
    bool diedSeen = false;
    for (int i = 0; i < 10 && map.Combat().monsterHp > 0; ++i) {
      const GameActor* body = mode.m_world->FindActor(monsterId);
      map.OnRequest(blow, kept);
      forward({});
      // The death waits for the killing hit to land.
      for (int t = 0; t < 60; ++t) {
        pass(1);
        diedSeen = diedSeen || (body && listed(body) && body->m_state == AS_DEAD);
        // The level up's frame, a quarter second after the second kill.
        if (map.Combat().kills == 2 && t == 15)
          levelUpFrame = DrawBoltWorld(mode, kFightW, kFightH);
      }
    }
    return diedSeen;
  };
  map.OnRequest(blow, kept);
  forward({});
  int digits = 0;
  for (int t = 0; t < 90 && digits == 0; ++t) {
    pass(1);
    digits = CountDigits(*mode.m_world);
  }
  EXPECT_GT(digits, 0) << "the damage digits show over the monster";
  pass(60);
  EXPECT_TRUE(killMonster()) << "the monster takes its dead state";
  ASSERT_EQ(map.Combat().kills, 1);
  EXPECT_EQ(g_session.m_baseExp, 30);
  EXPECT_EQ(g_session.m_nextBaseExp, 50);

  // It comes back, and the second kill raises the level.
  now += 6000;
  map.OnTick(kept, now);
  forward({});
  pass(30);
  GameActor* back = mode.m_world->FindActor(monsterId);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->m_state, AS_DEAD);
  killMonster();
  ASSERT_EQ(map.Combat().kills, 2);
  EXPECT_EQ(g_session.m_baseLevel, 2);
  EXPECT_TRUE(HasEffect(*mode.m_world, kLevelUpEffect)) << "the level-up effect on the character";
  qftest::ExpectMatchesGolden(boltfs::path(__FILE__).parent_path() / "data" / "demo_level_up.png",
                              kFightW, kFightH, levelUpFrame);
  g_ticksThisFrame = savedTicks;
  mode.OnExit();
  g_session.m_accountId = savedAccount;
  g_session.m_baseLevel = savedLevel;
}

}  // namespace
