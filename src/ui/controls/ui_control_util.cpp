/*
 * Helpers through which the controls fetch pictures, reach the current mode and message their
 * parent. A picture name gets its folder from UIName, its skin path in SkinBitmap and its resource
 * in PlainBitmap. An absent picture, mode or parent is an ordinary case that ends in null, false
 * or no action, so callers must check a picture before reading its size.
 */
#include "ui/controls/ui_control_util.h"

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/ebm_res.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"

namespace uictl {

const CBitmapRes* PlainBitmap(const std::string& name) {
  // A missing picture is a normal case here (skins hold only what they change): no error box.
  if (name.empty() || !GetResourceManager()->Exists(name.c_str())) return nullptr;
  // The cast also gives null when the name leads to a resource of another kind.
  return dynamic_cast<const CBitmapRes*>(GetResourceManager()->GetRes(name.c_str()));
}

const CBitmapRes* SkinBitmap(const std::string& name) {
  if (name.empty()) return nullptr;
  return PlainBitmap(GetUISkinPath(name.c_str()));
}

void DrawSysBoxCorners(UIWindow* window) {
  // Right and bottom pictures are set back by their own size: one 20 wide in a window 300 wide is
  // drawn at x 280.
  auto corner = [window](const char* name, bool right, bool bottom) {
    const CBitmapRes* b = SkinBitmap(UIName(name));
    if (!b) return;
    window->DrawBitmap(right ? window->m_w - b->m_width : 0, bottom ? window->m_h - b->m_height : 0,
                       b, true);
  };
  corner("basic_interface\\sysboxs_lu.bmp", false, false);
  corner("basic_interface\\sysboxs_ld.bmp", false, true);
  corner("basic_interface\\sysboxs_ru.bmp", true, false);
  corner("basic_interface\\sysboxs_rd.bmp", true, true);
}

const CEmblemRes* Emblem(const std::string& name) {
  if (name.empty() || !GetResourceManager()->Exists(name.c_str())) return nullptr;
  return dynamic_cast<const CEmblemRes*>(GetResourceManager()->GetRes(name.c_str()));
}

const CBitmapRes* SizingBitmap(const std::string& name) {
  return GetServiceType() != SERVICE_KOREA ? SkinBitmap(name) : PlainBitmap(name);
}

std::string UIName(const char* rest) { return std::string(Korean("유저인터페이스\\")) + rest; }

void SetCursorAction(int action) {
  if (Mode* mode = g_modeMgr.GetCurMode()) mode->SetCursorAction(action);
}

// Without a current mode no balloon is shown. The point is changed in place from window to screen
// coordinates before the mode gets it.
void ShowBalloon(UIWindow* window, int x, int y, const char* text, uint32_t color) {
  Mode* mode = g_modeMgr.GetCurMode();
  if (!mode) return;
  window->GetGlobalCoor(&x, &y);
  mode->ShowBalloonText(text, x, y, color);
}

bool SendToParent(UIWindow* window, int message, intptr_t a1, intptr_t a2) {
  if (!window->m_parent) return false;
  window->m_parent->SendMsg(window, message, a1, a2, 0, 0);
  return true;
}

}  // namespace uictl
