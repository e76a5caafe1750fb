// PrimitivePart: the moving state of the primitive kinds 23 and above, four per primitive, and the
// steps their updates share (following the effect, facing the camera, heading to a point,
// sweeping angle pairs, shifting a trail of parts).
#pragma once

#include <climits>
#include <cstdint>

#include "core/math/vector3d.h"

class EffectPrimitive;

// Fields in their stored order. The 21 bytes from m_texSlot are one array: the ring and band
// kinds read them as m_settled (one flag per column), the others by the six names, so writing
// m_settled[0] writes m_texSlot.
struct PrimitivePart {
  uint8_t m_active = 0;  // 1 while the part is live and drawn
  int16_t m_alpha = 0;
  int16_t m_angle = 0;  // camera-facing kinds: part 0 the billboard yaw, part 1 the pitch
  int16_t m_spin = 0;   // ring and band kinds: the arc drawn, degrees
  float m_height = 0;   // ring and band kinds: base column height
  int32_t m_age = 0;
  int16_t m_heading = 0;  // ring and band kinds: the arc's start angle
  float m_param[21] = {};
  union {
    struct {
      uint8_t m_texSlot;
      uint8_t m_state;
      uint8_t m_colorMode;  // the particle renders read it from part 0 only
      uint8_t m_colorSub;
      uint8_t m_variant;
      uint8_t m_kind;
    };
    uint8_t m_settled[21] = {};
  };
  int16_t m_tilt = 0;
  float m_size = 0;
  vector3d m_pos{0, 0, 0};
  vector3d m_pos2{0, 0, 0};
  vector3d m_offset{0, 0, 0};
  vector3d m_goal{0, 0, 0};
};

namespace prim {

// A colour preset of the camera-facing renders: whether it draws, its colour, its blend
// (blended over the scene, else added to it) and whether the corners are passed mirrored as
// (c1, c0, c3, c2).
struct QuadPreset {
  bool drawn;
  uint8_t red, green, blue;
  bool blended;
  bool mirrored;
};
inline constexpr QuadPreset kPresetHidden{false, 0, 0, 0, false, false};

// A colour as three channels 0-255.
struct Rgb {
  int32_t red, green, blue;
};

// m_pos.y of a band part that RenderBand2 draws at the part's x, z offset turned with part 2's
// yaw (the scripts write it, the render tests it).
inline constexpr float kCameraOffsetMark = 1234.5f;

// A part the renders draw: live (m_active exactly 1) with an alpha above 0.
inline bool Drawn(const PrimitivePart& p) { return p.m_active == 1 && p.m_alpha > 0; }

// The part's four points by index 0-3 (m_pos, m_pos2, m_offset, m_goal).
inline vector3d& Corner(PrimitivePart& p, int k) {
  vector3d* const points[4] = {&p.m_pos, &p.m_pos2, &p.m_offset, &p.m_goal};
  return *points[k & 3];
}

// Degrees reduced into 0-359 (any value; the remainder made non-negative).
inline int32_t Wrap360(int64_t degrees) {
  const int64_t d = degrees % 360;
  return int32_t(d < 0 ? d + 360 : d);
}
// The whole-degree sine and cosine tables read at any index, wrapped into 0-359 first.
float TableSin(int64_t degrees);
float TableCos(int64_t degrees);

// The effect's position into the primitive's (nothing while the effect is gone).
void FollowEffect(EffectPrimitive& p);
// The camera-facing square of the light kinds: half-diagonal r in the ground plane, corners at
// 45, 135, 225 and 315 degrees, turned by the billboard angles of parts 0 and 1.
void FacingSquare(const EffectPrimitive& p, float r, vector3d (&c)[4]);
// The light box of a part: base corners B0-B3 one unit above the primitive (half-width
// m_param[0], half-length m_param[1], turned by m_heading about the vertical), kept in the part's
// points 2, 0, 1, 3; top corners T0-T3 m_param[2] higher.
void LightBox(PrimitivePart& p, vector3d (&base)[4], vector3d (&top)[4]);
// The view's yaw and pitch as the billboard angles: part 0's m_angle = 360 - yaw, part 1's =
// 450 - pitch, both wrapped into 0-359 (yaw 0 and pitch -45 while no view runs).
void FaceCamera(EffectPrimitive& p);
// The billboard angles of a yaw and pitch in degrees (truncated toward zero).
int16_t BillboardYaw(float yaw);
int16_t BillboardPitch(float pitch);
// The whole-degree direction of a ground vector: the first degree 0-180 whose table cosine is at
// or below the vector's x share, mirrored to 360 - k for a negative z; 0 for a zero vector.
int16_t HeadingTo(float dx, float dz);
// One step of an angle pair (current, turn point): the current angle walks toward the turn point
// (by `up` or `down`, within 0-359) and a new turn point is drawn once it has passed it: below
// the current angle after a rise, 359 less a random amount below it after a fall.
void SweepAngles(float& current, float& turn, float up = 1, float down = 1);
// Parts 1 to 3 take the place of the part before them (spin, size, pulse, position, texture
// slot); part 1's alpha is part 0's less `firstLoss`, the others lose 25 (at least 0). Only the
// copies part 0's age has reached move: part 3 above age 3, part 2 above 2, part 1 above 1.
void ShiftTrailFull(PrimitivePart (&parts)[4], int firstLoss);
// On ages of part 0 divisible by 3, parts 3, 2, 1 take the position and tilt of the part before
// them and 0.8 of its alpha.
void ShiftTrailPositions(PrimitivePart (&parts)[4]);
// Adds 1 to the part's age (saturated).
inline void AgePart(PrimitivePart& part) {
  if (part.m_age < INT32_MAX) ++part.m_age;
}
// Adds `by` to the part's alpha, held within [low, high] (and the field's range).
inline void AddAlpha(PrimitivePart& part, int by, int low = INT16_MIN, int high = INT16_MAX) {
  const int a = int(part.m_alpha) + by;
  part.m_alpha = int16_t(a < low ? low : a > high ? high : a);
}
// Turns an angle by `by` degrees, wrapped into 0-359.
inline void Turn(int16_t& angle, int by) { angle = int16_t(Wrap360(int64_t(angle) + by)); }
// The column shape of the ring and band kinds: sin(9j), 0 at both ends and 1 in the middle.
float ColumnProfile(int j);
// Column j (of 21) not yet settled grows as sin(age) of its full height m_height x sin(9j) up to
// age 90; one that passes its full height is held there and settled; below 0 it is 0.
void GrowColumns(PrimitivePart& part);
// Moves the part along its heading by m_param[1] (x by the cosine, z by the sine).
void Travel(PrimitivePart& part);
// Advances a pulse angle, less 360 once it reaches 360.
inline void StepPulse(float& pulse, float by) {
  pulse += by;
  if (pulse >= 360) pulse -= 360;
}

}  // namespace prim
