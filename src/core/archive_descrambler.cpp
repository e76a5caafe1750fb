// The archive block transform T (IP, one DES round with a zero subkey and no swap, IP inverse) and
// the head, mixed and path modes built on it. The standard's bit tables are kept as they are and
// turned into byte-indexed lookup tables once, so a block costs a few dozen table reads.
#include "core/archive_descrambler.h"

#include <cstring>

#include "core/archive_format.h"

namespace des {
namespace {

// Entries are 1-based source positions counted from the most significant bit. The leading 58 means
// that output bit 1 comes from input bit 58, which is mask 0x40 of the last byte.
constexpr uint8_t kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// Inverse of kIp, and the two must stay so: kIp moves bit 58 to place 1, and the 1 at index 57
// here moves it back to place 58.
constexpr uint8_t kFp[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Each box is four rows of 16 values, stored row after row, so the raw six input bits are not a
// direct index.
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Bit `pos` (1-based, 1 = most significant) of an `width`-bit value.
uint64_t Bit(uint64_t value, int pos, int width) { return (value >> (width - pos)) & 1u; }

// Output bit i (1-based) = input bit table[i-1].
uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
  // Bits enter from the right, so table[0] ends as the top bit of the result; a 32-bit permutation
  // leaves its result in the low half.
  uint64_t out = 0;
  for (int i = 0; i < outBits; ++i) out = (out << 1) | Bit(in, table[i], inBits);
  return out;
}

// A permutation moves each bit independently of the others, so that of a block is the OR of those
// of its eight bytes. That allows one 256-entry table per byte position.
struct Tables {
  uint64_t ip[8][256];
  uint64_t fp[8][256];
  uint32_t sp[8][64];  // S-box j with P applied, indexed by its 6 input bits
  Tables() {
    for (int b = 0; b < 8; ++b) {
      for (int v = 0; v < 256; ++v) {
        // Byte 0 is the most significant one; ByteLookup must use the same shift.
        uint64_t block = static_cast<uint64_t>(v) << (56 - 8 * b);
        ip[b][v] = Permute(block, kIp, 64, 64);
        fp[b][v] = Permute(block, kFp, 64, 64);
      }
    }
    for (int j = 0; j < 8; ++j) {
      for (int x = 0; x < 64; ++x) {
        // The outer two bits choose the row and the middle four the column. For x = 45 (101101)
        // that is row 3, column 6; box 0 holds 1 there, which becomes 1 << 28 and, after P,
        // sp[0][45] = 2.
        int row = ((x >> 4) & 2) | (x & 1);
        int col = (x >> 1) & 15;
        uint32_t s = static_cast<uint32_t>(kS[j][row * 16 + col]) << (28 - 4 * j);
        sp[j][x] = static_cast<uint32_t>(Permute(s, kP, 32, 32));
      }
    }
  }
};

const Tables& GetTables() {
  // Built on the first call; C++ makes the initialisation of a local static happen once even when
  // threads race for it.
  static const Tables tables;
  return tables;
}

uint64_t ByteLookup(const uint64_t (&table)[8][256], uint64_t block) {
  uint64_t out = 0;
  for (int b = 0; b < 8; ++b) out |= table[b][(block >> (56 - 8 * b)) & 0xFF];
  return out;
}

// A shift of a 32-bit value by 32 is undefined, hence the separate case for 0.
uint32_t Rotl(uint32_t v, int n) { return n == 0 ? v : (v << n) | (v >> (32 - n)); }

}  // namespace

uint64_t InitialPermutation(uint64_t block) { return ByteLookup(GetTables().ip, block); }
uint64_t FinalPermutation(uint64_t block) { return ByteLookup(GetTables().fp, block); }

// P is already folded into the sp tables, so the OR of the eight lookups is the finished round
// value. The subkey occupies the low 48 bits, box 0 taking the highest six of them.
uint32_t CipherFunction(uint32_t right, uint64_t subkey) {
  const Tables& t = GetTables();
  uint32_t out = 0;
  for (int j = 0; j < 8; ++j) {
    // The expansion E gives S-box j the bits 4j to 4j+5 of R (1-based, bit 0 standing for bit
    // 32): rotating them to the top replaces the 48-entry table.
    uint32_t six = (Rotl(right, (4 * j + 31) % 32) >> 26) & 63;
    six ^= static_cast<uint32_t>((subkey >> (42 - 6 * j)) & 63);
    out |= t.sp[j][six];
  }
  return out;
}

// Its own inverse: right passes through unchanged, so a second run computes the same round value
// and the XOR cancels it. Encoding and decoding can therefore share it. The whole block is read
// before any byte is written, so in and out may be the same.
void TransformBlock(const uint8_t in[8], uint8_t out[8]) {
  uint64_t block = 0;
  for (int i = 0; i < 8; ++i) block = (block << 8) | in[i];
  uint64_t x = InitialPermutation(block);
  uint32_t left = static_cast<uint32_t>(x >> 32);
  uint32_t right = static_cast<uint32_t>(x);
  left ^= CipherFunction(right, 0);
  // The halves go back in their original order; swapping them would break the self-inverse
  // property.
  uint64_t y = FinalPermutation((static_cast<uint64_t>(left) << 32) | right);
  for (int i = 7; i >= 0; --i) {
    out[i] = static_cast<uint8_t>(y);
    y >>= 8;
  }
}

}  // namespace des

namespace {

// Starts as the identity and exchanges the two bytes of each pair, so one map serves both
// directions as long as no byte occurs in two pairs.
struct Substitution {
  uint8_t map[256];
  Substitution() {
    for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
    for (const auto& pair : bxf::kSubstitutedPairs) {
      map[pair[0]] = pair[1];
      map[pair[1]] = pair[0];
    }
  }
};

const Substitution& GetSubstitution() {
  static const Substitution substitution;
  return substitution;
}

// Gathers the bytes into their plain order, then substitutes one of them. It writes while still
// reading, so in and out must not overlap.
void UnshuffleBlock(const uint8_t* in, uint8_t* out) {
  for (int i = 0; i < 8; ++i) out[i] = in[bxf::kShuffleOrder[i]];
  out[bxf::kShuffleSubstituted] = GetSubstitution().map[out[bxf::kShuffleSubstituted]];
}

// Undoes UnshuffleBlock by taking its steps backwards: substitution first, then the scatter.
void ShuffleBlock(const uint8_t* in, uint8_t* out) {
  uint8_t tmp[8];
  std::memcpy(tmp, in, 8);
  tmp[bxf::kShuffleSubstituted] = GetSubstitution().map[tmp[bxf::kShuffleSubstituted]];
  for (int i = 0; i < 8; ++i) out[bxf::kShuffleOrder[i]] = tmp[i];
}

// Mixed mode in either direction; only the shuffled blocks differ.
void MixedMode(const uint8_t* input, uint32_t length, uint8_t* output, uint32_t cycle,
               bool encode) {
  // A zero cycle would divide by zero in the test below.
  if (cycle == 0) cycle = 1;
  uint32_t blocks = length / bxf::kBlockSize;
  // Counts the blocks since the last shuffled one; transformed blocks leave it alone.
  uint32_t untransformed = 0;
  for (uint32_t i = 0; i < blocks; ++i) {
    const uint8_t* in = input + i * bxf::kBlockSize;
    uint8_t* out = output + i * bxf::kBlockSize;
    // The cycle is counted from block 0, not from the end of the head. The choice depends on
    // position only, never on data, so both directions treat the same blocks alike.
    if (i < bxf::kHeadBlocks || i % cycle == 0) {
      des::TransformBlock(in, out);
    } else if (untransformed == bxf::kShuffleEvery) {
      if (encode) {
        ShuffleBlock(in, out);
      } else {
        UnshuffleBlock(in, out);
      }
      // Restarts at 1, not 0. With N for kShuffleEvery, the non-transformed blocks numbered N+1,
      // 2N+1, 3N+1 and so on are shuffled.
      untransformed = 1;
    } else {
      std::memcpy(out, in, bxf::kBlockSize);
      ++untransformed;
    }
  }
  // A trailing partial block (never written by the archive writer) passes unchanged.
  uint32_t done = blocks * bxf::kBlockSize;
  if (done < length) std::memcpy(output + done, input + done, length - done);
}

}  // namespace

bool DecodeArchiveHead(const uint8_t* input, uint32_t length, uint8_t* output,
                       uint32_t* outLength) {
  if (!input || !output) return false;
  // Copies everything first, then overwrites the head blocks, so the buffers must be separate and
  // output must hold length bytes.
  if (length) std::memcpy(output, input, length);
  uint32_t blocks = length / bxf::kBlockSize;
  if (blocks > bxf::kHeadBlocks) blocks = bxf::kHeadBlocks;
  for (uint32_t i = 0; i < blocks; ++i) {
    des::TransformBlock(input + i * bxf::kBlockSize, output + i * bxf::kBlockSize);
  }
  if (outLength) *outLength = length;
  return true;
}

bool DecodeArchiveBlocks(const uint8_t* input, uint32_t length, uint8_t* output,
                         uint32_t* outLength, uint32_t digitCount) {
  if (!input || !output || !outLength) return false;
  // ExtractEntry passes the digit count of the entry's compressed size, so a wrong size in the
  // directory can select the wrong blocks.
  MixedMode(input, length, output, bxf::CycleFromDigits(digitCount), false);
  *outLength = length;
  return true;
}

// The old directory reader passes cycle 1 for names: every whole block is then transformed and the
// shuffle branch is never reached.
bool DecodeArchiveBlocksWithCycle(const uint8_t* input, uint32_t length, uint8_t* output,
                                  uint32_t cycle) {
  if (!input || !output) return false;
  MixedMode(input, length, output, cycle, false);
  return true;
}

// Decoding restores the input only when given the same digitCount.
bool EncodeArchiveBlocks(const uint8_t* input, uint32_t length, uint8_t* output,
                         uint32_t digitCount) {
  if (!input || !output) return false;
  MixedMode(input, length, output, bxf::CycleFromDigits(digitCount), true);
  return true;
}
