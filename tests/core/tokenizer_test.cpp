// CTokenizer: the splitting rules (blanks, quotes, comments, double-byte characters), the line
// reader and the bad-index report.
#include "core/tokenizer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/message_box_script.h"

namespace {

// Copies the tokens out, so that they outlive the local tokenizer and a whole list can be compared
// in one check.
std::vector<std::string> Split(const std::string& line) {
  CTokenizer t;
  t.Tokenize(line);
  std::vector<std::string> out;
  for (int i = 0; i < t.NumTokens(); ++i) out.push_back(t[i]);
  return out;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct TokenCase {
  const char* name;
  std::string line;
  std::vector<std::string> tokens;
};

// Double-byte characters whose trail bytes look like a blank, a quote or a slash.
const std::string kTrailBlank = "\xB0\x20";
const std::string kTrailQuote = "\xB0\x22";
const std::string kTrailSlash = "\xB0\x2F";

// Must stay below the three strings above: globals of one source file are initialized in order of
// definition, and these rows copy them. Note the pair "abc//x" and "a //b c": a word that touches
// the comment is lost with it, while a blank before the slashes has already completed the word.
const TokenCase kTokenCases[] = {
    {"ActionLine", "#action 3 \"walk left\" //note", {"#action", "3", "walk left"}},
    {"CommentRightAfterWord", "abc//x", {}},
    {"QuoteDropsGathered", "ab\"cd", {"cd"}},
    {"EmptyLine", "", {}},
    {"OnlyBlanks", " \t \r\n", {}},
    {"EmptyQuote", "\"\"", {""}},
    {"LeadingBlanksMakeNoToken", "  a\tb  ", {"a", "b"}},
    {"QuoteKeepsBlanksAndSlashes", "x \"a //b\" y", {"x", "a //b", "y"}},
    {"QuoteRightAfterQuote", "\"a\"\"b\"", {"a", "b"}},
    {"UnclosedQuoteAtEnd", "say \"hello there", {"say", "hello there"}},
    {"SlashAloneIsText", "a/b /", {"a/b", "/"}},
    {"CommentAfterBlank", "a //b c", {"a"}},
    {"TrailByteBlankStaysInToken", "x" + kTrailBlank + "y z", {"x" + kTrailBlank + "y", "z"}},
    {"TrailByteQuoteStaysInToken", "a" + kTrailQuote + " b", {"a" + kTrailQuote, "b"}},
    {"TrailByteSlashIsNoComment", kTrailSlash + "/x", {kTrailSlash + "/x"}},
    {"TrailByteBlankInsideQuote", "\"" + kTrailBlank + "\"", {kTrailBlank}},
    {"LeadByteAtEnd", "a\xB0", {"a\xB0"}},
    {"CarriageReturnEndsWord", "key value\r", {"key", "value"}},
};

class TokenizeTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTest, Splits) { EXPECT_EQ(Split(GetParam().line), GetParam().tokens); }

INSTANTIATE_TEST_SUITE_P(Lines, TokenizeTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tokenizer, RetokenizingEmptiesTheList) {
  CTokenizer t;
  t.Tokenize("a b c");
  t.Tokenize("d");
  ASSERT_EQ(t.NumTokens(), 1);
  EXPECT_EQ(t[0], "d");
  t.Clear();
  EXPECT_EQ(t.NumTokens(), 0);
}

// The 3000 letters give one token, not several: what exceeds the limit is dropped up to the blank,
// and "next" is still read as the second token.
TEST(Tokenizer, LongTokenIsCutAtItsLimit) {
  const std::string word(3000, 'w');
  const auto tokens = Split(word + " next");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].size(), CTokenizer::kMaxTokenLength);
  EXPECT_EQ(tokens[1], "next");
}

TEST(Tokenizer, ReadLineTakesOneLineAtATime) {
  std::istringstream in("first line\nsecond \"x y\"\n");
  CTokenizer t;
  t.ReadLine(in);
  ASSERT_TRUE(in);
  ASSERT_EQ(t.NumTokens(), 2);
  EXPECT_EQ(t[1], "line");
  t.ReadLine(in);
  ASSERT_TRUE(in);
  ASSERT_EQ(t.NumTokens(), 2);
  EXPECT_EQ(t[1], "x y");
  // Nothing is left to read, so the stream fails; the tokens of the second line must not survive,
  // or a caller would handle them twice.
  t.ReadLine(in);
  EXPECT_FALSE(in);
  EXPECT_EQ(t.NumTokens(), 0);
}

// The first 1023 of the 1500 characters still become a token, but the failed stream ends a loop
// that tests it, so "next" is not reached.
TEST(Tokenizer, ReadLineCutsAnOverlongLineAndFailsTheStream) {
  std::istringstream in(std::string(1500, 'a') + "\nnext\n");
  CTokenizer t;
  t.ReadLine(in);
  EXPECT_TRUE(in.fail());
  ASSERT_EQ(t.NumTokens(), 1);
  EXPECT_EQ(t[0].size(), 1023u);
}

TEST(Tokenizer, BadIndexShowsTheErrorAndEveryTokenThenYieldsEmpty) {
  CTokenizer t;
  t.Tokenize("alpha beta");
  qftest::MessageBoxScript boxes;
  // Queued before the bad access, because operator[] raises its boxes during the call: the error
  // first, then one for each token in order. Index 2 is just past the two tokens.
  boxes.Expect("Error in CTokenizer :: operator []").Expect("alpha").Expect("beta");
  EXPECT_EQ(t[2], "");
  EXPECT_TRUE(boxes.AllSeen());
  ASSERT_EQ(boxes.Calls().size(), 3u);
  EXPECT_EQ(boxes.Calls()[2].text, "beta");
  boxes.Expect("Error in CTokenizer").Expect("alpha").Expect("beta");
  EXPECT_EQ(t[-1], "");
  EXPECT_TRUE(boxes.AllSeen());
}

}  // namespace
