// The friend options window.
#include "windows/social/ui_friend_option_wnd.h"

#include <algorithm>

#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/social/social_util.h"

namespace {

// Lays out three check boxes that start from the session's options in OnCreate and write each
// click straight back in SendMsg, so closing the window leaves nothing to save. SendMsg tells the
// boxes apart by comparing the sender with the pointers OnCreate stored. UM_SETINFO takes in the
// record that StoreWndInfo later passes on.
constexpr int kIdFriendOptionClose = 135;
constexpr int kFriendOptionTitleMsg = 355;

}  // namespace

UIFriendOptionWnd::~UIFriendOptionWnd() = default;

void UIFriendOptionWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIFriendOptionWnd::OnCreate(int w, int) {
  auto box = [this, w](int y, int msg, int32_t option) {
    const char* text = GetMsgStr(msg);
    auto* check = new UICheckBox;
    check->SetBitmapsAndText(uictl::UIName("checkbox_1.bmp").c_str(),
                             uictl::UIName("checkbox_0.bmp").c_str(), text);
    // The 12 extra pixels leave room beside the text, and the cap keeps the box inside the window:
    // at w = 200 a 100-pixel text gives 112, a 250-pixel text gives 185.
    const int width = std::min(GetTextWidth(text, 0, 0, 12, 0) + 12, w - 15);
    check->Create(width, 12);
    check->Move(6, y);
    check->SetCheck(option ? 1 : 0);
    AddChild(check);
    return check;
  };
  m_strangerCheck = box(21, 361, g_session.m_isShowWhisperWnd);
  m_friendCheck = box(37, 359, g_session.m_isShowWhisperWnd_Friend);
  m_soundCheck = box(53, 362, g_session.m_isPlayWhisperOpenSound);
  m_closeButton =
      social::MakeButton(this, kIdFriendOptionClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->Move(w - 14, 3);
  m_closeButton->SetToolTip("Alt+I");
}

void UIFriendOptionWnd::OnDraw() {
  dlg::DrawTitleBar(this, false);
  const char* title = GetMsgStr(kFriendOptionTitleMsg);
  // White goes down first and black over it one pixel up and left, which leaves a light edge;
  // swapped, the white copy would cover the black one.
  TextOutA(5, 3, title, 0, 0, 12, 0xFFFFFF);
  TextOutA(4, 2, title, 0, 0, 12, 0);
  DrawBox(0, 17, m_w, m_h - 17, dlg::Chip(14, 6));
  DrawBox(1, 17, m_w - 2, m_h - 17, dlg::Chip(2, 2));
  dlg::DrawButtonBar(this);
}

int UIFriendOptionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  if (message == UM_SETINFO) {
    dlg::TakeWndInfo(this, &m_wndInfo, a1);
    return 0;
  }
  if (message == UM_COMMAND && a1 == kIdFriendOptionClose) {
    windowMgr.DeleteWindow(WID_FRIENDOPTIONWND);
    return 0;
  }
  if (message == UM_COMMAND && a1 == ID_CHECKBOX) {
    // A nonzero a2 becomes 1, so the session options receive 0 or 1 from here.
    const int32_t state = a2 ? 1 : 0;
    if (sender && sender == m_strangerCheck) g_session.m_isShowWhisperWnd = state;
    if (sender && sender == m_friendCheck) g_session.m_isShowWhisperWnd_Friend = state;
    if (sender && sender == m_soundCheck) g_session.m_isPlayWhisperOpenSound = state;
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
