// ModeManager: runs one mode at a time, switching between the login and the game mode until the
// program quits.
#pragma once

#include <cstdint>

#include "core/mode.h"

class GameMode;
class LoginMode;

class ModeManager {
 public:
  // Runs modes until quit, starting with `type` on `mapName`.
  void Run(ModeType type, const char* mapName);
  // Ends the current mode's loop; the next mode is `type` on `mapName`.
  void ChangeMode(ModeType type, const char* mapName);
  // Ends the current mode's loop and the runner.
  void Quit();
  // The current mode when it is of that type, else null (also between two modes).
  GameMode* GetGameMode() const;
  LoginMode* GetLoginMode() const;
  Mode* GetCurMode() const { return m_curMode; }
  // The current mode's answer to a mode message; 0 while no mode runs.
  int SendMsgToCurMode(int32_t message, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0) const;
  const char* GetCurMapName() const { return m_curMapName; }

  int32_t m_running = 1;
  Mode* m_curMode = nullptr;
  char m_curMapName[40] = {};
  char m_nextMapName[40] = {};
  ModeType m_curModeType = MT_LOGIN;
  ModeType m_nextModeType = MT_LOGIN;
};

extern ModeManager g_modeMgr;
