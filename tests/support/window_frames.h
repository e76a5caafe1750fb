// The end-to-end window tests' frame and mouse helpers: the windows drawn over a cleared
// background and read back, a window's part of a frame, one input pass of the window manager with
// the mouse at a point, a click, and the placeholder panels of windows not built yet hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer.h"
#include "support/golden_image.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

namespace qftest {

// The frame of the windows on a w x h screen, as RGB triples.
inline std::vector<uint8_t> DrawWindowsFrame(int w, int h) {
  g_renderer->ClearBackground();
  windowMgr.Render();
  g_renderer->DrawScene();
  std::vector<uint8_t> rgb = ReadBackRgb(w, h);
  g_renderer->ShowFrame(false);
  return rgb;
}

// The part of a frame (`screenW` wide) that a window covers within the screen; its size in *pw,
// *ph.
inline std::vector<uint8_t> WindowPart(const std::vector<uint8_t>& frame, int screenW,
                                       int screenH, const UIWindow& w, int* pw, int* ph) {
  const int x0 = w.m_x < 0 ? 0 : w.m_x, y0 = w.m_y < 0 ? 0 : w.m_y;
  const int x1 = w.m_x + w.m_w > screenW ? screenW : w.m_x + w.m_w;
  const int y1 = w.m_y + w.m_h > screenH ? screenH : w.m_y + w.m_h;
  std::vector<uint8_t> part;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) part.push_back(frame[(size_t(y) * screenW + size_t(x)) * 3 + size_t(c)]);
  *pw = x1 - x0;
  *ph = y1 - y0;
  return part;
}

// One window-manager input pass with the mouse at (x, y) and the buttons' states.
inline void MousePass(int x, int y, int left, int right = BTN_UP) {
  SetUIMouseInput({x, y, 0, left, right});
  windowMgr.ProcessInput();
}

inline void ClickAt(int x, int y) {
  MousePass(x, y, BTN_PRESSED);
  MousePass(x, y, BTN_RELEASED);
  MousePass(x, y, BTN_UP);
}

// After a deletion pass, the placeholder panels are hidden so they cover neither the pictures
// nor the clicks.
inline void HidePlaceholderWindows(int idleX, int idleY) {
  MousePass(idleX, idleY, BTN_UP);
  for (UIWindow* w : windowMgr.GetWindows())
    if (dynamic_cast<UIPlaceholderWnd*>(w)) w->SetShow(0);
}

}  // namespace qftest
