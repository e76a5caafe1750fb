// Rijndael: FIPS-197 vectors, every key/block length against the independent reference, the
// chaining modes and the error texts.
#include "core/crypto/rijndael.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/rijndael_reference.h"
#include "core/test_hex.h"

namespace {

using qftest::FromHex;
using qftest::ToHex;

// Deterministic bytes for keys and plaintexts.
std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> out(n);
  // A linear congruential generator in wrapping 32-bit arithmetic. The top byte is used because
  // the low bits of such a generator repeat after very few steps. With seed 1 the first state is
  // 1015568748, which gives the byte 0x3C.
  for (auto& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

// The input must be a whole number of blocks. The checks are EXPECT because ASSERT cannot be used
// in a function that returns a value.
std::vector<uint8_t> EncryptEcb(const std::vector<uint8_t>& key, const std::vector<uint8_t>& in,
                                int32_t blockLength) {
  Rijndael cipher;
  EXPECT_TRUE(cipher.SetKey(key.data(), nullptr, static_cast<int32_t>(key.size()), blockLength));
  std::vector<uint8_t> out(in.size());
  EXPECT_TRUE(cipher.EncryptBuffer(in.data(), out.data(), in.size(), Rijndael::ECB))
      << cipher.GetError();
  return out;
}

// Takes a by value and returns the changed copy; b must point to at least a.size() bytes.
std::vector<uint8_t> Xor(std::vector<uint8_t> a, const uint8_t* b) {
  for (size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
  return a;
}

// FIPS-197 appendices B and C.1-C.3. The reference is checked against them too, so that its
// agreement with the cipher at the other lengths means something.
TEST(Rijndael, Fips197KnownAnswers) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
       "3925841d02dc09fbdc118597196a0b32"},
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
       "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
  };
  // These vectors cover the three key lengths with 16-byte blocks only. The 24 and 32-byte blocks
  // are covered by the comparison with the reference in the next test.
  for (const auto& c : cases) {
    const auto key = FromHex(c.key);
    const auto plain = FromHex(c.plain);
    EXPECT_EQ(ToHex(EncryptEcb(key, plain, 16)), c.cipher) << "key " << c.key;
    EXPECT_EQ(ToHex(refrijndael::Encrypt(key, plain)), c.cipher) << "reference, key " << c.key;
  }
}

// Nine combinations with four samples each. The longer of key and block sets the number of rounds,
// so a 16-byte key with a 32-byte block runs 14 rounds, not 10. The seed moves on twice per
// sample, so no key or plaintext reuses a seed.
TEST(Rijndael, EveryKeyAndBlockLengthMatchesReference) {
  uint32_t seed = 1;
  for (int32_t keyLength : {16, 24, 32}) {
    for (int32_t blockLength : {16, 24, 32}) {
      for (int sample = 0; sample < 4; ++sample) {
        const auto key = Bytes(static_cast<size_t>(keyLength), seed++);
        const auto plain = Bytes(static_cast<size_t>(blockLength), seed++);
        Rijndael cipher;
        ASSERT_TRUE(cipher.SetKey(key.data(), nullptr, keyLength, blockLength));
        std::vector<uint8_t> out(plain.size());
        ASSERT_TRUE(cipher.EncryptBlock(plain.data(), out.data()));
        EXPECT_EQ(ToHex(out), ToHex(refrijndael::Encrypt(key, plain)))
            << "key " << keyLength << " block " << blockLength << " sample " << sample;
      }
    }
  }
}

TEST(Rijndael, ChainingModesFollowTheirDefinitions) {
  const auto key = Bytes(24, 7);
  const auto iv = Bytes(24, 8);
  const auto plain = Bytes(72, 9);  // three blocks of 24
  const uint8_t* p = plain.data();
  // Block i is the bytes 24i to 24i + 23 of the plaintext.
  auto block = [&](size_t i) { return std::vector<uint8_t>(p + 24 * i, p + 24 * (i + 1)); };

  // CBC: c_i = E(p_i ^ c_(i-1)), c_(-1) = iv. CFB: c_i = E(c_(i-1)) ^ p_i.
  std::vector<uint8_t> cbc, cfb;
  std::vector<uint8_t> prevCbc = iv, prevCfb = iv;
  // The expected chains are built from single-block reference calls, so the cipher's own chaining
  // code takes no part. In CBC the plaintext is mixed in before encryption, in CFB after it, and
  // in both the ciphertext just made feeds the next block.
  for (size_t i = 0; i < 3; ++i) {
    prevCbc = refrijndael::Encrypt(key, Xor(block(i), prevCbc.data()));
    cbc.insert(cbc.end(), prevCbc.begin(), prevCbc.end());
    prevCfb = Xor(refrijndael::Encrypt(key, prevCfb), block(i).data());
    cfb.insert(cfb.end(), prevCfb.begin(), prevCfb.end());
  }
  const struct {
    int32_t mode;
    const std::vector<uint8_t>& expected;
  } cases[] = {{Rijndael::CBC, cbc}, {Rijndael::CFB, cfb}};
  for (const auto& c : cases) {
    // One call over all blocks.
    Rijndael whole;
    ASSERT_TRUE(whole.SetKey(key.data(), iv.data(), 24, 24));
    std::vector<uint8_t> out(72);
    ASSERT_TRUE(whole.EncryptBuffer(plain.data(), out.data(), 72, c.mode));
    EXPECT_EQ(ToHex(out), ToHex(c.expected)) << "mode " << c.mode;

    // One block per call, in place: the chain carries over between calls.
    Rijndael pieces;
    ASSERT_TRUE(pieces.SetKey(key.data(), iv.data(), 24, 24));
    std::vector<uint8_t> buffer = plain;
    for (size_t i = 0; i < 3; ++i) {
      // Input and output are the same memory, so the cipher has to be done with a plaintext block
      // before its ciphertext overwrites it, and has to keep the chain across the calls.
      ASSERT_TRUE(pieces.EncryptBuffer(&buffer[24 * i], &buffer[24 * i], 24, c.mode));
    }
    EXPECT_EQ(ToHex(buffer), ToHex(c.expected)) << "mode " << c.mode << " in pieces";

    // SetKey starts the chain again.
    ASSERT_TRUE(pieces.SetKey(key.data(), iv.data(), 24, 24));
    ASSERT_TRUE(pieces.EncryptBuffer(plain.data(), out.data(), 24, c.mode));
    // Only the first 24 bytes are compared; the rest of out still comes from the whole-buffer
    // call.
    EXPECT_EQ(ToHex(out.data(), 24), ToHex(c.expected.data(), 24)) << "mode " << c.mode;
  }

  // ECB, and unknown modes treated as ECB: blocks on their own, the chain unused.
  std::vector<uint8_t> ecb;
  for (size_t i = 0; i < 3; ++i) {
    const auto c = refrijndael::Encrypt(key, block(i));
    ecb.insert(ecb.end(), c.begin(), c.end());
  }
  for (int32_t mode : {0, 3, -1}) {
    Rijndael cipher;
    // An iv is set on purpose: the result has to match blocks encrypted one by one without it.
    ASSERT_TRUE(cipher.SetKey(key.data(), iv.data(), 24, 24));
    std::vector<uint8_t> out(72);
    ASSERT_TRUE(cipher.EncryptBuffer(plain.data(), out.data(), 72, mode));
    EXPECT_EQ(ToHex(out), ToHex(ecb)) << "mode " << mode;
  }
}

// The order of the checks is null key, key length, block length, and the first failure names the
// error. A null key with 20/20 has three faults and reports "Empty key"; a real key with 20/20
// reports the key length.
TEST(Rijndael, SetKeyErrorsInOrderAndKeepThePreviousKey) {
  const auto key = Bytes(32, 3);
  const struct {
    bool withKey;
    int32_t keyLength;
    int32_t blockLength;
    const char* error;
  } cases[] = {
      {false, 16, 16, "Empty key"},
      {false, 20, 20, "Empty key"},
      {true, 20, 16, "Incorrect key length"},
      {true, 20, 20, "Incorrect key length"},
      {true, 0, 16, "Incorrect key length"},
      {true, 16, 20, "Incorrect block length"},
      {true, 32, 64, "Incorrect block length"},
  };
  const auto plain = Bytes(16, 4);
  // The expected block uses the first 16 bytes of key, the ones the valid SetKey in the loop
  // reads.
  const auto expected =
      refrijndael::Encrypt(std::vector<uint8_t>(key.begin(), key.begin() + 16), plain);
  for (const auto& c : cases) {
    Rijndael cipher;
    ASSERT_TRUE(cipher.SetKey(key.data(), nullptr, 16, 16));
    EXPECT_FALSE(
        cipher.SetKey(c.withKey ? key.data() : nullptr, nullptr, c.keyLength, c.blockLength));
    EXPECT_STREQ(cipher.GetError(), c.error) << c.keyLength << "/" << c.blockLength;
    std::vector<uint8_t> out(16);
    // Each rejected SetKey must have checked all its arguments before changing any state, or this
    // encryption would use a half-replaced key or fail.
    ASSERT_TRUE(cipher.EncryptBlock(plain.data(), out.data()));
    EXPECT_EQ(ToHex(out), ToHex(expected)) << "previous key lost";
  }
}

TEST(Rijndael, EncryptErrorsWriteNothing) {
  const auto key = Bytes(24, 5);
  const std::vector<uint8_t> in(48, 0x11);
  std::vector<uint8_t> out(48, 0xEE);

  // An object that was never given a key refuses both calls.
  Rijndael fresh;
  EXPECT_FALSE(fresh.EncryptBlock(in.data(), out.data()));
  EXPECT_STREQ(fresh.GetError(), "Object not Initialized");
  EXPECT_FALSE(fresh.EncryptBuffer(in.data(), out.data(), 48, Rijndael::ECB));
  EXPECT_STREQ(fresh.GetError(), "Object not Initialized");

  // A first SetKey that fails leaves the object uninitialised: a valid key with a bad block length
  // is not kept for later.
  Rijndael bad;
  EXPECT_FALSE(bad.SetKey(key.data(), nullptr, 24, 20));
  EXPECT_FALSE(bad.EncryptBuffer(in.data(), out.data(), 24, Rijndael::ECB));
  EXPECT_STREQ(bad.GetError(), "Object not Initialized");

  Rijndael cipher;
  ASSERT_TRUE(cipher.SetKey(key.data(), nullptr, 24, 24));
  // Zero is refused although it is a multiple of 24. 16 is a valid Rijndael block length but not
  // the one set here, while 40 and 47 hold one block and a part of the next, which must not lead
  // to a partial write.
  for (size_t length : {size_t{0}, size_t{40}, size_t{16}, size_t{47}}) {
    EXPECT_FALSE(cipher.EncryptBuffer(in.data(), out.data(), length, Rijndael::CBC)) << length;
    EXPECT_STREQ(cipher.GetError(), "Data not multiple of Block Size");
  }
  // Covers the refused calls on all three objects, since they share this buffer.
  EXPECT_EQ(out, std::vector<uint8_t>(48, 0xEE));

  // The failed calls left the chain (zeros) alone: CBC of the first block is E(p ^ 0).
  ASSERT_TRUE(cipher.EncryptBuffer(in.data(), out.data(), 24, Rijndael::CBC));
  // A successful call also clears the error text left by the failures before it.
  EXPECT_STREQ(cipher.GetError(), "");
  // XOR with a zero chain changes nothing, so the first CBC block equals the plain encryption of
  // the input. Had a refused call moved the chain on, the two would differ.
  const std::vector<uint8_t> first(in.begin(), in.begin() + 24);
  EXPECT_EQ(ToHex(out.data(), 24), ToHex(refrijndael::Encrypt(key, first)));
}

}  // namespace
