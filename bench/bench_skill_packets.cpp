// Skill packets throughput: a recorded fight of 100 actors, 100 000 packets (skill-use notices,
// skill acts, casts, and skill units entering and leaving, a fifth each) fed in receive-sized
// chunks through GameMode::PollPackets into a world of fake actors on a 512 x 512 grid, every
// effect launch counted; beside it, in the same run, the framing alone on the same stream (the
// limit).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "bench_support/packet_stream.h"
#include "core/client_info.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "platform/message_box.h"
#include "session/session.h"
#include "support/actor_kit_folder.h"
#include "support/packet_builder.h"
#include "support/recording_game_mode.h"
#include "world/world.h"

namespace {

constexpr int kPackets = 100000;
constexpr uint32_t kActors = 100, kFirstActor = 100000, kFirstUnit = 500000;
constexpr uint32_t kUnits = 200;

// An actor that takes every message and does nothing with it.
class FakeActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
  int SendMsg(WorldObject*, int, intptr_t, intptr_t, intptr_t) override {
    ++messages;
    return 0;
  }
  void SetState(int32_t state) override { m_state = state; }
  int64_t messages = 0;
};

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = [] {
    const uint16_t kCueSkills[] = {28, 29, 6, 34, 8, 73, 425, 9};
    std::vector<uint8_t> s;
    for (int i = 0; i < kPackets; ++i) {
      const uint32_t a = kFirstActor + uint32_t(i * 7) % kActors;
      const uint32_t b = kFirstActor + uint32_t(i * 13 + 5) % kActors;
      const uint32_t unit = kFirstUnit + uint32_t(i / 5) % kUnits;
      std::vector<uint8_t> p;
      switch (i % 5) {
        case 0:
          p = qftest::PacketBuilder(0x011a, 15)
                  .U16(2, kCueSkills[(i / 5) % 8])
                  .I16(4, int16_t(100 + i % 3000))
                  .U32(6, b)
                  .U32(10, a)
                  .U8(14, 1)
                  .Build();
          break;
        case 1:
          p = qftest::PacketBuilder(0x0114, 31)
                  .U16(2, 5)
                  .U32(4, a)
                  .U32(8, b)
                  .U32(16, 400)
                  .U32(20, 300)
                  .I16(24, int16_t(i % 999))
                  .I16(26, 3)
                  .I16(28, 1)
                  .U8(30, 6)
                  .Build();
          break;
        case 2:
          p = qftest::PacketBuilder(0x013e, 24)
                  .U32(2, a)
                  .U32(6, b)
                  .U16(14, 19)
                  .U32(20, 1000)
                  .Build();
          break;
        case 3:
          p = qftest::PacketBuilder(0x011f, 16)
                  .U32(2, unit)
                  .U32(6, a)
                  .I16(10, int16_t(10 + i % 400))
                  .I16(12, int16_t(10 + i % 300))
                  .U8(14, 126)
                  .Build();
          break;
        default:
          p = qftest::PacketBuilder(0x0120, 6).U32(2, unit).Build();
          break;
      }
      s.insert(s.end(), p.begin(), p.end());
    }
    return s;
  }();
  return stream;
}

void BM_SkillPacketsIntoAFight(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  g_session.isEffectOn = 1;
  g_session.m_accountId = 1;
  qftest::ActorKitFolder kit;  // the sprites every actor starts with
  // The sounds and effect files the kit lacks are reported, not shown.
  plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
  C3dAttr attr;
  attr.m_width = attr.m_height = 512;
  attr.m_cellSize = 10;
  attr.m_cells.assign(size_t(512) * 512, AttrCell{});
  int64_t launched = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    world.m_attr = &attr;
    qftest::FedConnection connection;
    GameMode mode;
    mode.m_world = &world;
    mode.SetConnection(&connection);
    BindActorServices(&world, nullptr);
    // Every object launched (effects and what they start) is counted and kept aside: nothing
    // processes the world here, so none would end, and the world's list would grow to tens of
    // thousands, which no fight has.
    std::vector<WorldObject*> launchedObjects;
    GetActorServices().addObject = [&](WorldObject* o) {
      ++launched;
      launchedObjects.push_back(o);
    };
    for (uint32_t i = 0; i < kActors; ++i) {
      auto* a = new FakeActor();
      a->m_gid = kFirstActor + i;
      a->SetJobId(i % 2 ? 1002 : 0);  // monsters and players
      world.m_objectList.push_back(a);
      world.m_actorList.push_back(a);
    }
    qfbench::FeedTimedAndCheck(state, stream, connection, mode, kPackets);
    BindActorServices(nullptr, nullptr);
    world.m_attr = nullptr;
    world.ClearObjects();
    // In launch order: an effect lets go of what it started before that goes.
    for (WorldObject* o : launchedObjects) delete o;
    mode.m_world = nullptr;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kPackets);
  state.counters["launched_per_run"] =
      benchmark::Counter(double(launched) / double(state.iterations()));
}
BENCHMARK(BM_SkillPacketsIntoAFight)->Unit(benchmark::kMillisecond);

void BM_FramingAloneOfTheSkillStream(benchmark::State& state) {
  qfbench::FramingAlone(state, Stream());
}
BENCHMARK(BM_FramingAloneOfTheSkillStream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
