// Small vector and colour helpers shared by the ground and the placed models.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/math/vector3d.h"

namespace world {

// The unit vector along v; the zero vector stays zero.
inline vector3d Normalised(vector3d v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0 ? vector3d{v.x / len, v.y / len, v.z / len} : vector3d{0, 0, 0};
}

// Red, green and blue of an ARGB colour times factors clamped to 0..1, truncated; alpha kept.
inline uint32_t ScaleRgb(uint32_t colour, const float scale[3]) {
  uint32_t out = colour & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const float v = float((colour >> shift) & 0xFF) * std::clamp(scale[c], 0.f, 1.f);
    out |= std::min(uint32_t(v), 255u) << shift;
  }
  return out;
}

}  // namespace world
