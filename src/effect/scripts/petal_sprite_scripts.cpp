// Falling petals, ghosts, angels and particle sprites: the cherry petals and maple leaves of the
// weather, the petals around an archer, ghosts and bats, the angel with its wings, feathers and
// rings, and the small particle sprites that fly around or away from the target.
#include "core/math/trig_tables.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The falling pictures of the weather: the petal type, its frames and size rows.
struct PetalRow {
  int32_t lastFrame;  // spawning on even frames below this
  float heightUnit;   // m_parts[0].m_height = heightUnit x (2 + rand % heightMod)
  int heightMod;
  int sizeBase;  // m_size = 0.01 x (sizeBase + rand % 6)
  uint8_t texSlot;
  bool xFirst;        // the start x drawn before the four angles
  bool randomAction;  // SetAction(rand % 3, ...), else action 0
  EffectRes sprite;
};
constexpr PetalRow kSakura{300, 0.1f, 2, 22, 0, false, true, EffectRes::kSakuraSprite};
constexpr PetalRow kMapleLeaves{200, 0.03f, 4, 35, 1, true, false, EffectRes::kMapleSprite};

// The sprite, the action and its elements of a part primitive, part 0 live and the others off.
void SpriteParts(EffectPrimitive& p, EffectRes sprite, int action) {
  setSprite(p, sprite);
  p.SetAction(action, 36, 0);
  p.InitElements();
  partsOff(p);
  p.m_parts[0].m_active = 1;
}

void SpawnPetals(EffectObject& e, const PetalRow& row) {
  followOwner(e);
  if (e.m_frame == 99999998) {
    e.m_frame = 0;
    e.m_duration = 99999999;
  }
  if (e.m_frame % 2 != 0 || e.m_frame < 0 || e.m_frame >= row.lastFrame) return;
  EffectPrimitive* p = spawn(e, PRIM_PETALS);
  if (!p) return;
  p->m_duration = e.m_duration;
  PrimitivePart& part = p->m_parts[0];
  // The draws in their order: height, size, the four angles and the start point (x first for
  // the leaves), within 150 of the owner and 200 above it.
  part.m_height = row.heightUnit * float(2 + effectRand() % row.heightMod);
  p->m_size = 0.01f * float(row.sizeBase + effectRand() % 6);
  float x = 0;
  if (row.xFirst) x = e.m_pos.x + float(effectRand() % 300 - 150);
  randomAngles(part.m_param, 4);
  if (!row.xFirst) x = e.m_pos.x + float(effectRand() % 300 - 150);
  part.m_offset = {x, e.m_pos.y - 200, e.m_pos.z + float(effectRand() % 300 - 150)};
  part.m_texSlot = row.texSlot;
  p->m_alpha = 200;
  SpriteParts(*p, row.sprite, row.randomAction ? effectRand() % 3 : 0);
}

// A sprite of the effect's duration whose part 0 alone is live, from age 0.
EffectPrimitive* SpriteHead(EffectObject& e, int32_t primitiveId, float size) {
  EffectPrimitive* p = spawn(e, primitiveId);
  if (!p) return nullptr;
  p->m_duration = e.m_duration;
  partsOff(*p);
  p->m_parts[0].m_active = 1;
  p->m_parts[0].m_age = 0;
  p->m_size = size;
  return p;
}

// The angel's pieces by kind: sprite and render flags; kinds 0 and 10 are the angel itself.
struct AngelRow {
  int32_t kind;
  EffectRes sprite;
  int32_t renderFlags;
};
constexpr AngelRow kAngelRows[] = {
    {0, EffectRes::kAngelSprite, 5},      {1, EffectRes::kAngelWingSprite, 5},
    {2, EffectRes::kFeather1Sprite, 5},   {3, EffectRes::kFeather2Sprite, 5},
    {4, EffectRes::kFeather3Sprite, 5},   {10, EffectRes::kRobedAngelSprite, 0x201},
    {11, EffectRes::kRobedAngelWingSprite, 5},
};

// The ring under the angel: four parts a quarter apart, turned by `turn`.
void AngelRing(EffectObject& e, int16_t turn) {
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_MAGIC_RING, EffectRes::kRingBlue, 4);
  if (!p) return;
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& part = p->m_parts[k];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = 2;
    part.m_heading = int16_t(90 * k + turn);
    part.m_alpha = 0;
    part.m_size = 2;
    part.m_param[0] = 1;
    part.m_texSlot = 0;
  }
}

// Three particle sprites of 60 frames on arcs rolled -90, 0 and 90 degrees: 378's fly away from
// the target around the point half-way to it, 383's circle the effect.
void ParticleArcs(EffectObject& e, bool away) {
  for (float roll : {-90.0f, 0.0f, 90.0f}) {
    vector3d anchor{0, -10, 0}, centre = e.m_pos, facing;
    if (away) {
      anchor = {e.m_offset.x - e.m_pos.x, -10, e.m_offset.z - e.m_pos.z};
      centre = {(e.m_pos.x + e.m_offset.x) * 0.5f, 0, (e.m_pos.z + e.m_offset.z) * 0.5f};
      facing = {2 * e.m_pos.x - e.m_offset.x, 0, 2 * e.m_pos.z - e.m_offset.z};
    } else {
      facing = e.m_pos;
    }
    EffectPrimitive* p = spawn(e, PRIM_ORBIT_SPRITE);
    if (!p) return;
    p->m_duration = 60;
    p->m_anchorOffset = anchor;
    p->m_radius = p->DistanceTo(centre.x, centre.z);
    if (!away) {
      facing.x += float(effectRand() % 7 - 3);
      facing.z += float(effectRand() % 7 - 3);
    }
    OrbitArc arc{60, 2, 2, roll, 0, 7, EffectRes::kParticle1};
    if (away) {
      arc.red = 160 + effectRand() % 81;
      arc.green = 160 + effectRand() % 81;
      arc.blue = 255;
      arc.size = 1.5f + 0.1f * float(effectRand() % 6);
    } else {
      arc.red = 160 + effectRand() % 81;
      arc.green = 255;
      arc.blue = 160 + effectRand() % 81;
      arc.size = 1.0f + 0.1f * float(effectRand() % 6);
    }
    orbitArcMotion(*p, arc, facing);
  }
}

}  // namespace

void ScriptedEffects::SpawnSakura(EffectObject& e) { SpawnPetals(e, kSakura); }
void ScriptedEffects::SpawnMapleLeaves(EffectObject& e) { SpawnPetals(e, kMapleLeaves); }

// Petals whirling up around the owner for 20 frames, with arrow sounds on frames 12 to 15.
void ScriptedEffects::PlayFirearrow2(EffectObject& e) {
  followOwner(e);
  if (e.m_frame >= 12 && e.m_frame <= 15) playWaveVariant(e, EffectRes::kWaveFireArrowVariants);
  if (e.m_frame < 0 || e.m_frame >= 20) return;
  EffectPrimitive* p = spawn(e, PRIM_FIRE_ARROW_SPRITE);
  if (!p) return;
  p->m_duration = e.m_duration;
  PrimitivePart& part = p->m_parts[0];
  part.m_height = 0.15f * float(2 + effectRand() % 3);
  p->m_size = float(22 + effectRand() % 6) / 70.0f;
  const int r = effectRand() % 360;
  part.m_offset = {e.m_pos.x + 8 * GetCos(r), e.m_pos.y, e.m_pos.z + 8 * GetSin(r)};
  randomAngles(part.m_param, 4);
  p->m_alpha = 250;
  SpriteParts(*p, EffectRes::kSakuraSprite, effectRand() % 3);
}

// Kind 0 a ghost, kinds 1 and 2 bats, one a frame for ten frames; each later one stays for a
// shorter time (m_param[1]), kind 2's first for 250.
void ScriptedEffects::PlayGhost(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame < 0 || e.m_frame >= 10) return;
  EffectPrimitive* p = SpriteHead(e, PRIM_GHOST_SPRITE, 1.5f);
  if (!p) return;
  PrimitivePart& part = p->m_parts[0];
  part.m_pos = e.m_pos;
  part.m_heading = 0;
  part.m_tilt = 0;
  part.m_texSlot = kind == 2 ? 2 : 1;
  part.m_param[1] = kind == 2 && e.m_frame == 0 ? 250.0f : float(3 * (10 - e.m_frame));
  part.m_colorMode = uint8_t(kind);
  part.m_size = 16;
  part.m_height = 4;
  p->m_alpha = 0;
  p->m_frameInterval = 2;
  p->m_renderFlags |= RF_OVERLAY;
  setSprite(*p, kind == 0 ? EffectRes::kGhostSprite : EffectRes::kBatSprite);
  p->SetAction(0, 16, 1);
  p->InitElements();
}

// One piece of the angel on frame 0 (the wings of kinds 1 and 11 again every third frame up to
// 18); the angel itself (kinds 0 and 10) gets two rings on frames 65 and 66.
void ScriptedEffects::SpawnAngelFeathers(EffectObject& e, int32_t kind, int32_t) {
  followOwner(e);
  const AngelRow* row = nullptr;
  for (const AngelRow& r : kAngelRows)
    if (r.kind == kind) row = &r;
  if (!row) return;
  const bool wings = kind == 1 || kind == 11;
  const bool now = e.m_frame == 0 || (wings && e.m_frame > 0 && e.m_frame <= 18 &&
                                      e.m_frame % 3 == 0);
  if (now) {
    if (EffectPrimitive* p = SpriteHead(e, PRIM_ANGEL, 1.0f)) {
      PrimitivePart& part = p->m_parts[0];
      part.m_pos = {e.m_pos.x, e.m_pos.y - (kind >= 10 ? 30.0f : 40.0f), e.m_pos.z};
      part.m_texSlot = uint8_t(kind);
      part.m_state = uint8_t(e.m_frame);
      p->m_alpha = 0;
      p->m_renderFlags = row->renderFlags;
      setSprite(*p, row->sprite);
      p->SetAction(0, 16, 1);
      p->InitElements();
      p->m_loop = 1;
      p->m_curAction = 0;
    }
  }
  if (kind == 0 || kind == 10) {
    if (e.m_frame == 65) AngelRing(e, 0);
    if (e.m_frame == 66) AngelRing(e, 45);
  }
}

void ScriptedEffects::PlayEffect378(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) ParticleArcs(e, true);
}

void ScriptedEffects::PlayEffect383(EffectObject& e) {
  followOwner(e);
  if (e.m_frame >= 0 && e.m_frame <= 4) ParticleArcs(e, false);
}
