// The particle trail kinds: a head part that flies (a boomerang out and back, an item thrown on an
// arc, a falling picture that may shake the view, a homing missile that sets off shocks on the
// local player, a spinning disc, a thunderstorm particle) and parts 1 to 3 that repeat it with a
// delay as a fading trail, all drawn by the particle render.
#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr int32_t kEffectEmpShock = 416;  // launched on the local player by the homing missile
constexpr int kShakeLong = 0;

constexpr uint8_t kBoomerangOut = 0, kBoomerangBack = 1;
constexpr uint8_t kScatterPreset = 1;      // colour preset 1: fade in, scatter instead of turning
constexpr uint8_t kThrownFastPreset = 15;  // spins by 45 and lifts by 1
constexpr uint8_t kThrownLowPreset = 0;    // lifts by 10
// The arc ends once age / flight time passes this.
constexpr float kArcEnd = 1.05f;

bool EveryThird(int32_t age) { return age % 3 == 0; }

// The head's fade-in of colour preset 1: +25 up to age 10, at most 255.
void ScatterFadeIn(PrimitivePart& head) {
  if (head.m_colorMode == kScatterPreset && head.m_age < 11)
    prim::AddAlpha(head, 25, INT16_MIN, 255);
}

// Whether `heading` lies within `window` degrees of `target` (both 0-359).
bool WithinOf(int heading, int target, int window) {
  const int d = prim::Wrap360(int64_t(heading) - target);
  return d <= window || d >= 360 - window;
}

// The common start of every trail update: face the camera, follow the effect, age a live head.
// Null when the head is not live, or (delayed kinds) while its age is still 0 or less.
PrimitivePart* StartHead(EffectPrimitive& prim, bool delayed) {
  prim::FaceCamera(prim);
  prim::FollowEffect(prim);
  PrimitivePart& head = prim.m_parts[0];
  if (head.m_active != 1) return nullptr;
  prim::AgePart(head);
  return delayed && head.m_age <= 0 ? nullptr : &head;
}

// The steps the boomerang and the homing missile share: preset 1 fades in, the trail shifts
// (every frame with preset 1, else every third), the head spins and aims on age 1.
void StepMissile(EffectPrimitive& prim, PrimitivePart& head) {
  ScatterFadeIn(head);
  if (head.m_colorMode == kScatterPreset || EveryThird(head.m_age))
    prim::ShiftTrailFull(prim.m_parts, 150);
  prim::Turn(head.m_spin, -15);
  if (head.m_age == 1)
    head.m_heading =
        prim::HeadingTo(prim.m_offset.x - head.m_pos.x, prim.m_offset.z - head.m_pos.z);
}

}  // namespace

void RegisterParticleTrailPrimitives(PrimitiveTable& t) {
  const auto render = &EffectPrimitive::RenderParticleQuads;
  t.Register(PRIM_BOOMERANG, &EffectPrimitive::UpdateType42, render);
  t.Register(PRIM_THROWN_ITEM, &EffectPrimitive::UpdateType53, render);
  t.Register(PRIM_DROPPING_PICTURE, &EffectPrimitive::UpdateType87, render);
  t.Register(PRIM_BLUE_IVY, &EffectPrimitive::UpdateType97, render);
  t.Register(PRIM_SHIELD_BOOMERANG, &EffectPrimitive::UpdateType116, render);
  t.Register(PRIM_THUNDERSTORM_PARTICLE, &EffectPrimitive::UpdateType127, render);
}

bool EffectPrimitive::UpdateType42() {
  PrimitivePart* live = StartHead(*this, true);
  if (!live) return true;
  PrimitivePart& head = *live;
  StepMissile(*this, head);
  if (head.m_state == kBoomerangOut) {
    if (float(head.m_age) * head.m_param[1] > head.m_height) {
      if (head.m_colorMode != kScatterPreset) {
        head.m_state = kBoomerangBack;
      } else {
        head.m_state = 2;
        head.m_param[1] *= 3;
        const int turn = prim::Rand(45);
        prim::Turn(head.m_heading, prim::Rand(2) == 0 ? turn : -turn);
      }
    }
    head.m_pos.y += head.m_param[2];
  } else if (head.m_state == kBoomerangBack) {
    const int16_t home = prim::HeadingTo(m_pos.x - head.m_pos.x, m_pos.z - head.m_pos.z);
    if (WithinOf(head.m_heading, home, 4))
      head.m_state = 2;
    else
      prim::Turn(head.m_heading, 5);
  } else {
    prim::AddAlpha(head, -12, 0);
    head.m_pos.y -= head.m_param[2];
  }
  prim::Travel(head);
  return true;
}

bool EffectPrimitive::UpdateType53() {
  PrimitivePart* live = StartHead(*this, false);
  if (!live) return true;
  PrimitivePart& head = *live;
  if (head.m_age % 2 != 0) prim::ShiftTrailFull(m_parts, 150);
  prim::Turn(head.m_spin, head.m_colorMode == kThrownFastPreset ? 45 : 10);
  if (head.m_age == 1)
    head.m_heading = prim::HeadingTo(m_offset.x - head.m_pos.x, m_offset.z - head.m_pos.z);
  // A flight time of 0 is an arc already over: the item only fades.
  const float t = head.m_state > 0 ? float(head.m_age) / float(head.m_state) : kArcEnd + 1;
  if (t > kArcEnd) {
    prim::AddAlpha(head, -20, 0);
    return true;
  }
  const int a = prim::Deg((t < 1.0f ? t : 1.0f) * 180);
  const float lift = head.m_colorMode == kThrownLowPreset    ? 10.0f
                     : head.m_colorMode == kThrownFastPreset ? 1.0f
                                                             : 30.0f;
  head.m_offset.y += head.m_param[2];
  head.m_pos.y = head.m_offset.y - prim::TableSin(a) * lift;
  prim::Travel(head);
  return true;
}

bool EffectPrimitive::UpdateType87() {
  PrimitivePart* live = StartHead(*this, true);
  if (!live) return true;
  PrimitivePart& head = *live;
  prim::ShiftTrailFull(m_parts, 100);
  if (head.m_age < 11) prim::AddAlpha(head, 20);
  if (head.m_age > 32) {
    if (head.m_variant == 0 && head.m_age == 33) effect_link::Shake(kShakeLong);
    prim::AddAlpha(head, -5, 0);
    return true;
  }
  if (head.m_variant == 0 || head.m_age <= 24) {
    prim::Turn(head.m_spin, -15);
    head.m_offset.y += head.m_param[1];
  }
  head.m_pos = prim::Add(m_pos, head.m_offset);
  return true;
}

bool EffectPrimitive::UpdateType97() {
  PrimitivePart* live = StartHead(*this, true);
  if (!live) return true;
  PrimitivePart& head = *live;
  StepMissile(*this, head);
  prim::Travel(head);
  if (head.m_age % 4 == 0) {
    if (GameActor* player = actor_link::LocalPlayer()) {
      if (EffectObject* shock = player->LaunchEffect(kEffectEmpShock, {0, 0, 0}, 0)) {
        const float target[3] = {head.m_pos.x, head.m_pos.y, head.m_pos.z};
        shock->SendMsg(nullptr, OM_PLACE, 0, reinterpret_cast<intptr_t>(target), 0);
      }
    }
  }
  return true;
}

bool EffectPrimitive::UpdateType116() {
  PrimitivePart* live = StartHead(*this, true);
  if (!live) return true;
  PrimitivePart& head = *live;
  if (EveryThird(head.m_age)) prim::ShiftTrailFull(m_parts, 150);
  prim::Turn(head.m_spin, -15);
  if (head.m_age < 6)
    prim::AddAlpha(head, 45, INT16_MIN, 255);
  else if (head.m_age > 14)
    prim::AddAlpha(head, -10, 0);
  prim::Travel(head);
  return true;
}

bool EffectPrimitive::UpdateType127() {
  PrimitivePart* live = StartHead(*this, true);
  if (!live) return true;
  PrimitivePart& head = *live;
  prim::ShiftTrailFull(m_parts, 100);
  if (head.m_age < 11) prim::AddAlpha(head, 20);
  if (head.m_age < head.m_variant) {
    prim::Turn(head.m_spin, -15);
    head.m_offset.y += head.m_param[1];
    head.m_pos = prim::Add(m_pos, head.m_offset);
  } else {
    prim::AddAlpha(head, -10, 0);
  }
  return true;
}
