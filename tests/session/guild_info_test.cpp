// The guild state: resets, member records of the member-list packet, experience shares, position
// titles, removals and related guilds.
#include "session/guild_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "session_fixture.h"

namespace {

// Checks the guild state on its own, without a session: each test gets a new GuildInfo, changes it
// through its public fields and methods, and reads the result back from the fields. Updates that
// should redraw the guild windows are also counted in services.guildRefreshes. The recorder is
// declared before the guild, so it is built first and destroyed last.
class GuildInfoTest : public ::testing::Test {
 protected:
  RecordingServices services;
  GuildInfo guild;
};

// Ids come from the length of the name: "a" has account 1 and character 101, "bb" has 2 and 102.
// Two names of equal length would share both ids, so members a test looks up by id need names of
// different lengths.
GuildMemberInfo Member(const std::string& name, int32_t exp, int32_t position = 0) {
  GuildMemberInfo m;
  m.m_name = name;
  m.m_contributedExp = exp;
  m.m_positionId = position;
  m.m_accountId = static_cast<int32_t>(name.size());
  m.m_charId = 100 + static_cast<int32_t>(name.size());
  return m;
}

TEST_F(GuildInfoTest, ResetClearsAllButTheOnlineCount) {
  guild.m_guildName = "g";
  guild.m_tabAccess = 5;
  guild.m_onlineCount = 12;
  guild.m_memberListRequested = 1;
  guild.AddMember(Member("a", 1));
  guild.m_positionTitles[1] = "t";
  guild.m_pendingMemberPositions[1] = {1, 2, 3};
  guild.Reset();
  EXPECT_EQ(guild.m_guildName, "");
  // The reset value is -1, not 0, and the last check of this test shows that a newly built
  // GuildInfo starts from the same value.
  EXPECT_EQ(guild.m_tabAccess, -1);
  EXPECT_EQ(guild.m_onlineCount, 12);
  EXPECT_EQ(guild.m_memberListRequested, 0);
  EXPECT_TRUE(guild.m_members.empty());
  EXPECT_TRUE(guild.m_positionTitles.empty());
  EXPECT_TRUE(guild.m_pendingMemberPositions.empty());
  EXPECT_EQ(GuildInfo().m_tabAccess, -1);
}

TEST_F(GuildInfoTest, ExpSharesAndTitles) {
  guild.AddMember(Member("a", 0, 3));
  guild.AddMember(Member("bb", 0));
  guild.ComputeExpShares();
  // Both members have contributed 0, so the total is 0. The shares must come out as plain zeros,
  // not as the NaN that 0/0 would give.
  for (const GuildMemberInfo& m : guild.m_members) EXPECT_EQ(m.m_expShare, 0.0f);
  // The position had no title yet: it now stands with an empty title.
  ASSERT_EQ(guild.m_positionTitles.count(3), 1u);
  EXPECT_EQ(guild.m_positionTitles[3], "");

  guild.m_positionTitles[3] = "Officer";
  guild.m_members.front().m_contributedExp = 300;
  guild.AddMember(Member("ccc", 100));
  guild.ComputeExpShares();
  // Shares are percentages of the sum over the members: 300 + 0 + 100 = 400, so 300 gives 75 and
  // 100 gives 25. The same call copies the titles again, so the title changed in the map reaches
  // the member.
  EXPECT_FLOAT_EQ(guild.m_members.front().m_expShare, 75.0f);
  EXPECT_FLOAT_EQ(guild.m_members.back().m_expShare, 25.0f);
  EXPECT_EQ(guild.m_members.front().m_positionTitle, "Officer");
}

TEST_F(GuildInfoTest, MemberRecordOfThePacket) {
  std::vector<uint8_t> r(GuildMemberInfo::kPacketRecordSize, 0);
  // Writes the low byte first, the byte order of the packet. The fields are packed without
  // padding, so the 32-bit value at offset 18 is not aligned.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(v);
    r[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put32(0, 2000001);
  put32(4, 150001);
  put16(8, 0xFFFF);  // head style -1, sign-extended
  put16(10, 3);
  put16(12, 1);
  put16(14, 4008);
  put16(16, 99);
  put32(18, 12345);
  put32(22, 1);
  put32(26, 7);
  // The memo fills offsets 30 to 79 and the name follows at 80. A reader that only looked for a
  // zero byte would run on and return the memo with "Knight" attached.
  std::memset(&r[30], 'm', 50);  // a memo of 50 bytes with no zero byte
  std::memcpy(&r[80], "Knight", 6);
  GuildMemberInfo m;
  ASSERT_TRUE(GuildMemberInfo::FromPacket(r.data(), r.size(), &m));
  EXPECT_EQ(m.m_accountId, 2000001);
  EXPECT_EQ(m.m_charId, 150001);
  EXPECT_EQ(m.m_headStyle, -1);
  EXPECT_EQ(m.m_headPalette, 3);
  EXPECT_EQ(m.m_sex, 1);
  EXPECT_EQ(m.m_job, 4008);
  EXPECT_EQ(m.m_level, 99);
  EXPECT_EQ(m.m_contributedExp, 12345);
  EXPECT_EQ(m.m_isOnline, 1);
  EXPECT_EQ(m.m_positionId, 7);
  EXPECT_EQ(m.m_memo, std::string(50, 'm'));
  EXPECT_EQ(m.m_name, "Knight");
  // A record one byte short is refused as a whole.
  EXPECT_FALSE(GuildMemberInfo::FromPacket(r.data(), r.size() - 1, &m));
}

TEST_F(GuildInfoTest, MemberUpdatesRefreshTheWindows) {
  guild.AddMember(Member("a", 0));
  guild.AddMember(Member("bb", 0));
  guild.SetMemberOnline(2, 1);
  EXPECT_EQ(guild.m_members.back().m_isOnline, 1);
  guild.UpdateMemberState(999, 0, 102, 1, 5, 6);  // by character id; the account id is unused
  EXPECT_EQ(guild.m_members.back().m_isOnline, 0);
  EXPECT_EQ(guild.m_members.back().m_headStyle, 5);
  guild.m_positionTitles[4] = "Boss";
  // Both ids belong to "a" (account 1, character 101). The title comes from the title map, so its
  // row has to be there before the position is set.
  guild.SetMemberPosition(1, 101, 4);
  EXPECT_EQ(guild.m_members.front().m_positionTitle, "Boss");
  // Three updates make three refreshes; the two AddMember calls add none.
  EXPECT_EQ(services.guildRefreshes, 3);
}

TEST_F(GuildInfoTest, RemovingAnUnknownNameChangesAndRefreshesNothing) {
  guild.AddMember(Member("a", 0));
  // The name must match in case too.
  EXPECT_EQ(guild.RemoveMemberByName("A"), 0);
  EXPECT_EQ(services.guildRefreshes, 0);
  EXPECT_EQ(guild.RemoveMemberByName("a"), 1);
  EXPECT_EQ(services.guildRefreshes, 1);
  EXPECT_TRUE(guild.m_members.empty());
}

TEST_F(GuildInfoTest, RelatedGuildsAndPositions) {
  guild.m_relatedGuilds = {{1, 0, "ally"}, {2, 1, "foe"}, {3, 1, "foe2"}};
  EXPECT_EQ(guild.CountRelatedGuilds(0), 1);
  EXPECT_EQ(guild.CountRelatedGuilds(1), 2);
  guild.RemoveRelatedGuild(2, 0);  // relation must match too
  EXPECT_EQ(guild.CountRelatedGuilds(1), 2);
  guild.RemoveRelatedGuild(2, 1);
  EXPECT_EQ(guild.CountRelatedGuilds(1), 1);

  GuildPositionInfo p;
  p.m_positionId = 5;
  // The list holds a copy, so the later edits of p reach the stored row only through
  // UpdatePosition, which finds it by position id 5.
  guild.m_positions.push_back(p);
  p.m_title = "Chief";
  p.m_tributePercent = 10;
  guild.UpdatePosition(p);
  EXPECT_EQ(guild.m_positions.front().m_title, "Chief");
  EXPECT_EQ(guild.m_positions.front().m_tributePercent, 10);
}

}  // namespace
