// Ray against triangle and ray against oriented box.
#include "core/math/ray.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The triangle of the ground cases, in both windings.
constexpr vector3d kA{-1, 0, -1}, kB{1, 0, -1}, kC{-1, 0, 1};

// On a hit, u weighs p1, v weighs p2 and 1 - u - v weighs p0. From (-0.8, 5, -0.8) straight down,
// x = -1 + 2u gives u = 0.1, and z gives v = 0.1 in the same way. t counts in lengths of dir, so
// starting 4 above the face with dir.y = -2 gives t = 2. A triangle behind the origin still counts
// as a hit, with t negative: callers that want only forward hits have to look at the sign.
TEST(RayTest, TriangleHitsAndMisses) {
  const struct {
    const char* name;
    vector3d origin, dir;
    vector3d p0, p1, p2;
    bool hit;
    float t, u, v;
  } cases[] = {
      {"down onto the face", {0, 10, 0}, {0, -1, 0}, kA, kB, kC, true, 10, 0.5f, 0.5f},
      {"other winding", {0, 10, 0}, {0, -1, 0}, kA, kC, kB, true, 10, 0.5f, 0.5f},
      {"near corner 0", {-0.8f, 5, -0.8f}, {0, -1, 0}, kA, kB, kC, true, 5, 0.1f, 0.1f},
      {"long direction", {-0.5f, 4, -0.5f}, {0, -2, 0}, kA, kB, kC, true, 2, 0.25f, 0.25f},
      {"behind the origin", {0, -3, 0}, {0, -1, 0}, kA, kB, kC, true, -3, 0.5f, 0.5f},
      {"parallel", {0, 10, 0}, {1, 0, 0}, kA, kB, kC, false, 0, 0, 0},
      {"past corner 1 (u > 1)", {1.5f, 1, -1}, {0, -1, 0}, kA, kB, kC, false, 0, 0, 0},
      {"u < 0", {-1.5f, 1, 0}, {0, -1, 0}, kA, kB, kC, false, 0, 0, 0},
      {"v < 0", {0, 1, -1.5f}, {0, -1, 0}, kA, kB, kC, false, 0, 0, 0},
      {"beyond the hypotenuse", {0.5f, 1, 0.5f}, {0, -1, 0}, kA, kB, kC, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The length is 0 while hits as far as t = 10 are expected: the triangle test takes no notice
    // of it, unlike the box test.
    const ray r{c.origin, c.dir, 0.0f};
    // No row expects -7, so a value left over from here can be told from a written one.
    float u = -7, v = -7, t = -7;
    EXPECT_EQ(RayIntersectTriangle(r, c.p0, c.p1, c.p2, u, v, t), c.hit);
    if (c.hit) {
      EXPECT_NEAR(t, c.t, 1e-5f);
      // The weights depend on the winding: check the point they name instead.
      const float w0 = 1 - u - v;
      const vector3d point{w0 * c.p0.x + u * c.p1.x + v * c.p2.x,
                           w0 * c.p0.y + u * c.p1.y + v * c.p2.y,
                           w0 * c.p0.z + u * c.p1.z + v * c.p2.z};
      EXPECT_NEAR(point.x, c.origin.x + t * c.dir.x, 1e-5f);
      EXPECT_NEAR(point.z, c.origin.z + t * c.dir.z, 1e-5f);
      // The table's u and v hold for p1 = kB. With the other winding they would change places.
      if (c.p1.x == kB.x) {
        EXPECT_NEAR(u, c.u, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
      }
    } else {
      EXPECT_EQ(t, -7.0f);  // t is written on a hit only
    }
  }
}

// A 2 x 4 x 6 box centred at (10, 0, 0), and the same box turned 45 degrees about y.
obb AxisBox() { return obb{{1, 2, 3}, {10, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }
// A cube of side 2 centred at (0, 0, 10). Seen along z it shows an edge, at 10 - sqrt(2), about
// 8.59, which is why a ray from the origin hits with length 9 and misses with 8.5.
obb TurnedBox() {
  const float k = std::sqrt(0.5f);
  return obb{{1, 1, 1}, {0, 0, 10}, {{k, 0, -k}, {0, 1, 0}, {k, 0, k}}};
}

// From outside, the entry distance must not exceed the length; from inside, the exit distance must
// not. Equality counts as a hit in both cases. Distances are in lengths of dir: with dir (2, 0, 0)
// the face at x = 9 is reached at 4.5, within 4.6.
TEST(RayTest, BoxWithinLength) {
  // Along the turned box's third axis, 1.1 out along its first: through its bounds, past it.
  const float k = std::sqrt(0.5f);
  // This is centre + 1.1 * first axis - 20 * third axis. The half extent is 1, so the ray misses
  // by 0.1, though it crosses the world-aligned bounds, which reach 1.41. The row with 0.9 is its
  // hitting twin.
  const vector3d besideOrigin{k * (1.1f - 20), 0, 10 + k * (-1.1f - 20)};
  const struct {
    const char* name;
    obb box;
    vector3d origin, dir;
    float length;
    bool hit;
  } cases[] = {
      {"enters at 9, long enough", AxisBox(), {0, 0, 0}, {1, 0, 0}, 9.5f, true},
      {"enters at 9, too short", AxisBox(), {0, 0, 0}, {1, 0, 0}, 8.5f, false},
      {"entry exactly at length", AxisBox(), {0, 0, 0}, {1, 0, 0}, 9.0f, true},
      {"direction length scales distance", AxisBox(), {0, 0, 0}, {2, 0, 0}, 4.6f, true},
      {"box behind the origin", AxisBox(), {20, 0, 0}, {1, 0, 0}, 1000, false},
      {"passes beside", AxisBox(), {0, 2.5f, 0}, {1, 0, 0}, 1000, false},
      {"inside, exit within length", AxisBox(), {10, 0, 0}, {1, 0, 0}, 1.5f, true},
      {"inside, exit beyond length", AxisBox(), {10, 0, 0}, {0, 0, 1}, 2.5f, false},
      {"inside, exit exactly at length", AxisBox(), {10, 0, 0}, {0, 1, 0}, 2.0f, true},
      {"parallel to two slabs, between", AxisBox(), {10, -1.9f, -50}, {0, 0, 1}, 48, true},
      {"parallel to two slabs, outside", AxisBox(), {11.5f, 0, -50}, {0, 0, 1}, 1000, false},
      {"diagonal through a corner region", AxisBox(), {8, -3, 0}, {1, 1, 0}, 2.5f, true},
      {"turned box, straight on", TurnedBox(), {0, 0, 0}, {0, 0, 1}, 9.0f, true},
      {"turned box, through its bounds but past it",
       TurnedBox(),
       besideOrigin,
       {k, 0, k},
       1000,
       false},
      {"turned box, along an axis",
       TurnedBox(),
       {k * (0.9f - 20), 0, 10 + k * (-0.9f - 20)},
       {k, 0, k},
       1000,
       true},
      {"turned box, too short", TurnedBox(), {0, 0, 0}, {0, 0, 1}, 8.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RayIntersectBox(ray{c.origin, c.dir, c.length}, c.box), c.hit);
  }
}

}  // namespace
