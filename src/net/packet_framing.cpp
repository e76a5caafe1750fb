// Packet framing: the id decides the length, or the 16-bit field after it for variable ids.
#include "net/packet_framing.h"

#include "core/byte_order.h"
#include "net/packet_length_table.h"
#include "net/ring_buffer.h"

FrameResult CutPacket(RingBuffer& received, uint8_t* destination, uint32_t capacity,
                      uint32_t* length) {
  const uint32_t queued = received.Size();
  if (queued < 2) return FrameResult::kIncomplete;
  const uint8_t* header = received.Data();
  const uint16_t id = ReadU16(header);
  uint32_t size;
  if (GetPacketLengthTable().IsVariable(id)) {
    if (queued < 4) return FrameResult::kIncomplete;
    size = ReadU16(header + 2);
    // The length counts the id and itself; a smaller value would frame nothing or a part.
    if (size < 4) return FrameResult::kBadLength;
  } else {
    size = static_cast<uint32_t>(GetPacketLength(id));
  }
  if (size > capacity) return FrameResult::kBadLength;
  if (!received.Read(size, destination)) return FrameResult::kIncomplete;
  if (length) *length = size;
  return FrameResult::kPacket;
}
