// EffectSourceObject: a map-placed emitter (chimney smoke, torches, decorations) that launches its
// effect on itself every period while the local player is near. The world makes one for each
// effect record of the world file and hands it the record (message 14).
#pragma once

#include <cstdint>

#include "actor/render_object.h"

class EffectSourceObject : public RenderObject {
 public:
  // Launches only while the player's ground-plane distance is below this.
  static constexpr float kNearDistance = 130.0f;
  // The effect whose emitters jitter their periods and start out of step.
  static constexpr int32_t kJitteredEffect = 45;

  // Never ends.
  bool OnProcess() override { return Update(); }
  bool Update();
  // 14 OM_PLACE: a points at the world file's effect record; others go to RenderObject.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  // Draws nothing: the effects it launches draw themselves.
  void Render(const matrix&) override {}

  int32_t m_counter = 360;
  int32_t m_period = 360;
  int32_t m_effectId = -1;
  float m_emitterParam[4] = {0, 0, 0, 0};
};
