// Matrix builders, product and inverse in single precision, straight-line code.
#include "core/math/matrix.h"

#include <cmath>

// Builds, chains and inverts affine transforms stored as four rows of three. The Make builders for
// translation, scale and single-axis rotation start from this identity and overwrite the fields
// they need, while the quaternion and look-at builders set all twelve. An Append method builds its
// operand in a local matrix and multiplies it on the right, so it acts after the transform already
// held. The product and the inverse write their destination while still reading the sources, which
// is why callers need a separate one.
const matrix g_identityMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

float FloatSqrt(float value) { return std::sqrt(value); }
float FloatSin(float angle) { return std::sin(angle); }
float FloatCos(float angle) { return std::cos(angle); }

matrix& matrix::MakeTranslate(float x, float y, float z) {
  *this = g_identityMatrix;
  m41 = x;
  m42 = y;
  m43 = z;
  return *this;
}

matrix& matrix::MakeScale(float x, float y, float z) {
  *this = g_identityMatrix;
  m11 = x;
  m22 = y;
  m33 = z;
  return *this;
}

// A positive angle turns +y towards +z: at 90 degrees row two becomes about (0, 0, 1).
matrix& matrix::MakeXRotation(float angle) {
  *this = g_identityMatrix;
  const float c = FloatCos(angle);
  const float s = FloatSin(angle);
  m22 = c;
  m23 = s;
  m32 = -s;
  m33 = c;
  return *this;
}

// A positive angle turns +z towards +x, so the minus sign sits in row one here.
matrix& matrix::MakeYRotation(float angle) {
  *this = g_identityMatrix;
  const float c = FloatCos(angle);
  const float s = FloatSin(angle);
  m11 = c;
  m13 = -s;
  m31 = s;
  m33 = c;
  return *this;
}

matrix& matrix::MakeZRotation(float angle) {
  *this = g_identityMatrix;
  const float c = FloatCos(angle);
  const float s = FloatSin(angle);
  m11 = c;
  m12 = s;
  m21 = -s;
  m22 = c;
  return *this;
}

namespace {
// this = this x m, through a second temporary so the operand is never the destination.
void AppendMatrix(matrix& self, const matrix& m) {
  matrix product;
  MatrixMultiply(product, self, m);
  self = product;
}

// The rotation of the unit quaternion (x, y, z, w); translation zero.
void SetFromQuaternion(matrix& m, float x, float y, float z, float w) {
  // Doubling first puts the factor 2 of the quaternion formula into each product. For z = w =
  // 0.7071, zz and zw are about 1, so m11 is 0, m12 is 1 and m21 is -1: the quarter turn of
  // MakeZRotation.
  const float x2 = x + x, y2 = y + y, z2 = z + z;
  const float xx = x2 * x, yy = y2 * y, zz = z2 * z;
  const float xy = x2 * y, xz = x2 * z, yz = y2 * z;
  const float xw = x2 * w, yw = y2 * w, zw = z2 * w;
  m.m11 = 1.0f - (zz + yy);
  m.m12 = xy + zw;
  m.m13 = xz - yw;
  m.m21 = xy - zw;
  m.m22 = 1.0f - (zz + xx);
  m.m23 = yz + xw;
  m.m31 = xz + yw;
  m.m32 = yz - xw;
  m.m33 = 1.0f - (yy + xx);
  m.m41 = 0.0f;
  m.m42 = 0.0f;
  m.m43 = 0.0f;
}

// v scaled by the reciprocal of its single-precision length.
vector3d Normalized(const vector3d& v) {
  const float inv = 1.0f / FloatSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x * inv, v.y * inv, v.z * inv};
}

}  // namespace

// The offset is added to m41..m43 as it stands, not turned or scaled by the linear part already
// held.
void matrix::AppendTranslate(const vector3d& v) {
  matrix m;
  AppendMatrix(*this, m.MakeTranslate(v.x, v.y, v.z));
}

// Scales the translation row as well, since the scale acts after it; the Append rotations likewise
// swing the translation about the origin.
void matrix::AppendScale(float x, float y, float z) {
  matrix m;
  AppendMatrix(*this, m.MakeScale(x, y, z));
}

void matrix::AppendXRotation(float angle) {
  matrix m;
  AppendMatrix(*this, m.MakeXRotation(angle));
}

void matrix::AppendYRotation(float angle) {
  matrix m;
  AppendMatrix(*this, m.MakeYRotation(angle));
}

void matrix::AppendZRotation(float angle) {
  matrix m;
  AppendMatrix(*this, m.MakeZRotation(angle));
}

void matrix::MakeAxisRotation(const vector3d& axis, float angle) {
  // A quaternion holds half the turn: 180 degrees about z gives s = 1 and w near 0, so m11 and m22
  // become -1.
  const float half = angle * 0.5f;
  const float s = FloatSin(half);
  SetFromQuaternion(*this, axis.x * s, axis.y * s, axis.z * s, FloatCos(half));
}

void matrix::MakeFromQuatKey(const RotKey& key) {
  SetFromQuaternion(*this, key.x, key.y, key.z, key.w);
}

matrix& matrix::MakeLookAt(const vector3d& eye, const vector3d& target, const vector3d& up) {
  const vector3d f = Normalized(target - eye);
  // The operand order makes the basis left-handed: up +y and forward +z give right +x. Normalising
  // is needed even for a unit up, because up need not be at right angles to f.
  const vector3d r = Normalized(CrossProduct(up, f));
  const vector3d u = Normalized(CrossProduct(f, r));
  // The axes fill the columns, so that a row vector times the matrix yields its dot product with
  // each axis.
  m11 = r.x;
  m21 = r.y;
  m31 = r.z;
  m12 = u.x;
  m22 = u.y;
  m32 = u.z;
  m13 = f.x;
  m23 = f.y;
  m33 = f.z;
  // These terms bring the eye itself to the origin.
  m41 = -DotProduct(r, eye);
  m42 = -DotProduct(u, eye);
  m43 = -DotProduct(f, eye);
  return *this;
}

void MatrixMultiply(matrix& d, const matrix& a, const matrix& b) {
  d.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
  d.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
  d.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
  d.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
  d.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
  d.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
  d.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
  d.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
  d.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
  // The implied fourth column of a is 1 in this row and 0 in the others, so b's translation is
  // added only here.
  d.m41 = a.m41 * b.m11 + a.m42 * b.m21 + a.m43 * b.m31 + b.m41;
  d.m42 = a.m41 * b.m12 + a.m42 * b.m22 + a.m43 * b.m32 + b.m42;
  d.m43 = a.m41 * b.m13 + a.m42 * b.m23 + a.m43 * b.m33 + b.m43;
}

void MatrixInverse(matrix& d, const matrix& m) {
  // Expansion along the first row; the linear part below is the matrix of cofactors, transposed
  // and divided by this value.
  const float det = m.m11 * (m.m22 * m.m33 - m.m32 * m.m23) -
                    m.m12 * (m.m33 * m.m21 - m.m23 * m.m31) +
                    m.m13 * (m.m32 * m.m21 - m.m22 * m.m31);
  const float k = 1.0f / det;
  d.m11 = k * (m.m22 * m.m33 - m.m32 * m.m23);
  d.m12 = -k * (m.m12 * m.m33 - m.m32 * m.m13);
  d.m13 = k * (m.m12 * m.m23 - m.m13 * m.m22);
  d.m21 = -k * (m.m21 * m.m33 - m.m31 * m.m23);
  d.m22 = k * (m.m11 * m.m33 - m.m31 * m.m13);
  d.m23 = -k * (m.m11 * m.m23 - m.m21 * m.m13);
  d.m31 = k * (m.m32 * m.m21 - m.m31 * m.m22);
  d.m32 = -k * (m.m32 * m.m11 - m.m31 * m.m12);
  d.m33 = k * (m.m22 * m.m11 - m.m21 * m.m12);
  // Must follow the nine fields above, as it reads them from d. A scale of 2 with m41 = 6 gives
  // d.m11 = 0.5 and d.m41 = -3.
  d.m41 = -(m.m41 * d.m11 + m.m42 * d.m21 + m.m43 * d.m31);
  d.m42 = -(m.m41 * d.m12 + m.m42 * d.m22 + m.m43 * d.m32);
  d.m43 = -(m.m41 * d.m13 + m.m42 * d.m23 + m.m43 * d.m33);
}
