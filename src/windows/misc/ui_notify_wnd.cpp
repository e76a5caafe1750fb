// The level-up and quest icons.
#include "windows/misc/ui_notify_wnd.h"

#include <string>

#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {
// Makes a picture button that opens another window when clicked. The derived classes differ just
// in the picture name and window id they pass to the constructor; OnCreate builds the bitmap paths
// from the first, and SendMsg opens the second.
constexpr int kFoldedHeight = 17;  // a status window folded to its title bar
}  // namespace

void UINotifyButtonWnd::OnCreate(int w, int h) {
  const std::string base = std::string("basic_interface\\") + m_picture;
  const std::string off = hud::UIPath((base + "_off.bmp").c_str());
  hud::MakeButton(this, kButtonId, off, off, hud::UIPath((base + "_on.bmp").c_str()), 0, 0,
                  nullptr, w, h);
}

int UINotifyButtonWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                               intptr_t a3, intptr_t a4) {
  if (message != UM_COMMAND || a1 != kButtonId)
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  UIWindow* w = windowMgr.MakeWindow(m_opens);
  if (!w) return 0;
  // A status window already open but folded gets command 136 before it is raised.
  if (m_opens == WID_STATUSWND && w->m_h == kFoldedHeight)
    w->SendMsg(this, UM_COMMAND, 136, 0, 0, 0);
  windowMgr.PutWindowOnTop(w);
  return 0;
}
