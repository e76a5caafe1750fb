// The login states' boxes.
#include "windows/misc/ui_login_boxes.h"

#include "core/mode.h"
#include "core/mode_manager.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

// Runs two message boxes whose buttons answer the current mode instead of acting themselves. Both
// build their buttons and a text list in OnCreate and draw the same box picture under them. A
// click arrives as UM_COMMAND with the button's id and is turned into a mode message; neither box
// closes itself here, so the mode has to remove it.
constexpr int32_t kBoxConnectTimeout = 10021;  // the login mode's MM_CONNECT_TIMEOUT
constexpr int32_t kBoxQuit = 2;                // MM_QUIT
constexpr int32_t kMsgPleaseWait = 121, kMsgDoYouAgree = 0;
constexpr int kBoxTextBytes = 38;

}  // namespace

// ---- wait box ----

void UIWaitWnd::OnCreate(int w, int h) {
  m_cancelButton = AddSkinButton(this, "btn_cancel", ID_CANCEL, 0, 50);
  m_cancelButton->SetToolTip("");
  m_cancelButton->Move((w - m_cancelButton->m_w) / 2, 50);
  m_textList = AddMsgBoxTextList(this, w - 20, h - 55);
  SetText(GetMsgStr(kMsgPleaseWait));
}

// Needs the list that OnCreate makes, which is why OnCreate calls this last.
void UIWaitWnd::SetText(const char* text) {
  SetMsgBoxText(m_textList, text, kBoxTextBytes);
  Invalidate();
}

const std::vector<std::string>& UIWaitWnd::Lines() const { return MsgBoxLines(m_textList); }

void UIWaitWnd::OnDraw() { DrawMsgBoxPicture(this); }

int UIWaitWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                       intptr_t a4) {
  if (message == UM_COMMAND && a1 == ID_CANCEL) {
    // Cancel sends the same message as a connection timeout, so the mode handles both alike.
    g_modeMgr.SendMsgToCurMode(kBoxConnectTimeout, 0, 0);
    return 0;
  }
  if (message == UM_BOX_SHOW_CANCEL && m_cancelButton) {
    // Works from the present window size, so it can be sent again after a resize: in a box 120
    // high, a button 20 high lands at 95, five pixels above the bottom edge.
    m_cancelButton->Move((m_w - m_cancelButton->m_w) / 2, m_h - m_cancelButton->m_h - 5);
    Invalidate();
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- the agreement question of the warning ----

void UILoginOkCancelWnd::OnCreate(int w, int h) {
  AddSkinButton(this, "btn_ok", ID_OK, 189, 96);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_OK;
  m_textList = AddMsgBoxTextList(this, w - 20, h - 55);
  SetMsgBoxText(m_textList, GetMsgStr(kMsgDoYouAgree), kBoxTextBytes);
}

void UILoginOkCancelWnd::OnDraw() { DrawMsgBoxPicture(this); }

int UILoginOkCancelWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_SET_MODE_MSG:
      // Has to arrive before OK is pressed to have an effect; until then OK answers with the
      // default, 30.
      m_answerMessage = static_cast<int32_t>(a1);
      return 0;
    case UM_COMMAND:
      if (a1 == ID_OK) g_modeMgr.SendMsgToCurMode(m_answerMessage, 0, 0);
      if (a1 == ID_CANCEL) g_modeMgr.SendMsgToCurMode(kBoxQuit, 0, 0);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
