// The system mouse as the window manager reads it once per input pass: the position in screen
// pixels, the wheel delta of the frame and the two button states with the swap applied.
#pragma once

#include <cstdint>

// Button states.
enum : int32_t {
  BTN_NONE = 0,     // up
  BTN_DOWN = 1,     // pressed in this frame
  BTN_PRESSED = 2,  // held
  BTN_UP = 3,       // released in this frame
  BTN_DBLCLK = 4,   // second press within 500 ms without moving
};

struct UIMouseInput {
  int x = 0, y = 0;
  int wheel = 0;
  int left = BTN_NONE, right = BTN_NONE;
};

// The mouse of this frame.
UIMouseInput ReadUIMouseInput();
// Replaces what ReadUIMouseInput returns (tests drive the manager frame by frame with it);
// ClearUIMouseInput goes back to the system mouse.
void SetUIMouseInput(const UIMouseInput& input);
void ClearUIMouseInput();
