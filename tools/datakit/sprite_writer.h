// SpriteWriter: writes the 2D sprite files the client reads: sprites (".spr", every version, with
// the zero-run coder of version 0x201), palettes (".pal"), actions (".act", every version's layer
// records and optional fields) and image-frame offsets (".imf").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct SprPalImageDesc {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;  // width x height, top row first
};

struct SprRgbaImageDesc {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

using PaletteDesc = std::array<std::array<uint8_t, 3>, 256>;  // red, green, blue

struct SprDesc {
  uint16_t version = 0x201;
  std::vector<SprPalImageDesc> palImages;
  std::vector<SprRgbaImageDesc> rgbaImages;  // written from 0x200
  PaletteDesc palette{};                     // written from 0x101
};

struct ActLayerDesc {
  int32_t x = 0, y = 0, imageIndex = 0, mirror = 0;
  uint8_t red = 255, green = 255, blue = 255, alpha = 255;
  float xScale = 1.0f, yScale = 1.0f;  // 0x200-0x203 store xScale for both
  int32_t angle = 0, kind = 0;
  int32_t drawnWidth = 0, drawnHeight = 0;  // 0x205
};

struct ActAttachDesc {
  int32_t x = 0, y = 0, attr = 0;
};

struct ActFrameDesc {
  std::array<int32_t, 4> blockA{}, blockB{};
  std::vector<ActLayerDesc> layers;
  int32_t eventIndex = -1;            // from 0x200
  std::vector<ActAttachDesc> attach;  // from 0x203
};

struct ActDesc {
  uint16_t version = 0x205;
  std::vector<std::vector<ActFrameDesc>> actions;
  std::vector<std::string> events;  // from 0x201, 40-byte fields
  std::vector<float> delays;        // from 0x202, one per action (missing ones written as 4.0)
};

struct ImfFrameDesc {
  int32_t layer = 0, x = 0, y = 0;
};

struct ImfDesc {
  float version = 1.01f;
  int32_t unused = 0;
  // slots[slot][action][frame]
  std::vector<std::vector<std::vector<ImfFrameDesc>>> slots;
};

class SpriteWriter {
 public:
  // The zero-run coding of palette indices (a zero byte and a count for each run of index 0).
  static std::vector<uint8_t> ZeroRuns(const std::vector<uint8_t>& indices);
  static std::vector<uint8_t> Spr(const SprDesc& desc);
  static std::vector<uint8_t> Pal(const PaletteDesc& palette);
  static std::vector<uint8_t> Act(const ActDesc& desc);
  static std::vector<uint8_t> Imf(const ImfDesc& desc);
};

}  // namespace datakit
