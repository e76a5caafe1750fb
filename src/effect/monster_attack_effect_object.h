// MonsterAttackEffectObject: a monster's attack sprite played once on an actor, timed on the
// millisecond clock in steps of 24 milliseconds after an optional start delay.
#pragma once

#include <cstdint>

#include "actor/game_object.h"

class MonsterAttackEffectObject : public GameObject {
 public:
  static constexpr uint32_t kStepMs = 24;

  // The default sprite (the attack sprite of every class without one of its own).
  MonsterAttackEffectObject();
  // False once the action has played once.
  bool OnProcess() override { return Update(); }
  bool Update();
  // 14 OM_PLACE: a the actor's game id, b a pointer to the start delay (float, steps) or 0, c the
  // monster class. Other messages are ignored.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;

  // The sprite and action file name (without extension, code page) of a monster class.
  static const char* SpriteName(int32_t monsterClass);

  float m_startDelay = 0;
  float m_frameDelay = 1;  // steps per animation frame
  uint8_t m_animEnded = 0;
};
