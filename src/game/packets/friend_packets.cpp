// The friend list and its changes, the names of tracked members, the status window's two family
// names, the ids whose names are drawn in the marked colour, and the social switches the server
// reports (party invitations refused, the equipment open to others).
//
// Layouts (little-endian; names end at their field's end or first zero byte):
//   0x0201 friends: records of 32 bytes from 4: account id, character id, name (24)
//   0x0206 friend state (11): account id 2, character id 6, offline 10
//   0x0207 friend request (34): account id 2, character id 6, name 10 (24)
//   0x0209 request answered (36): result 2 (i16), account id 4, character id 8, name 12 (24)
//   0x020a friend removed (10): character id 6
//   0x01e0 member name (30): id 2, name 6 (24)
//   0x021f family names (66): first 10 (24), second 34 (24)
//   0x0220 marked id (10): id 2, add 6
//   0x02c9 party invitations refused (3): flag 2
//   0x02d9 equipment open (10): flag 6 (u32);  0x02da (3): flag 2
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kFriendNameBytes = 24, kFriendRecordBytes = 32;
constexpr uint32_t kFriendAddedColour = 0xffff00, kFriendRefusedColour = 0xff;
constexpr uint32_t kSwitchColour = 0x64ffff;
constexpr int kWndFriendQuestion = 109, kOpenFriendQuestion = 95;
constexpr int kFamilyNamesChanged = 35, kEquipOpenChanged = 60;
constexpr size_t kRefuseTradesOption = 135;  // "/notrade" also refuses friend requests

PartyFriendInfo FriendRecord(uint32_t accountId, uint32_t charId, const std::string& name,
                             int32_t offline) {
  PartyFriendInfo f;
  f.m_isValid = 1;
  f.m_accountId = int32_t(accountId);
  f.m_charId = int32_t(charId);
  f.m_name = name;
  f.m_state = offline;
  return f;
}

}  // namespace

void GameMode::OnFriendList(PacketView packet) {
  if (packet.Size() < 4) return;
  g_session.ClearFriends();
  const uint32_t count = (packet.Size() - 4) / kFriendRecordBytes;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = 4 + i * kFriendRecordBytes;
    uint32_t accountId = 0, charId = 0;
    std::string name;
    if (!packet.U32(at, accountId) || !packet.U32(at + 4, charId) ||
        !packet.Text(at + 8, kFriendNameBytes, name))
      break;
    // Everyone starts offline until a state packet says otherwise.
    g_session.AddFriend(FriendRecord(accountId, charId, name, 1));
  }
  g_session.RefreshFriendView();
}

void GameMode::OnFriendState(PacketView packet) {
  uint32_t accountId = 0, charId = 0;
  uint8_t offline = 0;
  if (!packet.U32(2, accountId) || !packet.U32(6, charId) || !packet.U8(10, offline)) return;
  // The session shows the log-in line while the friend notices are on.
  if (g_session.SetFriendState(int32_t(accountId), int32_t(charId), offline))
    g_session.RefreshFriendView();
}

void GameMode::OnReqAddFriend(PacketView packet) {
  uint32_t accountId = 0, charId = 0;
  std::string name;
  if (!packet.U32(2, accountId) || !packet.U32(6, charId) ||
      !packet.Text(10, kFriendNameBytes, name))
    return;
  if (IsYellowAid(uint32_t(g_session.m_accountId)) ||
      g_session.m_commandOptions[kRefuseTradesOption]) {
    SendMsg(MM_ANSWER_FRIEND_REQUEST, intptr_t(accountId), intptr_t(charId), 0);
    return;
  }
  if (UIWindow* box = windowMgr.MakeWindow(kWndFriendQuestion))
    box->SendMsg(nullptr, kOpenFriendQuestion, intptr_t(accountId), intptr_t(charId),
                 reinterpret_cast<intptr_t>(name.c_str()), 0);
}

void GameMode::OnFriendAddAck(PacketView packet) {
  int16_t result = 0;
  uint32_t accountId = 0, charId = 0;
  std::string name;
  if (!packet.I16(2, result) || !packet.U32(4, accountId) || !packet.U32(8, charId) ||
      !packet.Text(12, kFriendNameBytes, name))
    return;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  const auto line = [&](int32_t msgId, uint32_t colour) {
    // The name comes from the server: only the text's "%s" takes it.
    SendChatMsg(UIMGR_CHATLINE, FormatMsgTextValues(GetMsgStr(msgId), {name}), colour, 0, 0);
  };
  switch (result) {
    case 0:
      line(821, kFriendAddedColour);
      // A friend already listed under the name is updated, not listed twice.
      g_session.AddFriend(FriendRecord(accountId, charId, name, 0));
      g_session.RefreshFriendView();
      break;
    case 1:
      line(822, kFriendRefusedColour);
      break;
    case 2:
      line(819, kFriendRefusedColour);
      break;
    case 3:
      line(820, kFriendRefusedColour);
      break;
    default:
      break;
  }
}

void GameMode::OnFriendRemoved(PacketView packet) {
  uint32_t charId = 0;
  if (!packet.U32(6, charId)) return;
  if (g_session.RemoveFriend(int32_t(charId))) g_session.RefreshFriendView();
}

void GameMode::OnAckMemberName(PacketView packet) {
  uint32_t id = 0;
  std::string name;
  if (!packet.U32(2, id) || !packet.Text(6, kFriendNameBytes, name)) return;
  auto& names = g_session.m_accountNames;
  // One entry per id: a repeated answer replaces the earlier one.
  const auto known = std::find_if(names.begin(), names.end(),
                                  [&](const auto& entry) { return entry.first == int32_t(id); });
  if (known != names.end())
    known->second = name;
  else
    names.emplace_back(int32_t(id), name);
  auto& pending = g_session.m_accountNameRequests;
  pending.erase(std::remove_if(pending.begin(), pending.end(),
                               [&](const auto& entry) { return entry.first == int32_t(id); }),
                pending.end());
}

void GameMode::OnFamilyNames(PacketView packet) {
  std::string first, second;
  if (!packet.Text(10, kFriendNameBytes, first) || !packet.Text(34, kFriendNameBytes, second))
    return;
  g_session.m_statusPageTexts = {first, second};
  if (UIWindow* status = windowMgr.WindowOf(WID_STATUSWND))
    status->SendMsg(nullptr, kFamilyNamesChanged, 0, 0, 0, 0);
}

void GameMode::OnMarkId(PacketView packet) {
  uint32_t id = 0, add = 0;
  if (!packet.U32(2, id) || !packet.U32(6, add)) return;
  const auto at = std::find(m_markedIds.begin(), m_markedIds.end(), id);
  if (add == 0) {
    if (at != m_markedIds.end()) m_markedIds.erase(at);
  } else if (at == m_markedIds.end()) {
    m_markedIds.push_back(id);
  }
}

void GameMode::OnPartyRefuseState(PacketView packet) {
  uint8_t refuse = 0;
  if (!packet.U8(2, refuse)) return;
  g_session.m_refusePartyInvites = refuse;
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(refuse ? 1325 : 1326), kSwitchColour, 0, 0);
}

void GameMode::OnEquipOpenState(PacketView packet) {
  uint32_t open = 0;
  if (packet.Id() == 0x02da) {
    uint8_t small = 0;
    if (!packet.U8(2, small)) return;
    open = small;
  } else if (!packet.U32(6, open)) {
    return;
  }
  g_session.m_equipOpenFlag = open != 0 ? 1 : 0;
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(open ? 1359 : 1358), kSwitchColour, 0, 0);
  if (UIWindow* equip = windowMgr.WindowOf(WID_EQUIPWND))
    equip->SendMsg(nullptr, kEquipOpenChanged, 0, 0, 0, 0);
}

void GameMode::OnEquipOpenState2(PacketView packet) { OnEquipOpenState(packet); }
