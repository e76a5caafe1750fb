// The window manager's mouse: a state set by tests, else the system cursor position (the game
// mouse with its buttons and wheel takes this place when it is built).
#include "ui/ui_mouse_input.h"

#include <optional>

#include "platform/window.h"

namespace {
std::optional<UIMouseInput> g_override;
}  // namespace

UIMouseInput ReadUIMouseInput() {
  if (g_override) return *g_override;
  UIMouseInput m;
  const plat::win::Point p = plat::win::CursorPos();
  m.x = p.x;
  m.y = p.y;
  return m;
}

void SetUIMouseInput(const UIMouseInput& input) { g_override = input; }
void ClearUIMouseInput() { g_override.reset(); }
