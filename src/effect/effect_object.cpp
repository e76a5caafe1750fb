// EffectObject: owner, id and offset, the two messages its owner sends, and the end notice.
#include "effect/effect_object.h"

#include "actor/actor_messages.h"
#include "actor/render_object.h"

EffectObject::~EffectObject() {
  if (m_owner) m_owner->SendMsg(this, OM_EFFECT_ENDED, 0, 0, 0);
}

void EffectObject::Init(RenderObject* owner, int32_t effectId, const vector3d& offset) {
  m_owner = owner;
  m_effectId = effectId;
  m_offset = offset;
}

int EffectObject::SendMsg(WorldObject* /*sender*/, int message, intptr_t a, intptr_t b,
                          intptr_t /*c*/) {
  if (message == OM_DETACH_OWNER) {
    m_owner = nullptr;
  } else if (message == OM_SET_DURATION) {
    m_duration = static_cast<int32_t>(a);
  } else if (message == OM_EFFECT_LEVEL) {
    m_level = static_cast<int32_t>(a);
    m_levelValue = static_cast<int32_t>(b);
  }
  return 0;
}
