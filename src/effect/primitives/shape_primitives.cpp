// The growing and fading shape kinds: grand-cross rings and boxes, the beam to a linked actor,
// hit flashes, bands, ground marks, arrow hits, magic rings, the running-light box and the
// expanding shock. Their updates grow, pulse and fade a few part fields that the shape renders
// read.
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr int kColumns = 21;
constexpr uint8_t kFacingFlash = 2;  // m_texSlot of a hit flash that faces the camera

// Below 1 the alpha is 0; past age 30 the part then goes off.
void FadeOutAfter30(PrimitivePart& p) {
  if (p.m_alpha >= 1) return;
  p.m_alpha = 0;
  if (p.m_age > 30) p.m_active = 0;
}

// Below 0 the alpha is 0 and the part goes off.
void FadeOff(PrimitivePart& p) {
  if (p.m_alpha >= 0) return;
  p.m_alpha = 0;
  p.m_active = 0;
}

// The wall height of the running-light box at an age: rising over 90 frames, held, and after
// the hold time sinking over the last 90 frames before age 2505 (2475 with the short flag).
float BoxWallHeight(const PrimitivePart& p) {
  const float h = p.m_height;
  if (p.m_age <= p.m_angle) return p.m_age < 90 ? prim::TableSin(p.m_age) * h : h;
  int64_t r = (p.m_param[4] != 0 ? 2475 : 2505) - int64_t(p.m_age);
  if (r >= 91) return h;
  if (r < 0) r = 0;
  return prim::TableSin(r) * h;
}

}  // namespace

void RegisterShapePrimitives(PrimitiveTable& t) {
  // The grand-cross ring draws with the arc and tube renders.
  t.Register(PRIM_GRAND_CROSS_RING, &EffectPrimitive::UpdateType34, nullptr);
  t.Register(PRIM_GRAND_CROSS_RING_2, &EffectPrimitive::UpdateType37,
             &EffectPrimitive::RenderType37);
  t.Register(PRIM_SOUL_CHANGE_CLOUD, &EffectPrimitive::UpdateType38,
             &EffectPrimitive::RenderType38);
  t.Register(PRIM_HIT_FLASH, &EffectPrimitive::UpdateType43, &EffectPrimitive::RenderType43);
  t.Register(PRIM_BAND_44, &EffectPrimitive::UpdateType44, &EffectPrimitive::RenderType44);
  t.Register(PRIM_GROUND_MARK, &EffectPrimitive::UpdateType64, &EffectPrimitive::RenderType64);
  t.Register(PRIM_ARROW_HIT, &EffectPrimitive::UpdateType69, &EffectPrimitive::RenderType69);
  t.Register(PRIM_MAGIC_RING, &EffectPrimitive::UpdateType75, &EffectPrimitive::RenderType75);
  t.Register(PRIM_BAND_90, &EffectPrimitive::UpdateType90, &EffectPrimitive::RenderType90);
  t.Register(PRIM_EMP_SHOCK, &EffectPrimitive::UpdateType98, &EffectPrimitive::RenderType98);
}

bool EffectPrimitive::UpdateType34() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_size -= 0.01f;
    if (p.m_age < 10) {
      prim::AddAlpha(p, 10);
    } else {
      prim::AddAlpha(p, -1);
      if (p.m_alpha < 1) {
        p.m_alpha = 0;
        p.m_size = 20.0f;
        p.m_tilt = 90;
        if (p.m_age > 30) p.m_active = 0;
      }
    }
    const float h = prim::TableSin(p.m_age) * p.m_height;
    for (int j = 0; j < kColumns; ++j) p.m_param[j] = h;
  }
  return true;
}

bool EffectPrimitive::UpdateType37() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age < 10) {
      prim::AddAlpha(p, 9);
    } else {
      prim::AddAlpha(p, -1);
      FadeOutAfter30(p);
    }
    p.m_param[0] += 0.005f;
    p.m_param[1] += 0.005f;
    p.m_param[2] = prim::TableSin(p.m_age) * p.m_height;
  }
  return true;
}

bool EffectPrimitive::UpdateType38() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  prim::AgePart(p);
  p.m_pos2 = {m_pos.x, m_pos.y - 8, m_pos.z};
  const float kind = p.m_param[4];
  if (kind == 2.0f) {
    if (p.m_age < 20)
      prim::AddAlpha(p, 6);
    else if (p.m_age > 40)
      prim::AddAlpha(p, -3, 0);
  } else if (kind == 3.0f) {
    if (p.m_age < 81) prim::AddAlpha(p, 1);
    p.m_height += prim::TableSin(p.m_age % 360) * 0.005f;
  } else {
    // A flicker: up on ages whose last digit is 0-4, down on the others.
    const int digit = int(((p.m_age % 10) + 10) % 10);
    prim::AddAlpha(p, digit <= 4 ? 2 : -2);
  }
  // A linked actor that has gone takes the beam with it on this frame.
  // The actor is the one of the game id in part 0's m_param[0], looked up each frame.
  if (GameActor* actor = LinkedActor(p.m_param[0])) {
    p.m_goal = {actor->m_pos.x, actor->m_pos.y - 8, actor->m_pos.z};
  } else {
    p.m_active = 0;
    p.m_alpha = 0;
  }
  return true;
}

bool EffectPrimitive::UpdateType43() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age > 0) p.m_size += p.m_param[0];
    if (p.m_age >= 1 && p.m_age <= 10)
      prim::AddAlpha(p, p.m_texSlot == 0 ? 15 : 25);
    else if (p.m_age >= 26)
      prim::AddAlpha(p, -7, 0);
    const bool facing = p.m_texSlot == kFacingFlash;
    if (facing) prim::Turn(p.m_heading, 3);
    prim::StepPulse(p.m_param[2], facing ? 3.0f : 5.0f);
  }
  return true;
}

bool EffectPrimitive::UpdateType44() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age > 0) p.m_size += p.m_param[0];
    if (p.m_age >= 11 && p.m_age <= 20)
      prim::AddAlpha(p, 15);
    else
      prim::AddAlpha(p, -5, 0);
  }
  return true;
}

bool EffectPrimitive::UpdateType64() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age > 0) {
      prim::Turn(p.m_spin, 1);
      if (p.m_age > p.m_angle) prim::AddAlpha(p, -2, 0);
    }
    float wall = (0.65f + 0.35f * prim::TableSin(p.m_spin % 360)) * p.m_height;
    if (p.m_age < 90) wall *= prim::TableSin(p.m_age);
    p.m_param[2] = wall;
  }
  return true;
}

bool EffectPrimitive::UpdateType69() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active == 0) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    const bool faint = p.m_param[4] == 2.0f;
    if (p.m_age <= 5)
      prim::AddAlpha(p, faint ? 2 : 8);
    else
      prim::AddAlpha(p, faint ? -1 : -4, 0);
    p.m_pos2.x = p.m_pos.x + p.m_size * prim::TableCos(p.m_heading);
    p.m_pos2.z = p.m_pos.z + p.m_size * prim::TableSin(p.m_heading);
  }
  return true;
}

bool EffectPrimitive::UpdateType75() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_param[0] += 1.0f;
    if (p.m_param[0] > 10) {
      prim::AddAlpha(p, -2);
      FadeOff(p);
    }
    const bool small = p.m_texSlot == 1;
    p.m_size += small ? 1.0f : 2.0f;
    if (p.m_height < (small ? 2.0f : 4.0f)) p.m_height += small ? 0.2f : 0.4f;
    if (p.m_age < (small ? 6 : 8)) prim::AddAlpha(p, 5);
  }
  return true;
}

bool EffectPrimitive::UpdateType90() {
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    if (k >= 2) {
      // The running light circles the rim, 8 half sizes long.
      const float rim = p.m_param[0] * 8;
      p.m_size += 0.5f;
      if (p.m_size > rim) p.m_size -= rim;
    }
    p.m_param[2] = BoxWallHeight(p);
  }
  return true;
}

bool EffectPrimitive::UpdateType98() {
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return true;
  prim::AgePart(p);
  if (p.m_age < 50) p.m_size += 0.1f;
  if (p.m_age <= 5)
    prim::AddAlpha(p, 50);
  else
    prim::AddAlpha(p, -3, 0);
  return true;
}
