// One key of a rotation track: a frame number and a unit quaternion (20 bytes in model files).
#pragma once

#include <cstdint>

struct RotKey {
  int32_t frame;
  float x;
  float y;
  float z;
  float w;
};
