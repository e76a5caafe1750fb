// MousePointer: the animated marker the game mode places on the ground where the player clicked
// to walk ("cursors" sprite, action 3 looped, drawn at the fixed front depth). Shown, tinted and
// hidden by OM_POINTER_SHOW and OM_POINTER_HIDE; it stays in the world until the map is left.
#pragma once

#include <cstdint>

#include "actor/game_object.h"

class MousePointer : public GameObject {
 public:
  MousePointer();
  // One tick of animation and of the hide timer; always true.
  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;

  int32_t m_showTicks = 0;  // ticks left until hidden; 0: no timer
};
