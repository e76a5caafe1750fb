// HashedName: the hash of signed bytes, A-Z-only lower-casing, the hash-first order and refusal of
// over-long names.
#include "core/hashed_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(HashedNameTest, HashAndLowerCasing) {
  struct Case {
    const char* text;
    const char* lowered;
    uint32_t hash;
  } cases[] = {
      {"", "", 5381u},
      {"a", "a", 5381u * 33 + 97},
      {"A", "a", 5381u * 33 + 97},
      // 0xB0 counts as -80; double-byte characters keep both bytes, even an 'A'-'Z' trail byte
      // would be folded (here 0xC7 0xD1 stays as it is).
      {"\xB0", "\xB0", 5381u * 33 - 80},
      {"DATA\\\xC7\xD1Z.BMP", "data\\\xC7\xD1z.bmp", 0},
      {"\xC0\xC9", "\xC0\xC9", (5381u * 33 - 64) * 33 - 55},
  };
  for (const Case& c : cases) {
    HashedName n;
    ASSERT_TRUE(n.Set(c.text)) << c.text;
    EXPECT_STREQ(n.name, c.lowered);
    if (c.hash) {
      EXPECT_EQ(n.hash, c.hash) << c.text;
    }
    EXPECT_EQ(n.hash, HashedName::Hash(c.lowered, std::strlen(c.lowered)));
  }
}

TEST(HashedNameTest, OrderIsHashFirstThenBytes) {
  HashedName a, b;
  // "a~" and "b]" share a hash (97 * 33 + 126 == 98 * 33 + 93): the bytes decide.
  a.Set("a~");
  b.Set("b]");
  ASSERT_EQ(a.hash, b.hash);
  EXPECT_TRUE(HashedName::Less(a, b));
  EXPECT_FALSE(HashedName::Less(b, a));
  EXPECT_FALSE(a == b);
  // "texture" hashes to 0xD9794596 and "zz" to 0x00597A79: unsigned order puts "zz" first,
  // against both the alphabet and a signed comparison.
  HashedName texture, zz;
  texture.Set("texture");
  zz.Set("zz");
  ASSERT_EQ(texture.hash, 0xD9794596u);
  EXPECT_TRUE(HashedName::Less(zz, texture));
  EXPECT_FALSE(HashedName::Less(texture, zz));
  HashedName upper;
  upper.Set("A~");
  EXPECT_TRUE(upper == a);
}

TEST(HashedNameTest, OverLongNamesAreRefused) {
  HashedName n;
  std::string fits(HashedName::kMaxLength, 'x');
  EXPECT_TRUE(n.Set(fits.c_str()));
  EXPECT_EQ(std::strlen(n.name), HashedName::kMaxLength);
  std::string tooLong(HashedName::kMaxLength + 1, 'x');
  EXPECT_FALSE(n.Set(tooLong.c_str()));
  EXPECT_STREQ(n.name, "");
  EXPECT_EQ(n.hash, 5381u);
}
