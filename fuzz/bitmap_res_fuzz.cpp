// libFuzzer target for the bitmap readers: the same bytes decoded as BMP (and the private
// variant), TGA and JPEG. Build and run with fuzz/run.sh bitmap_res_fuzz.
#include <cstddef>
#include <cstdint>

#include "engine/formats/bitmap_res.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    return true;
  }();
  (void)quiet;
  for (const char* name : {"f.bmp", "f.tga", "f.jpg"}) {
    CBitmapRes b;
    if (b.LoadFromMemory(name, data, uint32_t(size))) {
      // Touch every pixel so reads past the image show up.
      uint32_t sum = 0;
      for (int y = 0; y < b.m_height; ++y)
        for (int x = 0; x < b.m_width; ++x) sum += b.GetPixel(x, y);
      b.ToGrey(16, 240);
      (void)sum;
    }
  }
  return 0;
}
