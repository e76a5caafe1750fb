// The three-component vector of all 3D code: a point, a direction or three scale factors.
#pragma once

struct vector3d {
  float x;
  float y;
  float z;
};

inline vector3d operator-(const vector3d& a, const vector3d& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline float DotProduct(const vector3d& a, const vector3d& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline vector3d CrossProduct(const vector3d& a, const vector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
