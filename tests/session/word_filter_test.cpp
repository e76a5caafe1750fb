// Word filter: case-insensitive substring matches at character starts, blank-only lines.
#include "session/tables/word_filter.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/table_writer.h"

TEST(WordFilterTest, MatchesAnywhereIgnoringCase) {
  TempGameRoot root;
  root.Write("data/manner.txt",
             datakit::CrLfLines({"ABC", "   ", "\t", "// comment", " sp", "x#yz"}));
  WordFilter filter;
  ASSERT_TRUE(filter.Load("manner.txt"));
  EXPECT_EQ(filter.WordCount(), 4u);  // abc, " sp", x, yz
  struct Case {
    const char* text;
    bool bad;
  } cases[] = {
      {"xABCx", true}, {"Abc", true},      {"ab c", false}, {"a sp", true},
      {"asp", false},  {"comment", false}, {"YZ", true},    {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filter.HasBadWord(c.text), c.bad) << c.text;
    EXPECT_EQ(filter.IsClean(c.text), !c.bad) << c.text;
  }
  std::string longText(5000, 'q');
  longText += "abc";
  EXPECT_TRUE(filter.HasBadWord(longText.c_str()));
}

TEST(WordFilterTest, EmptyOrMissingListPassesEverything) {
  TempGameRoot root;
  WordFilter filter;
  EXPECT_FALSE(filter.Load("manner.txt"));
  EXPECT_FALSE(filter.HasBadWord("anything"));
  EXPECT_TRUE(filter.IsClean("anything"));
}

TEST(WordFilterTest, NoMatchFromATrailByte) {
  TempGameRoot root;
  // Word: '[' (a valid trail byte of code page 949) followed by the lead byte 0xB0.
  root.Write("data/manner.txt", std::string("[\xB0\r\n"));
  ResetClientInfo();
  const int32_t savedCodePage = g_codePage;
  g_codePage = 949;
  WordFilter filter;
  ASSERT_TRUE(filter.Load("manner.txt"));
  // Characters: B0 5B | B0 A1. The word's bytes occur from the trail byte 5B on.
  EXPECT_FALSE(filter.HasBadWord("\xB0[\xB0\xA1"));
  EXPECT_TRUE(filter.HasBadWord("x[\xB0\xA1"));
  g_codePage = savedCodePage;
}
