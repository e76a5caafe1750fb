// LoginMode: the mode of account, server and character selection. For now the least mode that
// runs the frame loop (the login screens are not yet built).
#pragma once

#include "core/mode.h"

// Login sub-states used at start-up.
enum LoginState : int32_t {
  LOGINSTATE_WARNING = 0,
  LOGINSTATE_LICENSE = 1,
  LOGINSTATE_SELECT_SERVICE = 2,
  LOGINSTATE_LOGIN = 3,
};

// 1 while the character server is to send the 4-byte account id that has no packet id; the
// packet loops read those bytes raw and clear it.
extern int32_t g_expectAccountId;
// The clock (ms) when the account server accepted the login; the hourly play-time notice counts
// from it.
extern uint32_t g_loginAcceptTime;

class LoginMode : public Mode {
 public:
  int Run() override;
  // Starts in g_loginStartState; the next login mode starts at the login screen.
  void OnInit(const char* mapName) override;
  void OnUpdate() override;
};
