// Thrown, dropped and scattered pictures: item pictures thrown along an arc to the target, the
// showers of item pictures around the player, potions dropping onto the owner, rays bursting out
// of the owner, shields flung out and back, the healing sparkle and the shock at the target. The
// picture's flight and its trail (parts 1 to 3) belong to the primitive kinds.
#include <algorithm>
#include <cstdint>

#include "actor/actor_services.h"
#include "core/math/trig_tables.h"
#include "effect/effect_dispatch.h"
#include "effect/primitives/primitive_part.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The climb per step of `step` toward the target over the ground distance: 0 when the target
// stands on the effect's point (the picture stays level) or the distance is not usable.
float ClimbPerStep(const EffectObject& e, float step, float distance) {
  if (!(distance > 0) || distance > 1e30f) return 0;
  return step / distance * (e.m_offset.y - e.m_pos.y);
}

// The frame an item picture is thrown on.
int32_t ThrowFrame(int32_t kind) { return kind == 10 ? 5 : kind == 11 ? 10 : 0; }

// A whole number of frames held within a part's 16 bits.
int16_t Frames16(int64_t frames) {
  return int16_t(std::clamp<int64_t>(frames, INT16_MIN, INT16_MAX));
}

// A picture flying to the target: the primitive aims at it, part 0 (opaque, of the given size)
// keeps the ground distance to it in m_height, parts 1 to 3 trail it.
EffectPrimitive* ThrownHead(EffectObject& e, int32_t primitiveId, const char* picture,
                            float size) {
  EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, picture, 0);
  if (!p) return nullptr;
  p->m_offset = e.m_offset;
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_height = groundDistanceToTarget(e);
  part.m_size = size;
  part.m_param[8] = 0;
  part.m_alpha = 255;
  trailParts(*p);
  return p;
}

}  // namespace

void ScriptedEffects::ThrowItemIcon(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != ThrowFrame(kind)) return;
  EffectPrimitive* p =
      ThrownHead(e, PRIM_THROWN_ITEM, picture, kind == 2 ? 2.0f : kind == 3 ? 4.0f : 3.0f);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_pos = {e.m_pos.x, 0, e.m_pos.z};
  part.m_offset.y = e.m_pos.y - 8;
  part.m_heading = 0;
  // The step along the ground: fixed for stones and knives, else the flight takes 25 steps.
  part.m_param[1] = kind == 2 ? 2.0f : kind == 3 ? 3.0f : part.m_height * 0.04f;
  part.m_param[2] = ClimbPerStep(e, part.m_param[1], part.m_height);
  part.m_spin = kind == 3 ? 330 : 0;
  part.m_texSlot = 0;
  part.m_param[7] = 0;
  switch (kind) {
    case 0:
      part.m_colorMode = 8;
      break;
    case 1:
      part.m_colorMode = 9;
      part.m_colorSub = uint8_t(e.m_level);
      break;
    case 2:
      part.m_colorMode = 0;
      break;
    case 3:
      part.m_colorMode = 15;
      break;
    default:
      if (kind >= 10) {
        part.m_colorMode = 9;
        part.m_colorSub = 4;
      }
      break;
  }
  // The steps of the flight: the first count whose distance passes the target's.
  for (int i = 0; i < 100; ++i)
    if (float(i) * part.m_param[1] > part.m_height) {
      part.m_state = uint8_t(i);
      break;
    }
}

// One picture of a shower scattered within 80 of the player, below the ground's face.
void ScriptedEffects::SpawnItemIconShower(EffectObject& e, int32_t kind) {
  vector3d player;
  if (actor_link::LocalPlayerPos(&player)) e.m_pos = player;
  if (e.m_frame != 0) return;
  const char* picture = EffectResName(kind == 0 ? EffectRes::kWhiteHerbIcon
                                                : EffectRes::kWhiteSlimPotionIcon);
  if (kind == 2) {
    constexpr EffectRes kBottles[] = {EffectRes::kFireBottleIcon, EffectRes::kAcidBottleIcon,
                                      EffectRes::kAlcoholIcon};
    picture = EffectResName(kBottles[effectRand() % 3]);
  }
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_ITEM_ICON_SHOWER, picture, 0);
  if (!p) return;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = 0;
    part.m_param[7] = 3.0f;
    part.m_spin = int16_t(effectRand() % 360);
    part.m_alpha = 0;
    part.m_texSlot = 0;
    part.m_heading = Frames16(int64_t(e.m_duration) - 50);
    const float x = e.m_pos.x + float(effectRand() % 160 - 80);
    const float z = e.m_pos.z + float(effectRand() % 160 - 80);
    const float below = float(5 + effectRand() % 66);
    float ground = 0;
    if (!actor_link::AltitudeHeight(x, z, &ground)) ground = 0;
    part.m_pos = {x, ground - below, z};
    randomAngles(part.m_param, 4);
    part.m_size = 3 + 0.1f * float(effectRand() % 11);
    part.m_param[8] = float(effectRand() % 360);
    part.m_colorMode = 7;
  }
}

void ScriptedEffects::SpawnDroppingPicture(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_DROPPING_PICTURE, picture, 0);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_size = kind == 0 ? 12.0f : 8.0f;
  part.m_alpha = 0;
  part.m_offset = {0, kind == 0 ? -115.0f : -80.0f, 0};
  part.m_heading = 0;
  part.m_param[1] = 3.0f;
  part.m_spin = int16_t(effectRand() % 360);
  part.m_texSlot = 0;
  // The potions' colours: red, yellow and white.
  constexpr uint8_t kPotionColour[] = {1, 3, 4};
  if (kind >= 1 && kind <= 3) {
    part.m_colorMode = 9;
    part.m_colorSub = kPotionColour[kind - 1];
  } else {
    part.m_colorMode = 7;
  }
  part.m_variant = uint8_t(kind);
  trailParts(*p);
}

// Four rays a quarter apart, turned 22 degrees (7 for kind 3) per call of the burst.
void ScriptedEffects::SpawnRadialBurst(EffectObject& e, const char* texture, int32_t turn,
                                       int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_RADIAL_BURST, texture, 0);
  if (!p) return;
  const int32_t t = std::clamp(turn, -1000, 1000) * (kind == 3 ? 7 : 22);
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_param[4] = float(kind);
    part.m_age = kind == 2 || kind == 3 ? 0 : -24;
    part.m_size = 2.0f;
    part.m_tilt = int16_t(90 * k + t);
    part.m_heading = int16_t(effectRand() % 360);
    part.m_alpha = 0;
    part.m_param[0] = -12.0f;
  }
}

void ScriptedEffects::ThrowBoomerang(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveShieldBoomerang);
  EffectPrimitive* p = ThrownHead(e, PRIM_BOOMERANG, picture, 7.0f);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_pos = {e.m_pos.x, e.m_pos.y - 8, e.m_pos.z};
  part.m_heading = 0;
  part.m_param[1] = 2.0f;
  part.m_param[2] = ClimbPerStep(e, part.m_param[1], part.m_height);
  part.m_spin = 0;
  part.m_texSlot = 0;
  part.m_state = 0;
  part.m_colorMode = 0;
}

// Five shields, three frames apart, each starting 37.5 back along its own random heading.
void ScriptedEffects::PlayCruShieldBoomerang3(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame == 0) playWaveAtEffect(e, EffectRes::kWaveShieldBoomerang);
  if (e.m_frame < 0 || e.m_frame > 12 || e.m_frame % 3 != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SHIELD_BOOMERANG, picture, 0);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_pos = {e.m_pos.x, e.m_pos.y - 8, e.m_pos.z};
  part.m_size = 5.0f;
  part.m_param[8] = 0;
  part.m_alpha = 25;
  part.m_heading = int16_t(effectRand() % 360);
  part.m_param[1] = 2.5f;
  part.m_pos.x -= GetCos(part.m_heading) * part.m_param[1] * 15;
  part.m_pos.z -= GetSin(part.m_heading) * part.m_param[1] * 15;
  part.m_spin = 0;
  part.m_texSlot = 0;
  part.m_colorMode = 0;
  trailParts(*p);
}

void ScriptedEffects::PlayEffect309(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWaveHeal), 150, false);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_PIKAPIKA_SPARKS, EffectRes::kPikapika2, 0);
  if (!p) return;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_size = 10;
  part.m_alpha = 0;
  part.m_pos = {e.m_pos.x, e.m_pos.y - 12, e.m_pos.z};
  part.m_param[6] = 0.02f;
  part.m_spin = int16_t(effectRand() % 360);
  part.m_texSlot = 0;
  part.m_colorMode = 1;
  part.m_param[8] = float(effectRand() % 360);
}

// The shock picture at the target, lying across the line from the effect.
void ScriptedEffects::PlayEmpShock(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_EMP_SHOCK, picture, 0);
  if (!p) return;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_size = 5.0f;
  part.m_alpha = 0;
  part.m_pos = e.m_offset;
  part.m_spin = int16_t(effectRand() % 360);
  part.m_tilt = int16_t(prim::Wrap360(headingToTarget(e) + 90));
}
