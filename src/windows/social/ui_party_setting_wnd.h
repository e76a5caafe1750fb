// UIPartySettingWnd (window 53): the three sharing rules of a party. Without a party (180 high)
// it is the last step of forming one: the two item rules, and OK asks for the party. In a party
// (245 high) it shows the rules with the experience rule on top, which only the leader changes.
#pragma once

#include <cstdint>

#include "ui/ui_frame_wnd.h"

class UIRadioButton;
struct WndInfo;

class UIPartySettingWnd : public UIFrameWnd {
 public:
  static constexpr int kCreationHeight = 180;
  static constexpr int kPartyHeight = 245;

  ~UIPartySettingWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  bool InPartyLayout() const { return m_layoutOffset == 70; }

  UIRadioButton* m_expButtons[2] = {};
  int32_t m_expRule = 0;  // 0 each takes his own, 1 shared
  UIRadioButton* m_pickupButtons[2] = {};
  int32_t m_pickupRule = 0;  // 0 each keeps what he picks up, 1 shared by the party
  UIRadioButton* m_shareButtons[2] = {};
  int32_t m_shareRule = 0;  // 0 each takes his own, 1 shared out evenly
  WndInfo* m_wndInfo = nullptr;
  int32_t m_layoutOffset = 5;  // 70 in the party layout

 private:
  void OnRadio(UIWindow* sender);
  void OnOk();
  void CheckAll();
};
