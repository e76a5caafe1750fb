// RingBuffer: all-or-nothing reads, growth by doubling without loss or reordering, reset shrinking.
#include "net/ring_buffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

TEST(RingBuffer, ReadPeekSkipTakeAllOrNothing) {
  RingBuffer b;
  b.Reset(8);
  const uint8_t in[3] = {1, 2, 3};
  b.Append(3, in);
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(b.Read(4, out));
  EXPECT_FALSE(b.Peek(4, out));
  EXPECT_FALSE(b.Skip(4));
  EXPECT_EQ(b.Size(), 3u);
  EXPECT_EQ(out[0], 9);
  ASSERT_TRUE(b.Peek(2, out));
  EXPECT_EQ(b.Size(), 3u);
  ASSERT_TRUE(b.Skip(1));
  ASSERT_TRUE(b.Read(2, out));
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(b.Size(), 0u);
}

// Random appends and reads against a reference queue: the bytes come out in order, the storage
// only ever doubles from its reset size, and a reset brings it back.
TEST(RingBuffer, GrowsByDoublingWithoutLosingOrReorderingBytes) {
  RingBuffer b;
  b.Reset(64);
  std::deque<uint8_t> model;
  std::mt19937 rng(7);
  uint8_t next = 0;
  std::vector<uint8_t> chunk, out;
  for (int step = 0; step < 4000; ++step) {
    uint32_t n = rng() % 200;
    if (rng() % 3 != 0) {
      chunk.resize(n);
      for (auto& c : chunk) model.push_back(c = next++);
      uint32_t before = b.Capacity();
      b.Append(n, chunk.data());
      uint32_t after = b.Capacity();
      ASSERT_TRUE(after == before ||
                  (after % before == 0 && ((after / before) & (after / before - 1)) == 0));
    } else {
      out.resize(n);
      bool ok = b.Read(n, out.data());
      ASSERT_EQ(ok, model.size() >= n);
      for (uint32_t i = 0; ok && i < n; ++i) {
        ASSERT_EQ(out[i], model.front());
        model.pop_front();
      }
    }
    ASSERT_EQ(b.Size(), model.size());
    ASSERT_LE(b.Size(), b.Capacity());
  }
  EXPECT_GT(b.Capacity(), 64u);
  b.Reset(64);
  EXPECT_EQ(b.Capacity(), 64u);
  EXPECT_EQ(b.Size(), 0u);
}

TEST(RingBuffer, AppendToZeroCapacityStorage) {
  RingBuffer b;
  b.Reset(0);
  const uint8_t in[5] = {1, 2, 3, 4, 5};
  b.Append(5, in);
  b.Append(5, in);
  EXPECT_EQ(b.Size(), 10u);
  EXPECT_GE(b.Capacity(), 10u);
}

// The 32-bit positions never wrap: an append that would take the queue past kMaxSize is refused
// whole. (Checked without allocating gigabytes: the refusal comes before any storage grows.)
TEST(RingBuffer, RefusesAnAppendPastItsMaximumSize) {
  RingBuffer b;
  b.Reset(16);
  const uint8_t in[4] = {1, 2, 3, 4};
  ASSERT_TRUE(b.Append(4, in));
  EXPECT_FALSE(b.Append(RingBuffer::kMaxSize - 3, in));
  EXPECT_FALSE(b.Append(UINT32_MAX, in));
  EXPECT_EQ(b.Size(), 4u);
  EXPECT_EQ(b.Capacity(), 16u);
  EXPECT_TRUE(b.Append(0, nullptr));
}
