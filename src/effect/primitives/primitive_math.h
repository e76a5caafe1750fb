// The small vector and angle helpers of the primitive routines: whole-degree table lookups (an
// angle is truncated toward zero first), matrix rows and vector arithmetic.
#pragma once

#include <climits>
#include <cstdint>

#include "actor/game_object.h"
#include "core/game_random.h"
#include "core/math/matrix.h"
#include "core/math/trig_tables.h"
#include "core/math/vector3d.h"

namespace prim {

// An angle as a whole number of degrees (saturated, NaN as 0).
inline int32_t Deg(float degrees) { return ScreenCoord(degrees); }
inline float Sin(float degrees) { return GetSin(Deg(degrees)); }
inline float Cos(float degrees) { return GetCos(Deg(degrees)); }
inline float Rad(float degrees) { return GetRadian(Deg(degrees)); }

// rand(n): the game's random value modulo n (n at least 1).
inline int Rand(int n) { return n > 0 ? GameRand() % n : 0; }

inline vector3d Row0(const matrix& m) { return {m.m11, m.m12, m.m13}; }
inline vector3d Row1(const matrix& m) { return {m.m21, m.m22, m.m23}; }
inline vector3d Row2(const matrix& m) { return {m.m31, m.m32, m.m33}; }
inline vector3d Translation(const matrix& m) { return {m.m41, m.m42, m.m43}; }

inline vector3d Add(const vector3d& a, const vector3d& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline vector3d Scale(const vector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline void AddTo(vector3d& a, const vector3d& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
}
// p times the matrix's three rows, plus its translation.
inline vector3d Transform(const vector3d& p, const matrix& m) {
  return {p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41,
          p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42,
          p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43};
}
// Motion along row 2 plus the constant drift of the translation.
inline vector3d HeadingVelocity(float speed, const matrix& m) {
  return Add(Scale(Row2(m), speed), Translation(m));
}

// The alpha pulse test of the alpha step, made early by some kinds.
template <typename P>
void PulseTest(P& p) {
  if (!(p.m_flags & 0x80)) return;
  if ((p.m_alphaSpeed < 0 && p.m_alpha <= p.m_alphaMin) ||
      (p.m_alphaSpeed >= 0 && p.m_alpha >= p.m_alphaMax))
    p.m_alphaSpeed = -p.m_alphaSpeed;
}

// Red wraps (above 255 to 0, below 0 to 255); green and blue stay within 0-255.
// a + b, saturated at the 32-bit limits.
inline int32_t AddSat(int32_t a, int32_t b) {
  const int64_t s = int64_t(a) + b;
  return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : int32_t(s);
}

template <typename P>
void StepColor(P& p) {
  p.m_red = AddSat(p.m_red, p.m_redStep);
  p.m_green = AddSat(p.m_green, p.m_greenStep);
  p.m_blue = AddSat(p.m_blue, p.m_blueStep);
  if (p.m_red > 255) p.m_red = 0;
  if (p.m_red < 0) p.m_red = 255;
  p.m_green = p.m_green < 0 ? 0 : p.m_green > 255 ? 255 : p.m_green;
  p.m_blue = p.m_blue < 0 ? 0 : p.m_blue > 255 ? 255 : p.m_blue;
}

// Applies a pending value unless it holds the nothing-pending mark (0.0001).
inline void TakePending(float pending, float& field) {
  if (pending != 0.0001f) field = pending;
}

// A period of 0 or less counts as 1.
inline int32_t Period(int32_t period) { return period > 0 ? period : 1; }

}  // namespace prim
