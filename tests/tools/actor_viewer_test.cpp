// actor_viewer end to end: the kit actor drawn headless on the OpenGL device; a left-arrow key
// injected through the platform's test input after the first frame turns it to the next
// direction, and the frame shows the actor over the background. With the dressed local player,
// injected clicks walk and turn it at the walk-request rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/golden_image.h"

namespace {

namespace stdfs = std::filesystem;

TEST(ActorViewer, TheArrowKeyTurnsTheActorToTheNextDirection) {
  const char* build = std::getenv("QUILLFEN_BUILD_DIR");
  const stdfs::path tool = stdfs::path(build ? build : ".") / "actor_viewer";
  if (!stdfs::exists(tool)) GTEST_SKIP() << "actor_viewer not built at " << tool;
  const stdfs::path dir = stdfs::temp_directory_path() /
                          ("qf-actor-viewer-test-" + std::to_string(std::random_device{}()));
  stdfs::create_directories(dir);
  const std::string prefix = (dir / "frame").string();
  const stdfs::path out = dir / "out.txt";
  const std::string cmd = "'" + tool.string() + "' --frames 3 --press-left 1 --shot '" + prefix +
                          "' >'" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"frame 1 direction 0 action 8",
                                             "frame 2 direction 1 action 9",
                                             "frame 3 direction 1 action 9"}));
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(qftest::ReadPpm(prefix + "1.ppm", &w, &h, &rgb));
  ASSERT_EQ(size_t(w) * size_t(h) * 3, rgb.size());
  auto at = [&](int x, int y) {
    const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  };
  EXPECT_EQ(at(1, 1), 0x507050u);                    // background
  size_t covered = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) covered += at(x, y) != 0x507050u;
  EXPECT_GT(covered, 500u);  // the body (48 x 80 pixels less its border) and its shadow
  std::error_code ec;
  stdfs::remove_all(dir, ec);
}

// The dressed local player in the viewer: left clicks walk it, at most one walk request a
// second until the stand-in server's answer (600 ms later) lifts the limit; a right click turns
// it (the head first).
TEST(ActorViewer, ClicksWalkAndTurnTheLocalPlayerAtTheRequestRate) {
  const char* build = std::getenv("QUILLFEN_BUILD_DIR");
  const stdfs::path tool = stdfs::path(build ? build : ".") / "actor_viewer";
  if (!stdfs::exists(tool)) GTEST_SKIP() << "actor_viewer not built at " << tool;
  const stdfs::path dir = stdfs::temp_directory_path() /
                          ("qf-actor-viewer-player-" + std::to_string(std::random_device{}()));
  stdfs::create_directories(dir);
  const stdfs::path out = dir / "out.txt";
  // 100 ms a frame from 100000, each click read in the frame after it: two cells right at
  // 100100 and again at 100400; three cells up at 101200 (after the first walk); a right click
  // five cells down at 103000.
  const std::string cmd = "'" + tool.string() +
                          "' --player --frames 40 --ms-per-frame 100 --click 1 100 60 0 "
                          "--click 4 100 60 0 --click 12 80 30 0 --click 30 80 110 1 >'" +
                          out.string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out);
  std::vector<std::string> requests, cells;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("request ", 0) == 0) requests.push_back(line);
    const size_t at = line.find(" cell ");
    if (at != std::string::npos) cells.push_back(line.substr(at + 6));
  }
  ASSERT_EQ(cells.size(), 40u);
  EXPECT_EQ(cells.front(), "12 12");
  ASSERT_GE(requests.size(), 3u);
  // The second click fell within the second of the first request, before any answer: held back.
  // The answer to the first lifted the limit, so the third click is asked at once.
  EXPECT_EQ(requests[0], "request 151 14 12 at 100100");
  EXPECT_EQ(requests[1], "request 151 14 15 at 101200");
  EXPECT_EQ(requests[2].rfind("request 152 ", 0), 0u) << requests[2];
  EXPECT_EQ(requests[2].substr(requests[2].size() - 9), "at 103000");
  EXPECT_EQ(requests.size(), 3u);
  EXPECT_EQ(cells[11], "14 12") << "walked to the first clicked cell";
  EXPECT_EQ(cells[29], "14 15") << "then to the third";
  std::error_code ec;
  stdfs::remove_all(dir, ec);
}

}  // namespace
