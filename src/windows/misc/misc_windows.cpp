// Registration of the small shared and settings windows.
#include "windows/misc/misc_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_detail_level_wnd.h"
#include "windows/misc/ui_option_wnd.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace {

template <typename T>
UIWindow* MakeMiscWindow(int32_t) {
  return new T;
}

}  // namespace

void RegisterMiscWindows() {
  SetWindowFactory(WID_POPUPMENUWND, &MakeMiscWindow<UIPopupMenuWnd>);
  SetWindowFactory(WID_TEXTLISTWND, &MakeMiscWindow<UITextListWnd>);
  SetWindowFactory(WID_OPTIONWND, &MakeMiscWindow<UIOptionWnd>);
  SetWindowFactory(WID_DETAILLEVELWND, &MakeMiscWindow<UIDetailLevelWnd>);
}
