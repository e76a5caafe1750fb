// A bolt end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI): the demo
// map server's answer to a fire bolt cast on its monster goes through the packet pump, the caster
// starts the bolt on the monster, its arrows fall one after the other and show in the frame read
// back (it matches a committed image, QUILLFEN_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actor/local_player.h"
#include "core/byte_order.h"
#include "core/game_random.h"
#include "datakit/effect_kit.h"
#include "datakit/login_ui_writer.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "engine/renderer.h"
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
constexpr int32_t kFireBoltSkill = 19, kBoltEffect = 31;

using BoltEndToEnd = qftest::GameModeScene;

// The demo map's packets sent to a peer, kept to be handed to the scripted server.
class KeptPackets : public testserver::Peer {
 public:
  void Send(const testserver::Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<testserver::Bytes> sent;
};

std::vector<uint8_t> DrawBoltWorld(GameMode& mode) {
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  std::vector<uint8_t> rgb = qftest::ReadBackRgb(kBoltW, kBoltH);
  g_renderer->ShowFrame(false);
  return rgb;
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
    if (ReadU16(b.data()) == 0x0078) ASSERT_TRUE(server->Send(b));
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
  qftest::ExpectMatchesGolden(boltfs::path(__FILE__).parent_path() / "data" / "skill_bolt.ppm",
                              kBoltW, kBoltH, after);
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); i += 3)
    changed +=
        after[i] != before[i] || after[i + 1] != before[i + 1] || after[i + 2] != before[i + 2];
  EXPECT_GT(changed, after.size() / 3 / 50) << "the arrows changed the picture";
  mode.OnExit();
  g_session.m_accountId = savedAccount;
}

}  // namespace
