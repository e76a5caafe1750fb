// The window manager's mouse: g_mouse, or a state set by a test.
#include "ui/ui_mouse_input.h"

#include <optional>

namespace {
std::optional<UIMouseInput> g_override;
}  // namespace

UIMouseInput ReadUIMouseInput() {
  if (g_override) return *g_override;
  UIMouseInput m;
  m.x = g_mouse.GetXPos();
  m.y = g_mouse.GetYPos();
  m.wheel = g_mouse.GetWheel();
  // Swapped buttons: the first button's state is the right button's.
  const int first = g_mouse.GetButtonState(0), second = g_mouse.GetButtonState(1);
  m.left = g_mouse.IsSwapped() ? second : first;
  m.right = g_mouse.IsSwapped() ? first : second;
  return m;
}

void SetUIMouseInput(const UIMouseInput& input) { g_override = input; }
void ClearUIMouseInput() { g_override.reset(); }
