// Archive descrambling: the DES primitives against the standard's check vector, T's self-inverse
// property, and the head, mixed and path modes.
#include "core/archive_descrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/archive_format.h"

namespace {

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and a failure can be repeated.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Applies the transform to the eight bytes at block and returns the result in a new vector,
// leaving the input as it was.
std::vector<uint8_t> T(const uint8_t* block) {
  std::vector<uint8_t> out(8);
  des::TransformBlock(block, out.data());
  return out;
}

}  // namespace

TEST(ArchiveDescramblerTest, DesCheckVectorThroughThePrimitives) {
  // Sixteen rounds with the all-zero key (every subkey is zero) encrypt the zero block to the
  // standard's known value.
  uint64_t x = des::InitialPermutation(0);
  uint32_t l = static_cast<uint32_t>(x >> 32), r = static_cast<uint32_t>(x);
  for (int round = 0; round < 16; ++round) {
    // One Feistel round: the right half moves to the left unchanged, and the new right half is the
    // old left half XORed with the cipher function.
    uint32_t next = l ^ des::CipherFunction(r, 0);
    l = r;
    r = next;
  }
  // The right half goes on top, because DES joins the last round's halves in swapped order before
  // the final permutation. Joining them as l, r would miss the check value.
  uint64_t out = des::FinalPermutation((static_cast<uint64_t>(r) << 32) | l);
  EXPECT_EQ(out, 0x8CA64DE9C1B123A7ull);
  EXPECT_EQ(des::FinalPermutation(des::InitialPermutation(0x0123456789ABCDEFull)),
            0x0123456789ABCDEFull);
}

TEST(ArchiveDescramblerTest, TransformIsItsOwnInverseAndChangesBlocks) {
  auto data = RandomBytes(8 * 64, 7);
  for (size_t i = 0; i < data.size(); i += 8) {
    auto once = T(&data[i]);
    // Without this check, a transform that merely copied its input would pass the self-inverse
    // test below.
    EXPECT_NE(std::memcmp(once.data(), &data[i], 8), 0);
    auto twice = T(once.data());
    EXPECT_EQ(std::memcmp(twice.data(), &data[i], 8), 0);
  }
}

TEST(ArchiveDescramblerTest, HeadModeTransformsOnlyTheHead) {
  // The counts cover a file shorter than the head, one that fills it exactly, and one with five
  // blocks beyond it that must come through unchanged.
  for (uint32_t blocks : {1u, 3u, bxf::kHeadBlocks, bxf::kHeadBlocks + 5}) {
    uint32_t length = blocks * 8 + 3;  // a trailing partial block passes unchanged
    auto in = RandomBytes(length, blocks);
    std::vector<uint8_t> out(length);
    uint32_t outLength = 0;
    ASSERT_TRUE(DecodeArchiveHead(in.data(), length, out.data(), &outLength));
    EXPECT_EQ(outLength, length);
    for (uint32_t b = 0; b < blocks; ++b) {
      if (b < bxf::kHeadBlocks) {
        EXPECT_EQ(T(&in[b * 8]), std::vector<uint8_t>(&out[b * 8], &out[b * 8 + 8])) << b;
      } else {
        EXPECT_EQ(std::memcmp(&in[b * 8], &out[b * 8], 8), 0) << b;
      }
    }
    EXPECT_EQ(std::memcmp(&in[blocks * 8], &out[blocks * 8], 3), 0);
  }
}

TEST(ArchiveDescramblerTest, MixedModeWithCycleOneIsTOnEveryBlock) {
  auto in = RandomBytes(8 * 40, 3);
  std::vector<uint8_t> out(in.size());
  uint32_t outLength = 0;
  // The decoder takes a digit count, not a cycle. With a cycle of 1 each block index is a multiple
  // of it, so no block is left to be copied or shuffled.
  ASSERT_EQ(bxf::CycleFromDigits(1), 1u);
  ASSERT_TRUE(
      DecodeArchiveBlocks(in.data(), static_cast<uint32_t>(in.size()), out.data(), &outLength, 1));
  EXPECT_EQ(outLength, in.size());
  for (size_t b = 0; b < 40; ++b) {
    EXPECT_EQ(T(&in[b * 8]), std::vector<uint8_t>(&out[b * 8], &out[b * 8 + 8])) << b;
  }
}

TEST(ArchiveDescramblerTest, MixedModeRoundTripsAndShufflesBetweenCycles) {
  // A 32-bit size has 1 to 10 decimal digits, so this covers each digit count a size can give. The
  // count is passed in separately and need not match the 2405 bytes used here.
  for (uint32_t digits = 1; digits <= 10; ++digits) {
    uint32_t cycle = bxf::CycleFromDigits(digits);
    // The cycle is a divisor further down, so it must not be zero.
    ASSERT_GE(cycle, 1u);
    uint32_t length = 8 * 300 + 5;
    auto plain = RandomBytes(length, digits);
    std::vector<uint8_t> scrambled(length), back(length);
    uint32_t outLength = 0;
    ASSERT_TRUE(EncodeArchiveBlocks(plain.data(), length, scrambled.data(), digits));
    ASSERT_TRUE(DecodeArchiveBlocks(scrambled.data(), length, back.data(), &outLength, digits));
    EXPECT_EQ(back, plain) << "digits " << digits;
    // No block lies between multiples of 1, so both counters would stay at zero and the
    // comparisons at the end would fail.
    if (cycle == 1) continue;
    // Past the head, blocks between the cycle's multiples are mostly copied and now and then
    // shuffled (changed without being T).
    int copied = 0, shuffled = 0;
    for (uint32_t b = bxf::kHeadBlocks; b < 300; ++b) {
      if (b % cycle == 0) continue;
      bool same = std::memcmp(&plain[b * 8], &scrambled[b * 8], 8) == 0;
      same ? ++copied : ++shuffled;
      if (!same) {
        EXPECT_NE(T(&plain[b * 8]), std::vector<uint8_t>(&scrambled[b * 8], &scrambled[b * 8 + 8]));
      }
    }
    EXPECT_GT(copied, shuffled) << digits;
    EXPECT_GT(shuffled, 0) << digits;
  }
}

TEST(ArchiveDescramblerTest, ZeroSizeHasOneDigitAndMissingBuffersFail) {
  EXPECT_EQ(bxf::DecimalDigits(0), 1u);
  EXPECT_EQ(bxf::DecimalDigits(9), 1u);
  EXPECT_EQ(bxf::DecimalDigits(10), 2u);
  EXPECT_EQ(bxf::DecimalDigits(4294967295u), 10u);
  uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8}, out[8] = {};
  // The odd starting value shows that a refused call leaves the length alone, just as the zeroed
  // buffer shows that nothing was written to it.
  uint32_t outLength = 77;
  EXPECT_FALSE(DecodeArchiveBlocks(nullptr, 8, out, &outLength, 1));
  EXPECT_FALSE(DecodeArchiveBlocks(in, 8, nullptr, &outLength, 1));
  EXPECT_FALSE(DecodeArchiveBlocks(in, 8, out, nullptr, 1));
  EXPECT_EQ(outLength, 77u);
  EXPECT_EQ(out[0], 0);
}
