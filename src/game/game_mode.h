// GameMode: play on one map. For now the least mode that runs the frame loop with the world
// clock and the event timer (the world, actors and packets are not yet built).
#pragma once

#include "core/mode.h"

class GameMode : public Mode {
 public:
  int Run() override;
  void OnInit(const char* mapName) override;
  void OnUpdate() override;
};
