// The game packets of skill casting: a cast announced (the caster's casting state, effect and
// bar, the target's lock-on, the ground marker of a cast aimed at a cell, the skill-specific
// motions) and a cast cancelled.
//
// Layouts (little-endian): 0x013e (24): caster 2, target 6 (0: a cell), cell x 10, cell y 12
// (16-bit), skill 14 (16-bit), element 16, cast time in ms 20 (32-bit). 0x01b9 (6): caster 2.
#include <cstdint>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/game_actor.h"
#include "actor/skill_effects.h"
#include "effect/effect_object.h"
#include "effect/target_marker_object.h"
#include "game/game_mode.h"
#include "game/packets/skill_use_cues.h"
#include "game/requests/request_messages.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/skill_tables.h"
#include "world/world.h"

namespace {

// What the ground marker takes: the caster, the cell, when it goes and the skill.

constexpr int32_t kLockOnEffect = 60;
constexpr int32_t kFireBottleSkill = 490, kFireBottleEffect = 539;
constexpr int32_t kWindWalkSkill = 401, kWindWalkEffect = 402;
constexpr int32_t kMotionSpeedSkill = 193;
constexpr int32_t kCompanionObjectKind = 9;

// The charge casts: the caster holds its pose instead of showing an effect and a bar.
bool IsChargeCast(int32_t skillId) { return skillId == 57 || skillId == 62; }

// Support skills on a mercenary or companion outside PvP keep the caster's own target.
bool KeepsCasterTarget(const GameActor* target, int32_t skillId, const World* world) {
  const bool companion =
      IsMercenaryBodyJob(target->GetJob()) || target->m_objectType == kCompanionObjectKind;
  const bool pvp = world && (world->m_mapFlags[World::kMapFlagPvp] != 0 ||
                             world->m_mapFlags[World::kMapFlagA] != 0);
  return companion && IsSupportSkill(skillId) && !pvp;
}

}  // namespace

void GameMode::OnNotifySkillCast(PacketView packet) {
  uint32_t sourceId = 0, targetId = 0, property = 0, castTime = 0;
  int16_t cellX = 0, cellY = 0;
  uint16_t skillId = 0;
  if (!packet.U32(2, sourceId) || !packet.U32(6, targetId) || !packet.I16(10, cellX) ||
      !packet.I16(12, cellY) || !packet.U16(14, skillId) || !packet.U32(16, property) ||
      !packet.U32(20, castTime))
    return;
  GameActor* caster = FindActorOrPlayer(sourceId);
  if (!caster) return;
  const bool inWorld = caster != (m_world ? m_world->m_player : nullptr);
  const uint32_t now = plat::TimeMs();
  int32_t effectId = 0, state = 0;
  GetSkillCastEffect(skillId, &effectId, &state, int32_t(property), caster->GetJob());
  caster->SetState(state);
  if (IsChargeCast(skillId)) {
    caster->m_isMotionFrozen = 1;
    caster->m_freezeMotionUntil = now + castTime;
  } else {
    caster->SendMsg(nullptr, OM_EFFECT1_START, effectId, castTime >> 4, 0);
    caster->SendMsg(nullptr, OM_CAST_BEGIN, castTime, 0, 0);
    if (IsMonsterActor(caster)) {
      if (SetMonsterSkillAction(caster, inWorld, skillId) && skillId == kMotionSpeedSkill)
        caster->m_motionSpeed = float(castTime / 300);
    } else {
      SendMsg(MM_SKILL_SHOUT, skillId, reinterpret_cast<intptr_t>(caster),
              skill_cues::ShoutsTarget(skillId) ? intptr_t(targetId) : 0);
    }
  }
  if (targetId != 0) {
    GameActor* target = FindActorOrPlayer(targetId);
    if (target && target != caster) {
      if (!KeepsCasterTarget(target, skillId, m_world))
        caster->SendMsg(nullptr, OM_SET_TARGET, intptr_t(targetId), 0, 0);
      caster->FaceTo(target->m_pos.x, target->m_pos.z);
      target->SendMsg(nullptr, OM_EFFECT2_START, kLockOnEffect, castTime >> 4, 0);
      if (skillId == kFireBottleSkill) {
        if (EffectObject* e = caster->LaunchEffect(kFireBottleEffect, {0, 0, 0}, 0))
          e->SendMsg(caster, OM_PLACE, reinterpret_cast<intptr_t>(&target->m_pos), 0, 0);
      }
    }
  } else {
    float wx = 0, wz = 0;
    if (CellToWorld(cellX, cellY, &wx, &wz)) caster->FaceTo(wx, wz);
    if (WorldObject* marker = m_objectMakers.targetMarker ? m_objectMakers.targetMarker()
                                                          : new TargetMarkerObject()) {
      marker->SendMsg(nullptr, TargetMarkerObject::OM_SET_ID, intptr_t(sourceId), 0, 0);
      marker->SendMsg(nullptr, OM_PLACE, cellX, cellY, 0);
      marker->SendMsg(nullptr, TargetMarkerObject::OM_SET_END_TIME, intptr_t(now + castTime), 0, 0);
      marker->SendMsg(nullptr, TargetMarkerObject::OM_SET_UNIT_DATA, skillId, 0, 0);
      m_world->AddObject(marker);
    }
  }
  switch (skillId) {
    case 261:
    case 1015:
      caster->SetMotion(96, 0, 0, 96, 0, false, 0, false);
      break;
    case 268:
      caster->SetMotion(96, 0, 0, 96, 0, true, castTime + 1000, false);
      break;
    case kWindWalkSkill:
      caster->SetMotion(96, 0, 0, 96, 0, false, 0, false);
      caster->LaunchEffect(kWindWalkEffect, {0, 0, 0}, 0);
      break;
    default:
      break;
  }
}

void GameMode::OnCastCancel(PacketView packet) {
  uint32_t actorId = 0;
  if (!packet.U32(2, actorId)) return;
  GameActor* caster = FindActorOrPlayer(actorId);
  if (!caster) return;
  caster->SendMsg(nullptr, OM_EFFECT1_STOP, 0, 0, 0);
  caster->SendMsg(nullptr, OM_EFFECT2_STOP, 0, 0, 0);
  caster->SendMsg(nullptr, OM_CAST_END, 0, 0, 0);
}
