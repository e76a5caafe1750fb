// Crosses, hit flashes, slashes and strikes: the holy cross rings, bursts of flashes and coins
// at the target, lens flares, shock waves, slash marks and speed lines aimed at the target,
// purple slashes around the owner, back-stab sparks and a spell's target marker. Each call
// makes one primitive on its frame; the dispatch row says how many calls a frame makes.
#include "effect/effect_env.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The target marker's picture (the kit draws it with the marker object's own).
constexpr const char* kMagicTargetPicture = "effect\\magic_target.tga";

// A part primitive 9 (or `drop`) lower than the owner; the parts follow the effect.
EffectPrimitive* LoweredParts(EffectObject& e, int32_t primitiveId, const char* texture, float size,
                              float drop = 9) {
  followOwner(e);
  EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, texture, size);
  if (p) e.m_pos.y -= drop;
  return p;
}

// The burst values of one hit-flash call: where the age starts, its spread, the first value,
// the speed and the texture slot.
struct HitFlashSpec {
  float drop;
  int32_t ageBase;
  float first;
  float speed;
  uint8_t slot;
};

void HitFlash(EffectObject& e, const char* texture, const HitFlashSpec& spec) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p = LoweredParts(e, PRIM_HIT_FLASH, texture, 0, spec.drop);
  if (!p) return;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_pos = e.m_offset;
    part.m_age = spec.ageBase - effectRand() % 30;
    part.m_size = 12;
    part.m_param[0] = spec.first;
    part.m_tilt = int16_t(effectRand() % 360);
    part.m_spin = int16_t(effectRand() % 360);
    part.m_heading = int16_t(effectRand() % 360);
    part.m_param[2] = float(effectRand() % 360);
    part.m_param[1] = spec.speed;
    part.m_alpha = 0;
    part.m_texSlot = spec.slot;
  }
}

// A lens flare: four parts starting late, each at a random turn.
void LensFlare(EffectObject& e, const char* texture, int32_t slot, int32_t ageBase,
               int32_t ageSpread, float first, float second, uint8_t state) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p = LoweredParts(e, PRIM_BAND_44, texture, 0);
  if (!p) return;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = ageBase - effectRand() % ageSpread;
    part.m_size = -10.0f;
    part.m_param[0] = first;
    part.m_tilt = int16_t(effectRand() % 360);
    part.m_spin = int16_t(effectRand() % 360);
    part.m_param[1] = second;
    part.m_alpha = 0;
    part.m_texSlot = uint8_t(slot);
    part.m_state = state;
  }
}

// A purple slash around the owner at a heading, its parts `late` frames behind.
void PurpleSlash(EffectObject& e, int32_t primitiveId, int16_t heading, int32_t late) {
  EffectPrimitive* p =
      spawnPartPrimitive(e, primitiveId, EffectResName(EffectRes::kPurpleSlash), 0);
  if (!p) return;
  p->m_offset = e.m_offset;
  p->m_pos = e.m_pos;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_alpha = 0;
    part.m_age = i - late - 28;
    part.m_size = 20;
    part.m_pos = {e.m_pos.x, e.m_pos.y - 10 + float(effectRand() % 5), e.m_pos.z};
    part.m_heading = heading;
    part.m_param[1] = 0.8f;
    part.m_texSlot = 0;
  }
}

}  // namespace

// The cross's four quarter rings (black on the dark cross, the argument's alpha).
void ScriptedEffects::PlayCruGrandCross(EffectObject& e, int32_t alpha, int32_t dark) {
  if (e.m_frame != 0) return;
  const bool black = dark != 0;
  EffectPrimitive* p = spawnPartPrimitive(
      e, PRIM_GRAND_CROSS_RING,
      EffectResName(black ? EffectRes::kRingBlack : EffectRes::kRingWhite), black ? 12.0f : 1.0f);
  if (!p) return;
  playWaveAtEffect(e, EffectRes::kWaveCruGrandCross);
  static constexpr int16_t kHeadings[4] = {180, 90, 0, 270};
  static constexpr uint8_t kSlots[4][2] = {{23, 23}, {23, 233}, {233, 233}, {233, 23}};
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = 0;
    part.m_spin = 90;
    part.m_height = 120;
    part.m_alpha = int16_t(alpha);
    part.m_size = 19.9f;
    part.m_tilt = 90;
    part.m_variant = uint8_t(dark);
    part.m_heading = kHeadings[i];
    part.m_texSlot = kSlots[i][0];
    part.m_state = kSlots[i][1];
  }
}

// The cross's two crossing columns.
void ScriptedEffects::PlayCruGrandCross2(EffectObject& e, int32_t dark) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(
      e, PRIM_GRAND_CROSS_RING_2,
      EffectResName(dark != 0 ? EffectRes::kRingBlack : EffectRes::kRingYellow), 1.0f);
  if (!p) return;
  partsOff(*p);
  for (int i = 0; i < 2; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = 60;
    part.m_heading = int16_t(90 * i);
    part.m_alpha = 0;
    part.m_param[0] = 24.0f;
    part.m_param[1] = 3.2f;
    part.m_param[2] = 0;
  }
}

void ScriptedEffects::PlayBash3(EffectObject& e) {
  HitFlash(e, EffectResName(EffectRes::kWhite01), {9, -70, 1.5f, 3.5f, 0});
}

void ScriptedEffects::PlayRogStealCoin(EffectObject& e, const char* texture) {
  HitFlash(e, texture, {12, -18, 1.5f, 3.5f, 1});
}

void ScriptedEffects::PlaySubdueTiger(EffectObject& e, const char* texture, int32_t speed) {
  HitFlash(e, texture, {12, -18, 1.0f, float(speed), 2});
}

void ScriptedEffects::PlayEffect262(EffectObject& e, const char* texture, int32_t slot) {
  LensFlare(e, texture, slot, -10, 25, 3.0f, 0.7f, 24);
}

void ScriptedEffects::PlayEffect276(EffectObject& e, const char* texture, int32_t slot) {
  LensFlare(e, texture, slot, -20, 10, 2.0f, 1.0f, 16);
}

// A shock wave of four quarter sheets, the first at `turn`.
void ScriptedEffects::PlayApocalipsAttack(EffectObject& e, int32_t turn) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p = LoweredParts(e, PRIM_SHOCKWAVE, EffectResName(EffectRes::kShockwaveC), 0);
  if (!p) return;
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_size = 100;
    part.m_tilt = int16_t(turn + 90 * k);
    part.m_alpha = 0;
  }
}

// Slash marks fanning to one side of the line to the target (side 1 right, 0 left), made on
// frame 40; every call keeps the effect on the owner.
void ScriptedEffects::PlayChainCrush(EffectObject& e, int32_t side) {
  followOwner(e);
  if (e.m_frame != 40) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SLASH, EffectResName(EffectRes::kSlash01), 0);
  if (!p) return;
  p->m_renderFlags |= RF_OVERLAY;
  e.m_pos.y -= 9;
  const int16_t heading = headingToTarget(e);
  for (int f = 0; f < 4; ++f) {
    PrimitivePart& part = p->m_parts[f];
    part.m_active = 1;
    part.m_age = 0;
    part.m_size = 100.0f;
    part.m_height = 1.0f;
    part.m_param[0] = side == 1 ? 15 + 2.5f * float(f) : -15 - 2.5f * float(f);
    part.m_tilt = heading;
    part.m_alpha = 0;
  }
}

// Speed lines toward the target: kinds 0-9 white and short, 10-19 yellow and long, 20 and above
// white and middling; kind % 10 says the side (0 left, otherwise right).
void ScriptedEffects::SpawnLineStreaks(EffectObject& e, int32_t kind) {
  if (e.m_frame != 0) return;
  followOwner(e);
  EffectPrimitive* p = spawnParts(
      e, PRIM_LINE_STREAK, EffectResName(kind > 9 ? EffectRes::kLine3Yellow : EffectRes::kLine3));
  if (!p) return;
  p->m_renderFlags = RF_TRANSPARENT | RF_OVERLAY;
  const bool left = kind % 10 == 0;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = 0;
    part.m_size = 100;
    const float spread = float(effectRand() % 11);
    part.m_param[0] = left ? -15 - spread : 15 + spread;
    part.m_param[1] = float(effectRand() % 200);
    if (kind >= 10 && kind <= 19) {
      part.m_height = 0.5f + 0.1f * float(effectRand() % 6);
      part.m_param[2] = float(40 + effectRand() % 31);
      part.m_texSlot = uint8_t(10 + effectRand() % 3);
      part.m_param[3] = 1.0f + 0.1f * float(effectRand() % 11);
    } else {
      const bool wide = kind >= 20;
      part.m_height = (wide ? 0.4f : 0.3f) + 0.1f * float(effectRand() % 4);
      part.m_param[2] = float((wide ? 30 : 20) + effectRand() % 31);
      part.m_texSlot = uint8_t((wide ? 20 : 0) + effectRand() % 3);
      part.m_param[3] = 1.5f + 0.1f * float(effectRand() % 21);
    }
    part.m_tilt = headingToTarget(e);
    part.m_alpha = 0;
  }
}

void ScriptedEffects::PlayKiCannon(EffectObject& e) {
  if (e.m_frame != 0) return;
  PurpleSlash(e, PRIM_PURPLE_SLASH, 0, 0);
}

void ScriptedEffects::PlayMeteorAssault(EffectObject& e, int32_t heading) {
  if (e.m_frame != 0) return;
  const int32_t late = effectRand() % 6;
  PurpleSlash(e, PRIM_PURPLE_SLASH_2, int16_t(heading), late);
}

// Sparks at the target, thrown up and out at random speeds.
void ScriptedEffects::PlayRogBackStap(EffectObject& e) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p =
      spawnPartPrimitive(e, PRIM_BACKSTAB_SPARK, EffectResName(EffectRes::kThunderCenter), 0);
  if (!p) return;
  p->m_offset = e.m_offset;
  p->m_pos = e.m_pos;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = effectRand() % 10 - 40;
    part.m_size = 0.1f + 0.05f * float(effectRand() % 16);
    part.m_param[8] = 0;
    part.m_alpha = 0;
    part.m_pos = {e.m_offset.x, e.m_offset.y - 8, e.m_offset.z};
    part.m_heading = 0;
    part.m_param[1] = 0.75f + 0.01f * float(effectRand() % 50);
    part.m_param[2] = 0.01f * float(effectRand() % 200) - 1;
    part.m_spin = 0;
    part.m_texSlot = 0;
    part.m_state = 0;
    part.m_colorMode = 2;
    part.m_param[7] = 0;
  }
}

void ScriptedEffects::PlayMagicTarget(EffectObject& e) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p =
      spawnPartPrimitive(e, PRIM_MAGIC_TARGET, kMagicTargetPicture, 0);
  if (!p) return;
  partsOff(*p);
  p->m_parts[0].m_active = 1;
  p->m_parts[0].m_heading = 0;
}
