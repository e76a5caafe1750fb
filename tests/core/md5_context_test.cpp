// MD5Context: RFC 1321 vectors, padding at the block edges, split and unaligned feeding, misuse.
#include "core/crypto/md5_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/test_hex.h"

namespace {

// Feeds a message to a fresh context in one Update, closes it with Final and returns the 16 bytes
// as hex text. This one-shot result is the yardstick of the tests: it is held against fixed
// digests, and against the same bytes fed in pieces or from unaligned addresses.
std::string Digest(const void* data, int32_t size) {
  MD5Context context;
  EXPECT_TRUE(context.Update(data, size));
  uint8_t out[16];
  EXPECT_TRUE(context.Final(out));
  return qftest::ToHex(out, 16);
}

// The message of n bytes used for the length cases: byte i = i * 7 + 3.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  // The cast wraps at 256: byte 36 is 255 and byte 37 is 6. As 7 is odd, the sequence repeats
  // after 256 bytes, so neighbouring 64-byte blocks differ and a swapped pair would change the
  // digest.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

TEST(MD5Context, Rfc1321TestSuite) {
  const struct {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The 62-character message leaves no room for the bit count in its block, and the 80-digit one
  // fills a block and carries 16 bytes over.
  for (const auto& c : cases) {
    EXPECT_EQ(Digest(c.message, static_cast<int32_t>(std::strlen(c.message))), c.digest)
        << '"' << c.message << '"';
  }
}

// Lengths around the padding edges: 55 pads in one block, 56 needs a second for the bit count.
TEST(MD5Context, LengthsAroundBlockEdges) {
  const struct {
    size_t length;
    const char* digest;
  } cases[] = {
      {55, "52c0e574e1198de5fe3f8f11440dcb1b"},  {56, "46c9907fc908ee68b1e7b8e71286a518"},
      {63, "a62f6d59e837867693f042f5b8f5a236"},  {64, "7160b8fb5e9e4023d549c3971fbaeead"},
      {65, "70bd662e7aefbda85a0f7244167b7897"},  {119, "e84905d4214f4d1ca56c2cdcc152b143"},
      {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"}, {1000, "10046f077f2082ac19676b8079f1cb1a"},
  };
  // 119 and 120 are 64 + 55 and 64 + 56, the same padding edge after one full block; 1000 is 15
  // blocks and 40 bytes.
  for (const auto& c : cases) {
    const std::vector<uint8_t> message = Pattern(c.length);
    EXPECT_EQ(Digest(message.data(), static_cast<int32_t>(message.size())), c.digest)
        << c.length << " bytes";
  }
}

TEST(MD5Context, PiecesOfAnySizeGiveTheSameDigest) {
  const std::vector<uint8_t> message = Pattern(1000);
  const std::string whole = Digest(message.data(), 1000);
  // Piece sizes cycled through until the message is used up; 0 and negatives feed nothing.
  const std::vector<std::vector<int32_t>> splits = {
      {1}, {0, 3, -5, 61}, {63, 1, 64, 65}, {7, 0, 128, 13}, {200, 56, 8}, {999, 1}};
  for (const auto& split : splits) {
    MD5Context context;
    size_t offset = 0;
    for (size_t k = 0; offset < message.size(); ++k) {
      int32_t piece = split[k % split.size()];
      // Cuts the last piece to what is left: {200, 56, 8} reaches 992, where 56 becomes 8. The
      // sign is tested first because -5 at offset 3 would turn into a huge size_t and be cut to
      // 997.
      if (piece > 0 && offset + static_cast<size_t>(piece) > message.size()) {
        piece = static_cast<int32_t>(message.size() - offset);
      }
      ASSERT_TRUE(context.Update(message.data() + offset, piece));
      if (piece > 0) offset += static_cast<size_t>(piece);
    }
    uint8_t out[16];
    ASSERT_TRUE(context.Final(out));
    EXPECT_EQ(qftest::ToHex(out, 16), whole) << "split starting " << split[0];
  }
}

TEST(MD5Context, UnalignedInputMatchesAlignedCopy) {
  const std::vector<uint8_t> message = Pattern(300);
  alignas(16) uint8_t storage[320];
  for (size_t shift = 1; shift < 4; ++shift) {
    // The storage is aligned to 16, so shifts 1 to 3 put the message off a 4-byte boundary.
    std::memcpy(storage + shift, message.data(), message.size());
    EXPECT_EQ(Digest(storage + shift, 300), Digest(message.data(), 300)) << "offset " << shift;
  }
}

TEST(MD5Context, MisuseIsReportedAndChangesNothing) {
  MD5Context context;
  ASSERT_TRUE(context.Update("ab", 2));
  EXPECT_FALSE(context.Update(nullptr, 4));
  EXPECT_STREQ(context.GetError(), "Empty data");
  EXPECT_TRUE(context.Update(nullptr, 0));  // nothing to read
  // Completes "abc": the digest matches only if the refused call left the two held bytes alone.
  ASSERT_TRUE(context.Update("c", 1));
  uint8_t out[16];
  ASSERT_TRUE(context.Final(out));
  EXPECT_EQ(qftest::ToHex(out, 16), "900150983cd24fb0d6963f7d28e17f72");

  // The context is spent until Init.
  uint8_t again[16] = {};
  EXPECT_FALSE(context.Update("x", 1));
  EXPECT_STREQ(context.GetError(), "Digest already finalized");
  // The buffer starts as zeros, so 32 '0' digits show that the refused Final wrote nothing.
  EXPECT_FALSE(context.Final(again));
  EXPECT_EQ(qftest::ToHex(again, 16), std::string(32, '0'));

  context.Init();
  EXPECT_STREQ(context.GetError(), "");
  // With no Update since Init, this is the digest of the empty message.
  ASSERT_TRUE(context.Final(out));
  EXPECT_EQ(qftest::ToHex(out, 16), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
