// The guild state the map server sends: the information block, the menu flags, the emblem, the
// member list and single members, member positions, the positions with their titles and rights,
// the expulsion list, the related guilds, the player's own membership, members logging in and
// out, other actors' emblems, the guild-money answer and the members' mini-map marks. They fill
// the one GuildInfo and redraw the open guild tabs.
//
// Layouts (little-endian; names end at their field's end or first zero byte; lists take whole
// records only):
//   0x0150 information (110) / 0x01b6 (114): guild id 2, level 6, members 10, capacity 14,
//          average level 18, exp 22, next exp 26, points 30, two tendencies 34 and 38, emblem
//          version 42, name 46 (24), master 70 (24), land 94 (16); 0x01b6: money 110
//   0x014e menu flags (6): flags 2
//   0x0152 emblem: guild id 4, emblem version 8, the compressed emblem 12..
//   0x0154 members: records of 104 bytes from 4;  0x0182 one member (106): the record at 2
//   0x0156 member positions: records of 12 from 4: account id, character id, position id
//   0x0160 positions: records of 16 from 4: position id, mode (bit 0 invite, bit 4 expel),
//          ranking, pay rate
//   0x0166 position titles: records of 28 from 4: position id, title (24)
//   0x0174 positions changed: records of 40 from 4: as 0x0160, then the title (24)
//   0x0163 expulsions: records of 88 from 4: name (24), account (24), reason (40)
//   0x014c relations: records of 32 from 4: relation, guild id, guild name (24)
//   0x0185 relation added (34): relation 2, guild id 6, name 10 (24)
//   0x0184 relation removed (10): guild id 2, relation 6
//   0x016c membership (43): guild id 2, emblem version 6, rights 10, master 14 (u8)
//   0x016d member status (14): account id 2, character id 6, online 10;
//   0x01f2 (20): the same, then sex 14, head 16, head palette 18 (i16)
//   0x01b4 emblem of an actor (12): actor id 2, guild id 6, emblem version 10 (i16)
//   0x01b8 money answer (3): result 2
//   0x01eb member mark (10): account id 2, x 6, y 8 (i16)
//   0x01ec member's map (26): account id 6, map 10 (16)
#include <cstdint>
#include <string>

#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr uint32_t kGuildNameBytes = 24, kLandNameBytes = 16, kGuildMapBytes = 16;
constexpr uint32_t kGuildListHeader = 4;
constexpr uint32_t kMoneyRefusedColour = 0x2323fa;
constexpr int32_t kGuildTabRedraw = 60;

void RedrawGuildWindows() { windowMgr.RefreshGuildWindows(); }

void RedrawGuildInfoTab() {
  if (UIWindow* tab = windowMgr.WindowOf(WID_GUILDINFOWND))
    tab->SendMsg(nullptr, kGuildTabRedraw, 0, 0, 0, 0);
}

// Calls `row` with the offset of each whole `size`-byte record of a list packet; a record cut
// off at the end is not read.
template <typename Row>
void ForEachRecord(PacketView packet, uint32_t size, Row row) {
  if (packet.Size() < kGuildListHeader) return;
  const uint32_t count = (packet.Size() - kGuildListHeader) / size;
  for (uint32_t i = 0; i < count; ++i) row(kGuildListHeader + i * size);
}

// A 104-byte member record at `at`; false when it is not all there.
bool ReadMember(PacketView packet, uint32_t at, GuildMemberInfo* member) {
  std::string bytes;
  if (!packet.Bytes(at, GuildMemberInfo::kPacketRecordSize, bytes)) return false;
  return GuildMemberInfo::FromPacket(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     member);
}

// A position row of the position packets: id, mode, ranking and pay rate from `at`.
bool ReadPosition(PacketView packet, uint32_t at, GuildPositionInfo* position) {
  int32_t id = 0, mode = 0, ranking = 0, payRate = 0;
  if (!packet.I32(at, id) || !packet.I32(at + 4, mode) || !packet.I32(at + 8, ranking) ||
      !packet.I32(at + 12, payRate))
    return false;
  position->m_rank = ranking;
  position->m_positionId = id;
  position->m_canInvite = mode & 1;
  position->m_canPunish = (mode >> 4) & 1;
  position->m_tributePercent = payRate;
  return true;
}

}  // namespace

void GameMode::OnGuildInfo(PacketView packet) {
  GuildInfo& g = g_guildInfo;
  int32_t v[11] = {};
  for (uint32_t i = 0; i < 11; ++i)
    if (!packet.I32(2 + 4 * i, v[i])) return;
  std::string name, master, land;
  if (!packet.Text(46, kGuildNameBytes, name) || !packet.Text(70, kGuildNameBytes, master) ||
      !packet.Text(94, kLandNameBytes, land))
    return;
  const bool second = packet.Id() == 0x01b6;
  int32_t zeny = 0;
  if (second && !packet.I32(110, zeny)) return;
  g.m_guildName = name;
  g.m_masterName = master;
  g.m_territoryName = land;
  // Exactly the own name: a name that only begins with it is another character.
  g.m_canEditGuild = master == g_session.GetCharName() ? 1 : 0;
  g.m_guildId = v[0];
  g.m_guildLevel = v[1];
  g.m_memberCount = v[2];
  g.m_maxMemberCount = v[3];
  g.m_averageLevel = v[4];
  g.m_exp = v[5];
  g.m_maxExp = v[6];
  g.m_tributePoints = v[7];
  g.m_disposition1 = v[8];
  g.m_disposition2 = v[9];
  g.m_emblemVersion = v[10];
  if (second) {
    g.m_onlineCount = v[2];
    g.m_zeny = zeny;
  }
  RedrawGuildWindows();
}

void GameMode::OnGuildInfo2(PacketView packet) { OnGuildInfo(packet); }

void GameMode::OnGuildMenuFlags(PacketView packet) {
  int32_t flags = 0;
  if (packet.I32(2, flags)) g_guildInfo.m_tabAccess = flags;
}

void GameMode::OnGuildEmblem(PacketView packet) {
  int32_t guildId = 0, version = 0;
  if (!packet.I32(4, guildId) || !packet.I32(8, version)) return;  // shorter than its header
  std::string data;
  packet.Bytes(12, packet.Size() - 12, data);
  // The reader of the stored file keeps the caps: an oversized or broken emblem shows as the
  // white square.
  g_session.SaveEmblemFile(reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()),
                           guildId, version);
  if (guildId == 0 || guildId != g_session.m_guildId) return;
  if (m_world && m_world->m_player) m_world->m_player->SetGuildEmblem(guildId, version);
  RedrawGuildInfoTab();
}

void GameMode::OnGuildMemberList(PacketView packet) {
  GuildInfo& g = g_guildInfo;
  g.ClearMembers();
  ForEachRecord(packet, GuildMemberInfo::kPacketRecordSize, [&](uint32_t at) {
    GuildMemberInfo member;
    if (ReadMember(packet, at, &member)) g.AddMember(member);
  });
  g.m_memberCount = int32_t(g.m_members.size());
  g.ComputeExpShares();
  RedrawGuildWindows();
}

void GameMode::OnGuildMemberAdd(PacketView packet) {
  GuildMemberInfo member;
  if (!g_guildInfo.m_memberListRequested || !ReadMember(packet, 2, &member)) return;
  g_guildInfo.AddMember(member);
  g_guildInfo.ComputeExpShares();
  RedrawGuildWindows();
}

void GameMode::OnGuildMemberPositions(PacketView packet) {
  ForEachRecord(packet, 12, [&](uint32_t at) {
    int32_t accountId = 0, charId = 0, positionId = 0;
    if (packet.I32(at, accountId) && packet.I32(at + 4, charId) && packet.I32(at + 8, positionId))
      g_guildInfo.SetMemberPosition(accountId, charId, positionId);
  });
}

void GameMode::OnGuildPositionInfo(PacketView packet) {
  GuildInfo& g = g_guildInfo;
  g.m_positions.clear();
  ForEachRecord(packet, 16, [&](uint32_t at) {
    GuildPositionInfo position;
    if (!ReadPosition(packet, at, &position)) return;
    position.m_title = g.GetPositionTitle(position.m_positionId);
    g.m_positions.push_back(position);
  });
  RedrawGuildWindows();
}

void GameMode::OnGuildPositionNames(PacketView packet) {
  ForEachRecord(packet, 28, [&](uint32_t at) {
    int32_t id = 0;
    std::string title;
    if (packet.I32(at, id) && packet.Text(at + 4, kGuildNameBytes, title))
      g_guildInfo.m_positionTitles[id] = title;
  });
  RedrawGuildWindows();
}

void GameMode::OnGuildPositionChanged(PacketView packet) {
  if (!g_guildInfo.m_positionListRequested) return;
  ForEachRecord(packet, 40, [&](uint32_t at) {
    GuildPositionInfo position;
    if (!ReadPosition(packet, at, &position) ||
        !packet.Text(at + 16, kGuildNameBytes, position.m_title))
      return;
    g_guildInfo.m_positionTitles[position.m_positionId] = position.m_title;
    g_guildInfo.UpdatePosition(position);
  });
  RedrawGuildWindows();
}

void GameMode::OnGuildBanList(PacketView packet) {
  g_guildInfo.m_expelled.clear();
  ForEachRecord(packet, 88, [&](uint32_t at) {
    GuildBanInfo ban;
    if (packet.Text(at, 24, ban.m_name) && packet.Text(at + 24, 24, ban.m_account) &&
        packet.Text(at + 48, 40, ban.m_reason))
      g_guildInfo.m_expelled.push_back(ban);
  });
  RedrawGuildWindows();
}

void GameMode::OnGuildRelationList(PacketView packet) {
  g_guildInfo.m_relatedGuilds.clear();
  ForEachRecord(packet, 32, [&](uint32_t at) {
    GuildRelationInfo relation;
    if (packet.I32(at, relation.m_relation) && packet.I32(at + 4, relation.m_guildId) &&
        packet.Text(at + 8, kGuildNameBytes, relation.m_guildName))
      g_guildInfo.m_relatedGuilds.push_back(relation);
  });
  RedrawGuildWindows();
}

void GameMode::OnGuildRelationAdded(PacketView packet) {
  GuildRelationInfo relation;
  if (!g_guildInfo.m_infoRequested || !packet.I32(2, relation.m_relation) ||
      !packet.I32(6, relation.m_guildId) || !packet.Text(10, kGuildNameBytes, relation.m_guildName))
    return;
  g_guildInfo.m_relatedGuilds.push_back(relation);
  RedrawGuildWindows();
}

void GameMode::OnGuildRelationRemoved(PacketView packet) {
  int32_t guildId = 0, relation = 0;
  if (!g_guildInfo.m_infoRequested || !packet.I32(2, guildId) || !packet.I32(6, relation)) return;
  g_guildInfo.RemoveRelatedGuild(guildId, relation);
}

void GameMode::OnGuildMembership(PacketView packet) {
  int32_t guildId = 0, version = 0, rights = 0;
  uint8_t master = 0;
  if (!packet.I32(2, guildId) || !packet.I32(6, version) || !packet.I32(10, rights) ||
      !packet.U8(14, master))
    return;
  // The session's copy is the one chat and the emblem cache go by.
  g_guildInfo.m_guildId = g_session.m_guildId = guildId;
  g_guildInfo.m_canInvite = rights & 1;
  g_guildInfo.m_canPunish = (rights >> 4) & 1;
  g_guildInfo.m_canEditGuild = master;
  if (m_world && m_world->m_player) m_world->m_player->SetGuildEmblem(guildId, version);
}

void GameMode::OnGuildMemberStatus(PacketView packet) {
  int32_t accountId = 0, charId = 0, online = 0;
  if (!packet.I32(2, accountId) || !packet.I32(6, charId) || !packet.I32(10, online)) return;
  if (packet.Id() == 0x01f2) {
    int16_t sex = 0, head = 0, palette = 0;
    if (!packet.I16(14, sex) || !packet.I16(16, head) || !packet.I16(18, palette)) return;
    g_guildInfo.UpdateMemberState(accountId, online, charId, sex, head, palette);
  } else {
    g_guildInfo.SetMemberOnline(accountId, online);
  }
  // A name not cached yet is asked for; its line is not shown this time.
  const std::string name = GetCharNameById(uint32_t(charId));
  if (!name.empty())
    SendMsg(MM_GUILD_MEMBER_STATUS, reinterpret_cast<intptr_t>(name.c_str()), online, 0);
  if (online == 0) SendMsg(MM_REMOVE_GUILD_MARK, accountId, 0, 0);
}

void GameMode::OnGuildMemberStatus2(PacketView packet) { OnGuildMemberStatus(packet); }

void GameMode::OnGuildEmblemChange(PacketView packet) {
  uint32_t actorId = 0;
  int32_t guildId = 0;
  int16_t version = 0;
  if (!packet.U32(2, actorId) || !packet.I32(6, guildId) || !packet.I16(10, version)) return;
  if (GameActor* actor = FindWorldActor(actorId)) actor->SetGuildEmblem(guildId, version);
}

void GameMode::OnGuildZenyAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  if (result == 1) {
    RedrawGuildInfoTab();
    return;
  }
  static const int32_t kMoneyRefusals[] = {685, 686, 694};
  if (result >= 2 && result <= 4)
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(kMoneyRefusals[result - 2]), kMoneyRefusedColour, 0, 0);
}

void GameMode::OnGuildMemberPosition(PacketView packet) {
  uint32_t accountId = 0;
  int16_t x = 0, y = 0;
  if (!packet.U32(2, accountId) || !packet.I16(6, x) || !packet.I16(8, y)) return;
  if (int32_t(accountId) != g_session.m_accountId)
    SendMsg(MM_SET_GUILD_MARK, intptr_t(int32_t(accountId)), x, y);
}

void GameMode::OnGuildMemberMap(PacketView packet) {
  uint32_t accountId = 0;
  std::string map;
  if (!packet.U32(6, accountId) || !packet.Text(10, kGuildMapBytes, map)) return;
  // The packet's name may carry ".gat" where the mode's carries ".rsw".
  const bool same = IsSameMap(map, m_mapName);
  if (!same) SendMsg(MM_REMOVE_GUILD_MARK, intptr_t(int32_t(accountId)), 0, 0);
  if (GameActor* actor = FindWorldActor(accountId)) actor->SetStatusIcon(same ? 1 : 0);
}
