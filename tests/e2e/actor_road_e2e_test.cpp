// Actors of the main road end to end on the OpenGL device (SDL offscreen, Mesa's software renderer
// in CI) against a scripted map server on loopback: a swordsman the server sends appears beside
// the player, walks the path of the server's move on an injected clock and leaves when the server
// says it is out of sight; a click on an NPC the server sends asks the server to talk to it; a
// server's effect notice plays its effect on an actor. The frames read back
// at those moments match committed images (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/effect_kit.h"
#include "datakit/wave_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "testserver/demo_map.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/pick_tree.h"
#include "world/world.h"

namespace {

namespace roadfs = std::filesystem;

constexpr int kRoadW = 160, kRoadH = 120;
constexpr uint32_t kWalker = 78001;
constexpr uint32_t kCellMs = 150;  // the swordsman's walking speed

class ActorRoadEndToEnd : public qftest::GameModeScene {
 protected:
  // The map, the silent walking sounds, the scene with the camera close to the player and the
  // standing swordsman two cells to its right; false when there is no OpenGL device. The mode is
  // the current one, as the actors place themselves through it.
  bool StartWithWalker(GameMode& mode, int w = kRoadW, int h = kRoadH) {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 0;
    desc.seed = 12;
    for (int i = 0; i < 4; ++i)
      data.Write("wav/frame" + std::to_string(i) + ".wav",
                 datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
    if (!Start(desc, w, h)) return false;
    g_session.FillJobResourceNames();  // the players' sprite names
    g_session.SetStartPosition(10, 10, 0);
    EnterCurrent(mode);
    for (int i = 0; i < 8; ++i) MousePass(mode, 0, 0, false, false, -1);  // the camera comes close
    Settle(mode, 60);
    walkerX = g_session.m_startX + 2, walkerY = g_session.m_startY;
    StandEntryFields f;
    f.actorId = kWalker;
    f.speed = kCellMs;
    f.job = 1;
    f.head = 2;
    f.sex = 1;
    f.xSize = f.ySize = 5;
    testserver::PackCell(walkerX, walkerY, 0, f.position);
    EXPECT_TRUE(server->Send(qftest::StandEntryPacket(f)));
    Pump(mode);
    return true;
  }
  int walkerX = 0, walkerY = 0;
  void Pump(GameMode& mode) {
    for (int i = 0; i < 20; ++i) mode.PollPackets();
  }
  // The world and view after two more updates, drawn and compared with the named image.
  void ExpectFrame(GameMode& mode, const char* image) {
    Settle(mode, 2);
    g_renderer->ClearBackground();
    mode.m_view->Render();
    g_renderer->DrawScene();
    windowMgr.Render();
    g_renderer->DrawScene();
    const std::vector<uint8_t> rgb = qftest::ReadBackRgb(width, height);
    g_renderer->ShowFrame(false);
    qftest::ExpectMatchesGolden(roadfs::path(__FILE__).parent_path() / "data" / image, width,
                                height, rgb);
  }
};

TEST_F(ActorRoadEndToEnd, AServerActorAppearsWalksItsMoveAndLeaves) {
  GameMode mode;
  if (!StartWithWalker(mode)) GTEST_SKIP() << "no OpenGL device";
  plat::testing::FakeClock clock(plat::TimeMs());
  const int x = walkerX, y = walkerY;
  GameActor* walker = mode.m_world->FindActor(kWalker);
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->m_cellX, x);
  EXPECT_EQ(walker->m_cellY, y);
  ExpectFrame(mode, "actor_road_appear.png");

  // Walks three cells up the map from the server's tick: half way after a cell and a half,
  // standing on the last cell once the path's time has passed.
  uint8_t move[6];
  testserver::PackMove(x, y, x, y + 3, move);
  // The tick is the server's now as the client reckons it: the walk starts at once.
  ASSERT_TRUE(server->Send(qftest::ActorMovePacket(kWalker, move, g_session.GetServerTime())));
  Pump(mode);
  // The actor's cell is its destination from the start; its position moves along the path.
  float startX = 0, startZ = 0, endX = 0, endZ = 0;
  ASSERT_TRUE(mode.CellToWorld(x, y, &startX, &startZ));
  ASSERT_TRUE(mode.CellToWorld(x, y + 3, &endX, &endZ));
  clock.Advance(kCellMs + kCellMs / 2);
  Settle(mode, 1);
  const float cell = std::abs(endZ - startZ) / 3;
  EXPECT_NEAR(walker->m_pos.x, startX, cell);
  EXPECT_GT(std::abs(walker->m_pos.z - startZ), 0.5f * cell);
  EXPECT_LT(std::abs(walker->m_pos.z - startZ), 2.5f * cell);
  ExpectFrame(mode, "actor_road_walking.png");
  clock.Advance(3 * kCellMs);
  Settle(mode, 4);
  EXPECT_NEAR(walker->m_pos.x, endX, 0.1f * cell);
  EXPECT_NEAR(walker->m_pos.z, endZ, 0.1f * cell);
  EXPECT_EQ(walker->m_cellY, y + 3);

  // Out of sight: no longer found at once, faded out and deleted after 510 ms.
  const size_t objects = mode.m_world->m_objectList.size();
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0080, 7).U32(2, kWalker).U8(6, 0).Build()));
  Pump(mode);
  EXPECT_EQ(mode.m_world->FindActor(kWalker), nullptr);
  clock.Advance(520);
  Settle(mode, 2);
  EXPECT_EQ(mode.m_world->m_objectList.size(), objects - 1);
  ExpectFrame(mode, "actor_road_left.png");
  mode.OnExit();
}

TEST_F(ActorRoadEndToEnd, AClickOnAnNpcSendsTheContactRequest) {
  GameMode mode;
  if (!StartWithWalker(mode)) GTEST_SKIP() << "no OpenGL device";
  // An NPC the server sends two cells to the player's left.
  constexpr uint32_t kGuide = 110004;
  StandEntryFields f;
  f.objectKind = 6;
  f.actorId = kGuide;
  f.speed = kCellMs;
  f.job = 50;  // drawn with the kit's default NPC picture
  f.xSize = f.ySize = 5;
  testserver::PackCell(g_session.m_startX - 2, g_session.m_startY, 0, f.position);
  ASSERT_TRUE(server->Send(qftest::StandEntryPacket(f)));
  Pump(mode);
  ASSERT_NE(mode.m_world->FindActor(kGuide), nullptr);
  Settle(mode, 2);
  // Drawing the frame fills the pick tree; the NPC's box is found where its picture stands.
  g_pickTree.Clear();
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  g_renderer->ShowFrame(false);
  int px = -1, py = -1;
  for (int y = 0; y < height && px < 0; y += 2)
    for (int x = 0; x < width; x += 2)
      if (const PickRect* r = g_pickTree.HitTest(float(x), float(y)); r && r->m_id == int32_t(kGuide)) {
        px = x, py = y;
        break;
      }
  ASSERT_GE(px, 0) << "the NPC left no pick box";
  // The cursor over the NPC asks for its name; the press asks to talk.
  MouseTo(mode, px, py);
  server->ClearReceived();
  MousePass(mode, 0, 0, true);
  MousePass(mode, 0, 0, false);
  // The player turns to the NPC (0x0085) and asks to talk; the name may be asked again first.
  for (int i = 0; i < 100 && ReceivedOf(0x0090).empty(); ++i)
    server->WaitForBytes(server->Received().size() + 1, 20);
  const std::vector<qftest::Bytes> contacts = ReceivedOf(0x0090);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0], (qftest::Bytes{0x90, 0x00, 0xb4, 0xad, 0x01, 0x00, 0x01}));
  mode.OnExit();
}

TEST_F(ActorRoadEndToEnd, AnEffectNoticeShowsItsEffectOnTheActor) {
  for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
  GameMode mode;
  // A taller frame: the effect's clip stands a fixed number of pixels over the actor.
  if (!StartWithWalker(mode, kRoadW, 2 * kRoadH)) GTEST_SKIP() << "no OpenGL device";
  GameActor* walker = mode.m_world->FindActor(kWalker);
  ASSERT_NE(walker, nullptr);
  // Effect 84 plays the kit's growing ring; an id past the table launches nothing.
  ASSERT_TRUE(server->Send(qftest::Concat({
      qftest::PacketBuilder(0x01f3, 10).U32(2, kWalker).U32(6, 84).Build(),
      qftest::PacketBuilder(0x01f3, 10).U32(2, kWalker).U32(6, 60000).Build(),
  })));
  Pump(mode);
  EXPECT_TRUE(walker->HasEffect(84));
  EXPECT_FALSE(walker->HasEffect(60000));
  const int32_t savedTicks = g_ticksThisFrame;
  g_ticksThisFrame = 1;  // the effect steps in frames that have ticks
  Settle(mode, 40);
  g_ticksThisFrame = savedTicks;
  ExpectFrame(mode, "actor_road_effect.png");
  mode.OnExit();
}

}  // namespace
