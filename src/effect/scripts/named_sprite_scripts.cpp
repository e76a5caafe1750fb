// The named sprite effects: one animated sprite over the owner for many item, monster-skill and
// event effects, picked by a kind from a table of rows (sprite, frame interval, anchor, flags,
// wave and how the action is chosen), and the five event sprites with their fixed sound.
#include <cmath>
#include <iterator>

#include "effect/effect_dispatch.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// How a row chooses its sprite's action.
struct ActionRule {
  enum Kind : uint8_t { kNone, kFixed, kRandomParity, kByDirection } kind = kNone;
  int8_t value[4] = {0, 0, 0, 0};  // fixed: [0]; parity: even, odd; direction: per quarter
};
constexpr ActionRule kNoAction{};
constexpr ActionRule kAction0{ActionRule::kFixed, {0}};
constexpr ActionRule Parity(int8_t even, int8_t odd) {
  return {ActionRule::kRandomParity, {even, odd}};
}
constexpr ActionRule ByDirection(int8_t a, int8_t b, int8_t c, int8_t d) {
  return {ActionRule::kByDirection, {a, b, c, d}};
}

constexpr int16_t kKeep = -1;     // the field keeps the value every sprite starts with
constexpr float kKeepAnchor = 1;  // the anchor keeps its 0

struct NamedSpriteRow {
  int32_t effectId;  // the effect that plays the kind (for readers; the dispatch passes the kind)
  EffectRes name;
  int8_t interval;
  int8_t intervalRandom;  // added: rand % this, when above 0
  float anchorY;          // kKeepAnchor: 0
  int16_t renderFlags;    // assigned unless kKeep
  int16_t loop;           // assigned unless kKeep
  int16_t alpha;          // assigned unless kKeep
  EffectRes wave;         // EffectRes::kCount: none
  bool waveAtListener;    // played at the listener after the action, else at the effect first
  ActionRule action;
  int16_t flags = kKeep;  // assigned unless kKeep
};

using Res = EffectRes;
constexpr Res kNoWave = Res::kCount;
constexpr NamedSpriteRow SpriteRow(int32_t id, int kind, int8_t interval, ActionRule action = kNoAction,
                             float anchorY = kKeepAnchor, int16_t renderFlags = kKeep,
                             int16_t loop = kKeep) {
  return {id,          Res(int(Res::kNamedSprite0) + kind), interval, 0, anchorY, renderFlags, loop,
          kKeep,       kNoWave,
          false,       action};
}
constexpr NamedSpriteRow WithWave(NamedSpriteRow row, Res wave, bool atListener) {
  row.wave = wave;
  row.waveAtListener = atListener;
  return row;
}
constexpr NamedSpriteRow Sphere(int32_t id, int kind) {
  return SpriteRow(id, kind, 2, kAction0, -1.0f, 1);
}
constexpr NamedSpriteRow Fireworks(int32_t id, int kind) {
  return WithWave(SpriteRow(id, kind, 4, kAction0), Res::kWaveItemFireworks, true);
}
constexpr NamedSpriteRow FireHit() {
  NamedSpriteRow row = WithWave(SpriteRow(583, 7, 3), Res::kWaveFireHit, false);
  row.flags = 0;
  row.alpha = 220;
  return row;
}
constexpr NamedSpriteRow FlameFormation() {
  NamedSpriteRow row = SpriteRow(634, 19, 3, kAction0, -1.0f, 1, 1);
  row.intervalRandom = 5;
  return row;
}

constexpr NamedSpriteRow kNamedSprites[] = {
    SpriteRow(570, 0, 2),
    WithWave(SpriteRow(571, 1, 2), Res::kWaveBloodLust, false),
    SpriteRow(576, 2, 2),
    SpriteRow(577, 3, 2),
    SpriteRow(578, 4, 2),
    SpriteRow(579, 5, 2),
    SpriteRow(580, 6, 2),
    FireHit(),
    SpriteRow(584, 8, 4, ByDirection(0, 3, 2, 1)),
    SpriteRow(585, 9, 4),
    SpriteRow(586, 10, 4),
    SpriteRow(587, 11, 4),
    SpriteRow(588, 12, 4),
    SpriteRow(589, 13, 4),
    SpriteRow(612, 14, 2),
    SpriteRow(630, 15, 4, Parity(4, 0)),
    SpriteRow(631, 16, 6, kAction0, -6.0f, 1),
    SpriteRow(632, 17, 4, Parity(2, 0)),
    SpriteRow(633, 18, 2, kAction0, -6.0f),
    FlameFormation(),
    SpriteRow(637, 20, 4, kAction0),
    Sphere(638, 21),
    Sphere(639, 22),
    Sphere(640, 23),
    Sphere(641, 24),
    Sphere(642, 25),
    SpriteRow(643, 26, 4, kAction0),
    SpriteRow(644, 27, 2, kAction0),
    SpriteRow(645, 28, 4, ByDirection(0, 6, 4, 2)),
    SpriteRow(647, 29, 2, kAction0),
    SpriteRow(648, 30, 2, kAction0),
    SpriteRow(666, 31, 4, kAction0),
    Fireworks(682, 32),
    Fireworks(683, 33),
    Fireworks(684, 34),
    Fireworks(685, 35),
    Fireworks(686, 36),
    SpriteRow(707, 37, 4, kAction0),
};
static_assert(std::size(kNamedSprites) == 38);

// The sprite primitive both routines start from: it plays its action once.
EffectPrimitive* SpriteOnce(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return nullptr;
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = 0;
  p->m_flags |= 0x200;  // each layer in its own colour
  p->m_frameInterval = 2;
  p->m_loop = 0;
  return p;
}

void PlayRowWave(const EffectObject& e, Res wave, bool atListener) {
  effect_dispatch::PlayStepWave(e, EffectResName(wave), 0, atListener);
}

}  // namespace

void ScriptedEffects::PlayNamedSprite(EffectObject& e, int32_t kind) {
  followOwner(e);
  const int32_t spawnFrame = kind == 30 ? 30 : 0;
  if (e.m_frame == 99999998) e.m_frame = 0;
  if (e.m_frame != spawnFrame) return;
  EffectPrimitive* p = SpriteOnce(e);
  if (!p) return;
  p->m_renderFlags |= 0x200;
  if (kind < 0 || kind >= int32_t(std::size(kNamedSprites))) {
    p->InitElements();
    return;
  }
  const NamedSpriteRow& row = kNamedSprites[kind];
  setSprite(*p, row.name);
  p->m_frameInterval = row.interval;
  if (row.intervalRandom > 0) p->m_frameInterval += effectRand() % row.intervalRandom;
  if (row.wave != kNoWave && !row.waveAtListener) PlayRowWave(e, row.wave, false);
  if (row.flags != kKeep) p->m_flags = uint32_t(row.flags);
  if (row.alpha != kKeep) p->m_alpha = row.alpha;
  if (row.anchorY != kKeepAnchor) p->m_anchorOffset.y = row.anchorY;
  if (row.renderFlags != kKeep) p->m_renderFlags = row.renderFlags;
  if (row.loop != kKeep) p->m_loop = uint8_t(row.loop);
  switch (row.action.kind) {
    case ActionRule::kFixed:
      p->SetAction(row.action.value[0], 16, 1);
      break;
    case ActionRule::kRandomParity:
      p->SetAction(row.action.value[effectRand() % 2 == 0 ? 0 : 1], 16, 1);
      break;
    case ActionRule::kByDirection:
      // From the target toward the effect, as the camera sees it.
      p->SetAction(actionByQuarter(headingInView(e.m_pos.x - e.m_offset.x,
                                                 e.m_pos.z - e.m_offset.z),
                                   row.action.value),
                   16, 1);
      break;
    case ActionRule::kNone:
      break;
  }
  if (row.wave != kNoWave && row.waveAtListener) PlayRowWave(e, row.wave, true);
  p->InitElements();
}

void ScriptedEffects::PlayEventSprites(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  PlayRowWave(e, Res::kWaveVallentine, false);
  EffectPrimitive* p = SpriteOnce(e);
  if (!p) return;
  switch (kind) {
    case 2:
      setSprite(*p, Res::kVallentine05Sprite);
      p->SetAction(0, 16, 1);
      break;
    case 3:
      setSprite(*p, Res::kFastSprite);
      p->m_frameInterval = 4;
      p->SetAction(0, 16, 1);
      break;
    case 4:
      p->m_renderFlags |= 0x200;
      setSprite(*p, Res::kQf2EffectSprite);
      p->m_frameInterval = 4;
      p->SetAction(0, 16, 1);
      break;
    default:
      setSprite(*p, Res::kVallentineSprite);
      p->SetAction(kind, 16, 1);
      break;
  }
  p->InitElements();
}
