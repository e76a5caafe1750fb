// Game packet pump throughput: a recorded stream of 1 M mixed game packets (decoded cases,
// handlers not built yet, ignored ids) fed in receive-sized chunks to a connection and taken by
// GameMode::PollPackets, one frame per chunk; beside it, in the same run, the framing alone on
// the same chunks and a plain memcpy of the same bytes (the limits).
// With actors: 200 000 turns and placements naming the actors of a world holding 20, 200 or
// 2000 of them (one in eight naming an actor out of sight), through the pump and the handlers,
// against a bare loop doing the same framing and a switch into a hash map of plain records (the
// peer a hand-written client would be). The cost per packet must not grow with the actors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <unordered_map>

#include "actor/player_character.h"
#include "actor/world_object.h"
#include "bench_support/packet_stream.h"
#include "core/client_info.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "net/socket_connection.h"
#include "support/actor_kit_folder.h"
#include "support/game_packet_writer.h"
#include "support/packet_builder.h"
#include "support/recording_game_mode.h"
#include "world/world.h"

namespace {

constexpr int kStreamPackets = 1000000;

const std::vector<uint8_t>& PumpStream() {
  static const std::vector<uint8_t> stream = qftest::MixedGameStream(kStreamPackets, 2024, nullptr);
  return stream;
}

void BM_PollPackets(benchmark::State& state) {
  const std::vector<uint8_t>& stream = PumpStream();
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  int64_t packets = 0;
  for (auto _ : state) {
    qftest::FedConnection connection;
    GameMode mode;
    mode.SetConnection(&connection);
    qfbench::FeedInChunks(stream, connection, mode);
    const PacketPumpStats& s = mode.GetPacketStats();
    packets += s.Total(PacketOutcome::kHandled) + s.Total(PacketOutcome::kUnbuilt) +
               s.Total(PacketOutcome::kIgnored);
    if (s.Total(PacketOutcome::kShort) + s.Total(PacketOutcome::kUnknown) != 0)
      state.SkipWithError("the stream was not taken whole");
  }
  if (packets != static_cast<int64_t>(state.iterations()) * kStreamPackets)
    state.SkipWithError("not every packet was dispatched");
  state.SetItemsProcessed(packets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_PollPackets)->Unit(benchmark::kMillisecond);

void BM_FramingAlone(benchmark::State& state) {
  const std::vector<uint8_t>& stream = PumpStream();
  qfbench::FramingAlone(state, stream);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_FramingAlone)->Unit(benchmark::kMillisecond);

void BM_MemcpyStream(benchmark::State& state) {
  const std::vector<uint8_t>& stream = PumpStream();
  std::vector<uint8_t> sink(SocketConnection::kReceiveChunk);
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += SocketConnection::kReceiveChunk) {
      const size_t n = std::min<size_t>(SocketConnection::kReceiveChunk, stream.size() - at);
      std::memcpy(sink.data(), stream.data() + at, n);
      benchmark::DoNotOptimize(sink.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kStreamPackets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_MemcpyStream)->Unit(benchmark::kMillisecond);

constexpr int kActorPackets = 200000;
constexpr uint32_t kFirstActorId = 100000;
constexpr int kGrid = 512;

// Turns (0x009c) and placements (0x01ff), alternating, over `actors` ids and one in eight beyond.
const std::vector<uint8_t>& ActorStream(uint32_t actors) {
  static std::unordered_map<uint32_t, std::vector<uint8_t>> streams;
  std::vector<uint8_t>& s = streams[actors];
  if (!s.empty()) return s;
  uint32_t seed = 82;
  for (int i = 0; i < kActorPackets; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t pick = (seed >> 8) % (actors + actors / 7 + 1);
    const uint32_t id = kFirstActorId + pick;
    const auto p = i % 2 ? qftest::PacketBuilder(0x009c, 9).U32(2, id).U16(6, uint16_t(i % 3)).U8(8, uint8_t(i % 8)).Build()
                         : qftest::PacketBuilder(0x01ff, 10).U32(2, id).U16(6, uint16_t(10 + i % 400)).U16(8, uint16_t(10 + i % 300)).Build();
    s.insert(s.end(), p.begin(), p.end());
  }
  return s;
}

void BM_PollPacketsWithActors(benchmark::State& state) {
  const uint32_t actors = uint32_t(state.range(0));
  const std::vector<uint8_t>& stream = ActorStream(actors);
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  qftest::ActorKitFolder kit;  // the sprites every actor starts with
  C3dAttr attr;
  attr.m_width = attr.m_height = kGrid;
  attr.m_cellSize = 5;
  attr.m_cells.assign(size_t(kGrid) * kGrid, AttrCell{});
  World world;
  world.m_attr = &attr;
  for (uint32_t i = 0; i < actors; ++i) {
    auto* a = new PlayerCharacter();  // what a player's entry makes
    a->m_gid = kFirstActorId + i;
    world.m_objectList.push_back(a);
    world.m_actorList.push_back(a);
  }
  for (auto _ : state) {
    qftest::FedConnection connection;
    GameMode mode;
    mode.m_world = &world;
    mode.SetConnection(&connection);
    qfbench::FeedInChunks(stream, connection, mode);
    if (mode.GetPacketStats().Total(PacketOutcome::kHandled) != kActorPackets)
      state.SkipWithError("not every packet was handled");
    mode.m_world = nullptr;
  }
  world.m_attr = nullptr;
  world.ClearObjects();
  state.SetItemsProcessed(int64_t(state.iterations()) * kActorPackets);
  state.counters["ns_per_packet"] = benchmark::Counter(
      double(state.iterations()) * kActorPackets,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PollPacketsWithActors)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The bare peer: the same chunks framed the same way, each packet read by hand and its actor
// found in a hash map of plain records, which take the same values (the height from the same
// grid).
struct BareActor {
  float heading = 0, x = 0, y = 0, z = 0;
  int16_t headDir = 0;
};

void BM_BareSwitchIntoAMap(benchmark::State& state) {
  const uint32_t actors = uint32_t(state.range(0));
  const std::vector<uint8_t>& stream = ActorStream(actors);
  std::unordered_map<uint32_t, BareActor> byId;
  for (uint32_t i = 0; i < actors; ++i) byId[kFirstActorId + i] = BareActor{};
  C3dAttr attr;
  attr.m_width = attr.m_height = kGrid;
  attr.m_cellSize = 5;
  attr.m_cells.assign(size_t(kGrid) * kGrid, AttrCell{});
  const int64_t handled = qfbench::FramingEach(state, stream, [&](const uint8_t* p, uint32_t) {
    auto u16 = [p](size_t at) { return uint16_t(p[at] | p[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    const uint16_t id = u16(0);
    if (id != 0x009c && id != 0x01ff) return;
    const auto it = byId.find(u32(2));
    if (it == byId.end()) return;
    if (id == 0x009c) {
      it->second.heading = float(p[8] * 45 + 180);
      it->second.headDir = int16_t(u16(6));
    } else {
      it->second.x = 5.0f * (int16_t(u16(6)) - kGrid * 0.5f) + 2.5f;
      it->second.z = 5.0f * (int16_t(u16(8)) - kGrid * 0.5f) + 2.5f;
      it->second.y = attr.GetHeight(it->second.x, it->second.z);
    }
    benchmark::DoNotOptimize(it->second);
  });
  if (handled != int64_t(state.iterations()) * kActorPackets)
    state.SkipWithError("not every packet was framed");
  state.counters["ns_per_packet"] = benchmark::Counter(
      double(handled), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareSwitchIntoAMap)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
