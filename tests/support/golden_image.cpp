// Frame read-back and the comparison with committed images.
#include "support/golden_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "datakit/frame_writer.h"

namespace qftest {

std::vector<uint8_t> ReadBackRgb(int w, int h) { return datakit::ReadRenderTargetRgb(0, 0, w, h); }

bool ReadPpm(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb) {
  return datakit::ReadPpm(p.string(), w, h, rgb);
}

void WritePpm(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb) {
  datakit::WritePpm(p.string(), w, h, rgb);
}

void ExpectMatchesGolden(const std::filesystem::path& golden, int w, int h,
                         const std::vector<uint8_t>& rgb) {
  if (std::getenv("QUILLFEN_UPDATE_GOLDEN")) {
    WritePpm(golden, w, h, rgb);
    return;
  }
  int gw = 0, gh = 0;
  std::vector<uint8_t> want;
  ASSERT_TRUE(ReadPpm(golden, &gw, &gh, &want)) << golden;
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  ASSERT_EQ(rgb.size(), want.size());
  int off = 0, worst = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(rgb[i + c]) - int(want[i + c])));
    worst = std::max(worst, d);
    off += d > 6;
  }
  EXPECT_LE(off, w * h / 100) << "worst channel difference " << worst;
  if (off > w * h / 100) {
    // The frame that failed goes beside the temporary files, so a failure seen only under load
    // can be looked at afterwards.
    std::error_code error;
    const auto dir = std::filesystem::temp_directory_path(error) / "quillfen-failed-frames";
    std::filesystem::create_directories(dir, error);
    if (!error) {
      WritePpm(dir / golden.filename(), w, h, rgb);
      ADD_FAILURE() << "frame written to " << (dir / golden.filename()).string();
    }
  }
}

}  // namespace qftest
