// The guild reason windows and the two-row list dialog.
#include "windows/misc/ui_reason_wnds.h"

#include <algorithm>
#include <string>

#include "core/mode.h"
#include "core/mode_manager.h"
#include "game/requests/request_messages.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"

namespace {

// Asks for a written reason before leaving a guild or expelling a member, and provides a small
// list dialog that only closes itself. The expel window reuses the leave window's layout and
// changes the label, but handles its messages on its own because it also needs a target, which has
// to be set before OK is pressed. Both reason windows hand the mode pointers to local copies,
// which are valid only during the call.
constexpr int32_t kLeaveGuildWnd = 75, kExpelMemberWnd = 76;
constexpr int32_t kMsgLeaveReason = 523, kMsgExpelReason = 524;
constexpr int kReasonLimit = 39;

}  // namespace

// ---- 75 ----

void UIConfirmTextWnd::OnCreate(int w, int h) {
  m_edit = new UIEditCtrl;
  m_edit->Create(w - 32, 16);
  m_edit->Move(15, 22);
  m_edit->m_limit = kReasonLimit;
  m_edit->SetTextColor(232, 232, 232);
  AddChild(m_edit);
  // Lets the player type the reason without clicking the field first.
  windowMgr.SetFocus(m_edit);
  m_label = new UIStaticText;
  m_label->Create(w - 30, 15);
  m_label->Move(15, 6);
  m_label->SetText(GetMsgStr(kMsgLeaveReason), 0);
  AddChild(m_label);
  // The buttons hang off the bottom right corner: a 280 by 120 window puts OK at 179, 88 and
  // Cancel at 225, 88.
  AddSkinButton(this, "btn_ok", ID_OK, w - 101, h - 32);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, w - 55, h - 32);
  m_defPushId = ID_OK;
}

void UIConfirmTextWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

int UIConfirmTextWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  if (message == UM_COMMAND) {
    if (a1 == ID_OK) {
      // The copy must outlive the send below, which passes its raw pointer. An empty reason is
      // sent like any other.
      const std::string reason = m_edit->GetText();
      g_modeMgr.SendMsgToCurMode(MM_REQ_LEAVE_GUILD, reinterpret_cast<intptr_t>(reason.c_str()), 0);
      windowMgr.DeleteWindow(kLeaveGuildWnd);
    } else if (a1 == ID_CANCEL) {
      windowMgr.DeleteWindow(kLeaveGuildWnd);
    }
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- 76 ----

void UIConfirmTextWnd2::OnCreate(int w, int h) {
  // Has to run first, as it creates the label changed on the next line.
  UIConfirmTextWnd::OnCreate(w, h);
  m_label->SetText(GetMsgStr(kMsgExpelReason), 0);
}

int UIConfirmTextWnd2::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  if (message == UM_SET_EXPEL_TARGET) {
    // Copies three values, so the sender's array need not outlive the call. A null pointer leaves
    // the earlier target in place.
    if (const auto* target = reinterpret_cast<const int32_t*>(a1))
      for (int i = 0; i < 3; ++i) m_target[i] = target[i];
    return 0;
  }
  if (message == UM_COMMAND) {
    if (a1 == ID_OK) {
      // Text and target are read before the window is closed.
      const std::string reason = m_edit->GetText();
      const int32_t target[3] = {m_target[0], m_target[1], m_target[2]};
      windowMgr.DeleteWindow(kExpelMemberWnd);
      // Both pointers refer to locals of this block, so they stay valid although the window has
      // already been told to close.
      g_modeMgr.SendMsgToCurMode(MM_REQ_EXPEL_GUILD_MEMBER, reinterpret_cast<intptr_t>(target),
                                 reinterpret_cast<intptr_t>(reason.c_str()));
    } else if (a1 == ID_CANCEL) {
      windowMgr.DeleteWindow(kExpelMemberWnd);
    }
    return 0;
  }
  // Skips the parent's handler on purpose of routing: its OK branch would send the leave request
  // and close window 75.
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- 9 ----

void UITwoListWnd::OnCreate(int w, int h) {
  m_list = new UIListBox;
  // The lower bounds keep the list usable in a tiny window: a width of 40 would leave 16, so 20 is
  // used.
  m_list->Create(12, 22, std::max(w - 24, 20), std::max(h - 60, 30), 1);
  // Shares the OK button's id, so a command carrying the list's id closes the dialog just as OK
  // does.
  m_list->SetId(ID_OK);
  AddChild(m_list);
  m_list->AddItem("__________");
  m_list->AddItem("**********");
  AddSkinButton(this, "btn_ok", ID_OK, w - 91, h - 24);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, w - 46, h - 24);
}

void UITwoListWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

int UITwoListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  if (message == UM_COMMAND) {
    // OK and Cancel have the same effect; the selected row is not read or passed on.
    if (a1 == ID_OK || a1 == ID_CANCEL) windowMgr.PostDeleteWindow(this);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
