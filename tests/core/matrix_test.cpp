// matrix: rotations, composition order, product, inverse, look-at, axis and key rotations.
#include "core/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTolerance = 1e-5f;

vector3d Apply(const matrix& m, const vector3d& p) {
  return {p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41,
          p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42,
          p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43};
}

void ExpectNear(const vector3d& actual, const vector3d& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const matrix& a, const matrix& b, float tolerance = kTolerance) {
  const float* x = &a.m11;
  const float* y = &b.m11;
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(x[i], y[i], tolerance) << "field " << i;
}

bool SameBits(const matrix& a, const matrix& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// A matrix with every field distinct, for the product and inverse cases.
matrix Sample() {
  matrix m;
  m.MakeXRotation(0.3f);
  m.AppendYRotation(-1.1f);
  m.AppendScale(2.0f, 0.5f, 3.0f);
  m.AppendTranslate({4.0f, -5.0f, 6.5f});
  return m;
}

TEST(Matrix, AxisRotationsCarryTheBasisVectors) {
  const float s = std::sin(0.5f), c = std::cos(0.5f);
  const struct {
    matrix& (matrix::*make)(float);
    float angle;
    vector3d in, out;
  } cases[] = {
      {&matrix::MakeXRotation, kPi / 2, {0, 1, 0}, {0, 0, 1}},
      {&matrix::MakeYRotation, kPi / 2, {0, 0, 1}, {1, 0, 0}},
      {&matrix::MakeZRotation, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {&matrix::MakeXRotation, 0.5f, {0, 1, 0}, {0, c, s}},
      {&matrix::MakeYRotation, 0.5f, {0, 0, 1}, {s, 0, c}},
      {&matrix::MakeZRotation, 0.5f, {1, 0, 0}, {c, s, 0}},
      {&matrix::MakeXRotation, 0.5f, {1, 0, 0}, {1, 0, 0}},  // the axis stays
      {&matrix::MakeZRotation, -kPi, {1, 2, 3}, {-1, -2, 3}},
  };
  for (const auto& k : cases) {
    matrix m;
    (m.*k.make)(k.angle);
    ExpectNear(Apply(m, k.in), k.out);
    EXPECT_EQ(m.m41, 0.0f);
  }
}

TEST(Matrix, AppendAppliesAfterWhatIsHeld) {
  // X rotation by a, then Y by b: (0, 1, 0) -> (sin a sin b, cos a, sin a cos b).
  for (const auto& [a, b] : {std::pair{0.4f, 1.2f}, {-0.7f, 2.5f}, {kPi / 2, kPi / 2}}) {
    matrix m;
    m.MakeXRotation(a);
    m.AppendYRotation(b);
    ExpectNear(Apply(m, {0, 1, 0}),
               {std::sin(a) * std::sin(b), std::cos(a), std::sin(a) * std::cos(b)});
  }
  // Translate then scale: the scale acts on the translated point.
  matrix m;
  m.MakeTranslate(1, 2, 3);
  m.AppendScale(2, 2, 2);
  ExpectNear(Apply(m, {0, 0, 0}), {2, 4, 6});
  // Scale then translate: the reverse.
  m.MakeScale(2, 2, 2);
  m.AppendTranslate({1, 2, 3});
  ExpectNear(Apply(m, {1, 1, 1}), {3, 4, 5});
  // Z rotation appended to a translation turns the offset too.
  m.MakeTranslate(1, 0, 0);
  m.AppendZRotation(kPi / 2);
  ExpectNear(Apply(m, {0, 0, 0}), {0, 1, 0});
  m.MakeXRotation(kPi / 2);
  m.AppendXRotation(-kPi / 2);
  ExpectNear(m, g_identityMatrix);
}

TEST(Matrix, ProductAndInverse) {
  const matrix a = Sample();
  matrix d;
  MatrixMultiply(d, a, g_identityMatrix);
  EXPECT_TRUE(SameBits(d, a));
  MatrixMultiply(d, g_identityMatrix, a);
  EXPECT_TRUE(SameBits(d, a));

  // (A x B) applied to p is B applied to A applied to p.
  matrix b;
  b.MakeAxisRotation({0.6f, 0.0f, 0.8f}, 0.9f);
  b.m41 = -1.5f;
  MatrixMultiply(d, a, b);
  const vector3d p{0.25f, -3.0f, 7.0f};
  ExpectNear(Apply(d, p), Apply(b, Apply(a, p)), 1e-4f);

  // The inverse undoes rotation, scale and translation on either side.
  const matrix cases[] = {
      Sample(),
      b,
      matrix{}.MakeTranslate(10, -20, 30),
      matrix{}.MakeScale(4, 0.25f, -2),
  };
  for (const matrix& m : cases) {
    matrix inverse, product;
    MatrixInverse(inverse, m);
    MatrixMultiply(product, m, inverse);
    ExpectNear(product, g_identityMatrix, 1e-5f);
    MatrixMultiply(product, inverse, m);
    ExpectNear(product, g_identityMatrix, 1e-5f);
  }
}

TEST(Matrix, LookAtMapsEyeToOriginAndTargetOntoPlusZ) {
  matrix m;
  m.MakeLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  ExpectNear(m, g_identityMatrix, 0.0f);
  m.MakeLookAt({0, 0, -10}, {0, 0, 1}, {0, 1, 0});
  ExpectNear(m, matrix{}.MakeTranslate(0, 0, 10), 0.0f);

  const struct {
    vector3d eye, target, up;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{5, 10, -3}, {0, 0, 0}, {0, 1, 0}},
      {{-2, 4, 8}, {3, -1, 2}, {0, 0, 1}},
      {{1, 1, 1}, {1, -9, 1.5f}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    m.MakeLookAt(c.eye, c.target, c.up);
    const float dx = c.target.x - c.eye.x, dy = c.target.y - c.eye.y, dz = c.target.z - c.eye.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    ExpectNear(Apply(m, c.eye), {0, 0, 0}, 1e-4f);
    ExpectNear(Apply(m, c.target), {0, 0, distance}, 1e-4f);
    // Up points up in view space; x is right-handed from up and forward (left-handed view).
    const vector3d above = Apply(m, {c.eye.x + c.up.x, c.eye.y + c.up.y, c.eye.z + c.up.z});
    EXPECT_GT(above.y, 0.0f);
    EXPECT_NEAR(above.x, 0.0f, 1e-4f);
  }
}

TEST(Matrix, AxisAndQuaternionRotations) {
  matrix m;
  m.MakeAxisRotation({0, 0, 1}, 0.0f);
  ExpectNear(m, g_identityMatrix, 0.0f);
  m.MakeFromQuatKey(RotKey{123, 0, 0, 0, 1});
  ExpectNear(m, g_identityMatrix, 0.0f);

  // About a unit basis axis the result is the matching axis rotation.
  const struct {
    vector3d axis;
    matrix& (matrix::*make)(float);
  } axes[] = {{{1, 0, 0}, &matrix::MakeXRotation},
              {{0, 1, 0}, &matrix::MakeYRotation},
              {{0, 0, 1}, &matrix::MakeZRotation}};
  for (const auto& a : axes) {
    for (float angle : {0.3f, -1.2f, kPi / 2, 3.0f}) {
      matrix expected;
      (expected.*a.make)(angle);
      m.MakeAxisRotation(a.axis, angle);
      ExpectNear(m, expected);
      const float s = std::sin(angle * 0.5f);
      m.MakeFromQuatKey(
          RotKey{0, a.axis.x * s, a.axis.y * s, a.axis.z * s, std::cos(angle * 0.5f)});
      ExpectNear(m, expected);
    }
  }

  // A turn of 120 degrees about the diagonal cycles the axes: x -> y -> z.
  const float k = 1.0f / std::sqrt(3.0f);
  m.MakeAxisRotation({k, k, k}, 2 * kPi / 3);
  ExpectNear(Apply(m, {1, 0, 0}), {0, 1, 0});
  ExpectNear(Apply(m, {0, 1, 0}), {0, 0, 1});
}

}  // namespace
