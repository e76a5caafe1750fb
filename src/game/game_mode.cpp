// The least game mode.
#include "game/game_mode.h"

#include <cstdio>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/event_timer.h"
#include "core/frame_clock.h"
#include "core/startup.h"
#include "engine/mouse.h"
#include "ui/ui_window_mgr.h"

int GameMode::Run() { return RunFrameLoop(false); }

void GameMode::OnInit(const char* mapName) {
  (void)mapName;
  LoadPumpSettings();
  GetEventTimer();  // map entry makes the timer when none exists
}

void GameMode::OnExit() {
  if (m_dumpPacketStats) GetPacketStats().Dump(stderr);
}

void GameMode::OnUpdate() {
  PumpMessages();
  // The packets of the frame before its timers and input, so both see the state they bring.
  PollPackets();
  g_mouse.Poll();
  windowMgr.ProcessInput();
  windowMgr.OnProcess();
  GetEventTimer()->Process();
  GetElapsedFrames();
  if (ShouldRender()) {
    windowMgr.BeginFrame();
    windowMgr.Render();
    GetAppServices().PresentFrame();
  }
}
