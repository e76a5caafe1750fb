// The ground-flying kinds: flat marks that shoot out toward the target point and speed up as they
// fade (86, 92, 119, 126), a carrier that only flies to a point (120), and marks that curve onto
// an actor found by its game id each frame (122, 125); the mark kinds leave a trail of three
// copies. Drawn as squares around each part's world position, flat on the ground or upright.
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr uint8_t kHoming = 0, kFading = 10;

// The aim of a part: the heading from the primitive to its target point (m_offset's x and z).
int16_t Aim(const EffectPrimitive& prim) {
  return prim::HeadingTo(prim.m_offset.x - prim.m_pos.x, prim.m_offset.z - prim.m_pos.z);
}

// Ages 2-10: alpha up by `rise` (at most `cap`) and speed x 1.02; from age 11: alpha down by
// `fall`, speed x 1.04, and the part goes off once its alpha is below 0.
void AccelerateAndFade(PrimitivePart& p, int rise, int cap, int fall) {
  if (p.m_age >= 2 && p.m_age <= 10) {
    prim::AddAlpha(p, rise, INT16_MIN, cap);
    p.m_param[1] *= 1.02f;
  } else if (p.m_age >= 11) {
    prim::AddAlpha(p, -fall);
    p.m_param[1] *= 1.04f;
    if (p.m_alpha < 0) {
      p.m_alpha = 0;
      p.m_active = 0;
    }
  }
}

// The mark kinds 119 and 126: part 0 spins, aims on age 1, speeds up and fades, and the copies
// follow every third frame.
void FlyMark(EffectPrimitive& prim, int rise, int cap, int fall) {
  PrimitivePart& head = prim.m_parts[0];
  if (head.m_active != 1) return;
  prim::AgePart(head);
  if (head.m_age <= 0) return;
  prim::Turn(head.m_tilt, 30);
  if (head.m_age == 1) head.m_heading = Aim(prim);
  AccelerateAndFade(head, rise, cap, fall);
  prim::Travel(head);
  prim::ShiftTrailPositions(prim.m_parts);
}

// The actor a homing mark curves onto, looked up each frame; null when it has gone.
GameActor* HomingTarget(const EffectPrimitive& prim) { return prim.LinkedActor(prim.m_offset.y); }

// The slashes (86 aims with a spread, 92 keeps its heading).
void FlySlashes(EffectPrimitive& prim, bool aim) {
  for (PrimitivePart& p : prim.m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    if (aim && p.m_age == 1) p.m_heading = int16_t(prim::Wrap360(Aim(prim) + prim::Rand(31) - 15));
    AccelerateAndFade(p, 10, INT16_MAX, 5);
    prim::Travel(p);
  }
}

// A square of half-diagonal m_size around the part's world position, its corners at a + 90k;
// flat on the ground, or standing in the vertical plane along `facing`.
void PlacedSquare(EffectPrimitive& prim, const PrimitivePart& p, int64_t a, const int* facing,
                  bool additive, int32_t red, int32_t green, int32_t blue, int* count,
                  const matrix& view) {
  vector3d c[4];
  const float r = p.m_size;
  for (int k = 0; k < 4; ++k) {
    const int64_t ak = a + 90 * k;
    const float ca = r * prim::TableCos(ak), sa = r * prim::TableSin(ak);
    c[k] = facing ? vector3d{ca * prim::TableCos(*facing), sa, ca * prim::TableSin(*facing)}
                  : vector3d{ca, 0, sa};
    prim::AddTo(c[k], p.m_pos);
  }
  prim.AddElementQuadFlat(count, p.m_alpha, c[0], c[1], c[2], c[3], view, additive ? 0 : 1, 0, 1,
                          red, green, blue, 0.0f, 1.0f, 0.0f, 1.0f);
}

}  // namespace

void RegisterHomingPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_PURPLE_SLASH, &EffectPrimitive::UpdateType86, &EffectPrimitive::RenderType86_92);
  t.Register(PRIM_PURPLE_SLASH_2, &EffectPrimitive::UpdateType92,
             &EffectPrimitive::RenderType86_92);
  t.Register(PRIM_WIND_MAGIC, &EffectPrimitive::UpdateType119,
             &EffectPrimitive::RenderType119_122_125);
  t.Register(PRIM_ENERGY_RELEASE, &EffectPrimitive::UpdateType120,
             &EffectPrimitive::RenderType120);
  t.Register(PRIM_FLYING_KICK, &EffectPrimitive::UpdateType122,
             &EffectPrimitive::RenderType119_122_125);
  t.Register(PRIM_WIND_BLADE, &EffectPrimitive::UpdateType125,
             &EffectPrimitive::RenderType119_122_125);
  t.Register(PRIM_WIND_RELEASE, &EffectPrimitive::UpdateType126, &EffectPrimitive::RenderType126);
}

bool EffectPrimitive::UpdateType86() {
  FlySlashes(*this, true);
  return true;
}

bool EffectPrimitive::UpdateType92() {
  FlySlashes(*this, false);
  return true;
}

bool EffectPrimitive::UpdateType120() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    if (p.m_age == 1) p.m_heading = Aim(*this);
    prim::Travel(p);
  }
  return true;
}

bool EffectPrimitive::UpdateType119() {
  FlyMark(*this, 25, 250, 5);
  return true;
}

bool EffectPrimitive::UpdateType126() {
  FlyMark(*this, 6, 60, 3);
  return true;
}

bool EffectPrimitive::UpdateType122() { return UpdateHomingMark(false); }

bool EffectPrimitive::UpdateType125() { return UpdateHomingMark(true); }

bool EffectPrimitive::UpdateHomingMark(bool blade) {
  PrimitivePart& head = m_parts[0];
  if (head.m_active != 1) return true;
  GameActor* actor = HomingTarget(*this);
  prim::AgePart(head);
  if (head.m_age <= 0) return true;
  if (!actor) {
    head.m_state = kFading;
    if (head.m_age == 1) return true;
  }
  prim::Turn(head.m_tilt, 30);
  const int sense = head.m_colorMode == 0 ? 1 : -1;
  if (head.m_age == 1) {
    const int16_t h = prim::HeadingTo(actor->m_pos.x - m_pos.x, actor->m_pos.z - m_pos.z);
    const int turn = blade ? 25 + prim::Rand(21) : 90;
    head.m_heading = int16_t(prim::Wrap360(h + sense * turn));
  }
  if (head.m_age >= 2 && head.m_age <= 20) {
    if (blade)
      prim::AddAlpha(head, 8, INT16_MIN, 120);
    else
      prim::AddAlpha(head, 15, INT16_MIN, 250);
  }
  if ((blade && head.m_age >= 21) || (!blade && head.m_age > 140)) head.m_state = kFading;
  if (head.m_age >= 6) {
    if (head.m_state == kHoming && actor) {
      const int16_t h =
          prim::HeadingTo(actor->m_pos.x - head.m_pos.x, actor->m_pos.z - head.m_pos.z);
      const int off = prim::Wrap360(int64_t(head.m_heading) - h);
      if (off > 3 && off < 357)
        prim::Turn(head.m_heading, -5 * sense);
      else if (blade)
        head.m_state = kFading;
    } else if (head.m_state == kFading) {
      for (PrimitivePart& p : m_parts) {
        prim::AddAlpha(p, -5);
        if (p.m_alpha < 0) {
          p.m_alpha = 0;
          p.m_active = 0;
        }
      }
      prim::Turn(head.m_heading, -sense);
    }
  }
  prim::Travel(head);
  prim::ShiftTrailPositions(m_parts);
  return true;
}

void EffectPrimitive::RenderType86_92(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts)
    if (prim::Drawn(p))
      PlacedSquare(*this, p, int64_t(p.m_heading) + 45, nullptr, false, 200, 200, 255, &count,
                   view);
}

void EffectPrimitive::RenderType119_122_125(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p) || p.m_colorSub > 1) continue;
    const bool blue = p.m_colorSub == 0;
    PlacedSquare(*this, p, int64_t(p.m_tilt) + 90, nullptr, true, 80, blue ? 80 : 255,
                 blue ? 255 : 80, &count, view);
  }
}

void EffectPrimitive::RenderType126(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const int facing = p.m_heading;
    PlacedSquare(*this, p, int64_t(p.m_tilt) + 90, &facing, true, 80, 255, 80, &count, view);
  }
}

void EffectPrimitive::RenderType98(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    // A diamond: corners straight up, across and down in the plane along m_tilt.
    const int facing = p.m_tilt;
    PlacedSquare(*this, p, 90, &facing, true, 60, 60, 255, &count, view);
  }
}
