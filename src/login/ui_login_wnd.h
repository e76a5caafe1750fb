// UILoginWnd (window 3): the account name and password, the remembered account name, Exit,
// Cancel back to the service list, the account request page, the intro and, for the Korean
// service, the two account-kind tabs. It hands everything to the login mode.
#pragma once

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UILoginEdit;

class UILoginWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDestroy() override {}
  void OnDraw() override;
  void StoreWndInfo() override { SaveSettings(); }
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void LoadSettings();
  // "ID" (the account name when the save flag is 1, else empty), "CHECKSAVE" and "BITWISE".
  void SaveSettings();

  UILoginEdit* m_accountEdit = nullptr;
  UILoginEdit* m_passwordEdit = nullptr;
  UIBitmapButton* m_cancelButton = nullptr;
  UICheckBox* m_saveBox = nullptr;
  int32_t m_saveFlag = 0;

 private:
  void OnCommand(int id, intptr_t a2);
  void Connect();
  void RequestAccount();
};

// The account request page of the Korean service's second account kind: the deployment setting
// "PortalSignupPage" (unset: none).
std::string PortalSignupPage();
