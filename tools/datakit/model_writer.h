// ModelWriter: parts of the model files: position and rotation key tracks as they appear
// inside a model (a 32-bit count, then the keys), and the model action text (".rma").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct PosKeyDesc {
  int32_t frame;
  float x, y, z;
};

struct RotKeyDesc {
  int32_t frame;
  float x, y, z, w;
};

struct RmaActionDesc {
  int32_t number;
  int32_t a, b, c;  // written in this order after the number
  std::vector<int32_t> extra;
};

struct RmaDesc {
  // Each model name followed by the actions that use it.
  struct Group {
    std::string rsxName;
    std::vector<RmaActionDesc> actions;
  };
  std::vector<Group> groups;
  float interiorZoom = 1.0f, shadowZoom = 1.0f;
  int32_t interiorOffsetX = 0, interiorOffsetY = 0;
  int32_t interiorFrames[2] = {0, 0};
};

class ModelWriter {
 public:
  // `count` is written as given when not -1 (to make tracks that claim more keys than they hold).
  static std::vector<uint8_t> PosTrack(const std::vector<PosKeyDesc>& keys, int32_t count = -1);
  static std::vector<uint8_t> RotTrack(const std::vector<RotKeyDesc>& keys, int32_t count = -1);
  static std::string Rma(const RmaDesc& desc);
};

}  // namespace datakit
