// Waterfalls, magic rings and sparkles: the waterfall decorations of four sheets with their spray,
// the flat rings of four pictures, the wedding sparkles, blue sparks, a camera-facing picture and
// the shield charge's animation.
#include <utility>

#include "actor/actor_services.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The three pictures of a waterfall set; a set without pictures gets three empty (1x1) ones, so
// that every entry the sheets may use is set.
void WaterfallTextures(EffectPrimitive& p, int32_t set, bool flatSet) {
  if (set == 0 || set == 1) {
    const EffectRes pattern = set == 0 ? EffectRes::kWaterfall1 : EffectRes::kWaterfall3;
    setTextures(p, {EffectResVariant(pattern, 1), EffectResVariant(pattern, 2),
                      EffectResVariant(pattern, 3)});
  } else if (flatSet && set == 10) {
    const char* down = EffectResName(EffectRes::kAlphaDown);
    setTextures(p, {down, down, down});
  } else {
    setTextures(p, {"", "", ""});
  }
}

// Four sheets, one behind the other, each with its 20 columns 40 apart.
EffectPrimitive* WaterfallSheets(EffectObject& e, int32_t sideways, int32_t set, bool flatSet,
                                 int16_t alpha) {
  EffectPrimitive* p = spawn(e, PRIM_WATERFALL);
  if (!p) return nullptr;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  WaterfallTextures(*p, set, flatSet);
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = 0;
    part.m_alpha = alpha;
    part.m_texSlot = uint8_t(sideways);
    for (int j = 0; j < 20; ++j) part.m_param[j] = float(40 * j);
    part.m_height = float(80 - 13 * i);
    part.m_state = 0;
  }
  return p;
}

// A flat ring of four pictures a quarter apart from `turn`.
void MagicRing(EffectObject& e, EffectRes texture, float size, int32_t turn, float height,
               uint8_t slot) {
  followOwner(e);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_MAGIC_RING, texture, size);
  if (!p) return;
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = height;
    part.m_heading = int16_t(turn + 90 * k);
    part.m_alpha = 0;
    part.m_size = 2.0f;
    part.m_param[0] = 1.0f;
    part.m_texSlot = slot;
  }
}

float RandomFrom(int a, int b) { return float(a + effectRand() % (b - a + 1)); }

}  // namespace

void ScriptedEffects::SpawnWaterfall(EffectObject& e, const char*, int32_t sideways,
                                     int32_t narrow, int32_t set) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = WaterfallSheets(e, sideways, set, false, 80);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    if (narrow == 0) part.m_size = float(i + 36);
    if (narrow == 1) part.m_size = float(i + 18);
    part.m_pos.z = float(i - 1);
  }
}

void ScriptedEffects::SpawnWaterfall2(EffectObject& e, int32_t sideways, int32_t height,
                                      int32_t set) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = WaterfallSheets(e, sideways, set, true, 120);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_size = float(i + 36);
    part.m_pos.z = 0.25f * float(i) - 1;
    part.m_state = 1;
    if (height == 1) part.m_height = float(30 - 6 * i);
    if (height == 10) {
      // Flat sheets.
      part.m_height = 0;
      part.m_alpha = 70;
      part.m_state = 10;
    }
  }
}

// Spray at the foot of a fall: four points a part, each with four random angles; a sideways
// fall swaps the spread into z.
void ScriptedEffects::SpawnWaterSpray(EffectObject& e, int32_t sideways, int32_t narrow) {
  followOwner(e);
  if (e.m_frame != 0) return;
  const bool drop = effectRand() % 10 == 0;
  EffectPrimitive* p = spawnPartPrimitive(
      e, PRIM_WATER_SPRAY, drop ? EffectRes::kWaterDrop : EffectRes::kFreezeSmall, 4);
  if (!p) return;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_height = 0.05f;
    part.m_settled[11] = uint8_t(sideways);
    part.m_settled[12] = uint8_t(narrow);
    part.m_size = drop ? 7.0f : 4.5f;
    for (int n = 0; n < 4; ++n) {
      vector3d& point = partPoint(part, n);
      point.x = narrow ? RandomFrom(-11, 11) : RandomFrom(-22, 22);
      point.y = RandomFrom(0, 29);
      point.z = RandomFrom(-5, 5);
      randomAngles(part.m_param + 4 * n, 4);
      if (sideways == 1) std::swap(point.x, point.z);
    }
    part.m_texSlot = 2;
  }
}

// The ring with turn 0 also steps the animation on every frame.
void ScriptedEffects::PlayJoblvup2(EffectObject& e, int32_t turn) {
  if (turn == 0) e.StepStr(0, 0, 0);
  if (e.m_frame == 5) MagicRing(e, EffectRes::kMagicGreen, 9, turn, 2.0f, 0);
}

// No frame test: the case calls it on frame 15 only.
void ScriptedEffects::PlayMagicBlue(EffectObject& e, int32_t turn) {
  MagicRing(e, EffectRes::kMagicBlue, 4, turn, 1.5f, 0);
}

void ScriptedEffects::PlayTSound1(EffectObject& e, int32_t turn) {
  if (e.m_frame == 0) MagicRing(e, EffectRes::kMagicBlue, 4, turn, 0, 1);
}

void ScriptedEffects::PlayWedding(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveWedding);
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WEDDING, texture, 0);
  if (!p) return;
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = 0.3f + 0.01f * float(effectRand() % 31);
    part.m_heading = int16_t(effectRand() % 360);
    part.m_tilt = int16_t(45 * k);
    part.m_alpha = 0;
    randomAngles(part.m_param, 3);
    part.m_pos.x = RandomFrom(-50, 50);
    part.m_pos.y = -110 - float(effectRand() % 50);
    part.m_pos.z = RandomFrom(-50, 50);
    part.m_size = 0.25f + 0.01f * float(effectRand() % 26);
    part.m_spin = 0;
  }
}

// Two texture entries, both the spark picture.
void ScriptedEffects::SpawnBlueSparks(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BLUE_SPARKS, texture, 0);
  if (!p) return;
  setTextures(*p, {texture, texture});
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = 0;
    part.m_alpha = 40;
    part.m_size = 1.0f;
    part.m_param[3] = 10.0f;
    part.m_tilt = int16_t(effectRand() % 360);
    part.m_heading = int16_t(effectRand() % 360);
    part.m_spin = int16_t(effectRand() % 360);
    part.m_height = float(1 + effectRand() % 2);
    const bool light = effectRand() % 2 == 0;
    part.m_param[0] = part.m_param[1] = light ? 105.0f : 55.0f;
    part.m_param[2] = light ? 255.0f : 225.0f;
  }
}

// A picture turned to the view's yaw when it was made.
void ScriptedEffects::PlayEffect410(EffectObject& e, const char* texture, int32_t) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_93, texture, 0);
  if (!p) return;
  float yaw = 0;
  if (!actor_link::CameraYaw(&yaw)) yaw = 0;
  partsOff(*p);
  PrimitivePart& part = p->m_parts[0];
  part.m_active = 1;
  part.m_age = 0;
  part.m_angle = int16_t(360 - wrapDeg(yaw));
  part.m_alpha = 0;
  part.m_size = 50;
  part.m_spin = 180;
  part.m_heading = 0;
  part.m_tilt = part.m_angle;
}

bool ScriptedEffects::PlayShieldCharge(EffectObject& e) { return e.StepStr(0, 0, 0); }
