// The always-present game-screen windows (basic information, shortcut bar, skill list, escape
// menus, dungeon status, mini-map zoom and the notification buttons): their registration with the
// window manager and the small pieces they share (title and picture buttons, the game-mode
// messages, the facts of the game mode they read).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class UIBitmapButton;
class UICheckBox;
class UIWindow;

// What these windows need of the game mode; unset services answer "no" (the game mode fills them
// while it runs, tests set their own).
struct HudServices {
  // The game mode has a mini-map picture for the current map.
  std::function<bool()> hasMiniMap;
  // The game mode's current drag kind (1 inventory item, 7 shortcut item, 8/15/17 skills; 0 none).
  std::function<int32_t()> dragKind;
};
HudServices& GetHudServices();

// Makes window manager ids 0, 14, 19, 21, 36, 37, 48, 49, 136, 144 and 150 build these windows, and
// fills the session's relayout hook of the basic information window.
void RegisterHudWindows();

namespace hud {

// A three-state picture button: `base` + suffix of each state (full interface names), sized to
// its first picture (`fallbackW` x `fallbackH` while the picture is missing).
UIBitmapButton* MakeButton(UIWindow* parent, int id, const std::string& normal,
                           const std::string& over, const std::string& pressed, int x, int y,
                           const char* toolTip = nullptr, int fallbackW = 12, int fallbackH = 12);
// A title-bar button: "basic_interface\sys_" + name + "_off.bmp" / "_on.bmp".
UIBitmapButton* MakeSysButton(UIWindow* parent, int id, const char* name, int x, int y,
                              const char* toolTip = nullptr);
// A w x h check box at (x, y) with the "checkbox_1"/"checkbox_0" pictures and `caption`, set to
// `state` before it is added (so the first state reports nothing to the parent).
UICheckBox* MakeCheckBox(UIWindow* parent, int w, int h, int x, int y, const char* caption,
                         int state);
// "유저인터페이스\" + rest, in the client's code page.
std::string UIPath(const char* rest);
// Draws an interface picture (name after the interface folder) at (x, y); nothing when missing.
void DrawUIBitmap(UIWindow* window, int x, int y, const char* rest);
// The same picture greyed (grey 120, shading 100 / 200), as unavailable icons are shown.
void DrawUIBitmapGreyed(UIWindow* window, int x, int y, const char* rest);
// The width and height of an interface picture (0 when missing).
int UIBitmapWidth(const char* rest);
int UIBitmapHeight(const char* rest);
// The current mode's message; 0 without a mode.
int SendModeMsg(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
// Deletes window `id`; makes it when there was none to delete. True when it was made.
bool ToggleWindow(int id);

}  // namespace hud
