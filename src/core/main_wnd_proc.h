// MainWndProc: the main window's procedure. The language object sees every message first; the
// rest turns activation, closing, the cursor and the keyboard into the program's own state.
#pragma once

#include <cstdint>

namespace plat::win {
class Window;
}

intptr_t MainWndProc(plat::win::Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Whether a WM_SYSCOMMAND goes on to the default handling (else it is swallowed).
bool SysCommandPassesToDefault(uintptr_t wParam, intptr_t lParam, bool fullScreen);

// Window ids and the message the procedure uses with the window manager.
enum : int { WID_NUMBEREDLISTWND = 51, WID_SERVICEFRAMEWND = 85 };
enum : int { UM_SETCANDIDATELIST = 65 };
