// Injects input into the window layer's event queue as the desktop would deliver it (keys, text,
// focus, moves, the close box), so window procedures run unchanged in tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window.h"

namespace plat::testing {

class Input {
 public:
  // A key by its VK code (left variants for the modifiers); `repeat` marks auto-repeat.
  static void PostKey(plat::win::Window* window, uint32_t vk, bool down, bool repeat = false);
  static void PostText(plat::win::Window* window, std::string_view utf8);
  static void PostFocus(plat::win::Window* window, bool gained);
  static void PostMove(plat::win::Window* window, int x, int y);
  static void PostMouseMove(plat::win::Window* window, int x, int y);
  // The window manager's close request (the close box).
  static void PostClose(plat::win::Window* window);
};

}  // namespace plat::testing
