// The system mouse as the window manager reads it once per input pass: the position in screen
// pixels, the wheel delta of the frame and the two button states (BTN_* of CMouse) with the
// swapped-buttons setting applied.
#pragma once

#include "engine/mouse.h"

struct UIMouseInput {
  int x = 0, y = 0;
  int wheel = 0;
  int left = BTN_UP, right = BTN_UP;
};

// The mouse of this frame, from g_mouse.
UIMouseInput ReadUIMouseInput();
// Replaces what ReadUIMouseInput returns (tests drive the manager frame by frame with it);
// ClearUIMouseInput goes back to g_mouse.
void SetUIMouseInput(const UIMouseInput& input);
void ClearUIMouseInput();
