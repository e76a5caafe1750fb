// AttachedDisplayObject: placement and the timed update.
#include "game/attached_display_object.h"

#include <cstring>

#include "effect/effect_object.h"
#include "platform/clock.h"

bool AttachedDisplayObject::OnProcess() {
  // The unsigned difference survives the clock's wrap.
  const float elapsed = float(int64_t(uint32_t(plat::TimeMs() - m_createTime))) * (1.0f / 24.0f);
  return !(elapsed > float(m_lifetime));
}

int AttachedDisplayObject::SendMsgEx(WorldObject* sender, int message, const vector3d& pos,
                                     int32_t effectId, int32_t lifetime, int32_t value) {
  if (message != kPlaceMessage)
    return RenderObject::SendMsg(sender, message, reinterpret_cast<intptr_t>(&pos), effectId,
                                 lifetime);
  m_pos = pos;
  m_createTime = plat::TimeMs();
  EffectObject* effect = LaunchEffect(effectId, vector3d{0, 0, 0}, 0.0f);
  m_lifetime = lifetime != 0 ? lifetime : kDefaultLifetime;
  if (m_lifetime == 333 && effect) {
    // The effect's placement message takes its offset by pointer: the value goes in its x.
    const float placement[3] = {float(value), 0, 0};
    effect->SendMsg(this, kPlaceMessage, reinterpret_cast<intptr_t>(placement), 0, 0);
  }
  return 0;
}
