// Text dumps against committed files.
#include "support/golden_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qftest {

void ExpectMatchesGoldenText(const std::filesystem::path& golden, const std::string& text,
                             const std::string& what) {
  // Only the exact value "1" rewrites the file, and the comparison below still runs on what was
  // written.
  if (const char* u = std::getenv("QUILLFEN_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read back.
    std::ofstream(golden) << text;
  }
  std::ifstream in(golden);
  ASSERT_TRUE(in) << golden;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(text, expected.str()) << what;
}

}  // namespace qftest
