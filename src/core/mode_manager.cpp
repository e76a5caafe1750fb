// The mode runner.
#include "core/mode_manager.h"

#include <cstring>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "login/login_mode.h"

// Owns the running mode and replaces it when its loop ends. Run builds a mode, calls OnInit, Run
// and OnExit in that order, deletes it and starts over with the next type and map. ChangeMode and
// Quit may be called from inside the running mode: they stop its loop and leave their request in
// fields that the runner reads on its next round.
ModeManager g_modeMgr;

namespace {

// Map names hold at most 39 characters; longer ones are cut.
void CopyMapName(char (&dst)[40], const char* src) {
  std::strncpy(dst, src ? src : "", sizeof dst - 1);
  // strncpy writes no terminator when the source fills all 39 bytes.
  dst[sizeof dst - 1] = '\0';
}
}  // namespace

void ModeManager::Run(ModeType type, const char* mapName) {
  m_curModeType = m_nextModeType = type;
  CopyMapName(m_curMapName, mapName);
  CopyMapName(m_nextMapName, mapName);
  while (m_running && !g_quitRequested) {
    m_curModeType = m_nextModeType;
    std::memcpy(m_curMapName, m_nextMapName, sizeof m_curMapName);
    switch (m_curModeType) {
      case MT_LOGIN:
        m_curMode = new LoginMode;
        break;
      case MT_GAME:
        m_curMode = new GameMode;
        break;
      default:
        // Never requested: nothing can run, so the runner stops.
        m_running = 0;
        return;
    }
    m_curMode->OnInit(m_curMapName);
    m_curMode->Run();
    m_curMode->OnExit();
    delete m_curMode;
    // Cleared so that the getters and SendMsgToCurMode find no mode between two rounds, instead of
    // a deleted one.
    m_curMode = nullptr;
  }
}

GameMode* ModeManager::GetGameMode() const {
  return m_curModeType == MT_GAME ? static_cast<GameMode*>(m_curMode) : nullptr;
}

int ModeManager::SendMsgToCurMode(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) const {
  return m_curMode ? m_curMode->SendMsg(message, a1, a2, a3) : 0;
}

LoginMode* ModeManager::GetLoginMode() const {
  return m_curModeType == MT_LOGIN ? static_cast<LoginMode*>(m_curMode) : nullptr;
}

void ModeManager::ChangeMode(ModeType type, const char* mapName) {
  if (m_curMode) m_curMode->StopLoop();
  m_nextModeType = type;
  CopyMapName(m_nextMapName, mapName);
}

void ModeManager::Quit() {
  if (GetAppServices().ServiceType() == SERVICE_INDIA) GetAppServices().OpenServicePage();
  if (m_curMode) m_curMode->StopLoop();
  m_running = 0;
}
