// The start of a party: the creation answer, the whole member list and the answer to an
// invitation the player sent (the invitation received is a question packet). The list lives in
// the session and is shown by the messenger window (34).
//
// Layouts (little-endian; names end at their field's end or first zero byte):
//   0x00fa created (3): result 2
//   0x00fb member list: party name 4 (24), then records of 46 bytes from 28: account id (u32),
//          name (24), map (16), role 44 (0 leader), state 45
//   0x00fd invite answer (27): name 2 (24), result 26 (u8)
//   0x02c5 invite answer (30): name 2 (24), result 26 (u32)
#include <cstdint>
#include <string>

#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kPartyDoneColour = 0xffff00, kPartyRefusedColour = 0xff;
constexpr uint32_t kPartyListHeaderBytes = 28, kPartyRecordBytes = 46;
constexpr uint32_t kPartyNameBytes = 24, kPartyMapBytes = 16;

}  // namespace

void GameMode::OnCreatePartyAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  if (result == 0) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(77), kPartyDoneColour, 0, 0);
    windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
    return;
  }
  static const int32_t kPartyRefusals[] = {78, 79, 1387};
  if (result <= 3)
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(kPartyRefusals[result - 1]), kPartyRefusedColour, 0, 0);
}

void GameMode::OnPartyMemberList(PacketView packet) {
  std::string partyName;
  if (!packet.Text(4, kPartyNameBytes, partyName)) return;
  g_session.ClearPartyMembers();  // leadership too: the list says who leads now
  g_session.m_partyName = partyName;
  if (packet.Size() == kPartyListHeaderBytes) return;
  const uint32_t count = (packet.Size() - kPartyListHeaderBytes) / kPartyRecordBytes;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = kPartyListHeaderBytes + i * kPartyRecordBytes;
    uint32_t accountId = 0;
    uint8_t role = 0, state = 0;
    PartyFriendInfo member;
    if (!packet.U32(at, accountId) || !packet.Text(at + 4, kPartyNameBytes, member.m_name) ||
        !packet.Text(at + 28, kPartyMapBytes, member.m_mapName) || !packet.U8(at + 44, role) ||
        !packet.U8(at + 45, state))
      break;
    member.m_isValid = 1;
    member.m_accountId = int32_t(accountId);
    member.m_role = role;
    member.m_state = state;
    g_session.AddPartyMember(member);
    if (int32_t(accountId) == g_session.m_accountId && role == 0) g_session.m_isPartyLeader = 1;
  }
  g_session.RefreshPartyView();
}

void GameMode::OnPartyInviteAck(PacketView packet) {
  std::string name;
  uint32_t result = 0;
  if (!packet.Text(2, kPartyNameBytes, name)) return;
  if (packet.Id() == 0x02c5) {
    if (!packet.U32(26, result)) return;
  } else {
    uint8_t small = 0;
    if (!packet.U8(26, small)) return;
    result = small;
  }
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  std::string line;
  uint32_t colour = kPartyRefusedColour;
  switch (result) {
    case 0:
      line = GetMsgStr(80);
      break;
    case 1:
      line = GetMsgStr(81);
      break;
    case 2:
      line = GetMsgStr(82), colour = kPartyDoneColour;
      break;
    case 3:
      line = GetMsgStr(83);
      break;
    case 4:
      line = GetMsgStr(608);
      break;
    case 5:
      line = GetMsgStr(1324);
      break;
    case 7:
      line = GetMsgStr(71);
      break;
    // The name comes from the server: only the text's "%s" takes it.
    case 8:
      line = FormatMsgTextValues(GetMsgStr(1388), {name});
      break;
    default:
      return;
  }
  SendChatMsg(UIMGR_CHATLINE, line, colour, 0, 0);
}
