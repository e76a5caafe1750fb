// UIStatusWnd (window 11): the six base stats with their bonuses and raise costs, the derived
// combat values, the free points and the guild name, a raise button per stat, and a second page
// with two texts; folds to its title bar; saved as STATUSWNDINFO.
#pragma once

#include <array>
#include <string>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
struct FoldWndInfo;

// The status window's message: the status values changed.
enum : int32_t { UM_REFRESHSTATUS = 35 };

namespace statusview {

// Whether stat k's raise button is shown: a cost that is not 0, within the points, below 99.
bool RaiseShown(int32_t value, int32_t cost, int32_t points);
// The attack speed shown for an ASPD value.
int32_t ShownAttackSpeed(int32_t aspd);
// The help message of the first area under a point of the first page, or 0; its balloon point.
int32_t HelpAt(int x, int y, int* bx, int* by);

}  // namespace statusview

class UIStatusWnd : public UIFrameWnd {
 public:
  ~UIStatusWnd() override = default;
  bool IsStateWindow() override { return true; }
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void SetPage(int page);

  std::array<UIBitmapButton*, 6> m_raiseButtons{};
  int32_t m_page = 0;
  int32_t m_orgHeight = 0;
  FoldWndInfo* m_wndInfo = nullptr;

 private:
  void Fold();
  void PlaceRaiseButtons();
};
