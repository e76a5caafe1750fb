// Game packet pump throughput: a recorded stream of 1 M mixed game packets (decoded cases,
// handlers not built yet, ignored ids) fed in receive-sized chunks to a connection and taken by
// GameMode::PollPackets, one frame per chunk; beside it, in the same run, the framing alone on
// the same chunks and a plain memcpy of the same bytes (the limits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_support/packet_stream.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "net/socket_connection.h"
#include "support/game_packet_writer.h"
#include "support/recording_game_mode.h"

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

}  // namespace

BENCHMARK_MAIN();
