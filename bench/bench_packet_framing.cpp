// Packet framing throughput: a recorded stream of 1 M mixed packets, fed in receive-sized chunks
// and cut into packets as the game loop does, beside a plain memcpy of the same bytes in the same
// chunks (the limit: every byte moved once).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/byte_order.h"
#include "net/packet_framing.h"
#include "net/packet_length_table.h"
#include "net/ring_buffer.h"
#include "net/socket_connection.h"

namespace {

constexpr int kPackets = 1000000;
constexpr uint32_t kGameCapacity = 20480;

// Fixed-length ids of the table, then a deterministic mix: three fixed packets for each variable
// one, variable bodies of 0 to 200 bytes.
const std::vector<uint8_t>& RecordedStream() {
  static const std::vector<uint8_t> stream = [] {
    std::vector<uint16_t> fixedIds, variableIds;
    const PacketLengthTable& t = GetPacketLengthTable();
    for (int32_t id = PacketLengthTable::kFirstId; id <= PacketLengthTable::kLastId; ++id) {
      if (t.IsVariable(id))
        variableIds.push_back(static_cast<uint16_t>(id));
      else if (t.Contains(id))
        fixedIds.push_back(static_cast<uint16_t>(id));
    }
    std::mt19937 rng(2024);
    std::vector<uint8_t> s;
    s.reserve(kPackets * 40u);
    for (int i = 0; i < kPackets; ++i) {
      size_t at = s.size();
      if (rng() % 4 != 0) {
        uint16_t id = fixedIds[rng() % fixedIds.size()];
        s.resize(at + static_cast<size_t>(GetPacketLength(id)), static_cast<uint8_t>(i));
        WriteU16(s.data() + at, id);
      } else {
        uint16_t id = variableIds[rng() % variableIds.size()];
        uint16_t length = static_cast<uint16_t>(4 + rng() % 201);
        s.resize(at + length, static_cast<uint8_t>(i));
        WriteU16(s.data() + at, id);
        WriteU16(s.data() + at + 2, length);
      }
    }
    return s;
  }();
  return stream;
}

void BM_FramePackets(benchmark::State& state) {
  const std::vector<uint8_t>& stream = RecordedStream();
  RingBuffer received;
  std::vector<uint8_t> packet(kGameCapacity);
  int64_t packets = 0;
  for (auto _ : state) {
    received.Reset(SocketConnection::kBufferCapacity);
    for (size_t at = 0; at < stream.size(); at += SocketConnection::kReceiveChunk) {
      size_t n = std::min<size_t>(SocketConnection::kReceiveChunk, stream.size() - at);
      received.Append(static_cast<uint32_t>(n), stream.data() + at);
      uint32_t length = 0;
      while (CutPacket(received, packet.data(), kGameCapacity, &length) == FrameResult::kPacket)
        ++packets;
      benchmark::DoNotOptimize(packet.data());
    }
  }
  if (packets != static_cast<int64_t>(state.iterations()) * kPackets)
    state.SkipWithError("the stream did not frame into its packets");
  state.SetItemsProcessed(packets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_FramePackets)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
  const std::vector<uint8_t>& stream = RecordedStream();
  std::vector<uint8_t> sink(SocketConnection::kReceiveChunk);
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += SocketConnection::kReceiveChunk) {
      size_t n = std::min<size_t>(SocketConnection::kReceiveChunk, stream.size() - at);
      std::memcpy(sink.data(), stream.data() + at, n);
      benchmark::DoNotOptimize(sink.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPackets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
