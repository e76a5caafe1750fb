// GameMode's clicks on the world's objects: what the rectangle under the mouse shows as cursor,
// which actor is held as a target, and what a press does to it (pick up, contact, attack, a
// skill, a companion's command); the context menu of a right click and the cursor snap.
#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/game_actor.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_writer.h"
#include "game/world_input_keys.h"
#include "platform/clock.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/per_class_tables.h"
#include "session/tables/skill_tables.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/pick_tree.h"
#include "world/world.h"

// These two flags are read together by the actors' pickPreferenceInverted service, which inverts
// the preference while exactly one of them is set. Both set cancel each other out.
int32_t g_pickShiftFlag = 0;
int32_t g_pickSupportSkillFlag = 0;

using world_input::Alt;
using world_input::Ctrl;
using world_input::LeftButton;
using world_input::RightButton;
using world_input::Shift;

namespace {

constexpr uint16_t PACKET_CZ_CONTACTNPC = 0x0090;
// Lies just below the NPC range, so a portal is not taken for an NPC.
constexpr int32_t kWarpPortalJob = 45;
constexpr int32_t kCompanionMark = 9;  // the object type of a companion actor
constexpr int32_t kGroundItemJob = 25018;

// Job ranges are inclusive at both ends, and they must stay disjoint because ClickObject picks its
// branch by them.
bool IsNpcJob(int32_t job) { return job >= 46 && job <= 999; }
bool IsMonsterJob(int32_t job) { return job >= 1001 && job <= 3999; }
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
// The armed skill's id tells whose skill it is: CompanionAltCommand sends ids in this range to the
// homunculus and those of the next one to the mercenary.
bool IsHomunSkill(int32_t skill) { return InRange(skill, 8000, 8016); }
bool IsMercSkill(int32_t skill) { return InRange(skill, 8200, 8240); }
// Skill-unit types a click always reaches (traps and the like), and those it reaches while the
// world's flag A is set.
bool IsClickableUnit(int32_t type) { return type == 141 || type == 143 || type == 152; }
bool IsClickableUnitOnFlagA(int32_t type) {
  return type == 144 || type == 145 || InRange(type, 147, 153) || InRange(type, 190, 194);
}

// The command state words of a companion block: a remembered target, a remembered cell, and the
// flags of the Alt clicks.
enum CompanionStateWord {
  // These values index the companion block's command array, so their order fixes which word holds
  // what.
  CS_TARGET,
  CS_CELL_X,
  CS_CELL_Y,
  CS_CELL_GIVEN,
  CS_ALT_TAKEN,
  CS_REMEMBERED
};

// Companion command kinds.
constexpr int32_t kCmdMove = 1, kCmdAttack = 3, kCmdSkillOnTarget = 7, kCmdSkillOnCell = 8;

}  // namespace

LocalPlayer* GameMode::Player() const { return m_world ? m_world->m_player : nullptr; }

// Id 0 stands for "no target" and is not looked up. A null result also covers a missing world, so
// callers need just one check.
GameActor* GameMode::FindWorldActor(int32_t id) const {
  return m_world && id ? m_world->FindActor(uint32_t(id)) : nullptr;
}

// An actor that is no longer in the world counts as not living.
bool GameMode::IsLiving(int32_t id) const {
  GameActor* actor = FindWorldActor(id);
  return actor && actor->m_state != AS_DEAD;
}

// Guild id 0 means no guild, so two characters without a guild are not taken as members of the
// same one.
bool GameMode::IsOwnGuild(const GameActor* actor) const {
  LocalPlayer* player = Player();
  return actor && player && actor->GetGuildId() != 0 && actor->GetGuildId() == player->GetGuildId();
}

uint32_t GameMode::MapFlag(int index) const { return m_world ? m_world->m_mapFlags[index] : 0; }

bool GameMode::AnyPvpFlag() const {
  return MapFlag(World::kMapFlagPvp) || MapFlag(World::kMapFlagA) || g_session.m_mapFlag16;
}

bool GameMode::IsSupportSkillArmed() const {
  return (m_skillUseMode == 2 || m_skillUseMode == 4) && IsSupportSkill(m_skillUseId);
}

// Any result other than 0 tells later steps that the object has claimed the mouse: the context
// menu and the cursor snap both give up on it.
int GameMode::CursorResult() const { return LeftButton() == BTN_HELD ? 2 : 1; }

// The command goes to the actor id stored in the chosen companion's block; the number passed
// beside it is 1 for the mercenary and 0 for the homunculus.
void GameMode::CommandCompanion(bool mercenary, bool second, const AiCommandRecord& record) {
  const CompanionBlock& block = mercenary ? g_session.m_merc : g_session.m_homun;
  SetCompanionCommand(block.actorId, mercenary ? 1 : 0, record, second);
}

// Handles an Alt press or an armed companion skill aimed at a target; the mercenary listens to the
// left button, the homunculus to the right. Only the skill command returns true and ends the
// click. After an Alt press the caller carries on, and its own attack is held back by its !Alt()
// test.
bool GameMode::CompanionAltCommand(bool mercenary, int32_t targetId) {
  CompanionBlock& block = mercenary ? g_session.m_merc : g_session.m_homun;
  auto& state = block.command;
  const int press = mercenary ? LeftButton() : RightButton();
  if (Alt() && press == BTN_PRESSED) {
    if (Shift()) {
      // With Shift the attack goes out at once, without the remembering step, and with the second
      // flag set.
      CommandCompanion(mercenary, true, {kCmdAttack, 0, 0, 0, 0, targetId});
    } else if (state[CS_REMEMBERED] && state[CS_TARGET] == targetId) {
      // The second Alt press on the same target confirms it: the command is sent and the memory
      // cleared, so a third press starts over.
      CommandCompanion(mercenary, false, {kCmdAttack, 0, 0, 0, 0, targetId});
      state[CS_REMEMBERED] = 0;
    } else {
      // The first press, or one on a different target, only remembers the target. The cell words
      // are zeroed so that an earlier remembered cell does not linger beside it.
      SetCursorAction(11);
      state[CS_TARGET] = targetId;
      state[CS_CELL_X] = state[CS_CELL_Y] = state[CS_CELL_GIVEN] = 0;
      state[CS_REMEMBERED] = 1;
    }
    state[CS_ALT_TAKEN] = 1;
  }
  // A companion skill armed and a left press on the target: the skill command, nothing more.
  const bool skill = mercenary ? IsMercSkill(m_skillUseId) : IsHomunSkill(m_skillUseId);
  // Independent of Alt. Both conditions are needed: a press with some other skill armed belongs to
  // the character.
  if (LeftButton() == BTN_PRESSED && skill) {
    CommandCompanion(mercenary, false,
                     {kCmdSkillOnTarget, 0, 0, m_skillUseLevel, m_skillUseId, targetId});
    return true;
  }
  return false;
}

// Begins the character's own attack. ClickObject passes keepHeld false to make the target the held
// one; ContinueHeldTarget passes true, since its target is held already.
void GameMode::StartAttack(int32_t targetId, bool keepHeld) {
  SendMsg(MM_SET_ATTACK_FLAG, 1, 0, 0);
  m_attackTargetId = targetId;
  if (!keepHeld) m_heldTargetId = targetId;
  m_buttonReleased = 0;
  // On a map with flag A each attack is a single one, even with Ctrl down or the no-Ctrl setting
  // on. Elsewhere either of the two makes it continuous, and AttackOrUseSkill then gets 0 instead
  // of 1.
  const bool continuous = !MapFlag(World::kMapFlagA) && (Ctrl() || g_session.m_isNoCtrl == 1);
  // A refusal by the weight rule still leaves the attack mode as chosen.
  AttackOrUseSkill(targetId, continuous ? 0 : 1);
  m_isContinuousAttack = continuous ? 1 : 0;
}

// Decides whether the mouse means this player as an enemy. Each later rule overwrites the earlier
// ones: first the keys, then the map's table columns, then the map flags, and last the no-Shift
// setting.
bool GameMode::PlayerWish(const PickRect* rect, const GameActor* actor) const {
  // With an ordinary action, Shift is needed to mean a player. With a support skill armed it is
  // the reverse: the wish holds without Shift, and pressing it withdraws it.
  bool wish = Shift() != IsSupportSkillArmed();
  const int32_t id = rect->m_id;
  // Column 7 spares party members and is asked before column 8, which spares the own guild; when
  // both are set, only the party counts.
  if (g_session.GetMapInfoColumn7()) {
    wish = !g_session.IsPartyMember(id);
  } else if (g_session.GetMapInfoColumn8() && actor) {
    wish = !IsOwnGuild(actor);
  }
  // The party rule again goes first: with the PvP flag and flag A both set, a guild mate outside
  // the party is still an enemy.
  if (rect->m_extra || MapFlag(World::kMapFlagPvp) || MapFlag(World::kMapFlagC) ||
      g_session.m_mapFlag16) {
    wish = !g_session.IsPartyMember(id);
  } else if (MapFlag(World::kMapFlagA) && actor) {
    wish = !IsOwnGuild(actor);
  }
  if (g_session.m_isNoShift == 1) wish = true;
  return wish;
}

// Returns 1 when the target is taken and 0 otherwise. On 0 the held id is left as it was, so
// clearing it is the job of the other methods.
int GameMode::HoldEnemyTarget(bool enemy, bool living, int32_t id) {
  const bool mode24 = m_skillUseMode == 2 || m_skillUseMode == 4;
  if (enemy && living) {
    SetCursorAction(mode24 ? 11 : 5);
    m_heldPlayerTargetId = id;
    return 1;
  }
  SetCursorAction(living && mode24 ? 10 : 0);
  return 0;
}

// Works in two parts: the first runs on every call and settles the cursor, the held target and the
// result; the second runs only on a press and acts. The own character skips the first part, so its
// r passes through unchanged.
int GameMode::ClickObject(const PickRect* rect, int r) {
  const int32_t id = rect->m_id, job = rect->m_kind, kind = rect->m_type;
  const bool own = id == g_session.m_accountId;
  const bool mode24 = m_skillUseMode == 2 || m_skillUseMode == 4;
  const bool support = IsSupportSkillArmed();
  const int left = LeftButton(), right = RightButton();
  GameActor* actor = FindWorldActor(id);
  // A companion is recognised by the rectangle's type, by its job or by the actor's object type;
  // one of them is enough.
  const bool companion = kind == PICK_COMPANION || IsCompanionJob(job) ||
                         (actor && actor->m_objectType == kCompanionMark);
  const bool homunculus = companion && IsHomunculusJob(job);
  const bool living = IsLiving(id);

  // Part A: the cursor and the held target.
  if (!own) {
    // The rectangle types are tested before the job ranges, because an item, unit or pet may carry
    // a number that also falls within a job range.
    if (kind == PICK_GROUND_ITEM) {
      SetCursorAction(9);
      r = CursorResult();
    } else if (kind == PICK_SKILL_UNIT) {
      const bool reach =
          IsClickableUnit(job) || (MapFlag(World::kMapFlagA) && IsClickableUnitOnFlagA(job));
      // Skill mode 5 goes first, whatever the unit's type; otherwise the attack cursor marks the
      // units that can be reached.
      SetCursorAction(m_skillUseMode == 5 ? 10 : reach ? 5 : 0);
      r = CursorResult();
    } else if (kind == PICK_PET) {
      SetCursorAction(0);
      r = 0;
    } else if (homunculus) {
      SetCursorAction(0);
      r = 0;
      const bool ownHomun = id == g_session.m_homun.actorId;
      // Skill 231 takes any homunculus, the own one included. Otherwise only someone else's
      // counts, and only while a PvP flag is set.
      if (m_skillUseId == 231 || (AnyPvpFlag() && !ownHomun)) {
        r = 1;
        if (living) {
          const bool enemy =
              (MapFlag(World::kMapFlagPvp) || MapFlag(World::kMapFlagA)) && !ownHomun;
          SetCursorAction(enemy ? 5 : 11);
          m_heldTargetId = id;
        }
      }
    } else if (companion) {
      // Uses the same key rule as for players. A PvP flag makes each mercenary but the own one a
      // target without Shift.
      bool wish = Shift() != support;
      if (AnyPvpFlag() && id != g_session.m_merc.actorId) wish = true;
      r = HoldEnemyTarget(wish, living, id);
    } else if (job == kWarpPortalJob) {
      SetCursorAction(7);
      r = 2;
    } else if (IsPlayerJob(job)) {
      r = HoldEnemyTarget(PlayerWish(rect, actor), living, id);
      // A player who is not an enemy is still held while the mouse idles, so that later calls
      // reach ContinueHeldPlayerTarget. An attack under way or another held target prevents this.
      if (r == 0 && left == BTN_UP && !m_attackFlag && m_heldTargetId == 0)
        m_heldPlayerTargetId = id;
    } else if (IsNpcJob(job)) {
      SetCursorAction(1);
      r = CursorResult();
    } else if (IsMonsterJob(job)) {
      // The reverse of the rule for players: a monster is meant without Shift, and with a support
      // skill armed only with Shift.
      bool wish = support ? Shift() : !Shift();
      if (g_session.m_isNoShift == 1) wish = true;
      // Comes after the no-Shift setting on purpose of order: an own-guild monster is spared on
      // such maps even when that setting is on.
      if (IsOwnGuild(actor) && (g_session.GetMapInfoColumn8() || MapFlag(World::kMapFlagA)))
        wish = false;
      // (A monster acting as the own pet came in as a pet rectangle above.)
      if (m_buttonReleased) SetCursorAction(wish ? (mode24 ? 11 : 5) : (mode24 ? 10 : 0));
      // Merely pointing at a monster holds it, so the next press usually arrives in
      // ContinueHeldTarget rather than here.
      if (left == BTN_UP && !m_attackFlag) m_heldTargetId = id;
      r = left == BTN_HELD || right == BTN_HELD ? 2 : 1;
    } else {
      r = 1;
    }
  }

  // Part B: a press acts.
  if (left != BTN_PRESSED && right != BTN_PRESSED) return r;
  LocalPlayer* player = Player();
  if (!player) return r;
  if (kind == PICK_GROUND_ITEM) {
    // An item is picked up only with no skill mode active; otherwise the press is left without
    // effect on it.
    if (left == BTN_PRESSED && m_skillUseMode == 0)
      player->SendMsg(nullptr, OM_PICKUP_ITEM, id, 0, 0);
  } else if (kind == PICK_SKILL_UNIT) {
    // Skill ids 215 to 218 keep a press from reaching the clickable units, but mode 5 sends it for
    // any unit. The player gets the address of m_skillUseMode, so that member must outlive the
    // message's handling.
    if ((IsClickableUnit(job) && !InRange(m_skillUseId, 215, 218)) || m_skillUseMode == 5)
      player->SendMsg(nullptr, OM_USE_SKILL_ON_UNIT, id,
                      reinterpret_cast<intptr_t>(&m_skillUseMode), 0);
  } else if (kind == PICK_PET) {
    SetCursorAction(0);
    r = 0;
  } else if (homunculus && !own) {
    SetCursorAction(0);
    r = 0;
    const bool ownHomun = id == g_session.m_homun.actorId;
    // Repeats the condition of the first part, so that a homunculus not offered as a target there
    // is not attacked here.
    if (m_skillUseId == 231 || (AnyPvpFlag() && !ownHomun)) {
      if (AnyPvpFlag() && !ownHomun) SetCursorAction(5);
      AttackOrUseSkill(id, 1);
      m_isContinuousAttack = 0;
    }
  } else if (companion && !own) {
    const bool ownMerc = id == g_session.m_merc.actorId;
    const bool wish = (Shift() != support) || rect->m_extra || AnyPvpFlag();
    // The own mercenary can be acted on only in skill mode 4; any other one needs just the wish.
    if (wish && (!ownMerc || m_skillUseMode == 4)) AttackOrUseSkill(id, 1);
  } else if (IsNpcJob(job) && !own) {
    // A press on an NPC counts only while the character stands or sits; in other states nothing is
    // sent.
    if (player->m_state == AS_STAND || player->m_state == AS_SIT) {
      if (actor) {
        int32_t cx = 0, cy = 0;
        // Turning towards the NPC needs its actor and a loaded grid. The contact request below
        // goes out even when the turn is skipped.
        if (WorldToCell(actor->m_pos.x, actor->m_pos.z, &cx, &cy))
          player->SendMsg(nullptr, OM_TURN_TO_CELL, cx, cy, 0);
      }
      // The id is written at byte 2, after the 16-bit packet number, and the single byte follows
      // it at 6.
      RequestWriter(PACKET_CZ_CONTACTNPC).U32(2, uint32_t(id)).U8(6, 1).Send();
    }
  } else if (IsMonsterJob(job) && !own) {
    bool wish = support ? Shift() : !Shift();
    if (g_session.m_isNoShift == 1) wish = true;
    // The companions get the press before the character does, the homunculus first. A skill
    // command ends the click, so the character does not attack with the same press.
    if (g_session.m_homun.inSight && CompanionAltCommand(false, id)) return r;
    if (g_session.m_merc.inSight && CompanionAltCommand(true, id)) return r;
    bool attacked = false;
    // Alt reserves the press for the companions, whose Alt branch returns false and so reaches
    // this line.
    if (left == BTN_PRESSED && wish && !Alt()) {
      StartAttack(id, false);
      attacked = true;
    }
    if (!attacked && !m_isContinuousAttack && left == BTN_RELEASED) m_heldTargetId = 0;
  } else if (IsPlayerJob(job) || own) {
    const bool wish = (Shift() != support) || rect->m_extra || MapFlag(World::kMapFlagPvp) ||
                      g_session.m_mapFlag16;
    if (wish && g_session.m_merc.inSight && left == BTN_PRESSED && IsMercSkill(m_skillUseId)) {
      CommandCompanion(
          true, false,
          {kCmdSkillOnTarget, 0, 0, m_skillUseLevel, m_skillUseId, g_session.m_accountId});
      return r;
    }
    // The own character is a target only in skill mode 4, and then needs no wish; the next line
    // asks for the wish only from others.
    if (own && m_skillUseMode != 4) return r;
    if (!wish && !own) return r;
    StartAttack(id, false);
  }
  return r;
}

// Serves the target held from an earlier call even when the mouse is no longer over it. It reports
// nothing back: the caller returns its own r.
void GameMode::ContinueHeldTarget(int r, const PickRect* rect, GameActor* actor) {
  (void)r;
  (void)rect;
  const int32_t id = m_heldTargetId;
  const bool mode24 = m_skillUseMode == 2 || m_skillUseMode == 4;
  bool wish = IsSupportSkillArmed() ? Shift() : !Shift();
  // Modes 2 and 4 are tested before the guild rule, so an own-guild target does not withdraw the
  // wish while a skill is aimed.
  if (mode24) {
    SetCursorAction(11);
  } else if (IsOwnGuild(actor) && (g_session.GetMapInfoColumn8() || MapFlag(World::kMapFlagA))) {
    SetCursorAction(0);
    wish = false;
  } else {
    SetCursorAction(5);
  }
  if (g_session.m_isNoShift == 1) wish = true;
  const int left = LeftButton();
  bool attacked = false;
  if (left == BTN_PRESSED || RightButton() == BTN_PRESSED) {
    if (g_session.m_homun.inSight && CompanionAltCommand(false, id)) return;
    if (g_session.m_merc.inSight && CompanionAltCommand(true, id)) return;
    if (left == BTN_PRESSED && wish && !Alt()) {
      // The target is already in m_heldTargetId, so keepHeld is true.
      StartAttack(id, true);
      attacked = true;
    }
  }
  const bool moved = g_mouse.GetXPos() != m_prevMouseX || g_mouse.GetYPos() != m_prevMouseY;
  // An attack started in this very call, or a continuous one, keeps the target. Otherwise it is
  // let go on release of the left button, or when the mouse moves with the button up.
  if (!attacked && !m_isContinuousAttack && (left == BTN_RELEASED || (moved && left == BTN_UP)))
    m_heldTargetId = 0;
  if (m_heldTargetId) ShowHoverName(m_heldTargetId);
  // Tested after the name was shown, so a target that has just died has its balloon renewed one
  // last time.
  if (actor->m_state == AS_DEAD) m_heldTargetId = 0;
}

// The same task for a held player, with PlayerWish deciding instead of the plain key rule.
void GameMode::ContinueHeldPlayerTarget(int r, const PickRect* rect, GameActor* actor) {
  (void)r;
  const int32_t id = m_heldPlayerTargetId;
  PickRect here;
  // PlayerWish needs a rectangle, so the one under the mouse is copied and given the held id. Its
  // m_extra still comes from what the mouse is over; without a rectangle the default applies.
  if (rect) here = *rect;
  here.m_id = id;
  const bool mode24 = m_skillUseMode == 2 || m_skillUseMode == 4;
  const bool wish = PlayerWish(&here, actor);
  const bool living = actor->m_state != AS_DEAD;
  if (wish && living)
    SetCursorAction(mode24 ? 11 : 5);
  else
    SetCursorAction(living && mode24 ? 10 : 0);
  const int left = LeftButton(), right = RightButton();
  if (left == BTN_PRESSED || right == BTN_PRESSED) {
    // On a map with flag A the homunculus may be commanded even without the wish, while the
    // mercenary needs it in any case.
    if (!mode24 && living && (wish || MapFlag(World::kMapFlagA))) {
      if (g_session.m_homun.inSight && CompanionAltCommand(false, id)) return;
      if (g_session.m_merc.inSight && wish && CompanionAltCommand(true, id)) return;
    }
    // Follows the steps of StartAttack but leaves m_heldTargetId alone, because this target is
    // held in m_heldPlayerTargetId.
    if (left == BTN_PRESSED && wish && !Alt()) {
      SendMsg(MM_SET_ATTACK_FLAG, 1, 0, 0);
      m_attackTargetId = id;
      m_buttonReleased = 0;
      const bool continuous = !MapFlag(World::kMapFlagA) && (Ctrl() || g_session.m_isNoCtrl == 1);
      AttackOrUseSkill(id, continuous ? 0 : 1);
      m_isContinuousAttack = continuous ? 1 : 0;
    }
    // Shift and a right press follow the player.
    if (Shift() && right == BTN_PRESSED) {
      // Tested before any state changes, so a refused follow leaves the current target and attack
      // as they were.
      if (IsOverweightForAction(0)) return;
      SendMsg(MM_SET_ATTACK_FLAG, 1, 0, 0);
      // UpdateBalloons places the target balloon on this actor as long as the id is set.
      g_followActorId = id;
      m_buttonReleased = 0;
    }
  }
  // Any mouse movement lets the player go, unlike a held monster, which can outlast it while the
  // button is down.
  if (g_mouse.GetXPos() != m_prevMouseX || g_mouse.GetYPos() != m_prevMouseY)
    m_heldPlayerTargetId = 0;
  if (m_heldPlayerTargetId) ShowHoverName(m_heldPlayerTargetId);
}

// Routes one poll of the mouse: stale targets are dropped, then the running attack is considered,
// then the held target, the held player, and last a fresh object under the mouse. Only the last
// step looks at r, and skips the object when r shows that the mouse is already claimed.
int GameMode::DispatchObjectClick(int r, const PickRect* rect) {
  // Skill mode 1 takes no object as a target here, so neither held targets nor the cursor are
  // touched.
  if (m_skillUseMode == 1) return r;
  const int left = LeftButton();
  // A press acts on what is under the cursor at this poll. A target held from where the cursor
  // was before is let go when it is not under it now: the cursor may jump between two polls
  // (a slow frame, an absolute pointer) without a pass over the ground that lets it go.
  const bool press = left == BTN_PRESSED || left == BTN_DBLCLICKED || RightButton() == BTN_PRESSED;
  if (press && !m_isContinuousAttack) {
    const int32_t under = rect ? rect->m_id : 0;
    if (m_heldTargetId && m_heldTargetId != under) m_heldTargetId = 0;
    if (m_heldPlayerTargetId && m_heldPlayerTargetId != under) m_heldPlayerTargetId = 0;
  }
  if (m_attackFlag) {
    SetCursorAction(5);
    if (m_isContinuousAttack) {
      if (left == BTN_PRESSED) {
        // During a continuous attack, a new left press switches the attack flag off.
        SendMsg(MM_SET_ATTACK_FLAG, 0, 0, 0);
      } else {
        SetCursorAction(0);
        if (!rect) return r;
        // Resetting r lets the object under the mouse be handled at the end of the method while
        // the continuous attack goes on.
        r = 0;
      }
    } else {
      // With a single attack, holding the button claims the mouse, and the object under it is not
      // examined.
      if (left == BTN_HELD) return 1;
      // Nothing under the mouse and nothing held means that no target is left, so the attack flag
      // is dropped.
      if (!rect && !m_heldTargetId && !m_heldPlayerTargetId) SendMsg(MM_SET_ATTACK_FLAG, 0, 0, 0);
    }
  } else if (!rect) {
    const bool moved = g_mouse.GetXPos() != m_prevMouseX || g_mouse.GetYPos() != m_prevMouseY;
    // Over empty ground a held target survives until the mouse moves, so one that walks out from
    // under a resting pointer is not lost at once.
    if (m_isContinuousAttack || left == BTN_PRESSED || !moved) return r;
    m_heldTargetId = m_heldPlayerTargetId = 0;
    return r;
  }
  if (!m_isContinuousAttack && m_heldTargetId) {
    // A pet in front of the held target covers it: the cursor turns neutral and the press does not
    // go through to the target.
    if (rect && rect->m_type == PICK_PET) {
      SetCursorAction(0);
      return 0;
    }
    // A companion in front gets the click itself, although another target is held.
    if (rect && rect->m_type == PICK_COMPANION) {
      SetCursorAction(0);
      ShowHoverName(rect->m_id);
      return ClickObject(rect, r);
    }
    // The target is held by id and looked up on each call, because the actor may have left the
    // world; then the id is dropped below.
    if (GameActor* held = FindWorldActor(m_heldTargetId)) {
      ContinueHeldTarget(r, rect, held);
      return r;
    }
    m_heldTargetId = 0;
    return r;
  }
  if (!m_isContinuousAttack && m_heldPlayerTargetId) {
    if (GameActor* held = FindWorldActor(m_heldPlayerTargetId)) {
      ContinueHeldPlayerTarget(r, rect, held);
      return r;
    }
    m_heldPlayerTargetId = 0;
    return r;
  }
  if (rect && r == 0) {
    ShowHoverName(rect->m_id);
    r = ClickObject(rect, r);
  }
  return r;
}

namespace {

// A menu entry: its command id and its text.
void AddMenuEntry(UIWindow* menu, std::vector<int32_t>* ids, int32_t command,
                  const std::string& text) {
  // Separators add no id, so the list holds the commands in the order of the text entries alone.
  // Keep both in step when adding an entry.
  ids->push_back(command);
  if (menu) menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
}
void AddMenuSeparator(UIWindow* menu) {
  if (menu) menu->SendMsg(nullptr, 72, 0, 0, 0, 0);
}
std::string MsgWithName(int32_t msg, const std::string& name) {
  char buffer[256];
  // The message text serves as the format and has to take exactly the name as a string. A result
  // longer than 255 characters is cut off.
  std::snprintf(buffer, sizeof buffer, GetMsgStr(msg), name.c_str());
  return buffer;
}

}  // namespace

void GameMode::BuildContextMenu(const PickRect* rect, int r) {
  // The menu opens on release of the right button, and only if nothing has claimed the mouse.
  // Shift is excluded because Shift with a right press follows a player.
  if (!rect || r != 0 || LeftButton() == BTN_HELD || Shift() || RightButton() != BTN_RELEASED ||
      windowMgr.WindowOf(WID_ITEMSTOREWND))
    return;
  const int32_t id = rect->m_id, job = rect->m_kind;
  GameActor* actor = FindWorldActor(id);
  const bool admin = g_session.IsAdminAccount(1);
  const bool creature =
      (job >= 45 && job <= 3999) || IsCompanionJob(job) || rect->m_type == PICK_COMPANION;
  // The entries are collected first and the window is made only afterwards, so the returns below
  // leave the previous menu's ids and target untouched.
  std::vector<std::pair<int32_t, std::string>> entries;  // command id (-1: separator), text
  auto add = [&entries](int32_t command, const std::string& text) {
    entries.push_back({command, text});
  };
  // The own companions and pet come before the administrator's case, so an administrator gets
  // their commands too. The test against 0 keeps an unset id from matching.
  if (creature && id == g_session.m_homun.actorId && id != 0) {
    add(37, GetMsgStr(1112));
    add(38, GetMsgStr(1113));
    add(39, GetMsgStr(1114));
  } else if (creature && id == g_session.m_merc.actorId && id != 0) {
    add(40, GetMsgStr(1112));
    add(41, GetMsgStr(1114));
  } else if (id == g_session.m_petId && id != 0 && rect->m_type == PICK_PET) {
    add(33, GetMsgStr(596));
    add(29, GetMsgStr(592));
    add(30, GetMsgStr(593));
    add(32, GetMsgStr(595));
    add(31, GetMsgStr(594));
  } else if (IsPlayerJob(job) || admin) {
    auto name = m_actorNameCache.find(uint32_t(id));
    // The pointer must still be where the drag started, so a drag with the right button ends
    // without a menu.
    const bool unmoved = g_mouse.GetXPos() == m_dragStartX && g_mouse.GetYPos() == m_dragStartY;
    // Without a cached name an ordinary user gets no menu. An administrator does, with an empty
    // name in the texts.
    if ((name == m_actorNameCache.end() && !admin) || !unmoved) return;
    const std::string who = name != m_actorNameCache.end() ? name->second.texts[0] : "";
    LocalPlayer* player = Player();
    const bool visible = player && !IsOptHide(player->m_option) && !IsOptCloak(player->m_option);
    if (admin) add(28, MsgWithName(458, who));
    // While the own character is hidden or cloaked, these two entries are left out.
    if (visible) {
      add(42, MsgWithName(1360, who));
      add(4, MsgWithName(391, who));
    }
    // Membership is looked up by name rather than by id; it removes the party invitation and is
    // also a condition of the adoption below.
    const bool inParty = g_session.GetPartyAccountIdByName(who) != 0;
    if (!inParty) add(5, MsgWithName(392, who));
    // Adoption: a parent of level 70 or more, not a baby job, with the adoption skill, asks a
    // party member of a first job (or a super novice).
    if (g_session.m_baseLevel >= 70 && (g_session.m_job < 4023 || g_session.m_job > 4045) &&
        g_session.m_canAdopt && inParty && (job < 7 || job == 23))
      add(36, MsgWithName(887, who));
    // A guild invitation needs an own guild, the right to invite and a target whose actor is
    // present and has no guild.
    if (player && player->GetGuildId() != 0 && g_guildInfo.m_canInvite && actor &&
        actor->GetGuildId() == 0)
      add(22, MsgWithName(382, who));
    add(-1, "");
    add(20, GetMsgStr(360));
    const bool serviceThree = GetServiceType() == 3;
    // Service type 3 offers neither this entry nor the administrator's entries 23, 24 and 35.
    if (!IsAdminAid(uint32_t(id)) && !g_session.IsFriend(who) && !serviceThree)
      add(10, GetMsgStr(358));
    add(-1, "");
    // The name's presence in the excluded list chooses between the two opposite entries, so just
    // one of them appears.
    const bool refused =
        std::find(g_session.m_excludedNames.begin(), g_session.m_excludedNames.end(), who) !=
        g_session.m_excludedNames.end();
    if (refused)
      add(13, GetMsgStr(316));
    else
      add(12, GetMsgStr(315));
    if (admin) {
      add(-1, "");
      if (!serviceThree) {
        add(23, GetMsgStr(389));
        add(24, GetMsgStr(390));
        char bans[160];
        std::snprintf(bans, sizeof bans, GetMsgStr(713), int(g_session.CountChatBans(id)));
        add(35, bans);
      }
      char line[160];
      std::snprintf(line, sizeof line, "%s : %d (GID) : %s", g_session.m_loginId, id, who.c_str());
      add(34, line);
    }
  } else {
    return;
  }
  m_popupMenuIds.clear();
  m_popupMenuTargetId = id;
  // The window may be null. AddMenuEntry and AddMenuSeparator allow for that, and the ids are
  // still recorded.
  UIWindow* menu = windowMgr.MakeWindow(WID_POPUPMENUWND);
  for (const auto& [command, text] : entries) {
    if (command < 0)
      AddMenuSeparator(menu);
    else
      AddMenuEntry(menu, &m_popupMenuIds, command, text);
  }
  if (menu) {
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    menu->Move(g_mouse.GetXPos() + 1, g_mouse.GetYPos() + 1);
  }
}

// Sets the distance from the pointer to the middle of the object under it. The offset is cleared
// first, so it stays zero whenever nothing qualifies.
void GameMode::SnapCursorToMonster(const PickRect* rect, int r) {
  m_cursorOffsetX = m_cursorOffsetY = 0;
  if (!rect || r != 0) return;
  const bool skill = m_skillUseMode == 2 || m_skillUseMode == 4;
  const bool snapMonsters =
      skill ? g_session.m_monsterSnapOn_Skill : g_session.m_monsterSnapOn_NoSkill;
  bool snap;
  // While skill 231 is aimed the snap goes to companions alone, whatever the snap settings say.
  if (m_skillUseId == 231 && skill)
    snap = rect->m_type == PICK_COMPANION;
  else
    snap = (rect->m_kind >= 1001 && rect->m_kind <= 2007 && rect->m_type != PICK_GROUND_ITEM &&
            snapMonsters) ||
           (rect->m_type == PICK_GROUND_ITEM && g_session.m_isItemSnap);
  if (!snap) return;
  // For a rectangle from 100 to 140 and the mouse at 110, the middle is 120 and the offset 10.
  // Multiplying by 0.5f keeps the half pixel of an odd sum.
  m_cursorOffsetX = (rect->m_left + rect->m_right) * 0.5f - float(g_mouse.GetXPos());
  m_cursorOffsetY = (rect->m_top + rect->m_bottom) * 0.5f - float(g_mouse.GetYPos());
}
