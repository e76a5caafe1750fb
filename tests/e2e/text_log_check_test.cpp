// The end-to-end runs' check of what the clients drew: another code page's bytes on a non-Korean
// service and placeholders fail the run.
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
  };
  for (const auto& c : cases) {
    const std::vector<std::string> problems = qftest::UnreadableTexts(c.line + "\n");
    EXPECT_EQ(problems.size(), c.problems) << c.line;
  }
  EXPECT_EQ(qftest::UnreadableTexts("1 1252 fine\n1 1252 NO MSG\n1 1252 \\xFF\n").size(), 2u);
}

}  // namespace
