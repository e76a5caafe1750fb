/*
 * Copies pixels of the 3D device's render target into packed RGB triples and moves such triples to
 * and from binary PPM files. A screenshot goes from ReadRenderTargetRgb through WritePpm to
 * WriteFileWhole, which puts the finished file in place in one step. ReadPpm gives back the same
 * layout, so PixelsOff can compare a stored image with a fresh one. An empty vector stands for a
 * failed capture.
 */
#include "datakit/frame_writer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/3d_device.h"

namespace datakit {

std::vector<uint8_t> ReadRenderTargetRgb(int x0, int y0, int w, int h) {
  std::vector<uint8_t> rgb;
  plat::gpu::Surface* target = g_3dDevice.GetRenderTarget();
  plat::gpu::LockedRect lr;
  // The null test must come before Lock. Returning here needs no Unlock, since no lock is held.
  if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || !target ||
      target->Lock(nullptr, plat::gpu::kLockReadOnly, &lr) < 0)
    return rgb;
  const int bpp = target->BytesPerPixel();
  rgb.reserve(size_t(w) * size_t(h) * 3);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // Rows are stepped by pitch, in bytes, which may exceed w * bpp. The value holds red in bits
      // 16 to 23, green in 8 to 15 and blue in 0 to 7.
      const uint32_t v =
          plat::gpu::ReadPixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * bpp, bpp);
      rgb.push_back(uint8_t(v >> 16));
      rgb.push_back(uint8_t(v >> 8));
      rgb.push_back(uint8_t(v));
    }
  target->Unlock();
  return rgb;
}

bool WriteRenderTargetPpm(const std::string& path, int w, int h) {
  const std::vector<uint8_t> rgb = ReadRenderTargetRgb(0, 0, w, h);
  return !rgb.empty() && WritePpm(path, w, h, rgb);
}

bool ReadPpm(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  if (!(in >> magic >> *w >> *h >> maxValue) || magic != "P6" || maxValue != 255 || *w <= 0 ||
      *h <= 0 || *w > 4096 || *h > 4096)
    return false;
  // Exactly one whitespace byte separates 255 from the pixels; skipping more could swallow pixel
  // bytes that look like spaces.
  in.get();
  rgb->resize(size_t(*w) * size_t(*h) * 3);
  in.read(reinterpret_cast<char*>(rgb->data()), std::streamsize(rgb->size()));
  return bool(in);
}

bool WritePpm(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  std::string bytes = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  bytes.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
  return WriteFileWhole(path, bytes);
}

bool WriteFileWhole(const std::string& path, std::string_view bytes) {
  // Unique per writer, so two processes writing the same name never share a temporary file.
  static std::atomic<unsigned> counter{0};
  // The random part separates processes, the counter separates calls within one.
  const std::string tmp = path + ".part-" + std::to_string(std::random_device{}()) + "-" +
                          std::to_string(counter.fetch_add(1));
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the test of out below.
  out.close();
  std::error_code error;
  if (out) {
    std::filesystem::rename(tmp, path, error);
    if (!error) return true;
  }
  std::filesystem::remove(tmp, error);
  return false;
}

long PixelsOff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int channel) {
  if (a.size() != b.size()) return -1;
  long off = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > channel) {
        ++off;
        // A pixel counts once, however many of its channels differ.
        break;
      }
  return off;
}

}  // namespace datakit
