// LocalPlayer: the user's own character. It turns the clicks the game mode forwards into requests
// to the game mode (which sends the packets), keeps one pending action (attack, pick up, skill on
// an actor, on the ground or on a ground unit) that walks into range before it acts, limits how
// often it asks the server to walk, and turns head then body towards looked-at cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "actor/player_character.h"

class EffectObject;
class ServerConnection;
struct ActorMoveRecord;

class LocalPlayer : public PlayerCharacter {
 public:
  // The local player's messages (the game mode's input, the packet handlers and itself).
  enum : int {
    OM_STOP = 8,
    OM_PRE_MOVE = 9,         // a, b: cell
    OM_ATTACK_TARGET = 10,   // a: target id; b: attack mode
    OM_CANCEL_ACTION = 13,
    OM_STOP_ATTACK = 15,
    OM_LOOK_AT = 16,         // a, b: cell
    OM_MOVE_TO_CELL = 17,    // a, b: cell
    OM_PICKUP_ITEM = 18,     // a: item id
    OM_REQ_ATTACK = 29,      // a: target id; b: target job
    OM_REQ_SIT = 30,
    OM_REQ_STAND = 31,
    OM_REQ_ATTACK_REPEAT = 40,  // a: target id; b: target job
    AM_PROCEEDSKILL = 41,    // a: target id; b: skill id; c: range
    OM_USE_SKILL_ON_TARGET = 42,
    OM_RETARGET = 60,        // a: target id
    OM_SKILL_ON_GROUND = 65,  // a: skill id; b, c: cell
    OM_USE_SKILL_ON_GROUND = 66,
    OM_SET_SKILL_LEVEL = 90,  // a: level
    OM_REQUEST_MOVE = 91,     // a, b: cell
    OM_SKILL_ON_UNIT = 103,   // a: unit id; b: LocalSkillRecord*
    OM_AURA = 126,
  };
  // The game-mode messages it sends.
  enum : int32_t {
    MM_HIDE_WALK_POINTER = 5,
    MM_MOUSE_ACTION = 28,
    MM_SKILL_ON_ACTOR = 76,   // skill id, target id, level
    MM_SKILL_ON_GROUND = 77,  // a: GroundSkillRecord*
    MM_STOP_ATTACK = 80,
    MM_PICKUP = 149,          // item id
    MM_ACTION_REQUEST = 150,  // action code, target id
    MM_REQ_MOVE = 151,        // cell x, cell y
    MM_REQ_CHANGE_DIR = 152,  // body direction 0-7, head direction 0-2
  };
  // Pending actions.
  enum : int32_t {
    PA_NONE = 0,
    PA_ATTACK = 1,
    PA_PICKUP = 2,
    PA_SKILL_ON_ACTOR = 3,
    PA_SKILL_ON_GROUND = 4,
    PA_ATTACK_FOLLOW = 5,
    PA_SKILL_ON_UNIT = 6,
  };
  static constexpr uint16_t kEffectSettingPacket = 0x021D;

  // The skill of message 103: skill id, range, level.
  struct SkillRecord {
    int32_t skillId = 0, range = 0, level = 0;
  };
  // The ground-skill record handed on with message 77 and to windows 84 and 101.
  struct GroundSkillRecord {
    int32_t skillId = 0, x = 0, y = 0, level = 0;
  };

  LocalPlayer();
  ~LocalPlayer() override;

  // Set-up from the session: place, identity, appearance, the ring effect and the effect
  // setting sent to the server.
  void Init();
  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void SetState(int32_t state) override;
  // The user's own character reports nothing to the game mode.
  void ReportCell() override {}
  void ReportSelf() override {}

  // One step of the pending action.
  void ProcessPendingAction();
  // Attaches the persistent effects of the user's active statuses.
  void RestoreStatusEffects();
  // The body and head turn towards a cell (message 16).
  void LookAt(int32_t x, int32_t y);
  // Whether the point is within `range` cells (range * 5 + 5.5 world units, less 20 for a
  // model target).
  bool InRange(float x, float z, int32_t range, bool modelTarget) const;

  // The connection the effect setting goes through (the single connection unless a test gives
  // another).
  static void SetConnection(ServerConnection* connection);
  // PACKET_CZ_EFFECT_SETTING: the id, then 1 while the effects option is off and 0 while on.
  static std::array<uint8_t, 6> EffectSettingPacket(bool effectsOn);

  int32_t m_lastDestX = -1, m_lastDestY = -1;
  uint32_t m_lastAttackTime = 0;
  uint32_t m_preMoveTime = 0;
  int32_t m_pendingAction = PA_NONE;
  int32_t m_preMovePending = 0;
  int32_t m_attackMode = 0;
  int32_t m_attackSent = 0;
  int32_t m_moveRequestPending = 0;
  int32_t m_deferredMove = 0;
  int32_t m_targetId = 0;
  int32_t m_attackCount = 0;
  uint32_t m_lastFollowTime = 0;
  uint32_t m_lastMoveRequestTime = 0;
  int32_t m_skillId = 0;
  int32_t m_skillRange = 1;
  int32_t m_skillLevel = 0;
  int32_t m_groundTargetX = 0, m_groundTargetY = 0;
  int32_t m_deferredMoveX = -1, m_deferredMoveY = -1;
  EffectObject* m_ringEffect = nullptr;

 private:
  // The game mode's messages (nothing without a game mode).
  static void ToMode(int32_t message, intptr_t a, intptr_t b = 0, intptr_t c = 0);
  // The player's own cell (false without a grid).
  bool OwnCell(int32_t* x, int32_t* y) const;
  // Whether the player stands on the cell it last asked to walk to while following.
  bool AtLastDest() const;
  // Requests the follow cell within `range` cells of a point, when it is new (true).
  bool RequestFollowCell(float x, float z, int32_t range);
  void PendingAttack();
  void PendingPickup();
  void PendingSkillOnActor();
  void PendingSkillOnGround();
  void PendingSkillOnUnit();
  // OM_MOVE with the local player's re-plan from its own cell.
  void MoveFromRecord(const ActorMoveRecord& record);
};
