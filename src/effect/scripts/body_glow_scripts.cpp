// Body glows, poison fog, white lights and stone spikes: the glow and mist over a character's
// body (status effects, made once), the glowing orb, the small white lights and sparkle
// pictures scattered around the owner, and four stone and ice spikes under a shaking view.
#include "core/math/trig_tables.h"
#include "effect/effect_env.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The part primitive of a glow over the owner: drawn over the scene, the effect 9 lower.
EffectPrimitive* OverlayGlow(EffectObject& e, int32_t primitiveId, const char* picture) {
  followOwner(e);
  EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, picture, 0);
  if (!p) return nullptr;
  p->m_renderFlags |= RF_OVERLAY;
  e.m_pos.y -= 9;
  partsOff(*p);
  p->m_parts[0].m_active = 1;
  p->m_parts[0].m_age = 0;
  p->m_parts[0].m_alpha = 0;
  return p;
}

// Four random angles into a part's first values.
void SpinAngles(PrimitivePart& part) { randomAngles(part.m_param, 4); }

// The frame a white light of the kind appears on.
int32_t WhitelightFrame(int32_t kind) { return kind == 0 ? 35 : kind == 1 ? 0 : kind; }

}  // namespace

// Level 0 the full body picture, levels 1 to 10 a glow that shrinks with the level.
void ScriptedEffects::SpawnBodyGlow(EffectObject& e, int32_t level) {
  if (e.m_frame != 0) return;
  followOwner(e);
  EffectPrimitive* p = OverlayGlow(e, PRIM_BODY_GLOW, EffectResName(EffectRes::kFullBody));
  if (!p) return;
  setTextureList(*p, {EffectRes::kFullBody, EffectRes::kWhite02});
  PrimitivePart& part = p->m_parts[0];
  part.m_size = level == 0 ? 50.0f : float(140 - 10 * level);
  part.m_texSlot = level == 0 ? 0 : 1;
}

void ScriptedEffects::SpawnPoisonFog(EffectObject& e, int32_t white) {
  if (e.m_frame == 99999998) {
    e.m_frame = 0;
    e.m_duration = 99999999;
  }
  if (e.m_frame != 0) return;
  EffectPrimitive* p = OverlayGlow(
      e, PRIM_POISON_FOG, EffectResName(white == 0 ? EffectRes::kPoisonFog : EffectRes::kWhite02));
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_size = 30;
  part.m_height = 0;
  part.m_settled[10] = uint8_t(white);
}

void ScriptedEffects::PlayEffect340(EffectObject& e, const char* picture) {
  if (e.m_frame != 100) return;
  followOwner(e);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_GLOW_ORB, picture, 0);
  if (!p) return;
  e.m_pos.y -= 10;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_size = 8;
  part.m_alpha = 0;
  part.m_spin = 360;
}

// Small lights rising around the effect where it stands: one part for kind 0, four for kind 1.
void ScriptedEffects::PlayWhitelight(EffectObject& e, const char* picture, int32_t kind) {
  if (e.m_frame != WhitelightFrame(kind)) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_EVADE_LIGHT, picture, 0);
  if (!p) return;
  partsOff(*p);
  if (kind != 0 && kind != 1) return;
  const bool evade = kind == 1;
  for (int k = 0; k < (evade ? 4 : 1); ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_height = evade ? 0.08f + 0.005f * float(effectRand() % 11)
                          : 0.1f + 0.01f * float(effectRand() % 16);
    part.m_size = evade ? 2 + 0.05f * float(effectRand() % 11) : 3 + 0.1f * float(effectRand() % 11);
    part.m_age = -(effectRand() % 26);
    part.m_alpha = 0;
    part.m_offset.y = -float(effectRand() % 8);
    const int r = effectRand() % 360;
    const float radius = evade ? 3.5f : 2.5f;
    part.m_offset.x = radius * GetCos(r);
    part.m_offset.z = radius * GetSin(r);
    SpinAngles(part);
    part.m_texSlot = evade ? 2 : 1;
  }
}

// Four sparkle pictures in the quarter from the base angle, 4 out from the effect.
void ScriptedEffects::PlayWhitelight3(EffectObject& e, const char* picture, int32_t baseAngle) {
  if (e.m_frame != 35) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WHITELIGHT, picture, 0);
  if (!p) return;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_size = 2.5f + 0.2f * float(effectRand() % 11);
    part.m_alpha = 0;
    const int j = prim::Wrap360(int64_t(baseAngle) + effectRand() % 90);
    part.m_age = -(effectRand() % 11);
    part.m_tilt = int16_t(j);
    part.m_height = 0.03f;
    part.m_offset = {4 * GetCos(j), 0, 4 * GetSin(j)};
    part.m_pos.y = -4.0f;
    SpinAngles(part);
  }
}

// Two stone and two ice spikes thrown up, leaning at random, under a short shake.
void ScriptedEffects::PlayEffect522(EffectObject& e) {
  if (e.m_frame != 0) return;
  followOwner(e);
  effect_link::Shake(1);
  effect_link::SetShake(1.0f, 0.24f, 0.2f);
  for (int n = 0; n < 4; ++n) {
    EffectPrimitive* p = spawn(e, PRIM_STONE_SPIKE);
    if (!p) return;
    p->m_duration = e.m_duration;
    p->m_flags = 1;
    p->m_anchorOffset = {0, 10, 0};
    p->m_size = 0.01f * float(300 + effectRand() % 50);
    p->m_heightSize = 18;
    p->m_angle = float(effectRand() % 360);
    p->m_pitch = float(60 + effectRand() % 40);
    orientPitchYaw(*p);
    p->m_drawMatrix = p->m_matrix;
    p->m_speed = 1.0f;
    p->m_accel = 0.01f;
    p->m_alpha = 20;
    p->m_period = 15;
    p->m_changeFrame = 12;
    p->m_pendSpeed = -1.2f;
    p->m_pendAccel = 0;
    p->m_fadeOutFrame = p->m_duration - 10;
    setTexture(*p, n < 2 ? EffectRes::kStone : EffectRes::kIce);
  }
}
