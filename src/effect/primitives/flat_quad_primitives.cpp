// The world quads: the flat quad (15), a textured square placed in the world or facing the
// camera, and the flying quad (16), the same body drawn as two crossed quads along its travel.
// Both share one update with flying, homing, falling, target dragging, texture scrolling and
// colour stepping.
#include <algorithm>
#include <climits>

#include "actor/actor_services.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr uint32_t kQuadScroll = 0x2;
constexpr uint32_t kQuadFall = 0x4;
constexpr uint32_t kQuadLowerEdgeOnPos = 0x8;  // render 15
constexpr uint32_t kQuadDragTarget = 0x10;
constexpr uint32_t kQuadFlipHeight = 0x20;
constexpr uint32_t kQuadFaceCamera = 0x40;
constexpr uint32_t kQuadDoubleHeight = 0x80;  // render 15 (also the alpha pulse)
constexpr uint32_t kQuadFreeFlight = 0x100;
constexpr uint32_t kQuadTurnToHeading = 0x200;
constexpr uint32_t kQuadHoming = 0x400;
constexpr uint32_t kQuadColorCycle = 0x800;
constexpr float kQuadHomingReach = 3.0f;
// Landing moves m_frame to this many frames before m_duration, so a quad with a duration of 60
// continues from frame 35, whether that is a jump forward or back.
constexpr int32_t kQuadFramesAfterLanding = 25;

// One colour channel of the cycle: past 254 it starts at 0 again, below 0 at 254.
int32_t CycleChannel(int32_t c) { return c > 254 ? 0 : c < 0 ? 254 : c; }

}  // namespace

// Both kinds run the same update, but 15 draws with m_drawMatrix, which that update rebuilds,
// while 16 draws with m_matrix, the one that steers the flight.
void RegisterFlatQuadPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_FLAT_QUAD, &EffectPrimitive::UpdateType15_16, &EffectPrimitive::RenderType15);
  t.Register(PRIM_FLYING_QUAD, &EffectPrimitive::UpdateType15_16, &EffectPrimitive::RenderType16);
}

bool EffectPrimitive::UpdateType15_16() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  // Pending values are taken on the one frame that matches, before the accelerations are added, so
  // they already act on this update's movement. The slots are then emptied so that a later match
  // does not apply them again.
  if (m_frame == m_changeFrame) {
    prim::TakePending(m_pendWidthSpeed, m_widthSpeed);
    prim::TakePending(m_pendHeightSpeed, m_heightSpeed);
    prim::TakePending(m_pendSpeed, m_speed);
    prim::TakePending(m_pendWidthAccel, m_widthAccel);
    prim::TakePending(m_pendHeightAccel, m_heightAccel);
    prim::TakePending(m_pendAccel, m_accel);
    prim::TakePending(m_pendVelocity.x, m_velocity.x);
    prim::TakePending(m_pendVelocity.y, m_velocity.y);
    prim::TakePending(m_pendVelocity.z, m_velocity.z);
    m_pendSpeed = m_pendAccel = kNothingPending;
    m_pendWidthAccel = m_pendWidthSpeed = m_pendHeightSpeed = m_pendHeightAccel = kNothingPending;
    m_pendVelocity = m_pendAcceleration = {kNothingPending, kNothingPending, kNothingPending};
  }
  prim::AddTo(m_velocity, m_acceleration);
  m_widthSpeed += m_widthAccel;
  m_heightSpeed += m_heightAccel;
  m_angleSpeed += m_angleAccel;
  m_pitchSpeed += m_pitchAccel;
  m_speed += m_accel;
  // Outside free flight the velocity is rebuilt from m_speed and the heading matrix, which
  // discards the acceleration added above and any pending velocity. Homing overrides free flight,
  // since it has to follow the matrix.
  if (!((m_flags & kQuadFreeFlight) && !(m_flags & kQuadHoming)))
    m_velocity = prim::HeadingVelocity(m_speed, m_matrix);
  prim::AddTo(m_offset, m_velocity);
  if (m_flags & kQuadHoming) {
    // Measured from where the previous update placed it.
    const vector3d& target = m_effect->m_offset;
    // Only x and z count, so a height difference does not delay arrival. This exit comes after
    // m_offset has moved but before m_pos, the sizes and the draw matrix are refreshed.
    if (DistanceTo(target.x, target.z) <= kQuadHomingReach) return false;
    m_angle = m_heading;
  }
  // m_offset accumulates the travel while the base is read afresh from the effect, so the quad
  // also follows an effect that moves.
  m_pos = prim::Add(m_basePos, m_offset);
  m_widthSize += m_widthSpeed;
  m_heightSize += m_heightSpeed;
  m_angle += m_angleSpeed;
  m_pitch += m_pitchSpeed;
  // Growth stops but the size is not cut back: with a maximum of 10, a height of 9 growing by 2
  // stays at 11. The width is not limited here.
  if (m_heightSize > m_maxHeight) m_heightSpeed = m_heightAccel = 0;

  float viewPitch = 0, viewYaw = 0;
  // Takes precedence over facing the camera, and leaves m_angle, m_pitch and m_roll out of the
  // matrix.
  if (m_flags & kQuadTurnToHeading) {
    effect_link::ViewPitch(&viewPitch);
    m_drawMatrix.MakeZRotation(prim::Rad(viewPitch));
    m_drawMatrix.AppendYRotation(prim::Rad(m_heading));
  } else {
    if (m_flags & kQuadFaceCamera) {
      actor_link::CameraYaw(&viewYaw);
      effect_link::ViewPitch(&viewPitch);
      // Replaces the angle accumulated above, so m_angleSpeed has no lasting effect on a quad that
      // faces the camera.
      m_angle = viewYaw + 90;
      m_roll = viewPitch;
      // The quad spans its local y and z axes, so turning about x first spins it within its own
      // plane. The later turns then aim that plane at the view.
      m_drawMatrix.MakeXRotation(prim::Rad(m_pitch));
      m_drawMatrix.AppendZRotation(prim::Rad(m_roll));
    } else {
      m_drawMatrix.MakeZRotation(prim::Rad(m_roll));
      m_drawMatrix.AppendXRotation(prim::Rad(m_pitch));
    }
    m_drawMatrix.AppendYRotation(prim::Rad(m_angle));
  }
  if (m_flags & kQuadScroll) {
    if (m_period < 0 || m_period >= 10) m_period = 0;
    // The window is one texture high and moves a tenth per update: at m_period 3 it runs from 0.3
    // to 1.3, and after 9 it starts again at 0.
    m_texV0 = float(m_period) * 0.1f;
    m_texV1 = m_texV0 + 1.0f;
    if (++m_period >= 10) m_period = 0;
  }
  // Writes the quad's position relative to the effect into the same field that homing reads as its
  // target.
  if (m_flags & kQuadDragTarget) m_effect->m_offset = prim::Add(m_offset, m_anchorOffset);
  float ground = 0;
  if ((m_flags & kQuadFall) && actor_link::AltitudeHeight(m_pos.x, m_pos.z, &ground) &&
      ground < m_pos.y) {
    // Below the ground (y grows downward): it stops, and the effect learns it has arrived.
    m_flags &= ~kQuadFall;
    m_speed = 0;
    // The subtraction is done in 64 bits and clamped, so a very low duration cannot overflow.
    m_frame = int32_t(std::max<int64_t>(int64_t(m_duration) - kQuadFramesAfterLanding, INT32_MIN));
    m_effect->m_counter = 1;
  }
  // The new sign first affects the size on the next update. Frame 0 also matches, so a period of 5
  // flips on frames 0, 5 and 10.
  if ((m_flags & kQuadFlipHeight) && m_frame % prim::Period(m_flipPeriod) == 0)
    m_heightSpeed = -m_heightSpeed;

  bool step = true;
  // One channel at 254 holds back all three. With a delay of 4, three updates are skipped and the
  // fourth steps.
  if ((m_flags & kQuadColorCycle) && (m_red == 254 || m_green == 254 || m_blue == 254) &&
      m_colorStepDelay > 0) {
    // Held at 254: one step every m_colorStepDelay updates.
    if (++m_colorStepCount >= m_colorStepDelay)
      m_colorStepCount = 0;
    else
      step = false;
  }
  if (m_flags & kQuadColorCycle) {
    if (step) {
      m_red = CycleChannel(prim::AddSat(m_red, m_redStep));
      m_green = CycleChannel(prim::AddSat(m_green, m_greenStep));
      m_blue = CycleChannel(prim::AddSat(m_blue, m_blueStep));
    }
  } else {
    prim::StepColor(*this);
  }
  ApplyKeyframes();
  return AdvanceTextureFrame();
}

void EffectPrimitive::RenderType15(const matrix& view) {
  const float w = m_widthSize, h = m_heightSize;
  // Negative y is up. For h = 3 the quad spans -3 to 3 around m_pos by default, -6 to 0 when
  // doubled, and -3 to 0 with only its lower edge on m_pos. Doubling wins if both flags are set.
  float top = -h, bottom = h;
  if (m_flags & kQuadDoubleHeight) {
    top = -2 * h;
    bottom = 0;
  } else if (m_flags & kQuadLowerEdgeOnPos) {
    bottom = 0;
  }
  const vector3d along = prim::Row2(m_drawMatrix), up = prim::Row1(m_drawMatrix);
  const vector3d base = prim::Add(prim::Translation(m_drawMatrix), m_pos);
  auto corner = [&](float x, float y) {
    return prim::Add(prim::Add(prim::Scale(along, x), prim::Scale(up, y)), base);
  };
  const vector3d p1 = corner(w, top), p2 = corner(-w, top), p3 = corner(w, bottom),
                 p4 = corner(-w, bottom);
  CTexture* tex = TextureAt(m_curFrame);
  const uint32_t flags = uint32_t(m_renderFlags);
  int count = 0;
  const vector3d a[3] = {p1, p2, p3};
  const float uva[3][2] = {{0, m_texV0}, {1, m_texV0}, {0, m_texV1}};
  // Shares the p2-p3 diagonal with the first triangle and lists its corners so that both wind the
  // same way.
  const vector3d b[3] = {p4, p3, p2};
  const float uvb[3][2] = {{1, m_texV1}, {0, m_texV1}, {1, m_texV0}};
  AddWorldTriangle(&count, view, a, uva, m_argb, tex, flags);
  AddWorldTriangle(&count, view, b, uvb, m_argb, tex, flags);
}

void EffectPrimitive::RenderType16(const matrix& view) {
  const float w = m_widthSize, h = m_heightSize;
  const vector3d along = prim::Row2(m_matrix);
  const vector3d base = prim::Add(prim::Translation(m_matrix), m_pos);
  CTexture* tex = TextureAt(m_curFrame);
  int count = 0;
  // Both quads share the travel axis, row 2, and differ only in the axis they extend across. Here
  // the width is the half length along the travel and the height the half breadth.
  for (const vector3d& across : {prim::Row0(m_matrix), prim::Row1(m_matrix)}) {
    auto corner = [&](float x, float y) {
      return prim::Add(prim::Add(prim::Scale(across, x), prim::Scale(along, y)), base);
    };
    const vector3d c1 = corner(-h, w), c2 = corner(-h, -w), c3 = corner(h, w), c4 = corner(h, -w);
    const vector3d a[3] = {c1, c2, c3};
    // The texture's u runs along the travel, from 0 at the +w end to 1 at the -w end. The v range
    // is fixed, so scrolling does not show on this kind.
    const float uva[3][2] = {{0, 1}, {1, 1}, {0, 0}};
    const vector3d b[3] = {c4, c3, c2};
    const float uvb[3][2] = {{1, 0}, {0, 0}, {1, 1}};
    AddWorldTriangle(&count, view, a, uva, m_argb, tex, RF_TRANSPARENT);
    AddWorldTriangle(&count, view, b, uvb, m_argb, tex, RF_TRANSPARENT);
  }
}
