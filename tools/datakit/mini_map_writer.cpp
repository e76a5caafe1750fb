/*
 * Renders two bitmaps in memory from a map description: a square picture of the whole map and an
 * arrow. Each map pixel is traced back to a ground tile, whose height comes from
 * MapGenerator::Height, and a chain of overrides then settles its colour. The arrow does not
 * depend on the description.
 */
#include "datakit/mini_map_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "datakit/bitmap_writer.h"

namespace datakit {

namespace {

const std::string kMapUi = "texture/유저인터페이스/map/";
constexpr int kSize = 128;
// The generator lays water over hollows deeper than this (y down).
constexpr float kWaterLevel = 3.0f;
constexpr uint32_t kGround[2] = {0x7A9A5C, 0xB0A070}, kWater = 0x3C64B4, kCliff = 0x403830,
                   kClear = 0xFF00FF, kArrow = 0xFFFFFF, kArrowEdge = 0x202020;

uint32_t Darker(uint32_t c) {
  // The masks drop bits that slide in from the next channel: 0xB0 gives 0x58 + 0x2C = 0x84.
  return (c >> 1 & 0x7F7F7F) + (c >> 2 & 0x3F3F3F);  // three quarters
}

}  // namespace

std::vector<SampleFile> MiniMapWriter::Pictures(const MapGeneratorDesc& d) {
  std::vector<uint32_t> px(size_t(kSize) * kSize);
  for (int row = 0; row < kSize; ++row)
    for (int col = 0; col < kSize; ++col) {
      // Flips z, as picture rows run downward: with height 32, row 0 reads tz 31 and row 127 reads
      // tz 0.
      const int tx = col * d.width / kSize, tz = (kSize - 1 - row) * d.height / kSize;
      const float h =
          (MapGenerator::Height(d, tx, tz, tz) + MapGenerator::Height(d, tx + 1, tz, tz) +
           MapGenerator::Height(d, tx, tz + 1, tz) + MapGenerator::Height(d, tx + 1, tz + 1, tz)) /
          4;
      uint32_t c = kGround[(tx / 4 + tz / 4) % 2];
      // The last match wins: water hides the shading, and the cliff row hides both.
      if (tz > d.height / 2) c = Darker(c);  // the lower half below the cliff
      if (h > kWaterLevel) c = kWater;
      if (tz == d.height / 2) c = kCliff;
      px[size_t(row) * kSize + size_t(col)] = c;
    }
  // An arrow of 16 x 16 pointing up: a triangle with a dark edge.
  std::vector<uint32_t> arrow(16 * 16, kClear);
  // Row 1 covers columns 7 and 8, row 14 columns 0 to 15.
  for (int y = 1; y < 15; ++y) {
    const int half = y / 2;
    for (int x = 8 - half - 1; x <= 8 + half; ++x) {
      if (x < 0 || x > 15) continue;
      const bool edge = y == 14 || x == 8 - half - 1 || x == 8 + half;
      arrow[size_t(y) * 16 + size_t(x)] = edge ? kArrowEdge : kArrow;
    }
  }
  return {{kMapUi + d.name + ".bmp", BitmapWriter::Bmp24(kSize, kSize, px)},
          {kMapUi + "map_arrow.bmp", BitmapWriter::Bmp24(16, 16, arrow)}};
}

}  // namespace datakit
