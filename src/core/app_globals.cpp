// The globals of the main window and start-up.
#include "core/app_globals.h"

#include "core/app_services.h"
#include "platform/process.h"

int32_t g_appActive = 1;
int32_t g_quitRequested = 0;
int32_t g_needRestore = 0;
uint8_t g_otherWindowFound = 0;
std::string g_workingDir;
uint8_t g_pcOption = 0;
uint8_t g_editionValue = 0;
int32_t g_loginStartState = 0;
uint32_t g_timerPeriod = 0;

namespace {
plat::win::Window* g_mainWindow = nullptr;
}

plat::win::Window* GetMainWindow() { return g_mainWindow; }
void SetMainWindow(plat::win::Window* window) { g_mainWindow = window; }

void SetAppActive(int32_t active) {
  g_appActive = active;
  // Priority classes: only recorded (an inactive client needs no lower scheduling here).
  plat::proc::SetIdlePriority(active == 0);
  GetAppServices().SetMouseAcquire(active != 0);
}

bool IsAppActive() { return g_appActive == 1; }
