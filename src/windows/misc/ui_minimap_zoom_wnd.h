// UIMinimapZoomWnd (window 14): the mini-map's + and - buttons in the top right corner. The zoom
// is the window manager's m_minimapZoomWnd, kept between 1.0 and 4.0.
#pragma once

#include "ui/ui_frame_wnd.h"

class UIMinimapZoomWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kPlusId = 150, kMinusId = 151;
  static constexpr float kMinZoom = 1.0f, kMaxZoom = 4.0f;

  void OnCreate(int w, int h) override;
  void OnDraw() override {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // One + step (times 4/3) or - step (times 3/4) from `zoom`, kept within 1.0 to 4.0; a zoom that
  // is no number or below the range starts from 1.0.
  static float Step(float zoom, bool plus);
};
