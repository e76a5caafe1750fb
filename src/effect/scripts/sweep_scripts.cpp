// The kick and wind sweeps: the swirling trails of the martial-art skills (wind magic, wind
// release, flying kick, wind blade, energy release), one table of rows over one sweep routine,
// and the tilted energy band of effect 552.
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// One sweep kind: its part values (random where a bound is given, drawn per part in the order
// size, jitter, heading, travel).
struct SweepSpec {
  int32_t primitiveId;
  int32_t ageFromIndex;  // part age = i + this (0: age 0)
  int sizeMod;           // size = (rand % mod) * sizeScale + sizeBase, or sizeBase with mod 0
  float sizeScale, sizeBase;
  bool jitter;         // m_pos.y += rand % 5
  bool randomHeading;  // rand % 360, else 0
  int travelMod;       // m_param[1] = (rand % mod) * travelScale + travelBase, or the base
  float travelScale, travelBase;
  bool setsState;      // m_state 0 and m_colorMode the variant (0 or 1)
  uint8_t colorSub;
  bool homing;         // the kind curves onto the target's actor: its exact id goes beside
};

constexpr SweepSpec kWindMagic{PRIM_WIND_MAGIC, -3, 0, 0, 20, true, false, 0, 0, 0.8f, false, 0,
                               false};
constexpr SweepSpec kWindRelease{PRIM_WIND_RELEASE, -3, 0, 0, 20, true, true, 0, 0, 1.5f, false,
                                 1, false};
constexpr SweepSpec kFlyingKick{PRIM_FLYING_KICK, 0, 0, 0, 25, false, false, 0, 0, 2.0f, true, 0,
                                true};
constexpr SweepSpec kWindBlade{PRIM_WIND_BLADE, 0, 11, 0.5f, 10, false, false, 21, 0.1f, 1, true,
                               1, true};

// The sweep primitive at the effect aimed at its target; `shift` moves the parts' start.
void spawnSweep(EffectObject& e, const SweepSpec& spec, const char* texture, int32_t variant,
                const vector3d& shift = {0, 0, 0}) {
  EffectPrimitive* p = spawnPartPrimitive(e, spec.primitiveId, texture, 0);
  if (!p) return;
  p->m_offset = e.m_offset;
  if (spec.homing) p->m_actorGid = e.m_targetGid;
  p->m_pos = e.m_pos;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_alpha = 0;
    part.m_age = spec.ageFromIndex == 0 ? 0 : i + spec.ageFromIndex;
    part.m_size = spec.sizeMod > 0 ? float(effectRand() % spec.sizeMod) * spec.sizeScale + spec.sizeBase
                                   : spec.sizeBase;
    part.m_pos = {e.m_pos.x + shift.x, e.m_pos.y - 10, e.m_pos.z + shift.z};
    if (spec.jitter) part.m_pos.y += float(effectRand() % 5);
    part.m_heading = spec.randomHeading ? int16_t(effectRand() % 360) : 0;
    part.m_tilt = int16_t(i);
    part.m_param[1] = spec.travelMod > 0
                          ? float(effectRand() % spec.travelMod) * spec.travelScale + spec.travelBase
                          : spec.travelBase;
    part.m_texSlot = 0;
    if (spec.setsState) {
      part.m_state = 0;
      if (variant == 0 || variant == 1) part.m_colorMode = uint8_t(variant);
    }
    part.m_colorSub = spec.colorSub;
  }
}

}  // namespace

void ScriptedEffects::PlayTWindMagic(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame == 0) spawnSweep(e, kWindMagic, texture, 0);
}

// One primitive on each of frames 0 to 4, the later ones shifted 5 along x and z.
void ScriptedEffects::PlayTWindRelease(EffectObject& e, const char* texture) {
  followOwner(e);
  static const vector3d kShift[5] = {{0, 0, 0}, {5, 0, 0}, {-5, 0, 0}, {0, 0, 5}, {0, 0, -5}};
  if (e.m_frame >= 0 && e.m_frame <= 4)
    spawnSweep(e, kWindRelease, texture, 0, kShift[e.m_frame]);
}

void ScriptedEffects::PlayTFlyingKick2(EffectObject& e, const char* texture, int32_t variant) {
  followOwner(e);
  if (e.m_frame == 0) spawnSweep(e, kFlyingKick, texture, uint8_t(variant));
}

void ScriptedEffects::PlayWindBlade(EffectObject& e, const char* texture, int32_t variant) {
  followOwner(e);
  if (e.m_frame == 0) spawnSweep(e, kWindBlade, texture, uint8_t(variant));
}

// No texture list: the kind draws without pictures.
void ScriptedEffects::PlayTEnergyRelease(EffectObject& e, int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_ENERGY_RELEASE);
  if (!p) return;
  p->m_duration = e.m_duration;
  p->m_texFrameCount = 0;
  p->m_textures.clear();
  setColourPreset(*p, 0);
  p->m_offset = e.m_offset;
  p->m_pos = e.m_pos;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = i - 3;
    part.m_alpha = 0;
    part.m_pos = {e.m_pos.x, e.m_pos.y - 10 + float(effectRand() % 5), e.m_pos.z};
    part.m_heading = 0;
    part.m_param[1] = 0.8f;
    part.m_texSlot = uint8_t(variant);
  }
}

// Stays where it was launched.
void ScriptedEffects::PlayEffect552(EffectObject& e, const char* texture) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_TRAIL_121, texture, 4);
  if (!p) return;
  p->m_offset = e.m_offset;
  p->m_anchorOffset = e.m_targetOffset;
  // A second vector with y 0 (or none) gives the wider band.
  const bool wide = e.m_targetOffset.y == 0;
  fillBandParts(*p, {{315, 13, 0, 0, wide ? 3.4f : 2.4f, 55},
                     {315, 11, 90, 0, wide ? 3.6f : 2.6f, 50},
                     {315, 9, 180, 0, wide ? 3.8f : 2.8f, 45}});
}
