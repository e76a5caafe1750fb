// The guild's answers and notices: members leaving or expelled, the disband answer and notice,
// the result codes of creating, joining, alliances and hostilities, invitations and alliance
// requests put to the player, the guild notice and guild chat. Most lines go to the guild
// channel (chat kind 4).
//
// Layouts (little-endian; names and texts end at their field's end or first zero byte):
//   0x015a member left (66): name 2 (24), reason 26 (40)
//   0x015c member expelled (90): name 2 (24), reason 26 (40), account 66 (24)
//   0x015e disband answer (6): result 2 (u32)     0x015f disbanded (42): reason 2 (40)
//   0x0167, 0x0169, 0x0173, 0x0181 answers (3): result 2
//   0x016a invitation / 0x0171 alliance request (30): guild or account id 2, name 6 (24)
//   0x016f notice (182): subject 2 (60), text 62 (120)
//   0x017f guild chat: text 4..
//   0x0158, 0x0164: nothing to read
#include <cstdint>
#include <string>

#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr int kKindGuild = 4;
constexpr uint32_t kGuildRed = 0xff, kGuildYellow = 0xffff, kGuildBlue = 0xffff00;
constexpr uint32_t kNoticeColour = 0x80ffff, kGuildChatColour = 0xb4ffb4;
constexpr int kWndGuildInvitation = 70, kWndAllianceRequest = 72;
constexpr int kOpenGuildInvitation = 73, kOpenAllianceRequest = 74;
constexpr size_t kGuildChatBuffer = 2048;  // the text and its terminator

// A guild line whose message text takes one text from the server.
std::string GuildLine(int32_t msgId, const std::string& value) {
  return FormatMsgTextValues(GetMsgStr(msgId), {value});
}

struct ResultLine {
  int32_t msgId;  // 0: nothing
  uint32_t colour;
};

// The player is out of the guild: its id, its windows and, when the guild state goes too, the
// emblem over the local player.
void LeaveOwnGuild(World* world, bool resetGuild) {
  if (resetGuild) g_guildInfo.Reset();
  g_guildInfo.m_guildId = g_session.m_guildId = 0;
  windowMgr.DeleteWindow(WID_GUILDWND);
  // SetGuildEmblem takes no guild 0, so the emblem comes off the local player here.
  if (resetGuild && world && world->m_player) {
    world->m_player->m_guildId = 0;
    world->m_player->m_emblemVersion = 0;
  }
}

// The result-code answers: the table of the packet's id, a line for results 0 to 4.
void ShowGuildAnswer(GameMode& mode, PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  static const ResultLine kCreate[] = {
      {374, kGuildBlue}, {375, kGuildYellow}, {376, kGuildYellow}, {405, kGuildYellow}, {0, 0}};
  static const ResultLine kJoin[] = {
      {378, kGuildRed}, {379, kGuildRed}, {380, kGuildBlue}, {381, kGuildRed}, {0, 0}};
  static const ResultLine kAlly[] = {{394, kGuildYellow},
                                     {395, kGuildYellow},
                                     {396, kGuildBlue},
                                     {397, kGuildYellow},
                                     {398, kGuildYellow}};
  static const ResultLine kOpposition[] = {
      {495, kGuildBlue}, {496, kGuildRed}, {497, kGuildRed}, {0, 0}, {0, 0}};
  const ResultLine* table = kCreate;
  switch (packet.Id()) {
    case 0x0169:
      table = kJoin;
      mode.SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
      break;
    case 0x0173:
      table = kAlly;
      break;
    case 0x0181:
      table = kOpposition;
      break;
    default:
      break;
  }
  if (result > 4 || table[result].msgId == 0) return;
  mode.SendChatMsg(UIMGR_CHATLINE, GetMsgStr(table[result].msgId), table[result].colour, kKindGuild,
                   0);
}

}  // namespace

void GameMode::OnGuildMemberLeave(PacketView packet) {
  std::string name, reason;
  if (!packet.Text(2, 24, name) || !packet.Text(26, 40, reason)) return;
  if (name == g_session.GetCharName()) {
    LeaveOwnGuild(m_world, true);
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(489), kGuildRed, kKindGuild, 0);
    SendMsg(MM_CLEAR_GUILD_MARKS, 0, 0, 0);
    return;
  }
  if (g_guildInfo.m_memberListRequested) g_guildInfo.RemoveMemberByName(name);
  SendChatMsg(UIMGR_CHATLINE, GuildLine(364, name), kGuildYellow, kKindGuild, 0);
  SendChatMsg(UIMGR_CHATLINE, GuildLine(365, reason), kGuildYellow, kKindGuild, 0);
}

void GameMode::OnGuildMemberExpel(PacketView packet) {
  GuildBanInfo ban;
  if (!packet.Text(2, 24, ban.m_name) || !packet.Text(26, 40, ban.m_reason) ||
      !packet.Text(66, 24, ban.m_account))
    return;
  if (ban.m_name == g_session.GetCharName()) {
    LeaveOwnGuild(m_world, false);
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(490), kGuildRed, kKindGuild, 0);
    SendMsg(MM_CLEAR_GUILD_MARKS, 0, 0, 0);
    return;
  }
  if (g_guildInfo.m_memberListRequested) g_guildInfo.RemoveMemberByName(ban.m_name);
  SendChatMsg(UIMGR_CHATLINE, GuildLine(370, ban.m_name), kGuildYellow, kKindGuild, 0);
  SendChatMsg(UIMGR_CHATLINE, GuildLine(371, ban.m_reason), kGuildYellow, kKindGuild, 0);
  g_guildInfo.AddExpelled(ban);
}

void GameMode::OnGuildDisbandAck(PacketView packet) {
  uint32_t result = 0;
  if (!packet.U32(2, result)) return;
  if (result == 0) {
    g_guildInfo.Reset();
    windowMgr.DeleteWindow(WID_GUILDWND);
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(400), kGuildYellow, kKindGuild, 0);
  } else if (result == 1) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(401), kGuildYellow, 0, 0);
  } else if (result == 2) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(402), kGuildYellow, kKindGuild, 0);
  }
}

void GameMode::OnGuildDisbanded(PacketView packet) {
  std::string reason;
  if (!packet.Text(2, 40, reason)) return;
  SendChatMsg(UIMGR_CHATLINE, GuildLine(367, reason), kGuildYellow, kKindGuild, 0);
}

void GameMode::OnCreateGuildAck(PacketView packet) { ShowGuildAnswer(*this, packet); }
void GameMode::OnGuildJoinAnswer(PacketView packet) { ShowGuildAnswer(*this, packet); }
void GameMode::OnGuildAllyAck(PacketView packet) { ShowGuildAnswer(*this, packet); }
void GameMode::OnGuildOppositionAck(PacketView packet) { ShowGuildAnswer(*this, packet); }

void GameMode::OnGuildInvited(PacketView packet) {
  uint32_t id = 0;
  std::string name;
  if (!packet.U32(2, id) || !packet.Text(6, 24, name)) return;
  const bool alliance = packet.Id() == 0x0171;
  if (UIWindow* w = windowMgr.MakeWindow(alliance ? kWndAllianceRequest : kWndGuildInvitation))
    w->SendMsg(nullptr, alliance ? kOpenAllianceRequest : kOpenGuildInvitation,
               intptr_t(int32_t(id)), reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
}

void GameMode::OnGuildAllyRequest(PacketView packet) { OnGuildInvited(packet); }

void GameMode::OnGuildNotice(PacketView packet) {
  std::string subject, text;
  // A text may fill its field to the last byte.
  if (!packet.Text(2, 60, subject) || !packet.Text(62, 120, text)) return;
  g_guildInfo.m_noticeSubject = subject;
  g_guildInfo.m_noticeText = text;
  if (g_session.m_showFriendLogin != 1) return;
  if (!subject.empty()) SendChatMsg(UIMGR_CHATLINE, "[ " + subject + " ]", kNoticeColour, 0, 0);
  if (!text.empty()) SendChatMsg(UIMGR_CHATLINE, "[ " + text + " ]", kNoticeColour, 0, 0);
}

void GameMode::OnGuildChat(PacketView packet) {
  if (packet.Size() < 4) return;
  const std::string text = packet.TextToEnd(4, kGuildChatBuffer - 1);
  if (g_session.HideOthersChat2()) return;
  SendChatMsg(UIMGR_CHATLINE, text, kGuildChatColour, kKindGuild, 0);
  LogChatLine(text);
}

void GameMode::OnGuildEmptyNotice(PacketView) {}
void GameMode::OnGuildEmptyNotice2(PacketView) {}
