// Game packet handlers throughput: 100 000 actor entries, walks and vanishes (a third each, over
// 1000 actor ids, so about 1000 actors stand in the world) fed in receive-sized chunks through
// GameMode::PollPackets into a world on a 512 x 512 grid; beside it, in the same run, the framing
// alone on the same stream (the limit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "actor/world_object.h"
#include "bench_support/packet_stream.h"
#include "core/client_info.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "support/game_packet_writer.h"
#include "support/packet_builder.h"
#include "support/actor_kit_folder.h"
#include "support/recording_game_mode.h"
#include "world/world.h"

namespace {

constexpr int kPackets = 100000;
constexpr uint32_t kActors = 1000;

class BenchActor : public LocalPlayer {};

std::vector<uint8_t> Move(uint32_t id, int sx, int sy, int dx, int dy) {
  const uint8_t m[6] = {uint8_t(sx >> 2), uint8_t(((sx & 3) << 6) | (sy >> 4)),
                        uint8_t(((sy & 15) << 4) | (dx >> 6)), uint8_t(((dx & 0x3f) << 2) | (dy >> 8)),
                        uint8_t(dy), 0x88};
  return qftest::PacketBuilder(0x0086, 16).U32(2, id).Raw(6, m, 6).U32(12, 1000).Build();
}

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = [] {
    std::vector<uint8_t> s;
    for (int i = 0; i < kPackets; ++i) {
      const uint32_t id = 100000 + uint32_t(i / 3) % kActors;
      std::vector<uint8_t> p;
      const int x = 10 + int(id % 400), y = 10 + int(id / 400) * 7;
      if (i % 3 == 0) {
        StandEntryFields f = qftest::SampleStandEntry(id);
        f.job = 1002;
        f.head = 1;
        f.position[0] = uint8_t(x >> 2);
        f.position[1] = uint8_t(((x & 3) << 6) | (y >> 4));
        f.position[2] = uint8_t((y & 15) << 4);
        p = qftest::StandEntryPacket(f);
      } else if (i % 3 == 1) {
        p = Move(id, x, y, x + 5, y + 3);
      } else {
        // Every other vanish takes the actor out: the world keeps about 1000 in sight.
        p = qftest::PacketBuilder(0x0080, 7).U32(2, id).U8(6, (i / 3) % 2 ? 2 : 7).Build();
      }
      s.insert(s.end(), p.begin(), p.end());
    }
    return s;
  }();
  return stream;
}

void BM_HandlersIntoAWorld(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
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
    mode.m_entryActorFactory = [](int32_t, bool) -> GameActor* { return new BenchActor(); };
    // The world starts with its 1000 actors in sight.
    for (uint32_t i = 0; i < kActors; ++i) {
      auto* a = new BenchActor();
      a->m_gid = 100000 + i;
      world.m_objectList.push_back(a);
      world.m_actorList.push_back(a);
    }
    qfbench::FeedTimedAndCheck(state, stream, connection, mode, kPackets);
    world.m_attr = nullptr;
    world.ClearObjects();
    mode.m_world = nullptr;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kPackets);
}
BENCHMARK(BM_HandlersIntoAWorld)->Unit(benchmark::kMillisecond);

void BM_FramingAloneOfTheHandlerStream(benchmark::State& state) {
  qfbench::FramingAlone(state, Stream());
}
BENCHMARK(BM_FramingAloneOfTheHandlerStream)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
