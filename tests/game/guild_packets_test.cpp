// The guild state packets through the pump: the information block and the exact master test,
// members and the request flags, positions and titles, expulsions and relations with partial
// records, the membership, emblems stored and read back (good, damaged, oversized), member
// log-ins with the name cache, the money answer and the members' marks and maps.
#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "engine/formats/ebm_res.h"
#include "game/social_packet_fixture.h"

namespace qftest {
namespace {

// Feeds guild state packets through Feed and compares g_guildInfo, the player's emblem and the
// member marks with the values packed into them. The static helpers build the larger layouts, with
// texts that fill their fields and distinct numbers, so that a wrong offset shows. Several tests
// send a change twice, before and after setting a request flag in g_guildInfo, because such
// changes are ignored until the matching list was asked for. List packets often end in a cut-off
// record, which must not be taken. Redraws of the guild window are counted as differences, so a
// test that expects them makes the window first.
class GuildPackets : public SocialPacketTest {
 protected:
  void TearDown() override {
    g_session.m_serverName.clear();
    SocialPacketTest::TearDown();
    GetResourceManager()->UnloadAll();  // after the world's objects let go of theirs
  }
  // The eleven numbers run from 10 to 20, so two swapped fields cannot go unnoticed. 0x01b6 is the
  // 110-byte layout with one more number at its end. The land name fills its 16 bytes, and in that
  // layout the number follows it directly.
  static std::vector<uint8_t> Info(uint16_t id, const std::string& master) {
    PacketBuilder b(id, id == 0x01b6 ? 114 : 110);
    for (uint32_t i = 0; i < 11; ++i) b.U32(2 + 4 * i, 10 + i);
    b.Text(46, "Knights", 24).Text(70, master, 24).Text(94, std::string(16, 'L'), 16);
    if (id == 0x01b6) b.U32(110, 5000);
    return b.Build();
  }
  // Writes one record of 104 bytes (30 of numbers, 50 of memo, 24 of name) at the given offset.
  // The same record serves the list packet, at 4 and 108, and the single add, at 2.
  static void Member(PacketBuilder& b, size_t at, uint32_t accountId, uint32_t charId,
                     const std::string& name, uint32_t exp, uint32_t position) {
    b.U32(at, accountId).U32(at + 4, charId).U16(at + 8, 3).U16(at + 10, 4).U16(at + 12, 1);
    b.U16(at + 14, 7).U16(at + 16, 55).U32(at + 18, exp).U32(at + 22, 1).U32(at + 26, position);
    b.Text(at + 30, "memo", 50).Text(at + 80, name, 24);
  }
  // The header takes 12 bytes, with the guild id at 4 and the version at 8; the image data runs
  // from there to the end of the packet.
  static std::vector<uint8_t> Emblem(int32_t guildId, int32_t version,
                                     const std::vector<uint8_t>& data) {
    PacketBuilder b = PacketBuilder::Variable(0x0152).U32(4, uint32_t(guildId));
    b.U32(8, uint32_t(version)).Raw(12, data.data(), data.size());
    return b.Build();
  }
  size_t Redraws() { return windows_.Of(WID_GUILDINFOWND).size(); }
  // Returns a pointer into m_members, or null when the name is absent. The tests look a member up
  // again after a packet rather than keep the pointer over a change of the list.
  static const GuildMemberInfo* FindMember(const std::string& name) {
    for (const GuildMemberInfo& m : g_guildInfo.m_members)
      if (m.m_name == name) return &m;
    return nullptr;
  }
};

TEST_F(GuildPackets, InformationBlockOfBothLayoutsAndTheExactMaster) {
  windowMgr.MakeWindow(WID_GUILDINFOWND);
  // The player is "Me": a longer name that starts the same and one with a trailing space must both
  // fail the master test. The online count and the money are filled by 0x01b6 alone.
  const struct {
    uint16_t id;
    std::string master;
    int32_t isMaster, online, zeny;
  } cases[] = {{0x0150, "Meg", 0, 0, 0}, {0x0150, "Me", 1, 0, 0}, {0x01b6, "Me ", 0, 12, 5000}};
  for (const auto& c : cases) {
    // Without the reset, the master flag set by the second case would still be there for the
    // third, which expects 0.
    g_guildInfo.Reset();
    const size_t before = Redraws();
    Feed(Info(c.id, c.master));
    EXPECT_EQ(g_guildInfo.m_canEditGuild, c.isMaster) << c.master;
    EXPECT_EQ(g_guildInfo.m_onlineCount, c.online);
    EXPECT_EQ(g_guildInfo.m_zeny, c.zeny);
    EXPECT_EQ(Redraws(), before + 1);
  }
  // These checks read what the last case, the 0x01b6 block, left behind.
  const GuildInfo& g = g_guildInfo;
  EXPECT_EQ(g.m_guildName, "Knights");
  EXPECT_EQ(g.m_territoryName, std::string(16, 'L')) << "an unterminated land name ends at 16";
  EXPECT_EQ((std::vector<int32_t>{g.m_guildId, g.m_guildLevel, g.m_memberCount, g.m_maxMemberCount,
                                  g.m_averageLevel, g.m_exp, g.m_maxExp, g.m_tributePoints,
                                  g.m_disposition1, g.m_disposition2, g.m_emblemVersion}),
            (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  Feed(PacketBuilder(0x014e, 6).U32(2, 0x15).Build());
  EXPECT_EQ(g.m_tabAccess, 0x15);
}

TEST_F(GuildPackets, MemberListTakesWholeRecordsAndAddsWaitForTheRequest) {
  PacketBuilder list = PacketBuilder::Variable(0x0154);
  Member(list, 4, 71, 171, "Ann", 100, 2);
  Member(list, 108, 72, 172, std::string(24, 'b'), 300, 9);
  // Two records end at 4 + 2 * 104 = 212. The 103 bytes after them are one short of a third, so
  // the member count stays 2.
  list.Raw(212, std::string(103, 'x').data(), 103);
  // Set before the list is fed, because the member's title is looked up from its position id, here
  // 2.
  g_guildInfo.m_positionTitles[2] = "Chief";
  Feed(list.Build());
  ASSERT_EQ(g_guildInfo.m_members.size(), 2u);
  EXPECT_EQ(g_guildInfo.m_memberCount, 2);
  const GuildMemberInfo* ann = FindMember("Ann");
  ASSERT_NE(ann, nullptr);
  // The share is a percentage of all members' experience: 100 of 100 + 300 is 25. Once Cid's 600
  // is added, his share is 600 of 1000, or 60.
  EXPECT_FLOAT_EQ(ann->m_expShare, 25.0f);
  EXPECT_EQ(ann->m_positionTitle, "Chief");
  EXPECT_EQ(ann->m_level, 55);
  EXPECT_NE(FindMember(std::string(24, 'b')), nullptr);

  PacketBuilder add(0x0182, 106);
  Member(add, 2, 73, 173, "Cid", 600, 2);
  Feed(add.Build());
  EXPECT_EQ(g_guildInfo.m_members.size(), 2u) << "the list was not asked for";
  g_guildInfo.m_memberListRequested = 1;
  Feed(add.Build());
  ASSERT_EQ(g_guildInfo.m_members.size(), 3u);
  EXPECT_FLOAT_EQ(FindMember("Cid")->m_expShare, 60.0f);

  // Records here are 12 bytes: account, character, position. The lone 72 at the end starts a
  // second record that is cut off.
  Feed(PacketBuilder::Variable(0x0156).U32(4, 71).U32(8, 171).U32(12, 9).U32(16, 72).Build());
  EXPECT_EQ(FindMember("Ann")->m_positionId, 9);
}

TEST_F(GuildPackets, PositionsTitlesAndChanges) {
  // Titles are sent ahead of the positions, and position 1 picks up "Lord" from them. The 2 at
  // offset 32 begins a record without its title.
  Feed(PacketBuilder::Variable(0x0166).U32(4, 1).Text(8, "Lord", 24).U32(32, 2).Build());
  PacketBuilder positions = PacketBuilder::Variable(0x0160);
  // Each record has 16 bytes. In the second number bit 0x01 allows inviting and 0x10 punishing, so
  // 0x11 gives both and 0x10 leaves inviting off.
  positions.U32(4, 1).U32(8, 0x11).U32(12, 0).U32(16, 50);
  positions.U32(20, 3).U32(24, 0x10).U32(28, 4).U32(32, 5);
  Feed(positions.Build());
  ASSERT_EQ(g_guildInfo.m_positions.size(), 2u);
  const GuildPositionInfo& lord = g_guildInfo.m_positions.front();
  EXPECT_EQ(lord.m_title, "Lord");
  EXPECT_EQ(lord.m_canInvite, 1u);
  EXPECT_EQ(lord.m_canPunish, 1u);
  EXPECT_EQ(lord.m_tributePercent, 50);
  EXPECT_EQ(g_guildInfo.m_positions.back().m_canInvite, 0u);
  EXPECT_EQ(g_guildInfo.m_positionTitles.count(3), 1u) << "a new id gets an empty title";

  // These records are 40 bytes, as the title travels with the numbers. Position 8 is in no earlier
  // packet: its title is remembered, but no position is created for it.
  PacketBuilder changed = PacketBuilder::Variable(0x0174);
  changed.U32(4, 1).U32(8, 0).U32(12, 7).U32(16, 10).Text(20, "King", 24);
  changed.U32(44, 8).U32(48, 1).U32(52, 0).U32(56, 0).Text(60, "Ghost", 24);
  Feed(changed.Build());
  EXPECT_EQ(g_guildInfo.m_positions.front().m_title, "Lord") << "not asked for";
  g_guildInfo.m_positionListRequested = 1;
  Feed(changed.Build());
  EXPECT_EQ(g_guildInfo.m_positions.front().m_title, "King");
  EXPECT_EQ(g_guildInfo.m_positions.front().m_rank, 7);
  EXPECT_EQ(g_guildInfo.m_positions.front().m_canPunish, 0u);
  EXPECT_EQ(g_guildInfo.m_positions.size(), 2u) << "an unknown position is not added";
  EXPECT_EQ(g_guildInfo.m_positionTitles[8], "Ghost");
}

TEST_F(GuildPackets, ExpulsionsAndRelations) {
  PacketBuilder bans = PacketBuilder::Variable(0x0163);
  bans.Text(4, "Rat", 24).Text(28, "rat01", 24).Text(52, std::string(40, 'r'), 40);
  // One whole record takes 88 bytes (24 + 24 + 40), so 87 more are not a second one. They also
  // follow the full reason directly, and would show in it if the read ran on.
  bans.Raw(92, std::string(87, 'x').data(), 87);
  Feed(bans.Build());
  ASSERT_EQ(g_guildInfo.m_expelled.size(), 1u);
  EXPECT_EQ(g_guildInfo.m_expelled.front().m_account, "rat01");
  EXPECT_EQ(g_guildInfo.m_expelled.front().m_reason, std::string(40, 'r'));

  Feed(PacketBuilder::Variable(0x014c).U32(4, 0).U32(8, 44).Text(12, "Allies", 24).Build());
  ASSERT_EQ(g_guildInfo.m_relatedGuilds.size(), 1u);
  // The two packets order their numbers differently: the add has the relation before the guild id,
  // the removal the guild id before the relation.
  const auto added = PacketBuilder(0x0185, 34).U32(2, 1).U32(6, 45).Text(10, "Foes", 24).Build();
  const auto removed = PacketBuilder(0x0184, 10).U32(2, 44).U32(6, 0).Build();
  Feed(added);
  Feed(removed);
  EXPECT_EQ(g_guildInfo.m_relatedGuilds.size(), 1u) << "the guild window did not ask";
  // The size alone proves nothing, since adding one guild and removing the other also leaves one.
  // The name tells whether the packets were taken: "Allies" before the request, "Foes" after it.
  EXPECT_EQ(g_guildInfo.m_relatedGuilds.front().m_guildName, "Allies");
  g_guildInfo.m_infoRequested = 1;
  Feed(added);
  Feed(removed);
  ASSERT_EQ(g_guildInfo.m_relatedGuilds.size(), 1u);
  EXPECT_EQ(g_guildInfo.m_relatedGuilds.front().m_guildName, "Foes");
}

TEST_F(GuildPackets, MembershipAndEmblemsStoredAndReadBack) {
  // The rights use the same bits as the positions, so 0x10 means punish without invite. The byte
  // at 14 makes the player master, and the emblem version 2 goes to the player's actor.
  Feed(PacketBuilder(0x016c, 43).U32(2, 5).U32(6, 2).U32(10, 0x10).U8(14, 1).Build());
  EXPECT_EQ(g_session.m_guildId, 5);
  EXPECT_EQ(g_guildInfo.m_canInvite, 0);
  EXPECT_EQ(g_guildInfo.m_canPunish, 1);
  EXPECT_EQ(g_guildInfo.m_canEditGuild, 1);
  EXPECT_EQ(player_->GetGuildId(), 5);
  EXPECT_EQ(player_->GetEmblemVersion(), 2);

  std::vector<uint32_t> pattern(24 * 24, 0xFF123456u);
  const auto good = datakit::EmblemWriter::Ebm(datakit::BitmapWriter::Bmp24(24, 24, pattern));
  // Half of a valid emblem stands for a damaged one.
  std::vector<uint8_t> broken = good;
  broken.resize(good.size() / 2);
  // Past the emblem reader's cap and as long as a game packet may be.
  std::vector<uint8_t> huge(20480 - 12);
  for (size_t i = 0; i < huge.size(); ++i) huge[i] = uint8_t(i * 7);
  // The server name must not bring path separators into the emblem's file name, which the loop
  // checks for each case.
  g_session.m_serverName = "a/../b";
  windowMgr.MakeWindow(WID_GUILDINFOWND);
  // Each case has its own guild id and version, from which the file name is asked. Unreadable data
  // is expected to load as a white bitmap, and guild 6 is not the player's, so its emblem is
  // stored without a redraw.
  const struct {
    int32_t guildId, version;
    const std::vector<uint8_t>* data;
    bool white, own;
  } cases[] = {{5, 3, &good, false, true},
               {5, 4, &broken, true, true},
               {6, 1, &huge, true, false},
               {5, 5, &huge, true, true}};
  for (const auto& c : cases) {
    const size_t redraws = Redraws();
    Feed(Emblem(c.guildId, c.version, *c.data));
    std::string name;
    g_session.GetEmblemFileName(&name, c.guildId, c.version);
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    const auto* e = dynamic_cast<const CEmblemRes*>(GetResourceManager()->GetRes(name.c_str()));
    // Damaged or oversized data must still give a resource, 24 pixels wide, rather than null.
    ASSERT_NE(e, nullptr) << name;
    ASSERT_EQ(e->m_bitmap.m_width, 24);
    EXPECT_EQ(e->m_bitmap.GetPixel(3, 3), c.white ? 0xFFFFFFFFu : 0xFF123456u) << name;
    EXPECT_EQ(Redraws(), redraws + (c.own ? 1 : 0)) << name;
    // The player's version moves on even when the image could not be read.
    if (c.own) {
      EXPECT_EQ(player_->GetEmblemVersion(), c.version);
    }
  }
  // Shorter than its header: nothing is stored.
  Feed(PacketBuilder::Variable(0x0152).U32(4, 5).Build());
  EXPECT_EQ(player_->GetEmblemVersion(), 5);

  // An actor other than the player takes guild and version from this packet, with the version as a
  // signed 16-bit number.
  RecordingActor* other = PlaceActor(77, 1);
  Feed(PacketBuilder(0x01b4, 12).U32(2, 77).U32(6, 9).I16(10, 3).Build());
  EXPECT_EQ(other->GetGuildId(), 9);
  EXPECT_EQ(other->GetEmblemVersion(), 3);
}

TEST_F(GuildPackets, MemberLogInsUseTheNameCache) {
  // The cache and the name requests go by character id (171), while the marks go by account id
  // (71).
  PacketBuilder list = PacketBuilder::Variable(0x0154);
  Member(list, 4, 71, 171, "Ann", 1, 0);
  Feed(list.Build());
  social_.SendMsg(MM_SET_GUILD_MARK, 71, 3, 3);
  // Not cached: asked for, nothing printed, the mark still goes.
  Feed(PacketBuilder(0x016d, 14).U32(2, 71).U32(6, 171).U32(10, 0).Build());
  EXPECT_TRUE(Sent(MM_GUILD_MEMBER_STATUS).empty());
  EXPECT_EQ(social_.m_guildMemberMarks.count(71), 0u);
  EXPECT_EQ(social_.m_charNameRequests.count(171), 1u);
  EXPECT_EQ(FindMember("Ann")->m_isOnline, 0);
  // With the name now known, the next log-in can be announced. 0x01f2 is the shorter packet with
  // three 16-bit numbers added; the middle one is the head style.
  social_.m_charNameCache[171] = "Ann";
  Feed(PacketBuilder(0x01f2, 20)
           .U32(2, 71)
           .U32(6, 171)
           .U32(10, 1)
           .I16(14, 0)
           .I16(16, 12)
           .I16(18, 2)
           .Build());
  ASSERT_EQ(Sent(MM_GUILD_MEMBER_STATUS).size(), 1u);
  EXPECT_EQ(FindMember("Ann")->m_isOnline, 1);
  EXPECT_EQ(FindMember("Ann")->m_headStyle, 12);
}

TEST_F(GuildPackets, MoneyAnswers) {
  windowMgr.MakeWindow(WID_GUILDINFOWND);
  // Result 1 is the success: it redraws the window without a word. Results 2 to 4 each print a
  // line and leave the window alone, and codes on either side do nothing.
  const struct {
    uint8_t result;
    std::vector<std::string> lines;
    size_t redraws;
  } cases[] = {{1, {}, 1},
               {2, {Msg(685) + "/2323fa"}, 0},
               {3, {Msg(686) + "/2323fa"}, 0},
               {4, {Msg(694) + "/2323fa"}, 0},
               {0, {}, 0},
               {5, {}, 0}};
  for (const auto& c : cases) {
    social_.chat.clear();
    const size_t before = Redraws();
    Feed(PacketBuilder(0x01b8, 3).U8(2, c.result).Build());
    EXPECT_EQ(Lines(), c.lines) << int(c.result);
    EXPECT_EQ(Redraws(), before + c.redraws) << int(c.result);
  }
}

TEST_F(GuildPackets, MarksAndMapsOfMembers) {
  // The map packet is compared with this name, so it has to be set first.
  social_.SetMapName("town01.rsw");
  RecordingActor* ann = PlaceActor(71, 1);
  // The player's own position must leave no mark, unlike the member's in the next packet.
  Feed(PacketBuilder(0x01eb, 10).U32(2, kOwnId).I16(6, 1).I16(8, 1).Build());
  Feed(PacketBuilder(0x01eb, 10).U32(2, 71).I16(6, 8).I16(8, 9).Build());
  EXPECT_EQ(social_.m_guildMemberMarks.count(kOwnId), 0u);
  ASSERT_EQ(social_.m_guildMemberMarks.count(71), 1u);
  EXPECT_EQ(social_.m_guildMemberMarks[71].y, 9);
  // Maps are compared without their extension, so "town01.gat" matches "town01.rsw". The different
  // map comes last, when the icon is already 1, so its fall to 0 is seen.
  const struct {
    std::string map;
    bool same;
  } cases[] = {{"town01.gat", true}, {"town01.rsw", true}, {"prt.gat", false}};
  for (const auto& c : cases) {
    // The mark is set again each time, because a member on another map loses it.
    social_.SendMsg(MM_SET_GUILD_MARK, 71, 8, 9);
    Feed(PacketBuilder(0x01ec, 26).U32(2, 171).U32(6, 71).Text(10, c.map, 16).Build());
    EXPECT_EQ(ann->m_statusIcon, c.same ? 1 : 0) << c.map;
    EXPECT_EQ(social_.m_guildMemberMarks.count(71), c.same ? 1u : 0u) << c.map;
  }
}

}  // namespace
}  // namespace qftest
