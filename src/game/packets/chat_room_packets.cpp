// The chat room packets: creation and join answers, the signs over the owners, the members of
// the room the player is in, their arrivals, departures and roles, and settings changes. They
// keep the game mode's room map and record and feed the chat room window (window 28).
//
// Layouts (little-endian; texts end at their field's end or first zero byte):
//   0x00d6 create answer (3): result 2          0x00da join refused (3): result 2
//   0x00d7 sign / 0x00df changed: owner 4, room 8, limit 12 (u16), count 14 (u16), public 16,
//          title 17.. (cut to 60 bytes on a character boundary)
//   0x00d8 room closed (6): room 2
//   0x00db members: room 4, then records of 28 bytes from 8: role (u32), name (24)
//   0x00dc joined (28): count 2 (u16), name 4 (24)
//   0x00dd left (29): count 2 (u16), name 4 (24), kicked 28
//   0x00e1 role (30): role 2 (u32), name 6 (24)
#include <string>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "net/packet_view.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/chat_text_rules.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_room_wnd.h"

namespace {

constexpr size_t kRoomTitleBytes = 60;
constexpr uint32_t kRoomCreatedColor = 0xffff00, kRoomRefusedColor = 0xff;
constexpr uint32_t kJoinLineColor = 0x808000, kLeaveLineColor = 0x80;
constexpr uint32_t kMemberRecordBytes = 28;

UIWindow* RoomWindow() { return windowMgr.WindowOf(WID_CHATROOMWND); }

void SendRoomInfo(UIWindow* room, const ChatRoomInfo& info) {
  if (room) room->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
}

// The settings of a sign or settings packet, remembered as the room's owner and last sign; false
// when the packet is too short.
bool ReadRoomSettings(PacketView p, GameMode& mode, uint32_t* owner, ChatRoomInfo* info) {
  uint32_t roomId = 0;
  uint16_t limit = 0, count = 0;
  uint8_t isPublic = 0;
  if (!p.U32(4, *owner) || !p.U32(8, roomId) || !p.U16(12, limit) || !p.U16(14, count) ||
      !p.U8(16, isPublic))
    return false;
  std::string title;
  if (p.Size() > 17) p.Text(17, p.Size() - 17, title);
  *info = ChatRoomInfo{};
  info->m_chatRoomTitle = social::CutOnCharBoundary(title, kRoomTitleBytes, g_codePage);
  info->m_chatRoomPublic = isPublic;
  info->m_chatRoomValue2 = count;
  info->m_chatRoomLimit = limit;
  info->m_chatRoomValue4 = int32_t(roomId);
  mode.m_chatRoomSigns[info->m_chatRoomValue4] = *owner;
  mode.m_chatRoomSignInfo[info->m_chatRoomValue4] = *info;
  return true;
}

// The name comes from the server: only the text's "%s" takes it.
std::string FormatName(int32_t msgId, const std::string& name) {
  return FormatMsgTextValues(GetMsgStr(msgId), {name});
}

}  // namespace

void GameMode::OnCreateChatRoomAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  m_isChatRoomReqPending = 0;
  if (result == 1 || result == 2) {
    ShowChatLine(GetMsgStr(result == 1 ? 65 : 66), kRoomRefusedColor, 0, 0);
    return;
  }
  if (result != 0) return;
  ShowChatLine(GetMsgStr(64), kRoomCreatedColor, 0, 0);
  UIWindow* room = windowMgr.MakeWindow(WID_CHATROOMWND);
  if (!room) return;
  m_chatRoomInfo.m_chatRoomValue2 = 1;
  SendRoomInfo(room, m_chatRoomInfo);
  room->SendMsg(nullptr, UM_CLEAR_MEMBERS, 0, 0, 0, 0);
  room->SendMsg(nullptr, UM_ADD_MEMBER, reinterpret_cast<intptr_t>(g_session.GetCharName()), 0, 0,
                0);
}

void GameMode::OnChatRoomSign(PacketView packet) {
  uint32_t owner = 0;
  ChatRoomInfo info;
  if (!ReadRoomSettings(packet, *this, &owner, &info)) return;
  if (GameActor* actor = FindActorOrPlayer(owner))
    actor->SendMsg(nullptr, OM_CHATROOM_SIGN_ON, reinterpret_cast<intptr_t>(&info), 0, 0);
}

void GameMode::OnChatRoomDestroy(PacketView packet) {
  uint32_t roomId = 0;
  if (!packet.U32(2, roomId)) return;
  // A room never signed adds nothing; a closed room's entries go with it.
  const auto sign = m_chatRoomSigns.find(int32_t(roomId));
  if (sign != m_chatRoomSigns.end()) {
    if (GameActor* actor = FindActorOrPlayer(sign->second))
      actor->SendMsg(nullptr, OM_CHATROOM_SIGN_OFF, 0, 0, 0);
    m_chatRoomSigns.erase(sign);
  }
  m_chatRoomSignInfo.erase(int32_t(roomId));
  if (RoomWindow() && m_chatRoomInfo.m_chatRoomValue4 == int32_t(roomId)) {
    windowMgr.DeleteWindow(WID_CHATROOMWND);
    windowMgr.DeleteWindow(WID_CHATROOMCHANGEWND);
  }
}

void GameMode::OnJoinChatRoomFail(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  m_isChatRoomReqPending = 0;
  static const int32_t kReasons[8] = {67, 7, 68, 0, 55, 432, 433, 434};
  if (result >= 8 || kReasons[result] == 0) return;
  ShowChatLine(GetMsgStr(kReasons[result]), kRoomRefusedColor, 0, 0);
}

void GameMode::OnChatRoomMembers(PacketView packet) {
  uint32_t roomId = 0;
  if (!packet.U32(4, roomId)) return;
  m_isChatRoomReqPending = 0;
  const auto owner = m_chatRoomSigns.find(int32_t(roomId));
  const auto settings = m_chatRoomSignInfo.find(int32_t(roomId));
  if (owner != m_chatRoomSigns.end())
    if (GameActor* actor = FindActorOrPlayer(owner->second))
      actor->SendMsg(nullptr, OM_CHATROOM_SIGN_OFF, 0, 0, 0);
  // Without the room's sign its settings are unknown: the room is not entered.
  if (settings == m_chatRoomSignInfo.end()) return;
  const uint32_t count = packet.Size() > 8 ? (packet.Size() - 8) / kMemberRecordBytes : 0;
  UIWindow* room = windowMgr.MakeWindow(WID_CHATROOMWND);
  if (!room) return;
  m_chatRoomInfo = settings->second;
  m_chatRoomInfo.m_chatRoomValue2 = int32_t(count);
  room->SendMsg(nullptr, UM_CLEAR_MEMBERS, 0, 0, 0, 0);
  SendRoomInfo(room, m_chatRoomInfo);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t role = 0;
    std::string name;
    const uint32_t at = 8 + kMemberRecordBytes * i;
    if (!packet.U32(at, role) || !packet.Text(at + 4, 24, name)) break;
    room->SendMsg(nullptr, UM_ADD_MEMBER, reinterpret_cast<intptr_t>(name.c_str()), role, 0, 0);
  }
}

void GameMode::OnChatRoomMemberJoin(PacketView packet) {
  uint16_t count = 0;
  std::string name;
  if (!packet.U16(2, count) || !packet.Text(4, 24, name)) return;
  UIWindow* room = RoomWindow();
  if (!room) return;
  m_chatRoomInfo.m_chatRoomValue2 = count;
  SendRoomInfo(room, m_chatRoomInfo);
  room->SendMsg(nullptr, UM_ADD_MEMBER, reinterpret_cast<intptr_t>(name.c_str()), 1, 0, 0);
  SendChatMsg(UIMGR_CHATROOMLINE, FormatName(179, name), kJoinLineColor, 0, 0);
}

void GameMode::OnChatRoomMemberLeave(PacketView packet) {
  uint16_t count = 0;
  std::string name;
  uint8_t kicked = 0;
  if (!packet.U16(2, count) || !packet.Text(4, 24, name) || !packet.U8(28, kicked)) return;
  if (name == g_session.GetCharName()) {
    windowMgr.DeleteWindow(WID_CHATROOMWND);
    windowMgr.DeleteWindow(WID_CHATROOMCHANGEWND);
    return;
  }
  UIWindow* room = RoomWindow();
  if (!room) return;
  m_chatRoomInfo.m_chatRoomValue2 = count;
  SendRoomInfo(room, m_chatRoomInfo);
  room->SendMsg(nullptr, UM_REMOVE_MEMBER, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
  if (kicked <= 1)
    SendChatMsg(UIMGR_CHATROOMLINE, FormatName(kicked ? 181 : 180, name), kLeaveLineColor, 0, 0);
}

void GameMode::OnChatRoomChanged(PacketView packet) {
  uint32_t owner = 0;
  ChatRoomInfo info;
  if (!ReadRoomSettings(packet, *this, &owner, &info)) return;
  UIWindow* room = windowMgr.MakeWindow(WID_CHATROOMWND);
  if (!room) return;
  // The password stays the one this side knows.
  info.m_chatRoomPassword = m_chatRoomInfo.m_chatRoomPassword;
  m_chatRoomInfo = info;
  SendRoomInfo(room, m_chatRoomInfo);
}

void GameMode::OnChatRoomRoleChange(PacketView packet) {
  uint32_t role = 0;
  std::string name;
  if (!packet.U32(2, role) || !packet.Text(6, 24, name)) return;
  if (UIWindow* room = windowMgr.MakeWindow(WID_CHATROOMWND))
    room->SendMsg(nullptr, UM_SET_MEMBER_ROLE, reinterpret_cast<intptr_t>(name.c_str()), role, 0,
                  0);
}
