// UIHomunInfoWnd (window 113) and UIMercenaryInfoWnd (window 132): the companions' names,
// levels, combat values, HP and SP and their own values, read from the session's companion
// blocks; their buttons rename (once), feed and delete the homunculus, dismiss the mercenary and
// toggle each one's skill list.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIColorGauge;
class UIColorGauge2;
class UIEditCtrlEx;
class UIValueGauge;

// The intimacy word of a homunculus (a message id).
int32_t HomunIntimacyWord(int32_t intimacy);
// The title of the mercenary window for its class (a message id).
int32_t MercenaryTitle(int32_t classId);
// The expiry time in local time, formatted with the pattern of message 1260.
std::string MercenaryExpiryText(time_t expiry);

class UIHomunInfoWnd : public UIFrameWnd {
 public:
  ~UIHomunInfoWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrlEx* m_nameEdit = nullptr;
  UIBitmapButton* m_renameButton = nullptr;
  UIColorGauge* m_hpGauge = nullptr;
  UIColorGauge2* m_spGauge = nullptr;
  UIValueGauge* m_expGauge = nullptr;
  UIValueGauge* m_fullnessGauge = nullptr;
  WndInfo* m_wndInfo = nullptr;

 private:
  void Rename();
  void PlaceNameControls();
};

class UIMercenaryInfoWnd : public UIFrameWnd {
 public:
  ~UIMercenaryInfoWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIColorGauge* m_hpGauge = nullptr;
  UIColorGauge2* m_spGauge = nullptr;
  WndInfo* m_wndInfo = nullptr;
};
