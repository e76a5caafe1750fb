// LaunchSkillEffects: the further effects, waves and objects a skill's action starts. Most skills
// belong to one of five plain classes (rows {skill, effect}); the rest have steps of their own.
#include <algorithm>
#include <iterator>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/skill_effects.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/scripts/effect_names.h"

namespace {

struct SkillEffect {
  int16_t skill, effect;
};

// On the target, told the hit count.
constexpr SkillEffect kOnTargetCounted[] = {{14, 26}, {19, 31}, {20, 29}};
// On the user, aimed at the target's position.
constexpr SkillEffect kOnUserAimed[] = {
    {15, 27},   {17, 24},   {58, 150},  {77, 82},   {84, 93},   {86, 117},  {137, 123}, {152, 308},
    {160, 80},  {212, 275}, {230, 298}, {251, 249}, {263, 329}, {337, 494}, {341, 93},  {379, 361},
    {382, 388}, {394, 393}, {514, 623}, {519, 584}, {520, 645}, {542, 624}, {1004, 600}};
// On the target.
constexpr SkillEffect kOnTarget[] = {
    {21, 30},   {28, 320},  {149, 310}, {250, 246}, {253, 245}, {338, 245}, {344, 271}, {345, 272},
    {346, 270}, {365, 380}, {367, 365}, {381, 387}, {397, 339}, {400, 401}, {480, 520}, {485, 518},
    {501, 548}, {502, 648}, {503, 649}, {507, 644}, {512, 647}, {515, 643}, {518, 628}, {528, 632},
    {530, 630}, {534, 618}, {544, 633}, {672, 676}, {673, 677}};
// On the target, aimed at the target's position.
constexpr SkillEffect kOnTargetAimed[] = {{57, 70}, {90, 79}, {537, 619}};
// On the user.
constexpr SkillEffect kOnUser[] = {{153, 170}, {254, 226}, {339, 450}, {368, 366}, {398, 399},
                                   {399, 400}, {653, 666}, {659, 668}, {661, 409}, {665, 669},
                                   {669, 22},  {675, 214}, {676, 675}};

template <size_t N>
int32_t Lookup(const SkillEffect (&rows)[N], int32_t skill) {
  const auto* row = std::find_if(std::begin(rows), std::end(rows),
                                 [skill](const SkillEffect& r) { return r.skill == skill; });
  return row == std::end(rows) ? -1 : row->effect;
}

// The flying sprites of the arrow shower: speed, and the neighbour cells in their order.
constexpr float kShowerSpeed = 18.0f;
constexpr int kShowerCells[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                    {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};

// One launch on an actor (offset 0, angle 0); null while effects are off.
EffectObject* On(GameActor* actor, int32_t effectId) {
  return actor ? actor->LaunchEffect(effectId, {0, 0, 0}, 0) : nullptr;
}

// Message 14 with a point (no second point) and, for the effects that follow an actor, its
// exact game id.
void Aim(EffectObject* e, const vector3d& point, uint32_t gid = 0) {
  if (e) e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&point), 0, intptr_t(gid));
}

void Count(EffectObject* e, int32_t count) {
  if (e) e->SendMsg(nullptr, OM_SET_LEVEL, count, 0, 0);
}

// The point (0, the game id, 0) that the id-following effects read, with the id kept exactly.
void AimAtActor(EffectObject* e, const GameActor* target) {
  Aim(e, {0, float(target->m_gid), 0}, target->m_gid);
}

void WaveAtListener(EffectRes wave) {
  actor_link::PlayWave(EffectResName(wave), 0, 0, 0, 250, 40, 1.0f);
}

void ArrowShower(const GameActor* user, const GameActor* target) {
  effect_link::AddSpriteObject(user->m_pos, target->m_pos, kShowerSpeed);
  int32_t cx = 0, cy = 0;
  if (!effect_link::WorldToCell(target->m_pos.x, target->m_pos.z, &cx, &cy)) return;
  for (const auto& d : kShowerCells) {
    float x = 0, z = 0;
    if (!effect_link::CellToWorld(cx + d[0], cy + d[1], &x, &z)) continue;
    float y = target->m_pos.y;
    actor_link::AltitudeHeight(x, z, &y);
    effect_link::AddSpriteObject(user->m_pos, {x, y, z}, kShowerSpeed);
  }
}

// The skills with steps of their own; false for a skill that has none.
bool SpecialSteps(int32_t skill, int32_t count, GameActor* user, GameActor* target) {
  switch (skill) {
    case 47:
      ArrowShower(user, target);
      return true;
    case 56: {
      EffectObject* e = On(user, 148);
      Count(e, count);
      Aim(e, user->m_pos);
      return true;
    }
    case 59:
      Aim(On(user, 80), target->m_pos);
      Aim(On(user, 151), user->m_pos);
      return true;
    case 62:
      Aim(On(user, 149), user->m_pos);
      return true;
    case 136:
      Aim(On(user, 121), target->m_pos);
      Aim(On(user, 143), user->m_pos);
      return true;
    case 219:
      Aim(On(actor_link::LocalPlayer(), 227), user->m_pos);
      return true;
    case 266:
      Aim(On(user, 264), target->m_pos);
      Aim(On(user, 267), target->m_pos);
      return true;
    case 267: {
      EffectObject* e = On(user, 265);
      Aim(e, target->m_pos);
      Count(e, count);
      return true;
    }
    case 271:
      effect_link::Shake(0);
      WaveAtListener(EffectRes::kWaveFistShake);
      On(target, 266);
      return true;
    case 415:
      On(target, 413);
      On(target, 431);
      return true;
    case 417:
      On(target, 466);
      On(target, 429);
      return true;
    case 419:
      On(target, 415);
      Aim(On(target, 430), user->m_pos);
      return true;
    case 421:
      On(user, 457);
      Aim(On(user, 439), target->m_pos);
      On(target, 458);
      return true;
    case 467:
      Aim(On(user, 547), target->m_pos);
      On(target, 550);
      return true;
    case 468:
      Aim(On(user, 555), target->m_pos);
      On(target, 429);
      return true;
    case 469:
      On(target, 425);
      AimAtActor(On(user, 553), target);
      On(target, 431);
      On(target, 554);
      return true;
    case 490:
      effect_link::AddDisplayObject(target->m_pos, 537, 100, 0);
      return true;
    case 523:
    case 524:
    case 525:
    case 526: {
      EffectObject* e = On(user, 613 + (skill - 523));
      Aim(e, target->m_pos);
      if (e) WaveAtListener(EffectRes::kWaveNinjaThrow);
      return true;
    }
    case 540: {
      EffectObject* e = On(user, 621);
      AimAtActor(e, target);
      Count(e, count);
      return true;
    }
    case 654:
      WaveAtListener(EffectRes::kWaveFireWall);
      return true;
    case 666:
      WaveAtListener(EffectRes::kWaveStoneCurse);
      return true;
    case 667:
      WaveAtListener(EffectRes::kWaveWideConfuse);
      On(user, 670);
      return true;
    case 668:
      WaveAtListener(EffectRes::kWaveWideSleep);
      return true;
    case 674:
      Aim(On(actor_link::LocalPlayer(), 227), target->m_pos);
      return true;
    case 8009:
      On(target, count == 1 ? 565 : count == 2 ? 566 : 567);
      return true;
    case 8012:
      On(target, 567);
      On(target, 425);
      return true;
    default:
      return false;
  }
}

}  // namespace

void LaunchSkillEffects(int32_t skill, int32_t count, GameActor* user, GameActor* target) {
  if (!user || !target) return;
  if (int32_t id = Lookup(kOnTargetCounted, skill); id >= 0) return Count(On(target, id), count);
  if (int32_t id = Lookup(kOnUserAimed, skill); id >= 0) return Aim(On(user, id), target->m_pos);
  if (int32_t id = Lookup(kOnTarget, skill); id >= 0) return (void)On(target, id);
  if (int32_t id = Lookup(kOnTargetAimed, skill); id >= 0)
    return Aim(On(target, id), target->m_pos);
  if (int32_t id = Lookup(kOnUser, skill); id >= 0) return (void)On(user, id);
  SpecialSteps(skill, count, user, target);
}
