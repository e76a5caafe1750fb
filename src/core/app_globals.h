// Process-wide state of the main window and start-up: activation, quit and restore flags, the
// command-line switches, the working folder and the main window itself.
#pragma once

#include <cstdint>
#include <string>

namespace plat::win {
class Window;
}

extern int32_t g_appActive;      // 1 while the main window is active
extern int32_t g_quitRequested;  // set by WM_CLOSE; never cleared
extern int32_t g_needRestore;    // the full-screen device's surfaces must be restored
extern uint8_t g_otherWindowFound;
// The current folder when the main window was made (whole: Linux paths exceed 128 characters).
extern std::string g_workingDir;
extern uint8_t g_pcOption;      // the command line holds "pc"
extern uint8_t g_editionValue;  // 2 when the command line holds "2qfn2"
extern int32_t g_loginStartState;
extern uint32_t g_timerPeriod;  // the timer resolution asked for, 0 for none

// The main window (null before CreateMainWindow and after the tear-down destroyed it).
plat::win::Window* GetMainWindow();
void SetMainWindow(plat::win::Window* window);

// Stores g_appActive and switches the priority and the mouse acquisition with it.
void SetAppActive(int32_t active);
bool IsAppActive();
