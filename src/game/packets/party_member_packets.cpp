// The party after it is formed: a member added or updated, a member leaving, members' HP and
// mini-map positions, the experience-sharing rule and party chat. They keep the session's party
// list, the game mode's party marks (through its mark messages) and the messenger window (34).
//
// Layouts (little-endian; names end at their field's end or first zero byte):
//   0x0104 member (79) / 0x01e9 (81): account id 2, role 6 (u32, 0 leader), state 14 (1 offline),
//          party name 15 (24), name 39 (24), map 63 (16); 0x01e9: item pick-up 79, item share 80
//   0x0105 left (31): account id 2, name 6 (24), leave type 30 (0 left, 1 expelled)
//   0x0106 HP (10): account id 2, hp 6 (i16), max hp 8 (i16)
//   0x0107 position (10): account id 2, x 6 (i16), y 8 (i16)
//   0x0101 sharing rule (6): experience share 2 (u32)
//   0x0109 party chat: speaker 4, text 8..
#include <cstdint>
#include <string>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr uint32_t kMemberNameBytes = 24, kMemberMapBytes = 16;
constexpr uint32_t kPartyLeftColour = 0xffff00, kPartyRuleColour = 0xffff;
constexpr uint32_t kOwnPartyChatColour = 0xc8ff, kPartyChatColour = 0xc8c8ff;
constexpr int kKindPartyChat = 3, kKindPartyRule = 11;
constexpr int32_t kMemberHpCommand = 34;       // to the messenger window: account id, hp, max hp
constexpr int32_t kPartySettingsChanged = 60;  // to the party settings window
constexpr size_t kPartyChatBuffer = 260;       // the text and its terminator

}  // namespace

bool GameMode::IsSameMap(std::string a, std::string b) {
  for (std::string* name : {&a, &b})
    if (name->size() > 4) name->resize(name->size() - 3);
  return a == b;
}

void GameMode::OnPartyMemberAdd(PacketView packet) {
  uint32_t accountId = 0, role = 0;
  uint8_t state = 0;
  std::string partyName;
  PartyFriendInfo member;
  if (!packet.U32(2, accountId) || !packet.U32(6, role) || !packet.U8(14, state) ||
      !packet.Text(15, kMemberNameBytes, partyName) ||
      !packet.Text(39, kMemberNameBytes, member.m_name) ||
      !packet.Text(63, kMemberMapBytes, member.m_mapName))
    return;
  const bool second = packet.Id() == 0x01e9;
  uint8_t pickup = 0, share = 0;
  if (second && (!packet.U8(79, pickup) || !packet.U8(80, share))) return;

  g_session.m_partyName = partyName;
  member.m_isValid = 1;
  member.m_accountId = int32_t(accountId);
  member.m_role = int32_t(role);
  member.m_state = state;
  if (int32_t(accountId) == g_session.m_accountId) {
    // Only the leader's role is taken; another role leaves the flag as it was.
    if (role == 0) g_session.m_isPartyLeader = 1;
  } else if (state == 1 || !IsSameMap(member.m_mapName, m_mapName)) {
    SendMsg(MM_REMOVE_PARTY_MARK, intptr_t(accountId), 0, 0);
  }
  if (second) {
    g_session.m_partyItemShareA = pickup != 0;
    g_session.m_partyItemShareB = share != 0;
  }
  g_session.AddPartyMember(member);
  g_session.RefreshPartyView();
  if (second)
    if (GameActor* actor = FindWorldActor(accountId)) actor->SetStatusIcon(1);
}

void GameMode::OnPartyMemberAdd2(PacketView packet) { OnPartyMemberAdd(packet); }

void GameMode::OnPartyMemberLeave(PacketView packet) {
  uint32_t accountId = 0;
  std::string name;
  uint8_t leaveType = 0;
  if (!packet.U32(2, accountId) || !packet.Text(6, kMemberNameBytes, name) ||
      !packet.U8(30, leaveType))
    return;
  SendMsg(MM_REMOVE_PARTY_MARK, g_session.GetPartyAccountIdByName(name), 0, 0);
  if (leaveType <= 1) g_session.RemovePartyMemberByName(name);
  if (name == g_session.GetCharName()) {
    g_session.ClearPartyMembers();  // the list, the name and the leadership
    ShowChatLine(GetMsgStr(84), kPartyLeftColour, 0, 0);
    windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    SendMsg(MM_CLEAR_PARTY_MARKS, 0, 0, 0);
    if (windowMgr.WindowOf(WID_STATUSLISTWND)) windowMgr.DeleteWindow(WID_STATUSLISTWND);
  }
  g_session.RefreshPartyView();
  if (GameActor* actor = FindWorldActor(accountId)) actor->SetStatusIcon(0);
}

void GameMode::OnPartyMemberHp(PacketView packet) {
  uint32_t accountId = 0;
  int16_t hp = 0, maxHp = 0;
  if (!packet.U32(2, accountId) || !packet.I16(6, hp) || !packet.I16(8, maxHp)) return;
  if (accountId != 0 && int32_t(accountId) == g_session.m_merc.actorId) return;
  if (GameActor* actor = FindWorldActor(accountId))
    actor->SendMsg(nullptr, OM_SET_HP, hp, maxHp, 0);
  if (UIWindow* messenger = windowMgr.WindowOf(WID_MESSENGERGROUPWND))
    messenger->SendMsg(nullptr, UM_COMMAND, kMemberHpCommand, intptr_t(int32_t(accountId)), hp,
                       maxHp);
}

void GameMode::OnPartyMemberPosition(PacketView packet) {
  uint32_t accountId = 0;
  int16_t x = 0, y = 0;
  if (!packet.U32(2, accountId) || !packet.I16(6, x) || !packet.I16(8, y)) return;
  SendMsg(MM_SET_PARTY_MARK, intptr_t(int32_t(accountId)), x, y);
}

void GameMode::OnGroupInfoChange(PacketView packet) {
  uint32_t share = 0;
  if (!packet.U32(2, share)) return;
  g_session.m_partyExpShare = int32_t(share);
  if (UIWindow* settings = windowMgr.WindowOf(WID_PARTYSETTINGWND))
    settings->SendMsg(nullptr, kPartySettingsChanged, 0, 0, 0, 0);
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  std::string line;
  if (share == 0 || share == 1)
    line = std::string(GetMsgStr(291)) + " - " + GetMsgStr(292) + " : " +
           GetMsgStr(share == 0 ? 287 : 288);
  else if (share == 2)
    line = GetMsgStr(373);
  else
    return;
  SendChatMsg(UIMGR_CHATLINE, line, kPartyRuleColour, kKindPartyRule, 0);
}

void GameMode::OnPartyChat(PacketView packet) {
  uint32_t speakerId = 0;
  if (!packet.U32(4, speakerId)) return;
  const std::string text = packet.TextToEnd(8, kPartyChatBuffer - 1);
  const intptr_t shown = reinterpret_cast<intptr_t>(text.c_str());
  if (int32_t(speakerId) == g_session.m_accountId) {
    SendChatMsg(UIMGR_CHATLINE, text, kOwnPartyChatColour, kKindPartyChat, 0);
    if (m_world && m_world->m_player)
      m_world->m_player->SendMsg(nullptr, OM_SHOW_BALLOON, shown, 0, 0);
  } else {
    ShowChatLine(text, kPartyChatColour, kKindPartyChat, 0);
    if (GameActor* speaker = FindWorldActor(speakerId))
      speaker->SendMsg(nullptr, OM_SHOW_BALLOON, shown, 0, 0);
  }
  LogChatLine(text);
}
