// The factories of the message boxes and small dialogs.
#include "windows/misc/ui_msg_box_windows.h"

#include "session/session.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_input_wnds.h"
#include "windows/misc/ui_item_notice_wnd.h"
#include "windows/misc/ui_loading_wnd.h"
#include "windows/misc/ui_login_boxes.h"
#include "windows/misc/ui_question_wnds.h"
#include "windows/misc/ui_reason_wnds.h"
#include "windows/misc/ui_tip_of_the_day_wnd.h"

namespace {

// Connects window ids to the classes of the message boxes and small dialogs. One template makes a
// plain factory function for each class in the table; it ignores the id it is given and needs a
// class with a default constructor. Registration walks the table and hands each pair to
// SetWindowFactory, and also sets the hot keys' hook that clears the away flag.
template <typename T>
UIWindow* MakeMsgBoxWindowOf(int32_t) {
  return new T;
}

// Holds a bare function pointer without captured state, which lets the whole table be a
// compile-time constant.
struct MsgBoxFactory {
  int32_t id;
  UIWindow* (*make)(int32_t);
};

// Each id must match the number by which callers ask for the window: the item notice, for one, is
// made as 58 by ShowItemNotice.
constexpr MsgBoxFactory kMsgBoxFactories[] = {
    {6, &MakeMsgBoxWindowOf<UIWaitWnd>},
    {7, &MakeMsgBoxWindowOf<UILoadingWnd>},
    {9, &MakeMsgBoxWindowOf<UITwoListWnd>},
    {20, &MakeMsgBoxWindowOf<UILoginOkCancelWnd>},
    {25, &MakeMsgBoxWindowOf<UIChooseSellBuyWnd>},
    {32, &MakeMsgBoxWindowOf<UIExchangeAcceptWnd>},
    {35, &MakeMsgBoxWindowOf<UIPartyInviteWnd>},
    {38, &MakeMsgBoxWindowOf<UITipOfTheDayWnd>},
    {55, &MakeMsgBoxWindowOf<UISkillTextInputWnd>},
    {56, &MakeMsgBoxWindowOf<UINumberInputWnd>},
    {58, &MakeMsgBoxWindowOf<UIItemNoticeWnd>},
    {70, &MakeMsgBoxWindowOf<UIGuildInviteWnd>},
    {72, &MakeMsgBoxWindowOf<UIGuildAllyWnd>},
    {75, &MakeMsgBoxWindowOf<UIConfirmTextWnd>},
    {76, &MakeMsgBoxWindowOf<UIConfirmTextWnd2>},
    {84, &MakeMsgBoxWindowOf<UITalkieBoxWnd>},
    {100, &MakeMsgBoxWindowOf<UIStringInputWnd>},
    {104, &MakeMsgBoxWindowOf<UIProposalWnd>},
    {105, &MakeMsgBoxWindowOf<UIAdoptRequestWnd>},
    {109, &MakeMsgBoxWindowOf<UIFriendRequestWnd>},
    {110, &MakeMsgBoxWindowOf<UIAdoptConfirmWnd>},
    {116, &MakeMsgBoxWindowOf<UIAutoReplyWnd>},
    {119, &MakeMsgBoxWindowOf<UIDesignateWnd>},
    {145, &MakeMsgBoxWindowOf<UIEquipBindWnd>},
};

}  // namespace

// Has to run before these windows are first made, or MakeWindow does not yet know their classes.
void RegisterMsgBoxWindows() {
  for (const MsgBoxFactory& f : kMsgBoxFactories) SetWindowFactory(f.id, f.make);
  // Escape closes the away-reply window and turns the away flag off.
  GetHotKeyServices().clearOkWnd116Flag = [] { g_session.m_autoReplyOn = 0; };
}
