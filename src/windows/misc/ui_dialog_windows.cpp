// Registration of the server-driven dialog windows.
#include "windows/misc/ui_dialog_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_companion_skill_wnd.h"
#include "windows/misc/ui_homun_info_wnd.h"
#include "windows/misc/ui_item_identify_wnd.h"
#include "windows/misc/ui_monster_info_wnd.h"
#include "windows/misc/ui_pet_info_wnd.h"
#include "windows/misc/ui_say_dialog_wnd.h"
#include "windows/misc/ui_warp_list_wnd.h"

namespace {

// Gives the window manager a factory function for each dialog window id, so that a window is built
// from its id alone. RegisterDialogWindows makes the connections: the template serves classes that
// need no arguments and ignores the id, while the companion skill windows share one class and get
// a factory that turns the id into a constructor argument.
template <typename T>
UIWindow* MakeDialogWindow(int32_t) {
  return new T;
}

// Every id but the homunculus one yields the mercenary kind, so this factory should be registered
// for these two ids only.
UIWindow* MakeCompanionSkillWindow(int32_t id) {
  return new UICompanionSkillListWnd(id == WID_HOMUNSKILLLISTWND
                                         ? UICompanionSkillListWnd::kHomun
                                         : UICompanionSkillListWnd::kMercenary);
}

}  // namespace

void RegisterDialogWindows() {
  SetWindowFactory(WID_SAYDIALOGWND, &MakeDialogWindow<UISayDialogWnd>);
  SetWindowFactory(WID_CHOOSEWND, &MakeDialogWindow<UIChooseWnd>);
  SetWindowFactory(WID_WARPLISTWND, &MakeDialogWindow<UIWarpListWnd>);
  SetWindowFactory(WID_ITEMIDENTIFYWND, &MakeDialogWindow<UIItemIdentifyWnd>);
  SetWindowFactory(WID_ITEMCOMPOSITIONWND, &MakeDialogWindow<UIItemCompositionWnd>);
  SetWindowFactory(WID_MONSTERINFOWND, &MakeDialogWindow<UIMonsterInfoWnd>);
  SetWindowFactory(WID_LISTSELECTWND90, &MakeDialogWindow<UIListSelectWnd90>);
  SetWindowFactory(WID_LISTSELECTWND94, &MakeDialogWindow<UIListSelectWnd94>);
  SetWindowFactory(WID_LISTSELECTWND99, &MakeDialogWindow<UIListSelectWnd99>);
  SetWindowFactory(WID_PETINFOWND, &MakeDialogWindow<UIPetInfoWnd>);
  SetWindowFactory(WID_HOMUNINFOWND, &MakeDialogWindow<UIHomunInfoWnd>);
  SetWindowFactory(WID_MERCENARYINFOWND, &MakeDialogWindow<UIMercenaryInfoWnd>);
  // Both ids share one function, which tells them apart by the id it is called with.
  SetWindowFactory(WID_HOMUNSKILLLISTWND, &MakeCompanionSkillWindow);
  SetWindowFactory(WID_MERCENARYSKILLLISTWND, &MakeCompanionSkillWindow);
}
