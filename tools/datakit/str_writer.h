// StrWriter: effect animation files (".str"): layers of 128-byte texture names and 124-byte keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

struct StrKeyDesc {
  int32_t frame = 0;
  int32_t type = 0;
  float pos[2] = {0, 0};
  float uv[4] = {0, 0, 1, 1};
  float uv2[4] = {0, 0, 0, 0};
  float x[4] = {-10, 10, -10, 10};
  float y[4] = {-10, -10, 10, 10};
  float aniFrame = 0;
  int32_t aniType = 0;
  float aniDelta = 0;
  float angle = 0;
  float color[4] = {255, 255, 255, 255};
  int32_t srcBlend = 5;   // source alpha
  int32_t destBlend = 2;  // one
  int32_t mtPreset = 0;
};

struct StrLayerDesc {
  std::vector<std::string> textures;
  std::vector<StrKeyDesc> keys;
  // Written instead of the true counts when set (files that claim more than they hold).
  std::optional<int32_t> textureCount, keyCount;
};

struct StrDesc {
  char magic[4] = {'S', 'T', 'R', 'M'};
  int32_t version = 148;
  int32_t headerValues[2] = {30, 60};
  std::vector<StrLayerDesc> layers;
  std::optional<int32_t> layerCount;
};

class StrWriter {
 public:
  static std::vector<uint8_t> Str(const StrDesc& desc);
};

}  // namespace datakit
