// The Chinese object's phonetic key display, in both Chinese code pages.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "ui/language/language.h"

namespace {

std::string Cells(const char* utf8, uint32_t cp) { return plat::codepage::Utf8ToCp(utf8, cp); }

// Both Chinese services show the symbols as code-page-950 bytes.
TEST(ChinesePhonetic, KeysFillTheirCellsAndReplaceTheirClass) {
  for (int32_t cp : {950, 936}) {
    SCOPED_TRACE(cp);
    CLanguageChinese lang;
    lang.m_codePage = cp;
    EXPECT_EQ(std::string(lang.GetCompString()), "\xA1\x40\xA1\x40\xA1\x40\xA1\x40");
    for (uint32_t key : {'1', 'U', '0', '3'}) lang.OnImeKey(key);
    EXPECT_EQ(std::string(lang.GetCompString()), "\xA3\x74\xA4\x40\xA3\xB3\xA3\xBE");
    EXPECT_EQ(lang.GetCompLength(), 4);
    lang.OnImeKey('2');  // another initial replaces ㄅ by ㄉ
    EXPECT_EQ(std::string(lang.GetCompString()), Cells("ㄉ一ㄢˇ", 950));
    for (uint32_t key : {uint32_t{'L'}, 189u, 191u}) lang.OnImeKey(key);  // finals: the last one stays
    EXPECT_EQ(std::string(lang.GetCompString()), Cells("ㄉ一ㄥˇ", 950));
  }
}

TEST(ChinesePhonetic, BackspaceNonPhoneticKeysAndCompositionUpdates) {
  CLanguageChinese lang;
  lang.m_codePage = 950;
  const std::string blanks = "\xA1\x40\xA1\x40\xA1\x40\xA1\x40";
  lang.OnImeKey(8);  // an empty list stays empty
  EXPECT_EQ(std::string(lang.GetCompString()), blanks);
  EXPECT_EQ(lang.GetCompLength(), 0);
  lang.OnImeKey(0x70);  // F1 has no phonetic class: nothing shown
  EXPECT_EQ(lang.GetCompLength(), 0);
  lang.OnImeKey('Q');
  lang.OnImeKey(0x71);  // replaces F1 (same class 4)
  EXPECT_EQ(lang.m_phoneticKeys, (std::vector<uint8_t>{'Q', 0x71}));
  lang.OnCompositionChanged();  // the last key has no class: the list empties
  EXPECT_TRUE(lang.m_phoneticKeys.empty());
  lang.OnImeKey('Q');
  lang.OnImeKey('8');
  lang.OnCompositionChanged();  // only the last key stays
  EXPECT_EQ(lang.m_phoneticKeys, (std::vector<uint8_t>{'8'}));
  lang.OnImeKey(8);
  EXPECT_TRUE(lang.m_phoneticKeys.empty());
  lang.OnImeKey('Q');
  lang.OnEndComposition();
  EXPECT_TRUE(lang.m_phoneticKeys.empty());
}

}  // namespace

#include "platform/ime.h"

namespace {

TEST(ChinesePhonetic, TrailingFullWidthSpaceOfTheCompositionIsDropped) {
  struct Case {
    std::u16string comp;
    std::string expect;
  };
  const Case cases[] = {
      {u"\u4E2D\u3000", "\xA4\xA4"},  // 中 and the filler
      {u"\u3000", "\xA1\x40"},        // two bytes only: kept
      {u"\u4E2D", "\xA4\xA4"},
  };
  CLanguageChinese lang;
  lang.m_codePage = 950;
  auto* window = reinterpret_cast<plat::win::Window*>(&lang);
  lang.m_imeWindow = window;
  for (const Case& c : cases) {
    plat::ime::Get(window)->comp = c.comp;
    lang.UpdateCompString();
    EXPECT_EQ(lang.m_compString, c.expect);
  }
  *plat::ime::Get(window) = plat::ime::Context();
}

}  // namespace
