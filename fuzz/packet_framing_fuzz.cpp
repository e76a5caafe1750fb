// libFuzzer target for the packet framing: the input is a capacity choice and a sequence of
// chunks, fed to a receive buffer as the connection feeds it. Every packet cut must be the next
// bytes of the stream with the length the table or its length field gives, never above capacity;
// "incomplete" must really be short; a refused length must really be unframeable (the buffer is
// then reset, as the connection does).
// Build and run with fuzz/run.sh packet_framing_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "chunk_sequence.h"
#include "core/byte_order.h"
#include "net/packet_framing.h"
#include "net/packet_length_table.h"
#include "net/ring_buffer.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr int64_t kNoHeader = -1;

// The length the next packet must have, or kNoHeader when its header has not arrived.
int64_t ExpectedLength(const uint8_t* s, size_t n) {
  if (n < 2) return kNoHeader;
  uint16_t id = ReadU16(s);
  if (!GetPacketLengthTable().IsVariable(id)) return GetPacketLength(id);
  return n < 4 ? kNoHeader : ReadU16(s + 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t capacity = (data[0] & 1) ? 20480 : 2048;
  std::vector<uint8_t> destination(capacity);  // exact size, so an overrun is caught
  RingBuffer received;
  received.Reset(0xA000);
  std::vector<uint8_t> stream;  // what has been fed and not yet taken
  ChunkSequence chunks(data, size, 1);
  const uint8_t* bytes;
  size_t chunk;
  while (chunks.Next(&bytes, &chunk)) {
    received.Append(static_cast<uint32_t>(chunk), bytes);
    stream.insert(stream.end(), bytes, bytes + chunk);
    for (;;) {
      uint32_t length = 0;
      FrameResult r = CutPacket(received, destination.data(), capacity, &length);
      int64_t expected = ExpectedLength(stream.data(), stream.size());
      if (r == FrameResult::kPacket) {
        Check(length == expected && length >= 2 && length <= capacity && length <= stream.size());
        Check(std::memcmp(destination.data(), stream.data(), length) == 0);
        stream.erase(stream.begin(), stream.begin() + length);
      } else if (r == FrameResult::kIncomplete) {
        Check(expected == kNoHeader || expected > static_cast<int64_t>(stream.size()));
        break;
      } else {
        Check(expected != kNoHeader &&
              (expected > capacity ||
               (GetPacketLengthTable().IsVariable(ReadU16(stream.data())) && expected < 4)));
        received.Reset(0xA000);
        stream.clear();
        break;
      }
      Check(received.Size() == stream.size());
    }
    Check(received.Size() == stream.size());
  }
  return 0;
}
