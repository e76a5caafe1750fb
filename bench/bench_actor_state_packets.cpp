// Actor-state packets throughput: 100 000 state changes, status effects and spirit-sphere
// notices (a third each) for 500 actors standing in a world on a 512 x 512 grid, fed in
// receive-sized chunks through GameMode::PollPackets and their handlers; beside it, in the same
// run, the framing alone on the same stream (the limit).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "actor/actor_services.h"
#include "actor/world_object.h"
#include "bench_support/packet_stream.h"
#include "core/client_info.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/actor_kit_folder.h"
#include "support/packet_builder.h"
#include "support/recording_game_mode.h"
#include "world/world.h"

namespace {

constexpr int kPackets = 100000;
constexpr uint32_t kActors = 500, kFirstId = 100000;

class StateBenchActor : public LocalPlayer {};

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = [] {
    std::vector<uint8_t> s;
    for (int i = 0; i < kPackets; ++i) {
      const uint32_t id = kFirstId + uint32_t(i / 3) % kActors;
      std::vector<uint8_t> p;
      if (i % 3 == 0) {
        // Poison on and off, the option word's cart bit on every other one.
        p = qftest::PacketBuilder(0x0229, 15)
                .U32(2, id)
                .U16(8, uint16_t((i / 3) % 2))
                .U32(10, (i / 3) % 2 ? 8u : 0u)
                .Build();
      } else if (i % 3 == 1) {
        p = qftest::PacketBuilder(0x0196, 9)
                .U16(2, uint16_t(i % 60))
                .U32(4, id)
                .U8(8, uint8_t((i / 3) % 2))
                .Build();
      } else {
        p = qftest::PacketBuilder(0x01e1, 8).U32(2, id).U16(6, uint16_t(1 + i % 5)).Build();
      }
      s.insert(s.end(), p.begin(), p.end());
    }
    return s;
  }();
  return stream;
}

void BM_StateNoticesIntoAWorld(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  g_session.isEffectOn = 1;
  qftest::ActorKitFolder kit;  // the sprites every actor starts with
  C3dAttr attr;
  attr.m_width = attr.m_height = 512;
  attr.m_cellSize = 10;
  attr.m_cells.assign(size_t(512) * 512, AttrCell{});
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    world.m_attr = &attr;
    qftest::FedConnection connection;
    GameMode mode;
    mode.m_world = &world;
    mode.SetConnection(&connection);
    BindActorServices(&world, nullptr);  // the spheres are effects of the world
    // The states' waves are not on disk here; the mixer is not what is measured.
    GetActorServices().playWave = [](const char*, float, float, float, int, int, float) {};
    for (uint32_t i = 0; i < kActors; ++i) {
      auto* a = new StateBenchActor();
      a->m_gid = kFirstId + i;
      a->SetJobId(i % 2 ? 24 : 4038);  // both sphere effects
      world.m_objectList.push_back(a);
      world.m_actorList.push_back(a);
    }
    qfbench::FeedTimedAndCheck(state, stream, connection, mode, kPackets);
    BindActorServices(nullptr, nullptr);
    world.m_attr = nullptr;
    world.ClearObjects();
    mode.m_world = nullptr;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kPackets);
}
BENCHMARK(BM_StateNoticesIntoAWorld)->Unit(benchmark::kMillisecond);

void BM_FramingAloneOfTheStateStream(benchmark::State& state) {
  qfbench::FramingAlone(state, Stream());
}
BENCHMARK(BM_FramingAloneOfTheStateStream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
