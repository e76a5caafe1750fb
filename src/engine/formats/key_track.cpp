// Key track loading, the segment search and the interpolation of positions, rotations and scales.
#include "engine/formats/key_track.h"

#include <cmath>
#include <cstring>

#include "core/file.h"
#include "engine/formats/asset_fields.h"

namespace {

// The two keys to blend at `frame` and the weight t of the second: the segment of keys i - 1 and
// i, where key i is the first after key 0 whose frame exceeds `frame`. A single key, or a frame
// at or after the last segment, gives the last key twice with t = 0. False for no keys.
template <typename Key>
bool Sample(const std::vector<Key>& keys, int32_t frame, const Key** a, const Key** b, float* t) {
  if (keys.empty()) return false;
  *a = *b = &keys.back();
  *t = 0.0f;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].frame > frame) {
      *a = &keys[i - 1];
      *b = &keys[i];
      const float span = float(keys[i].frame) - float(keys[i - 1].frame);
      // Only the first two keys can share a frame here; their zero-length segment is not
      // interpolated.
      *t = span != 0.0f ? (float(frame) - float(keys[i - 1].frame)) / span : 0.0f;
      break;
    }
  }
  return true;
}

// Reads a count and that many keys of `keySize` bytes as 32-bit little-endian fields (the frame,
// then floats). Of a file cut short the keys held whole are appended and the file ends after them;
// false when some were cut off.
template <typename Key, typename Decode>
bool LoadKeys(File& file, uint32_t keySize, std::vector<Key>& keys, Decode decode) {
  int32_t count = 0;
  if (!asset::Held(file, asset::ReadI32(file, &count))) return false;
  if (count <= 0) return true;
  const uint8_t* p = nullptr;
  const int32_t held = asset::HeldRecords(file, count, keySize, &p);
  keys.reserve(keys.size() + size_t(held));
  for (int32_t i = 0; i < held; ++i, p += keySize) keys.push_back(decode(p));
  return held == count;
}

RotKey QuatKey(int32_t frame, float axisX, float axisY, float axisZ, float angle) {
  const float s = std::sin(angle * 0.5f);
  return RotKey{frame, axisX * s, axisY * s, axisZ * s, std::cos(angle * 0.5f)};
}

bool IsExactlyOne(float w) {
  const float one = 1.0f;
  return std::memcmp(&w, &one, sizeof w) == 0;
}

RotKey Slerp(const RotKey& a, const RotKey& b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  float sign = 1.0f;
  if (d < 0.0f) {
    d = -d;
    sign = -1.0f;
  }
  float wa, wb;
  if (1.0f - d < 0.000001f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    wa = std::sin(theta - t * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  wb *= sign;
  return RotKey{0, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                wa * a.w + wb * b.w};
}

}  // namespace

bool CPosKeyList::Load(File& file) {
  return LoadKeys(file, kKeySize, m_keys, [](const uint8_t* p) {
    return PosKey{asset::I32(p), asset::F32(p + 4), asset::F32(p + 8), asset::F32(p + 12)};
  });
}

void CPosKeyList::AddKey(int32_t frame, float x, float y, float z) {
  m_keys.push_back(PosKey{frame, x, y, z});
}

void CPosKeyList::GetMatrix(int32_t frame, matrix& out) const {
  const PosKey *a, *b;
  float t;
  if (!Sample(m_keys, frame, &a, &b, &t)) {
    out = g_identityMatrix;
    return;
  }
  out.MakeTranslate((1.0f - t) * a->x + t * b->x, (1.0f - t) * a->y + t * b->y,
                    (1.0f - t) * a->z + t * b->z);
}

bool CRotKeyList::Load(File& file) {
  return LoadKeys(file, kKeySize, m_keys, [](const uint8_t* p) {
    return RotKey{asset::I32(p), asset::F32(p + 4), asset::F32(p + 8), asset::F32(p + 12),
                  asset::F32(p + 16)};
  });
}

void CRotKeyList::AddKey(int32_t frame, float axisX, float axisY, float axisZ, float angle) {
  m_keys.push_back(QuatKey(frame, axisX, axisY, axisZ, angle));
}

void CRotKeyList::GetMatrix(int32_t frame, matrix& out) const {
  const RotKey *a, *b;
  float t;
  if (!Sample(m_keys, frame, &a, &b, &t)) {
    out = g_identityMatrix;
  } else if (a == b) {
    out.MakeFromQuatKey(*a);
  } else if (IsExactlyOne(a->w) && IsExactlyOne(b->w)) {
    out = g_identityMatrix;
  } else {
    out.MakeFromQuatKey(Slerp(*a, *b, t));
  }
}

void CScaleKeyList::AddKey(int32_t frame, float sx, float sy, float sz, float axisX, float axisY,
                           float axisZ, float angle) {
  const RotKey q = QuatKey(frame, axisX, axisY, axisZ, angle);
  m_keys.push_back(ScaleKey{frame, sx, sy, sz, q.x, q.y, q.z, q.w});
}

void CScaleKeyList::GetMatrix(int32_t frame, matrix& out) const {
  const ScaleKey *a, *b;
  float t;
  if (!Sample(m_keys, frame, &a, &b, &t)) {
    out = g_identityMatrix;
    return;
  }
  out.MakeScale((1.0f - t) * a->sx + t * b->sx, (1.0f - t) * a->sy + t * b->sy,
                (1.0f - t) * a->sz + t * b->sz);
}
