// The text-entry object: editing keys and characters over single- and double-byte text, the
// clipboard, caret moves, composition messages, candidate lists, code-page conversion and the
// language folder and charset tags.
#include "ui/language/language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/client_info.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/ime.h"
#include "platform/window.h"

namespace {

using namespace plat::win;

// Keys that FakeKeyDown reports as held. SetUp empties it, so a modifier held by one test cannot
// leak into the next; within a test it stays in force until it is assigned again.
std::set<uint32_t> g_held;
bool FakeKeyDown(uint32_t vk) { return g_held.count(vk) != 0; }

std::string Cp(const char* utf8, uint32_t cp) { return plat::codepage::Utf8ToCp(utf8, cp); }

// Runs one text object with a faked keyboard state and code page 949, so Korean letters take two
// bytes and every expected offset counts bytes, not characters.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_held.clear();
    lang.m_isKeyDown = FakeKeyDown;
    lang.m_codePage = 949;
  }
  // Replaces the whole state. CancelComposition has to come first because it also drops the text
  // left by an earlier load; without it InsertText would add to the previous row's result. The
  // selection is set last, since inserting moves the caret.
  void Load(const std::string& text, int anchor, int caret) {
    lang.CancelComposition();
    lang.InsertText(text);
    lang.SetSelection(anchor, caret);
  }
  // Compares text and both selection ends; an equal anchor and caret mean that nothing is
  // selected.
  void Expect(const std::string& text, int anchor, int caret) {
    EXPECT_EQ(lang.m_text, text);
    EXPECT_EQ(lang.m_anchor, anchor);
    EXPECT_EQ(lang.m_caret, caret);
  }
  CLanguage lang;
};

// One row of the key table: the state before, one key or character, and the state after. Offsets
// count CP949 bytes, so the end of "ab가" is 4 and one step left from there lands on 2.
struct KeyCase {
  const char* name;
  const char* text;  // UTF-8, converted to CP949
  int anchor, caret;
  std::set<uint32_t> held;
  uint32_t vk;  // 0: `ch` is a character
  uint32_t ch;
  const char* expectText;
  int expectAnchor, expectCaret;
};

// 가 and 나 are two bytes each in CP949.
const KeyCase kKeyCases[] = {
    {"home", "ab가", 4, 4, {}, kVkHome, 0, "ab가", 0, 0},
    {"end", "ab가", 0, 0, {}, kVkEnd, 0, "ab가", 4, 4},
    {"left over a double-byte character", "ab가", 4, 4, {}, kVkLeft, 0, "ab가", 2, 2},
    {"left collapses a selection to one before the caret",
     "abcd",
     1,
     3,
     {},
     kVkLeft,
     0,
     "abcd",
     2,
     2},
    {"left at 0 sets the anchor", "abcd", 2, 0, {}, kVkLeft, 0, "abcd", 0, 0},
    {"right over a double-byte character", "가나", 0, 0, {}, kVkRight, 0, "가나", 2, 2},
    {"right at the end", "ab", 0, 2, {}, kVkRight, 0, "ab", 2, 2},
    {"shift+left keeps the anchor", "ab가", 4, 4, {kVkShift}, kVkLeft, 0, "ab가", 4, 2},
    {"shift+home", "abc", 2, 2, {kVkShift}, kVkHome, 0, "abc", 2, 0},
    {"shift+end", "abc", 1, 1, {kVkShift}, kVkEnd, 0, "abc", 1, 3},
    {"ctrl+shift+left acts as shift+left",
     "abc",
     3,
     3,
     {kVkShift, kVkControl},
     kVkLeft,
     0,
     "abc",
     3,
     2},
    {"delete a double-byte character", "가나", 0, 0, {}, kVkDelete, 0, "나", 0, 0},
    {"delete at the end changes nothing", "ab", 2, 2, {}, kVkDelete, 0, "ab", 2, 2},
    {"delete a selection", "abcd", 1, 3, {}, kVkDelete, 0, "ad", 1, 1},
    {"backspace over a double-byte character", "a가", 3, 3, {}, 0, 8, "a", 1, 1},
    {"backspace with a selection at caret 0", "abcd", 2, 0, {}, 0, 8, "cd", 0, 0},
    {"backspace at 0", "ab", 0, 0, {}, 0, 8, "ab", 0, 0},
    {"return is ignored", "ab", 1, 1, {}, 0, 13, "ab", 1, 1},
    {"other controls are ignored", "ab", 1, 1, {}, 0, 3, "ab", 1, 1},
    {"a letter replaces the selection", "abcd", 0, 4, {}, 0, 'A', "A", 1, 1},
    {"a double-byte character goes in low byte first", "ab", 1, 1, {}, 0, 0xA1B0, "a가b", 3, 3},
};

// Plays each row on the same object. In the last row 0xA1B0 is stored as byte 0xB0, then 0xA1,
// which is 가, so the caret goes from 1 to 3.
TEST_F(LanguageTest, KeysAndCharacters) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    Load(Cp(c.text, 949), c.anchor, c.caret);
    // Assigned whole for each row, so a row with an empty set also releases the modifiers of the
    // row before.
    g_held = c.held;
    // Delete, Home, End and the arrows arrive as virtual keys, while Backspace (8) and Return (13)
    // arrive as characters and so take the OnChar path.
    if (c.vk)
      lang.OnKeyDown(c.vk, 0);
    else
      lang.OnChar(c.ch, 0);
    Expect(Cp(c.expectText, 949), c.expectAnchor, c.expectCaret);
  }
}

TEST_F(LanguageTest, CopyCutAndPaste) {
  // The anchor lies after the caret, a selection made backwards; it still covers bytes 2 and 3,
  // "cd", in text order.
  Load("abcdef", 4, 2);
  g_held = {kVkControl};
  lang.OnKeyDown('C', 0);
  EXPECT_EQ(plat::clip::GetText(949).value_or(""), "cd");
  // In password mode the clipboard gets one asterisk for each of the two selected letters, never
  // the text itself.
  lang.SetPasswordMode(true);
  lang.OnKeyDown('C', 0);
  EXPECT_EQ(plat::clip::GetText(949).value_or(""), "**");
  lang.SetPasswordMode(false);

  // Ctrl is still held from above. The cut removes "cd" and leaves both selection ends at 2, where
  // the two pastes then go in: 2 + 2 + 2 puts the caret at 6.
  lang.OnKeyDown('X', 0);  // cut
  Expect("abef", 2, 2);
  EXPECT_EQ(plat::clip::GetText(949).value_or(""), "cd");
  lang.OnKeyDown('V', 0);
  lang.OnKeyDown('V', 0);
  Expect("abcdcdef", 6, 6);

  g_held = {kVkControl, kVkShift};  // with Shift the Ctrl keys are not recognised
  lang.OnKeyDown('V', 0);
  Expect("abcdcdef", 6, 6);
  g_held = {kVkShift};
  lang.OnKeyDown(kVkInsert, 0);  // Shift+Insert pastes
  // The refused Ctrl+Shift+V left the clipboard alone, so "cd" goes in at 6 and the caret ends at
  // 8.
  Expect("abcdcdcdef", 8, 8);
  lang.SetSelection(0, 2);
  lang.OnKeyDown(kVkDelete, 0);  // Shift+Delete cuts
  Expect("cdcdcdef", 0, 0);
  EXPECT_EQ(plat::clip::GetText(949).value_or(""), "ab");

  // An empty selection copies nothing.
  g_held = {kVkControl};
  // The cut left anchor and caret both at 0. Copying now must not overwrite the clipboard with an
  // empty string, so "ab" stays.
  lang.OnKeyDown('C', 0);
  EXPECT_EQ(plat::clip::GetText(949).value_or(""), "ab");
}

TEST_F(LanguageTest, ClipboardConvertsThroughTheObjectsCodePage) {
  // The desktop holds UTF-8; the object's bytes are CP949 (or 1252 for an EBCDIC service).
  const std::string korean = Cp("한글", 949);
  // Two bytes per syllable; if the conversion gave another length, the selection 0 to 4 below
  // would not cover the text.
  ASSERT_EQ(korean.size(), 4u);
  Load(korean, 0, 4);
  g_held = {kVkControl};
  lang.OnKeyDown('C', 0);
  EXPECT_EQ(plat::clip::GetText(949).value_or(""), korean);
}

TEST_F(LanguageTest, MoveCaretByBytes) {
  Load("abcdef", 3, 3);
  lang.MoveCaretLeft(2);
  Expect("abcdef", 1, 1);
  // From 1, five bytes left would be -4. The move is refused as a whole, not shortened to 0,
  // unlike SetSelection, which clamps -5 to 0 and 99 to 6.
  lang.MoveCaretLeft(5);  // would leave the text: stays
  Expect("abcdef", 1, 1);
  g_held = {kVkShift};
  lang.MoveCaretRight(4);  // Shift keeps the selection
  Expect("abcdef", 1, 5);
  g_held.clear();
  lang.SetSelection(6, 6);
  lang.MoveCaretRight(1);  // at the end nothing happens
  Expect("abcdef", 6, 6);
  lang.SetSelection(-5, 99);  // clamped
  Expect("abcdef", 0, 6);
}

TEST_F(LanguageTest, CharPrevRescansFromTheStart) {
  // 0xB0 0xA1 is 가; the trail byte 0xA1 would be a lead byte if looked at alone.
  lang.m_text = "\xB0\xA1\xB0\xA1";
  // Stepping from 0 visits 0, 2 and 4, so the character before 4 starts at 2. Going back a single
  // byte would give 3, in the middle of 가.
  EXPECT_EQ(lang.PrevCharPos(4), 2);
  EXPECT_EQ(lang.PrevCharPos(2), 0);
  EXPECT_EQ(lang.NextCharPos(0), 2);
  // A lead byte at the end is one character.
  lang.m_text = "a\xB0";
  EXPECT_EQ(lang.NextCharPos(1), 2);
}

// Steps through mixed one- and two-byte text. In the 949 row the character starts are 2, 3 and 5:
// the final 0x41 is a trail byte after 0x81, not a letter A.
TEST(LanguageStepping, CharNextPerDoubleBytePage) {
  struct Case {
    int32_t cp;
    // Some literals are split because a hex escape takes in every hex digit that follows: \xA1
    // directly before the letter a would be read as one longer escape.
    const char* bytes;
    // A list shorter than four entries ends with -1, which stops the loop.
    int steps[4];  // offsets of the character starts after 0
  };
  const Case cases[] = {
      {949,
       "\xB0\xA1"
       "a\x81\x41",
       {2, 3, 5, -1}},
      {936,
       "\xC4\xE3"
       "b\x81\x40",
       {2, 3, 5, -1}},
      {950,
       "\xA4\x40"
       "c\xF9\xFE",
       {2, 3, 5, -1}},
      {932,
       "\x82\xA0"
       "\xA1\xE0\x40",
       {2, 3, 5, -1}},  // 0xA1 is a one-byte kana
      {1252, "\xE9\xE8z", {1, 2, 3, -1}},
  };
  const int32_t saved = g_codePage;
  CLanguage lang;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    // The page is switched through the global, not through the object's m_codePage, hence the save
    // before the loop and the restore after it.
    g_codePage = c.cp;
    const char* p = c.bytes;
    for (int step : c.steps) {
      if (step < 0) break;
      p = lang.CharNext(p, nullptr);
      EXPECT_EQ(p - c.bytes, step);
    }
    EXPECT_EQ(*p, 0);
    EXPECT_EQ(lang.CharNext(p, nullptr), p);  // never past the terminator
  }
  g_codePage = saved;
}

// Takes each sample from UTF-8 to UTF-16, narrows it to the service's bytes and converts those
// back, so a character lost on the way shows as a difference.
TEST(LanguageConversion, RoundTripsPerServicePage) {
  struct Case {
    int32_t cp;
    const char* utf8;
  };
  const Case cases[] = {
      {949, "한국어 텍스트"}, {932, "日本語のテキスト"}, {936, "中文文本"},  {950, "中文文字"},
      {874, "ภาษาไทย"},       {1251, "Русский"},         {1252, "Français"}, {1256, "العربية"},
      {1258, "Tiếng Việt"},   {1145, "Español"},
  };
  CLanguage lang;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    lang.m_codePage = c.cp;
    std::u16string wide;
    ASSERT_TRUE(plat::codepage::ToUtf16(plat::codepage::kUtf8, c.utf8, &wide));
    const std::string narrow = lang.Narrow(wide, 256);
    std::string back;
    // Reads the bytes back with TextCodePage, not c.cp: for service page 1145 the narrowed text is
    // in 1252 and would be misread as EBCDIC.
    ASSERT_TRUE(plat::codepage::ToUtf8(lang.TextCodePage(), narrow, &back));
    EXPECT_EQ(back, c.utf8);
  }
  // The service page 1145 is EBCDIC; typed text converts as 1252 instead.
  lang.m_codePage = 1145;
  EXPECT_EQ(lang.Narrow(u"Año", 256), "A\xF1o");
  // Vietnamese: a precomposed letter outside CP1258 is decomposed into letter + tone mark.
  lang.m_codePage = 1258;
  // U+1EA1 is an a with a dot below; CP1258 has only the mark, 0xF2, so one character becomes two
  // bytes.
  EXPECT_EQ(lang.Narrow(u"\u1EA1", 256), "a\xF2");
  // A character the page lacks becomes '?'; the limit cuts at a character boundary.
  lang.m_codePage = 949;
  EXPECT_EQ(lang.Narrow(u"a\u0E01b", 256), "a?b");
  // Each syllable takes two bytes. With a limit of 3 the second would end at 4, so it is dropped
  // whole and no lone lead byte remains.
  EXPECT_EQ(lang.Narrow(u"\uD55C\uD55C", 3), "\xC7\xD1");
}

// The input method's messages, with the context the window layer fills.
class CompositionTest : public LanguageTest {
 protected:
  // The fixture's address identifies the input context: Get(window()) in a test and the object's
  // own lookup reach the same one, so what a test writes there is what the object reads.
  Window* window() { return reinterpret_cast<Window*>(this); }  // any non-null window
  void Send(uint32_t msg, uintptr_t wp = 0, intptr_t lp = 0) {
    bool handled = false;
    lang.ProcessMessage(window(), msg, wp, lp, &handled);
    EXPECT_TRUE(handled);
  }
  void TearDown() override {
    // Contexts are found by address, and a later fixture may be placed at the same address, so
    // leftovers here would show up in that test.
    plat::ime::Context* ctx = plat::ime::Get(window());
    *ctx = plat::ime::Context();
  }
};

TEST_F(CompositionTest, CompositionShowsAtTheCaretAndTheResultIsInserted) {
  Load("abcd", 1, 3);
  plat::ime::Context* ctx = plat::ime::Get(window());
  Send(kWmImeStartComposition);
  Expect("ad", 1, 1);     // the selection goes when a composition starts
  ctx->comp = u"\u314E";  // ㅎ
  ctx->cursor = 1;
  // The flags in lParam name the parts of the context to read; the text and cursor must be filled
  // in before the message is sent.
  Send(kWmImeComposition, 0, plat::ime::kGcsCompStr | plat::ime::kGcsCursorPos);
  EXPECT_EQ(lang.m_compString, Cp("ㅎ", 949));
  // The cursor keeps the context's value of 1, although ㅎ takes two bytes in CP949.
  EXPECT_EQ(lang.m_compCursor, 1);
  std::string shown;
  lang.ComposeDisplayText(&shown);
  // The composition is merged in at caret 1 of "ad" for display only; the text itself changes when
  // the result arrives.
  EXPECT_EQ(shown, "a" + Cp("ㅎ", 949) + "d");
  ctx->comp.clear();
  ctx->result = u"\uD55C";  // 한
  Send(kWmImeComposition, 0, plat::ime::kGcsResultStr);
  Send(kWmImeEndComposition);
  // The two-byte syllable goes in at 1, so the caret ends at 3.
  Expect("a" + Cp("한", 949) + "d", 3, 3);
  EXPECT_TRUE(lang.m_compString.empty());
}

TEST_F(CompositionTest, ResultIsCutAt256Bytes) {
  plat::ime::Context* ctx = plat::ime::Get(window());
  ctx->result = std::u16string(300, u'\uD55C');
  Send(kWmImeComposition, 0, plat::ime::kGcsResultStr);
  // 300 syllables would be 600 bytes. The limit is even, so the cut falls between characters and
  // exactly 128 syllables remain.
  EXPECT_EQ(lang.m_text.size(), 256u);
}

TEST_F(CompositionTest, NoInputContextEmptiesTheComposition) {
  lang.m_compString = "x";
  bool handled = false;
  // A null window has no input context, so the result flag inserts nothing and the old composition
  // is cleared; the message still counts as handled.
  lang.ProcessMessage(nullptr, kWmImeComposition, 0, plat::ime::kGcsResultStr, &handled);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(lang.m_compString.empty());
  EXPECT_TRUE(lang.m_text.empty());
}

TEST_F(CompositionTest, OtherMessagesAreNotHandled) {
  // Starts as true so that the check proves ProcessMessage writes false, not merely that it leaves
  // the flag alone.
  bool handled = true;
  lang.ProcessMessage(window(), kWmKeyDown, 'A', 0, &handled);
  EXPECT_FALSE(handled);
}

TEST_F(CompositionTest, CandidateListAndPages) {
  plat::ime::Context* ctx = plat::ime::Get(window());
  for (int i = 0; i < 20; ++i)
    ctx->candidates.push_back(u"\u4E2D" + std::u16string(1, u'0' + i % 10));
  ctx->selection = 9;
  ctx->pageSize = 12;
  // Must be set before the notification, since the candidates are expected as CP936 bytes.
  lang.m_codePage = 936;
  Send(kWmImeNotify, plat::ime::kImnOpenCandidate);
  EXPECT_EQ(lang.m_candidateCount, 20);
  EXPECT_EQ(lang.m_selectedCandidate, 9);
  // The context asks for 12 entries per page, but a page is capped at nine.
  EXPECT_EQ(lang.m_candidatesPerPage, 9);
  EXPECT_EQ(lang.ToNarrow(3), Cp("中3", 936));
  // Valid indexes are 0 to 19. One past the end, a negative index and, once the list is closed,
  // even 0 give an empty string.
  EXPECT_EQ(lang.ToNarrow(20), "");
  EXPECT_EQ(lang.ToNarrow(-1), "");
  Send(kWmImeNotify, plat::ime::kImnCloseCandidate);
  EXPECT_EQ(lang.m_candidateCount, 0);
  EXPECT_EQ(lang.ToNarrow(0), "");
}

TEST_F(CompositionTest, InputLanguageChangeFollowsTheCharsetWithMultiLanguage) {
  const int32_t savedMulti = g_multiLanguage, savedCp = g_codePage;
  g_multiLanguage = 1;
  Send(kWmInputLangChange, 0, 0x0412);
  EXPECT_EQ(lang.m_inputLanguage, 0x0412);
  EXPECT_EQ(lang.m_codePage, 949);
  // The tag is the charset in hex: language 0x0412 has charset 129, which is 81.
  EXPECT_EQ(lang.GetCharsetTag(0), "|81");
  g_multiLanguage = 0;
  g_codePage = 1252;
  Send(kWmInputLangChange, 0, 0x0419);
  // With multi-language off the page comes from g_codePage, not from the new input language, and
  // the charset tag is empty.
  EXPECT_EQ(lang.m_codePage, 1252);
  EXPECT_EQ(lang.GetCharsetTag(0), "");
  g_multiLanguage = savedMulti;
  g_codePage = savedCp;
}

// The territory matters, as with zh_TW against zh_CN, while a codeset or @ suffix is ignored; a
// locale without a language gives 0.
TEST(LanguageLocale, LanguageIdsOfLocales) {
  struct Case {
    const char* locale;
    uint16_t id;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", 0x0412}, {"ja_JP.eucJP", 0x0411},
      {"zh_TW.UTF-8", 0x0404}, {"zh_CN", 0x0804},
      {"de_DE@euro", 0x0407},  {"pt_BR.UTF-8", 0x0416},
      {"pt_PT", 0x0816},       {"th_TH", 0x041E},
      {"C.UTF-8", 0},          {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::ime::LanguageIdFromLocale(c.locale), c.id) << c.locale;
}

// The two lookups chain: language 0x042A gives charset 163, which gives page 1258. English gives
// charset 0 and so page 1252.
TEST(LanguageCharsets, CharsetOfLanguageAndCodePageOfCharset) {
  EXPECT_EQ(GetCharsetFromLangId(0x0412), 129);
  EXPECT_EQ(GetCharsetFromLangId(0x0404), 136);
  EXPECT_EQ(GetCharsetFromLangId(0x0804), 134);
  EXPECT_EQ(GetCharsetFromLangId(0x042A), 163);
  EXPECT_EQ(GetCharsetFromLangId(0x0409), 0);
  EXPECT_EQ(GetCodePageFromCharset(129), 949);
  EXPECT_EQ(GetCodePageFromCharset(163), 1258);
  EXPECT_EQ(GetCodePageFromCharset(0), 1252);
}

TEST(LanguageTypedText, TypedCharactersInTheActiveCodePage) {
  CLanguage lang;
  lang.m_codePage = 949;
  CLanguage* saved = g_language;
  // TypedTextToChars takes no language argument and uses the global object. The pointer must be
  // put back before the local object goes out of scope.
  g_language = &lang;
  // 한 is one character: lead byte low, trail byte high; a character CP949 lacks is dropped.
  EXPECT_EQ(TypedTextToChars("a\xED\x95\x9C\xE0\xB8\x81"), (std::vector<uint16_t>{'a', 0xD1C7}));
  g_language = saved;
}

}  // namespace

#include "support/temp_data_folder.h"

namespace {

// Only msgStringTable.txt exists in the language folder, so it alone gets the folder prefix, and
// only when the service is not the Korean one.
TEST(LanguageFolder, LocalFileNameByServiceType) {
  qftest::TempDataFolder data;
  data.Write("english/msgStringTable.txt", std::string("x#"));
  data.Write("msgStringTable.txt", std::string("y#"));
  const int32_t saved = g_clientInfo.m_serviceType;
  CLanguage lang;
  lang.m_languageFolder = "english\\";
  g_clientInfo.m_serviceType = SERVICE_KOREA;  // never the folder
  EXPECT_EQ(lang.GetLocalFileName("msgStringTable.txt"), "msgStringTable.txt");
  g_clientInfo.m_serviceType = 1;
  EXPECT_EQ(lang.GetLocalFileName("msgStringTable.txt"), "english\\msgStringTable.txt");
  EXPECT_EQ(lang.GetLocalFileName("tipofday.txt"), "tipofday.txt");  // no translation
  // A name of over 300 characters must come back whole, neither cut nor prefixed.
  const std::string longName(300, 'a');
  EXPECT_EQ(lang.GetLocalFileName((longName + ".txt").c_str()), longName + ".txt");
  g_clientInfo.m_serviceType = saved;
}

}  // namespace
