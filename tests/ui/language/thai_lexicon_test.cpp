// The Thai lexicon: building, the file image and its checks, matching, and word breaking, with
// tiny hand-made tries and with a realistic lexicon made from the system's Thai dictionary.
#include "ui/language/thai_lexicon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datakit/thai_lexicon_writer.h"
#include "platform/codepage.h"
#include "support/temp_data_folder.h"

namespace {

// Checks that a trie of words gives the same answers however it reaches the lexicon. Words go in
// through AddWord as single-byte text, Compile turns them into the byte data that lookups read,
// and Image, Write, ReadBytes and Load carry that data out and back in. A lexicon built by hand is
// therefore compiled before it is searched, while one filled by ReadBytes or Load can be searched
// at once. Each test makes its own lexicons, and the helpers here only convert text, build a
// lexicon and unpack segment lengths.
const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
// Code page 874 holds a Thai character in one byte, so the lengths expected below count vowel and
// tone signs as characters of their own.
std::string Th(const char* utf8) { return plat::codepage::Utf8ToCp(utf8, 874); }

// Fills the caller's lexicon and returns the same object. Tests that only compile and look words
// up do without Load, since the trie does not need the class table.
ThaiLexicon& Built(ThaiLexicon& lex, const std::vector<std::string>& words) {
  lex.Load();  // the class table (no file in the working folder)
  for (const std::string& w : words) lex.AddWord(w);
  EXPECT_TRUE(lex.Compile());
  return lex;
}

// Returns the segment lengths in bytes, without the closing 0. The capacity must leave room for
// that 0, so 64 entries hold at most 63 segments.
std::vector<int> Segments(ThaiLexicon& lex, const std::string& text, size_t capacity = 64,
                          int flags = 0) {
  // The 0xEE filling makes sure that a 0 found after the last entry was written by BreakWords.
  std::vector<uint8_t> out(capacity, 0xEE);
  const int n = lex.BreakWords(text.c_str(), text.size(), out.data(), capacity, flags);
  EXPECT_EQ(out[static_cast<size_t>(n)], 0) << "the closing 0";
  return std::vector<int>(out.begin(), out.begin() + n);
}

TEST(ThaiLexicon, AddWordRefusesEmptyAndRepeatedWords) {
  ThaiLexicon lex;
  EXPECT_TRUE(lex.AddWord("ab"));
  EXPECT_FALSE(lex.AddWord("ab"));
  EXPECT_FALSE(lex.AddWord(""));
  EXPECT_EQ(lex.WordCount(), 1u);
  // One node each for 'a' and 'b': the root is not counted, and the refused words added nothing.
  EXPECT_EQ(lex.NodeCount(), 2u);
}

TEST(ThaiLexicon, CompiledImagesOfTinyTries) {
  struct Case {
    std::vector<std::string> words;
    std::vector<uint8_t> data;
  };
  // Offsets take three bytes, high byte first, and count from the start of the data. In the second
  // image 0x0C and 0x0E lead to the leaves 'b' at index 12 and 'c' at index 14. A chain starts
  // with its number of letters, not counting markers: the first image has 4 at index 4, then a 2
  // after 'b' and after 'd', where words end.
  const Case cases[] = {
      // One chain: a b(word) c d(word).
      {{"ab", "abcd"}, {0x00, 0x00, 0x04, 0x40, 0x04, 'a', 'b', 0x02, 'c', 'd', 0x02}},
      // A plain body whose children are two leaves.
      {{"ab", "ac"},
       {0x00, 0x00, 0x04, 0x40, 'a', 0x00, 0x00, 0x0C, 0x00, 0x00, 0x0E, 0x40, 'b', 0xC0, 'c',
        0xC0}},
      // A chain ending in a word with children: marker 6, then their level block (flag set).
      {{"ab", "abc", "abd"},
       {0x00, 0x00, 0x04, 0x40, 0x02, 'a', 'b', 0x06, 0x80, 0x00, 0x0F, 0x80, 0x00, 0x11, 0xC0, 'c',
        0xC0, 'd', 0xC0}},
  };
  for (const Case& c : cases) {
    ThaiLexicon lex;
    for (const std::string& w : c.words) lex.AddWord(w);
    ASSERT_TRUE(lex.Compile());
    EXPECT_EQ(lex.Data(), c.data);
    for (const std::string& w : c.words) EXPECT_TRUE(lex.Contains(w.c_str())) << w;
  }
}

TEST(ThaiLexicon, WriteReadRoundTripMatchesTheCommittedImage) {
  const std::filesystem::path committed =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "thai_tiny.lex";
  datakit::ThaiLexiconWriter writer;
  for (const char* w : {"ภาษา", "ไทย", "ภาษาไทย", "คน", "คนไทย", "ดี"}) writer.AddUtf8Word(w);
  const std::vector<uint8_t> bytes = writer.Bytes();
  // With the variable set, the file is rewritten before it is read, so the comparison below then
  // passes whatever the writer produced.
  if (std::getenv("QUILLFEN_UPDATE_GOLDEN")) ASSERT_TRUE(writer.Write(committed.string()));
  // A missing file reads as no bytes, and the comparison then fails.
  std::ifstream in(committed, std::ios::binary);
  const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, expected);

  // Written twice to one path: the file holds one image, not two.
  qftest::TempDataFolder root;
  const std::string path = (root.Root() / "ftwrk.lex").string();
  ThaiLexicon lex;
  // AddWord takes the bytes as they are, so the words are converted here, while the writer above
  // is given UTF-8.
  for (const char* w : {"ภาษา", "ไทย", "ภาษาไทย", "คน", "คนไทย", "ดี"}) lex.AddWord(Th(w));
  ASSERT_TRUE(lex.Compile());
  ASSERT_TRUE(lex.Write(path.c_str()));
  ASSERT_TRUE(lex.Write(path.c_str()));
  EXPECT_EQ(std::filesystem::file_size(path), expected.size());

  // The language object's load reads it from the data folder's parent.
  ThaiLexicon loaded;
  EXPECT_TRUE(loaded.Load());
  EXPECT_TRUE(loaded.HasData());
  EXPECT_EQ(loaded.Image(), expected);
  EXPECT_TRUE(loaded.Contains(Th("คนไทย").c_str()));
  EXPECT_EQ(loaded.GetClass(0xA1), 0x20001u);
  EXPECT_TRUE(loaded.HasClass(0xE8, ThaiLexicon::kToneMark));
}

TEST(ThaiLexicon, ReaderRefusesBadFiles) {
  ThaiLexicon good;
  for (const char* w : {"ab", "abcd"}) good.AddWord(w);
  ASSERT_TRUE(good.Compile());
  const std::vector<uint8_t> image = good.Image();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"short header", std::vector<uint8_t>(image.begin(), image.begin() + 279)});
  // The size field now promises one byte more than the file holds.
  cases.push_back({"truncated data", std::vector<uint8_t>(image.begin(), image.end() - 1)});
  auto offByOne = image;
  offByOne[268] += 1;
  cases.push_back({"check off by one", offByOne});
  auto huge = image;
  // The size is stored low byte first from byte 272, so 0x40 in the third byte means 0x400000. The
  // file is then grown to match, so that it does not count as truncated.
  huge[272] = 0;
  huge[273] = 0;
  huge[274] = 0x40;  // 4 MiB
  huge.resize(ThaiLexicon::kHeaderSize + (size_t{1} << 22), 0x40);
  cases.push_back({"4 MiB of data", huge});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThaiLexicon lex;
    EXPECT_FALSE(lex.ReadBytes(c.bytes.data(), c.bytes.size()));
    EXPECT_FALSE(lex.HasData());
    EXPECT_FALSE(lex.Contains("ab"));
  }
  ThaiLexicon lex;
  EXPECT_TRUE(lex.ReadBytes(image.data(), image.size()));
  EXPECT_TRUE(lex.Contains("abcd"));
  // Offsets that point past the data match nothing.
  auto wild = image;
  // The root's offset changes from 0x000004 to 0x3F0004, far beyond the 11 bytes of data.
  // ReadBytes still accepts the image, so the lookup itself has to check offsets against the data
  // size.
  wild[ThaiLexicon::kHeaderSize + 0] = 0x3F;
  ThaiLexicon broken;
  ASSERT_TRUE(broken.ReadBytes(wild.data(), wild.size()));
  EXPECT_FALSE(broken.Contains("ab"));
  EXPECT_EQ(broken.MatchLength(U(std::string("abcd")), U(std::string("abcd")) + 4), 0);
}

TEST(ThaiLexicon, ContainsAndMatchLength) {
  ThaiLexicon lex;
  Built(lex, {"ab", "abcd"});
  struct Case {
    const char* text;
    bool contains;
    int match;
  };
  // Contains wants the whole text to be a word, while MatchLength gives the end of the longest
  // word met on the way. "abcx" follows the chain through 'c', fails at 'x' and falls back to
  // "ab", hence 2.
  const Case cases[] = {
      {"ab", true, 2},     {"abcd", true, 4},  {"a", false, 0}, {"abc", false, 2},
      {"abcde", false, 4}, {"abcx", false, 2}, {"x", false, 0},
  };
  for (const Case& c : cases) {
    const std::string t = c.text;
    EXPECT_EQ(lex.Contains(c.text), c.contains) << c.text;
    EXPECT_EQ(lex.MatchLength(U(t), U(t) + t.size()), c.match) << c.text;
  }
  EXPECT_FALSE(lex.Contains(""));
  const std::string empty;
  // The range covers one byte, the string's own terminator, so the result comes from meeting a 0
  // and not from an empty range.
  EXPECT_EQ(lex.MatchLength(U(empty), U(empty) + 1), ThaiLexicon::kAtEnd);
}

TEST(ThaiLexicon, LongWordsAreCutIntoChainsOf31) {
  ThaiLexicon lex;
  const std::string word(70, '\xA1');
  lex.AddWord(word);
  lex.AddWord(word.substr(0, 40));
  ASSERT_TRUE(lex.Compile());
  // The root's offset leads to index 4, where the first chain keeps its length. The 70 letters
  // must be split to keep it below 32, and the shorter word ends at 40, beyond the first piece.
  EXPECT_LT(lex.Data()[4], 32);
  EXPECT_TRUE(lex.Contains(word.c_str()));
  EXPECT_TRUE(lex.Contains(word.substr(0, 40).c_str()));
  EXPECT_FALSE(lex.Contains(word.substr(0, 41).c_str()));
  EXPECT_EQ(lex.MatchLength(U(word), U(word) + word.size()), 70);
}

TEST(ThaiLexicon, BreakWordsCases) {
  ThaiLexicon lex;
  Built(lex, {Th("ภาษา"), Th("ไทย"), Th("ภาษาไทย"), Th("คน"), Th("ดี")});
  struct Case {
    const char* name;
    std::string text;
    int flags;
    std::vector<int> expect;
  };
  // ภาษา is 4 bytes and ไทย is 3, so the longest match gives one segment of 7 instead of 4 and 3.
  // A trailing space joins the word before it, which makes 2 + 1 = 3.
  const Case cases[] = {
      {"one word and a space", Th("คน "), 0, {3}},
      {"longest match", Th("ภาษาไทยดี"), 0, {7, 2}},
      {"two words", Th("คนดี"), 0, {2, 2}},
      {"letters and digits", "ABC123", 0, {6}},
      {"letters and digits, strict", "ABC123", ThaiLexicon::kStrictLatin, {6}},
      {"carriage return and line feed", "\r\n", 0, {2}},
      {"words around a line break", Th("คน") + "\r\n" + Th("ดี"), 0, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Segments(lex, c.text, 64, c.flags), c.expect);
  }
}

TEST(ThaiLexicon, BreakWordsNeverOverrunsTheArrayOrItsEntries) {
  ThaiLexicon lex;
  Built(lex, {Th("คน"), Th("ดี")});
  // A full array: the closing 0 stays inside it.
  std::string many;
  for (int i = 0; i < 20; ++i) many += Th("คน") + "\r\n";
  std::vector<uint8_t> out(5, 0xEE);
  const int n = lex.BreakWords(many.c_str(), many.size(), out.data(), out.size(), 0);
  // The text has 40 segments, but five entries leave room for four lengths and the closing 0.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(lex.BreakWords(many.c_str(), 0, out.data(), 0, 0), 0);
  EXPECT_EQ(lex.BreakWords(nullptr, 0, out.data(), 5, 0), 0);
  // A run of 300 Latin letters: entries stay within 8 bits and add up to the text.
  const std::string latin(300, 'x');
  const std::vector<int> parts = Segments(lex, latin);
  int sum = 0;
  for (int p : parts) {
    EXPECT_LE(p, 255);
    sum += p;
  }
  // The sum shows whether a length was cut to 8 bits: 300 stored in one entry would read back as
  // 44.
  EXPECT_EQ(sum, 300);
}

TEST(ThaiLexicon, RealisticLexiconFromTheSystemDictionary) {
  const std::vector<std::string> words = datakit::ThaiLexiconWriter::SystemThaiWords();
  if (words.empty()) GTEST_SKIP() << "no system Thai dictionary (libthai-data, libdatrie1-bin)";
  datakit::ThaiLexiconWriter writer;
  size_t added = 0;
  for (const std::string& w : words) added += writer.AddUtf8Word(w) ? 1 : 0;
  const std::vector<uint8_t> image = writer.Bytes();
  ASSERT_FALSE(image.empty());
  ThaiLexicon lex;
  lex.Load();
  ASSERT_TRUE(lex.ReadBytes(image.data(), image.size()));
  // The count comes from the image alone, so it must match the words the writer accepted, not the
  // size of the dictionary's list.
  EXPECT_EQ(lex.WordCount(), added);
  EXPECT_EQ(lex.Image(), image);
  for (size_t i = 0; i < words.size(); i += 97) {
    const std::string w = Th(words[i].c_str());
    EXPECT_TRUE(lex.Contains(w.c_str())) << words[i];
  }
  // A sentence of dictionary words breaks into segments that cover it.
  const std::string text = Th("ภาษาไทยเป็นภาษาที่สวยงาม");
  const std::vector<int> parts = Segments(lex, text);
  int sum = 0;
  for (int p : parts) sum += p;
  EXPECT_EQ(sum, static_cast<int>(text.size()));
  // The exact breaks depend on the installed dictionary, so only full coverage and a minimum
  // number of segments are required.
  EXPECT_GE(parts.size(), 4u);
}

}  // namespace
