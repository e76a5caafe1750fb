// EncryptPassword and its key material: the missing key, the 24-byte login field against the
// reference cipher, the hexadecimal settings.
#include "core/crypto/password_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/rijndael_reference.h"
#include "core/test_hex.h"
#include "platform/settings.h"

namespace {

using qftest::FromHex;
using qftest::ToHex;

constexpr char kKeyHex[] = "00112233445566778899aabbccddeeff";
constexpr char kChainHex[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

class PasswordCipher : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPasswordCipherSettings();
    plat::UseSettingsStore(&store_);
  }
  void TearDown() override {
    plat::UseSettingsStore(nullptr);
    ClearPasswordCipherSettings();
  }

  // The password as the login holds it: text, terminating zero, zeros to 24 bytes.
  static std::vector<uint8_t> Field(const char* text) {
    std::vector<uint8_t> field(24, 0);
    std::memcpy(field.data(), text, std::strlen(text));
    return field;
  }

  plat::SettingsStore store_;  // empty: the deployment has set nothing
};

TEST_F(PasswordCipher, MissingKeyMakesEncryptedLoginUnusable) {
  EXPECT_FALSE(HasPasswordCipherSettings());
  const auto field = Field("secret");
  std::vector<uint8_t> out(24, 0xAA);
  const char* error = nullptr;
  EXPECT_FALSE(EncryptPassword(field.data(), out.data(), 24, &error));
  ASSERT_NE(error, nullptr);
  EXPECT_NE(std::strstr(error, "PasswordKey"), nullptr) << error;
  EXPECT_NE(std::strstr(error, "Software\\Brannox Soft\\Quillfen"), nullptr) << error;
  EXPECT_EQ(out, std::vector<uint8_t>(24, 0xAA));
}

// The key of a field of n bytes is the first n bytes of key then chain; one block in ECB.
TEST_F(PasswordCipher, FieldIsOneBlockUnderTheLeadingKeyMaterial) {
  ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, kChainHex));
  const std::vector<uint8_t> material = FromHex(std::string(kKeyHex) + kChainHex);
  for (int32_t length : {16, 24, 32}) {
    std::vector<uint8_t> field(static_cast<size_t>(length), 0);
    std::memcpy(field.data(), "hunter2", 7);
    std::vector<uint8_t> out(field.size());
    const char* error = nullptr;
    ASSERT_TRUE(EncryptPassword(field.data(), out.data(), length, &error)) << error;
    const std::vector<uint8_t> key(material.begin(), material.begin() + length);
    EXPECT_EQ(ToHex(out), ToHex(refrijndael::Encrypt(key, field))) << "length " << length;
  }
}

TEST_F(PasswordCipher, LoginFieldIsDeterministicAndCoversAllBytes) {
  ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, kChainHex));
  auto encrypt = [](const std::vector<uint8_t>& field) {
    std::vector<uint8_t> out(24);
    EXPECT_TRUE(EncryptPassword(field.data(), out.data(), 24));
    return ToHex(out);
  };
  const auto a = Field("password");
  auto b = a;
  b[20] = 0x01;  // after the terminating zero
  const std::string first = encrypt(a);
  EXPECT_EQ(encrypt(a), first);
  EXPECT_NE(encrypt(a), encrypt(b));

  // Encrypting in place works too.
  auto inPlace = a;
  ASSERT_TRUE(EncryptPassword(inPlace.data(), inPlace.data(), 24));
  EXPECT_EQ(ToHex(inPlace), encrypt(a));

  // The first 8 bytes of the chain end the 24-byte key; the other 8 take no part.
  ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, "ffffffffffffffff0000000000000000"));
  const std::string otherChain = encrypt(a);
  ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, "ffffffffffffffff1111111111111111"));
  EXPECT_EQ(encrypt(a), otherChain);
  EXPECT_NE(otherChain, first);
}

TEST_F(PasswordCipher, LengthsOtherThanBlockSizesAreRefused) {
  ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, kChainHex));
  uint8_t in[40] = {};
  for (int32_t length : {0, 20, 40, -24}) {
    uint8_t out[40];
    std::memset(out, 0x5A, sizeof(out));
    const char* error = nullptr;
    EXPECT_FALSE(EncryptPassword(in, out, length, &error)) << length;
    EXPECT_STREQ(error, "Incorrect key length");
    EXPECT_EQ(out[0], 0x5A);
  }
}

TEST_F(PasswordCipher, HexSettingsAreCheckedBeforeUse) {
  const struct {
    const char* key;
    const char* chain;
    const char* error;
  } bad[] = {
      {"00112233445566778899aabbccddeef", kChainHex, "PasswordKey is not 32 hexadecimal digits"},
      {"00112233445566778899aabbccddeeffaa", kChainHex, "PasswordKey is not 32 hexadecimal digits"},
      {"0011223344556677889xaabbccddeeff", kChainHex, "PasswordKey is not 32 hexadecimal digits"},
      {"", kChainHex, "PasswordKey is not 32 hexadecimal digits"},
      {kKeyHex, "0f1e2d3c4b5a6978 796a5b4c3d2e1f0", "PasswordChain is not 32 hexadecimal digits"},
      {kKeyHex, "", "PasswordChain is not 32 hexadecimal digits"},
  };
  for (const auto& c : bad) {
    const char* error = nullptr;
    EXPECT_FALSE(SetPasswordCipherSettingsHex(c.key, c.chain, &error)) << c.key << " " << c.chain;
    EXPECT_STREQ(error, c.error);
    EXPECT_FALSE(HasPasswordCipherSettings());
  }

  // Upper and lower case digits give the same bytes as the byte setter.
  ASSERT_TRUE(SetPasswordCipherSettingsHex("00112233445566778899AABBCCDDEEFF", kChainHex));
  const auto field = Field("abc");
  uint8_t viaHex[24], viaBytes[24];
  ASSERT_TRUE(EncryptPassword(field.data(), viaHex, 24));
  const auto key = FromHex(kKeyHex), chain = FromHex(kChainHex);
  SetPasswordCipherSettings(key.data(), chain.data());
  ASSERT_TRUE(EncryptPassword(field.data(), viaBytes, 24));
  EXPECT_EQ(ToHex(viaHex, 24), ToHex(viaBytes, 24));

  // A malformed value later leaves the working settings alone; Clear removes them.
  EXPECT_FALSE(SetPasswordCipherSettingsHex("zz", kChainHex));
  EXPECT_TRUE(HasPasswordCipherSettings());
  ClearPasswordCipherSettings();
  EXPECT_FALSE(EncryptPassword(field.data(), viaBytes, 24));
}

// The loader against the in-memory settings store.
class PasswordCipherSettingsStore : public PasswordCipher {
 protected:
  void Write(const char* name, const char* text) {
    auto key = plat::SettingsKey::Create(kPasswordSettingsKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetString(name, text));
  }
};

TEST_F(PasswordCipherSettingsStore, LoadsBothValues) {
  Write("PASSWORDKEY", kKeyHex);  // value names are case-insensitive
  Write(kPasswordChainValue, kChainHex);
  const char* error = nullptr;
  ASSERT_TRUE(LoadPasswordCipherSettings(&error)) << error;
  EXPECT_TRUE(HasPasswordCipherSettings());

  const auto field = Field("abc");
  uint8_t loaded[24], direct[24];
  ASSERT_TRUE(EncryptPassword(field.data(), loaded, 24));
  ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, kChainHex));
  ASSERT_TRUE(EncryptPassword(field.data(), direct, 24));
  EXPECT_EQ(ToHex(loaded, 24), ToHex(direct, 24));

  // With nothing set, EncryptPassword reads the store itself.
  ClearPasswordCipherSettings();
  uint8_t lazy[24];
  ASSERT_TRUE(EncryptPassword(field.data(), lazy, 24));
  EXPECT_EQ(ToHex(lazy, 24), ToHex(direct, 24));
}

TEST_F(PasswordCipherSettingsStore, MissingOrMalformedValuesLeaveLoginUnusable) {
  const struct {
    const char* name;
    const char* key;    // null: value absent
    const char* chain;  // null: value absent
    const char* error;  // a part of the expected text
  } cases[] = {
      {"no values", nullptr, nullptr, "not configured"},
      {"no chain", kKeyHex, nullptr, "not configured"},
      {"no key", nullptr, kChainHex, "not configured"},
      {"short key", "0011", kChainHex, "PasswordKey is not 32"},
      {"empty key", "", kChainHex, "PasswordKey is not 32"},
      {"long chain", kKeyHex, "0f1e2d3c4b5a69788796a5b4c3d2e1f0aa", "PasswordChain is not 32"},
      {"far too long key", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
       kChainHex, "PasswordKey is not 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::SettingsStore store;
    plat::UseSettingsStore(&store);
    if (c.key || c.chain) {
      auto key = plat::SettingsKey::Create(kPasswordSettingsKey);
      ASSERT_TRUE(key);
      if (c.key) {
        ASSERT_TRUE(key->SetString(kPasswordKeyValue, c.key));
      }
      if (c.chain) {
        ASSERT_TRUE(key->SetString(kPasswordChainValue, c.chain));
      }
    }
    // Settings from before are dropped, not kept as a silent fallback.
    ASSERT_TRUE(SetPasswordCipherSettingsHex(kKeyHex, kChainHex));
    const char* error = nullptr;
    EXPECT_FALSE(LoadPasswordCipherSettings(&error));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::strstr(error, c.error), nullptr) << error;
    EXPECT_FALSE(HasPasswordCipherSettings());
    plat::UseSettingsStore(&store_);
  }

  // A value of another type counts as missing.
  auto key = plat::SettingsKey::Create(kPasswordSettingsKey);
  ASSERT_TRUE(key);
  const auto bytes = FromHex(kKeyHex);
  ASSERT_TRUE(key->SetBinary(kPasswordKeyValue, bytes.data(), 16));
  ASSERT_TRUE(key->SetString(kPasswordChainValue, kChainHex));
  const char* error = nullptr;
  EXPECT_FALSE(LoadPasswordCipherSettings(&error));
  EXPECT_NE(std::strstr(error, "not configured"), nullptr) << error;
}

}  // namespace
