// The ring, disc, aura and light set-ups: each makes one part primitive on the effect's first
// frame (spell rings, magic circles, sparkle discs, flame auras, impact decals, ghost lights,
// white lights and the casting ring) and fills its four parts; the kinds animate them from there.
// Three of them serve endless effects and make a fresh primitive each time the effect starts
// over.
#include <algorithm>
#include <cmath>

#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// One more than the frame RestartEndless waits for, so the restart comes just before the duration
// is reached; the two numbers have to change together.
constexpr int32_t kEndlessDuration = 99999999;

// An endless effect at its restart frame begins again and lives on.
void RestartEndless(EffectObject& e) {
  // The test is for this exact frame, so a count that jumped past it would not restart. Setting
  // the frame to 0 lets the caller's own frame test pass in the same call and build a new
  // primitive, which is why callers run this before that test.
  if (e.m_frame == 99999998) {
    e.m_frame = 0;
    e.m_duration = kEndlessDuration;
  }
}

// The three leaning bands of the spell rings (parts 0 to 2; part 3 off).
void SpellRingParts(EffectPrimitive& p, int16_t alpha, int16_t angle, const float (&radius)[3]) {
  // The callers choose alpha, radius and angle; the other columns are fixed, stepping down from
  // row to row (15, 13, 11 and 55, 50, 45) while the callers' radii step up.
  fillBandParts(p, {{315, 15, 0, alpha, radius[0], 55, angle},
                    {315, 13, 90, alpha, radius[1], 50, angle},
                    {315, 11, 180, alpha, radius[2], 45, angle}});
}

// Parts 0 and 1 live as the two faces of a disc (tilts 0 and 180), 2 and 3 off.
void DiscParts(EffectPrimitive& p, float size, int16_t alpha) {
  // Comes before the loop, which then switches on just the two parts it fills; run afterwards it
  // would turn them off again.
  partsOff(p);
  for (int i = 0; i < 2; ++i) {
    PrimitivePart& part = p.m_parts[i];
    part.m_active = 1;
    part.m_size = size;
    part.m_alpha = alpha;
    part.m_param[0] = -1.0f;
    part.m_tilt = int16_t(i * 180);
  }
}

// The flame auras: the first `count` parts (at most the four records) carry four layers of
// flames at the given heights.
void AuraParts(EffectPrimitive& p, int32_t count, int32_t variant, float partSize,
               const float (&heights)[4], bool ageZero) {
  partsOff(p);
  // A count of 6 gives four parts, and a count of 0 or less leaves the primitive with every part
  // off.
  const int32_t live = std::clamp(count, 0, 4);
  for (int i = 0; i < live; ++i) {
    PrimitivePart& part = p.m_parts[i];
    part.m_active = 1;
    if (ageZero) part.m_age = 0;
    part.m_size = partSize;
    for (int layer = 0; layer < 4; ++layer) {
      // Each layer owns four floats, so layer 3 ends at m_param[15]. The last two are drawn at
      // random, 0 to 4 and 0 to 359, so that the layers do not match.
      float* q = &part.m_param[layer * 4];
      q[0] = 10.0f;
      q[1] = heights[layer];
      q[2] = float(effectRand() % 5);
      q[3] = float(effectRand() % 360);
    }
    // A loop of its own, run after the eight draws above: merging the two would change which draw
    // lands in which field for a given random sequence.
    for (int layer = 0; layer < 4; ++layer) partPoint(part, layer).y = -float(effectRand() % 10);
    part.m_variant = uint8_t(variant);
  }
}

// The part both flame auras share; it returns null when nothing was spawned, so callers test it
// before filling parts. The primitive takes the effect's duration as it stands at this moment.
EffectPrimitive* AuraPrimitive(EffectObject& e, int32_t primitiveId) {
  EffectPrimitive* p = spawn(e, primitiveId);
  if (!p) return nullptr;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  setTextureFrames(*p, EffectRes::kSuperFrames, 5);
  return p;
}

}  // namespace

// The owner is followed on every call, but the primitive is made at frame 0 only; without that
// test each frame would add another. The big flag changes just the value given to the spawn, 7 or
// 4, and the radii stay 3.9 to 4.3.
void ScriptedEffects::SpawnEndlessRing(EffectObject& e, const char* picture, int32_t big) {
  followOwner(e);
  RestartEndless(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SPELL_RING, picture, big == 1 ? 7.0f : 4.0f);
  if (!p) return;
  SpellRingParts(*p, 120, 0, {3.9f, 4.1f, 4.3f});
}

// The same three bands as SpawnEndlessRing, but more than three times as wide and fainter (alpha
// 50 against 120), and with no restart.
void ScriptedEffects::PlayMjin2(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SPELL_RING, picture, 0);
  if (!p) return;
  SpellRingParts(*p, 50, 1, {12.9f, 13.1f, 13.3f});
}

void ScriptedEffects::SpawnSuperAura(EffectObject& e, int32_t count, int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = AuraPrimitive(e, PRIM_SUPER_AURA);
  if (!p) return;
  AuraParts(*p, count, variant, 3.5f, {70, 130, 190, 250}, false);
}

void ScriptedEffects::SpawnSuperAura2(EffectObject& e, int32_t count, int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = AuraPrimitive(e, PRIM_SUPER_AURA_2);
  if (!p) return;
  // SpawnSuperAura leaves the colour as the spawn set it; this one picks a preset, uses lower
  // flames and also resets the age of its parts.
  setColourPreset(*p, 0);
  AuraParts(*p, count, variant, 2.0f, {40, 80, 120, 160}, true);
}

void ScriptedEffects::PlayMjin22(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // Kinds 4 and 14 take the same path throughout and differ only in the kind stored in m_param[4]
  // at the end.
  const bool mapCircle = kind == 4 || kind == 14;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_MAGIC_CIRCLE, picture,
                                          mapCircle ? 111.0f : kind == 5 ? 112.0f : 110.0f);
  if (!p) return;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  if (kind == 2 || kind == 3) {
    part.m_size = 40.0f;
  } else if (mapCircle) {
    // These kinds get their size from the effect through emitterSize, where the others use a fixed
    // 40 or 30.
    part.m_size = emitterSize(e, 40.0f);
  } else {
    part.m_size = 30.0f;
  }
  // Size and look are chosen separately: kinds 2 and 3 are both 40 in size, but kind 2 gets
  // heading 0 and alpha 200 here, while kind 3 falls to the last branch with heading 358 and alpha
  // 50.
  if (mapCircle || kind == 5) {
    part.m_heading = 0, part.m_alpha = 250, part.m_param[0] = -0.5f;
  } else if (kind == 0 || kind == 2) {
    part.m_heading = 0, part.m_alpha = 200, part.m_param[0] = -0.5f;
  } else {
    part.m_heading = 358, part.m_alpha = 50, part.m_param[0] = -0.4f;
  }
  part.m_param[4] = float(kind);
}

void ScriptedEffects::PlayMjin23(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SPARKLE_DISC, picture, 4.0f))
    DiscParts(*p, 46.0f, 25);
}

// Restarts as SpawnEndlessRing does. The disc is smaller and far more opaque than that of
// PlayMjin23 (15 and 200 against 46 and 25), and big alters only the value given to the spawn.
void ScriptedEffects::SpawnSparkleDisc(EffectObject& e, const char* picture, int32_t big) {
  followOwner(e);
  RestartEndless(e);
  if (e.m_frame != 0) return;
  if (EffectPrimitive* p =
          spawnPartPrimitive(e, PRIM_SPARKLE_DISC, picture, big == 1 ? 15.0f : 4.0f))
    DiscParts(*p, 15.0f, 200);
}

void ScriptedEffects::SpawnImpactDecal(EffectObject& e, const char* picture, int32_t startAge,
                                       int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_IMPACT_DECAL, picture, 4.0f);
  if (!p) return;
  // Any other kind keeps the colour that the spawn gave it.
  if (kind == 1) setColourPreset(*p, 101);
  if (kind == 2) setColourPreset(*p, 102);
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = startAge;  // below 0: the decal waits that many frames
  part.m_size = 15.0f;
  part.m_tilt = 0;
  // Starts fully transparent, so nothing shows until the animation raises the alpha.
  part.m_alpha = 0;
  part.m_param[0] = -5.0f;
}

void ScriptedEffects::PlayMjin222(EffectObject& e, const char* picture, int32_t layer,
                                  int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_MAGIC_CIRCLE_2, picture, 0);
  if (!p) return;
  // All four parts are used, so no partsOff is needed. The layer sets the height of every point:
  // layer 3 puts them at y = -6.
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_height = 0.15f;
    part.m_size = 1.0f;
    randomAngles(part.m_param, 8);
    for (int i = 0; i < 4; ++i) partPoint(part, i) = {0, -2.0f * float(layer), 0};
    part.m_texSlot = 1;
    part.m_state = kind == 2 ? 2 : 0;
  }
}

void ScriptedEffects::SpawnGhostLights(EffectObject& e, int32_t kind) {
  followOwner(e);
  RestartEndless(e);
  if (e.m_frame != 0) return;
  // Kind 3 is tested first, then 0 and below; every other kind, known or not, gets the white
  // light.
  const EffectRes picture = kind == 3   ? EffectRes::kGhost
                            : kind <= 0 ? EffectRes::kFreezingCircle
                                        : EffectRes::kWhitelight;
  EffectPrimitive* p =
      spawnPartPrimitive(e, PRIM_GHOST_LIGHT, picture, kind == 2 ? 7.0f : 0.0f);
  if (!p) return;
  const int live = kind == 3 ? 1 : kind == 7 ? 2 : 4;
  // Parts past the live count are filled too and merely marked inactive, so the number of random
  // draws in this loop does not depend on that count.
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = i < live ? 1 : 0;
    part.m_height = kind == 3 ? 0.6f : 0.15f;
    part.m_size = kind == 3                                                       ? 3.2f
                  : kind == 1 || kind == 4 || kind == 5 || kind == 6 || kind == 7 ? 2.4f
                                                                                  : 0.8f;
    for (int k = 0; k < 4; ++k) {
      randomAngles(&part.m_param[k * 4], 4);
      vector3d& at = partPoint(part, k);
      if (kind == 3) {
        at.x = float(effectRand() % 15 - 8);
        at.z = float(effectRand() % 15 - 8);
      } else if (kind == 6) {
        at.x = float(effectRand() % 35 - 17);
        at.z = 0;
      } else {
        at.x = at.z = 0;
      }
      // Kinds 4 to 7 overwrite this height in the switch below, which therefore has to come after
      // this loop; the other kinds keep it.
      at.y = float(effectRand() % 100);
    }
    switch (kind) {
      case 4:
        // The four points are stacked at -40, -50, -60 and -70.
        for (int k = 0; k < 4; ++k) partPoint(part, k).y = -40.0f - 10.0f * float(k);
        part.m_texSlot = 14;
        break;
      case 5:
      case 7:
        for (int k = 0; k < 4; ++k) partPoint(part, k).y = 0;
        part.m_texSlot = 15;
        // Kinds 5 and 7 alone clear these fields and record their kind on the part; 7 differs from
        // 5 by having two live parts instead of four.
        part.m_state = part.m_colorMode = part.m_colorSub = part.m_variant = 0;
        part.m_kind = uint8_t(kind);
        break;
      case 6:
        for (int k = 0; k < 4; ++k) partPoint(part, k).y = -40.0f - float(effectRand() % 40);
        part.m_texSlot = 16;
        break;
      case 1:
        part.m_texSlot = 1;
        break;
      case 3:
        part.m_texSlot = 11;
        break;
      default:
        part.m_texSlot = 0;
        break;
    }
  }
}

void ScriptedEffects::PlayWhitelight2(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WHITELIGHT_2, picture, 0);
  if (!p) return;
  partsOff(*p);
  for (int i = 0; i < 2; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_height = 0.07f;
    // Gives a size from 1.0 to 2.0 in steps of 0.1, drawn separately for each part.
    part.m_size = 1.0f + 0.1f * float(effectRand() % 11);
    part.m_age = 0;
    // Three points start at the effect's offset, with random angles in m_param[0] to m_param[11];
    // the last group of four is zeroed below, as no point uses it.
    for (int k = 0; k < 3; ++k) {
      partPoint(part, k) = e.m_offset;
      randomAngles(&part.m_param[k * 4], 4);
    }
    for (int k = 12; k < 16; ++k) part.m_param[k] = 0;
  }
}

// The target's id is read once, at frame 0, so the effect has to be aimed before that frame runs.
// AimAtActor in the skill launcher sends such a point, with the id in y and again as an exact
// number.
void ScriptedEffects::PlayTCasting(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_CASTING_RING, picture, 0);
  if (!p) return;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_size = 2.5f;
  // The actor's id as the float copy and exactly (ids of 2^24 and more lose digits as floats).
  part.m_param[10] = e.m_offset.y;
  // Id 16777217, for example, becomes 16777216 as a float but stays whole here.
  p->m_actorGid = e.m_targetGid;
  part.m_param[13] = part.m_param[14] = part.m_param[15] = 0;
  // Fills m_param[0] to m_param[3] only, clear of the id in slot 10 and the zeroed slots 13 to 15.
  randomAngles(part.m_param, 4);
  part.m_pos2.x = 0;
  part.m_offset = {-30, -40, 0};
}
