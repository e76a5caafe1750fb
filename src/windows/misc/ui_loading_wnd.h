// UILoadingWnd (7): the loading screen of a map: a progress gauge, and a picture chosen from the
// configured loading images set as the window manager's background behind all windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIPercentGauge;

// Window message of the loading window: a1 = the percent done (0 to 100).
enum : int32_t { UM_LOADING_PERCENT = 17 };

// The picture of the next load: with the random flag and at least one picture, the picture of
// `randomValue`; otherwise the configured pictures in turn (`nextIndex` advances), then the
// built-in picture once, after which the turn starts again.
std::string ChooseLoadingPicture(const std::vector<std::string>& pictures, bool random,
                                 uint32_t randomValue, int32_t* nextIndex);

class UILoadingWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIPercentGauge* m_progress = nullptr;
  std::string m_pictureName;  // the background chosen
};

// Makes the next load start the turn of pictures from the first again (a new run, for tests).
void ResetLoadingPictureTurn();
