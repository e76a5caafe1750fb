// UIBasicInfoWnd (window 0): the game screen's status box. Name, job, HP and SP, levels with the
// experience bars, weight and zeny, and the eight menu buttons that open and close the character
// windows. Two layouts: full (280 x 120) and mini (280 x 34, two text lines).
#pragma once

#include <array>
#include <cstdint>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIColorGauge;
class UIColorGauge2;
class UIStaticText;
class UIValueGauge;

class UIBasicInfoWnd : public UIFrameWnd {
 public:
  static constexpr int kFullHeight = 120;
  static constexpr int kMiniHeight = 34;
  static constexpr int kWidth = 280;
  // The menu buttons' control ids, in creation order.
  static constexpr std::array<int32_t, 8> kMenuIds{126, 127, 128, 129, 130, 153, 148, 133};

  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  bool IsStateWindow() override { return true; }
  void StoreWndInfo() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Places the children for the full (120) or the mini (34) layout; other heights change nothing.
  void ChangeLayout(int height);

  // The highest job level whose experience bar is shown, by the drawn job.
  static int32_t JobLevelCap(int32_t job);
  // The mini line's experience percent, 0 to 100.
  static int32_t ExpPercent(int32_t exp, int32_t next, int32_t baseLevel);
  // The weight percent of the balloon (0 without a maximum) and whether the weight line is red.
  static int32_t WeightPercent(int32_t weight, int32_t maxWeight);
  static bool IsWeightRed(int32_t weight, int32_t maxWeight);

  UIStaticText* m_nameText = nullptr;
  WndInfo* m_wndInfo = nullptr;
  std::array<UIBitmapButton*, 8> m_menuButtons{};
  UIColorGauge* m_hpGauge = nullptr;
  UIColorGauge2* m_spGauge = nullptr;
  UIValueGauge* m_baseExpGauge = nullptr;
  UIValueGauge* m_jobExpGauge = nullptr;

 private:
  void OnCommand(int32_t id);
  void DrawFull();
  void DrawMini();
};
