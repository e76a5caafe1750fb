// The packet-length table as data (one row per 16 ids, X: not listed, V: variable length) and
// the length rules of the two ids that the framing knows without the table.
#include "net/packet_length_table.h"

#include <cstddef>
#include <iterator>

#include "core/byte_order.h"

namespace {

// Turns a grid of lengths into a lookup by packet id. The constructor walks the grid once, derives
// each id from its cell's position and copies the listed lengths into the array that Lookup reads.
// GetPacketLengthTable builds the shared object on first use. GetPacketLength lays two special ids
// and a floor of 2 over the raw table; CutPacket and SendFixedRequest both take fixed lengths from
// it, so an edited cell changes receiving and sending alike.
constexpr int16_t X = 0;
// Negative, so it cannot be mistaken for a byte count, and small enough for the int16_t cells.
constexpr int16_t V = kPacketVariable;
// Four below kFirstId (0x0064), so that each row starts at a multiple of 16 and the column equals
// the id's last hex digit.
constexpr int32_t kFirstRowId = 0x0060;

// clang-format off
constexpr int16_t kRows[][16] = {
    //            x0   x1   x2   x3   x4   x5   x6   x7   x8   x9   xA   xB   xC   xD   xE   xF
    /* 0x0060 */    X,   X,   X,   X,  55,  17,   3,  37,  46,   V,  23,   V,   3, 110,   3,   2,
    /* 0x0070 */    3,  28,  25,  11,   3,   V,   9,   5,  55,  53,  58,  60,  42,   2, 102,   6,
    /* 0x0080 */    7,   3,   2,   2,   2,  11,  16,  12,  10,   8,  29,  23,  11,   V,   V,   X,
    /* 0x0090 */    7,  22,  28,   2,  14,  30,   V,   V,   3,   V,   V,  26,   9,  17,  17,  14,
    /* 0x00A0 */   23,   6,  15,   V,   V,   V,   V,   8,   7,   6,   7,   4,   7,   X,   V,   6,
    /* 0x00B0 */    8,   8,   3,   3,   V,   6,   6,   V,   7,   6,   2,   5,   6,  44,   5,   3,
    /* 0x00C0 */    7,   2,   6,   8,   6,   7,   V,   V,   V,   V,   3,   3,   6,   3,   2,  27,
    /* 0x00D0 */    3,   4,   4,   2,   V,   V,   3,   V,   6,  14,   3,   V,  28,  29,   V,   V,
    /* 0x00E0 */   30,  30,  26,   2,   6,  26,   3,   3,   8,  19,   5,   2,   3,   2,   2,   2,
    /* 0x00F0 */    3,   2,   6,   V,  21,   8,   8,  22,   2,  26,   3,   V,   6,  27,  30,  10,
    /* 0x0100 */    2,   6,   6,  30,  79,  31,  10,  10,   V,   V,   4,   6,   6,   2,  11,   V,
    /* 0x0110 */   10,  39,   4,  22,  31,  35,  10,  18,   2,  13,  15,  20,  68,   2,   3,  16,
    /* 0x0120 */    6,  14,   V,   V,  21,   8,   8,   8,   8,   8,   2,   2,   3,   4,   2,   V,
    /* 0x0130 */    6,  86,   6,   V,   V,   7,   V,   6,   3,  16,   4,   4,   4,   6,  24,  26,
    /* 0x0140 */   22,  14,   6,  10,  23,  19,   6,  39,   8,   9,   6,  27,   V,   2,   6,   6,
    /* 0x0150 */  110,   6,   V,   V,   V,   V,   V,   6,   V,  54,  66,  54,  90,  42,   6,  42,
    /* 0x0160 */    V,   V,   V,   V,   V,  30,   V,   3,  14,   3,  30,  10,  43,  14, 186, 182,
    /* 0x0170 */   14,  30,  10,   3,   V,   6, 106,   V,   4,   5,   4,   V,   6,   7,   V,   V,
    /* 0x0180 */    6,   3, 106,  10,  10,  34,   X,   6,   8,   4,   4,   4,  29,   V,  10,   6,
    /* 0x0190 */   19,  86,  24,   2,  30, 102,   9,   4,   8,   4,  14,  10,   V,   6,   2,   6,
    /* 0x01A0 */    3,   3,  35,   5,  11,  26,   V,   4,   4,   6,  10,  12,   6,   V,   4,   4,
    /* 0x01B0 */   11,   7,   V,  67,  12,  18, 114,   6,   3,   6,  26,  26,  26,  26,   2,   3,
    /* 0x01C0 */    2,  14,  10,   V,  22,  22,   4,   2,  13,  97,   3,   9,   9,  30,   6,  28,
    /* 0x01D0 */    8,  14,  10,  35,   6,   V,   4,  11,  54,  53,  60,   2,   V,  47,  33,   6,
    /* 0x01E0 */   30,   8,  34,  14,   2,   6,  26,   2,  28,  81,   6,  10,  26,   2,   V,   V,
    /* 0x01F0 */    V,   V,  20,  10,  32,   9,  34,  14,   2,   6,  48,  56,   V,  15,   5,  10,
    /* 0x0200 */   26,   V,  26,  10,  18,  26,  11,  34,  14,  36,  10,   X,   X,   V,  32,  10,
    /* 0x0210 */   22,   X,  26,  26,  42,   6,   6,   2,   2, 282, 282,  10,  10,   6,   6,  66,
    /* 0x0220 */   10,   V,   6,   8,  10,   2, 282,  18,  18,  15,  58,  57,  65,   5,  71,   5,
    /* 0x0230 */   12,  26,   9,  11,   6,   V,  10,   2, 282,  11,   4,  36,   6,   6,   8,   2,
    /* 0x0240 */    V,   6,   V,   6,   6,   3,   4,   8,   V,   3,  70,   4,   8,  12,   6,  10,
    /* 0x0250 */    3,  34,   V,   3,   3,   5,   5,   8,   2,   3,   V,   6,   4,   6,   4,   6,
    /* 0x0260 */    6,  11,  11,  11,  20,  20,  30,   4,   4,   4,   4,   4,   4,   4,   X,   2,
    /* 0x0270 */    2,  40,  44,  30,   8,   X,   X,  84,   2,   2,   V,  14,  60,  62,   V,   8,
    /* 0x0280 */   12,   4, 284,   6,  14,   6,   4,   V,  10,  12,  18,   V,  46,  34,   4,   6,
    /* 0x0290 */    4,   4,   2,  70,  10,   V,   V,   V,   8,   6,  27,  80,  66,   V,  11,   3,
    /* 0x02A0 */    X,   X,   8,   X,   X,   8,   X,   X,   X,   X,   4,  36,   6,   8,   X,   X,
    /* 0x02B0 */   85,   V,   V, 107,   6,   V,   7,   7,  22, 191,  11,   8,   6,   X,   X,   X,
    /* 0x02C0 */    X,   V,   V,   X,  26,  30,  30,   7,   3,   3,   3,  65,   4,  71,  10,   6,
    /* 0x02D0 */    V,   V,   V,   4,  29,   2,   6,   V,  10,  10,   3,   V,   V,  32,   6,  36,
    /* 0x02E0 */   34,  33,  14,  25,   8,   8,   6,   V,   V,   V,   V,  13,  67,  59,  60,   8,
    /* 0x02F0 */   10,   2,   2,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0300 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0310 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0320 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0330 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0340 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0350 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   2,   V,   2,   V,
    /* 0x0360 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0370 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0380 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0390 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x03A0 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x03B0 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x03C0 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x03D0 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,  18,  18,   X,
    /* 0x03E0 */    X,   X,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x03F0 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0400 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0410 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0420 */    V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,   V,
    /* 0x0430 */    V,   V,   V,   V,   V,   V,   X,   X,   X,   X,   X,   X,   X,   X,   X,   X,
};
// clang-format on

// Not in the table; their lengths are fixed by the framing itself.
constexpr int32_t kId12Bytes = 0x02BF;
// The cells of both ids in kRows are X, so Lookup gives 0 for them. Without their own tests in
// GetPacketLength they would get length 2, and CutPacket would take the rest of such a packet for
// the next one.
constexpr int32_t kId4Bytes = 0x02C0;

}  // namespace

// m_lengths starts zeroed, and 0 is also what Lookup returns for an unlisted id, so cells marked X
// need no store.
PacketLengthTable::PacketLengthTable() {
  for (size_t row = 0; row < std::size(kRows); ++row) {
    for (int col = 0; col < 16; ++col) {
      // The id comes from the position alone, so rows must stay consecutive and in order: a row
      // left out would shift every later id by 16. Row 1, column 3 gives 0x0060 + 16 + 3 = 0x0073,
      // whose length is 11.
      int32_t id = kFirstRowId + static_cast<int32_t>(row) * 16 + col;
      int16_t length = kRows[row][col];
      // The rows span 0x0060 to 0x043F, wider than the array's 0x0064 to 0x0435. Without the range
      // test, a length entered in an outer cell would be written outside m_lengths.
      if (length == X || id < kFirstId || id > kLastId) continue;
      m_lengths[static_cast<size_t>(id - kFirstId)] = length;
      // Variable-length ids count too; the two ids fixed in GetPacketLength do not, as their cells
      // are X.
      ++m_count;
    }
  }
}

const PacketLengthTable& GetPacketLengthTable() {
  // A local static is initialised once even if threads arrive together, and the object is const,
  // so callers read it without a lock.
  static const PacketLengthTable table;
  return table;
}

int GetPacketLength(int32_t id) {
  if (id == kId12Bytes) return 12;
  if (id == kId4Bytes) return 4;
  int length = GetPacketLengthTable().Lookup(id);
  // Turns both 0 (unlisted) and -1 (variable) into 2. CutPacket needs this to move past an
  // unlisted id: a size of 0 would take nothing yet report a packet, and the pump's loop would not
  // end. It asks IsVariable first, so variable ids do not get their framed size here.
  return length > 2 ? length : 2;
}

// Reads two bytes unchecked, so the caller must have them; SendFixedRequest refuses shorter
// records first.
uint16_t GetPacketId(const uint8_t* packet) { return ReadU16(packet); }
