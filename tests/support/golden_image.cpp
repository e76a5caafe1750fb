// Frame read-back and the comparison with committed images.
#include "support/golden_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/3d_device.h"

namespace qftest {

std::vector<uint8_t> ReadBackRgb(int w, int h) {
  plat::gpu::Surface* target = g_3dDevice.GetRenderTarget();
  plat::gpu::LockedRect lr;
  if (!target || target->Lock(nullptr, plat::gpu::kLockReadOnly, &lr) != 0) return {};
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = plat::gpu::ReadPixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * 4, 4);
      uint8_t* o = &rgb[(size_t(y) * w + x) * 3];
      o[0] = uint8_t(v >> 16);
      o[1] = uint8_t(v >> 8);
      o[2] = uint8_t(v);
    }
  target->Unlock();
  return rgb;
}

bool ReadPpm(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb) {
  std::ifstream in(p, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> *w >> *h >> max) || magic != "P6" || max != 255) return false;
  in.get();
  rgb->resize(size_t(*w) * *h * 3);
  return bool(in.read(reinterpret_cast<char*>(rgb->data()), std::streamsize(rgb->size())));
}

void WritePpm(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb) {
  std::ofstream out(p, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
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
