// The portal, guard and wind rings: rings of bands for teleportation, warp portals and the glass
// wall, the guarding shields of the kyrie and sword skills, and the wind clouds of the walking
// and whirlwind skills. Each ring is a table of band rows; the band kinds animate them.
#include "effect/effect_dispatch.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The guarding shield: one part carrying two pictures.
void GuardShield(EffectObject& e, const char* picture, EffectRes second, float height,
                 uint8_t slot) {
  // The callers play their wave before this runs, so when no primitive can be had the sound is
  // still heard and only the shield is missing.
  EffectPrimitive* p = spawn(e, PRIM_KYRIE_GUARD);
  if (!p) return;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  setTextures(*p, {picture, EffectResName(second)});
  setColourPreset(*p, 11);
  // All parts go off before part 0 is set live. Run after the lines below, this would switch the
  // shield off again.
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_height = height;
  part.m_alpha = 0;
  part.m_size = 1.0f;
  part.m_param[0] = 0;
  part.m_texSlot = slot;
}

// The rising portal ring of 316 and 317: three bands starting ten (or `stagger`) frames apart.
void PortalRingParts(EffectPrimitive& p, int16_t angle, int32_t stagger, int16_t lastAngle) {
  // The stagger goes in negated, as a starting age below zero: 10 gives 0, -10 and -20, while 20
  // gives 0, -20 and -40, so the third band starts 40 frames after the first.
  fillBandParts(p, {{360, 6.001f, 0, 0, 0, 2, angle, 0, 0, 0, 1},
                    {360, 6.001f, 25, 0, 0, 3, angle, -stagger, 0, 0, 1},
                    {360, 6.001f, 50, 0, 0, 4, angle, -2 * stagger, 0, 0, 1}});
  // The table fills three parts only. The fourth gets just an age and an angle here, and that
  // angle carries the caller's own value: 1 from PlayReadyportal2, the kind from PlayEffect317.
  p.m_parts[3].m_age = 0;
  p.m_parts[3].m_angle = lastAngle;
}

}  // namespace

// Follows the owner on each call but builds the ring once, on frame 0. The third value of the rows
// steps from 270 down to 0 by 90, a quarter turn between bands.
void ScriptedEffects::PlayTeleportation3(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveTeleportation);
  spawnBandRing(e, texture, 4,
                {{360, 180, 270, 0, 1.8f, 90, 58},
                 {360, 70, 180, 0, 2.0f, 88, 60},
                 {360, 45, 90, 0, 2.2f, 86, 60},
                 {360, 20, 0, 0, 2.4f, 84, 60}});
}

void ScriptedEffects::PlayKyrieGuard(EffectObject& e, const char* texture, int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveKyrieGuard);
  // The variant is cut to its low byte before the test, so 2 and 258 both give slot 2, and the
  // rest give slot 0.
  GuardShield(e, texture, EffectRes::kGuardK2, 7.8f, uint8_t(variant) == 2 ? 2 : 0);
}

void ScriptedEffects::PlayBlackMaximizePowerSwordBic(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveSwordBic);
  GuardShield(e, texture, EffectRes::kA01, 10.0f, 1);
}

// The wave repeats on frames 0, 14, 28 and so on, while the ring is made on frame 0 alone. The
// modulo test comes before followOwner, so the effect catches up with its owner only on those
// frames, not on each one.
void ScriptedEffects::PlayReadyportal2(EffectObject& e) {
  if (e.m_frame % 14 != 0) return;
  followOwner(e);
  playWaveAtEffect(e, EffectRes::kWaveReadyPortal);
  // This second test must stay below the wave: moved above it, the sound would play once and never
  // repeat.
  if (e.m_frame != 0) return;
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_PORTAL_RING, EffectRes::kRingBlue, 5))
    PortalRingParts(*p, 100, 10, 1);
}

void ScriptedEffects::PlayPortal(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWavePortal), -150, false);
  spawnBandRing(e, EffectRes::kRingBlue, 4,
                {{360, 30, kR, 0, 3.7f, 90, 1400, 0, 0, 0, 2},
                 {360, 30, kR, 0, 3.4f, 90, 1400, 0, 0, 0, 2},
                 {360, 4, kR, 0, 3.6f, 10, 1400, 0, 0, 0, 2},
                 {360, 4, kR, 0, 3.7f, 5, 1400, 0, 0, 0, 2}});
}

// The dispatch would end the effect on a false result, which cannot come while the effect lives
// (its frame stays below its duration): the glass wall plays out its duration.
void ScriptedEffects::PlaySafetywall2(EffectObject& e, const char* texture) {
  followOwner(e);
  // The one-time setup sits inside the test instead of behind an early return, because StepStr
  // below has to run on every frame.
  if (e.m_frame == 0) {
    playWaveAtEffect(e, EffectRes::kWaveGlassWall);
    spawnBandRing(e, texture, 10,
                  {{360, 34, kR, 0, 3.6f, 90, 3080},
                   {360, 37, kR, 0, 3.3f, 90, 3080},
                   {360, 40, kR, 0, 3.0f, 90, 3080}});
  }
  e.StepStr(0, -80, 0);
}

// Builds four wind bands on frame 0, their height and size worked out from the kind. Kinds 0 and 1
// draw a random size for each band, the others follow a fixed taper.
void ScriptedEffects::PlayWindWalk(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p =
      spawnPartPrimitive(e, PRIM_WIND_CLOUD, EffectRes::kCloud11, kind == 1 ? 8.0f : 5.0f);
  if (!p) return;
  for (int b = 0; b < 4; ++b) {
    float height = 0, size = 0;
    switch (kind) {
      case 0:
        height = float(2 * b + 5);
        // The draw runs from 0 to 100, so the size lies between 4.5 and 7.5; kind 1 below gets 2.5
        // to 3.5. Heights go 5, 7, 9, 11 here and 3, 5, 7, 9 there.
        size = float(effectRand() % 101) * 0.03f + 4.5f;
        break;
      case 1:
        height = float(2 * b + 3);
        size = float(effectRand() % 101) * 0.01f + 2.5f;
        break;
      case 2:
        // Bands 0 to 3 get heights 48, 43, 38, 33 with sizes 14, 12, 10, 8. The default case gives
        // 28, 23, 18, 13 with 6, 5, 4, 3.
        height = float(48 - 5 * b);
        size = float(14 - 2 * b);
        break;
      default:
        height = float(28 - 5 * b);
        size = float(6 - b);
        break;
    }
    // Gives 80 to 100, up to ten to either side of 90. It is drawn after the size, so swapping the
    // two would change what a given random sequence produces.
    const int16_t tilt = int16_t(effectRand() % 21 + 80);
    const int16_t angle = kind == 0 || kind == 1 ? 1 : 2;
    PrimitivePart& part = p->m_parts[b];
    part.m_active = 1;
    part.m_age = 0;
    part.m_spin = 30;
    // Headings 0, 90, 180 and 270 spread the four bands evenly round the circle.
    part.m_heading = int16_t(90 * b);
    part.m_alpha = 0;
    part.m_angle = angle;
    for (float& v : part.m_param) v = 1.0f;
    for (uint8_t& s : part.m_settled) s = 0;
    part.m_height = height;
    part.m_size = size;
    part.m_tilt = tilt;
  }
}

// Spawns one layer on each of the first three frames: the ring, the portal ring, then the clouds.
// The tests are for exact frames, so a counter that skipped 1 or 2 would lose that layer. Kind 3
// switches texture, colour preset and stagger together.
void ScriptedEffects::PlayEffect317(EffectObject& e, int32_t kind) {
  followOwner(e);
  const bool red = kind == 3;
  const float c = red ? 10.0f : 4.0f;
  if (e.m_frame == 0) {
    spawnBandRing(e, red ? EffectRes::kRingRed : EffectRes::kMagicViolet, c,
                  {{360, 50, kR, 0, 4.0f, 90, 1400, 0, 0, 0, 1},
                   {360, 50, kR, 0, 3.0f, 90, 1400, 0, 0, 0, 1},
                   {360, 50, kR, 0, 2.0f, 90, 1400, 0, 0, 0, 1}});
  } else if (e.m_frame == 1) {
    if (EffectPrimitive* p = spawnPartPrimitive(
            e, PRIM_PORTAL_RING, red ? EffectRes::kRingRed : EffectRes::kRingBlue, c))
      PortalRingParts(*p, 3111, red ? 20 : 10, int16_t(kind));
  } else if (e.m_frame == 2) {
    // From the first row to the last, the second value climbs from 1.5 to 7.5 as the fifth falls
    // from 9 to 4.5, with a quarter turn between rows.
    if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WIND_CLOUD, EffectRes::kCloud11, c))
      fillBandParts(*p, {{30, 1.5f, 0, 0, 9.0f, 90, 0, 0, 0, 1.5f},
                         {30, 3.5f, 90, 0, 7.5f, 90, 0, 0, 0, 1.5f},
                         {30, 5.5f, 180, 0, 6.0f, 90, 0, 0, 0, 1.5f},
                         {30, 7.5f, 270, 0, 4.5f, 90, 0, 0, 0, 1.5f}});
  }
}

// Works in two steps, the ring on frame 0 and the clouds on frame 2; frame 1 only follows the
// owner. The kind changes nothing but the angle given to the ring's bands.
void ScriptedEffects::PlayEffect561(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame == 0) {
    const int16_t angle = kind == 1 ? -1 : 1400;
    spawnBandRing(e, EffectRes::kMagicViolet, 4,
                  {{360, 80, kR, 0, 7.0f, 90, angle, 0, 0, 0, 3},
                   {360, 80, kR, 0, 5.5f, 90, angle, 0, 0, 0, 3},
                   {360, 80, kR, 0, 4.0f, 90, angle, 0, 0, 0, 3}});
  } else if (e.m_frame == 2) {
    // Laid out like the clouds of PlayEffect317 but larger, from 2.5 and 13 in the first row to 10
    // and 8 in the last, and with an angle of 3 instead of 0.
    if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WIND_CLOUD, EffectRes::kCloud11, 4))
      fillBandParts(*p, {{30, 2.5f, 0, 0, 13.0f, 90, 3, 0, 0, 1.5f},
                         {30, 5.0f, 90, 0, 11.0f, 90, 3, 0, 0, 1.5f},
                         {30, 7.5f, 180, 0, 9.0f, 90, 3, 0, 0, 1.5f},
                         {30, 10.0f, 270, 0, 8.0f, 90, 3, 0, 0, 1.5f}});
  }
}
