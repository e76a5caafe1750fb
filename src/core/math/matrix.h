// The 4x3 affine matrix of all 3D code (row vectors: p' = p * M, A x B applies A first), its
// builders, product and inverse, and the single-precision square root, sine and cosine.
#pragma once

#include "core/math/rot_key.h"
#include "core/math/vector3d.h"

// Single-precision wrappers: argument and result are floats.
float FloatSqrt(float value);
float FloatSin(float angle);
float FloatCos(float angle);

// Rows m11..m33 are the linear part, m41..m43 the translation; the fourth column is (0, 0, 0, 1).
// A plain value: copied bytewise, never shared. Angles are in radians.
struct matrix {
  float m11, m12, m13;
  float m21, m22, m23;
  float m31, m32, m33;
  float m41, m42, m43;

  // Reset to the identity, then set the named fields; return *this.
  matrix& MakeTranslate(float x, float y, float z);
  matrix& MakeScale(float x, float y, float z);
  matrix& MakeXRotation(float angle);
  matrix& MakeYRotation(float angle);
  matrix& MakeZRotation(float angle);

  // this = this x M, with M built as by the matching Make operation.
  void AppendTranslate(const vector3d& v);
  void AppendScale(float x, float y, float z);
  void AppendXRotation(float angle);
  void AppendYRotation(float angle);
  void AppendZRotation(float angle);

  // Rotation about a unit axis through the origin (a longer axis also scales and shears).
  void MakeAxisRotation(const vector3d& axis, float angle);
  // Rotation of the key's quaternion (the frame is not read); translation zero.
  void MakeFromQuatKey(const RotKey& key);
  // Left-handed view matrix looking from eye towards target along +z. Eye equal to target, or up
  // parallel to the view direction, gives non-finite values.
  matrix& MakeLookAt(const vector3d& eye, const vector3d& target, const vector3d& up);
};

extern const matrix g_identityMatrix;

// dest = a x b; dest must be distinct from a and b.
void MatrixMultiply(matrix& dest, const matrix& a, const matrix& b);
// dest = inverse of src; dest must be distinct from src. The determinant is not checked: a
// singular matrix gives non-finite values.
void MatrixInverse(matrix& dest, const matrix& src);
