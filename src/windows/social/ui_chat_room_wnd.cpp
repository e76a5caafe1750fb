// The chat room window.
#include "windows/social/ui_chat_room_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "engine/wave_res.h"
#include "game/chat_messages.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/chat_log_file.h"
#include "windows/social/chat_text_rules.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_whisper_wnd.h"

namespace {

// Runs an open chat room with its log, member list and input line. The room's state comes in as
// messages to SendMsg: the settings go to m_roomInfo and the title, the lines to m_log, and the
// members to m_members, from which the list rows are made. The row selected in that list decides
// whether SendTypedLine whispers or talks to the room, and which entries OpenMenu offers;
// RunMenuCommand later carries out the pick. OnCreate and resizing share Layout, so the controls
// have to exist before it is called.
constexpr int kRoomMaxW = 512, kRoomMaxH = 384, kRoomMinW = 280, kRoomMinH = 120;
constexpr int kIdRoomClose = 135, kIdRoomEscape = 117;
constexpr uint32_t kOwnerColor = 0x808000;
constexpr uint32_t kMemberColor = 0x000000;
// Typed commands and what the room makes of them.
constexpr int kRoomCmdChat = 0, kRoomCmdRoomChat = 50, kRoomCmdSaveChat = 51, kRoomCmdSaveRoom = 52;
// SendTypedLine swaps each general command for its room counterpart: 0 becomes 50, 51 becomes 52
// and 115 becomes 116.
constexpr int kRoomCmdReport = 115, kRoomCmdReportRoom = 116;
// Member menu commands.
constexpr int kRoomMenuExpel = 0, kRoomMenuGiveOwner = 1, kRoomMenuSettings = 2, kRoomMenuInfo = 3;
constexpr int kRoomMenuSave = 11, kRoomMenuFriend = 21;

// A fifth of the width, multiplied first because 56 / 280 alone is 0 in whole numbers. A width of
// 280 gives 56 and 512 gives 102.
int MemberListWidth(int w) { return w * 56 / 280; }

void PlayMemberSound() {
  const char* sound = Korean("버튼소리.wav");
  // A hook, when set, takes the sound in place of the direct call, with the same arguments.
  if (windowMgr.m_hooks.playWave)
    windowMgr.m_hooks.playWave(sound, 0, 0, 0, 250, 40, 1.0f);
  else
    PlayWave(sound, 0, 0, 0, 250, 40, 1.0f);
}

}  // namespace

const char* ChatRoomJoinMarker() { return Korean(")님이 입장 하였습니다."); }
const char* ChatRoomLeaveMarker() { return Korean(")님이 퇴장 하였습니다."); }

UIChatRoomWnd::~UIChatRoomWnd() = default;

void UIChatRoomWnd::OnCreate(int w, int h) {
  m_defPushId = ID_OK;
  m_defCancelPushId = kIdRoomEscape;
  m_resizeGrip = social::MakeCornerGrip(this, 16);
  m_inputEdit = new UIHistoryEditCtrl;
  m_inputEdit->Create(w - 30, 16);
  m_inputEdit->m_limit = 70;
  m_inputEdit->SetTextColor(242, 242, 242);
  AddChild(m_inputEdit);
  m_log = new UIChatLogList2;
  m_log->Create(1, 17, w - MemberListWidth(w) - 3, h - 38, 0);
  m_log->SetId(ID_OK);
  AddChild(m_log);
  m_memberList = new UIChatLogList3;
  m_memberList->Create(w - MemberListWidth(w) - 1, 17, MemberListWidth(w), h - 38, 0);
  m_memberList->SetId(ID_OK);
  AddChild(m_memberList);
  m_closeButton =
      social::MakeButton(this, kIdRoomClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->SetToolTip("/q");
  m_titleLabel = new UIStaticText;
  m_titleLabel->Create(w - 30, 15);
  m_titleLabel->Move(9, 2);
  m_titleLabel->SetFont(0, 12);
  AddChild(m_titleLabel);
  // Puts the controls in their final places, so the positions and sizes given above need not be
  // exact.
  Layout(w, h);
  windowMgr.SetFocus(m_inputEdit);
}

// The height left for both lists is h less the title bar (17) and the bottom bar (21). At a width
// of 280 the log covers x 1 to 221 and the members 223 to 278, which leaves columns 0, 222 and 279
// for the lines OnDraw paints.
void UIChatRoomWnd::Layout(int w, int h) {
  const int members = MemberListWidth(w);
  m_resizeGrip->Move(w - 15, h - 15);
  m_inputEdit->Resize(w - 30, 16);
  m_inputEdit->Move(3, h - 18);
  m_log->Resize(w - members - 3, h - 38);
  m_log->Move(1, 17);
  m_memberList->Resize(members, h - 38);
  m_memberList->Move(w - members - 1, 17);
  m_closeButton->Move(w - 14, 3);
}

void UIChatRoomWnd::Move(int x, int y) { UIFrameWnd::Move(x, y); }

void UIChatRoomWnd::StoreWndInfo() { windowMgr.CHATROOMWNDINFO = WndInfo{m_x, m_y, m_w, m_h}; }

void UIChatRoomWnd::SetTitleText() {
  char text[256];
  // A text too long for the buffer is cut at 255 bytes, and SetShortenText then fits it to the
  // label.
  std::snprintf(text, sizeof text, "%s%s (%d/%d)", GetMsgStr(m_roomInfo.m_chatRoomPublic ? 90 : 89),
                m_roomInfo.m_chatRoomTitle.c_str(), m_roomInfo.m_chatRoomValue2,
                m_roomInfo.m_chatRoomLimit);
  m_titleLabel->SetShortenText(text);
  Invalidate();
}

void UIChatRoomWnd::AddRoomLine(const char* text, uint32_t color) {
  if (!text) return;
  std::string name =
      social::RoomLineSpeaker(text, ChatRoomJoinMarker(), ChatRoomLeaveMarker(), g_codePage);
  // The player's own lines carry an empty name, which the name command in SendMsg ignores.
  if (name == g_session.GetCharName()) name.clear();
  // A long line is split to the window width, and each piece keeps the colour and the speaker's
  // name.
  for (const std::string& piece : social::PiecesForWidth(text, m_w))
    m_log->AddLine(piece.c_str(), color, name.c_str());
}

std::vector<std::string> UIChatRoomWnd::MemberRows() const { return m_memberList->m_items; }

void UIChatRoomWnd::AddMemberRow(const std::string& name, int32_t role) {
  m_memberList->AddLine(name.c_str(), role == 0 ? kOwnerColor : kMemberColor, name.c_str());
}

// Needed when an existing row changes or goes away; a newcomer gets by with AddMemberRow alone.
void UIChatRoomWnd::RebuildMembers() {
  m_memberList->ClearItems();
  for (const auto& [name, role] : m_members) AddMemberRow(name, role);
}

// Empty when no row is selected, when the row number is past the list, or when the row is the
// player's own. SendTypedLine takes empty to mean the whole room.
std::string UIChatRoomWnd::SelectedMember() const {
  const int row = m_memberList->m_curItem;
  if (row < 0 || size_t(row) >= m_memberList->m_items.size()) return {};
  const std::string& name = m_memberList->m_items[size_t(row)];
  return name == g_session.GetCharName() ? std::string() : name;
}

void UIChatRoomWnd::SendTypedLine() {
  const std::string line = m_inputEdit->GetText();
  // Empty or refused lines stop here and do not reach the history.
  if (line.empty() || social::RefusedForService(line)) return;
  const std::string member = SelectedMember();
  // With a member selected, plain text becomes a whisper, but a line starting with a slash is
  // still read as a command.
  if (!member.empty() && line[0] != '/') {
    social::SendWhisperLine(line, member);
  } else {
    social::TypedCommand command = social::ParseTypedCommand(line);
    if (command.id == kRoomCmdChat) command.id = kRoomCmdRoomChat;
    if (command.id == kRoomCmdSaveChat) command.id = kRoomCmdSaveRoom;
    if (command.id == kRoomCmdReport) command.id = kRoomCmdReportRoom;
    social::SendCommand(command);
  }
  m_inputEdit->AddHistory(line.c_str());
}

// The entries are kept in m_menuItems because the popup reports its pick later, as an index.
// Clearing them first means that an early return leaves nothing to pick.
void UIChatRoomWnd::OpenMenu() {
  m_menuItems.clear();
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  const auto own = m_members.find(g_session.GetCharName());
  // Without an own entry the player's role is unknown, so no menu opens.
  if (own == m_members.end()) return;
  const bool owner = own->second == 0;
  const int row = m_memberList->m_curItem;
  auto add = [this](int msg, int command) { m_menuItems.push_back({GetMsgStr(msg), command}); };
  // With no member selected the menu is about the room: saving for everybody, settings for the
  // owner only.
  if (row < 0 || size_t(row) >= m_memberList->m_items.size()) {
    if (owner) add(126, kRoomMenuSettings);
    add(312, kRoomMenuSave);
  } else {
    const std::string& name = m_memberList->m_items[size_t(row)];
    if (!m_members.count(name)) return;
    const bool self = name == g_session.GetCharName();
    const bool befriend =
        GetServerType() != SERVERTYPE_GUILD && !g_session.IsFriendName(name) && !self;
    // Expelling and handing over the room need the owner's role and a target other than the owner.
    if (owner && !self) {
      add(127, kRoomMenuExpel);
      add(128, kRoomMenuGiveOwner);
    }
    add(129, kRoomMenuInfo);
    if (befriend) add(358, kRoomMenuFriend);
    if (owner) add(126, kRoomMenuSettings);
  }
  social::OpenPopupMenu(m_menuItems, WID_CHATROOMWND);
}

void UIChatRoomWnd::RunMenuCommand(int item) {
  if (item < 0 || size_t(item) >= m_menuItems.size()) return;
  const int row = m_memberList->m_curItem;
  // Read when the entry is picked, not when the menu was opened. The copy keeps the name alive
  // during the calls below, and an empty one makes the member commands do nothing.
  const std::string member = row >= 0 && size_t(row) < m_memberList->m_items.size()
                                 ? m_memberList->m_items[size_t(row)]
                                 : std::string();
  switch (m_menuItems[size_t(item)].command) {
    case kRoomMenuExpel:
      if (!member.empty())
        social::SendMode(MM_REQ_CHATROOM_EXPEL, reinterpret_cast<intptr_t>(member.c_str()));
      return;
    case kRoomMenuGiveOwner:
      // The 0 sent with the name is the owner's role, as in m_members.
      if (!member.empty())
        social::SendMode(MM_REQ_CHATROOM_ROLE, reinterpret_cast<intptr_t>(member.c_str()), 0);
      return;
    case kRoomMenuSettings:
      if (UIWindow* settings = windowMgr.MakeWindow(WID_CHATROOMCHANGEWND)) {
        const GameMode* game = g_modeMgr.GetGameMode();
        // The game mode's record is preferred; the window's own copy serves when there is no game
        // mode.
        const ChatRoomInfo& info = game ? game->m_chatRoomInfo : m_roomInfo;
        settings->SendMsg(this, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
      }
      return;
    case kRoomMenuInfo:
      windowMgr.ErrorMsg(GetMsgStr(191), 0, 1, 0, 0);
      return;
    case kRoomMenuSave:
      SaveChat();
      return;
    case kRoomMenuFriend:
      if (!member.empty()) windowMgr.SendPacket0202(member.c_str());
      return;
    default:
      return;
  }
}

int UIChatRoomWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_ENTER:
      return UIChatRoomWnd::SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
    case UM_DEFAULT2:
      // UM_COMMAND has no branch for this id, so the message is consumed and the window stays
      // open.
      return UIChatRoomWnd::SendMsg(this, UM_COMMAND, kIdRoomEscape, 0, 0, 0);
    case UM_KEY_PAGEUP:
    case UM_KEY_PAGEDOWN:
      social::PageLog(this, m_log, message);
      return 0;
    case UM_COMMAND:
      if (a1 == ID_OK) SendTypedLine();
      // This only asks to leave; the window is not deleted here.
      if (a1 == kIdRoomClose) social::SendMode(MM_REQ_LEAVE_CHATROOM);
      if (a1 == ID_CHAT_NAME_LINE)
        if (const char* name = reinterpret_cast<const char*>(a2); name && *name)
          windowMgr.AddWhisperName(name);
      return 0;
    case UM_RESIZE: {
      if (a1 != UIPanel::kBottomRight) return 0;
      const int w = social::SnapToSteps(int(a2), kRoomMinW, kRoomMaxW);
      const int h = social::SnapToSteps(int(a3), kRoomMinH, kRoomMaxH);
      // Sizes move in steps, so many messages of one drag end at the same size and need no new
      // layout.
      if (w != m_w || h != m_h) {
        Resize(w, h);
        Layout(w, h);
        m_titleLabel->Resize(w - 30, 12);
        // Follows the label's new width, because the title is shortened to fit it.
        SetTitleText();
        InvalidateTree();
      }
      windowMgr.UpdateSnapRect(this);
      return 0;
    }
    case UM_SET_ROOM_INFO:
      if (const auto* info = reinterpret_cast<const ChatRoomInfo*>(a1)) {
        m_roomInfo = *info;
        SetTitleText();
      }
      return 0;
    case UM_CHAT_LINE:
      AddRoomLine(reinterpret_cast<const char*>(a1), uint32_t(a2));
      return 0;
    case UM_CLEAR_MEMBERS:
      m_members.clear();
      m_memberList->ClearItems();
      return 0;
    case UM_ADD_MEMBER: {
      const char* name = reinterpret_cast<const char*>(a1);
      if (!name) return 0;
      // The name is cut on a character boundary so that a multi-byte character is not split, and
      // the cut form is the key in m_members.
      const std::string kept = social::CutOnCharBoundary(name, social::kChatNameBytes, g_codePage);
      const int32_t role = a2 == 0 ? 0 : 1;
      if (m_members.count(kept)) {
        // Already listed: the role may change, the row is not doubled.
        m_members[kept] = role;
        RebuildMembers();
        return 0;
      }
      m_members[kept] = role;
      AddMemberRow(kept, role);
      // Plays for a new ordinary member, not for the owner or for a name that was already listed.
      if (role != 0) PlayMemberSound();
      return 0;
    }
    case UM_REMOVE_MEMBER:
      if (const char* name = reinterpret_cast<const char*>(a1)) {
        m_members.erase(name);
        RebuildMembers();
      }
      return 0;
    case UM_SET_MEMBER_ROLE:
      if (const char* name = reinterpret_cast<const char*>(a1)) {
        auto it = m_members.find(name);
        // A name that is not listed is not added; the rows are simply rebuilt as they were.
        if (it != m_members.end()) it->second = a2 == 0 ? 0 : 1;
        RebuildMembers();
      }
      return 0;
    case UM_POPUP_SELECTED:
      RunMenuCommand(int(a1));
      return 0;
    case UM_OPEN_POPUP:
      OpenMenu();
      return 0;
    case UM_SET_LAYOUT:
      m_wndInfo = reinterpret_cast<WndInfo*>(a1);
      if (!m_wndInfo) return 0;
      windowMgr.CheckWndInfo(m_wndInfo);
      // Sent through UM_RESIZE so that a stored size meets the same steps and bounds as a dragged
      // one. CheckWndInfo comes first because the values are read here.
      UIChatRoomWnd::SendMsg(this, UM_RESIZE, UIPanel::kBottomRight, m_wndInfo->w, m_wndInfo->h, 0);
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    default:
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIChatRoomWnd::SaveChat() {
  social::SaveConversation(*m_log, "Chat", m_roomInfo.m_chatRoomTitle);
}

void UIChatRoomWnd::SaveReport() { social::SaveConversationReport(*m_log); }

void UIChatRoomWnd::OnDraw() {
  ClearDC(social::ChipColor(2, 2));
  social::DrawPictureBar(this, 0, "titlebar_left.bmp", "titlebar_mid.bmp", "titlebar_right.bmp",
                         12);
  const uint32_t edge = social::ChipColor(20, 6);
  // One-pixel lines at the left edge, the right edge and between the two lists; at a width of 280
  // they are at x 0, 279 and 222.
  for (int x : {0, m_w - 1, m_w - MemberListWidth(m_w) - 2}) DrawBox(x, 17, 1, m_h - 38, edge);
  social::DrawPictureBar(this, m_h - 21, "btnbar_left.bmp", "btnbar_mid.bmp", "btnbar_right.bmp",
                         21);
}
