// Packet framing throughput: a recorded stream of 1 M mixed packets, fed in receive-sized chunks
// and cut into packets as the game loop does, beside a plain loop that does the same per-packet
// work (a flat buffer, a length look-up in an array and one copy out: the peer a user would write)
// and a plain memcpy of the same bytes in the same chunks (a lower bound: every byte moved once).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bench_support/packet_stream.h"
#include "core/byte_order.h"
#include "net/packet_framing.h"
#include "net/packet_length_table.h"
#include "net/ring_buffer.h"
#include "net/socket_connection.h"

namespace {

constexpr int kPackets = 1000000;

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
  const int64_t packets = qfbench::FramingAlone(state, stream);
  if (packets != static_cast<int64_t>(state.iterations()) * kPackets)
    state.SkipWithError("the stream did not frame into its packets");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_FramePackets)->Unit(benchmark::kMillisecond);

// The framing written plainly: each chunk appended to a flat buffer, every whole packet's length
// looked up in an array by id (variable ones read their length field) and the packet copied out,
// the incomplete rest moved to the front.
void BM_PlainLoopSameWork(benchmark::State& state) {
  const std::vector<uint8_t>& stream = RecordedStream();
  std::vector<int32_t> lengths(65536);
  for (uint32_t id = 0; id < lengths.size(); ++id)
    lengths[id] = GetPacketLengthTable().IsVariable(static_cast<int32_t>(id))
                      ? -1
                      : GetPacketLength(static_cast<int32_t>(id));
  std::vector<uint8_t> buffer(SocketConnection::kBufferCapacity);
  std::vector<uint8_t> packet(qfbench::kPumpCapacity);
  int64_t packets = 0;
  for (auto _ : state) {
    size_t filled = 0;
    for (size_t at = 0; at < stream.size(); at += SocketConnection::kReceiveChunk) {
      size_t n = std::min<size_t>(SocketConnection::kReceiveChunk, stream.size() - at);
      std::memcpy(buffer.data() + filled, stream.data() + at, n);
      filled += n;
      size_t pos = 0;
      while (filled - pos >= 2) {
        const uint8_t* p = buffer.data() + pos;
        int32_t size = lengths[ReadU16(p)];
        if (size < 0) {
          if (filled - pos < 4) break;
          size = ReadU16(p + 2);
        }
        if (filled - pos < static_cast<size_t>(size)) break;
        std::memcpy(packet.data(), p, static_cast<size_t>(size));
        benchmark::DoNotOptimize(packet.data());
        pos += static_cast<size_t>(size);
        ++packets;
      }
      std::memmove(buffer.data(), buffer.data() + pos, filled - pos);
      filled -= pos;
    }
  }
  if (packets != static_cast<int64_t>(state.iterations()) * kPackets)
    state.SkipWithError("the stream did not frame into its packets");
  state.SetItemsProcessed(packets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_PlainLoopSameWork)->Unit(benchmark::kMillisecond);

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
