// The floating particle kinds: fog and cloud sheets that drift and come back, sparks flung toward
// the target point or at random, a bobbing picture with fading copies, sparkles that rise and
// start over, and wandering item pictures. Each part is one camera-facing quad of the particle
// render; the updates only move, fade and restart the parts.
#include "actor/actor_services.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// m_param[7] of a fog part: its kind; this and above freezes everything but the pulse.
constexpr float kFogFrozenKind = 99.0f;
// RestartFogPart and UpdateType33 switch on these same values. A kind without a case of its own
// takes the default branch, so kind 4 shares the default fade-in and restart but has its own
// drift.
constexpr int kFogKindHeightLimited = 0;
constexpr int kFogKindWide = 2;
constexpr int kFogKindGround = 3;
constexpr int kFogKindDrifting = 4;
constexpr int kFogKindWideSlow = 5;
// A height-limited fog part that restarts above its limit waits with this age.
constexpr int32_t kFogWaitAge = 300;

// A random offset within -150 to 149 of the primitive.
float NearOffset() { return float(prim::Rand(300) - 150); }

// Called once a part's fade-out has brought its alpha to 0 or less. The switch picks x and z as
// offsets from the effect, and the two lines after it turn them into world coordinates, so a new
// kind must set offsets too.
void RestartFogPart(EffectPrimitive& prim, PrimitivePart& p, int kind) {
  p.m_age = 0;
  p.m_alpha = 0;
  switch (kind) {
    case kFogKindHeightLimited:
      // Age 300 is past the fade-in window (below 80), so the part stays invisible until its age
      // exceeds m_heading and the next restart tests the height again.
      if (prim.m_pos.y > p.m_param[6]) p.m_age = kFogWaitAge;
      // New offsets as the wide kinds (the spawning script places these within 150 of the
      // effect), so the layer stays around the primitive.
      p.m_pos.x = NearOffset();
      p.m_pos.z = NearOffset();
      break;
    case kFogKindWide:
    case kFogKindWideSlow:
      p.m_pos.x = NearOffset();
      p.m_pos.z = NearOffset();
      break;
    case kFogKindGround: {
      p.m_pos.x = NearOffset();
      p.m_pos.z = NearOffset();
      float ground = 0;
      // x and z are still offsets here, so the effect's position is added for the lookup. The
      // height found is used as a world y, which is why only x and z are shifted after the switch.
      if (!actor_link::AltitudeHeight(p.m_pos.x + prim.m_pos.x, p.m_pos.z + prim.m_pos.z, &ground))
        ground = 0;
      // With a ground height of 100 the sheet lands at y 76 to 80.
      p.m_pos.y = ground - 20 - float(prim::Rand(5));
      break;
    }
    default: {
      // Each axis gets a distance of 25 to 224 with a random sign, which keeps the sheet out of
      // the middle of the effect.
      float x = float(25 + prim::Rand(200));
      if (prim::Rand(2) == 0) x = -x;
      float z = float(25 + prim::Rand(200));
      if (prim::Rand(2) == 0) z = -z;
      p.m_pos.x = x;
      p.m_pos.z = z;
      break;
    }
  }
  p.m_pos.x += prim.m_pos.x;
  p.m_pos.z += prim.m_pos.z;
}

// From age 11 the spark fades by 3 and goes off once below 0.
void FadeSpark(PrimitivePart& p) {
  // The test is for below 0, so a spark that reaches exactly 0 stays active for one more tick.
  prim::AddAlpha(p, -3);
  if (p.m_alpha < 0) {
    p.m_alpha = 0;
    p.m_active = 0;
  }
}

// The two ages on which a flashing star of part k shows texture slot 1.
constexpr int32_t kStarFlashAge[4] = {35, 28, 21, 14};

}  // namespace

void RegisterFloatingParticlePrimitives(PrimitiveTable& t) {
  const auto render = &EffectPrimitive::RenderParticleQuads;
  t.Register(PRIM_FOG_LAYER, &EffectPrimitive::UpdateType33, render);
  t.Register(PRIM_BACKSTAB_SPARK, &EffectPrimitive::UpdateType45, render);
  t.Register(PRIM_FLOATING_ICON, &EffectPrimitive::UpdateType47, render);
  t.Register(PRIM_SAFELINE, &EffectPrimitive::UpdateType49, render);
  t.Register(PRIM_PIKAPIKA_SPARKS, &EffectPrimitive::UpdateType58, render);
  t.Register(PRIM_STAR_BURST, &EffectPrimitive::UpdateType59, render);
  t.Register(PRIM_ITEM_ICON_SHOWER, &EffectPrimitive::UpdateType123, render);
}

bool EffectPrimitive::UpdateType33() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    if (!(p.m_param[7] >= kFogFrozenKind)) {
      const int kind = prim::Deg(p.m_param[7]);
      prim::AgePart(p);
      switch (kind) {
        case kFogKindHeightLimited:
          // Starting from age 0, the 79 ticks below age 80 add at most 158. The height test runs
          // each tick, so the fade-in pauses while the effect is not below its limit value.
          if (p.m_age < 80 && m_pos.y < p.m_param[6]) prim::AddAlpha(p, 2);
          break;
        case kFogKindWide:
        case kFogKindWideSlow:
          if (p.m_age < 80) prim::AddAlpha(p, 2);
          break;
        case kFogKindGround:
          if (p.m_age < 170) prim::AddAlpha(p, 1);
          break;
        default:
          if (p.m_age < 80) prim::AddAlpha(p, 3);
          break;
      }
      // For fog, m_heading is the age after which the sheet fades, not a direction. An alpha of
      // 158 then takes 158 ticks to reach 0 and trigger the restart.
      if (p.m_age > p.m_heading) {
        prim::AddAlpha(p, -1);
        if (p.m_alpha <= 0) RestartFogPart(*this, p, kind);
      }
      prim::SweepAngles(p.m_param[0], p.m_param[1]);
      prim::SweepAngles(p.m_param[2], p.m_param[3]);
      const float sa = prim::TableSin(prim::Deg(p.m_param[0]));
      const float sb = prim::TableSin(prim::Deg(p.m_param[2]));
      switch (kind) {
        case kFogKindGround:
          p.m_pos.x += sa * 0.015f;
          p.m_pos.z += sb * 0.015f;
          break;
        case kFogKindDrifting:
          // The absolute value keeps the x step from going negative, so this kind moves one way
          // along x while z still sways.
          p.m_pos.x += (sa < 0 ? -sa : sa) * 0.2f;
          p.m_pos.z += sb * 0.05f;
          break;
        case kFogKindWideSlow:
          p.m_pos.x += sa * 0.035f;
          p.m_pos.z += sb * 0.035f;
          break;
        default:
          p.m_pos.x += sa * 0.05f;
          p.m_pos.z += sb * 0.05f;
          break;
      }
    }
    prim::StepPulse(p.m_param[8], 1);
  }
  return true;
}

bool EffectPrimitive::UpdateType45() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    // A part with a negative starting age waits here, which lets sparks of one effect set off at
    // different times.
    if (p.m_age <= 0) continue;
    prim::Turn(p.m_spin, -5);
    if (p.m_age == 1) {
      const int16_t h = prim::HeadingTo(m_offset.x - m_pos.x, m_offset.z - m_pos.z);
      // The draw gives a spread of -30 to 29 degrees around the target. A heading of 350 with a
      // draw of 50 makes 370, which wraps to 10. It is chosen only on age 1, before Travel, so
      // later target movement does not bend the path.
      p.m_heading = int16_t(prim::Wrap360(h + prim::Rand(60) - 30));
    } else if (p.m_age <= 10) {
      // Ages 2 to 10 add 135 in all. At 3 per tick, FadeSpark uses that up in 45 ticks and
      // switches the part off on the next.
      prim::AddAlpha(p, 15);
    } else {
      FadeSpark(p);
    }
    p.m_pos.y += p.m_param[2];
    prim::Travel(p);
  }
  return true;
}

bool EffectPrimitive::UpdateType47() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  PrimitivePart& head = m_parts[0];
  if (head.m_active != 1) return true;
  prim::AgePart(head);
  if (head.m_age % 6 == 0) {
    // Runs from the last copy to the first so that each takes its predecessor's old state.
    // Counting upwards would spread the head's state through all the copies at once.
    for (int k = 3; k >= 1; --k) {
      PrimitivePart& copy = m_parts[k];
      const PrimitivePart& before = m_parts[k - 1];
      if (copy.m_active == 0) continue;
      copy.m_spin = before.m_spin;
      copy.m_param[8] = before.m_param[8];
      copy.m_pos = before.m_pos;
      copy.m_texSlot = before.m_texSlot;
      copy.m_size = before.m_size + 0.5f;
      // Each step back loses 50 alpha, stopping at 0: a head at 120 gives 70, 20 and 0 along the
      // chain.
      copy.m_alpha = int16_t(before.m_alpha - 50 < 0 ? 0 : before.m_alpha - 50);
    }
  }
  prim::StepPulse(head.m_param[8], 5);
  prim::Turn(head.m_heading, 1);
  head.m_pos.x = m_pos.x;
  head.m_pos.z = m_pos.z;
  head.m_offset.y = m_pos.y - 6;
  // m_heading serves as the bob's phase. The height is rebuilt from the effect's y each tick, so
  // it never accumulates and stays between 9 and 3 below that value.
  head.m_pos.y = head.m_offset.y + prim::TableSin(head.m_heading) * 3;
  if (head.m_colorMode == 7) prim::Turn(head.m_spin, 10);
  return true;
}

bool EffectPrimitive::UpdateType49() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age < 11) {
      prim::AddAlpha(p, 25);
    } else {
      prim::AddAlpha(p, -5);
      // From alpha 0, ten ticks of 25 reach 250 and fifty ticks of 5 bring it back, so a cycle
      // lasts 60 ticks and climbs about 10. Only y, age and alpha are reset; x and z stay.
      if (p.m_alpha < 1) {
        p.m_alpha = 0;
        p.m_age = 0;
        p.m_pos.y = p.m_state == 0 ? m_pos.y : m_pos.y - 5;
      }
      p.m_pos.y -= 0.2f;
    }
    prim::StepPulse(p.m_param[8], 5);
    if (p.m_state == 1) prim::Turn(p.m_spin, 5);
  }
  return true;
}

bool EffectPrimitive::UpdateType58() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return true;
  prim::AgePart(p);
  prim::StepPulse(p.m_param[8], 3);
  if (p.m_age < 21) prim::AddAlpha(p, 4);
  // The third argument is the floor, so alpha stops at 0 and the part stays active.
  if (p.m_age > 100) prim::AddAlpha(p, -1, 0);
  return true;
}

bool EffectPrimitive::UpdateType59() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    prim::Turn(p.m_spin, -5);
    if (p.m_age == 1) {
      p.m_heading = int16_t(prim::Rand(360));
    } else if (p.m_age <= 10) {
      prim::AddAlpha(p, 15);
    } else {
      // The slot is written on every tick of the fade, so it returns to 0 after the flash. Part 0
      // flashes at ages 35 and 36, part 3 at 14 and 15.
      if (p.m_state == 1)
        p.m_texSlot = p.m_age == kStarFlashAge[k] || p.m_age == kStarFlashAge[k] + 1 ? 1 : 0;
      FadeSpark(p);
    }
    // The sign is opposite to UpdateType45, so the same m_param[2] moves these stars the other way
    // vertically.
    p.m_pos.y -= p.m_param[2];
    prim::Travel(p);
  }
  return true;
}

bool EffectPrimitive::UpdateType123() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age < 50) prim::AddAlpha(p, 5);
    // m_heading is again the age at which fading begins. If it is below 49, the two steps of 5
    // cancel until age 50.
    if (p.m_age > p.m_heading) prim::AddAlpha(p, -5);
    prim::SweepAngles(p.m_param[0], p.m_param[1]);
    prim::SweepAngles(p.m_param[2], p.m_param[3]);
    p.m_pos.x += prim::TableSin(prim::Deg(p.m_param[0])) * 0.1f;
    p.m_pos.z += prim::TableSin(prim::Deg(p.m_param[2])) * 0.1f;
    prim::StepPulse(p.m_param[8], 1);
    prim::Turn(p.m_spin, 1);
  }
  return true;
}
