// Fog, clouds and fireworks: the fog and cloud layers of the weather around the local player,
// the fireworks bursts and their sound, the rising cloud columns, the shafts that join the owner
// to another actor and the healing cloud.
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/effect_dispatch.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// A random whole number from a to b (a + rand % (b - a + 1)).
float Between(int a, int b) { return float(a + effectRand() % (b - a + 1)); }

// The puff offsets of a fog kind from the player, in the generator's order for that kind:
// y, x, z for most, x, z, y for the ground-hugging fog (kind 3), the wide kinds (1, 4, 7, 8) a
// sign right after each value.
vector3d FogPoint(int32_t kind, const vector3d& player) {
  vector3d v{0, 0, 0};
  switch (kind) {
    case 0:
      v.y = Between(-125, -116);
      break;
    case 3:
      v.x = Between(-150, 149);
      v.z = Between(-150, 149);
      v.x += player.x;
      v.z += player.z;
      {
        float ground = 0;
        if (!actor_link::AltitudeHeight(v.x, v.z, &ground)) ground = 0;
        v.y = ground - 20 - Between(0, 4);
      }
      return v;
    case 5:
      v.y = Between(20, 29);
      break;
    case 1:
    case 4:
    case 7:
    case 8: {
      v.y = Between(40, 49);
      auto wide = [] {
        float d = Between(25, 224);
        if (effectRand() % 2 == 0) d = -d;
        return d;
      };
      v.x = wide();
      v.z = wide();
      v.x += player.x;
      v.z += player.z;
      return v;
    }
    default:  // kind 2 and any other
      v.y = Between(0, 9);
      break;
  }
  v.x = Between(-150, 149) + player.x;
  v.z = Between(-150, 149) + player.z;
  return v;
}

uint8_t FogColourMode(int32_t kind) {
  switch (kind) {
    case 3:
      return 12;
    case 5:
      return 14;
    case 7:
      return 16;
    case 8:
      return 17;
    default:
      return 0;
  }
}

// The effect at the local player (left where it is while there is none).
void AtLocalPlayer(EffectObject& e) {
  vector3d player;
  if (actor_link::LocalPlayerPos(&player)) e.m_pos = player;
}

// A shaft from the owner to the actor whose game id the target carries: part 0 alone, off when
// the id is none or no such actor is known.
void Shaft(EffectObject& e, EffectRes texture, int16_t alpha, float height, float kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnParts(e, PRIM_SOUL_CHANGE_CLOUD, EffectResName(texture));
  if (!p) return;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_age = 0;
  part.m_alpha = alpha;
  part.m_size = 0;
  part.m_height = height;
  part.m_param[4] = kind;
  part.m_pos2 = e.m_pos;
  // The id as the float copy and exactly (ids of 2^24 and more lose digits as floats).
  part.m_param[0] = e.m_offset.y;
  p->m_actorGid = e.m_targetGid;
  if (GameActor* actor = p->LinkedActor(part.m_param[0])) {
    part.m_active = 1;
    part.m_goal = actor->m_pos;
  }
}

// Parts 0 to n - 1 of a rising cloud column toward the effect's target.
void CloudColumn(EffectPrimitive& p, const EffectObject& e, int n, int16_t alpha,
                 uint8_t slot) {
  for (int k = 0; k < n; ++k) {
    PrimitivePart& part = p.m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_alpha = alpha;
    part.m_size = 0;
    part.m_param[0] = part.m_height;
    part.m_heading = int16_t(25 * k);
    part.m_pos2 = e.m_pos;
    part.m_goal = e.m_offset;
    part.m_texSlot = slot;
  }
}

}  // namespace

void ScriptedEffects::SpawnFogLayers(EffectObject& e, int32_t kind) {
  AtLocalPlayer(e);
  if (e.m_frame == 99999998) {
    e.m_frame = 0;
    e.m_duration = 99999999;
  }
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_FOG_LAYER);
  if (!p) return;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  // Three entries, all the one picture the puffs use.
  const int pick = effectRand() % 3;
  const char* picture = kind == 3 ? EffectResVariant(EffectRes::kFog, pick + 1)
                                  : EffectResVariant(EffectRes::kCloud, pick == 0 ? 4 : pick);
  setTextures(*p, {picture, picture, picture});
  const vector3d player = e.m_pos;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = 0;
    part.m_param[7] = float(kind);
    part.m_spin = 45;
    part.m_alpha = 0;
    part.m_texSlot = 0;
    // The low fog starts faded in when the player stands below its layer.
    if (kind == 0) {
      part.m_param[6] = -152.0f;
      if (player.y > -152) part.m_age = 300;
    }
    part.m_heading = int16_t(300 + effectRand() % 200);
    part.m_pos = FogPoint(kind, player);
    randomAngles(part.m_param, 4);
    part.m_size = kind == 3 ? Between(35, 44) : Between(30, 49);
    part.m_param[8] = float(effectRand() % 360);
    part.m_colorMode = FogColourMode(kind);
  }
}

void ScriptedEffects::SpawnFireworksBurst(EffectObject& e) {
  AtLocalPlayer(e);
  if (e.m_frame != 0) return;
  e.m_pos.x -= 15;
  EffectPrimitive* p = spawn(e, PRIM_FIREWORKS);
  if (!p) return;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  setTextureList(*p, {EffectRes::kPok1, EffectRes::kPok3, EffectRes::kPok2});
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = -300 - effectRand() % 50;
    part.m_heading = int16_t(effectRand() % 360);
    part.m_pos = part.m_goal = part.m_pos2 = part.m_offset = e.m_pos;
    part.m_alpha = 0;
    part.m_height = 2.0f;
    part.m_texSlot = uint8_t(effectRand() % 5);
    part.m_state = 0;
    part.m_colorSub = 0;
    part.m_colorMode = uint8_t(20 * (effectRand() % 4));
    part.m_size = 0.4f + 0.004f * float(effectRand() % 100);
    part.m_spin = int16_t(effectRand() % 360);
    part.m_tilt = int16_t(effectRand() % 360);
  }
}

// On frame 300, then every 2002 frames: past 2300 the frame goes back to 299.
void ScriptedEffects::PlayFireworksSound(EffectObject& e) {
  if (e.m_frame == 300)
    effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWaveFireworks), 0, true);
  if (e.m_frame > 2300) e.m_frame = 299;
}

void ScriptedEffects::SpawnCloudPuffs(EffectObject& e, const char* texture, int32_t kind) {
  if (e.m_frame != 0) return;
  followOwner(e);
  EffectPrimitive* p = spawnParts(e, PRIM_CLOUD_PUFFS, texture);
  if (!p) return;
  const bool tall = kind == 1 || kind == 11;
  for (int k = 0; k < 4; ++k) {
    float height = tall ? 4 + 2.0f * float(k) : kind == 2 ? 1 + 0.5f * float(k) : 2 + float(k);
    if (k == 3) height = tall ? 4 : kind == 2 ? 1 : 2;
    p->m_parts[k].m_height = height;
  }
  const int16_t alpha = kind == 2 ? 30 : kind == 10 ? 25 : kind == 11 ? 0 : 40;
  const float side = kind == 10 ? 15 : 70, rise = kind == 10 ? 60 : 300;
  e.m_offset = {e.m_pos.x - side, e.m_pos.y - rise, e.m_pos.z - side};
  CloudColumn(*p, e, 4, alpha, uint8_t(kind));
  p->m_parts[3].m_age = 180;
}

void ScriptedEffects::PlayEffect703(EffectObject& e, const char* texture, int32_t kind) {
  if (e.m_frame != 0) return;
  followOwner(e);
  EffectPrimitive* p = spawnParts(e, PRIM_BAND_129, texture);
  if (!p) return;
  partsOff(*p);
  for (int k = 0; k < 3; ++k) p->m_parts[k].m_height = 3 + 0.5f * float(k);
  e.m_offset = {e.m_pos.x, e.m_pos.y - 40, e.m_pos.z};
  CloudColumn(*p, e, 3, 30, uint8_t(kind));
}

void ScriptedEffects::PlayEffect232(EffectObject& e) {
  Shaft(e, EffectRes::kCloud11, 45, 0.4f, 0);
}
void ScriptedEffects::PlaySoulChange(EffectObject& e) {
  Shaft(e, EffectRes::kAlphaCenter, 0, 0.2f, 2.0f);
}
void ScriptedEffects::PlaySoulChange2(EffectObject& e) {
  Shaft(e, EffectRes::kAlphaCenter, 0, 0.7f, 3.0f);
}

void ScriptedEffects::PlayEffect224(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WIND_CLOUD, EffectRes::kCloud11, 4))
    fillBandParts(*p, {{90, 8, 0, 0, 3.0f, 90, 0, 0, 0, 3.0f},
                       {70, 8, 10, 0, 3.2f, 90, 0, 0, 0, 2.5f},
                       {50, 8, 20, 0, 3.4f, 90, 0, 0, 0, 2.0f},
                       {30, 8, 30, 0, 3.6f, 90, 0, 0, 0, 1.5f}});
  playWaveAtEffect(e, EffectRes::kWaveHeal);
}
