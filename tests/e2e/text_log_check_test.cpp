// The end-to-end runs' checks of what the clients drew and said: another code page's bytes on a
// non-Korean service, placeholders and a reported missing file fail the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_run.h"

namespace {

TEST(TextLogCheckTest, FindsForeignBytesAndPlaceholders) {
  const struct {
    std::string line;
    size_t problems;
  } cases[] = {
      {"1 1252 Quillfen (1 online)", 0},
      {"1 1252 Public : Hero tea (1/20)", 0},
      {"0 949 \\xB5\\xBF\\xC0\\xC7", 0},      // Korean bytes on the Korean service
      {"1 1252 \\xB5\\xBF\\xC0\\xC7 ?", 1},   // the same bytes drawn as Latin letters
      {"1 1252 QuillfenMessage 483 : 1", 1},  // a placeholder of the data kit
      {"1 1252 NO MSG", 1},
      {"0 949 Message 90Hero tea (1/20)", 1},
      {"1 1252 Message board", 0},  // a word, not a placeholder
      {"1 0 \\xC0\\xDA Message 98", 2},
      {"1 1252 m1055 - m1056", 1},  // the tests' numbered table
      {"1 1252 m19", 1},
      {"1 1252 Jam1 m2x 12m 4m5", 0},  // not words of their own
  };
  for (const auto& c : cases) {
    const std::vector<std::string> problems = qftest::UnreadableTexts(c.line + "\n");
    EXPECT_EQ(problems.size(), c.problems) << c.line;
  }
  EXPECT_EQ(qftest::UnreadableTexts("1 1252 fine\n1 1252 NO MSG\n1 1252 \\xFF\n").size(), 2u);
}

TEST(TextLogCheckTest, FindsMissingFileReportsButThoseAskedFor) {
  const struct {
    std::string line;
    bool reported;
  } cases[] = {
      {"[Error] Spr :: Cannot find File : sprite\\tonic.spr", true},
      {"[Error] ResourceError : Can't find file effect\\alpha_down.tga", true},
      {"[Error] Wave :: Cannot find File : wav\\_heal_effect.wav", true},
      {"scripted client: missing file: Cannot find File : sprite\\shadow.act", true},
      {"effect: no effect animation mg_firebolt.str", true},
      {"effect: Invalid Effect Id 19", false},
      {"[Error] ResourceError : Can't find file nosuchmap.rsw", false},  // asked for
      {"scripted client: 2102 ms: window UIBasicInfoWnd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qftest::MissingFileReports(c.line + "\n", {"nosuchmap.rsw"}).size(),
              c.reported ? 1u : 0u)
        << c.line;
}

}  // namespace
