// A mode that knows only its map's world file name: what the world asks of the mode while it
// loads, for the programs and tests that load a map without the game mode.
#pragma once

#include <string>
#include <utility>

#include "core/mode.h"
#include "world/world.h"

class WorldNameMode : public Mode {
 public:
  explicit WorldNameMode(std::string worldName = {}) : name(std::move(worldName)) {}
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message != MM_QUERY_WORLD_NAME) return Mode::SendMsg(message, a, b, c);
    *reinterpret_cast<const char**>(a) = name.c_str();
    return 1;
  }
  std::string name;
};
