// The social windows' factories.
#include "windows/social/social_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/social/guild/guild_windows.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_option_wnd.h"
#include "windows/social/ui_chat_room_make_wnd.h"
#include "windows/social/ui_chat_macro_wnd.h"
#include "windows/social/ui_chat_room_wnd.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_emotion_list_wnd.h"
#include "windows/social/ui_friend_option_wnd.h"
#include "windows/social/ui_messenger_group_wnd.h"
#include "windows/social/ui_party_setting_wnd.h"
#include "windows/social/ui_sub_chat_wnd.h"
#include "windows/social/ui_whisper_wnd.h"

namespace {

// Connects the social window ids with the classes built for them. RegisterSocialWindows stores an
// instance of this template as the factory for an id; the factory ignores the id it gets and
// returns a new window that its caller takes over. No window is created while registering.
template <typename T>
UIWindow* MakeSocialWindowOf(int32_t) {
  return new T;
}

}  // namespace

void RegisterSocialWindows() {
  SetWindowFactory(WID_CHATWND, &MakeSocialWindowOf<UIChatWnd>);
  // Both sub chat ids build the same class, and since the factory drops its id argument, the new
  // object is not told here which of the two it is.
  SetWindowFactory(WID_SUBCHATWND_ST, &MakeSocialWindowOf<UISubChatWnd>);
  SetWindowFactory(WID_SUBCHATWND_BT, &MakeSocialWindowOf<UISubChatWnd>);
  SetWindowFactory(WID_CHATOPTIONWND, &MakeSocialWindowOf<UIChatOptionWnd>);
  SetWindowFactory(WID_SUBCHATTOGGLEWND, &MakeSocialWindowOf<UISubChatToggleWnd>);
  SetWindowFactory(WID_CHATROOMMAKEWND, &MakeSocialWindowOf<UIChatRoomMakeWnd>);
  SetWindowFactory(WID_CHATROOMWND, &MakeSocialWindowOf<UIChatRoomWnd>);
  SetWindowFactory(WID_CHATROOMENTERWND, &MakeSocialWindowOf<UIChatRoomEnterWnd>);
  SetWindowFactory(WID_CHATROOMCHANGEWND, &MakeSocialWindowOf<UIChatRoomChangeWnd>);
  SetWindowFactory(WID_MESSENGERGROUPWND, &MakeSocialWindowOf<UIMessengerGroupWnd>);
  SetWindowFactory(WID_FRIENDOPTIONWND, &MakeSocialWindowOf<UIFriendOptionWnd>);
  SetWindowFactory(WID_PARTYSETTINGWND, &MakeSocialWindowOf<UIPartySettingWnd>);
  SetWindowFactory(WID_CHATMACROWND, &MakeSocialWindowOf<UIChatMacroWnd>);
  SetWindowFactory(WID_EMOTIONLISTWND, &MakeSocialWindowOf<UIEmotionListWnd>);
  RegisterGuildWindows();
  // Whisper windows have their own maker in the window manager instead of a factory under a fixed
  // id.
  windowMgr.m_whisperFactory = &MakeWhisperWnd;
}
