// The drifting sprite kinds, drawn by the sprite render: falling petals that sway and start again
// above (40), rising petals that fade (124), a sprite held at a point (46), a status sprite that
// follows the effect or stays (51), ghosts and bats circling or flying figure eights (84) and the
// rising angel's pieces (85). The updates move the primitive and steer its alpha and frames.
//
// Part 0 is the parameter record: m_active 1 runs the motion; m_height the fall, rise or bob
// speed; m_param[0..3] two swing pairs (40, 124), m_param[1] the target alpha (84); m_texSlot the
// sway size (40), the signed orbit speed (84) or the piece kind (85); m_state the feather flag
// (85); m_colorMode the flight kind (84); m_variant the follow flag (51); m_tilt the bob phase;
// m_heading the orbit angle; m_size the orbit radius; m_pos the centre or start; m_offset the
// sprite's world position.
#include <algorithm>
#include <climits>

#include "actor/actor_services.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

using prim::TableCos;
using prim::TableSin;

constexpr uint32_t kFaceCameraFlag = 0x20;

// Each angle of the two pairs wanders up by 3 and down by 2 degrees between turning points.
void Swing(PrimitivePart& p) {
  prim::SweepAngles(p.m_param[0], p.m_param[1], 3, 2);
  prim::SweepAngles(p.m_param[2], p.m_param[3], 3, 2);
}

float SwingSin(const PrimitivePart& p, int pair) {
  return TableSin(prim::Deg(p.m_param[2 * pair]));
}

}  // namespace

void RegisterDriftingSpritePrimitives(PrimitiveTable& t) {
  t.Register(PRIM_PETALS, &EffectPrimitive::UpdateType40, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_FIRE_ARROW_SPRITE, &EffectPrimitive::UpdateType124,
             &EffectPrimitive::RenderSprite);
  t.Register(PRIM_INNER_FORCE_SPRITE, &EffectPrimitive::UpdateType46,
             &EffectPrimitive::RenderSprite);
  t.Register(PRIM_STATUS_SPRITE, &EffectPrimitive::UpdateType51, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_GHOST_SPRITE, &EffectPrimitive::UpdateType84, &EffectPrimitive::RenderSprite);
  t.Register(PRIM_ANGEL, &EffectPrimitive::UpdateType85, &EffectPrimitive::RenderSprite);
}

void EffectPrimitive::FinishDriftingSprite(bool placeAtOffset) {
  if (placeAtOffset) m_pos = m_offset;
  float yaw = 0;
  if ((m_flags & kFaceCameraFlag) && actor_link::CameraYaw(&yaw)) m_roll = m_heading - yaw;
  ApplyKeyframes();
  ShiftTrail();
  // These kinds last as long as the primitive: the end of the animation ends nothing.
  AdvanceSpriteFrame();
}

bool EffectPrimitive::UpdateType40() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active == 1) {
    Swing(p);
    vector3d& at = p.m_offset;
    const bool wide = p.m_texSlot == 0;
    at.y += p.m_height;
    at.x += SwingSin(p, 0) * (wide ? 0.24f : 0.12f);
    at.z += SwingSin(p, 1) * (wide ? 0.3f : 0.15f);
    // Past the ground: again from 200 above, within 150 of the effect.
    if (at.y > m_pos.y)
      at = {m_pos.x + float(prim::Rand(300) - 150), m_pos.y - 200,
            m_pos.z + float(prim::Rand(300) - 150)};
    m_offset = at;
  }
  FinishDriftingSprite(true);
  return true;
}

bool EffectPrimitive::UpdateType124() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active == 1) {
    Swing(p);
    vector3d& at = p.m_offset;
    at.y -= p.m_height;
    m_alpha = m_alpha < 3 ? 0 : m_alpha - 3;
    at.x += SwingSin(p, 0) * 0.15f;
    at.z += SwingSin(p, 1) * 0.15f;
    m_offset = at;
  }
  FinishDriftingSprite(true);
  return true;
}

bool EffectPrimitive::UpdateType46() {
  prim::FollowEffect(*this);
  if (m_parts[0].m_active == 1) m_offset = m_parts[0].m_offset;
  FinishDriftingSprite(true);
  return true;
}

bool EffectPrimitive::UpdateType51() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active == 1) {
    prim::AgePart(p);
    // Without the follow flag the sprite stays where the script put it.
    if (p.m_variant != 1) m_pos = p.m_offset;
  }
  FinishDriftingSprite(false);
  return true;
}

bool EffectPrimitive::UpdateType84() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active == 1) {
    prim::AgePart(p);
    const uint8_t kind = p.m_colorMode;
    int8_t speed = int8_t(p.m_texSlot);
    if (p.m_age <= 250 && m_alpha < p.m_param[1]) m_alpha += 1;
    if (p.m_age >= 2600) {
      // A widening, quickening spiral. A speed of 0 never quickens: the sprite keeps its angle.
      if (kind <= 1) {
        if (speed != 0 && p.m_age % (360 / speed) == 0 && speed < INT8_MAX) ++speed;
        p.m_size *= 1.002f;
      }
      if (p.m_age % 15 == 0) m_alpha = std::max(m_alpha - (kind == 2 ? 5.0f : 1.0f), 0.0f);
    }
    p.m_texSlot = uint8_t(speed);
    prim::Turn(p.m_tilt, 3);
    prim::Turn(p.m_heading, speed);
    const int32_t orbit = p.m_heading;
    // Flight kind 2 flies a figure eight: z runs through two cycles per orbit.
    const float zs = kind == 2 ? TableSin(2 * int64_t(orbit)) : TableSin(orbit);
    m_offset = {p.m_pos.x + TableCos(orbit) * p.m_size, p.m_pos.y + TableSin(p.m_tilt) * p.m_height,
                p.m_pos.z + zs * p.m_size};
    float yaw = 0;
    actor_link::CameraYaw(&yaw);
    const int32_t v = prim::Wrap360(int64_t(prim::Deg(yaw)) + orbit);
    if (kind == 0) {
      m_curAction = v < 180 ? 0 : 6;
    } else {
      if (prim::Rand(999) == 0) m_curAction = 1;
      if (prim::Rand(1001) == 0) m_curAction = 0;
    }
  }
  FinishDriftingSprite(true);
  return true;
}

bool EffectPrimitive::UpdateType85() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active == 1) {
    const uint8_t k = p.m_texSlot, feather = p.m_state;
    prim::AgePart(p);
    const int32_t age = p.m_age;
    p.m_pos.y -= 0.1f;
    m_offset = p.m_pos;
    // Fading in.
    if (age < 50) {
      if (feather != 0) {
        if (m_alpha < 40 - feather) m_alpha += 1;
      } else if (k == 1) {
        if (m_alpha < 200) m_alpha += 5;
      } else if (k == 10) {
        if (m_alpha < 255) m_alpha = std::min(m_alpha + 10, 255.0f);
      } else if (k == 11) {
        m_alpha = 0;
      } else if (k >= 2) {
        if (age < 30 && m_alpha < 150) m_alpha += 5;
      } else if (m_alpha < 245) {
        m_alpha += 5;
      }
    }
    // The pieces' frames.
    if (age > 30) {
      const bool late = k == 10 || k == 11;
      if (age % (late ? 4 : 3) == 0 && m_curFrame < (late ? 15 : 29)) ++m_curFrame;
    }
    // Fading out.
    struct Fade {
      int by, after;
    };
    const Fade fade = k == 0    ? Fade{4, 100}
                      : k == 2  ? Fade{3, 30}
                      : k == 3  ? Fade{3, 60}
                      : k == 4  ? Fade{3, 70}
                      : k == 10 ? Fade{6, 100}
                                : Fade{feather != 0 ? 3 : 6, 75};
    if (age > fade.after) m_alpha = std::max(m_alpha - float(fade.by), 0.0f);
  }
  // No key frames and no frame step: the alpha is what the steps above make it.
  m_pos = m_offset;
  m_argb = PackColor(m_alpha);
  ShiftTrail();
  return true;
}
