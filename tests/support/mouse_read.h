// InjectMouseRead: the next mouse read of the platform's test input, as relative motion, the
// left and right buttons held or not and the wheel's notches.
#pragma once

#include "platform/mouse.h"
#include "platform/testing/input.h"

namespace qftest {

inline void InjectMouseRead(int dx, int dy, bool left, bool right = false, int wheel = 0) {
  plat::input::MouseState s;
  s.dx = dx;
  s.dy = dy;
  s.wheel = wheel;
  s.buttons[0] = left ? 0x80 : 0;
  s.buttons[1] = right ? 0x80 : 0;
  plat::testing::Input::InjectMouse(s);
}

}  // namespace qftest
