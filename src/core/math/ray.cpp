// Ray against triangle and ray against oriented box, in single precision.
#include "core/math/ray.h"

#include <cmath>

namespace {
constexpr float kParallelEpsilon = 0.00001f;
// Stands for infinity throughout the client's picking.
constexpr float kPickInfinity = 999999.0f;
}  // namespace

bool RayIntersectTriangle(const ray& r, const vector3d& p0, const vector3d& p1, const vector3d& p2,
                          float& u, float& v, float& t) {
  const vector3d e1 = p1 - p0;
  const vector3d e2 = p2 - p0;
  const vector3d p = CrossProduct(r.m_dir, e2);
  const float det = DotProduct(e1, p);
  // Near zero the ray runs parallel to the triangle's plane or the triangle has no area. Both
  // signs pass, so both faces count.
  if (det > -kParallelEpsilon && det < kParallelEpsilon) return false;
  const float inv = 1.0f / det;
  const vector3d s = r.m_origin - p0;
  u = DotProduct(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const vector3d q = CrossProduct(s, e1);
  v = DotProduct(r.m_dir, q) * inv;
  // With u already at least 0, the sum also keeps v at or below 1.
  if (v < 0.0f || u + v > 1.0f) return false;
  t = DotProduct(e2, q) * inv;
  return true;
}

bool RayIntersectBox(const ray& r, const obb& box) {
  // The interval of distances inside all slabs tested so far; each axis can only narrow it.
  float start = -kPickInfinity;
  float end = kPickInfinity;
  const vector3d toCenter = box.m_center - r.m_origin;
  for (int i = 0; i < 3; ++i) {
    const float h = box.m_halfSize[i];
    const float g = DotProduct(box.m_axis[i], r.m_dir);
    const float e = DotProduct(box.m_axis[i], toCenter);
    if (std::fabs(g) <= kParallelEpsilon) {
      // Parallel to this slab, the ray never crosses its faces, so the origin must already lie
      // between them.
      if (e < -h || e > h) return false;
    } else {
      const float inv = 1.0f / g;
      // With e = 10, h = 2 and g = 1 the faces lie at 12 and 8; the swap orders them as entry 8,
      // exit 12.
      float t1 = (e + h) * inv;
      float t2 = (e - h) * inv;
      if (t1 > t2) {
        const float swap = t1;
        t1 = t2;
        t2 = swap;
      }
      if (t1 > start) start = t1;
      if (t2 < end) end = t2;
    }
    // Either the slabs share no stretch of the line, or the shared stretch lies behind the origin.
    if (start > end || end < 0.0f) return false;
  }
  if (start > 0.0f) return start <= r.m_length;
  return end <= r.m_length;
}
