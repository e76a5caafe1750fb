// The whisper window.
#include "windows/social/ui_whisper_wnd.h"

#include <algorithm>

#include "core/client_info.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/chat_log_file.h"
#include "windows/social/chat_text_rules.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

// Runs a conversation with one partner: typed lines go out as whispers or commands, and incoming
// lines are wrapped and added to the log. SendMsg is the hub: the input, close button, corner
// grip, popup menu and window manager all reach the window through it. The window is listed by
// partner name in the window manager and takes itself off that list when its placement is stored
// or it is destroyed. The placement record is applied after OnCreate, since the resize it causes
// moves the children.
constexpr int kWhisperMaxW = 512, kWhisperMaxH = 384;
constexpr int kWhisperMinW = 280, kWhisperMinH = 120;
constexpr int kIdWhisperClose = 135;
constexpr int kWhisperCmdQuit = 24, kWhisperCmdSave = 51, kWhisperCmdReport = 115;
constexpr int kWhisperMenuSave = 11, kWhisperMenuFriend = 21;

}  // namespace

UIWindow* MakeWhisperWnd(const std::string& partnerName, const std::string& title) {
  return new UIWhisperWnd(partnerName, title);
}

UIWhisperWnd::UIWhisperWnd(std::string partnerName, std::string title)
    : m_partnerName(std::move(partnerName)), m_title(std::move(title)) {}

// StoreWndInfo may have dropped the entry already; as the entry is compared with this window, the
// second call then changes nothing.
UIWhisperWnd::~UIWhisperWnd() { ForgetInMap(); }

void UIWhisperWnd::ForgetInMap() {
  // Only this window's own entry: a new window of the same partner may already be listed.
  if (windowMgr.FindWhisperWindow(m_partnerName) == this)
    windowMgr.RemoveWhisperWindow(m_partnerName);
}

void UIWhisperWnd::OnCreate(int w, int h) {
  m_resizeGrip = social::MakeCornerGrip(this, 16);
  m_inputEdit = new UIHistoryEditCtrl;
  m_inputEdit->Create(w - 30, 16);
  m_inputEdit->Move(3, h - 18);
  m_inputEdit->m_limit = 70;
  m_inputEdit->SetTextColor(242, 242, 242);
  AddChild(m_inputEdit);
  m_log = new UIChatLogList2;
  // The title bar takes 17 rows and the input bar 21, 38 in all; UM_RESIZE repeats the same
  // insets, so change both together.
  m_log->Create(1, 17, w - 2, h - 38, 0);
  m_log->SetId(ID_OK);
  AddChild(m_log);
  m_closeButton =
      social::MakeButton(this, kIdWhisperClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->Move(w - 14, 3);
  m_closeButton->SetToolTip("/q");
  m_defPushId = ID_OK;
  windowMgr.SetFocus(m_inputEdit);
}

void UIWhisperWnd::Move(int x, int y) { UIFrameWnd::Move(x, y); }

void UIWhisperWnd::StoreWndInfo() {
  // The whisper windows share this one record, so the last one stored decides what it holds.
  windowMgr.WHISPERWNDINFO = WndInfo{m_x, m_y, m_w, m_h};
  ForgetInMap();
}

// The deletion is posted, not done at once, since Close runs inside this window's own SendMsg.
void UIWhisperWnd::Close() { windowMgr.PostDeleteWindow(this); }

void UIWhisperWnd::SendTypedLine() {
  const std::string line = m_inputEdit->GetText();
  m_inputEdit->AddHistory(line.c_str());
  if (line.empty() || social::RefusedForService(line)) return;
  // With a partner, a line that does not start with a slash is whispered; without one, every line
  // goes to the command parser.
  if (!m_partnerName.empty() && line[0] != '/') {
    social::SendWhisperLine(line, m_partnerName);
    return;
  }
  const social::TypedCommand command = social::ParseTypedCommand(line);
  // These three commands act on this window; the others go on to the common command handler.
  switch (command.id) {
    case kWhisperCmdQuit:
      Close();
      return;
    case kWhisperCmdSave:
      SaveWhisper();
      return;
    case kWhisperCmdReport:
      SaveReport();
      return;
    default:
      social::SendCommand(command);
      return;
  }
}

void UIWhisperWnd::OpenMenu() {
  m_menuItems.clear();
  // An older popup goes away before the list is refilled, since a selection comes back as an index
  // into m_menuItems.
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  m_menuItems.push_back({GetMsgStr(312), kWhisperMenuSave});
  if (!g_session.IsFriendName(m_partnerName) && GetServerType() != SERVERTYPE_GUILD)
    m_menuItems.push_back({GetMsgStr(358), kWhisperMenuFriend});
  social::SendMode(MM_SET_POPUP_MENU_NAME, reinterpret_cast<intptr_t>(m_partnerName.c_str()));
  social::OpenPopupMenu(m_menuItems, 0);
}

void UIWhisperWnd::OnRBtnUp(int, int) { SendMsg(this, UM_OPEN_POPUP, 0, 0, 0, 0); }

int UIWhisperWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  switch (message) {
    case UM_KEY_PAGEUP:
    case UM_KEY_PAGEDOWN:
      social::PageLog(this, m_log, message);
      return 0;
    case UM_COMMAND:
      if (a1 == ID_OK) SendTypedLine();
      if (a1 == kIdWhisperClose) Close();
      return 0;
    case UM_RESIZE: {
      if (a1 != UIPanel::kBottomRight) return 0;
      const int w = social::SnapToSteps(int(a2), kWhisperMinW, kWhisperMaxW);
      const int h = social::SnapToSteps(int(a3), kWhisperMinH, kWhisperMaxH);
      if (w != m_w || h != m_h) {
        Resize(w, h);
        // The children are laid out here and not in an override of Resize, so a size change has to
        // come through this message to keep them in place.
        m_resizeGrip->Move(w - 15, h - 15);
        m_inputEdit->Resize(w - 30, 16);
        m_inputEdit->Move(3, h - 18);
        m_log->Resize(w - 2, h - 38);
        m_log->Move(1, 17);
        m_closeButton->Move(w - 14, 3);
        InvalidateTree();
      }
      windowMgr.UpdateSnapRect(this);
      return 0;
    }
    case UM_SETINFO: {
      m_wndInfo = reinterpret_cast<WndInfo*>(a1);
      if (!m_wndInfo) return 0;
      windowMgr.CheckWndInfo(m_wndInfo);
      // Sent as a resize message so that the recorded size passes the same snapping and limits as
      // a drag of the grip.
      SendMsg(this, UM_RESIZE, UIPanel::kBottomRight, m_wndInfo->w, m_wndInfo->h, 0);
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    }
    case UM_CHAT_LINE:
      // Lines are cut for the width at their arrival; the window keeps no copy of the text to wrap
      // again after a resize.
      for (const std::string& piece :
           social::PiecesForWidth(reinterpret_cast<const char*>(a1), m_w))
        m_log->AddLine(piece.c_str(), uint32_t(a2), nullptr);
      return 0;
    case UM_POPUP_SELECTED:
      // a1 is the index of the chosen entry; one outside the list is ignored.
      if (a1 >= 0 && size_t(a1) < m_menuItems.size() &&
          m_menuItems[size_t(a1)].command == kWhisperMenuSave)
        SaveWhisper();
      return 0;
    case UM_OPEN_POPUP:
      OpenMenu();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIWhisperWnd::SaveWhisper() { social::SaveConversation(*m_log, "Whisper", m_partnerName); }

void UIWhisperWnd::SaveReport() { social::SaveConversationReport(*m_log); }

void UIWhisperWnd::OnDraw() {
  ClearDC(social::ChipColor(2, 2));
  social::DrawPictureBar(this, 0, "titlebar_left.bmp", "titlebar_mid.bmp", "titlebar_right.bmp",
                         12);
  const uint32_t edge = social::ChipColor(20, 6);
  DrawBox(0, 0, 1, m_h, edge);
  DrawBox(m_w - 1, 0, 1, m_h, edge);
  social::DrawPictureBar(this, m_h - 21, "btnbar_left.bmp", "btnbar_mid.bmp", "btnbar_right.bmp",
                         21);
  // The white copy lies one pixel lower and to the right, and the black title is then drawn over
  // it.
  TextOutA(10, 3, "With", 0, 0, 12, 0xFFFFFF);
  TextOutA(9, 2, ("With  " + m_title).c_str(), 0, 0, 12, 0);
}
