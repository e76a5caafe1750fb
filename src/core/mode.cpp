// Mode base: constructor values, the shared frame loop and the base messages.
#include "core/mode.h"

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "platform/clock.h"

// Runs the frame loop of a mode and answers its quit and screenshot messages. Requests just set
// fields: a sub-state waits in m_pendingSubState and a quit clears m_loopFlag, and the loop acts
// on them at its next pass.
Mode::Mode() : m_balloonTextTime(plat::TimeMs()), m_cursorAnimStart(plat::TimeMs()) {}

int Mode::SendMsg(int32_t message, intptr_t, intptr_t, intptr_t) {
  switch (message) {
    case MM_QUIT:
      m_loopFlag = 0;
      if (GetAppServices().ServiceType() == SERVICE_INDIA) GetAppServices().OpenServicePage();
      g_modeMgr.m_running = 0;
      return 0;
    case MM_SCREENSHOT:
      m_screenshotRequest = 1;
      return 0;
    default:
      return 0;
  }
}

void Mode::FadeOut(bool logo) { GetAppServices().FadeOut(logo); }

void Mode::RunOneFrame(bool countFrames) {
  // A change waits while a modal window is open.
  if (!GetAppServices().HasModalWindow() && m_pendingSubState != -1) {
    m_subState = m_pendingSubState;
    m_subStateFrames = 0;
    // Cleared before OnChangeState, so a sub-state that the handler itself asks for survives and
    // is entered on a later frame.
    m_pendingSubState = -1;
    OnChangeState(m_subState);
  }
  OnUpdate();
  if (countFrames) ++m_subStateFrames;
}

int Mode::RunFrameLoop(bool countFrames) {
  while (m_loopFlag && !g_quitRequested) RunOneFrame(countFrames);
  FadeOut(false);
  return 1;
}
