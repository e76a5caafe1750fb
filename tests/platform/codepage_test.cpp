// Code-page conversions: round trips through UTF-8 and UTF-16 for the services' code pages, and
// refusal of invalid bytes and unknown code pages.
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace plat::codepage;

TEST(CodepageTest, RoundTripsForEveryServiceCodePage) {
  struct Case {
    uint32_t codePage;
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {949, "가나 abc", "\xB0\xA1\xB3\xAA abc"},
      {932, "日本", "\x93\xFA\x96\x7B"},
      {936, "中文", "\xD6\xD0\xCE\xC4"},
      {950, "中文", "\xA4\xA4\xA4\xE5"},
      {874, "ก", "\xA1"},
      {1252, "é€", "\xE9\x80"},
      {1251, "Ж", "\xC6"},
      {1145, "A1", "\xC1\xF1"},  // EBCDIC
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IsSupported(c.codePage)) << c.codePage;
    std::string bytes, utf8;
    ASSERT_TRUE(FromUtf8(c.codePage, c.utf8, &bytes)) << c.codePage;
    EXPECT_EQ(bytes, c.bytes) << c.codePage;
    ASSERT_TRUE(ToUtf8(c.codePage, bytes, &utf8));
    EXPECT_EQ(utf8, c.utf8);
    std::u16string wide;
    ASSERT_TRUE(ToUtf16(c.codePage, bytes, &wide));
    std::string again;
    ASSERT_TRUE(FromUtf16(c.codePage, wide, &again));
    EXPECT_EQ(again, bytes);
  }
}

TEST(CodepageTest, InvalidInputAndUnknownCodePagesFail) {
  std::string out = "stale";
  EXPECT_FALSE(ToUtf8(949, "\xB0", &out));  // a lead byte without its trail byte
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(FromUtf8(1252, "가", &out));  // no form in the code page
  EXPECT_FALSE(ToUtf8(12345, "abc", &out));
  EXPECT_EQ(IconvName(12345), nullptr);
  EXPECT_STREQ(IconvName(1145), "IBM1145");
  // Code page 0 is the ANSI code page (1252 by default); the default code page is 949.
  EXPECT_STREQ(IconvName(kAnsi), "CP1252");
  EXPECT_EQ(DefaultCodePage(), 949u);
  // The convenience forms keep the input when it cannot be converted.
  EXPECT_EQ(CpToUtf8("\xB0\xA1"), "가");
  EXPECT_EQ(Utf8ToCp("가"), "\xB0\xA1");
  EXPECT_EQ(CpToUtf8("\xB0"), "\xB0");
}

TEST(CodepageTest, ReplacingConversionKeepsTheValidCharactersAroundBadBytes) {
  struct Case {
    uint32_t codePage;
    const char* bytes;
    const char16_t* expected;
  } cases[] = {
      {949, "\xB0\xA1" "ab", u"가ab"},       // valid: converted whole
      {949, "a\x81", u"a?"},                // lead byte at the end
      {949, "\xFF" "b\xB0\xA1", u"?b가"},    // byte that starts nothing
      {932, "\xB1\x93\xFA", u"ｱ日"},          // single-byte katakana beside a pair
      {99999, "ab", u"??"},                 // unknown code page
  };
  for (const Case& c : cases) {
    std::u16string out;
    ToUtf16Replacing(c.codePage, c.bytes, &out);
    EXPECT_EQ(out, c.expected) << c.codePage << " " << c.bytes;
  }
}

// Diagnostics reach stderr as UTF-8: Korean file names and texts (code page 949) are read as
// such, texts of the service's code page by that code page, UTF-8 stays, and a byte nothing reads
// is spelled out rather than written raw.
TEST(CodepageTest, DiagnosticsAreWrittenAsUtf8) {
  const uint32_t saved = DefaultCodePage();
  SetDefaultCodePage(1252);
  const struct {
    std::string in, out;
  } cases[] = {
      {"Spr :: Cannot find File : plain.spr", "Spr :: Cannot find File : plain.spr"},
      {"sprite\\\xC0\xCC\xC6\xD1\xC6\xAE.spr", "sprite\\이팩트.spr"},
      {"already UTF-8: 이팩트", "already UTF-8: 이팩트"},
      {"caf\xE9 au lait", "café au lait"},
  };
  for (const auto& c : cases) EXPECT_EQ(DiagnosticToUtf8(c.in), c.out) << c.in;
  // Neither 949 nor the service's 874 reads 0xFF after 'x'.
  SetDefaultCodePage(874);
  EXPECT_EQ(DiagnosticToUtf8("x\xFFy"), "x\\xFFy");
  SetDefaultCodePage(saved);
}
