// The energy ribbon (121), a band rising from an arc on the ground around a world point, and
// the energy emitter (120), which draws nothing and keeps launching rings or thunder balls on the
// local player at its part's point. Their updates are the ring and homing kinds'.
#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr int32_t kEffectRingBlue8 = 552;
constexpr int32_t kEffectThunderBall = 556;
// What the emitter launches (its part's m_settled[0]).
constexpr uint8_t kEmitRings = 0, kEmitThunder = 1;
constexpr int kRingPeriod = 8;  // a ring every 8 ticks of the part's age

// The ribbon's edges: 21 along the arc, one twenty-first of the texture between two.
constexpr int kLastEdge = 20;
constexpr float kEdgeWidth = 1.0f / 21;

}  // namespace

void EffectPrimitive::RenderType121(const matrix& view) {
  int count = 0;
  const vector3d& centre = m_offset;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    // A negative arc draws nothing, and so does one under 20 degrees: its step would be 0.
    const int step = p.m_spin / 20;
    if (step <= 0) continue;
    const float r = p.m_size;
    const float rise = prim::TableSin(p.m_tilt), spread = prim::TableCos(p.m_tilt);
    vector3d prevGround{}, prevRaised{};
    // A full ring's last edge lands on the start angle, so the ring closes.
    for (int d = 0, edge = 0; d <= p.m_spin; d += step, ++edge) {
      const int j = edge < kLastEdge ? edge : kLastEdge;
      const int64_t a = int64_t(p.m_heading) + d;
      const float ca = prim::TableCos(a), sa = prim::TableSin(a);
      const float w = p.m_param[j];
      const vector3d ground{centre.x + r * ca, centre.y, centre.z + r * sa};
      const vector3d raised{ground.x + w * spread * ca, ground.y - w * rise,
                            ground.z + w * spread * sa};
      if (edge > 0)
        AddElementQuadFlat(&count, p.m_alpha, prevGround, ground, raised, prevRaised, view, 0, 0, 1,
                           90, 90, 255, 0.0f, 1.0f, float(j - 1) * kEdgeWidth,
                           float(j) * kEdgeWidth);
      prevGround = ground;
      prevRaised = raised;
    }
  }
}

void EffectPrimitive::RenderType120(const matrix&) {
  const int ticks = TicksToLaunch();
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return;
  const uint8_t what = p.m_settled[0];
  if (what != kEmitRings && what != kEmitThunder) return;
  const float at[3] = {p.m_pos.x, p.m_pos.y, p.m_pos.z};
  // One launch decision per world tick run since the last drawn frame, oldest first, each at the
  // age the part had on that tick.
  for (int k = ticks - 1; k >= 0; --k) {
    GameActor* player = actor_link::LocalPlayer();
    if (!player) return;
    const int64_t age = int64_t(p.m_age) - k;
    if (what == kEmitRings) {
      if (age % kRingPeriod != 0) continue;
      if (EffectObject* ring = player->LaunchEffect(kEffectRingBlue8, {0, 0, 0}, 0)) {
        const float second[3] = {float(age), age % 16 != 0 ? 1.0f : 0.0f, 0};
        ring->SendMsg(this, OM_PLACE, reinterpret_cast<intptr_t>(at),
                      reinterpret_cast<intptr_t>(second), 0);
      }
    } else if (EffectObject* ball = player->LaunchEffect(kEffectThunderBall, {0, 0, 0}, 0)) {
      ball->SendMsg(this, OM_PLACE, reinterpret_cast<intptr_t>(at), 0, 0);
    }
  }
}
