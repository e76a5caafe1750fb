// Injects input into the window layer's event queue as the desktop would deliver it (keys, text,
// focus, moves, the close box), so window procedures run unchanged in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse.h"
#include "platform/window.h"

namespace plat::testing {

class Input {
 public:
  // A key by its VK code (left variants for the modifiers); `repeat` marks auto-repeat.
  static void PostKey(plat::win::Window* window, uint32_t vk, bool down, bool repeat = false);
  static void PostText(plat::win::Window* window, std::string_view utf8);
  // The input method's composition as the desktop reports it: the text being composed with the
  // cursor (in characters), and its end (an empty composition). Text posted while a composition
  // is open is its result.
  static void PostComposition(plat::win::Window* window, std::string_view utf8, int cursor);
  static void PostCompositionEnd(plat::win::Window* window);
  // A candidate list (UTF-8 texts) with the selected index, announced as the input method does;
  // an empty list closes it.
  static void PostCandidates(plat::win::Window* window, const std::vector<std::string>& list,
                             int selection);
  static void PostFocus(plat::win::Window* window, bool gained);
  static void PostMove(plat::win::Window* window, int x, int y);
  static void PostMouseMove(plat::win::Window* window, int x, int y);
  // The window manager's close request (the close box).
  static void PostClose(plat::win::Window* window);

  // Mouse events as the desktop sends them: relative motion (it also moves a pointer kept in the
  // client area, whose position the event carries), a button (0 left, 1 right), wheel notches
  // (positive away from the user).
  static void PostMouseMotion(plat::win::Window* window, int dx, int dy);
  static void PostMouseButton(plat::win::Window* window, int button, bool down);
  static void PostMouseWheel(plat::win::Window* window, int notches);

  // Scripted mouse reads, in place of the window layer: each acquired read takes the next
  // queued state, or fails when the next entry is a failure; with the queue empty a read gives
  // no movement and the buttons of the last state. ResetMouse drops the script.
  static void InjectMouse(const plat::input::MouseState& state);
  static void FailMouseReads(int count);
  static void ResetMouse();
  // Open's result for the next Mouse::Open calls (kOk by default once scripting is on).
  static void SetMouseOpenResult(plat::input::MouseOpenResult result);
};

}  // namespace plat::testing
