// SkillUnitActor: a skill's presence on a ground cell (fire walls, portals, traps, ground
// spells). It has no sprite of its own: its look is the effects it keeps running, a 3D trap model
// it owns in the world's model bins, a sound and a text balloon. The packet handlers create units,
// find them by unit id and remove them through the world.
#pragma once

#include <cstdint>

#include "actor/game_actor.h"

class EffectObject;
class WorldModel;

// The record of message 45, from the unit entry packets.
struct SkillUnitEntry {
  int32_t unitId = 0;
  int32_t creatorId = 0;  // the account that placed it
  int32_t kind = 0;
  int32_t cellX = 0, cellY = 0;
  uint8_t shown = 0;
};

// The skill-action notice of message 37: twelve 32-bit words.
struct SkillUnitNotice {
  int32_t skillId, damage, hitKind, targetId, startTime, level, hitCount;
  int32_t word7, word8;  // set to -1 by the notices
  int32_t attackMotion, damageMotion, attackerJob;
};

// What a unit kind shows each tick: a repeating effect restarted when its duration (less an
// offset) has passed, a lasting one kept alive, or nothing.
struct SkillUnitLook {
  enum Mode { kNone, kRepeating, kLasting };
  Mode mode = kNone;
  int32_t effectId = 0;
  int32_t offset = 0;
};
SkillUnitLook GetSkillUnitLook(int32_t kind, bool portalMap);

class SkillUnitActor : public GameActor {
 public:
  enum : int {
    kMsgBalloon = 7,     // a: text
    kMsgSkillHit = 37,   // a: const SkillUnitNotice*
    kMsgEntry = 45,      // a: const SkillUnitEntry*
    kMsgChangeKind = 47, // a: the new kind
    kMsgShow = 119,
  };
  static constexpr uint32_t kEffectTimerStart = 36000;

  SkillUnitActor();
  ~SkillUnitActor() override;

  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;
  void AddPickBox(const PickBox& box, int screenX, int screenY) override;

  // Places the trap model of the file (null: none) for a shown unit, replacing the old one.
  void SetModel(const char* fileName);
  // The trap model of a kind, or null.
  static const char* GetModelName(int32_t kind);
  // The duration in ticks of an effect, for restarting repeating effects.
  static int32_t EffectDuration(int32_t effectId);

  // Set by the game mode on maps whose portals show their own effect.
  static bool s_portalMap;

  uint32_t m_effectTimer = kEffectTimerStart;
  uint32_t m_unitId = 0;
  WorldModel* m_model = nullptr;  // owned; in the world's bins while set
  EffectObject* m_unitEffect = nullptr;
  int32_t m_trapEffect = -1;

 protected:
  // Takes the model out of the bins and frees it; detaches the lasting effect.
  void DropModel();
  void PlaySound(const char* name);
  void ApplyEntry(const SkillUnitEntry& e);
  void ChangeKind(int32_t kind);
  void ShowBalloon(const char* text);
  void PassOnDamage(const SkillUnitNotice& n);
  float m_pickDepth = 0;
};
