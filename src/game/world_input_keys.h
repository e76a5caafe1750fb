// The keys and buttons world input reads: Shift, Ctrl and Alt from the key state (the hot keys'
// key-state service when set, as in tests, else the platform's), and the left and right buttons
// after the mouse's swap flag.
#pragma once

#include "engine/mouse.h"
#include "platform/window.h"
#include "ui/ui_hot_keys.h"

namespace world_input {

inline bool KeyDown(uint32_t vk) {
  const HotKeyServices& s = GetHotKeyServices();
  return s.keyDown ? s.keyDown(vk) : plat::win::IsKeyDown(vk);
}
inline bool Shift() { return KeyDown(plat::win::kVkShift); }
inline bool Ctrl() { return KeyDown(plat::win::kVkControl); }
inline bool Alt() { return KeyDown(plat::win::kVkMenu); }
inline int LeftButton() { return g_mouse.IsSwapped() ? g_mouse.GetRBtn() : g_mouse.GetLBtn(); }
inline int RightButton() { return g_mouse.IsSwapped() ? g_mouse.GetLBtn() : g_mouse.GetRBtn(); }

}  // namespace world_input
