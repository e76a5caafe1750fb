// The reason windows of the guild: leaving (75) and expelling a member (76) ask for a reason
// before the request goes to the game mode. Also the two-row list dialog (9), which the window
// table can make but nothing opens.
#pragma once

#include <cstdint>

#include "ui/ui_frame_wnd.h"

class UIEditCtrl;
class UIListBox;
class UIStaticText;

// Window 76's target: a1 = pointer to {guild id, account id, character id}.
enum : int32_t { UM_SET_EXPEL_TARGET = 34 };

class UIConfirmTextWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrl* m_edit = nullptr;
  UIStaticText* m_label = nullptr;
};

class UIConfirmTextWnd2 : public UIConfirmTextWnd {
 public:
  void OnCreate(int w, int h) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_target[3] = {};  // guild id, account id, character id
};

class UITwoListWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIListBox* m_list = nullptr;
};
