// EffectObject: an effect played on a render object. It lives in the world's object list (which
// owns it), knows its owner until told to forget it, and tells the owner when it ends. The effect
// engine fills in its animation and drawing.
#pragma once

#include <cstdint>

#include "actor/world_object.h"
#include "core/math/vector3d.h"

class RenderObject;

class EffectObject : public WorldObject {
 public:
  EffectObject() = default;
  // Tells the owner OM_EFFECT_ENDED (with this as sender) unless it was detached.
  ~EffectObject() override;
  EffectObject(const EffectObject&) = delete;
  EffectObject& operator=(const EffectObject&) = delete;

  // Sets the owner, effect id and offset from the owner.
  void Init(RenderObject* owner, int32_t effectId, const vector3d& offset);
  // OM_DETACH_OWNER forgets the owner; OM_SET_DURATION sets the duration in frames;
  // OM_EFFECT_LEVEL the level and its value.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;

  int32_t GetEffectId() const { return m_effectId; }
  RenderObject* GetOwner() const { return m_owner; }

  int32_t m_effectId = 0;
  RenderObject* m_owner = nullptr;
  vector3d m_offset{0, 0, 0};
  int32_t m_duration = 0;  // frames
  // OM_EFFECT_LEVEL's level and value (the persistent aura's colour preset).
  int32_t m_level = 0, m_levelValue = 0;
};
