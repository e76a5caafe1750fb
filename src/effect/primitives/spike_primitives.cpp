// The spike kinds: the ice spike (9) that pushes out of the ground and the stone spike (117) that
// pumps in and out, both drawn as one four-sided point.
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr uint32_t kSpikeStopsAtPeriod = 0x1;
constexpr uint32_t kSpikeKeepsColorAndWithdraws = 0x2;
constexpr int32_t kSpikeWithdrawFrames = 30;
constexpr int32_t kSpikePumpEndFrame = 550;

}  // namespace

void RegisterSpikePrimitives(PrimitiveTable& t) {
  t.Register(PRIM_ICE_SPIKE, &EffectPrimitive::UpdateType9, &EffectPrimitive::RenderType9_117);
  t.Register(PRIM_STONE_SPIKE, &EffectPrimitive::UpdateType117, &EffectPrimitive::RenderType9_117);
}

namespace {
// The travel both spikes share: along the heading from the effect's anchor.
void SpikeTravel(EffectPrimitive& p) {
  p.m_speed += p.m_accel;
  p.m_velocity = prim::HeadingVelocity(p.m_speed, p.m_matrix);
  prim::AddTo(p.m_offset, p.m_velocity);
  p.m_pos = prim::Add(p.m_basePos, p.m_offset);
}
}  // namespace

bool EffectPrimitive::UpdateType9() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  if (m_frame == m_changeFrame) {
    m_speed = m_pendSpeed;
    m_accel = m_pendAccel;
  }
  SpikeTravel(*this);
  if ((m_flags & kSpikeStopsAtPeriod) && m_frame == m_period) m_speed = m_accel = 0;
  if (m_flags & kSpikeKeepsColorAndWithdraws) {
    // The script keeps the withdrawal motion in the y of the pending vectors.
    if (int64_t(m_frame) == int64_t(m_duration) - kSpikeWithdrawFrames) {
      m_speed = m_pendVelocity.y;
      m_accel = m_pendAcceleration.y;
    }
    return true;
  }
  ApplyKeyframes();
  return true;
}

bool EffectPrimitive::UpdateType117() {
  m_basePos = prim::Add(m_effect->m_pos, m_anchorOffset);
  if ((m_frame < kSpikePumpEndFrame && m_frame % 6 == 2) || m_frame == kSpikePumpEndFrame) {
    m_speed = m_pendSpeed;  // back
    m_accel = m_pendAccel;
  } else if (m_frame < kSpikePumpEndFrame && m_frame % 6 == 5) {
    m_speed = 1.18f;  // forward again
    m_accel = 0.01f;
  }
  SpikeTravel(*this);
  ApplyKeyframes();
  return true;
}

void EffectPrimitive::RenderType9_117(const matrix& view) {
  const float s = m_size, h = m_heightSize;
  const vector3d tip{0, 0, h};
  const vector3d firsts[4] = {{-s, -s, 0}, {-s, -s, 0}, {-s, s, 0}, {s, s, 0}};
  const vector3d thirds[4] = {{s, -s, 0}, {-s, s, 0}, {s, s, 0}, {s, -s, 0}};
  CTexture* tex = TextureAt(0);
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    const vector3d p[3] = {prim::Add(prim::Transform(firsts[k], m_drawMatrix), m_pos),
                           prim::Add(prim::Transform(tip, m_drawMatrix), m_pos),
                           prim::Add(prim::Transform(thirds[k], m_drawMatrix), m_pos)};
    const float u0 = 0.2f * float(k), u1 = 0.2f * float(k + 1);
    const float uv[3][2] = {{u0, 1}, {u0, 0}, {u1, 1}};
    AddWorldTriangle(&count, view, p, uv, m_argb, tex, RF_TRANSPARENT);
  }
}
