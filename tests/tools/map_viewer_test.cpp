// map_viewer end to end: a generated map with water, light maps and models drawn headless on the
// OpenGL device (Mesa's software renderer in CI); the first frame and the one after an injected
// left-arrow key are compared with committed images (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/golden_image.h"

namespace {

namespace stdfs = std::filesystem;

TEST(MapViewer, FramesMatchTheCommittedImagesAndTheKeyTurnsTheCamera) {
  const char* build = std::getenv("QUILLFEN_BUILD_DIR");
  const stdfs::path tool = stdfs::path(build ? build : ".") / "map_viewer";
  if (!stdfs::exists(tool)) GTEST_SKIP() << "map_viewer not built at " << tool;
  const stdfs::path dir =
      stdfs::temp_directory_path() / ("qf-map-viewer-test-" + std::to_string(std::random_device{}()));
  stdfs::create_directories(dir);
  const std::string prefix = (dir / "frame").string();
  const std::string cmd = "'" + tool.string() + "' --generate 24 24 12 3 --size 160 120 " +
                          "--frames 2 --press-left 1 --shot '" + prefix + "' >'" +
                          (dir / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<uint8_t> frames[2];
  for (int i = 0; i < 2; ++i) {
    int w = 0, h = 0;
    ASSERT_TRUE(qftest::ReadPpm(prefix + std::to_string(i + 1) + ".ppm", &w, &h, &frames[i]));
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);
    const stdfs::path golden = stdfs::path(__FILE__).parent_path() / "data" /
                               ("map_viewer_" + std::to_string(i + 1) + ".ppm");
    qftest::ExpectMatchesGolden(golden, w, h, frames[i]);
  }
  // The key turned the camera: most of the picture changed.
  size_t changed = 0;
  for (size_t i = 0; i + 2 < frames[0].size(); i += 3)
    if (std::abs(int(frames[0][i]) - int(frames[1][i])) > 20) ++changed;
  EXPECT_GT(changed, frames[0].size() / 3 / 4);
  std::error_code ec;
  stdfs::remove_all(dir, ec);
}

}  // namespace
