// CTextDrawer and CFontCache on the recording font backend: charset codes cut texts into runs
// placed one after another, runs convert by their charset's code page, the face kind follows the
// language kind and service type, and fonts are made once per key.
#include "engine/text_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/client_info.h"
#include "engine/dib_draw_surface.h"
#include "platform/testing/recording_fonts.h"
#include "ui/language/language.h"

namespace {

using plat::testing::RecordingFonts;

// The part of a recorded run that the tests compare. The text is kept as UTF-8, so runs from
// different code pages can be written as plain literals. The defaulted == lets EXPECT_EQ compare
// whole vectors, and operator<< makes a mismatch readable.
struct DrawnRun {
  std::string text;
  int charset;
  int x;
  bool operator==(const DrawnRun&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DrawnRun& r) {
  return os << "[" << r.text << " cs" << r.charset << " x" << r.x << "]";
}

// Code handling and font choice depend on globals, so the fixture puts them back after each test.
// TearDown empties the cache while fonts_ still exists, since members are destroyed only
// afterwards.
class TextDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_fontCache.Clear(); }
  void TearDown() override {
    g_fontCache.Clear();
    g_languageKind = savedLanguageKind_;
    g_multiLanguage = savedMulti_;
    g_clientInfo.m_serviceType = savedService_;
    g_language = savedLanguage_;
  }

  std::vector<DrawnRun> Runs() const {
    std::vector<DrawnRun> out;
    for (const auto& r : fonts_.runs) out.push_back({r.Utf8(), r.charset, r.x});
    return out;
  }

  RecordingFonts fonts_;
  CDibDrawSurface surface_{64, 32};

 private:
  // These initialisers run when the fixture is constructed, before SetUp and the test body, so
  // they hold the values from before the test changed them.
  int32_t savedLanguageKind_ = g_languageKind;
  int32_t savedMulti_ = g_multiLanguage;
  int32_t savedService_ = g_clientInfo.m_serviceType;
  CLanguage* savedLanguage_ = g_language;
};

// Comes to 6: "cd" after "ab" starts at 10 + 2 * 6 = 22, the number written out in the table
// below.
constexpr int N = RecordingFonts::kNarrow;

TEST_F(TextDrawerTest, CharsetCodesCutTheTextIntoRunsPlacedOneAfterAnother) {
  // A code is '|' and two characters read in base 16: "81" is 8 * 16 + 1 = 129, "de" is 13 * 16 +
  // 14 = 222. The code itself takes no width. In the last row the two bytes after "|81" make one
  // wide character, so the next run starts at 16 + 12 = 28.
  struct Case {
    const char* text;
    bool codes;
    bool plain;  // DrawTextPlain instead of DrawText
    std::vector<DrawnRun> runs;
  } cases[] = {
      {"abc|81def", true, false, {{"abc", 0, 10}, {"def", 129, 10 + 3 * N}}},
      {"|A1x", true, false, {{"x", 1, 10}}},  // a capital counts 0
      {"|a1x", true, false, {{"x", 161, 10}}},
      {"abc|8", true, false, {{"abc|8", 0, 10}}},  // second code character missing
      {"ab|81cd", false, false, {{"ab|81cd", 0, 10}}},
      {"ab|81", true, false, {{"ab", 0, 10}}},  // a code at the end draws nothing after it
      {"ab|81cd|86ef", true, false, {{"ab", 0, 10}, {"cd", 129, 22}, {"ef", 134, 34}}},
      {"ab|81cd|86ef", true, true, {{"ab", 0, 10}, {"cd|86ef", 129, 22}}},
      {"ab|81cd|86ef", false, true, {{"ab|81cd|86ef", 0, 10}}},
      // The bytes after a code are converted with that charset's code page.
      {"a|81\xB0\xA1|de\xA1", true, false, {{"a", 0, 10}, {"가", 129, 16}, {"ก", 222, 28}}},
  };
  for (const Case& c : cases) {
    fonts_.runs.clear();
    g_multiLanguage = c.codes;
    CTextDrawer drawer(&surface_);
    drawer.SetFont(1, 12, 0);  // Arial, charset 0
    const int len = static_cast<int>(strlen(c.text));
    // Plain drawing acts on the first code only; a later one such as "|86" is drawn as text.
    if (c.plain)
      drawer.DrawTextPlain(10, 5, c.text, len);
    else
      drawer.DrawText(10, 5, c.text, len);
    EXPECT_EQ(Runs(), c.runs) << c.text << (c.plain ? " plain" : "");
  }
}

TEST_F(TextDrawerTest, ExtentIsThatOfThePlainDrawing) {
  g_multiLanguage = 1;
  CTextDrawer drawer(nullptr);  // measuring needs no surface
  drawer.SetFont(1, 12, 0);
  TextSize size;
  drawer.GetTextExtent("ab|81cd|86ef", 12, &size);
  // The code between the runs adds no width: 2 + 7 characters of 6 make 54.
  EXPECT_EQ(size.cx, 2 * N + 7 * N);  // "ab" then "cd|86ef"
  EXPECT_EQ(size.cy, 12);
  drawer.GetTextExtent("ab\0cd", 5, &size);  // never past the terminating zero
  EXPECT_EQ(size.cx, 2 * N);
  // Width counts converted characters, not bytes. The charset is passed in here and wins over the
  // 0 given to SetFont.
  drawer.GetTextRunExtent("\xB0\xA1", 2, &size, 129);
  EXPECT_EQ(size.cx, RecordingFonts::kWide);  // one wide character
}

TEST_F(TextDrawerTest, FindCharsetCodeLooksOnlyWhereBothCodeCharactersExist) {
  g_multiLanguage = 1;
  // The result is the index of the '|', or the length passed in when no code is found, even if
  // that length runs past the text: "|8" with 10 gives 10. In "||81" the first '|' is not followed
  // by two digits, so the search goes on to index 1. Capitals are found as digits although
  // GetCharsetCode counts them as 0.
  struct Case {
    const char* text;
    int length;
    int expected;
  } cases[] = {
      {"ab|81", 5, 2}, {"ab|81", 4, 4}, {"|8", 2, 2}, {"|", 1, 1},  {"", 0, 0},
      {"|8", 10, 10},  {"a|g1", 4, 4},  {"||81", 4, 1}, {"x|Fa", 4, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindCharsetCode(c.text, c.length), c.expected) << c.text << " " << c.length;
  g_multiLanguage = 0;
  EXPECT_EQ(FindCharsetCode("ab|81", 5), 5);
  // Decoding works with g_multiLanguage at 0 too; only the search depends on it.
  EXPECT_EQ(GetCharsetCode("|81"), 129);
  EXPECT_EQ(GetCharsetCode("|A1"), 1);
  EXPECT_EQ(GetCharsetCode("|a1"), 161);
  EXPECT_EQ(GetCharsetCode("|de"), 222);
  EXPECT_EQ(GetCharsetCode("|FF"), 0);
}

TEST_F(TextDrawerTest, SetFontResolvesKindZeroByLanguageKindAndServiceType) {
  CLanguage turkish;
  turkish.m_userLanguage = 0x041F;
  CLanguage english;
  // Each row gives the globals, the kind and height asked for, then the result. Rows two and three
  // differ only in the user language, which moves face 1 to face 6; the Indonesian row keeps face
  // 8 even with Turkish. Resolving kind 0 can also raise the height, as from 12 to 15 for Thai.
  struct Case {
    int languageKind, service;
    CLanguage* language;
    int kind, height;
    int faceKind, faceHeight, charset;
  } cases[] = {
      {5, SERVICE_THAI, &english, 0, 12, 5, 15, 222},
      {1, SERVICE_AMERICA, &english, 0, 12, 1, 15, 0},
      {1, SERVICE_AMERICA, &turkish, 0, 12, 6, 15, 162},
      {1, SERVICE_INDONESIA, &turkish, 0, 12, 8, 14, 0},
      {1, SERVICE_RUSSIA, &english, 0, 12, 9, 15, 204},
      {2, SERVICE_JAPAN, &english, 0, 12, 2, 12, 128},
      {3, SERVICE_CHINA, &english, 0, 12, 3, 12, 134},
      {4, SERVICE_TAIWAN, &english, 0, 12, 4, 12, 136},
      {6, SERVICE_BRAZIL, &english, 0, 12, 7, 13, 0},
      {6, SERVICE_FRANCE, &english, 0, 12, 7, 13, 0},
      {6, SERVICE_GERMANY, &english, 0, 12, 7, 15, 0},
      {7, SERVICE_VIETNAM, &english, 0, 12, 10, 15, 163},
      {11, SERVICE_UAE, &english, 0, 12, 11, 15, 178},
      {0, SERVICE_KOREA, &english, 0, 12, 0, 12, 129},
      {9, SERVICE_AMERICA, &english, 0, 12, 0, 12, 129},
      {5, SERVICE_THAI, &english, 3, 12, 3, 12, 134},    // a kind other than 0 stays
      {0, SERVICE_KOREA, &english, 24, 12, 24, 12, 129},  // embedded kinds: Hangul
      {5, SERVICE_THAI, &english, 24, 12, 24, 12, 129},   // also with other language kinds
  };
  for (const Case& c : cases) {
    g_languageKind = c.languageKind;
    g_clientInfo.m_serviceType = c.service;
    // Points the global at a local of this test, so TearDown has to put the saved pointer back.
    g_language = c.language;
    CTextDrawer drawer(nullptr);
    drawer.SetFont(c.kind, c.height, 1);
    EXPECT_EQ(drawer.GetFaceKind(), c.faceKind) << c.languageKind << "/" << c.service;
    EXPECT_EQ(drawer.GetHeight(), c.faceHeight) << c.languageKind << "/" << c.service;
    EXPECT_EQ(drawer.GetCharset(), c.charset) << c.languageKind << "/" << c.service;
    EXPECT_TRUE(drawer.GetBold());
  }
}

TEST_F(TextDrawerTest, CacheMakesOneFontPerKeyAndKeepsTheListSorted) {
  FontHandle a = g_fontCache.GetFont(0, 12, 129, false);
  EXPECT_EQ(g_fontCache.GetFont(0, 12, 129, false), a);
  FontHandle bold = g_fontCache.GetFont(0, 12, 129, true);
  EXPECT_NE(bold, a);
  // Three requests made two fonts: boldness is part of the key, and the repeated request created
  // nothing.
  EXPECT_EQ(fonts_.created.size(), 2u);
  EXPECT_EQ(fonts_.created[0].weight, 400);
  EXPECT_EQ(fonts_.created[1].weight, 700);
  EXPECT_EQ(fonts_.created[0].quality, 3);
  EXPECT_EQ(fonts_.created[0].face, "굴림");

  // These arrive out of key order: appending alone would leave kind 5 ahead of kind 0.
  g_fontCache.GetFont(5, 12, 222, false);
  g_fontCache.GetFont(0, 10, 129, false);
  g_fontCache.GetFont(0, 12, 0, false);
  std::vector<std::tuple<int, int, int>> order;
  for (const auto& e : g_fontCache.GetEntries()) order.emplace_back(e.kind, e.height, e.charset);
  // The tuples leave out boldness, so the normal and bold fonts give equal neighbours, which
  // is_sorted accepts.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(order.size(), 5u);
}

TEST_F(TextDrawerTest, FaceIsTheFirstInstalledNameOrTheSystemChoice) {
  struct Case {
    std::set<std::string> installed;
    const char* face;
  } cases[] = {
      {{"굴림", "Gulim"}, "굴림"},
      {{"gulim"}, "Gulim"},  // compared without regard to case
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Without emptying the cache, the later cases would get the font already made and created
    // would stay empty.
    g_fontCache.Clear();
    fonts_.created.clear();
    fonts_.installed = c.installed;
    g_fontCache.GetFont(0, 12, 129, false);
    ASSERT_EQ(fonts_.created.size(), 1u);
    EXPECT_EQ(fonts_.created[0].face, c.face);
    EXPECT_EQ(fonts_.created[0].charset, 129);
  }
}

TEST_F(TextDrawerTest, EmbeddedKindsAreMadeAtHeightMinus13WhateverIsAsked) {
  FontHandle f = g_fontCache.GetFont(26, 20, 129, true);
  ASSERT_EQ(fonts_.created.size(), 1u);
  const plat::font::LogFont& lf = fonts_.created[0];
  EXPECT_EQ(lf.height, -13);
  EXPECT_EQ(lf.face, "RixKid_10.eot");
  EXPECT_EQ(lf.weight, 400);  // bold ignored
  EXPECT_EQ(lf.charset, 1);
  EXPECT_EQ(lf.outPrecision, 6);
  EXPECT_EQ(lf.quality, 2);
  EXPECT_EQ(f, g_fontCache.GetFont(26, 20, 129, true));
  EXPECT_STREQ(GetEmbeddedFaceName(22), "RixNHCgogo_10.eot");
  EXPECT_STREQ(GetEmbeddedFaceName(29), "RixNHCgogo_10.eot");
}

TEST_F(TextDrawerTest, DrawsOnlyWithTheSurfacesContextAndInTheTextColour) {
  g_multiLanguage = 0;
  {
    CTextDrawer drawer(&surface_);
    EXPECT_TRUE(drawer.HasDC());
    // The low byte is red, as in a Windows COLORREF.
    drawer.SetTextColor(0x0000FF);
    drawer.DrawText(3, 4, "hi", 2);
  }
  ASSERT_EQ(fonts_.runs.size(), 1u);
  EXPECT_EQ(fonts_.runs[0].colorRef, 0x0000FFu);
  EXPECT_EQ(fonts_.runs[0].y, 4);
  EXPECT_TRUE(surface_.IsDirty());

  CTextDrawer none(nullptr);
  EXPECT_FALSE(none.HasDC());
  none.DrawText(0, 0, "hi", 2);
  EXPECT_EQ(fonts_.runs.size(), 1u);
}

}  // namespace
