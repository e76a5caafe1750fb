// The X server's own time of a button event (SDL stamps events when it pumps them, once a frame).
#pragma once

#include <cstdint>

namespace plat::win::x11 {

struct XButton {
  int button = 0;  // 1 left, 2 middle, 3 right
  bool down = false;
  uint32_t serverTime = 0;  // the X server's milliseconds
};

// True when `systemMessage` (an SDL_SysWMmsg) is an X button press or release.
bool ButtonEvent(const void* systemMessage, XButton* out);

}  // namespace plat::win::x11
