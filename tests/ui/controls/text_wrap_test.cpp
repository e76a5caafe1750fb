/*
 * Checks how chat text is cut into lines and how the codes inside it are recognised. Tables of
 * text, budget and expected lines go through the plain wrapper and through the one that knows
 * colour codes and item links. The last test calls the two parsers directly, on ranges given by a
 * start and an end pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "ui/controls/ui_text_box.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextWrapTest, ByWidthCutsAtSpacesAndKeepsCharactersWhole) {
  const int saved = g_codePage;
  // Code page 949 makes B0 A1 one character of two bytes. Eight digits and that pair fill the
  // budget of 10 exactly, so the pair must stay whole on the first line. The code page is a
  // global, so the old value is put back at the end.
  g_codePage = 949;
  const struct {
    std::string text;
    int budget;
    Lines lines;
  } cases[] = {
      {"aaaa bbbb cccc", 10, {"aaaa bbbb ", "cccc"}},
      {std::string(25, 'x'), 10, {std::string(10, 'x'), std::string(10, 'x'), "xxxxx"}},
      {"12345678\xB0\xA1xyz", 10, {"12345678\xB0\xA1", "xyz"}},
      {"", 10, {}},
  };
  for (const auto& c : cases) {
    Lines out;
    WrapTextByWidth(c.text.c_str(), &out, c.budget);
    EXPECT_EQ(out, c.lines) << c.text;
  }
  g_codePage = saved;
}

TEST(TextWrapTest, CodesLinksAndBreaks) {
  // With `breaks` at 1 a carriage return ends a line, two in a row give an empty line, and line
  // feeds add none; at 0 the carriage return stays in the text. The malformed code counts in full:
  // ten characters at a budget of 3 give 3, 3, 3 and 1.
  const struct {
    std::string text;
    int budget, breaks;
    Lines lines;
  } cases[] = {
      {"^FF0000abc", 3, 0, {"^FF0000abc"}},       // the code takes no room
      {"^GG0000abc", 3, 0, {"^GG", "000", "0ab", "c"}},  // no code: counted
      {"one\r\rtwo", 50, 1, {"one", "", "two"}},
      {"one\r\n\ntwo", 50, 1, {"one", "two"}},
      {"one\rtwo", 50, 0, {"one\rtwo"}},
      {"a ^nItemID^Zb", 50, 0, {"a ^nItemID^Zb"}},  // not a link
      // An 11-digit id is out of range: id 0 gives no name line; the link keeps its length.
      {"a ^nItemID^99999999999 b", 50, 0, {"a ", " b"}},
  };
  for (const auto& c : cases) {
    Lines out;
    WrapTextWithCodes(c.text.c_str(), &out, c.budget, c.breaks);
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

TEST(TextWrapTest, ColorCodeAndItemLinkParsing) {
  const std::string code = "^00ff0Ax";
  EXPECT_TRUE(IsColorCode(code.data(), code.data() + code.size()));
  EXPECT_FALSE(IsColorCode(code.data(), code.data() + 6));  // fewer than 7 bytes left
  const std::string link = "^nItemID^1201 rest";
  int length = 0;
  int32_t id = -1;
  ASSERT_TRUE(ParseItemLink(link.data(), link.data() + link.size(), &length, &id));
  // The marker ^nItemID^ has nine characters and 1201 adds four.
  EXPECT_EQ(length, 13);
  EXPECT_EQ(id, 1201);
  const std::string hexRun = "^nItemID^12ab";
  ASSERT_TRUE(ParseItemLink(hexRun.data(), hexRun.data() + hexRun.size(), &length, &id));
  // The length covers the letters a and b as well, while the id stops at the last decimal digit.
  EXPECT_EQ(length, 13);
  EXPECT_EQ(id, 12);
  const std::string big = "^nItemID^99999999999";
  ASSERT_TRUE(ParseItemLink(big.data(), big.data() + big.size(), &length, &id));
  // Nine for the marker and eleven digits: the length still spans them all though the id is given
  // up as 0.
  EXPECT_EQ(length, 20);
  EXPECT_EQ(id, 0);
  const std::string empty = "^nItemID^";
  EXPECT_FALSE(ParseItemLink(empty.data(), empty.data() + empty.size(), &length, &id));
}

}  // namespace
