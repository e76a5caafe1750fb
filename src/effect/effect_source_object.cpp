// EffectSourceObject: the record it is placed by, the periods and the launches near the player.
#include "effect/effect_source_object.h"

#include <algorithm>
#include <climits>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "core/game_random.h"
#include "effect/effect_object.h"
#include "engine/formats/rsw_res.h"

namespace {
// rand(n), 0 for n of 0 or less.
int32_t RandBelow(int32_t n) { return n > 0 ? GameRand() % n : 0; }
}  // namespace

int EffectSourceObject::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                                intptr_t c) {
  if (message != OM_PLACE) return RenderObject::SendMsg(sender, message, a, b, c);
  const auto* record = reinterpret_cast<const WorldEffectInfo*>(a);
  if (!record) return 0;
  m_effectId = record->m_type;
  m_pos = record->m_pos;
  for (int i = 0; i < 4; ++i) m_emitterParam[i] = record->m_param[i];
  const float p = record->m_emitSpeed;
  if (m_effectId == kJitteredEffect) {
    // Periods within 5 percent either way, and the emitters out of step.
    m_period = ScreenCoord(p - p * 0.05f + float(RandBelow(ScreenCoord(p * 0.1f))));
    m_counter = RandBelow(int32_t(std::min<int64_t>(int64_t(ScreenCoord(p)) + 1, INT32_MAX)));
  } else {
    // The first launch comes within 24 updates.
    m_period = ScreenCoord(p);
    m_counter = ScreenCoord(p - float(RandBelow(24)));
  }
  return 0;
}

bool EffectSourceObject::Update() {
  vector3d player{0, 0, 0};
  if (actor_link::LocalPlayerPos(&player) && DistanceTo(player.x, player.z) < kNearDistance &&
      uint32_t(m_counter) >= uint32_t(m_period)) {
    m_counter = 0;
    // Ids outside the effect table are refused by the launch.
    if (EffectObject* e = LaunchEffect(m_effectId, {0, 0, 0}, 0))
      e->SendMsg(this, OM_SET_PARAMS, reinterpret_cast<intptr_t>(m_emitterParam), 0, 0);
  }
  m_counter = int32_t(uint32_t(m_counter) + 1);
  return true;
}
