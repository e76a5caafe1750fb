// Registration of the game-screen windows and their shared pieces.
#include "windows/misc/ui_hud_windows.h"

#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_basic_info_wnd.h"
#include "windows/misc/ui_dungeon_wnd.h"
#include "windows/misc/ui_escape_wnd.h"
#include "windows/misc/ui_minimap_zoom_wnd.h"
#include "windows/misc/ui_notify_wnd.h"
#include "windows/misc/ui_shortcut_wnd.h"
#include "windows/misc/ui_skill_list_wnd.h"

// Connects window ids to functions that build the game-screen windows, and supplies the helpers
// those windows use to add buttons, draw interface pictures and reach the current mode.
// RegisterHudWindows must run before one of its ids is asked for. The control builders hand a
// finished child to its parent, and the picture helpers turn a short name into a full interface
// path and look it up on each call. The one HudServices instance returned here is shared by its
// callers.
HudServices& GetHudServices() {
  // Built on the first call and returned by reference, so a service set by one caller is seen by
  // the others. The functions start empty, and calling an empty std::function throws, so test it
  // first.
  static HudServices services;
  return services;
}

namespace {

// Each instantiation yields a plain function whose address serves as a factory. The id argument is
// ignored because T already fixes the class.
template <typename T>
UIWindow* MakeHudWindow(int32_t) {
  return new T;
}

}  // namespace

void RegisterHudWindows() {
  SetWindowFactory(WID_BASICINFOWND, &MakeHudWindow<UIBasicInfoWnd>);
  SetWindowFactory(WID_SHORTCUTWND, &MakeHudWindow<UIShortCutWnd>);
  SetWindowFactory(WID_SKILLLISTWND, &MakeHudWindow<UISkillListWnd>);
  SetWindowFactory(WID_ESCAPEMENUWND, &MakeHudWindow<UIEscapeMenuWnd>);
  SetWindowFactory(WID_ESCAPEMENU4WND, &MakeHudWindow<UIEscapeMenu4Wnd>);
  SetWindowFactory(WID_ESCAPEWND, &MakeHudWindow<UIEscapeWnd>);
  SetWindowFactory(WID_STATUSLISTWND, &MakeHudWindow<UIMemorialDunWnd>);
  SetWindowFactory(WID_MINIMAPZOOMWND, &MakeHudWindow<UIMinimapZoomWnd>);
  SetWindowFactory(WID_LEVELUPWND, &MakeHudWindow<UILevelUpWnd>);
  SetWindowFactory(WID_LEVELUPWND2, &MakeHudWindow<UILevelUpWnd2>);
  SetWindowFactory(WID_QUESTICONWND, &MakeHudWindow<UIQuestIconWnd>);
  // The window is looked up when the hook runs, not captured here, so a closed or rebuilt window
  // leaves no stale pointer. With no such window the cast gives null and nothing happens.
  GetSessionServices().relayoutBasicInfoWindow = [] {
    if (auto* w = dynamic_cast<UIBasicInfoWnd*>(windowMgr.WindowOf(WID_BASICINFOWND)))
      w->ChangeLayout(w->m_h);
  };
}

namespace hud {

std::string UIPath(const char* rest) { return uictl::UIName(rest); }

UIBitmapButton* MakeButton(UIWindow* parent, int id, const std::string& normal,
                           const std::string& over, const std::string& pressed, int x, int y,
                           const char* toolTip, int fallbackW, int fallbackH) {
  auto* b = new UIBitmapButton;
  b->SetBitmapName(normal.c_str(), 0);
  b->SetBitmapName(over.c_str(), 1);
  b->SetBitmapName(pressed.c_str(), 2);
  // The pictures must be set before this, since the maximum sizes come from them. Width and height
  // fall back separately.
  b->Create(b->m_bitmapMaxWidth > 0 ? b->m_bitmapMaxWidth : fallbackW,
            b->m_bitmapMaxHeight > 0 ? b->m_bitmapMaxHeight : fallbackH);
  b->SetId(id);
  if (toolTip) b->SetToolTip(toolTip);
  b->Move(x, y);
  parent->AddChild(b);
  return b;
}

UIBitmapButton* MakeSysButton(UIWindow* parent, int id, const char* name, int x, int y,
                              const char* toolTip) {
  const std::string base = std::string("basic_interface\\sys_") + name;
  const std::string off = UIPath((base + "_off.bmp").c_str());
  const std::string on = UIPath((base + "_on.bmp").c_str());
  // The hover picture also serves as the pressed one; "close" gives sys_close_off.bmp and
  // sys_close_on.bmp.
  return MakeButton(parent, id, off, on, on, x, y, toolTip, 11, 11);
}

UICheckBox* MakeCheckBox(UIWindow* parent, int w, int h, int x, int y, const char* caption,
                         int state) {
  auto* box = new UICheckBox;
  box->Create(w, h);
  box->Move(x, y);
  box->SetBitmapsAndText(UIPath("checkbox_1.bmp").c_str(), UIPath("checkbox_0.bmp").c_str(),
                         caption);
  box->SetCheck(state);
  parent->AddChild(box);
  return box;
}

void DrawUIBitmap(UIWindow* window, int x, int y, const char* rest) {
  window->DrawBitmap(x, y, uictl::SkinBitmap(UIPath(rest)), true);
}

void DrawUIBitmapGreyed(UIWindow* window, int x, int y, const char* rest) {
  window->DrawBitmapGreyed(x, y, uictl::SkinBitmap(UIPath(rest)), 120, 100, 200);
}

int UIBitmapWidth(const char* rest) {
  const CBitmapRes* b = uictl::SkinBitmap(UIPath(rest));
  return b ? b->m_width : 0;
}

int UIBitmapHeight(const char* rest) {
  const CBitmapRes* b = uictl::SkinBitmap(UIPath(rest));
  return b ? b->m_height : 0;
}

int SendModeMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  Mode* mode = g_modeMgr.GetCurMode();
  // A 0 may also be the mode's own answer, so callers cannot tell it from having no mode.
  return mode ? mode->SendMsg(message, a, b, c) : 0;
}

bool ToggleWindow(int id) {
  // A window that is still listed after a failed delete also ends the toggle, so a second one is
  // not made.
  if (windowMgr.DeleteWindow(id) || windowMgr.WindowOf(id)) return false;
  return windowMgr.MakeWindow(id) != nullptr || windowMgr.WindowOf(id) != nullptr;
}

}  // namespace hud
