// The picking records (a ray, an oriented box) and the ray tests against a triangle and a box.
#pragma once

#include "core/math/vector3d.h"

// Distances returned by the tests are multiples of m_dir (world units for a unit direction).
struct ray {
  vector3d m_origin;
  vector3d m_dir;
  float m_length;  // the farthest distance that counts as a hit (read by the box test only)
};

// An oriented box: the axes must be unit length and at right angles (nothing checks it).
struct obb {
  float m_halfSize[3];
  vector3d m_center;
  vector3d m_axis[3];
};

// Möller-Trumbore, both faces. True when the ray's line meets the triangle: t is the distance
// to the contact (negative when it lies behind the origin; set on a hit only), u and v the
// weights of p1 and p2 there. u and v may be overwritten on a miss.
bool RayIntersectTriangle(const ray& r, const vector3d& p0, const vector3d& p1, const vector3d& p2,
                          float& u, float& v, float& t);

// Slab test. True when the ray meets the box within its length: the entry distance when the
// origin is outside, the exit distance when it is inside, must be at most m_length.
bool RayIntersectBox(const ray& r, const obb& box);
