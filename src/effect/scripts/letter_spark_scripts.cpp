// Letter pictures, sparks and electric arcs: words spelled letter by letter over the owner, the
// whirlwind picture, white sparks and pulses, electric arcs and the spread of agility light
// spots. The letter and spark kinds animate the parts these scripts fill.
#include <algorithm>
#include <initializer_list>

#include "effect/effect_dispatch.h"
#include "effect/primitives/primitive_part.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// One part of a letter word: its picture slot, start delay and sideways offset.
struct LetterRow {
  int32_t age;
  float offset;
};

// A letter primitive (PRIM_LETTERS) of the pictures, one part per row, each of the letter size and
// drawing variant.
void SpawnLetters(EffectObject& e, std::initializer_list<const char*> pictures,
                  std::initializer_list<LetterRow> rows, float size, uint8_t variant) {
  EffectPrimitive* p = spawn(e, PRIM_LETTERS);
  if (!p) return;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  setTextures(*p, pictures);
  setColourPreset(*p, 0);
  partsOff(*p);
  uint8_t k = 0;
  for (const LetterRow& row : rows) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = row.age;
    part.m_alpha = 0;
    part.m_size = size;
    part.m_param[0] = row.offset;
    part.m_texSlot = k;
    part.m_variant = variant;
    if (++k == 4) break;
  }
}

// The white spark and pulse parts: a delay, a lean, a brightness, a direction, a length and a
// row of trail values, drawn per part in that order.
struct SparkPartSpec {
  int ageBase, ageMod;  // age = -(ageBase + rand % ageMod)
  float height;
  int alphaMod;        // alpha = 125 + rand % alphaMod
  int sizeBase, sizeMod;
  float speedBase;     // m_pos2.x = speedBase + 0.1 x rand % 7 (0: not drawn, left 0)
  float rowLength;     // m_pos2.y
};

// Four spark parts at the effect; `tilt` gives each part's direction (it may draw).
template <typename Tilt>
void FillSparkParts(EffectPrimitive& p, const EffectObject& e, const SparkPartSpec& s,
                    int16_t kind, Tilt tilt) {
  for (PrimitivePart& part : p.m_parts) {
    part.m_active = 1;
    part.m_age = -(s.ageBase + effectRand() % s.ageMod);
    part.m_height = s.height;
    part.m_alpha = int16_t(125 + effectRand() % s.alphaMod);
    part.m_tilt = int16_t(tilt());
    part.m_size = float(s.sizeBase + effectRand() % s.sizeMod);
    part.m_pos2.y = s.rowLength;
    if (s.speedBase > 0) part.m_pos2.x = s.speedBase + 0.1f * float(effectRand() % 7);
    part.m_pos = e.m_pos;
    part.m_angle = kind;
  }
}

int16_t RandomTilt() { return int16_t(effectRand() % 360); }

// A spark primitive of the kind with the white picture, size 0.
EffectPrimitive* SpawnWhiteParts(EffectObject& e, int32_t primitiveId) {
  return spawnPartPrimitive(e, primitiveId, EffectRes::kWhite02, 0);
}

// The trail row of a pulse part run `steps` updates ahead: the lead value grows by 6 up to 180
// and the first values of the row move one place on behind it.
void AdvancePulseRow(PrimitivePart& part, int steps) {
  const int n = std::clamp(int(part.m_pos2.y), 0, 20);
  for (int s = 0; s < steps; ++s) {
    part.m_param[0] = std::min(part.m_param[0] + 6, 180.0f);
    for (int j = n; j > 0; --j) part.m_param[j] = part.m_param[j - 1];
  }
}

// The white pulse spark rows: kind 1 for two frames, kind 3 for five; 428's kind 0 has none.
constexpr SparkPartSpec kPulseKind1{0, 11, 0.1f, 51, 5, 5, 0.6f, 3.0f};
constexpr SparkPartSpec kPulseKind3{30, 41, 0.07f, 121, 6, 6, 0.6f, 4.0f};

// An electric arc primitive: four parts of the arc picture in the given directions.
template <typename Tilt, typename Phase>
void SpawnArcs(EffectObject& e, int32_t primitiveId, int32_t kind, Tilt tilt, Phase phase,
               float speedBase, int speedMod) {
  EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, EffectRes::kElec1, 0);
  if (!p) return;
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = 0.1f;
    part.m_alpha = 0;
    part.m_tilt = int16_t(tilt(k));
    part.m_size = 0;
    part.m_param[0] = phase(k);
    part.m_pos2.x = speedBase + 0.01f * float(effectRand() % speedMod);
    part.m_pos = e.m_pos;
    part.m_pos2.y = 20.0f;
    part.m_texSlot = 0;
    part.m_angle = int16_t(kind);
  }
}

}  // namespace

void ScriptedEffects::PlayAsuraLetters(EffectObject& e, int32_t style) {
  followOwner(e);
  const bool small = style == 0;
  const EffectRes set = small ? EffectRes::kAsura : EffectRes::kAsuraLarge;
  const float size = small ? 18 : 24, step = small ? 12 : 16, first = small ? 6 : 8;
  const uint8_t variant = small ? 0 : 3;
  auto letter = [set](int n) { return EffectResVariant(set, n); };
  if (e.m_frame == 0) {
    e.m_duration = std::max(e.m_duration, 350);
    playWaveAtEffect(e, EffectRes::kWaveBeginSpell);
    PlayCastRing(e, 45, EffectResName(EffectRes::kRingWhite), 2);
    PlayCastRing(e, 25, EffectResName(EffectRes::kRingWhite), 2);
  } else if (e.m_frame == 1) {
    // The first half to the left of the owner, its letters 20 frames apart.
    SpawnLetters(e, {letter(3), letter(2), letter(1)},
                 {{-40, -first}, {-20, -first - step}, {0, -first - 2 * step}}, size, variant);
  } else if (e.m_frame == 21) {
    SpawnLetters(e, {letter(4), letter(5), letter(6)},
                 {{-40, first}, {-60, first + step}, {-80, first + 2 * step}}, size, variant);
  }
}

// S, O, U, L on frame 1, then L, I, N, K, each letter 20 frames after the one before.
void ScriptedEffects::PlaySoulLetters(EffectObject& e, int32_t) {
  followOwner(e);
  using R = EffectRes;
  if (e.m_frame == 1)
    SpawnLetters(e,
                 {EffectResName(R::kSoulL), EffectResName(R::kSoulU), EffectResName(R::kSoulO),
                  EffectResName(R::kSoulS)},
                 {{-60, -4}, {-40, -10}, {-20, -16}, {0, -22}}, 5, 2);
  else if (e.m_frame == 21)
    SpawnLetters(e,
                 {EffectResName(R::kSoulK), EffectResName(R::kSoulN), EffectResName(R::kSoulI),
                  EffectResName(R::kSoulL)},
                 {{-120, 22}, {-100, 16}, {-80, 10}, {-60, 4}}, 5, 2);
}

void ScriptedEffects::PlayHanmoonLetter(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame == 0) SpawnLetters(e, {picture}, {{0, 0}}, 18, 1);
}

void ScriptedEffects::PlayTWhirlwindKick(EffectObject& e, const char* picture, int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WHIRLWIND, picture, 0);
  if (!p) return;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_height = 40;
  part.m_alpha = 0;
  part.m_heading = int16_t(effectRand() % 360);
  part.m_size = 2.0f;
  part.m_param[0] = 50;
  part.m_param[1] = 5;
  part.m_texSlot = 10;
  part.m_variant = uint8_t(variant);
}

void ScriptedEffects::SpawnWhiteFlash(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame < 0 || e.m_frame > 3) return;
  constexpr SparkPartSpec kFlash{0, 26, 0.1f, 51, 6, 8, 0, 0};
  if (EffectPrimitive* p = SpawnWhiteParts(e, PRIM_WHITE_FLASH))
    FillSparkParts(*p, e, kFlash, int16_t(kind), RandomTilt);
}

// Kind 1 sparks on frames 0 and 1, kind 3 on frames 0 to 4; kind 1's trails start ten updates
// along. Other kinds (428's 0) have no frames.
void ScriptedEffects::PlayEffect428(EffectObject& e, int32_t kind) {
  followOwner(e);
  const int last = kind == 1 ? 1 : kind == 3 ? 4 : -1;
  if (e.m_frame < 0 || e.m_frame > last) return;
  EffectPrimitive* p = SpawnWhiteParts(e, PRIM_WHITE_PULSE);
  if (!p) return;
  FillSparkParts(*p, e, kind == 1 ? kPulseKind1 : kPulseKind3, int16_t(kind), RandomTilt);
  if (kind == 1)
    for (PrimitivePart& part : p->m_parts) AdvancePulseRow(part, 10);
}

void ScriptedEffects::PlayEffect429(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame < 6 || e.m_frame > 9) return;
  const SparkPartSpec spec{0, 31, kind == 3 ? 0.05f : 0.1f, 121, 6, 6, 0.8f, 4.0f};
  if (EffectPrimitive* p = SpawnWhiteParts(e, PRIM_WHITE_PULSE))
    FillSparkParts(*p, e, spec, int16_t(kind), RandomTilt);
}

// Sparks flying back from the target toward the effect, spread 60 degrees either way.
void ScriptedEffects::PlayEffect430(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame < 0 || e.m_frame > 2) return;
  const SparkPartSpec spec = kind == 3 ? SparkPartSpec{25, 21, 0.06f, 121, 6, 7, 0.8f, 3.0f}
                                       : SparkPartSpec{15, 26, 0.07f, 121, 6, 7, 0.8f, 3.0f};
  EffectPrimitive* p = SpawnWhiteParts(e, PRIM_WHITE_PULSE);
  if (!p) return;
  p->m_offset = e.m_offset;
  p->m_pos = e.m_pos;
  const int16_t back = prim::HeadingTo(e.m_pos.x - e.m_offset.x, e.m_pos.z - e.m_offset.z);
  FillSparkParts(*p, e, spec, int16_t(kind),
                 [back] { return prim::Wrap360(back + effectRand() % 121 - 60); });
}

void ScriptedEffects::PlayTElectric(EffectObject& e, int32_t kind, int32_t angle) {
  followOwner(e);
  if (e.m_frame < 20 || e.m_frame > 23) return;
  const int64_t a = std::clamp<int64_t>(angle, -100000, 100000);
  SpawnArcs(
      e, PRIM_ELECTRIC, kind, [a](int k) { return prim::Wrap360(a + 45 * k); },
      [](int) { return 0.0f; }, 0.0f, 11);
}

void ScriptedEffects::PlayElec1(EffectObject& e, int32_t kind, int32_t) {
  followOwner(e);
  if (e.m_frame != 0) return;
  const int16_t toTarget = headingToTarget(e);
  SpawnArcs(
      e, PRIM_ELECTRIC_2, kind, [toTarget](int) { return toTarget; },
      [](int k) { return k % 2 ? 180.0f : 0.0f; }, 0.2f, 6);
}

// Light spots thrown out around the owner on every even frame.
void ScriptedEffects::PlayIncagility2(EffectObject& e) {
  refreshScreenPos(e);
  followOwner(e);
  if (e.m_frame == 0) playWaveAtEffect(e, EffectRes::kWaveIncAgility);
  if (e.m_frame % 2 != 0) return;
  EffectPrimitive* p = placedStreak(e, 7);
  if (!p) return;
  p->m_matrix.MakeXRotation(radians(90));
  p->m_speed = 0.01f * float(20 + effectRand() % 50);
  p->m_widthSize = 0.1f * float(20 + effectRand() % 100);
  p->m_heightSize = 0.1f + 0.1f * float(effectRand() % 4);
  p->m_alpha = 0;
  p->m_alphaMax = 60;
  p->m_alphaSpeed = p->m_alphaMax * 0.05f;
  p->m_fadeOutFrame = p->m_duration - 20;
  setTexture(*p, EffectRes::kAcCenter2);
}
