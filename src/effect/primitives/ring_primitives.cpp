// The circular kinds: the spreading ring with its trail of older rings (12), the tilted light
// column (13) and the swelling sphere (14). Each cuts its circles into segments of m_wedgeAngle
// degrees and lays the texture around them four segments at a time.
#include <algorithm>

#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// Moves and draws three kinds of textured geometry built from circles in the world. Each update
// adds accelerations to speeds and speeds to angles and radii, places the shape relative to the
// effect's current position and applies keyframes; the matching render then turns those fields
// into triangles. Registration pairs the two by kind, so both must agree on what shared fields
// such as m_size, m_innerRadius and m_flags mean for that kind. For the ring and the column the
// update leaves the circle's axes in m_matrix, while the sphere builds its own matrix for each
// corner. Angles are in degrees.
constexpr uint32_t kRingUncapped = 0x1;          // type 12: the width is not capped
// Has the same bit as the type 12 flag: the meaning of m_flags depends on the kind, so test a flag
// only in the code of its own kind.
constexpr uint32_t kRingUpperCircleFades = 0x1;  // type 13

// A point at angle a on the circle of radius r in the plane of the two rows, plus the matrix's
// translation and the centre.
vector3d CirclePoint(const vector3d& rowI, const vector3d& rowJ, const matrix& m,
                     const vector3d& centre, float a, float r) {
  // Angle 0 lies along rowI and angle 90 along rowJ. The two must be perpendicular and of unit
  // length, or the circle becomes an ellipse.
  const vector3d d = prim::Add(prim::Scale(rowI, prim::Cos(a)), prim::Scale(rowJ, prim::Sin(a)));
  return prim::Add(prim::Add(prim::Scale(d, r), prim::Translation(m)), centre);
}

// Whether a segment step closes a circle: nothing is drawn for 0 or less (the walk would never
// end) or above 360.
bool UsableStep(float step) { return step > 0 && step <= 360; }

}  // namespace

void RegisterRingPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_RING, &EffectPrimitive::UpdateType12, &EffectPrimitive::RenderType12);
  t.Register(PRIM_LIGHT_COLUMN, &EffectPrimitive::UpdateType13, &EffectPrimitive::RenderType13);
  t.Register(PRIM_BIG_EXPLOSION, &EffectPrimitive::UpdateType14, &EffectPrimitive::RenderType14);
}

bool EffectPrimitive::UpdateType12() {
  // The base is read again from the effect on each update, while the ring's own travel gathers in
  // m_offset. The ring thus follows a moving effect without losing its own motion.
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  // Taken over before the speeds are stepped, so the new acceleration already counts on this
  // frame: a pending speed of 2 with acceleration 0.5 gives a radius speed of 2.5.
  if (m_frame == m_changeFrame) {
    m_radiusSpeed = m_pendSpeed;
    m_radiusAccel = m_pendAccel;
  }
  m_speed += m_accel;
  m_angleSpeed += m_angleAccel;
  m_radiusSpeed += m_radiusAccel;
  m_innerRadiusSpeed += m_innerRadiusAccel;
  m_angle += m_angleSpeed;
  m_radius += m_radiusSpeed;
  m_innerRadius += m_innerRadiusSpeed;
  m_matrix.MakeXRotation(prim::Rad(m_pitch));
  m_matrix.AppendYRotation(prim::Rad(m_angle));
  m_velocity = prim::HeadingVelocity(m_speed, m_matrix);
  prim::AddTo(m_offset, m_velocity);
  m_pos = prim::Add(m_basePos, m_offset);
  m_size = m_radius;
  // Here m_innerRadius limits the width of the band and is not a radius. With a limit of 3, a
  // radius of 8 gives a band from 5 to 8, while a radius of 2 gives a filled disc.
  if (!(m_flags & kRingUncapped) && m_size > m_innerRadius) m_size = m_innerRadius;
  ApplyKeyframes();
  // Runs last, once the position, radius and keyframes of this frame are settled.
  ShiftTrail();
  return true;
}

bool EffectPrimitive::UpdateType13() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  m_speed += m_accel;
  m_heightSpeed += m_heightAccel;
  m_outerRadiusSpeed += m_outerRadiusAccel;
  m_innerRadiusSpeed += m_innerRadiusAccel;
  m_angleSpeed += m_angleAccel;
  m_pitchSpeed += m_pitchAccel;
  // This turn goes into the matrix below; the second one, after the matrix is built, shows only in
  // the next update. At a steady speed of 3 from angle 0 the matrix is built at 3, 9, 15.
  m_angle += m_angleSpeed;
  m_pitch += m_pitchSpeed;
  m_matrix.MakeXRotation(prim::Rad(m_pitch));
  m_matrix.AppendYRotation(prim::Rad(m_angle));
  m_velocity = prim::Add(prim::Scale(prim::Row1(m_matrix), -m_speed), prim::Translation(m_matrix));
  prim::AddTo(m_offset, m_velocity);
  m_pos = prim::Add(m_basePos, m_offset);
  // The column turns by twice its angle speed per update.
  m_angle += m_angleSpeed;
  m_outerRadius += m_outerRadiusSpeed;
  m_innerRadius += m_innerRadiusSpeed;
  m_heightSize += m_heightSpeed;
  if (m_heightSize > m_maxHeight) m_heightSize = m_maxHeight;
  // Shrinks the upper circle instead of changing its alpha. With duration 40, frame 31 and radius
  // 5, left is 10 and the speed becomes -0.5, which reaches radius 0 in ten further updates if the
  // acceleration is 0. With no frames left, the whole radius goes in one step.
  if ((m_flags & kRingUpperCircleFades) && m_frame == m_fadeOutFrame) {
    const int64_t left = int64_t(m_duration) - m_frame + 1;
    m_outerRadiusSpeed = left > 0 ? -(m_outerRadius / float(left)) : -m_outerRadius;
  }
  ApplyKeyframes();
  return AdvanceTextureFrame();
}

bool EffectPrimitive::UpdateType14() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  m_pos = m_basePos;
  m_radiusSpeed += m_radiusAccel;
  m_radius += m_radiusSpeed;
  m_angle += m_angleSpeed;
  ApplyKeyframes();
  return true;
}

void EffectPrimitive::RenderType12(const matrix& view) {
  const float step = m_wedgeAngle;
  if (!UsableStep(step)) return;
  const vector3d r0 = prim::Row0(m_matrix), r1 = prim::Row1(m_matrix);
  CTexture* tex = TextureAt(0);
  const int n = std::clamp(m_elementCount, 1, kMaxElements);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const PrimitiveElement& e = m_elements[i];
    // Each ring of the trail has its own radius, centre and colour, but all share the current
    // width.
    const float outer = e.radius, inner = e.radius - m_size;
    float t = 0;
    for (int k = 0;; ++k) {
      // Multiplying by k keeps rounding errors from adding up around the circle. A step of 45
      // starts its last segment at 315, giving eight.
      const float a = float(k) * step;
      if (a > 360 - step) break;
      const float b = a + step, t1 = t + 0.25f;
      const vector3d ia = CirclePoint(r0, r1, m_matrix, e.pos, a, inner);
      const vector3d ib = CirclePoint(r0, r1, m_matrix, e.pos, b, inner);
      const vector3d oa = CirclePoint(r0, r1, m_matrix, e.pos, a, outer);
      const vector3d ob = CirclePoint(r0, r1, m_matrix, e.pos, b, outer);
      const vector3d p1[3] = {ia, ib, oa};
      const float uv1[3][2] = {{t, 1}, {t1, 1}, {t, 0}};
      const vector3d p2[3] = {ob, oa, ib};
      const float uv2[3][2] = {{t1, 0}, {t, 0}, {t1, 1}};
      if (!AddWorldTriangle(&count, view, p1, uv1, e.argb, tex, uint32_t(m_renderFlags)) ||
          !AddWorldTriangle(&count, view, p2, uv2, e.argb, tex, uint32_t(m_renderFlags)))
        return;
      // A quarter is exact in floating point, so t1 is exactly 1 after four segments and the
      // coordinates stay within 0 to 1.
      t = t1 >= 1 ? 0 : t1;
    }
  }
}

void EffectPrimitive::RenderType13(const matrix& view) {
  const float step = m_wedgeAngle;
  if (!UsableStep(step)) return;
  // Rows 0 and 2 span both circles and row 1 is the axis. The lower circle takes m_innerRadius and
  // the upper one m_outerRadius, so unequal values make a cone-like wall.
  const vector3d r0 = prim::Row0(m_matrix), r2 = prim::Row2(m_matrix);
  // The upper circle is raised along row 1 (upward).
  const vector3d upperCentre = prim::Add(m_pos, prim::Scale(prim::Row1(m_matrix), -m_heightSize));
  CTexture* tex = TextureAt(m_curFrame);
  int count = 0;
  float t = 0;
  for (int k = 0;; ++k) {
    const float a = float(k) * step;
    if (a > 360 - step) break;
    const float b = a + step, t1 = t + 0.25f;
    const vector3d la = CirclePoint(r0, r2, m_matrix, m_pos, a, m_innerRadius);
    const vector3d lb = CirclePoint(r0, r2, m_matrix, m_pos, b, m_innerRadius);
    const vector3d ua = CirclePoint(r0, r2, m_matrix, upperCentre, a, m_outerRadius);
    const vector3d ub = CirclePoint(r0, r2, m_matrix, upperCentre, b, m_outerRadius);
    const vector3d p1[3] = {la, lb, ua};
    const float uv1[3][2] = {{t, 1}, {t1, 1}, {t, 0}};
    const vector3d p2[3] = {ub, ua, lb};
    const float uv2[3][2] = {{t1, 0}, {t, 0}, {t1, 1}};
    if (!AddWorldTriangle(&count, view, p1, uv1, m_argb, tex, RF_TRANSPARENT) ||
        !AddWorldTriangle(&count, view, p2, uv2, m_argb, tex, RF_TRANSPARENT))
      return;
    t = t1 >= 1 ? 0 : t1;
  }
}

void EffectPrimitive::RenderType14(const matrix& view) {
  const float s = m_wedgeAngle;
  if (!UsableStep(s)) return;
  // The direction of (latitude, longitude); the longitude is given as a whole degree already.
  auto dir = [](float latitude, int32_t longitude) {
    matrix m;
    m.MakeXRotation(prim::Rad(latitude));
    m.AppendYRotation(GetRadian(longitude));
    return prim::Row2(m);
  };
  auto point = [this](const vector3d& d) { return prim::Add(m_pos, prim::Scale(d, m_radius)); };
  CTexture* tex = TextureAt(0);
  int count = 0;
  float v = 0;
  for (int i = 0;; ++i) {
    // Rows run from pole to pole. A step above 180 passes UsableStep but draws nothing, as even
    // the first row would overshoot 90.
    const float l = -90 + float(i) * s;
    if (l > 90 - s) break;
    float u = 0;
    const float v1 = v + s / 180;
    for (int j = 0;; ++j) {
      const float g = float(j) * s;
      if (g > 360 - s) break;
      // m_angle shifts the longitudes but not u, so the texture turns with the sphere. Both edges
      // become whole degrees, so a fractional step gives columns of slightly uneven width.
      const int32_t g0 = prim::Deg(m_angle + g), g1 = prim::Deg(m_angle + g + s + 0.25f);
      // Unlike the ring and the column, the sphere carries the texture once around and once from
      // pole to pole: a step of 30 makes 12 columns by 6 rows.
      const float u1 = u + s / 360;
      const vector3d a = point(dir(l, g0)), b = point(dir(l + s, g0));
      const vector3d c = point(dir(l, g1)), d = point(dir(l + s, g1));
      const vector3d p1[3] = {a, b, c};
      const float uv1[3][2] = {{u, v}, {u, v1}, {u1, v}};
      const vector3d p2[3] = {d, c, b};
      const float uv2[3][2] = {{u1, v1}, {u1, v}, {u, v1}};
      if (!AddWorldTriangle(&count, view, p1, uv1, m_argb, tex, RF_TRANSPARENT) ||
          !AddWorldTriangle(&count, view, p2, uv2, m_argb, tex, RF_TRANSPARENT))
        return;
      u = u1;
    }
    v = v1;
  }
}
