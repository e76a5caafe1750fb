// RenderObject: the game object that visual effects attach to. It launches effects on itself by
// id, keeps the effects it launched (the world owns them) and two persistent effect slots that
// actor messages start and stop, and detaches every effect when it goes away.
#pragma once

#include <cstdint>
#include <list>

#include "actor/game_object.h"

class EffectObject;

class RenderObject : public GameObject {
 public:
  // Effects shown whatever the effect option and the id range.
  static bool IsAlwaysShownEffect(int32_t effectId);

  RenderObject() = default;
  ~RenderObject() override;

  // Messages 23 (an effect ended), 84-87 (the persistent slots), 109 (stop an effect by id) and
  // 120 (whether an effect id is attached).
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;

  // Starts an effect on this object, its offset turned about the vertical axis by the angle in
  // whole degrees, and appends it to the world's object list. Null (and nothing recorded) when
  // the effect is not shown or no world is loaded.
  EffectObject* LaunchEffect(int32_t effectId, const vector3d& offset, float angle);
  bool HasEffect(int32_t effectId) const;
  bool HasEffectObject(const EffectObject* effect) const;
  // Every attached effect forgets its owner; the list and both slots are emptied.
  void DetachEffects();
  void ResetEffectSlots() { m_effectSlot1 = m_effectSlot2 = nullptr; }

  std::list<EffectObject*> m_effects;
  EffectObject* m_effectSlot1 = nullptr;
  EffectObject* m_effectSlot2 = nullptr;

 private:
  // Detaches and unlists the first attached effect with the id; false when none has it.
  bool StopEffect(int32_t effectId);
  void StopSlot(EffectObject** slot);
};
