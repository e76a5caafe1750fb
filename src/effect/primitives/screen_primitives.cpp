// The screen-space kinds, drawn over the scene at the effect's screen point: the rotating quad
// (0), the diamond (2), the light wedge (3) and the growing ring (4). Positions, sizes and speeds
// are in screen pixels.
#include <array>

#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// Moves and draws four flat shapes directly in screen coordinates, where y grows downward, so the
// renders ignore the view matrix. Each update sets the position afresh from the effect's screen
// anchor, or from the offset alone for an absolute quad or diamond, then steps speeds and sizes
// and applies keyframes. The quad and the diamond share one update and differ only in how they are
// drawn. The size fields change meaning with the shape: half extents for the quad, full extents
// for the diamond, a length for the wedge and a band width for the ring.
constexpr uint32_t kScreenStandsOnAnchor = 0x1;  // type 0
// The bit 0x1 has a separate meaning for types 0, 3 and 4, so each of these flags holds only
// within its own kind.
constexpr uint32_t kScreenStopsAtZero = 0x1;     // type 3
constexpr uint32_t kScreenGrowsForever = 0x1;    // type 4
constexpr uint32_t kScreenSizeStops = 0x2;
constexpr uint32_t kScreenAbsolute = 0x4;
constexpr uint32_t kScreenWobble = 0x8;

void ScreenAnchor(EffectPrimitive& p) {
  // Overwrites x and y, so a shape that travels must keep its movement elsewhere, as UpdateType0_2
  // does in m_offset. The z value is left alone.
  p.m_pos.x = p.m_effect->m_strAnchor[0] + p.m_anchorOffset.x;
  p.m_pos.y = p.m_effect->m_strAnchor[1] + p.m_anchorOffset.y;
}

}  // namespace

void RegisterScreenPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_SCREEN_QUAD, &EffectPrimitive::UpdateType0_2,
             &EffectPrimitive::RenderRotatingQuad);
  t.Register(PRIM_SCREEN_DIAMOND, &EffectPrimitive::UpdateType0_2, &EffectPrimitive::RenderType2);
  t.Register(PRIM_LIGHT_WEDGE, &EffectPrimitive::UpdateType3, &EffectPrimitive::RenderLightWedge);
  t.Register(PRIM_SCREEN_RING, &EffectPrimitive::UpdateType4, &EffectPrimitive::RenderType4);
}

bool EffectPrimitive::UpdateType0_2() {
  // Runs before the accelerations are added, so values taken over here already affect this frame's
  // movement and size.
  if (m_frame == m_changeFrame) {
    prim::TakePending(m_pendWidthSpeed, m_widthSpeed);
    prim::TakePending(m_pendHeightSpeed, m_heightSpeed);
    prim::TakePending(m_pendSpeed, m_speed);
    prim::TakePending(m_pendWidthAccel, m_widthAccel);
    prim::TakePending(m_pendHeightAccel, m_heightAccel);
    prim::TakePending(m_pendAccel, m_accel);
  }
  if (m_flags & kScreenAbsolute) {
    m_pos.x = m_anchorOffset.x;
    m_pos.y = m_anchorOffset.y;
  } else {
    ScreenAnchor(*this);
  }
  m_speed += m_accel;
  m_rollSpeed += m_rollAccel;
  m_widthSpeed += m_widthAccel;
  m_heightSpeed += m_heightAccel;
  // m_period is the frame at which growth stops, but the wobble below uses it as its interval and
  // writes new values to it. With both flags set, each wobble therefore also moves the stop frame.
  if ((m_flags & kScreenSizeStops) && m_frame >= m_period)
    m_widthSpeed = m_widthAccel = m_heightSpeed = m_heightAccel = 0;
  prim::PulseTest(*this);
  m_roll += m_rollSpeed;
  m_widthSize += m_widthSpeed;
  m_heightSize += m_heightSpeed;
  // Angle 0 moves up the screen; positive angles turn clockwise.
  m_offset.x += prim::Sin(m_angle) * m_speed;
  m_offset.y -= prim::Cos(m_angle) * m_speed;
  m_pos.x += m_offset.x;
  m_pos.y += m_offset.y;
  prim::StepColor(*this);
  // Comes after the move, so a new direction first shows in the next update.
  if ((m_flags & kScreenWobble) && m_frame % prim::Period(m_period) == 0) {
    m_angle += float(prim::Rand(16) - 8);
    m_period = prim::Rand(10) + 10;
  }
  ApplyKeyframes();
  return AdvanceTextureFrame();
}

bool EffectPrimitive::UpdateType3() {
  ScreenAnchor(*this);
  // Tested before the change frame, so pending values can set a stopped wedge growing again.
  // Otherwise the zeroed speed also leaves the bounce below nothing to reverse, and the length
  // stays at 0.
  if ((m_flags & kScreenStopsAtZero) && m_heightSize <= 0) m_heightSpeed = m_heightAccel = 0;
  if (m_frame == m_changeFrame) {
    m_heightSpeed = m_pendHeightSpeed;
    m_angleSpeed = m_pendSpeed;
    m_angleAccel = m_pendAccel;
  }
  // The wedge bounces back out.
  if (m_heightSize < 0) {
    // With length -1 and speed -4 the wedge restarts from 0 at speed 4, and without acceleration
    // is 4 long after this update.
    m_heightSpeed = -m_heightSpeed;
    m_heightSize = 0;
  }
  m_angleSpeed += m_angleAccel;
  m_heightSpeed += m_heightAccel;
  m_angle += m_angleSpeed;
  m_heightSize += m_heightSpeed;
  // m_widthSpeed serves as degrees per update here, opening the wedge on both sides of its axis.
  m_wedgeAngle += m_widthSpeed;
  ApplyKeyframes();
  return true;
}

bool EffectPrimitive::UpdateType4() {
  ScreenAnchor(*this);
  m_radiusSpeed += m_radiusAccel;
  m_radius += m_radiusSpeed;
  m_size = m_radius;
  // The flag frees only the band's width, since the radius grows either way. With m_innerRadius at
  // 10 and a radius of 30 the band covers 20 to 30; with the flag it reaches the centre.
  if (!(m_flags & kScreenGrowsForever) && m_size > m_innerRadius) m_size = m_innerRadius;
  ApplyKeyframes();
  return true;
}

void EffectPrimitive::RenderRotatingQuad(const matrix&) {
  const float w = m_widthSize, h = m_heightSize;
  // Both cases are 2h tall. For h = 10 the quad spans -20 to 0 when it stands on the anchor and
  // -10 to 10 when centred, so in the first case it also turns about the middle of its bottom
  // edge.
  const float top = (m_flags & kScreenStandsOnAnchor) ? -2 * h : -h;
  const float bottom = (m_flags & kScreenStandsOnAnchor) ? 0 : h;
  // Corners top-left, top-right, bottom-left, bottom-right, turned about the position.
  const float local[4][2] = {{-w, top}, {w, top}, {-w, bottom}, {w, bottom}};
  const float uvs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const float c = prim::Cos(m_roll), s = prim::Sin(m_roll);
  float xy[4][2];
  for (int i = 0; i < 4; ++i) {
    // The half pixel comes off after the rotation, so the shift is the same at any roll.
    xy[i][0] = m_pos.x + local[i][0] * c - local[i][1] * s - 0.5f;
    xy[i][1] = m_pos.y + local[i][0] * s + local[i][1] * c - 0.5f;
  }
  CTexture* tex = TextureAt(m_curFrame);
  const uint32_t colors[3] = {m_argb, m_argb, m_argb};
  int count = 0;
  for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{2, 1, 3}}) {
    const float p[3][2] = {{xy[tri[0]][0], xy[tri[0]][1]},
                           {xy[tri[1]][0], xy[tri[1]][1]},
                           {xy[tri[2]][0], xy[tri[2]][1]}};
    const float uv[3][2] = {{uvs[tri[0]][0], uvs[tri[0]][1]},
                            {uvs[tri[1]][0], uvs[tri[1]][1]},
                            {uvs[tri[2]][0], uvs[tri[2]][1]}};
    AddScreenTriangle(&count, p, uv, colors, tex, RF_TRANSPARENT);
  }
}

void EffectPrimitive::RenderType2(const matrix&) {
  const float w = m_widthSize / 2, h = m_heightSize / 2;
  // One sixth of the half height, by which the left corner is raised and the right one lowered. A
  // height of 60 gives h = 30 and a shift of 5.
  const float sixth = h - h * 0.833333f;
  enum { kTop, kBottom, kLeft, kRight };
  const float local[4][2] = {{0, -h}, {0, h}, {-w, -sixth}, {w, sixth}};
  const float uvs[4][2] = {{0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {1, 0.5f}};
  // The bottom corner stays opaque white whatever m_argb holds, so the colour runs from the other
  // corners into white.
  const uint32_t cols[4] = {m_argb, 0xFFFFFFFFu, m_argb, m_argb};
  const float c = prim::Cos(m_roll), s = prim::Sin(m_roll);
  float xy[4][2];
  for (int i = 0; i < 4; ++i) {
    xy[i][0] = m_pos.x + local[i][0] * c - local[i][1] * s;
    xy[i][1] = m_pos.y + local[i][0] * s + local[i][1] * c;
  }
  CTexture* tex = TextureAt(m_curFrame);
  int count = 0;
  // The halves share the edge from top to bottom and wind in opposite directions, so back-face
  // culling would drop one of them.
  for (int third : {kLeft, kRight}) {
    const int idx[3] = {kTop, kBottom, third};
    float p[3][2], uv[3][2];
    uint32_t colors[3];
    for (int i = 0; i < 3; ++i) {
      p[i][0] = xy[idx[i]][0];
      p[i][1] = xy[idx[i]][1];
      uv[i][0] = uvs[idx[i]][0];
      uv[i][1] = uvs[idx[i]][1];
      colors[i] = cols[idx[i]];
    }
    AddScreenTriangle(&count, p, uv, colors, tex, RF_TRANSPARENT);
  }
}

void EffectPrimitive::RenderLightWedge(const matrix&) {
  // Angle 0 points right; positive angles turn counter-clockwise on the screen.
  auto corner = [this](float a) {
    return std::array<float, 2>{m_pos.x + prim::Cos(a) * m_heightSize,
                                m_pos.y - prim::Sin(a) * m_heightSize};
  };
  // m_wedgeAngle is half the opening. At angle 90 and wedge angle 15 the corners lie at 75 and 105
  // degrees, a 30 degree wedge pointing up.
  const auto right = corner(m_angle - m_wedgeAngle);
  const auto left = corner(m_angle + m_wedgeAngle);
  const float p[3][2] = {{m_pos.x, m_pos.y}, {right[0], right[1]}, {left[0], left[1]}};
  const float uv[3][2] = {{0.5f, 0}, {1, 1}, {0, 1}};
  const uint32_t colors[3] = {m_argb, m_argb, m_argb};
  int count = 0;
  AddScreenTriangle(&count, p, uv, colors, TextureAt(0), RF_TRANSPARENT);
}

void EffectPrimitive::RenderType4(const matrix&) {
  // The check below is written as !(step > 0) so that it also refuses NaN, with which the loop's
  // end test would never be true.
  const float step = m_wedgeAngle;
  // A step of 0 or less would never close the ring.
  if (!(step > 0) || step > 360) return;
  const float outer = m_radius, inner = m_radius - m_size;
  auto at = [this](float a, float r) {
    return std::array<float, 2>{m_pos.x + prim::Cos(a) * r, m_pos.y - prim::Sin(a) * r};
  };
  const uint32_t colors[3] = {m_argb, m_argb, m_argb};
  CTexture* tex = TextureAt(0);
  int count = 0;
  float t = 0;
  for (int k = 0;; ++k) {
    const float a = float(k) * step;
    if (a > 360 - step) break;
    const float b = a + step;
    const auto ia = at(a, inner), ib = at(b, inner), oa = at(a, outer), ob = at(b, outer);
    const float t1 = t + 0.25f;
    const float p1[3][2] = {{ia[0], ia[1]}, {ob[0], ob[1]}, {oa[0], oa[1]}};
    const float uv1[3][2] = {{t, 1}, {t1, 0}, {t, 0}};
    const float p2[3][2] = {{ia[0], ia[1]}, {ib[0], ib[1]}, {ob[0], ob[1]}};
    const float uv2[3][2] = {{t, 1}, {t1, 1}, {t1, 0}};
    if (!AddScreenTriangle(&count, p1, uv1, colors, tex, RF_TRANSPARENT) ||
        !AddScreenTriangle(&count, p2, uv2, colors, tex, RF_TRANSPARENT))
      return;
    // The texture repeats every four segments, so a step of 30 lays it three times around the
    // ring.
    t = t1 >= 1 ? 0 : t1;
  }
}
