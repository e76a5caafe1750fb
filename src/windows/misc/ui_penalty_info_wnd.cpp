// The ground message entry and the chat-ban list.
#include "windows/misc/ui_penalty_info_wnd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace {

// Draws the ground message entry and shows one account's chat-ban records from the session, with a
// drop-down of ban commands. UM_SETINFO gives the account id, and drawing picks the records of
// that account on the current server. The drop-down is a separate list window that answers with
// UM_COMBOBOX_SELECTED; the line number then leads to a value input or straight to a mode message.
// The window holds no copy of the log, so a changed record count is its signal to repaint.
constexpr int kMsgGroundPrompt = 436;
constexpr int kMsgListTitle = 714;
constexpr int kMsgImpose = 719, kMsgLiftAll = 720, kMsgReduce = 721;
constexpr int kMsgReduceLabel = 389, kMsgImposeLabel = 390;
// Sent as an ordinary reduction: 30000 minutes are 500 hours, nearly 21 days.
constexpr int32_t kLiftAllMinutes = 30000;

// A name field of a log record, read no further than its 32 bytes.
std::string Field(const char (&field)[ChatBanRecord::kNameSize]) {
  // The reference parameter keeps the array's size, so a name that fills all 32 bytes without a
  // terminator still ends there.
  return std::string(field, strnlen(field, sizeof field));
}

}  // namespace

void UIFourValueConfirmWnd::OnDraw() {
  ClearDC(dlg::Chip(2, 2));
  dlg::DrawTitleBar(this, true);
  dlg::DrawSideLines(this);
  dlg::DrawButtonBar(this);
  const char* prompt = GetMsgStr(kMsgGroundPrompt);
  TextOutA(17, 23, prompt, 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 22, prompt, 0, 0, 12, 0);
}

void UIPenaltyInfoWnd::OnCreate(int w, int) {
  hud::MakeSysButton(this, kIdClose, "close", w - 14, 3, "Close");
  auto* area = new UIButtonEx;
  area->Create(120, 18);
  area->Move(350, 59);
  area->SetId(kIdCommand);
  AddChild(area);
  // The arrow's own width sets its place, so its right edge stays at x 270: a 13-pixel picture
  // starts at 257.
  const int arrow = hud::UIBitmapWidth("basic_interface\\txtbox_btn_a.bmp");
  hud::MakeButton(this, kIdCommand, hud::UIPath("basic_interface\\txtbox_btn_a.bmp"),
                  hud::UIPath("basic_interface\\txtbox_btn_b.bmp"),
                  hud::UIPath("basic_interface\\txtbox_btn_c.bmp"), 270 - arrow, 44, "Command");
  m_logCount = int32_t(g_session.m_chatBanRecords.size());
}

void UIPenaltyInfoWnd::OnProcess() {
  const int32_t count = int32_t(g_session.m_chatBanRecords.size());
  if (count == m_logCount) return;
  m_logCount = count;
  Invalidate();
}

void UIPenaltyInfoWnd::OnDraw() {
  dlg::DrawPanelFrame(this, GetMsgStr(kMsgListTitle));
  const std::string server = g_session.m_serverName;
  // Counts matching records, not all records, so the heading lines come with the first match and
  // the rows close up; the third match stands at y 101.
  int k = 0;
  char line[256];
  for (const ChatBanRecord& r : g_session.m_chatBanRecords) {
    if (Field(r.m_serverName) != server || r.m_targetId != m_accountId) continue;
    if (k == 0) {
      std::snprintf(line, sizeof line, "AccountName : %s        CharacterName : %s",
                    Field(r.m_accountName).c_str(), Field(r.m_charName).c_str());
      TextOutA(10, 25, line, 0, 0, 12, 0);
      std::snprintf(line, sizeof line, "ServerName : %s", Field(r.m_serverName).c_str());
      TextOutA(10, 41, line, 0, 0, 12, 0);
    }
    // Month and day, like minute and second, take a byte each below the year or hour: date
    // 0x07D80C1F reads as 2008, 12, 31 and time 0x173B05 as 23, 59, 5.
    std::snprintf(line, sizeof line,
                  Korean("ProhibitTime : %d분   LogTime : %d년 %d월 %d일   %d시 %d분 %d초"),
                  r.m_minutes, int(r.m_date >> 16), int((r.m_date >> 8) & 0xFF),
                  int(r.m_date & 0xFF), int(r.m_time >> 16), int((r.m_time >> 8) & 0xFF),
                  int(r.m_time & 0xFF));
    TextOutA(10, 65 + 18 * k, line, 0, 0, 12, 0);
    ++k;
  }
}

void UIPenaltyInfoWnd::OpenCommands() {
  int x = 160, y = 44;
  GetGlobalCoor(&x, &y);
  // The answer is just a line number, so these texts must stay in the order of the Line enum.
  OpenTextList({GetMsgStr(kMsgImpose), GetMsgStr(kMsgLiftAll), GetMsgStr(kMsgReduce)}, 0,
               WID_PENALTYINFOWND, 130, 48, x, y);
}

void UIPenaltyInfoWnd::RunCommand(intptr_t line) {
  // A convenience gate only: the server decides on the manner-point request itself.
  const uint32_t self = uint32_t(g_session.m_accountId);
  switch (line) {
    case kImpose:
      if (IsYellowAid(self)) OpenValueInputWnd(MM_CHAT_BAN_ADD, kMsgImposeLabel);
      return;
    case kLiftAll:
      if (IsAdminAid(self)) g_modeMgr.SendMsgToCurMode(MM_CHAT_BAN_REDUCE, kLiftAllMinutes, 0);
      return;
    case kReduce:
      if (IsAdminAid(self)) OpenValueInputWnd(MM_CHAT_BAN_REDUCE, kMsgReduceLabel);
      return;
    default:
      return;  // -1 (a release outside the lines) and anything past them
  }
}

int UIPenaltyInfoWnd::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t, intptr_t, intptr_t) {
  switch (message) {
    case UM_SETINFO:
      m_accountId = int32_t(a1);
      return 0;
    case UM_COMMAND:
      // The test below reads the parameter and no member, so nothing of the window is needed after
      // the delete.
      if (a1 == kIdClose) windowMgr.DeleteWindow(WID_PENALTYINFOWND);
      if (a1 == kIdCommand) OpenCommands();
      return 0;
    case UM_COMBOBOX_SELECTED:
      RunCommand(a1);
      return 0;
    default:
      return 0;
  }
}
