// The standard report of fatal and load errors: a modal box captioned "Error".
#pragma once

#include <cstdint>

// Shows `text` (code-page bytes) in the "Error" box.
void ShowErrorMsg(const char* text);
// Shows a number in the "Error" box.
void ShowErrorNumber(int32_t number);

// Called before a box is shown so a full-screen device can show the desktop first (set by the
// device; null for none).
void SetBeforeErrorBoxHook(void (*hook)());
