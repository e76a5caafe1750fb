// The window gallery's and the effect table's comparisons catch a change: each tool's own output
// passes against itself, and a changed, missing or extra record fails naming the window or effect
// it belongs to, while a change inside the tolerance passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden_image.h"

namespace {

namespace gfs = std::filesystem;

// The shell reads these assignments as settings for the one command that follows, so the tool gets
// them while the test process keeps its own environment. The space at the end separates them from
// the quoted tool path.
constexpr const char* kHeadless =
    "QUILLFEN_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "
    "TZ=UTC ";

struct ToolRun {
  // It stays -1 when the tool did not exit by itself, for instance when a signal ended it, so such
  // a run matches neither the 0 nor the 3 the tests expect.
  int status = -1;  // the tool's exit status
  std::string output;
};

class GalleryCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random number in the name gives each test its own folder, so tests running at the same
    // time do not overwrite each other's images and tables.
    dir_ = gfs::temp_directory_path() /
           ("qf-gallery-compare-" + std::to_string(std::random_device{}()));
    gfs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code passed in, a folder that cannot be removed does not throw out of
    // TearDown.
    std::error_code ec;
    gfs::remove_all(dir_, ec);
  }
  // The tool of the build folder, or an empty path when it is not built.
  static gfs::path Tool(const char* name) {
    const char* build = std::getenv("QUILLFEN_BUILD_DIR");
    const gfs::path tool = gfs::path(build ? build : ".") / name;
    return gfs::exists(tool) ? tool : gfs::path();
  }
  // Runs the tool through the shell and waits for it, with both output streams going to one file
  // that is then read back. The next run overwrites that file, so the text is copied into the
  // result. `args` goes in as it is: callers must put the quotes around their own paths.
  ToolRun Start(const gfs::path& tool, const std::string& args) const {
    const gfs::path out = dir_ / "output.txt";
    const std::string cmd = std::string(kHeadless) + "'" + tool.string() + "' " + args + " >'" +
                            out.string() + "' 2>&1";
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    // std::system answers a wait status, not the exit code: on Linux an exit with 3 arrives as
    // 768, and only the macros turn it back into 3.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
  }
  gfs::path dir_;
};

TEST_F(GalleryCompare, AWindowImageThatChangedOrIsMissingFailsNamingItsWindow) {
  const gfs::path tool = Tool("window_gallery");
  if (tool.empty()) GTEST_SKIP() << "window_gallery not built";
  // `made` is drawn once and stays untouched. Each case damages a copy of it in `committed`, and
  // the tool draws anew into `again` to compare.
  const gfs::path made = dir_ / "made", committed = dir_ / "committed", again = dir_ / "again";
  const std::string ids = " --only 21,139";
  ToolRun first = Start(tool, "--out '" + made.string() + "'" + ids);
  // The missing device is looked for before the status is asserted, so a machine without OpenGL
  // skips the test instead of failing it.
  if (first.output.find("no drawing device") != std::string::npos) GTEST_SKIP() << "no OpenGL";
  ASSERT_EQ(first.status, 0) << first.output;
  struct Case {
    const char* what;
    std::function<void(const gfs::path&)> change;
    bool fails;
  };
  // A block of 10 x 10 pixels of the chat option window's image: 100 of about 6000 pixels, more
  // than the tenth of a percent allowed unless the change stays within 6 in every channel.
  auto paint = [](int delta) {
    return [delta](const gfs::path& folder) {
      const std::string image = (folder / "window_139.ppm").string();
      int w = 0, h = 0;
      std::vector<uint8_t> rgb;
      // A failed assertion leaves only this lambda, not the test, and it compiles only because the
      // lambda returns nothing.
      ASSERT_TRUE(qftest::ReadPpm(image, &w, &h, &rgb));
      for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) {
          // Pixels lie row by row with three bytes each, so + 1 picks the green byte.
          uint8_t& g = rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + 1];
          // Moving away from the nearer end keeps the byte from wrapping, so the change is exactly
          // `delta`: with 40, 127 becomes 167 and 128 becomes 88.
          g = uint8_t(g >= 128 ? g - delta : g + delta);
        }
      qftest::WritePpm(image, w, h, rgb);
    };
  };
  const Case cases[] = {
      {"unchanged", [](const gfs::path&) {}, false},
      {"a block 5 greener", paint(5), false},
      {"a block 40 greener", paint(40), true},
      {"the image missing", [](const gfs::path& f) { gfs::remove(f / "window_139.ppm"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder must go first: copying onto files that already exist is an error, and the damage
    // of the case before would remain.
    gfs::remove_all(committed);
    gfs::copy(made, committed);
    // The limits are a tenth of a percent of the pixels and 6 per channel. The block is about 1.7%
    // of the image, so a change of 5 passes by the second limit alone and 40 breaks both. The
    // unnamed stream closes at the end of the statement, before the tool starts.
    std::ofstream(committed / "tolerance.txt") << "0.1 6\n";
    c.change(committed);
    const ToolRun r =
        Start(tool, "--out '" + again.string() + "' --compare '" + committed.string() + "'" + ids);
    // Asking for 3 and not just any failure keeps a tool that broke down for another reason from
    // counting as a change found.
    EXPECT_EQ(r.status, c.fails ? 3 : 0) << r.output;
    EXPECT_EQ(r.output.find("window 139 UIChatOptionWnd") != std::string::npos, c.fails)
        << r.output;
    // Window 21 is drawn and compared in each case but its image is not altered, so naming it
    // would blame the wrong window. The space after the number keeps a longer number such as 210
    // from matching.
    EXPECT_EQ(r.output.find("window 21 "), std::string::npos) << r.output;
  }
}

TEST_F(GalleryCompare, AnEffectWhoseTableLinesChangedFailsNamingTheEffect) {
  const gfs::path tool = Tool("effect_viewer");
  if (tool.empty()) GTEST_SKIP() << "effect_viewer not built";
  const gfs::path made = dir_ / "made.txt", committed = dir_ / "committed.txt";
  // The last quote is left open on purpose: each call adds its own path and the closing quote.
  const std::string args = "--ids 1,3 --times 8,30 --table '";
  ToolRun first = Start(tool, args + made.string() + "'");
  if (first.output.find("no drawing device") != std::string::npos) GTEST_SKIP() << "no OpenGL";
  ASSERT_EQ(first.status, 0) << first.output;
  std::vector<std::string> lines;
  {
    std::ifstream in(made);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  // Each effect hits with a wave at tick 0 and has a frame at ticks 8 and 30.
  ASSERT_EQ(lines.size(), 9u);
  // The ids are a range: effects 1 to 3 with one wave and two frames each make nine lines. Effect
  // 2 therefore starts at index 3 with its wave, and index 4 is its frame at tick 8, the line that
  // `red` edits. rfind with position 0 tests only the start of the line.
  ASSERT_EQ(lines[0].rfind("1 0 wave ", 0), 0u) << lines[0];
  ASSERT_EQ(lines[4].rfind("2 8 frame ", 0), 0u) << lines[4];
  // The first cell's red of effect 2's frame at tick 8, moved by `delta`.
  auto red = [](int delta) {
    return [delta](std::vector<std::string>& l) {
      std::string& line = l[4];
      // " frame " is seven characters long, so + 7 lands on the first of the cell's two hex
      // digits.
      const size_t at = line.find(" frame ") + 7;
      const int v = std::stoi(line.substr(at, 2), nullptr, 16);
      char hex[3];
      // The direction depends on the value so that the result stays within two digits: with 20, f0
      // becomes dc and 10 becomes 24. The line keeps its length and the other cells their places.
      std::snprintf(hex, sizeof hex, "%02x", v >= 128 ? v - delta : v + delta);
      line.replace(at, 2, hex);
    };
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    const char* named;  // the effect the failure names, or null for a pass
  };
  // The two colour cases place the tolerance for a cell at 6 or more and below 20. Effect 4 lies
  // outside the ids asked for, so its line exists in the committed table alone and must still be
  // reported.
  const Case cases[] = {
      {"unchanged", [](std::vector<std::string>&) {}, nullptr},
      {"a cell 6 redder", red(6), nullptr},
      {"a cell 20 redder", red(20), "effect 2 "},
      {"a wave missing", [](std::vector<std::string>& l) { l.erase(l.begin()); }, "effect 1 "},
      {"an effect more", [](std::vector<std::string>& l) { l.push_back("4 none"); }, "effect 4 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case edits a fresh copy, so changes do not add up from one case to the next.
    std::vector<std::string> table = lines;
    c.change(table);
    {
      // The inner block closes the stream, so the whole table is on disk before the tool reads it.
      std::ofstream out(committed, std::ios::binary | std::ios::trunc);
      for (const std::string& l : table) out << l << "\n";
    }
    const ToolRun r = Start(tool, args + (dir_ / "again.txt").string() + "' --compare-table '" +
                                      committed.string() + "'");
    EXPECT_EQ(r.status, c.named ? 3 : 0) << r.output;
    if (c.named) {
      EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
    } else {
      EXPECT_EQ(r.output.find(" differs"), std::string::npos) << r.output;
    }
  }
}

TEST_F(GalleryCompare, AnEffectFrameThatChangedOrIsMissingFailsNamingTheEffect) {
  const gfs::path tool = Tool("effect_viewer");
  if (tool.empty()) GTEST_SKIP() << "effect_viewer not built";
  const gfs::path frames = dir_ / "frames", committed = dir_ / "committed";
  const std::string args = "--ids 2,3 --times 8 --size 320 240 --table '" +
                           (dir_ / "table.txt").string() + "' --frames 2 --out '";
  ToolRun first = Start(tool, args + frames.string() + "'");
  if (first.output.find("no drawing device") != std::string::npos) GTEST_SKIP() << "no OpenGL";
  ASSERT_EQ(first.status, 0) << first.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(qftest::ReadPpm(frames / "effect_2_8.ppm", &w, &h, &rgb));
  // A block of w * h / 50 pixels (2%) turned to their opposite colour, or one of w * h / 200.
  auto inverted = [&](int side) {
    std::vector<uint8_t> px = rgb;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        for (int c = 0; c < 3; ++c) {
          uint8_t& v = px[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
          v = uint8_t(255 - v);
        }
    return px;
  };
  // For a picture of 320 x 240 the sides are 39 and 19: blocks of 1521 and 361 pixels, just under
  // 2% and 0.5%. One must fail and the other pass, so the allowed share lies between them.
  const int big = int(std::sqrt(w * h / 50.0)), small = int(std::sqrt(w * h / 200.0));
  struct Case {
    const char* what;
    std::vector<uint8_t> image;  // empty: no committed image
    bool fails;
  };
  const Case cases[] = {{"unchanged", rgb, false},
                        {"half a percent changed", inverted(small), false},
                        {"two percent changed", inverted(big), true},
                        {"no committed image", {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gfs::remove_all(committed);
    gfs::create_directories(committed);
    // Without an image the folder still exists but is empty, so the case tests a missing picture
    // and not a missing folder.
    if (!c.image.empty()) qftest::WritePpm(committed / "effect_2_8.ppm", w, h, c.image);
    const ToolRun r = Start(tool, args + (dir_ / "again").string() + "' --compare '" +
                                      committed.string() + "'");
    EXPECT_EQ(r.status, c.fails ? 3 : 0) << r.output;
    // A failure needs both the effect's name and the word that it differs; a pass must lack at
    // least one of them.
    EXPECT_EQ(r.output.find("effect 2: ") != std::string::npos &&
                  r.output.find(" differs from ") != std::string::npos,
              c.fails)
        << r.output;
  }
}

}  // namespace
