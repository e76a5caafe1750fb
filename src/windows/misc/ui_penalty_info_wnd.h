// UIFourValueConfirmWnd (101): the text a ground message skill writes on its cell, handed with the
// skill's four values to the game mode on OK (the same record and message as window 84).
// UIPenaltyInfoWnd (103): an administrator's view of the local chat-ban log for one account on the
// current server, with a command drop-down to impose, lift or reduce a ban.
#pragma once

#include "ui/ui_frame_wnd.h"
#include "windows/misc/ui_input_wnds.h"

class UIFourValueConfirmWnd : public UITalkieBoxWnd {
 public:
  ~UIFourValueConfirmWnd() override = default;
  void OnDraw() override;
};

class UIPenaltyInfoWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdClose = 135, kIdCommand = 202;
  // The lines of the command drop-down.
  enum Line : int32_t { kImpose = 0, kLiftAll = 1, kReduce = 2 };

  ~UIPenaltyInfoWnd() override = default;
  void OnCreate(int w, int h) override;
  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_logCount = 0;
  int32_t m_accountId = 0;

 private:
  void OpenCommands();
  void RunCommand(intptr_t line);
};
