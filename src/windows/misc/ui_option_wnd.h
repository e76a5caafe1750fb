// UIOptionWnd (window 13): the in-game settings panel: music and effect volume sliders with their
// on boxes, the interface skin (chosen from a drop-down), the three snap options and NoCtrl.
// Every change is applied at once and kept in the options; the window folds to its title bar.
#pragma once

#include "ui/ui_frame_wnd.h"

class UIButtonEx;
class UICheckBox;
class UIScrollBar;
struct FoldWndInfo;

class UIOptionWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kFoldedHeight = 17;
  static constexpr int32_t kIdBase = 134, kIdClose = 135, kIdFold = 136, kIdSkin = 202;

  ~UIOptionWnd() override = default;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_restoreHeight = 120;
  FoldWndInfo* m_wndInfo = nullptr;
  UIScrollBar* m_bgmSlider = nullptr;
  UIScrollBar* m_soundSlider = nullptr;
  int32_t m_soundVolume = 0;
  int32_t m_bgmVolume = 0;
  UICheckBox* m_soundCheck = nullptr;
  UICheckBox* m_bgmCheck = nullptr;
  UICheckBox* m_attackSnapCheck = nullptr;
  UICheckBox* m_skillSnapCheck = nullptr;
  UICheckBox* m_itemSnapCheck = nullptr;
  UICheckBox* m_noCtrlCheck = nullptr;
  UIButtonEx* m_skinButton = nullptr;

 private:
  // A slider's step: the new volume applied; the change made (what the slider adds to its drag).
  int StepVolume(UIWindow* slider, int delta);
  void CheckChanged(UIWindow* box, int state);
  void OpenSkinList();
  void ChooseSkin(intptr_t row);
  // Sets every box from its option without reporting (no option is written, no music restarted).
  void ShowOptions();
};
