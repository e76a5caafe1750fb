// Cutting the received byte stream into whole packets by the packet-length table.
#pragma once

#include <cstdint>

class RingBuffer;

enum class FrameResult {
  kPacket,      // a whole packet was moved out
  kIncomplete,  // the next packet has not fully arrived; nothing was taken
  kBadLength,   // the next packet's length field is below 4 or above the destination's capacity
};

// Moves the next whole packet of `received` into `destination` (which holds `capacity` bytes) and
// stores its length. A packet is taken whole or not at all. Ids the table does not list frame as
// their two id bytes. On kBadLength nothing is taken: the stream cannot be resynchronised, and the
// caller drops it.
FrameResult CutPacket(RingBuffer& received, uint8_t* destination, uint32_t capacity,
                      uint32_t* length);
