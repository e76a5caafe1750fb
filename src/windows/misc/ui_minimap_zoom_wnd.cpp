// The mini-map zoom buttons.
#include "windows/misc/ui_minimap_zoom_wnd.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

// Puts two 12 by 12 buttons one above the other and turns their clicks into steps of the zoom held
// by the window manager. The window keeps no zoom of its own, so each click reads the shared
// value, steps it and writes it back.
void UIMinimapZoomWnd::OnCreate(int, int) {
  hud::MakeButton(this, kPlusId, hud::UIPath("map\\map_plus0.bmp"),
                  hud::UIPath("map\\map_plus1.bmp"), hud::UIPath("map\\map_plus1.bmp"), 0, 0,
                  nullptr, 12, 12);
  hud::MakeButton(this, kMinusId, hud::UIPath("map\\map_minus0.bmp"),
                  hud::UIPath("map\\map_minus1.bmp"), hud::UIPath("map\\map_minus1.bmp"), 0, 12,
                  nullptr, 12, 12);
}

float UIMinimapZoomWnd::Step(float zoom, bool plus) {
  // A zoom of 0 (or below 1, or no number) would never grow again by multiplying.
  if (!std::isfinite(zoom) || zoom < kMinZoom) zoom = kMinZoom;
  // From 1.0, plus gives about 1.33, 1.78, 2.37, 3.16 and then 4.21, cut to 4.0. Minus from there
  // gives 3.0, so steps down from the limit do not retrace the steps up.
  zoom = plus ? zoom + zoom * 1.3333334f * 0.25f : zoom - zoom * 0.25f;
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int UIMinimapZoomWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  if (message == UM_COMMAND && (a1 == kPlusId || a1 == kMinusId)) {
    windowMgr.m_minimapZoomWnd = Step(windowMgr.m_minimapZoomWnd, a1 == kPlusId);
    return 0;
  }
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}
