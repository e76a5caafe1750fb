// The casting rings and bands: the shared casting ring of four upright bands, the colour rings,
// and the band rings of single effects (fire wall, comfort magic, providence, spinning and
// twirling rings, the teleport column, the heart of small rings). Each is a table of band rows
// written on the effect's first frame; the band kinds grow, turn and fade them.
#include <algorithm>

#include "effect/effect_dispatch.h"
#include "effect/primitives/primitive_part.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// Goes in the start column of a band row in place of a fixed angle, to ask for a random start.
constexpr int16_t kAnyStart = kRandomStart;

// The casting ring's size by kind (any kind not listed: 5).
float CastRingSize(int kind) {
  switch (kind) {
    case 1:
      return 8;
    case 3:
      return 10;
    case 4:
      return 11;
    case 5:
      return 4;
    case 6:
      return 12;
    // Kinds 2 and 22 end up here as well; PlayCastRing sets them apart by height, not by size.
    default:
      return 5;
  }
}

// Parts k = 0 to 3 at start 90k and radius k + 1 (the two wave rings of 223 and 261).
void QuarterBands(EffectPrimitive& p, float height, int16_t tilt, int16_t angle) {
  // PlayEffect223 and PlayEffect261 share this table, so a change to the starts or radii alters
  // both.
  fillBandParts(p, {{360, height, 0, 0, 1, tilt, angle},
                    {360, height, 90, 0, 2, tilt, angle},
                    {360, height, 180, 0, 3, tilt, angle},
                    {360, height, 270, 0, 4, tilt, angle}});
}

void BeginSpellWave(EffectObject& e, float y = 0) {
  effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWaveBeginSpell), y, false);
}

}  // namespace

// Callers use this twice in one frame with base alphas 45 and 25 to lay two rings over each other.
// The low byte of kind picks the size and height and is also stored as each band's angle.
void ScriptedEffects::PlayCastRing(EffectObject& e, int32_t baseAlpha, const char* texture,
                                   int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // Has to come before the test against 60 below: a duration of 40 becomes 56 and counts as short,
  // while 100 is kept and does not. The change is made on the effect itself, so a second ring sees
  // the raised value.
  e.m_duration = std::max(e.m_duration, 56);
  const int k = uint8_t(kind);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BEGINSPELL_RING, texture, CastRingSize(k));
  if (!p) return;
  // The bands step down by 1 from this height, so kind 22 gives 15, 14, 13 and 12.
  const float h = k == 2 ? 25 : k == 22 ? 15 : 20;
  // The clamp leaves room for the additions below: 20000 + 135 still fits in 16 bits, whereas a
  // larger base could wrap when narrowed.
  const int16_t a = int16_t(std::clamp(baseAlpha, -20000, 20000));
  const int16_t angle = int16_t(k);
  // Alpha falls by 45 from row to row: a base of 45 gives 180, 135, 90 and 45.
  fillBandParts(*p, {{360, h, 180, int16_t(a + 135), 4.1f, 80, angle},
                     {360, h - 1, 270, int16_t(a + 90), 4.1f, 80, angle},
                     {360, h - 2, 0, int16_t(a + 45), 4.1f, 80, angle},
                     {360, h - 3, 90, a, 4.1f, 80, angle}});
  // A short effect starts its bands one after another, from nothing.
  if (e.m_duration <= 60)
    for (int i = 0; i < 4; ++i) {
      // Must follow fillBandParts, which has just written the alphas from the table. In a short
      // effect baseAlpha therefore has no bearing on the starting alpha.
      p->m_parts[i].m_alpha = 0;
      // The ages become 0, -5, -10 and -15, which spaces the four starts five frames apart.
      p->m_parts[i].m_age = -5 * i;
    }
}

void ScriptedEffects::PlayRedCastCircle(EffectObject& e, const char* texture) {
  followOwner(e);
  // PlayCastRing tests the frame too, but the wave does not, and without this test it would be
  // played on every call.
  if (e.m_frame != 0) return;
  BeginSpellWave(e);
  PlayCastRing(e, 45, texture, 3);
  PlayCastRing(e, 25, texture, 3);
}

void ScriptedEffects::PlayEffect441(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  BeginSpellWave(e, -100);
  // Kind 5 selects size 4, the smallest casting ring.
  PlayCastRing(e, 45, EffectResName(EffectRes::kRingBlue), 5);
  PlayCastRing(e, 25, EffectResName(EffectRes::kRingBlue), 5);
}

void ScriptedEffects::PlayEffect454(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  BeginSpellWave(e);
  // Kind 6 selects size 12, the largest casting ring.
  PlayCastRing(e, 45, EffectResName(EffectRes::kRingBlack), 6);
  PlayCastRing(e, 25, EffectResName(EffectRes::kRingBlack), 6);
}

void ScriptedEffects::PlayEffect367(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // The two rings differ in texture as well as in base alpha, and this effect plays no wave.
  PlayCastRing(e, 45, EffectResName(EffectRes::kRingWhite), 22);
  PlayCastRing(e, 25, EffectResName(EffectRes::kRingYellow), 22);
}

// No frame test: the callers call it on frame 0 only.
void ScriptedEffects::PlayColourRing(EffectObject& e, const char* texture, int32_t colour) {
  followOwner(e);
  // Gives the effect at least 70 frames; longer durations are kept.
  e.m_duration = std::max(e.m_duration, 70);
  // Colour is cut to a signed byte before it is compared or passed on, so only -128 to 127 survive
  // unchanged. The value 33 selects the second primitive with size 0; any other value is itself
  // passed as the size.
  const int8_t c = int8_t(colour);
  EffectPrimitive* p = c == 33 ? spawnPartPrimitive(e, PRIM_SPELL_RING_2, texture, 0)
                               : spawnPartPrimitive(e, PRIM_SPELL_RING, texture, float(c));
  if (!p) return;
  // Three partial bands get lower, wider and more tilted from row to row, around one full, nearly
  // upright band 250 high.
  fillBandParts(*p, {{315, 25, 0, 180, 4.5f, 70},
                     {315, 22, 90, 180, 5.0f, 57},
                     {315, 19, 180, 180, 5.5f, 45},
                     {360, 250, 0, 70, 4.0f, 89}});
}

void ScriptedEffects::PlayFirewall2(EffectObject& e, const char* texture, int32_t) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // Played before the spawn, so it is heard even if no primitive can be made.
  playWaveAtEffect(e, EffectRes::kWaveFireWall);
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_FIREWALL_RING, texture, 13))
    fillBandParts(*p, {{315, 25, 0, 0, 2.4f, 70},
                       {315, 22, 90, 0, 2.7f, 57},
                       {315, 19, 180, 0, 3.0f, 45},
                       {360, 30, 0, 0, 2.2f, 90}});
}

// Two variants of four leaning bands; each part also keeps its tilt and height in m_pos2.
void ScriptedEffects::PlayTComfortMagic(EffectObject& e, const char* texture, int32_t colour,
                                        int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // The colour argument travels in the size parameter of the spawn call.
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_COMFORT_RING, texture, float(colour));
  if (!p) return;
  if (variant == 0)
    fillBandParts(*p, {{315, 27, 0, 0, 4.5f, 85},
                       {315, 28, 90, 0, 5.0f, 80},
                       {315, 29, 180, 0, 5.5f, 70},
                       {315, 30, 270, 0, 5.0f, 75}});
  else
    fillBandParts(*p, {{315, 30, 90, 0, 5.5f, 50},
                       {315, 29, 180, 0, 6.0f, 55},
                       {315, 28, 270, 0, 6.5f, 65},
                       {315, 27, 0, 0, 6.0f, 60}});
  // Runs after the tables because it copies what they wrote: the first part of variant 0 ends with
  // m_pos2 x = 85 and y = 27.
  for (PrimitivePart& part : p->m_parts) {
    part.m_pos2.x = float(part.m_tilt);
    part.m_pos2.y = part.m_height;
  }
}

void ScriptedEffects::PlayEffect222(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // The bands sit just inside one another, each 0.1 narrower and 1 lower than the one before, with
  // starts a quarter turn apart.
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_24, texture, 0))
    fillBandParts(*p, {{360, 40, 180, 0, 8.0f, 90},
                       {360, 39, 270, 0, 7.9f, 90},
                       {360, 38, 0, 0, 7.8f, 90},
                       {360, 37, 90, 0, 7.7f, 90}});
}

void ScriptedEffects::PlayEffect223(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // Kind 2 is the lower, more tilted version. Whatever its value, kind is also handed on in the
  // angle column.
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_31, texture, 0))
    QuarterBands(*p, kind == 2 ? 15 : 25, kind == 2 ? 70 : 80, int16_t(kind));
}

void ScriptedEffects::PlayEffect261(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_31, texture, 0);
  if (!p) return;
  // PlayEffect223 uses the same primitive but leaves this field alone. Height and tilt are fixed
  // here, so kind reaches only the angle column.
  p->m_accel = 99.0f;
  QuarterBands(*p, 25, 80, int16_t(kind));
}

// Kinds above 3 keep the primitive's own size.
void ScriptedEffects::PlayEffect231(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnParts(e, PRIM_PROVIDENCE_RING, texture);
  if (!p) return;
  if (kind == 0 || kind == 1)
    setColourPreset(*p, 4);
  else if (kind == 2)
    setColourPreset(*p, 7);
  else if (kind == 3)
    setColourPreset(*p, 6);
  // Kind 1 is the brighter and wider version: alpha 70 with radii 11 to 12.5, against alpha 50
  // with radii 2 to 3.5 for every other kind.
  const int16_t alpha = kind == 1 ? 70 : 50;
  const float r = kind == 1 ? 11 : 2;
  fillBandParts(*p, {{360, 120, 0, alpha, r, 89, 0, 0},
                     {360, 120, 90, alpha, r + 0.5f, 89, 0, 30},
                     {360, 120, 180, alpha, r + 1.0f, 89, 0, 60},
                     {360, 120, 270, alpha, r + 1.5f, 89, 0, 90}});
}

// Only variant 0 has bands; any other leaves every part off, so nothing shows.
void ScriptedEffects::PlayProvidence(EffectObject& e, const char* texture, int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_PROVIDENCE_RING, texture, 5);
  if (!p) return;
  if (variant != 0) {
    partsOff(*p);
    return;
  }
  fillBandParts(*p, {{360, 120, 0, 40, 6.0f, 83, 1, 200},
                     {360, 120, 90, 40, 6.5f, 82, 1, 200},
                     {360, 120, 180, 40, 7.0f, 81, 1, 200},
                     {360, 120, 270, 40, 7.5f, 80, 1, 200}});
}

// The last two arguments are not used.
void ScriptedEffects::SpawnSpinningRing(EffectObject& e, const char* texture, int32_t size,
                                        int32_t, int32_t) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SPINNING_RING, texture, float(size));
  if (!p) return;
  fillBandParts(*p, {{360, 15, kAnyStart, 0, 2.6f, 80}});
  // Set after the table, whose row writes alpha 0, so that the ring starts at a random alpha from
  // 0 to 99.
  p->m_parts[0].m_alpha = int16_t(effectRand() % 100);
}

void ScriptedEffects::PlayEffect514(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // The radii step inward from 20 to 18.5, and each band asks for its own random start.
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_113, texture, 4))
    fillBandParts(*p, {{315, 15, kAnyStart, 0, 20.0f, 50},
                       {315, 15, kAnyStart, 0, 19.5f, 50},
                       {315, 15, kAnyStart, 0, 19.0f, 50},
                       {315, 15, kAnyStart, 0, 18.5f, 50}});
}

// Four bands rising by 60 a stage; each part's m_state holds its height as a byte.
void ScriptedEffects::PlayTeleportation2(EffectObject& e, const char* texture, int32_t stage) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveTeleportation);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_TELEPORT_RING, texture, 4);
  if (!p) return;
  const float s = float(std::clamp(stage, -1000, 1000));
  // Each stage adds 60 to the heights and takes 2 off the radii. Stage 0 has heights 100, 70, 40
  // and 15 with radii 1.5, 3, 4 and 5; stage 1 has heights 160, 130, 100 and 75.
  fillBandParts(*p, {{360, 100 + 60 * s, 180, 100, 1.5f - 2 * s, 90},
                     {360, 70 + 60 * s, 270, 80, 3 - 2 * s, 89},
                     {360, 40 + 60 * s, 0, 60, 4 - 2 * s, 88},
                     {360, 15 + 60 * s, 90, 40, 5 - 2 * s, 87}});
  // The height goes through int32_t first because converting a float outside 0 to 255 straight to
  // a byte is undefined. From the integer the low byte is kept: 220 stays 220, and 280 becomes 24.
  for (PrimitivePart& part : p->m_parts) part.m_state = uint8_t(int32_t(part.m_height));
}

// One small ring of the heart at (x, z) from the owner, held there as the camera turns. No frame
// test: the caller calls it on frame 0 only.
void ScriptedEffects::PlayEffect343(EffectObject& e, const char* texture, float x, float z) {
  followOwner(e);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_110, texture, 10);
  if (!p) return;
  // Widening to 64 bits keeps the subtraction from overflowing at the lowest durations, and the
  // clamp makes the narrowing exact. A duration of 100 gives 75.
  const int16_t fade = int16_t(std::clamp(int64_t(e.m_duration) - 25, int64_t(INT16_MIN),
                                          int64_t(INT16_MAX)));
  fillBandParts(*p, {{360, 12, kAnyStart, 0, 2.3f, 86, fade, 0, prim::kCameraOffsetMark, 0, 33},
                     {360, 25, kAnyStart, 0, 2.0f, 90, fade, 0, prim::kCameraOffsetMark, 0, 33}});
  // Only the two parts that were given rows above are moved to the ring's place.
  for (int i = 0; i < 2; ++i) {
    p->m_parts[i].m_pos.x = x;
    p->m_parts[i].m_pos.z = z;
  }
}

void ScriptedEffects::PlayTwirl(EffectObject& e, const char* texture, int32_t size) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_TWIRL_RING, texture, float(size));
  if (!p) return;
  const float height = float(25 + effectRand() % 10);
  fillBandParts(*p, {{315, height, kAnyStart, 0, 0, 90}});
  PrimitivePart& part = p->m_parts[0];
  // Replaces the 0 from the table with a random alpha from 41 to 50; the height drawn above lies
  // in 25 to 34.
  part.m_alpha = int16_t(50 - effectRand() % 10);
  part.m_angle = int16_t(effectRand() % 360);
}
