// A map server floods the game mode with actors while one world step costs more time than it
// covers (an object of the world spends 1 ms of the clock for each 100 actors): the frames keep
// coming with at most the capped steps each, the whole flood is taken in, the time
// requests keep going out and the server's answers are handled; a 30 s stall is not paid back
// step by step. The clock is the test's, so a loaded machine changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/byte_order.h"
#include "core/frame_clock.h"
#include "datakit/wave_writer.h"
#include "game/game_mode.h"
#include "platform/testing/fake_clock.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "testserver/demo_map.h"
#include "world/world.h"

namespace {

using qftest::Bytes;

constexpr uint16_t kRequestTime = 0x0089;
constexpr uint16_t kNotifyTime = 0x007F;
constexpr int kFloodActors = 3000;
constexpr int kMapSide = 40;

// The cost of a crowded world: each update spends clock time by the number of actors.
class CrowdCost : public WorldObject {
 public:
  CrowdCost(World& world, plat::testing::FakeClock& clock) : m_world(world), m_clock(clock) {}
  bool OnProcess() override {
    m_clock.Advance(uint32_t(m_world.m_actorList.size() / 100));
    return true;
  }

 private:
  World& m_world;
  plat::testing::FakeClock& m_clock;
};

// The flood in sends of 100 entries (each send has its own deadline).
std::vector<Bytes> Flood() {
  std::vector<Bytes> sends(1);
  for (int i = 0; i < kFloodActors; ++i) {
    StandEntryFields f;
    f.objectKind = 6;
    f.actorId = 600000 + uint32_t(i);
    f.job = 50;  // drawn with the kit's default NPC picture
    f.speed = 150;
    f.xSize = f.ySize = 5;
    testserver::PackCell(5 + i * 7 % 30, 5 + i * 13 % 30, 0, f.position);
    const Bytes p = qftest::StandEntryPacket(f);
    if (sends.back().size() >= 100 * p.size()) sends.emplace_back();
    sends.back().insert(sends.back().end(), p.begin(), p.end());
  }
  return sends;
}

using FloodEndToEnd = qftest::GameModeScene;

TEST_F(FloodEndToEnd, FramesAndTimeAnswersGoOnUnderAFlood) {
  plat::testing::FakeClock clock(200000);
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = kMapSide;
  desc.models = 0;
  desc.seed = 5;
  for (int i = 0; i < 4; ++i)  // the sounds of the kit's pictures, silent
    data.Write("wav/frame" + std::to_string(i) + ".wav",
               datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
  if (!Start(desc, 64, 48)) GTEST_SKIP() << "no OpenGL device";
  GameMode mode;
  EnterCurrent(mode);
  mode.m_world->AddObject(new CrowdCost(*mode.m_world, clock));
  const std::vector<Bytes> flood = Flood();
  server->RunScript([&flood](qftest::ScriptedServer& s) {
    for (const Bytes& b : flood)
      if (!s.Send(b)) return;
  });

  // Frames until the whole flood is in the world.
  int frames = 0;
  auto frame = [&] {
    mode.OnUpdate();
    ++frames;
    clock.Advance(5);  // the drawing
    ASSERT_LE(g_ticksThisFrame, int32_t(kMaxStepsPerFrame)) << "frame " << frames;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (mode.m_world->m_actorList.size() < size_t(kFloodActors) &&
         std::chrono::steady_clock::now() < deadline) {
    frame();
    if (HasFatalFailure()) return;
  }
  server->JoinScript();
  ASSERT_EQ(mode.m_world->m_actorList.size(), size_t(kFloodActors));

  // A minute of the crowded world: the time is asked for every 12 s and every answer is taken.
  const uint32_t start = clock.TimeMs();
  size_t answered = 0;
  while (clock.TimeMs() - start < 60000) {
    frame();
    if (HasFatalFailure()) return;
    server->WaitForBytes(server->Received().size() + 1, 0);  // takes what arrived
    const size_t asked = ReceivedOf(kRequestTime).size();
    while (answered < asked) {
      Bytes answer(6);
      WriteU16(answer.data(), kNotifyTime);
      WriteU32(answer.data() + 2, clock.TimeMs());
      ASSERT_TRUE(server->Send(answer));
      ++answered;
    }
  }
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_GE(answered, 4u);
  EXPECT_EQ(mode.GetPacketStats().Get(kNotifyTime, PacketOutcome::kHandled), answered);

  // A stall of 30 s: one frame of capped steps, which asks for the time again.
  server->WaitForBytes(server->Received().size() + 1, 0);
  const size_t asked = ReceivedOf(kRequestTime).size();
  clock.Advance(30000);
  const uint32_t before = clock.TimeMs();
  frame();
  EXPECT_LE(clock.TimeMs() - before, kMaxStepsPerFrame * 40);
  EXPECT_EQ(WaitForRequests(kRequestTime, asked + 1).size(), asked + 1);
  mode.OnExit();
}

}  // namespace
