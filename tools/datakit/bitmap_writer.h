// BitmapWriter: writes the image files the bitmap reader takes (Windows bitmaps of 8 and 24 bits,
// bottom-up or top-down; TGA plain or run-length coded, 24 or 32 bits; JPEG; the private bitmap
// variant), from 0xAARRGGBB pixels given top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

class BitmapWriter {
 public:
  static std::vector<uint8_t> Bmp24(int width, int height, const std::vector<uint32_t>& pixels,
                                    bool topDown = false);
  // 8 bits: `indices` per pixel, `palette` as 0x00RRGGBB; `colorsUsed` is written as given
  // (0 means 256 entries are stored).
  static std::vector<uint8_t> Bmp8(int width, int height, const std::vector<uint8_t>& indices,
                                   const std::vector<uint32_t>& palette, uint32_t colorsUsed);
  // Type 2 (plain) or 10 (run-length: runs of equal pixels, never across a row end).
  static std::vector<uint8_t> Tga(int width, int height, const std::vector<uint32_t>& pixels,
                                  int depth, bool rle, const std::vector<uint8_t>& id = {});
  static std::vector<uint8_t> Jpeg(int width, int height, const std::vector<uint32_t>& pixels,
                                   int quality = 95);
  // The private variant: type 24 stores the pixels; type 8 stores `indices` and `palette`.
  static std::vector<uint8_t> Private24(int width, int height, const std::vector<uint32_t>& pixels,
                                        uint8_t key = 0x3C);
  static std::vector<uint8_t> Private8(int width, int height, const std::vector<uint8_t>& indices,
                                       const std::vector<uint32_t>& palette, uint8_t key = 0x3C);
};

}  // namespace datakit
