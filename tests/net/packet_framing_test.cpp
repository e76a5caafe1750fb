// Framing of the received stream, fed chunk by chunk: what is cut, what waits, what is refused.
#include "net/packet_framing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/ring_buffer.h"
#include "support/scripted_server.h"

namespace {

using qftest::Bytes;
using qftest::Concat;
using qftest::FixedPacket;
using qftest::VariablePacket;

// Takes the half-open range [from, to), so Slice(kChat, 0, 3) and Slice(kChat, 3, 24) split the
// packet without repeating a byte. `to` must not pass the end of `b`.
Bytes Slice(const Bytes& b, size_t from, size_t to) {
  return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
}

// A variable-length header with any length field, and `body` bytes after it.
Bytes VariableHeader(uint16_t id, uint16_t length, size_t body = 0) {
  Bytes p = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(length),
             static_cast<uint8_t>(length >> 8)};
  // The length field is independent of the bytes present: a length of 2049 with a body of 10 gives
  // 14 bytes in all.
  p.resize(4 + body, 0xEE);
  return p;
}

struct FrameCase {
  const char* name;
  std::vector<Bytes> chunks;
  uint32_t capacity;
  // After each chunk, every cut until one fails: "id:length" for a packet, "." for incomplete,
  // "!" for a refused length; chunks separated by "|". Then the bytes left queued.
  const char* trace;
  // A refused packet is not consumed, so its header counts here too: a 4-byte header and 8 body
  // bytes leave 12.
  uint32_t leftOver;
};

// Plays the chunks through one ring buffer, cutting after each until nothing more comes out, so
// bytes left by one chunk are joined by the next.
std::string Feed(const FrameCase& c, uint32_t& leftOver) {
  RingBuffer in;
  in.Reset(64);
  std::vector<uint8_t> dest(c.capacity + 16, 0);
  std::string trace;
  for (const Bytes& chunk : c.chunks) {
    // The trace is empty only before the first chunk, since the inner loop always ends by adding
    // "." or "!".
    if (!trace.empty()) trace += "|";
    in.Append(static_cast<uint32_t>(chunk.size()), chunk.data());
    for (;;) {
      uint32_t length = 0;
      FrameResult r = CutPacket(in, dest.data(), c.capacity, &length);
      if (r == FrameResult::kIncomplete) {
        trace += ".";
        break;
      }
      // Stopping is necessary here: the refused bytes stay queued, and another cut would meet the
      // same length again.
      if (r == FrameResult::kBadLength) {
        trace += "!";
        break;
      }
      // The longest token, "ffff:4294967295 ", is 16 characters plus the terminator. Its trailing
      // space is why expected traces read "0087:12 .".
      char token[24];
      std::snprintf(token, sizeof token, "%04x:%u ", dest[0] | (dest[1] << 8), length);
      trace += token;
    }
  }
  leftOver = in.Size();
  return trace;
}

// These must stay above kCases, which copies and slices them during initialisation, in order of
// definition.
const Bytes kStand = FixedPacket(0x0064, 55, 1);  // fixed, 55 bytes
const Bytes kMove = FixedPacket(0x0087, 12, 2);   // fixed, 12 bytes
const Bytes kChat = VariablePacket(0x008D, Bytes(20, 'a'));

// In PacketAndAHalf the first chunk holds 12 + 30 bytes: the 12 are cut, the 30 wait, and 25 more
// complete the 55.
const FrameCase kCases[] = {
    {"OneByte", {{0x64}}, 2048, ".", 1},
    {"ThreeBytesOfVariable", {Slice(kChat, 0, 3)}, 2048, ".", 3},
    {"FixedInTwoPieces", {Slice(kStand, 0, 10), Slice(kStand, 10, 55)}, 2048, ".|0064:55 .", 0},
    {"VariableHeaderSplit", {Slice(kChat, 0, 3), Slice(kChat, 3, 24)}, 2048, ".|008d:24 .", 0},
    {"VariableBodyLate",
     {Slice(kChat, 0, 4), Slice(kChat, 4, 23), Slice(kChat, 23, 24)},
     2048,
     ".|.|008d:24 .",
     0},
    {"TwoPacketsOneChunk", {Concat({kStand, kMove})}, 2048, "0064:55 0087:12 .", 0},
    {"PacketAndAHalf",
     {Concat({kMove, Slice(kStand, 0, 30)}), Slice(kStand, 30, 55)},
     2048,
     "0087:12 .|0064:55 .",
     0},
    {"Special02BFIs12", {FixedPacket(0x02BF, 13)}, 2048, "02bf:12 .", 1},
    {"Special02C0Is4", {FixedPacket(0x02C0, 5)}, 2048, "02c0:4 .", 1},
    {"UnknownIdIsTwoBytes", {Concat({FixedPacket(0x008F, 2), kMove})}, 2048, "008f:2 0087:12 .", 0},
    {"VariableOfFourIsValid", {VariableHeader(0x008D, 4)}, 2048, "008d:4 .", 0},
    {"VariableLength0", {VariableHeader(0x008D, 0, 8)}, 2048, "!", 12},
    {"VariableLength1", {VariableHeader(0x008D, 1, 8)}, 2048, "!", 12},
    {"VariableLength2", {VariableHeader(0x008D, 2, 8)}, 2048, "!", 12},
    {"VariableLength3", {VariableHeader(0x008D, 3, 8)}, 2048, "!", 12},
    {"VariableAtLoginCapacity", {VariableHeader(0x008D, 2048, 2044)}, 2048, "008d:2048 .", 0},
    {"VariableAboveLoginCapacity", {VariableHeader(0x008D, 2049, 10)}, 2048, "!", 14},
    {"VariableAboveGameCapacity", {VariableHeader(0x008D, 20481)}, 20480, "!", 4},
    {"RefusedBeforeItArrives", {Slice(VariableHeader(0x008D, 65535), 0, 4)}, 20480, "!", 4},
    {"FixedAboveCapacity", {kStand}, 40, "!", 55},
};

class Framing : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Framing, CutsKeepsOrRefuses) {
  uint32_t leftOver = 0;
  // This call also fills leftOver, so it has to come before the check of the remaining bytes.
  EXPECT_EQ(Feed(GetParam(), leftOver), GetParam().trace);
  EXPECT_EQ(leftOver, GetParam().leftOver);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Framing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
