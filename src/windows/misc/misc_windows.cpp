// Registration of the small shared and settings windows.
#include "windows/misc/misc_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_book_wnd.h"
#include "windows/misc/ui_card_illust_wnd.h"
#include "windows/misc/ui_command_list_wnd.h"
#include "windows/misc/ui_detail_level_wnd.h"
#include "windows/misc/ui_illust_wnd.h"
#include "windows/misc/ui_item_collection_wnd.h"
#include "windows/misc/ui_numbered_list_wnd.h"
#include "windows/misc/ui_option_wnd.h"
#include "windows/misc/ui_penalty_info_wnd.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_quest_wnd.h"
#include "windows/misc/ui_skill_describe_wnd.h"
#include "windows/misc/ui_slot_machine_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"
#include "windows/misc/ui_world_map_wnd.h"

namespace {

// Ties window ids to the classes built for them. Every instance of the template has the same
// signature, whatever class it makes, so one registration call serves them all; the id passed in
// is ignored. Registering stores functions and builds no window: an object comes into being when
// its factory is called, and the raw pointer passes to the caller.
template <typename T>
UIWindow* MakeMiscWindow(int32_t) {
  return new T;
}

}  // namespace

// A class added here must derive from UIWindow and be constructible without arguments, because the
// factory runs new T and returns a UIWindow pointer. The compiler accepts any such class for any
// id, so a wrong pair shows up only when the window is opened. Registration has to come before the
// first request for one of these ids.
void RegisterMiscWindows() {
  SetWindowFactory(WID_POPUPMENUWND, &MakeMiscWindow<UIPopupMenuWnd>);
  SetWindowFactory(WID_TEXTLISTWND, &MakeMiscWindow<UITextListWnd>);
  SetWindowFactory(WID_OPTIONWND, &MakeMiscWindow<UIOptionWnd>);
  SetWindowFactory(WID_DETAILLEVELWND, &MakeMiscWindow<UIDetailLevelWnd>);
  SetWindowFactory(WID_WORLDMAPWND, &MakeMiscWindow<UIWorldMapWnd>);
  SetWindowFactory(WID_NUMBEREDLISTWND, &MakeMiscWindow<UINumberedListWnd>);
  SetWindowFactory(WID_TEXTPANELWND, &MakeMiscWindow<UITextPanelWnd>);
  SetWindowFactory(WID_ILLUSTWND, &MakeMiscWindow<UIIllustWnd>);
  SetWindowFactory(WID_SERVICEFRAMEWND, &MakeMiscWindow<UIServiceFrameWnd>);
  SetWindowFactory(WID_SLOTMACHINEWND, &MakeMiscWindow<UISlotMachineWnd>);
  SetWindowFactory(WID_CARTCHANGEWND, &MakeMiscWindow<UICartChangeWnd>);
  SetWindowFactory(WID_FOURVALUECONFIRMWND, &MakeMiscWindow<UIFourValueConfirmWnd>);
  SetWindowFactory(WID_PENALTYINFOWND, &MakeMiscWindow<UIPenaltyInfoWnd>);
  SetWindowFactory(WID_BOOKWND, &MakeMiscWindow<UIBookWnd>);
  SetWindowFactory(WID_ITEMCOLLECTIONWND, &MakeMiscWindow<UIItemCollectionWnd>);
  SetWindowFactory(WID_COMBINEDCARDITEMCOLLECTIONWND,
                   &MakeMiscWindow<UICombinedCardItemCollectionWnd>);
  SetWindowFactory(WID_CARDILLUSTWND, &MakeMiscWindow<UICardIllustWnd>);
  SetWindowFactory(WID_SKILLDESCRIBEWND, &MakeMiscWindow<UISkillDescribeWnd>);
  SetWindowFactory(WID_COMMANDLISTWND, &MakeMiscWindow<UICommandListWnd>);
  SetWindowFactory(WID_QUESTWND, &MakeMiscWindow<UIQuestWnd>);
  SetWindowFactory(WID_QUESTDETAILWND, &MakeMiscWindow<UIQuestDetailWnd>);
}
