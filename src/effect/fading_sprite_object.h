// FadingSpriteObject: a frozen copy of an actor's sprite pose left where the actor stood (the
// afterimage of a fast mover). It shows the last frame of its action, keeps its facing as the
// camera turns and fades from opaque to invisible over 255 steps of 24 ms of its own clock.
#pragma once

#include <cstdint>

#include "actor/game_object.h"

class FadingSpriteObject : public GameObject {
 public:
  // One alpha step per this many milliseconds: 255 x 24 = 6120 ms in all.
  static constexpr uint32_t kStepMs = 24;
  static constexpr float kLifeSteps = 255.0f;

  // Visible, started at the current time.
  FadingSpriteObject();

  // False once the fade is over (the world then deletes the copy).
  bool OnProcess() override { return Update(); }
  bool Update();
  // Every message is ignored.
  int SendMsg(WorldObject*, int, intptr_t, intptr_t, intptr_t) override { return 0; }
};
