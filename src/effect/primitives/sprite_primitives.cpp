// The sprite kinds: the flying sprite (5), the bouncing coin (6), the spiral spark (7), the orbit
// sprite (8) and snow (21), and the sprite render that every sprite kind shares. Each element is
// one drawn copy: a trail keeps older positions in the elements.
#include <algorithm>
#include <cstdio>

#include "actor/actor_services.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "world/view.h"

namespace {

// Bits of m_flags that can be combined. Drift, random turns and wander share one m_period, so a
// new period picked by one is what the next tests in the same update.
constexpr uint32_t kSpriteMoveAtOnce = 0x1;
constexpr uint32_t kSpriteDrift = 0x2;
constexpr uint32_t kSpriteRandomTurns = 0x4;
constexpr uint32_t kSpriteWander = 0x8;
constexpr uint32_t kSpriteTurnWithCamera = 0x20;
constexpr uint32_t kSpriteHoming = 0x100;
constexpr uint32_t kSpriteLayerColors = 0x200;
constexpr uint32_t kSpriteFreeFlight = 0x400;
constexpr float kSpriteHomingReach = 3.0f;
// Depth divisors below this lie at or behind the camera: such a layer is not drawn.
constexpr float kSpriteMinDepthDivisor = 1e-3f;

}  // namespace

void RegisterSpritePrimitives(PrimitiveTable& t) {
  t.Register(PRIM_SPRITE, &EffectPrimitive::UpdateType5, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_COIN, &EffectPrimitive::UpdateType6, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_PARTICLE_SPRITE, &EffectPrimitive::UpdateType7, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_ORBIT_SPRITE, &EffectPrimitive::UpdateType8, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_SNOW, &EffectPrimitive::UpdateType21, &EffectPrimitive::RenderSprite);
}

// Steps 2 to 7 of the flying sprite and snow, and the placement from the anchor.
void EffectPrimitive::ApplySpriteMotion(bool followEffect) {
  vector3d base = m_basePos;
  // Snow adds the anchor to the local base and leaves m_basePos alone; writing the sum back would
  // add the anchor again on each update.
  if (followEffect) {
    m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
    base = m_basePos;
  } else {
    // Snow stays where it was spawned, whatever the owner does.
    base = prim::Add(m_basePos, m_anchorOffset);
  }
  // The pending velocity lasts only in free flight, since the heading branch below rebuilds
  // m_velocity from m_speed.
  if (m_frame == m_changeFrame) {
    m_velocity = m_pendVelocity;
    m_acceleration = m_pendAcceleration;
  }
  // Speeds build up even while the sprite waits for m_moveStartFrame: with m_accel 0.01, ten
  // waiting updates add 0.1 before the first step.
  m_speed += m_accel;
  m_sizeSpeed += m_sizeAccel;
  bool moves = true;
  if (m_flags & kSpriteFreeFlight)
    prim::AddTo(m_velocity, m_acceleration);
  else if ((m_flags & kSpriteMoveAtOnce) || m_frame > m_moveStartFrame)
    m_velocity = prim::HeadingVelocity(m_speed, m_matrix);
  else
    moves = false;
  // A waiting sprite also keeps its roll and size; drift below still shifts it.
  if (moves) {
    prim::AddTo(m_offset, m_velocity);
    m_roll += m_rollSpeed;
    m_size += m_sizeSpeed;
  }
  if (m_flags & kSpriteDrift) {
    // The test is divisibility, not time elapsed: a period of 15 picked at frame 24 fires again at
    // frame 30, six frames later.
    if (m_frame % prim::Period(m_period) == 0) {
      m_period = prim::Rand(8) + 12;
      m_wobble.x = float(prim::Rand(5) + 5) * 0.01f;
      if (prim::Rand(2) == 0) m_wobble.x = -m_wobble.x;
    }
    m_offset.x += m_wobble.x;
  }
  if ((m_flags & kSpriteRandomTurns) && m_frame % prim::Period(m_period) == 0) {
    m_speed = float(prim::Rand(35) + 15) * 0.01f;
    m_angle += float(prim::Rand(80) - 40);
    m_pitch += float(prim::Rand(80) - 40);
    // The matrix is rebuilt from the full angles, and the next heading velocity uses it. Wander
    // applies X before Y, the reverse of this order, so equal angles can give another direction.
    m_matrix.MakeYRotation(prim::Rad(m_angle));
    m_matrix.AppendXRotation(prim::Rad(m_pitch));
    m_period = prim::Rand(10) + 5;
  }
  if ((m_flags & kSpriteWander) && m_frame % prim::Period(m_period) == 0) {
    m_angle += float(prim::Rand(10) - 5);
    m_pitch += float(prim::Rand(10) - 5);
    m_matrix.MakeXRotation(prim::Rad(m_pitch));
    m_matrix.AppendYRotation(prim::Rad(m_angle));
    m_period = prim::Rand(15) + 5;
  }
  m_pos = prim::Add(base, m_offset);
}

// Moves first, then tests arrival. An arriving homing sprite returns false before its keyframes
// and trail are updated; otherwise the frame advance decides the result.
bool EffectPrimitive::UpdateType5() {
  ApplySpriteMotion(true);
  if (m_flags & kSpriteHoming) {
    const vector3d& target = m_effect->m_offset;
    if (DistanceTo(target.x, target.z) <= kSpriteHomingReach) return false;
  }
  float yaw = 0;
  // This replaces the roll gathered from m_rollSpeed: heading 90 and yaw 30 give 60. If no yaw is
  // available, the roll stays as it was.
  if ((m_flags & kSpriteTurnWithCamera) && actor_link::CameraYaw(&yaw)) m_roll = m_heading - yaw;
  ApplyKeyframes();
  ShiftTrail();
  return AdvanceSpriteFrame();
}

bool EffectPrimitive::UpdateType21() {
  ApplySpriteMotion(false);
  float yaw = 0;
  if ((m_flags & kSpriteTurnWithCamera) && actor_link::CameraYaw(&yaw)) m_roll = m_heading - yaw;
  ApplyKeyframes();
  ShiftTrail();
  return AdvanceSpriteFrame();
}

bool EffectPrimitive::UpdateType6() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  // Held at zero so that a negative m_accel brakes the coin to rest instead of driving it
  // backward.
  m_speed = std::max(m_speed + m_accel, 0.0f);
  m_riseSpeed += m_riseAccel;
  m_velocity = prim::HeadingVelocity(m_speed, m_matrix);
  m_offset.x += m_velocity.x;
  m_offset.z += m_velocity.z;
  // Height comes from m_riseSpeed alone; the y of the heading velocity is left out.
  m_offset.y += m_riseSpeed;
  m_pos = prim::Add(m_basePos, m_offset);
  m_size += m_sizeSpeed;
  // Falling (y grows downward) and below the ground: back up with two thirds of the speed.
  float ground = 0;
  // Requiring a positive rise speed keeps a coin that is still below ground after its bounce from
  // being flipped down again.
  if (m_riseSpeed > 0 && actor_link::AltitudeHeight(m_pos.x, m_pos.z, &ground) &&
      ground < m_pos.y) {
    // A fall of 0.9 per update becomes a rise of about 0.6.
    m_riseSpeed *= -0.666667f;
    if (m_bounceSound == 1) {
      char name[64];
      std::snprintf(name, sizeof name, "effect\\EF_Coin%d.wav", prim::Rand(3) + 1);
      vector3d player{0, 0, 0};
      actor_link::LocalPlayerPos(&player);
      actor_link::PlayWave(name, m_pos.x - player.x, 0, m_pos.z - player.z, 250, 40, 1.0f);
    }
  }
  ApplyKeyframes();
  ShiftTrail();
  return AdvanceSpriteFrame();
}

bool EffectPrimitive::UpdateType7() {
  m_basePos = m_effect->m_pos;
  m_radiusSpeed += m_radiusAccel;
  m_riseSpeed += m_riseAccel;
  m_angleSpeed += m_angleAccel;
  m_radius += m_radiusSpeed;
  m_angle += m_angleSpeed;
  // The climb is stored in the anchor because m_basePos and m_offset are both overwritten on each
  // update.
  m_anchorOffset.y += m_riseSpeed;
  prim::AddTo(m_basePos, m_anchorOffset);
  m_roll += m_rollSpeed;
  // Set after this update's step, so it acts from the next one, where the acceleration is added
  // first: 0.5 with 0.1 rises by 0.6.
  if (m_frame == m_changeFrame) {
    m_riseSpeed = m_pendSpeed;
    m_riseAccel = m_pendAccel;
  }
  // The shortest list bounds the index. Keys need strictly ascending whole frames: the index moves
  // on only at an exact match, one key per update, so a missed key holds up those after it.
  const size_t keys = std::min({m_keyFrames.size(), m_keyValues.size(), m_keyLimits.size()});
  if (m_useRadiusKeys && m_keyIndex >= 0 && size_t(m_keyIndex) < keys &&
      float(m_frame) == m_keyFrames[size_t(m_keyIndex)]) {
    m_radiusSpeed = m_keyValues[size_t(m_keyIndex)];
    m_radiusAccel = m_keyLimits[size_t(m_keyIndex)];
    ++m_keyIndex;
  }
  // A point on a horizontal circle.
  m_matrix.MakeYRotation(prim::Rad(m_angle));
  m_offset = prim::Scale(prim::Row2(m_matrix), m_radius);
  m_pos = prim::Add(m_basePos, m_offset);
  m_size += m_sizeSpeed;
  ApplyKeyframes();
  ShiftTrail();
  return AdvanceSpriteFrame();
}

bool EffectPrimitive::UpdateType8() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  m_speed += m_accel;
  m_pitch += m_pitchSpeed;
  m_pitchSpeed += m_pitchAccel;
  m_riseSpeed += m_riseAccel;
  // The rise speed is taken off the travel speed, and the step is subtracted from the offset
  // below: 0.5 and 0.2 give a step of 0.3 against the heading velocity.
  m_velocity = prim::HeadingVelocity(m_speed - m_riseSpeed, m_matrix);
  // The orbit point lies m_pitch from the path, turned about the orbit axis.
  m_drawMatrix.MakeAxisRotation(m_orbitAxis, prim::Rad(m_roll));
  // m_pitch serves as the orbit's radius here. The result stays out of m_offset so that the
  // circling does not pile up in the path.
  m_wobble = prim::Scale(prim::Row1(m_drawMatrix), m_pitch);
  m_size += m_sizeSpeed;
  m_offset = prim::Add(m_offset, prim::Scale(m_velocity, -1));
  m_pos = prim::Add(prim::Add(m_basePos, m_offset), m_wobble);
  ApplyKeyframes();
  ShiftTrail();
  // Past the last frame of a non-looping action it draws nothing until its duration ends.
  AdvanceSpriteFrame();
  return true;
}

// Projects each element to the screen and draws the current action frame's layers around that
// point. Position, size and colour come from the element, while picture and roll are shared by the
// whole trail.
void EffectPrimitive::RenderSprite(const matrix& view) {
  if (!g_renderer || !m_actRes || !m_sprRes) return;
  const CActFrame& frame = m_actRes->GetFrame(m_curAction, m_curFrame);
  if (frame.m_layers.empty()) return;
  const float screenW = float(g_renderer->m_width), screenH = float(g_renderer->m_height);
  // At least one element is drawn, even with a count of zero, and the loop stays within
  // kMaxElements.
  const int n = std::clamp(m_elementCount, 1, kMaxElements);
  for (int i = 0; i < n; ++i) {
    const PrimitiveElement& e = m_elements[i];
    const float point[3] = {e.pos.x, e.pos.y, e.pos.z};
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(point, &view.m11, &sx, &sy, &rhw);
    const float s = g_renderer->GetPixelScale(rhw);
    const float d = e.pos.x * view.m13 + e.pos.y * view.m23 + e.pos.z * view.m33 + view.m43;
    for (const CActLayer& layer : frame.m_layers) {
      if (layer.imageIndex == -1) continue;
      const SprImg* img = m_sprRes->GetImage(layer.kind, layer.imageIndex);
      if (!img) continue;
      // An image flagged as half width counts double: 32 pixels become 64.
      const float w = float(img->width * (1 + img->isHalfWidth));
      const float h = float(img->height * (1 + img->isHalfHeight));
      const float kx = e.size * s * layer.xScale, ky = e.size * s * layer.yScale;
      SpriteQuad q;
      q.image = img;
      q.top = sy + float(layer.y) * ky;
      q.bottom = sy + (float(layer.y) + h) * ky;
      q.left = sx + float(layer.x) * kx;
      q.right = sx + (float(layer.x) + w) * kx;
      // Mirroring leaves left greater than right, hence the min and max in the screen test.
      if (layer.mirror) std::swap(q.left, q.right);
      if (!(q.top < screenH && q.bottom > 0 && std::min(q.left, q.right) < screenW &&
            std::max(q.left, q.right) > 0))
        continue;
      // Upright in the depth order: the depth varies along the sprite's height.
      const float dt = (q.top - sy) * g_spriteSlope + d;
      const float db = (q.bottom - sy) * g_spriteSlope + d;
      // Written as a negation so that a NaN divisor is skipped too, before the divisions below.
      if (!(dt >= kSpriteMinDepthDivisor && db >= kSpriteMinDepthDivisor)) continue;
      // Depth is a reciprocal plus a small bias: a divisor of 50 gives 0.02001.
      q.topDepth = 1.0f / dt + 0.00001f;
      q.bottomDepth = 1.0f / db + 0.00001f;
      // Layer colours replace the element's colour completely, alpha included.
      q.color = (m_flags & kSpriteLayerColors)
                    ? uint32_t(layer.alpha) << 24 | uint32_t(layer.red) << 16 |
                          uint32_t(layer.green) << 8 | layer.blue
                    : e.argb;
      // Whole degrees, with the sign kept: 350 plus 30 gives 20, while -30 stays -30.
      q.angle = float(prim::Deg(float(layer.angle) + m_roll) % 360);
      DrawSpriteQuad(q, m_sprRes->m_pal, uint32_t(m_renderFlags));
    }
  }
}
