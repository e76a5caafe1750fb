// GuildInfo: resets, member and position upkeep and the experience shares.
#include "session/guild_info.h"

#include <cstring>

#include "core/byte_order.h"
#include "session/session_services.h"

// Holds the one shared guild record and the operations that change it. Members, positions,
// relations and expulsions sit in lists searched from the front, and a search stops at the first
// match. Position titles live apart in m_positionTitles and are copied into the members, so that
// map has to be filled before ComputeExpShares or SetMemberPosition runs. Some operations refresh
// the guild windows themselves; Reset, AddMember, ComputeExpShares and UpdatePosition leave that
// to the caller.
GuildInfo g_guildInfo;

bool GuildMemberInfo::FromPacket(const uint8_t* record, size_t size, GuildMemberInfo* out) {
  if (!record || size < kPacketRecordSize) return false;
  // The experience share and the position title are not in the record; they keep their defaults
  // until ComputeExpShares fills them.
  GuildMemberInfo m;
  // The fields follow each other without padding, hence the fixed offsets: the name starts at 80
  // and its 24 bytes end exactly at 104, kPacketRecordSize.
  m.m_accountId = ReadI32(record + 0);
  m.m_charId = ReadI32(record + 4);
  m.m_headStyle = ReadI16(record + 8);
  m.m_headPalette = ReadI16(record + 10);
  m.m_sex = ReadI16(record + 12);
  m.m_job = ReadI16(record + 14);
  m.m_level = ReadI16(record + 16);
  m.m_contributedExp = ReadI32(record + 18);
  m.m_isOnline = ReadI32(record + 22);
  m.m_positionId = ReadI32(record + 26);
  m.m_memo = ReadFixedText(record + 30, 50);
  m.m_name = ReadFixedText(record + 80, 24);
  *out = std::move(m);
  return true;
}

void GuildInfo::Reset() {
  const int32_t online = m_onlineCount;
  m_guildName.clear();
  m_masterName.clear();
  m_noticeSubject.clear();
  m_noticeText.clear();
  m_guildLevel = m_memberCount = m_maxMemberCount = m_averageLevel = 0;
  m_territoryName.clear();
  m_exp = m_maxExp = m_tributePoints = m_disposition1 = m_disposition2 = m_zeny = 0;
  m_tabAccess = -1;
  m_guildId = m_emblemVersion = m_canInvite = m_canPunish = m_canEditGuild = 0;
  // With the marks at 0, IsPageRequested answers false for every page until MarkPageRequested is
  // called again.
  m_infoRequested = m_memberListRequested = m_positionListRequested = 0;
  m_skillListRequested = m_banListRequested = m_guildListRequested = 0;
  m_windowValues = {};
  m_positions.clear();
  m_members.clear();
  m_relatedGuilds.clear();
  m_expelled.clear();
  m_rankedGuilds.clear();
  m_positionTitles.clear();
  m_pendingMemberPositions.clear();
  m_pendingPositionEdits.clear();
  m_onlineCount = online;
}

namespace {

// The one mapping from page number to mark, shared by the setter and the getter so that they
// cannot disagree; null for a page outside 0 to 5.
int32_t* PageMark(GuildInfo& g, int32_t page) {
  switch (page) {
    case 0:
      return &g.m_infoRequested;
    case 1:
      return &g.m_memberListRequested;
    case 2:
      return &g.m_positionListRequested;
    case 3:
      return &g.m_skillListRequested;
    case 4:
      return &g.m_banListRequested;
    case 5:
      return &g.m_guildListRequested;
    default:
      return nullptr;
  }
}

}  // namespace

void GuildInfo::MarkPageRequested(int32_t page) {
  if (int32_t* mark = PageMark(*this, page)) *mark = 1;
}

bool GuildInfo::IsPageRequested(int32_t page) const {
  // The cast only lets the const getter use PageMark; the mark is read and not written.
  const int32_t* mark = PageMark(const_cast<GuildInfo&>(*this), page);
  return mark && *mark != 0;
}

int32_t GuildInfo::AddMember(const GuildMemberInfo& member) {
  m_members.push_back(member);
  // This is the length of the list; m_memberCount is a separate value and stays as it was.
  return static_cast<int32_t>(m_members.size());
}

void GuildInfo::ComputeExpShares() {
  // Summed as double, so large contributions cannot overflow 32 bits. Contributions of 300 and 100
  // give a total of 400 and shares of 75 and 25 percent.
  double total = 0.0;
  for (const GuildMemberInfo& m : m_members) total += m.m_contributedExp;
  for (GuildMemberInfo& m : m_members) {
    // A guild without contributions gets shares of 0 instead of a division by zero.
    m.m_expShare = total == 0.0 ? 0.0f : static_cast<float>(m.m_contributedExp * 100.0 / total);
    m.m_positionTitle = GetPositionTitle(m.m_positionId);
  }
}

void GuildInfo::SetMemberOnline(int32_t accountId, int32_t state) {
  for (GuildMemberInfo& m : m_members) {
    if (m.m_accountId == accountId) {
      m.m_isOnline = state;
      break;
    }
  }
  session_link::RefreshGuildWindows();
}

void GuildInfo::UpdateMemberState(int32_t accountId, int32_t state, int32_t charId, int16_t sex,
                                  int16_t headStyle, int16_t headPalette) {
  (void)accountId;
  for (GuildMemberInfo& m : m_members) {
    // The character id alone decides the match; the account id is not used here.
    if (m.m_charId == charId) {
      m.m_sex = sex;
      m.m_headStyle = headStyle;
      m.m_headPalette = headPalette;
      m.m_isOnline = state;
      break;
    }
  }
  session_link::RefreshGuildWindows();
}

void GuildInfo::SetMemberPosition(int32_t accountId, int32_t charId, int32_t positionId) {
  for (GuildMemberInfo& m : m_members) {
    // Both ids must match, so another character of the same account keeps its position.
    if (m.m_accountId == accountId && m.m_charId == charId) {
      m.m_positionId = positionId;
      m.m_positionTitle = GetPositionTitle(positionId);
      break;
    }
  }
  session_link::RefreshGuildWindows();
}

int32_t GuildInfo::RemoveMemberByName(const std::string& name) {
  for (auto it = m_members.begin(); it != m_members.end(); ++it) {
    if (it->m_name == name) {
      m_members.erase(it);
      // The iterator is invalid after the erase, so the function returns right after the refresh.
      session_link::RefreshGuildWindows();
      return 1;
    }
  }
  return 0;
}

void GuildInfo::AddExpelled(const GuildBanInfo& ban) {
  m_expelled.push_back(ban);
  session_link::RefreshGuildWindows();
}

void GuildInfo::UpdatePosition(const GuildPositionInfo& position) {
  for (GuildPositionInfo& p : m_positions) {
    // Replaces only a position already in the list; an unknown id is dropped, and m_positionTitles
    // is not updated.
    if (p.m_positionId == position.m_positionId) {
      p = position;
      break;
    }
  }
}

void GuildInfo::RemoveRelatedGuild(int32_t guildId, int32_t relation) {
  for (auto it = m_relatedGuilds.begin(); it != m_relatedGuilds.end(); ++it) {
    if (it->m_guildId == guildId && it->m_relation == relation) {
      m_relatedGuilds.erase(it);
      break;
    }
  }
  session_link::RefreshGuildWindows();
}

int32_t GuildInfo::CountRelatedGuilds(int32_t relation) const {
  int32_t n = 0;
  for (const GuildRelationInfo& g : m_relatedGuilds) n += g.m_relation == relation ? 1 : 0;
  return n;
}

const std::string& GuildInfo::GetPositionTitle(int32_t positionId) {
  // The index operator inserts a missing id, which is why this method is not const. The reference
  // stays valid while other titles are added, but not after Reset clears the map.
  return m_positionTitles[positionId];
}
