// The committed images' PNG form: what is written reads back the same, whichever row filters the
// writer chose, and a damaged or cut file is refused rather than compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/client_shots.h"
#include "support/golden_image.h"

namespace {

namespace fs = std::filesystem;

class GoldenImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qf-golden-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Flat runs, gradients both ways and noise: each row filter wins somewhere.
std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  unsigned seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      seed = seed * 1103515245u + 12345u;
      p[0] = y < h / 3 ? 200 : uint8_t(x * 7);
      p[1] = uint8_t(y * 5 + x);
      p[2] = y > 2 * h / 3 ? uint8_t(seed >> 16) : uint8_t(255 - y);
    }
  return rgb;
}

TEST_F(GoldenImageTest, PngReadsBackWhatWasWrittenAndRefusesDamage) {
  const std::vector<uint8_t> rgb = Picture(37, 23);
  const fs::path png = dir_ / "a.png";
  ASSERT_TRUE(qftest::WritePng(png, 37, 23, rgb));
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(qftest::ReadImage(png, &w, &h, &back));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(back, rgb);

  std::string bytes = qftest::ReadText(png);
  const struct {
    const char* what;
    std::string file;
  } damaged[] = {
      {"empty", ""},
      {"the signature alone", bytes.substr(0, 8)},
      {"cut in the data", bytes.substr(0, bytes.size() / 2)},
      {"no end chunk", bytes.substr(0, bytes.size() - 12)},
      {"a byte of the data changed", [&] {
         std::string b = bytes;
         b[b.size() / 2] ^= 0x40;
         return b;
       }()},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    std::ofstream(dir_ / "bad.png", std::ios::binary | std::ios::trunc) << d.file;
    EXPECT_FALSE(qftest::ReadPng(dir_ / "bad.png", &w, &h, &back));
  }
  EXPECT_FALSE(qftest::WritePng(dir_ / "b.png", 37, 23, std::vector<uint8_t>(10)));
}

}  // namespace
