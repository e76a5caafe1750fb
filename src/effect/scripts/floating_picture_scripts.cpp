// Floating pictures, gemstones and ground marks: icons floating up over the owner, camera-facing
// pictures (tarot cards, signs, the glows and spheres of map decorations), dust and torch flames,
// safety-line sparks, the double band of 374, and the pictures laid on the ground (webs,
// footprints, marks). All act on frame 0 with part 0 alone unless a routine says otherwise.
#include <cstdint>

#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// A part primitive whose part 0 alone is live (age 0), the others off; a null picture leaves
// the textures to the caller.
EffectPrimitive* SinglePart(EffectObject& e, int32_t primitiveId, const char* picture,
                            float preset) {
  EffectPrimitive* p = spawn(e, primitiveId);
  if (!p) return nullptr;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  if (picture) setTextures(*p, {picture});
  setColourPreset(*p, preset);
  partsOff(*p);
  p->m_parts[0].m_active = 1;
  p->m_parts[0].m_age = 0;
  return p;
}

// A size scaled from the emitter's first parameter, or the fallback when the map passes none
// that is usable (not above 0, not a number, or past the emitters' bound).
float EmitterScaled(const EffectObject& e, float factor, float fallback) {
  const float p = emitterSize(e, -1);
  return p > 0 ? factor * p : fallback;
}

// The camera-facing pictures by kind: size (scaled from the emitter for the decorations), lift,
// colour mode, m_param[10] and turn (negative: random).
struct BillboardRow {
  int32_t kind;
  float factor;  // 0: the fixed size below
  float size;    // the fixed size, or the fallback of a scaled one
  float lift;
  uint8_t colorMode;
  float param10;
  int16_t spin;
};
constexpr BillboardRow kBillboards[] = {
    {1, 0, 8, -30, 0, 1, 120},      {2, 0, 10, -10, 2, 0, 135},    {3, 0, 8, -30, 3, 2, 155},
    {4, 0, 6, -30, 0, 0, 135},      {10, 0.7f, 70, 0, 10, 0, -1},  {11, 0.7f, 70, 0, 10, 0, -1},
    {12, 1.2f, 120, 0, 12, 0, -1},  {13, 3, 300, 0, 12, 0, -1},    {14, 1, 30, 0, 4, 0, -1},
    {15, 1, 30, 0, 15, 0, -1},      {16, 0.9f, 9.5f, 0, 5, 0, -1}, {17, 0.9f, 9.5f, 0, 5, 0, -1},
    {18, 0.9f, 9, 0, 5, 0, -1},
};
constexpr BillboardRow kBillboardOther{0, 0, 5, -10, 2, 0, 135};

const BillboardRow& BillboardOf(int32_t kind) {
  for (const BillboardRow& row : kBillboards)
    if (row.kind == kind) return row;
  return kBillboardOther;
}

// The picture of a floating icon: a random gemstone, melody note or spell letter for kinds 5, 2
// and 8, else the argument.
const char* FloatingPicture(const char* picture, int32_t kind) {
  constexpr EffectRes kGems[] = {EffectRes::kRedGem, EffectRes::kBlueGem, EffectRes::kYellowGem};
  switch (kind) {
    case 5:
      return EffectResName(kGems[effectRand() % 3]);
    case 2:
      return EffectResName(effectRand() % 2 == 0 ? EffectRes::kMelodyA : EffectRes::kMelodyB);
    case 8:
      return EffectResVariant(EffectRes::kSpellLetter, effectRand() % 8 + 1);
    default:
      return picture;
  }
}

}  // namespace

void ScriptedEffects::SpawnFloatingIcons(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = SinglePart(e, PRIM_FLOATING_ICON, FloatingPicture(picture, kind), 0);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_size = kind == 1 ? 5.0f : kind == 4 ? 15.0f : kind == 6 ? 8.0f : kind == 9 ? 1.5f : 3.0f;
  part.m_param[8] = 0;
  part.m_alpha = 200;
  part.m_pos.x = e.m_pos.x;
  part.m_pos.z = e.m_pos.z;
  part.m_offset.y = e.m_pos.y - 6;
  part.m_heading = int16_t(effectRand() % 360);
  part.m_spin = 45;
  part.m_texSlot = 0;
  part.m_colorMode = 2;
  part.m_param[7] = 0;
  switch (kind) {
    case 2:
      trailParts(*p);
      break;
    case 3:
      part.m_colorMode = 3;
      break;
    case 4:
      part.m_param[9] = 10.0f;
      break;
    case 5:
    case 6:
      part.m_colorMode = 4;
      break;
    case 7:
      part.m_colorMode = 7;
      break;
    case 9:
      part.m_colorMode = 9;
      part.m_colorSub = 6;
      break;
    default:
      break;
  }
}

void ScriptedEffects::SpawnPictureBillboard(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = SinglePart(e, PRIM_PICTURE_BILLBOARD, picture, 0);
  if (!p) return;
  const BillboardRow& row = BillboardOf(kind);
  PrimitivePart& part = p->m_parts[0];
  part.m_size = row.factor > 0 ? EmitterScaled(e, row.factor, row.size) : row.size;
  if (kind == 17) part.m_size *= 0.85f;
  part.m_offset.y = e.m_pos.y + row.lift;
  part.m_colorMode = row.colorMode;
  part.m_param[10] = row.param10;
  part.m_spin = row.spin < 0 ? int16_t(effectRand() % 360) : row.spin;
  part.m_param[8] = 0;
  part.m_alpha = 0;
  part.m_pos.x = e.m_pos.x;
  part.m_pos.z = e.m_pos.z;
  part.m_heading = int16_t(effectRand() % 360);
  part.m_texSlot = 0;
  part.m_variant = uint8_t(kind == 4 ? 1 : kind);
}

// Dust (kind 0) or the red, green and violet torch flames (1 to 3) of a map emitter.
void ScriptedEffects::SpawnDustClouds(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = SinglePart(e, PRIM_DUST_CLOUD, nullptr, 0);
  if (!p) return;
  if (kind <= 0)
    setTextureFrames(*p, EffectRes::kDust, 9);
  else
    setTextureFrames(*p, kind == 1   ? EffectRes::kTorchRed
                         : kind == 2 ? EffectRes::kTorchGreen
                                     : EffectRes::kTorchViolet,
                     13);
  PrimitivePart& part = p->m_parts[0];
  part.m_size = emitterSize(e, 20);
  part.m_offset.y = e.m_pos.y - 10;
  part.m_colorMode = 4;
  part.m_param[10] = 0;
  part.m_spin = 135;
  part.m_param[8] = 0;
  part.m_alpha = kind == 0 ? 100 : 130;
  part.m_pos.x = e.m_pos.x;
  part.m_pos.z = e.m_pos.z;
  part.m_heading = int16_t(effectRand() % 360);
  part.m_texSlot = 0;
  part.m_variant = uint8_t(kind);
}

// Sparks along the safety line: kind 0 four scattered, 1 and 2 four in a cross of short
// strokes, 3 and 4 two long strokes. Other kinds show nothing.
void ScriptedEffects::PlaySafeline2(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SAFELINE_GLOW, texture, 0);
  if (!p) return;
  partsOff(*p);
  if (kind < 0 || kind > 4) return;
  const int live = kind >= 3 ? 2 : 4;
  for (int k = 0; k < live; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_spin = int16_t(effectRand() % 360);
    if (kind == 0) {
      part.m_offset.x = float(effectRand() % 40 - 20);
      part.m_offset.z = float(effectRand() % 40 - 20);
      part.m_pos.x = part.m_pos.z = 0;
      part.m_alpha = 15;
      continue;
    }
    if (kind >= 3) {
      part.m_offset.x = k == 0 ? 6.0f : 0.0f;
      part.m_offset.z = k == 0 ? 0.0f : -6.0f;
      part.m_pos.x = k == 0 ? -6.0f : 0.0f;
      part.m_pos.z = k == 0 ? 0.0f : 6.0f;
      part.m_alpha = 100;
    } else if (k < 2) {
      part.m_offset.x = float(effectRand() % 7 - 3);
      part.m_offset.z = -3;
      part.m_pos.x = -part.m_offset.x;
      part.m_pos.z = 3;
      part.m_alpha = 50;
    } else {
      part.m_offset.x = -3;
      part.m_offset.z = float(effectRand() % 7 - 3);
      part.m_pos.x = 3;
      part.m_pos.z = -part.m_offset.z;
      part.m_alpha = 50;
    }
    part.m_param[0] = float(kind);
  }
  // The long strokes' other two parts keep the strokes' end points.
  if (kind >= 3)
    for (int k = 2; k < 4; ++k) {
      p->m_parts[k].m_offset = {0, 0, -6};
      p->m_parts[k].m_pos = {0, 0, 6};
    }
}

void ScriptedEffects::PlaySafeline(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_SAFELINE, texture, 0);
  if (!p) return;
  partsOff(*p);
  for (int k = 0; k < (kind == 1 ? 1 : 2); ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = effectRand() % 11;
    part.m_size =
        kind == 1 ? 3 + 0.1f * float(effectRand() % 20) : float(5 + effectRand() % 6);
    part.m_param[8] = 0;
    part.m_alpha = 0;
    part.m_pos.x = e.m_pos.x;
    part.m_pos.z = e.m_pos.z;
    part.m_offset.y = kind == 1 ? e.m_pos.y - 5 : e.m_pos.y;
    part.m_spin = 45;
    part.m_texSlot = 0;
    part.m_colorMode = 2;
    part.m_param[7] = 0;
    part.m_state = uint8_t(kind);
  }
}

// Two bands and two rims; the rims keep the first kind's turn (2415) for both kinds.
void ScriptedEffects::PlayEffect374(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_90, texture, 0);
  if (!p) return;
  const bool first = kind == 0;
  const float base = first ? 30.0f : 20.0f;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = 0;
    part.m_param[4] = float(kind);
    part.m_height = base + float(i);
    if (i < 2) {
      part.m_alpha = first ? 65 : 32;
      part.m_angle = first ? 2415 : 2385;
      part.m_param[0] = (first ? 12.5f : 14.0f) + 0.4f * float(i);
    } else {
      part.m_size = 53.2f * float(i - 2) + (first ? 0.0f : 26.6f);
      part.m_param[0] = first ? 13.3f : 14.8f;
      part.m_param[3] = 26.6f;
      part.m_alpha = 15;
      part.m_angle = 2415;
    }
    part.m_param[1] = part.m_param[0];
  }
}

// The pictures laid on the ground: one table of sizes, turns and fades per routine and kind.
void ScriptedEffects::SpawnGroundPicture(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  struct Row {
    float size;
    int16_t heading, alpha;
    float preset;
  };
  const Row row = kind == 2 ? Row{12, 0, 100, 5} : kind == 3 ? Row{10, 225, 250, 111}
                                                             : Row{7, 0, 100, 5};
  EffectPrimitive* p = SinglePart(e, PRIM_GROUND_PICTURE, picture, row.preset);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_size = row.size;
  part.m_heading = row.heading;
  part.m_alpha = row.alpha;
  part.m_tilt = int16_t(effectRand() % 360);
  part.m_param[0] = -2.0f;
  part.m_param[4] = float(kind);
}

void ScriptedEffects::PlayEffect517(EffectObject& e, const char* picture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = SinglePart(e, PRIM_BAND_114, picture, 5);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_size = 1.6f;
  part.m_tilt = int16_t(effectRand() % 360);
  part.m_heading = int16_t(effectRand() % 360);
  part.m_alpha = 0;
  part.m_param[0] = -12.0f;
  part.m_texSlot = uint8_t(effectRand() % 31);
}

// A footprint turned by the heading the target's x carries.
void ScriptedEffects::SpawnFootprint(EffectObject& e, const char* picture, int32_t large) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = SinglePart(e, PRIM_FOOTPRINT, picture, large == 1 ? 100.0f : 0.0f);
  if (!p) return;
  p->m_renderFlags = RF_TRANSPARENT;
  PrimitivePart& part = p->m_parts[0];
  part.m_size = large == 1 ? 6.0f : 5.0f;
  part.m_tilt = 0;
  part.m_heading = int16_t(wrapDeg(e.m_offset.x));
  part.m_alpha = 150;
  part.m_param[0] = -0.2f;
}

void ScriptedEffects::SpawnGroundMark(EffectObject& e, const char* picture, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  struct Row {
    float height;
    int16_t alpha, angle;
    float spread;
  };
  const Row row = kind == 0 ? Row{50, 30, 864, 5} : kind == 1 ? Row{16, 120, 1880, 2.5f}
                                                              : Row{32, 30, 29999, 2.5f};
  EffectPrimitive* p = SinglePart(e, PRIM_GROUND_MARK, picture, 1);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_spin = int16_t(effectRand() % 360);
  part.m_height = row.height;
  part.m_heading = 0;
  part.m_alpha = row.alpha;
  part.m_angle = row.angle;
  part.m_param[0] = part.m_param[1] = row.spread;
  part.m_param[2] = 0;
  part.m_param[3] = float(kind);
}
