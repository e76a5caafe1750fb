// Text helpers: lower-casing with double-byte characters, amounts with separators, hexadecimal
// text and the reverse byte search.
#include "core/text_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(StrToLower, LowersSingleBytesAndLeavesDoubleByteCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ABC def 123 [Z]", "abc def 123 [z]"},
      {"A\xB0"
       "A"
       "B",
       "a\xB0"
       "Ab"},  // the trail byte 'A' stays upper-case; 'B' after it lowers
      {"\x81Z\x81Z", "\x81Z\x81Z"},
      {"Q\xC7", "q\xC7"},  // a lead byte at the end
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    StrToLower(s.data());
    EXPECT_EQ(s, c.out) << c.in;
    std::string t = c.in;
    StrToLower(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(FormatNumberWithCommas, GroupsThreeDigitsFromTheRight) {
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {123, "123"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {99990000, "99,990,000"},
      {2147483647, "2,147,483,647"},
      {-5, "-5"},
      {-100, "-100"},
      {-1234, "-1,234"},
      {INT32_MIN, "-2,147,483,648"},
  };
  for (const Case& c : cases) {
    char buf[kNumberWithCommasSize];
    EXPECT_STREQ(FormatNumberWithCommas(c.value, buf), c.text) << c.value;
  }
}

TEST(ParseNumberWithCommas, ReadsSeparatedAmounts) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1,000", 1000},
      {"-5", -5},
      {"12", 12},
      {"", 0},
      {"1234", 1234},
      {"12345678901", 123456789},  // only nine digits count
      {"99,999,999,999", 999999999},
      {"-1,000", 1000},  // a long text loses its minus sign
      {"12ab34", 12},    // conversion stops at the first non-digit
      {"1,2,3", 123},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberWithCommas(c.text), c.value) << c.text;
  char buf[kNumberWithCommasSize];
  EXPECT_EQ(ParseNumberWithCommas(FormatNumberWithCommas(987654321, buf)), 987654321);
}

TEST(HexToInt, ReadsDigitsAfterThePrefix) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"0x1F", 31},
      {"0x1G", 16},
      {"0x", 0},
      {"x", 0},
      {"", 0},
      {"##ff", 255},
      {"0xFF808080", 0xFF808080u},
      {"0xabcdef", 0xABCDEF},
      {"0x123456789", 0x23456789u},  // a ninth digit shifts the highest out
  };
  for (const Case& c : cases) EXPECT_EQ(HexToInt(c.text), c.value) << c.text;
}

TEST(FindLastChar, FindsTheLastByte) {
  const char* path = "data\\texture\\a.bmp";
  EXPECT_EQ(FindLastChar(path, '\\'), path + 12);
  EXPECT_EQ(FindLastChar(path, '/'), nullptr);
  EXPECT_EQ(FindLastChar("", 'a'), nullptr);
  const char dbcs[] = "a\x81\\b";  // a trail byte that equals the byte matches
  EXPECT_EQ(FindLastChar(dbcs, '\\'), dbcs + 2);
}

}  // namespace
