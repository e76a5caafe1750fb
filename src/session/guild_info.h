// GuildInfo: what the client knows about the player's guild (members, positions, related guilds,
// expulsions and the edits the guild windows collect), filled by the guild packets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

struct GuildMemberInfo {
  int32_t m_accountId = 0;
  int32_t m_charId = 0;
  std::string m_name;
  int32_t m_headStyle = 0;
  int32_t m_headPalette = 0;
  int32_t m_job = 0;
  int32_t m_sex = 0;
  int32_t m_positionId = 0;
  std::string m_positionTitle;
  int32_t m_level = 0;
  std::string m_memo;
  float m_expShare = 0.0f;
  int32_t m_contributedExp = 0;
  int32_t m_isOnline = 0;

  static constexpr size_t kPacketRecordSize = 104;
  // Reads one member record of the member-list packet (kPacketRecordSize bytes); false when
  // fewer bytes are given.
  static bool FromPacket(const uint8_t* record, size_t size, GuildMemberInfo* out);
};

struct GuildPositionInfo {
  int32_t m_rank = 0;
  int32_t m_positionId = 0;
  std::string m_title;
  uint32_t m_canInvite = 0;
  uint32_t m_canPunish = 0;
  int32_t m_tributePercent = 0;
};

struct GuildRelationInfo {
  int32_t m_guildId = 0;
  int32_t m_relation = 0;  // 0 allied, 1 hostile
  std::string m_guildName;
};

struct GuildBanInfo {
  std::string m_name;
  std::string m_account;
  std::string m_reason;
};

// A row of the guild ranking list.
struct GuildRankRow {
  std::string m_name;
  int32_t m_level = 0;
  int32_t m_memberCount = 0;
  int32_t m_maxMemberCount = 0;
  int32_t m_rank = 0;
};

class GuildInfo {
 public:
  GuildInfo() { Reset(); }

  // Clears everything but m_onlineCount.
  void Reset();
  void ClearMembers() { m_members.clear(); }
  // Appends a copy; returns the new count.
  int32_t AddMember(const GuildMemberInfo& member);
  void ComputeExpShares();
  void SetMemberOnline(int32_t accountId, int32_t state);
  void UpdateMemberState(int32_t accountId, int32_t state, int32_t charId, int16_t sex,
                         int16_t headStyle, int16_t headPalette);
  void SetMemberPosition(int32_t accountId, int32_t charId, int32_t positionId);
  // 1 when a member of that exact name was removed (and the windows refreshed), else 0.
  int32_t RemoveMemberByName(const std::string& name);
  void AddExpelled(const GuildBanInfo& ban);
  void UpdatePosition(const GuildPositionInfo& position);
  void RemoveRelatedGuild(int32_t guildId, int32_t relation);
  int32_t CountRelatedGuilds(int32_t relation) const;
  // Marks page 0 to 5 of the guild window as asked for (the mark of its list above); another
  // page does nothing.
  void MarkPageRequested(int32_t page);
  bool IsPageRequested(int32_t page) const;
  // The title of a position id; an unknown id is added with an empty title.
  const std::string& GetPositionTitle(int32_t positionId);

  std::string m_guildName;
  std::string m_masterName;
  std::string m_noticeSubject;
  std::string m_noticeText;
  int32_t m_guildLevel = 0;
  int32_t m_memberCount = 0;
  int32_t m_onlineCount = 0;
  int32_t m_maxMemberCount = 0;
  int32_t m_averageLevel = 0;
  std::string m_territoryName;
  int32_t m_exp = 0;
  int32_t m_maxExp = 0;  // the experience of the next level
  int32_t m_tributePoints = 0;
  int32_t m_disposition1 = 0;
  int32_t m_disposition2 = 0;
  int32_t m_zeny = 0;
  int32_t m_tabAccess = -1;
  int32_t m_guildId = 0;
  int32_t m_emblemVersion = 0;
  int32_t m_canInvite = 0;
  int32_t m_canPunish = 0;
  int32_t m_canEditGuild = 0;
  int32_t m_infoRequested = 0;
  int32_t m_memberListRequested = 0;
  // Set by the position window before it asks for the positions: position changes apply only
  // while it is set.
  int32_t m_positionListRequested = 0;
  // Pages 3 to 5 (skills, expulsions, the guild list) as the guild tabs marked them.
  int32_t m_skillListRequested = 0;
  int32_t m_banListRequested = 0;
  int32_t m_guildListRequested = 0;
  std::array<int32_t, 3> m_windowValues{};  // kept by the position, skill and expulsion windows
  std::list<GuildPositionInfo> m_positions;
  std::list<GuildMemberInfo> m_members;
  std::list<GuildRelationInfo> m_relatedGuilds;
  std::list<GuildBanInfo> m_expelled;
  std::list<GuildRankRow> m_rankedGuilds;
  std::map<int32_t, std::string> m_positionTitles;
  // Member position changes by character id: account id, character id, new position id.
  std::map<int32_t, std::array<int32_t, 3>> m_pendingMemberPositions;
  // Position edits by position id: the 40-byte record of the request.
  std::map<int32_t, std::array<uint8_t, 40>> m_pendingPositionEdits;
};

extern GuildInfo g_guildInfo;
