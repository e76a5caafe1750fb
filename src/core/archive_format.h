// The fixed values of the ".bxf" archive format that the reader and the data kit's writer share:
// header layout, versions, entry flags, the older directory's size offsets and the constants of the
// entry scrambling.
#pragma once

#include <cstdint>

namespace bxf {

constexpr char kMagic[16] = "Dodeze vi David";  // 15 characters and the zero byte, all compared
constexpr uint32_t kHeaderSize = 46;
constexpr uint32_t kDirOffsetPos = 30;  // directory offset, counted from the end of the header
constexpr uint32_t kCountBasePos = 34;  // count base S
constexpr uint32_t kCountPos = 38;      // count field N: entries = N - S - 7
constexpr uint32_t kVersionPos = 42;
constexpr uint32_t kCountBias = 7;

constexpr uint32_t kVersionOldFirst = 0x100;  // names with exchanged nibbles only
constexpr uint32_t kVersionOldLast = 0x103;   // 0x101-0x103: names also scrambled
constexpr uint32_t kVersionNew = 0x200;       // zlib directory

constexpr uint8_t kFlagCompressed = 0x01;
constexpr uint8_t kFlagMixed = 0x02;
constexpr uint8_t kFlagHead = 0x04;

// Size of the fixed part of a directory record (after the path).
constexpr uint32_t kRecordSize = 17;

// The older directory stores the compressed size as A = compressed + real + K1 and the stored
// size as B = stored + K2.
constexpr uint32_t kOldSizeBias1 = 0x2F3A51C7;
constexpr uint32_t kOldSizeBias2 = 0x0000A55D;

// Scrambling (block transform T is the DES round function with a zero subkey).
constexpr uint32_t kBlockSize = 8;
// Head length H: blocks 0..H-1 are always transformed.
constexpr uint32_t kHeadBlocks = 16;
// Counter limit Q: in mixed mode every Q+1-th untransformed block is shuffled.
constexpr uint32_t kShuffleEvery = 6;
// Shuffle: output byte i is input byte kShuffleOrder[i]; then output byte kShuffleSubstituted
// passes through the pair exchange below.
constexpr uint8_t kShuffleOrder[8] = {3, 6, 0, 7, 1, 4, 2, 5};
constexpr uint32_t kShuffleSubstituted = 0;
constexpr uint8_t kSubstitutedPairs[7][2] = {
    {0x01, 0x9E}, {0x17, 0x6C}, {0x2B, 0xD4}, {0x40, 0xB3},
    {0x5A, 0xE7}, {0x73, 0x88}, {0xC1, 0xFD},
};

// The cycle M of mixed mode from the number of decimal digits d of the compressed size: small
// entries transform every block, larger ones every M-th.
constexpr uint32_t CycleFromDigits(uint32_t digits) {
  if (digits <= 2) return 1;
  if (digits <= 4) return digits + 2;
  if (digits <= 6) return digits + 7;
  return digits + 13;
}

// Decimal digits of a size (1 for 0).
constexpr uint32_t DecimalDigits(uint32_t value) {
  uint32_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// The older directory sets kFlagHead for these extensions (compared without regard to case) and
// kFlagMixed for every other path.
constexpr const char* kHeadOnlyExtensions[] = {".gnd", ".gat", ".act", ".str"};

// The flag the older directory adds to an entry from its path's last extension.
inline uint8_t OldFormFlag(const char* path) {
  const char* dot = nullptr;
  for (const char* p = path; *p; ++p) {
    if (*p == '.') dot = p;
  }
  if (!dot) return kFlagMixed;
  for (const char* ext : kHeadOnlyExtensions) {
    const char* a = dot;
    const char* b = ext;
    for (; *a && *b; ++a, ++b) {
      char c = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
      if (c != *b) break;
    }
    if (!*a && !*b) return kFlagHead;
  }
  return kFlagMixed;
}

// The older directory stores every name byte with its two 4-bit halves exchanged.
constexpr uint8_t SwapNibbles(uint8_t b) { return static_cast<uint8_t>((b << 4) | (b >> 4)); }

}  // namespace bxf
