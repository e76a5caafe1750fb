// Shared loops of the packet benchmarks: a recorded stream fed in receive-sized chunks to the
// game mode's connection, one poll per chunk, and the framing alone on the same chunks (the
// limit the pump is measured against).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/packet_framing.h"
#include "net/packet_pump_stats.h"
#include "net/ring_buffer.h"
#include "net/socket_connection.h"

namespace qfbench {

// The largest packet the game loop takes.
constexpr uint32_t kPumpCapacity = 20480;

// Feeds `stream` chunk by chunk to `connection` (the tests' fed connection), polling `mode` (the
// game mode) after each chunk.
template <typename Connection, typename Mode>
void FeedInChunks(const std::vector<uint8_t>& stream, Connection& connection, Mode& mode) {
  for (size_t at = 0; at < stream.size(); at += SocketConnection::kReceiveChunk) {
    const size_t n = std::min<size_t>(SocketConnection::kReceiveChunk, stream.size() - at);
    connection.Feed(std::vector<uint8_t>(stream.begin() + at, stream.begin() + at + n));
    mode.PollPackets();
  }
}

// The timed part of a handler benchmark's pass, entered and left with the timing paused:
// `stream` fed as above, then the pass marked failed unless all its `packets` were handled.
template <typename Connection, typename Mode>
void FeedTimedAndCheck(benchmark::State& state, const std::vector<uint8_t>& stream,
                       Connection& connection, Mode& mode, uint32_t packets) {
  state.ResumeTiming();
  FeedInChunks(stream, connection, mode);
  state.PauseTiming();
  if (mode.GetPacketStats().Total(PacketOutcome::kHandled) != packets)
    state.SkipWithError("not every packet was handled");
}

// The benchmark loop of the framing: `stream` appended in the same chunks to the receive ring and
// cut into packets, each handed to `onPacket` (bytes, length); returns the packets cut.
template <typename OnPacket>
int64_t FramingEach(benchmark::State& state, const std::vector<uint8_t>& stream,
                    OnPacket onPacket) {
  RingBuffer received;
  std::vector<uint8_t> packet(kPumpCapacity);
  int64_t packets = 0;
  for (auto _ : state) {
    received.Reset(SocketConnection::kBufferCapacity);
    for (size_t at = 0; at < stream.size(); at += SocketConnection::kReceiveChunk) {
      const size_t n = std::min<size_t>(SocketConnection::kReceiveChunk, stream.size() - at);
      received.Append(static_cast<uint32_t>(n), stream.data() + at);
      uint32_t length = 0;
      while (CutPacket(received, packet.data(), kPumpCapacity, &length) == FrameResult::kPacket) {
        onPacket(static_cast<const uint8_t*>(packet.data()), length);
        ++packets;
      }
      benchmark::DoNotOptimize(packet.data());
    }
  }
  state.SetItemsProcessed(packets);
  return packets;
}

// The framing alone (the limit the pump is measured against).
inline int64_t FramingAlone(benchmark::State& state, const std::vector<uint8_t>& stream) {
  return FramingEach(state, stream, [](const uint8_t*, uint32_t) {});
}

}  // namespace qfbench
