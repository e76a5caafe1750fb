// AttachedDisplayObject: an invisible render object that carries an effect at a place for a
// limited time (in units of 24 ms), made by the game mode for effects that need an owner.
#pragma once

#include <cstdint>

#include "actor/render_object.h"
#include "core/math/vector3d.h"

class AttachedDisplayObject : public RenderObject {
 public:
  static constexpr int32_t kDefaultLifetime = 300;  // units of 24 ms: 7200 ms
  static constexpr int32_t kPlaceMessage = 14;

  // True while no more than the lifetime (in 24 ms units) has passed since placement.
  bool OnProcess() override;
  // Message 14 places the object: the position, the effect launched on it, the lifetime (0 means
  // 300) and, for the lifetime 333, the value handed on to the effect. Other messages go to the
  // render object.
  int SendMsgEx(WorldObject* sender, int message, const vector3d& pos, int32_t effectId,
                int32_t lifetime, int32_t value);

  int32_t m_lifetime = kDefaultLifetime;
};
