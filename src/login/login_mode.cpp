// The least login mode.
#include "login/login_mode.h"

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/startup.h"
#include "engine/mouse.h"
#include "ui/ui_window_mgr.h"

int32_t g_expectAccountId = 0;
uint32_t g_loginAcceptTime = 0;

int LoginMode::Run() { return RunFrameLoop(true); }

void LoginMode::OnInit(const char* mapName) {
  (void)mapName;
  m_subState = g_loginStartState;
  m_subStateFrames = 0;
  g_loginStartState = LOGINSTATE_LOGIN;
}

void LoginMode::OnUpdate() {
  PumpMessages();
  g_mouse.Poll();
  windowMgr.ProcessInput();
  windowMgr.OnProcess();
  windowMgr.BeginFrame();
  windowMgr.Render();
  GetAppServices().PresentFrame();
}
