// The animation key tracks of model nodes: position, rotation and scale keys kept in the order
// they were added, sampled at any frame by interpolating between the two keys around it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/rot_key.h"

class File;

// 16 bytes in model files.
struct PosKey {
  int32_t frame;
  float x;
  float y;
  float z;
};

struct ScaleKey {
  int32_t frame;
  float sx;
  float sy;
  float sz;
  float qx;
  float qy;
  float qz;
  float qw;
};

// At or after the last key's frame a track of two or more keys holds the last key's value.
class CPosKeyList {
 public:
  static constexpr uint32_t kKeySize = 16;

  // Reads a signed 32-bit count and that many keys, appended after those already held. A count
  // of zero or less reads nothing. Of a file cut short, the keys held whole are appended and the
  // file is at its end afterwards; false then.
  bool Load(File& file);
  void AddKey(int32_t frame, float x, float y, float z);
  void Clear() { m_keys.clear(); }
  void GetMatrix(int32_t frame, matrix& out) const;

  std::vector<PosKey> m_keys;
};

class CRotKeyList {
 public:
  static constexpr uint32_t kKeySize = 20;

  bool Load(File& file);
  // The key (axis * sin(angle / 2), cos(angle / 2)); the axis is not normalised.
  void AddKey(int32_t frame, float axisX, float axisY, float axisZ, float angle);
  void Clear() { m_keys.clear(); }
  void GetMatrix(int32_t frame, matrix& out) const;

  std::vector<RotKey> m_keys;
};

// Only the scale of a key is sampled; the quaternion is kept for the model instance.
class CScaleKeyList {
 public:
  void AddKey(int32_t frame, float sx, float sy, float sz, float axisX, float axisY, float axisZ,
              float angle);
  void Clear() { m_keys.clear(); }
  void GetMatrix(int32_t frame, matrix& out) const;

  std::vector<ScaleKey> m_keys;
};
