#include "datakit/frame_writer.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/3d_device.h"

namespace datakit {

bool WriteRenderTargetPpm(const std::string& path, int w, int h) {
  plat::gpu::Surface* target = g_3dDevice.GetRenderTarget();
  plat::gpu::LockedRect lr;
  if (!target || target->Lock(nullptr, plat::gpu::kLockReadOnly, &lr) < 0) return false;
  const int bpp = target->BytesPerPixel();
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v =
          plat::gpu::ReadPixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * bpp, bpp);
      const char rgb[3] = {char(v >> 16), char(v >> 8), char(v)};
      out.write(rgb, 3);
    }
  target->Unlock();
  return bool(out);
}

}  // namespace datakit
