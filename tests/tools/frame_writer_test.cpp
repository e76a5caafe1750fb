// The frames and files a test waits for are written whole or not at all: under another name in the
// same folder, then renamed. A reader that opened the old frame keeps reading it whole while the
// new one replaces it, no temporary file stays behind, and a write that cannot be made leaves
// nothing.
#include "datakit/frame_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_game_root.h"

namespace {

namespace fs = std::filesystem;

class FrameWriterTest : public ::testing::Test {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }
  TempGameRoot root_;
  const fs::path dir_ = root_.Path();
};

TEST_F(FrameWriterTest, ANewFrameReplacesTheOldWholeWhileAReaderHoldsTheOld) {
  const std::string shot = (dir_ / "shot.ppm").string();
  const std::vector<uint8_t> red(4 * 2 * 3, 0), blue(4 * 2 * 3, 200);
  ASSERT_TRUE(datakit::WritePpm(shot, 4, 2, red));
  // A reader in the middle of the old frame.
  std::ifstream reader(shot, std::ios::binary);
  std::string magic;
  ASSERT_TRUE(reader >> magic);
  ASSERT_TRUE(datakit::WritePpm(shot, 4, 2, blue));
  // The reader goes on reading the old frame, untouched by the new one.
  const std::string rest((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(magic + rest, "P6\n4 2\n255\n" + std::string(red.begin(), red.end()));
  int w = 0, h = 0;
  std::vector<uint8_t> read;
  ASSERT_TRUE(datakit::ReadPpm(shot, &w, &h, &read));
  EXPECT_EQ(read, blue);
  EXPECT_EQ(Names(), std::vector<std::string>{"shot.ppm"}) << "a temporary file stayed behind";
}

TEST_F(FrameWriterTest, AFileThatCannotBeWrittenLeavesNothing) {
  EXPECT_FALSE(datakit::WriteFileWhole((dir_ / "missing" / "cue").string(), "go\n"));
  // A folder in the place of the name: the rename fails and the temporary file goes.
  fs::create_directories(dir_ / "taken" / "inside");
  EXPECT_FALSE(datakit::WriteFileWhole((dir_ / "taken").string(), "go\n"));
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(datakit::WriteFileWhole((dir_ / "cue").string(), "go\n"));
  std::ifstream in(dir_ / "cue");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "go\n");
}

}  // namespace
