// GameActor: the results of actions. The acting side (attacks, skills on a target or a cell)
// turns, plays its motion and queues a HitNotice on the target for every hit, due when its own
// animation reaches the hit frame; the struck side shows the hit when the notice falls due: flash,
// sound, effects, digits and the flinch. Also the floating digits and the monsters' projectiles.
#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/skill_effects.h"
#include "effect/effect_object.h"
#include "engine/text_drawer.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"
#include "session/tables/skill_tables.h"

namespace {

// The second weapon's timing derives from it too: half of it, 100 ms, and seven quarters of it,
// 350 ms.
constexpr uint32_t kHitInterval = 200;  // ms between the hits of a multi-hit
// ShowHit splits on 1.0, so a delay of 144 ms gives 0.5 and changes the motion speed, while 576 ms
// gives 2.0 and goes to the loop limit.
constexpr float kPerDamageDelay = 0.0034722222f;  // 1 / 288: damage delay to motion factor
// A critical hit's number: shown once, in the large digits, orange.
constexpr int32_t kCriticalKind = 16;
constexpr uint32_t kCriticalColour = 0xFFFF8000u;

bool InList(int32_t v, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

bool IsOwnAccount(uint32_t id) { return id == uint32_t(g_session.m_accountId); }

// Due times are on the wrapping millisecond clock, kept in the notice's signed field.
int32_t LaterBy(int32_t due, uint32_t ms) { return int32_t(uint32_t(due) + ms); }

// A running total held within the 32-bit field.
int32_t SumOf(int32_t a, int32_t b) {
  // The sum is formed in 64 bits, since overflowing a signed 32-bit addition is undefined;
  // 2,000,000,000 twice stays at 2,147,483,647.
  return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

// Messages carry plain integers, so records travel as addresses. Most point at a local of the
// sender that is changed or gone after SendMsg, so a receiver has to copy what it wants to keep.
intptr_t ActionArg(const void* p) { return reinterpret_cast<intptr_t>(p); }

// Sends an effect its level (message 44) with up to two values.
void EffectLevel(WorldObject* effect, intptr_t level, intptr_t b = 0, intptr_t c = 0) {
  // The null test lets callers hand over LaunchEffect's result directly.
  if (effect) effect->SendMsg(nullptr, OM_EFFECT_LEVEL, level, b, c);
}

void ListenerSound(const char* name) {
  actor_link::PlayWave(name, 0, 0, 0, 250, 40, 1.0f);
}

void UnknownActionType(int32_t type) { DebugTrace("Unknown Action Type == %d", type); }

}  // namespace

// ---- the acting side ----

GameActor* GameActor::FindActionTarget(int32_t targetId, vector3d* point) {
  // The id is stored even when nothing is found below, and before the callers have checked the
  // action type.
  m_targetGid = targetId;
  // The local player has its own accessor, so the own account id is tested before the general
  // look-up; skill units are tried last.
  GameActor* target = IsOwnAccount(uint32_t(targetId)) ? actor_link::LocalPlayer()
                                                         : actor_link::FindActor(uint32_t(targetId));
  if (!target) target = actor_link::FindSkillUnit(uint32_t(targetId));
  if (target) {
    *point = target->m_pos;
  } else {
    // With the actor at x = 10 and the player at x = 4 the point is x = 16, so the actor faces
    // away from the player. Without a player position the point is the actor's own.
    vector3d player{0, 0, 0};
    if (!actor_link::LocalPlayerPos(&player)) player = m_pos;
    *point = {2 * m_pos.x - player.x, 2 * m_pos.y - player.y, 2 * m_pos.z - player.z};
  }
  return target;
}

int32_t GameActor::HitDelay() const {
  // Without a hit frame (-1, or -2 for an action without frames) the hit falls due at once.
  return std::max(0, int32_t(m_attackFrame * m_motionSpeed * 24.0f));
}

// Resolves the target, starts the attack motion, then works out when that motion strikes and
// queues one notice per hit on the target. The target shows nothing here; ShowHit does that when a
// notice falls due.
void GameActor::ProcessAction(WorldObject* /*sender*/, const ActorActionRecord& r) {
  vector3d point;
  GameActor* target = FindActionTarget(r.targetId, &point);
  const bool multi = r.actionType == 8 || r.actionType == 9;
  // The range check also keeps the division below away from zero. The division drops the
  // remainder: 100 damage over 3 hits is 33 each, and the running total ends at 99.
  const int32_t count = (r.count >= 1 && r.count <= 36 && multi) ? r.count : 1;
  const int32_t perHit = r.damage / count;
  switch (r.actionType) {
    // Types 1 to 3 only change the pose and return before any speed, heading or hit is touched.
    case 1:
      SetState(AS_PICKUP);
      return;
    case 2:
      SetState(AS_SIT);
      return;
    case 3:
      SetState(AS_STAND);
      return;
    case 0:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
      break;
    default:
      UnknownActionType(r.actionType);
      return;
  }
  // The flag is cleared here, so the effect accompanies one attack for each time it is set.
  if (m_stateActionSet) {
    // The extra effect of the attack after a cast pose.
    if (WorldObject* e = LaunchEffect(131, {0, 0, 0}, 0)) e->SendMsg(this, OM_ATTACH, 0, 0, 0);
    m_stateActionSet = 0;
  }
  // The speed has to be in place before HitDelay reads it further down.
  SetAttackSpeed(r.attackDelay);
  // An action aimed at the actor itself plays no attack motion, and its notice gets effectId2 -2,
  // which makes ShowHit skip the flash and the sound.
  const bool self = uint32_t(r.targetId) == m_gid;
  if (!self) SetState(AS_ATTACK);
  FaceTo(point.x, point.z);
  int32_t delay = HitDelay();
  const int32_t job = GetJob();
  // These jobs strike later than their hit frame. The three lists do not overlap, so at most one
  // addition applies.
  if (job == 1016 || job == 1420) delay += 192;
  if (job == 1285 || job == 1830) delay += 912;
  if (job == 1286 || job == 1829 || job == 1287) delay += 408;
  // Types 0 and 8 keep the plain hit message.
  int32_t message = OM_HIT;
  if (r.actionType == 4 || r.actionType == 9) message = OM_HIT_NO_FLINCH;
  if (r.actionType == 10) message = OM_HIT_YELLOW;
  if (r.actionType == 11) message = OM_HIT_ZERO;
  // The turn and the motion above still happen without a target; only the notices need one.
  if (!target) return;
  HitNotice n;
  n.messageId = message;
  n.damage = perHit;
  // The addition is unsigned so that it may wrap with the clock; TimeReached compares by
  // difference and copes with that.
  n.dueTime = int32_t(plat::TimeMs() + uint32_t(delay));
  n.attackerId = int32_t(m_gid);
  n.slideX = r.slideX;
  n.slideY = r.slideY;
  n.effectId = r.actionType == 10 ? 1 : -1;
  n.effectId2 = self ? -2 : (job >= 4046 && job <= 4048 ? 434 : 0);
  n.value2 = 1;
  n.motionFactor = float(r.damageDelay) * kPerDamageDelay;
  // The argument after the record is the running total, sent as 0 when there is only a single hit.
  target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), count == 1 ? 0 : perHit, 0);
  // Kept apart because n.dueTime is overwritten, while both second-weapon times count from the
  // first hit.
  const uint32_t firstDue = uint32_t(n.dueTime);
  int32_t total = perHit;
  // With a count of 2 and the first hit due at T, the notices fall due at T, T + 100 and T + 350,
  // the last one carrying damage2. Jobs 1000 to 4000 skip this and use the plain sequence below.
  if (r.damage2 != 0 && (job < 1000 || job > 4000)) {
    // The second weapon strikes between the hits of the first.
    for (int32_t i = 1; i < count; ++i) {
      total = SumOf(total, perHit);
      n.dueTime = int32_t(firstDue + kHitInterval / 2);
      target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), total, 0);
    }
    n.messageId = message;
    n.damage = r.damage2;
    n.dueTime = int32_t(firstDue + kHitInterval * 7 / 4);
    target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), count == 1 ? 0 : SumOf(total, r.damage2), 0);
    return;
  }
  // Three hits of 50 fall due at T, T + 200 and T + 400; the totals sent with them are 50, 100 and
  // 150.
  for (int32_t i = 1; i < count; ++i) {
    n.dueTime = LaterBy(n.dueTime, kHitInterval);
    total = SumOf(total, perHit);
    target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), total, 0);
  }
}

// Follows the same course as ProcessAction, with effects, messages and own motions chosen by skill
// id. The steps before the target check run for a missing target too; everything after it uses the
// target freely.
void GameActor::ProcessSkillAction(WorldObject* /*sender*/, const ActorSkillRecord& r) {
  const int32_t skill = r.skillId;
  int32_t count = (r.count >= 1 && r.count <= 36) ? r.count : 1;
  // Skill 56 takes its hit count as the level, read before the count is cut to 1 for types other
  // than 8 and 9.
  const int32_t level = skill == 56 ? count : r.level;
  const int32_t perHit = r.damage / count;
  int32_t type = r.actionType;
  if (type != 8 && type != 9) count = 1;
  vector3d point;
  GameActor* target = FindActionTarget(r.targetId, &point);
  // The falcon is sent off before the action type is looked at, so it flies whichever type the
  // record has.
  if (target && (skill == 129 || skill == 381) && m_displaySlots[DS_FALCON])
    m_displaySlots[DS_FALCON]->SendMsg(this, OM_FLY_TO, ActionArg(&target->m_pos), 0, 0);
  const uint32_t now = plat::TimeMs();
  const float factor = float(r.damageDelay) * kPerDamageDelay;
  // The short path: one tinted hit with no state change, turn or effect from the acting side.
  // HitDelay therefore works from the speed and hit frame the actor already has. The four listed
  // skills take the full path instead.
  if (type == 5 && target && !InList(skill, {11, 47, 273, 413})) {
    HitNotice n;
    n.messageId = OM_HIT_TINTED;
    n.damage = perHit;
    n.dueTime = int32_t(now + uint32_t(HitDelay()));
    n.attackerId = int32_t(m_gid);
    n.slideX = r.slideX;
    n.slideY = r.slideY;
    n.effectId = n.effectId2 = -1;
    n.value2 = level;
    n.motionFactor = factor;
    target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), 0, 0);
    return;
  }
  // Type 5 is still accepted, because the four skills excluded above arrive here with it.
  if (type != 4 && type != 5 && type != 6 && type != 8 && type != 9) {
    UnknownActionType(type);
    return;
  }
  // State 7 is AS_ATTACK_STANDING; both values are defaults that GetSkillUseEffect may replace.
  int32_t useEffect = 16, useState = 7;
  GetSkillUseEffect(skill, &useEffect, &useState);
  SetAttackSpeed(r.attackDelay);
  // These skills keep the current state; all of them but 143 start a motion of their own in the
  // switch below.
  if (!InList(skill, {143, 263, 271, 272, 273, 371})) SetState(useState);
  if (ShowsSkillUseEffect(skill)) EffectLevel(LaunchEffect(useEffect, {0, 0, 0}, 0), count);
  // The target may still be null at this point.
  LaunchSkillEffects(skill, count, this, target);
  FaceTo(point.x, point.z);
  int32_t delay = HitDelay();
  const int32_t job = GetJob();
  if (job == 1016 || job == 1420) delay += 192;
  // The switch and the loop below dereference the target without testing it, so this return must
  // stay ahead of them.
  if (!target) return;
  if (WorldObject* e = LaunchEffect(g_session.GetSkillEffectA(skill), {0, 0, 0}, 0)) {
    EffectLevel(e, count);
    e->SendMsg(this, OM_PLACE, ActionArg(&target->m_pos), 0, 0);
  }
  int32_t hitEffect = g_session.GetSkillEffectB(skill);
  // Levels 2 to 5 select 187 to 190, so level 3 gives 188; other levels keep 186.
  if (hitEffect == 186 && level >= 2 && level <= 5) hitEffect = 185 + level;
  // Later lines override earlier ones, so their order matters: skill 467 first gets -1 from the
  // 411-472 range and then 549 from its own line.
  int32_t onTarget = 0;
  if ((skill >= 411 && skill <= 472) || skill >= 493) onTarget = -1;
  if (InList(skill, {7, 17, 19})) onTarget = 49;
  if (skill == 14 || skill == 15) onTarget = 51;
  if (skill == 20) onTarget = 52;
  if (skill == 90 || skill == 91) onTarget = 147;
  if (skill == 54 && perHit != 0) {
    onTarget = 152;
    hitEffect = -1;
  }
  if ((skill >= 56 && skill <= 59) || skill == 129 || (skill >= 184 && skill <= 189) ||
      InList(skill, {347, 397, 654}))
    onTarget = -1;
  if (skill == 136) onTarget = 0;
  if (skill == 190) onTarget = 180;
  if (skill == 467 || skill == 468) onTarget = 549;
  // The type test above lets no 10 through, so this is the only way to the yellow message here. It
  // also ends the method at the multi-hit check, leaving skill 170 with a single notice.
  if (skill == 170) type = 10;
  int32_t message = OM_HIT_TINTED;
  if (type == 4 || type == 9) message = OM_HIT_NO_FLINCH;
  if (type == 6) message = OM_HIT_TINTED2;
  if (type == 10) message = OM_HIT_YELLOW;
  HitNotice n;
  n.messageId = message;
  n.damage = perHit;
  n.dueTime = int32_t(now + uint32_t(delay) + (skill == 77 ? 500u : 0u));
  n.attackerId = int32_t(m_gid);
  n.slideX = r.slideX;
  n.slideY = r.slideY;
  n.effectId = onTarget;
  n.effectId2 = hitEffect;
  n.value2 = level;
  n.motionFactor = factor;
  // The extra 300 ms also moves the later hits, as each due time is built on the one before.
  if (skill == 415 || skill == 417) {
    n.dueTime = LaterBy(n.dueTime, 300);
    target->SendMsg(this, OM_QUEUE_HIT_TOTAL, ActionArg(&n), perHit, 0);
  } else if (InList(skill, {413, 419, 421})) {
    target->SendMsg(this, OM_QUEUE_HIT_TOTAL, ActionArg(&n), perHit, 0);
  } else if (skill == 273 || skill == 371) {
    target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), perHit, 0);
  } else {
    target->SendMsg(this, OM_QUEUE_HIT, ActionArg(&n), count == 1 ? 0 : perHit, 0);
  }
  // The second effect belongs to the first hit alone; the following hits start from -1.
  n.effectId2 = -1;

  // The acting actor's own motion of some skills.
  const uint32_t actorDelay = uint32_t(g_session.GetActorDelay(int32_t(m_gid)));
  const vector3d none{0, 0, 0};
  switch (skill) {
    case 263:
      SetMotionTickDiv(4);
      SetMotion(88, 0, 7, 88, 7, true, actorDelay, false);
      break;
    case 266:
    case 267:
      SetMotionTickDiv(10);
      SetMotion(96, 3, 4, 96, 4, true, 1100, false);
      break;
    case 271:
      SetMotionTickDiv(4);
      SetMotion(88, 0, 7, 88, 7, true, 3500, false);
      m_isSliding = 1;
      break;
    case 272:
      SetMotion(96, 5, 5, 96, 5, true, actorDelay, false);
      target->LaunchEffect(262, none, 0);
      target->LaunchEffect(273, none, 0);
      LaunchEffect(263, none, 0);
      break;
    case 273:
      SetMotionTickDiv(6);
      SetMotion(96, 1, 2, 96, 2, true, actorDelay, false);
      if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(135, 0, 0, 0);
      ListenerSound(Korean("effect\\mon_맹룡과강.wav"));
      LaunchEffect(263, none, 0);
      LaunchEffect(330, none, 0);
      break;
    case 370:
      SetMotion(96, 3, 4, 96, 4, true, 1, false);
      if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(135, 0, 0, 0);
      ListenerSound(Korean("effect\\맹호경파산.wav"));
      target->LaunchEffect(376, none, 0);
      break;
    case 371:
      SetMotionTickDiv(6);
      SetMotion(96, 4, 4, 96, 4, true, actorDelay, false);
      if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(135, 0, 0, 0);
      LaunchEffect(377, none, 0);
      LaunchEffect(263, none, 0);
      break;
    case 372:
      LaunchEffect(263, none, 0);
      if (WorldObject* e = LaunchEffect(512, none, 0))
        e->SendMsg(this, OM_PLACE, ActionArg(&target->m_pos), 0, 0);
      break;
    default:
      break;
  }

  // Only types 8 and 9 with more than one hit go on; the first hit is already queued.
  if ((type != 8 && type != 9) || count <= 1) return;
  int32_t total = perHit;
  const bool toTotal2 = InList(skill, {413, 415, 417, 419, 421});
  for (int32_t i = 0; i < count - 1; ++i) {
    // Skill 56 spaces its hits 280 ms apart, so three hits fall due at T, T + 280 and T + 560;
    // other skills use 200 ms.
    n.dueTime = LaterBy(n.dueTime, kHitInterval + (skill == 56 ? 80 : 0));
    total = SumOf(total, perHit);
    n.effectId2 = -1;
    // The pose notice goes into the acting actor's own queue with the hit's due time, so its
    // motion repeats in step with the hits. Code 122 makes ShowHit turn the struck actor by 90
    // degrees. As i = 0 is the second hit, effect 1 starts with the eighth.
    if (skill == 136) {
      n.effectId2 = 122;
      HitNotice pose = n;
      pose.messageId = OM_ATTACK_POSE;
      m_timedMsgs.push_back(pose);
      if (i >= 6) n.effectId = 1;
    } else if (skill == 272) {
      n.effectId2 = 122;
    } else if (skill == 372 || skill == 394) {
      // The queue stores a copy, so changing n for the next hit leaves this pose alone.
      HitNotice pose = n;
      pose.messageId = OM_ATTACK_POSE;
      m_timedMsgs.push_back(pose);
    }
    n.messageId = message;
    target->SendMsg(this, toTotal2 ? OM_QUEUE_HIT_TOTAL2 : OM_QUEUE_HIT, ActionArg(&n), total, 0);
  }
}

// Turns the actor to the cell and sets its state, then follows one of two routes: skills in the
// table place an effect on the ground and return, a few others get a sound, effect or slide from
// the switch.
void GameActor::ProcessGroundSkill(WorldObject* /*sender*/, const ActorGroundSkillRecord& r) {
  int32_t useEffect = 16, useState = 7;
  GetSkillUseEffect(r.skillId, &useEffect, &useState);
  GameMode* gm = g_modeMgr.GetGameMode();
  // The own position stands in when there is no game mode, and its height remains when the
  // altitude grid gives none.
  vector3d point = m_pos;
  if (gm) gm->CellToWorld(r.x, r.y, &point.x, &point.z);
  float h = 0;
  if (actor_link::AltitudeHeight(point.x, point.z, &h)) point.y = h;
  m_targetGid = 0;
  // Skill 83 neither turns nor changes state: it jumps to the last frame of action 88. An action
  // without frames uses frame 0, which avoids subtracting from an unsigned zero.
  if (r.skillId == 83) {
    m_curAction = 88;
    if (m_actRes) {
      const size_t n = m_actRes->GetAction(m_curAction).size();
      m_curFrame = n ? int32_t(n) - 1 : 0;
    }
  } else {
    FaceTo(point.x, point.z);
    SetState(useState);
  }
  struct GroundEffect {
    int32_t skill, effect;
  };
  static constexpr GroundEffect kGroundEffects[] = {
      {21, 30},   {25, 141},  {69, 91},   {694, 91},  {70, 83},   {79, 113},  {83, 92},
      {85, 90},   {87, 74},   {89, 89},   {91, 142},  {92, 95},   {110, 102}, {111, 98},
      {459, 98},  {115, 69},  {130, 119}, {140, 124}, {285, 225}, {286, 236}, {287, 237},
      {288, 238}, {478, 497}, {483, 223},
  };
  // -1 marks a skill without a table row, which then falls through to the switch.
  int32_t effect = -1;
  for (const GroundEffect& g : kGroundEffects)
    if (g.skill == r.skillId) effect = g.effect;
  if (effect >= 0) {
    int32_t duration = GetEffectDuration(effect);
    if (r.skillId == 89 && Session::IsKoreanService() && session_link::IsPvpMap())
      effect = 708;  // the player-killing map's form, timed like the usual one
    if (r.skillId == 478) {
      actor_link::PlayWave("assulter_attack.wav", 0, -150, 0, 250, 40, 1.0f);
      // Levels up to 5 use 497, 6 to 9 use 498 and from 10 on 499. The duration is read again
      // because the one above belongs to the table's 497.
      effect = r.level < 6 ? 497 : r.level < 10 ? 498 : 499;
      duration = GetEffectDuration(effect);
    }
    if (r.skillId == 483) ListenerSound("effect\\EF_FireWall.wav");
    if (gm) gm->AddDisplayObject(point, effect, duration + 10, 0);
    if (r.skillId == 130 && m_displaySlots[DS_FALCON])
      m_displaySlots[DS_FALCON]->SendMsg(this, OM_FLY_TO, ActionArg(&point), 0, 0);
    return;
  }
  switch (r.skillId) {
    case 264:
      if (IsPlayerJob(GetJob())) EffectLevel(LaunchEffect(166, {0, 0, 0}, 0), 65535, 243, 100);
      SendMsg(nullptr, OM_SLIDE_TO, r.x, r.y, 15);
      SetAction(m_baseAction + 80, 0, 1);
      m_curFrame = 7;
      m_isMotionFrozen = 1;
      break;
    case 484:
      ListenerSound("effect\\wizard_earthspike.wav");
      break;
    case 491:
      LaunchEffect(58, {0, 0, 0}, 0);
      break;
    case 521:
      ListenerSound(Korean("effect\\그라운드.wav"));
      break;
    case 538:
      ListenerSound(Korean("effect\\수둔.wav"));
      break;
    default:
      break;
  }
}

// The job picks the service: the first group gets an attack effect, the second a marker object
// starting at the actor's position. Other jobs, and a service that is not set, launch nothing.
void GameActor::LaunchMonsterProjectile(uint32_t targetGid, float value) {
  const int32_t job = GetJob();
  const auto in = [job](int32_t lo, int32_t hi) { return job >= lo && job <= hi; };
  if (InList(job, {1020, 1068, 1704, 1709, 1781, 1884, 1886, 1988}) || in(1957, 1961)) {
    if (const auto& f = GetActorServices().addMonsterAttackEffect) f(targetGid, job);
    return;
  }
  if (InList(job, {1016, 1189, 1253, 1258, 1276, 1282, 1285, 1410, 1412, 1420, 1453, 1455, 1473,
                   1495, 1498, 1500, 1531, 1550, 1555, 1688, 1865}) ||
      in(1664, 1667) || in(6017, 6026)) {
    if (const auto& f = GetActorServices().addMarkerObject) f(m_pos, targetGid, value, job);
  }
}

// ---- the struck side ----

void GameActor::ShowHit(int message, const HitNotice& n) {
  // Runs when a queued notice falls due: it sets tint and slide goal, finds the attacker, then
  // shows either a miss or the full hit with sound, effects, digits and flinch.
  const uint32_t now = plat::TimeMs();
  // Only the two tinted messages choose a colour; the others leave m_singleColor as it was.
  if (message == OM_HIT_TINTED || message == OM_HIT_TINTED2)
    m_singleColor = n.effectId2 == 198 ? 0xFF042BA4u : n.effectId2 == 184 ? 0xFF505050u
                                                                           : 0xFFFF0000u;
  // The slide goal defaults to the present position, which means no slide; it moves only when both
  // slide cells are given.
  m_destX = m_pos.x;
  m_destZ = m_pos.z;
  if (n.slideX != -1 && n.slideY != -1)
    if (GameMode* gm = g_modeMgr.GetGameMode()) gm->CellToWorld(n.slideX, n.slideY, &m_destX, &m_destZ);
  // The attacker may have left since the notice was queued, so the uses below allow for null.
  GameActor* attacker = IsOwnAccount(uint32_t(n.attackerId))
                            ? actor_link::LocalPlayer()
                            : actor_link::FindActor(uint32_t(n.attackerId));
  const int32_t attackerJob = attacker ? attacker->GetJob() : -1;
  int32_t damage = message == OM_HIT_ZERO ? 0 : n.damage;
  bool critical = false;
  // A damage of -350 becomes a critical 350, while -29999 keeps its sign and is not critical.
  if (damage < 0 && damage != -29999) {
    // INT32_MIN cannot be negated: it shows as the largest number.
    damage = damage == INT32_MIN ? INT32_MAX : -damage;
    critical = true;
  }
  const int32_t job = GetJob();
  // Zero damage brings no flash, sound, digits or flinch. Unless the message is OM_HIT_ZERO, the
  // miss marker is shown by the attacker, not by the struck actor.
  if (damage == 0) {
    if (message == OM_HIT_ZERO) {
      SendMsg(nullptr, OM_MARK13, 0, 0, 0);
    } else if (attacker) {
      const bool monster = attackerJob >= 45 && attackerJob <= 3999;
      if (monster && IsOwnAccount(m_gid) && (HasStatus(19) || HasStatus(104)))
        SendMsg(nullptr, OM_MISS_EFFECT, 0, 0, 0);
      else
        attacker->SendMsg(nullptr, OM_SHOW_MARKER, monster ? -1 : intptr_t(0xFFFF0000u), 0, 0);
    }
  } else {
    m_createTime = now;
    if (n.effectId2 == -2) {
      m_useSingleColor = 0;
    } else {
      m_useSingleColor = 1;
      std::string sound;
      // The sound depends on the message first, then on the struck actor's job, and on the
      // attacker's weapon only for non-player targets.
      if (message == OM_HIT_TINTED || message == OM_HIT_TINTED2) {
        sound = g_session.GetWeaponHitSound(-1);
      } else if (IsPlayerJob(job)) {
        sound = g_session.GetBodyHitSound(job);
      } else if (attacker) {
        int32_t weapon = attacker->GetWeapon();
        // For these jobs only the low 16 bits of the weapon word count. Values above 1000 are then
        // turned into a weapon kind; smaller ones are used as they are.
        if (attackerJob == 12 || attackerJob == 4013 || attackerJob == 4035) weapon &= 0xFFFF;
        if (weapon > 1000) weapon = GetWeaponKind(weapon);
        sound = g_session.GetWeaponHitSound(weapon);
      } else {
        sound = g_session.GetWeaponHitSound(-1);
      }
      if (!sound.empty()) actor_link::PlayWaveFromPlayer(sound.c_str(), m_pos);
    }
    EffectLevel(LaunchEffect(n.effectId, {0, 0, 0}, 0), 1);
    // 122 is a turn rather than an effect to launch. The heading stays below 360: 300 becomes 390
    // and then 30.
    if (n.effectId2 == 122) {
      m_heading += 90;
      if (m_heading >= 360) m_heading -= 360;
    } else if (WorldObject* e = LaunchEffect(n.effectId2, {0, 0, 0}, 0)) {
      EffectLevel(e, 1);
      if ((n.effectId2 == 216 || n.effectId2 == 217) && attacker)
        e->SendMsg(this, OM_PLACE, ActionArg(&attacker->m_pos), 0, 0);
    }
    const auto digits = [this](int32_t value, uint32_t colour, int32_t kind) {
      SendMsg(nullptr, OM_SHOW_DAMAGE, value, intptr_t(colour), kind);
    };
    // The first match wins. A critical hit outranks every message, and the job test comes before
    // the totals, so running totals appear only over jobs 45 to 3999.
    if (critical) {
      digits(damage, kCriticalColour, kCriticalKind);
    } else if (message == OM_HIT_YELLOW) {
      digits(damage, 0xFFFFFF00u, 16);
      SendMsg(nullptr, OM_MARK12, 0, 0, 0);
    } else if (job < 45 || job >= 4000) {
      digits(damage, 0xFFFF0000u, 14);
    } else if (message == OM_HIT_TOTAL) {
      digits(n.value2, 0xFFFFFFFFu, 22);
      SendMsg(nullptr, OM_MARK22, 0, 0, 0);
    } else if (message == OM_HIT_TOTAL2) {
      digits(n.value2, 0xFFFFFFFFu, 22);
    } else if (message == OM_HIT_COMBO) {
      digits(damage, 0xFFFFFFFFu, 21);
      digits(n.value2, 0xFFFFFF00u, 22);
    } else {
      digits(damage, 0xFFFFFFFFu, 14);
    }
    // A player in the middle of AS_ATTACK is not interrupted, whereas other actors flinch from any
    // state but death.
    if (message != OM_HIT_NO_FLINCH && m_state != AS_DEAD) {
      const bool player = IsPlayerJob(job);
      if (!player || m_state != AS_ATTACK) {
        SetState(AS_HIT);
        // A damage delay of 0 would stop the flinch's clock: the motion speed is then kept.
        if (n.motionFactor > 1.0f)
          m_loopLimit = n.motionFactor;
        else if (n.motionFactor > 0)
          m_motionSpeed = player ? m_motionSpeed * n.motionFactor : n.motionFactor;
      }
    }
  }
  // Reached by misses as well as hits, and only after the flinch state has been set.
  DiePendingCheck();
}

void GameActor::ShowDigits(int32_t value, uint32_t colour, int32_t kind) {
  value = std::clamp(value, 0, 999999);
  // Counts the digits: 1234 passes the limits 10, 100 and 1000 and gives 4. Zero still has one
  // digit.
  int32_t n = 1;
  for (int32_t limit = 10; n < 6 && value >= limit; limit *= 10) ++n;
  // The previous total goes first, so only one running total stands over the actor at a time.
  if (kind == 22) RemoveTotalDigits();
  std::list<WorldObject*>* objects = actor_link::ObjectList();
  const auto& make = GetActorServices().newDigitMarker;
  if (!objects || !make) return;
  int32_t rest = value;
  // Works from the units upwards, 8 apart and centred: three digits get the offsets 8, 0 and -8.
  for (int32_t i = 0; i < n; ++i, rest /= 10) {
    WorldObject* made = make();
    auto* marker = dynamic_cast<GameObject*>(made);
    if (!marker) {
      // Nothing else holds the object yet, so it has to be deleted here; deleting null is
      // harmless.
      delete made;
      return;
    }
    marker->m_color = colour;
    marker->SendMsg(nullptr, OM_SET_MARKER_KIND, intptr_t(m_gid), kind, 0);
    marker->SendMsg(nullptr, OM_SHOW_NUMBER, ActionArg(&m_pos), rest % 10, 4 * (n - 1) - 8 * i);
    marker->SendMsg(this, OM_ATTACH, 0, 0, 0);
    // Totals are also remembered in m_totalDigits, which is how RemoveTotalDigits finds them among
    // the attached objects.
    if (kind == 22) {
      marker->m_zoom = 0.5f;
      m_totalDigits.push_back(marker);
    }
    // The marker now sits in the world's object list and the actor's attached list, and whoever
    // removes it must clear both.
    objects->push_back(marker);
    m_attachedObjects.push_back(marker);
  }
}

void GameActor::RemoveTotalDigits() {
  // Swapping empties m_totalDigits first, so the loop walks a private list that the calls inside
  // it cannot alter.
  std::list<WorldObject*> markers;
  markers.swap(m_totalDigits);
  for (WorldObject* marker : markers) {
    // RemoveObject comes last because the steps before it still use the marker.
    DetachDisplayObject(marker);
    marker->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
    m_attachedObjects.remove(marker);
    actor_link::RemoveObject(marker);
  }
}
