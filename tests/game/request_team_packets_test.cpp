// The requests of other players and the team-battle packets through the pump: the request windows
// with the requester kept, team chat by colour and switch, the enemy mark only for another team,
// member marks and values, balloon fonts and the progress gauge with its clamp.
#include <gtest/gtest.h>

#include "game/notice_packet_fixture.h"

namespace qftest {
namespace {

class RequestTeamPackets : public NoticePacketTest {
 protected:
  void SetUp() override {
    NoticePacketTest::SetUp();
    savedTeam_ = g_session.m_teamId;
    savedFont_ = g_session.m_balloonFont;
  }
  void TearDown() override {
    g_session.m_teamId = savedTeam_;
    g_session.m_balloonFont = savedFont_;
    g_session.m_ignoredIds.clear();
    g_session.m_isProgressReport = 0;
    g_session.m_merc.actorId = 0;
    NoticePacketTest::TearDown();
  }
  static std::vector<uint8_t> TeamChat(uint32_t id, const std::string& text) {
    return PacketBuilder::Variable(0x02dc)
        .U32(4, id)
        .Text(8, "speaker", 24)
        .Raw(32, text.data(), text.size())
        .Build();
  }
  int32_t savedTeam_ = 0, savedFont_ = 0;
};

TEST_F(RequestTeamPackets, RequestWindowsKeepTheRequester) {
  const std::string longName(24, 'N');
  Feed(PacketBuilder(0x01e2, 34).U32(2, 5001).U32(6, 6001).Text(10, longName, 24).Build());
  EXPECT_EQ(notice_.m_requesterAccountId, 5001);
  EXPECT_EQ(notice_.m_requesterCharId, 6001);
  ASSERT_EQ(windows_.MessageIds(104), (std::vector<int>{90}));
  EXPECT_EQ(windows_.Of(104)[0].a[0], 6001);
  EXPECT_EQ(windows_.Of(104)[0].data, longName) << "the name ends at its 24 bytes";

  Feed(PacketBuilder(0x01f6, 34).U32(2, 5002).U32(6, 6002).Text(10, "Kid", 24).Build());
  EXPECT_EQ(notice_.m_requesterAccountId, 5002);
  EXPECT_EQ(notice_.m_requesterCharId, 6002);
  ASSERT_EQ(windows_.MessageIds(105), (std::vector<int>{91}));
  EXPECT_EQ(windows_.Of(105)[0].data, "Kid");

  Feed(PacketBuilder(0x0253, 3).U8(2, 7).Build());
  ASSERT_EQ(windows_.MessageIds(119), (std::vector<int>{91}));
  EXPECT_EQ(windows_.Of(119)[0].a[0], 7);
}

// Team chat: an ignored speaker says nothing; the line goes in the team colour unless others'
// chat is hidden; the speaker's balloon shows it; a text past the line buffer is cut.
TEST_F(RequestTeamPackets, TeamChat) {
  RecordingActor* speaker = AddActor(3001);
  Feed(TeamChat(3001, "go"));
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"go/9b00ff"}));
  EXPECT_EQ(notice_.chat[0].kind, 1);
  ASSERT_EQ(speaker->Of(OM_SHOW_BALLOON).size(), 1u);

  notice_.chat.clear();
  g_session.m_commandOptions[147] = 1;  // "/nm2"
  Feed(TeamChat(3001, "hidden"));
  EXPECT_TRUE(notice_.chat.empty());
  EXPECT_EQ(speaker->Of(OM_SHOW_BALLOON).size(), 2u) << "the balloon still shows it";
  g_session.m_commandOptions[147] = 0;

  g_session.m_ignoredIds.push_back(3001);
  Feed(TeamChat(3001, "ignored"));
  EXPECT_TRUE(notice_.chat.empty());
  EXPECT_EQ(speaker->Of(OM_SHOW_BALLOON).size(), 2u);
  g_session.m_ignoredIds.clear();

  Feed(TeamChat(3002, std::string(400, 'x')));
  ASSERT_EQ(notice_.chat.size(), 1u);
  EXPECT_EQ(notice_.chat[0].text, std::string(255, 'x'));
  std::vector<uint8_t> headerOnly = TeamChat(3002, "");
  headerOnly.resize(20);
  headerOnly[2] = 20;
  Feed(headerOnly);
  EXPECT_EQ(notice_.chat.size(), 1u) << "a packet short of its text is dropped";
}

// Only an actor of another team gets the enemy mark; the own id sets the session's team.
TEST_F(RequestTeamPackets, TeamChangeMarksOnlyAnotherTeam) {
  RecordingActor* friendActor = AddActor(3001);
  RecordingActor* foe = AddActor(3002);
  const auto change = [](uint32_t id, uint8_t team) {
    return PacketBuilder(0x02dd, 32).U32(2, id).Text(6, "n", 24).U8(30, team).U8(31, 9).Build();
  };
  Feed(change(kOwnId, 2));
  EXPECT_EQ(g_session.m_teamId, 2);
  Feed(change(3001, 2));
  Feed(change(3002, 3));
  Feed(change(3999, 3));
  EXPECT_EQ(friendActor->m_teamId, 2);
  EXPECT_EQ(friendActor->m_enemyMarkWnd, nullptr);
  EXPECT_EQ(foe->m_teamId, 3);
  EXPECT_NE(foe->m_enemyMarkWnd, nullptr);

  Feed(PacketBuilder(0x02de, 6).U16(2, 11).U16(4, 65535).Build());
  EXPECT_EQ(g_session.m_teamValues, (std::array<uint16_t, 2>{11, 65535}));
}

TEST_F(RequestTeamPackets, MemberMarksValuesAndBalloonFonts) {
  const auto pos = [](uint32_t id) {
    return PacketBuilder(0x02df, 36).U32(2, id).U16(32, 12).U16(34, 34).Build();
  };
  Feed(pos(kOwnId));
  EXPECT_TRUE(notice_.m_partyMemberMarks.empty());
  Feed(pos(3001));
  ASSERT_EQ(notice_.m_partyMemberMarks.count(3001), 1u);
  EXPECT_EQ(notice_.m_partyMemberMarks[3001].x, 12);
  EXPECT_EQ(notice_.m_partyMemberMarks[3001].y, 34);

  RecordingActor* member = AddActor(3001);
  RecordingActor* merc = AddActor(3005);
  g_session.m_merc.actorId = 3005;
  const auto values = [](uint32_t id) {
    return PacketBuilder(0x02e0, 34).U32(2, id).U16(30, 40).U16(32, 50).Build();
  };
  Feed(values(3001));
  Feed(values(3005));
  ASSERT_EQ(member->Of(OM_SET_HP).size(), 1u);
  EXPECT_EQ(member->Of(OM_SET_HP)[0].a, 40);
  EXPECT_EQ(member->Of(OM_SET_HP)[0].b, 50);
  EXPECT_TRUE(merc->Of(OM_SET_HP).empty()) << "the own mercenary's values are not shown";

  const auto font = [](uint32_t id, uint16_t value) {
    return PacketBuilder(0x02ef, 8).U32(2, id).U16(6, value).Build();
  };
  Feed(font(kOwnId, 0x0103));
  Feed(font(3001, 0x0103));
  Feed(font(3999, 7));
  EXPECT_EQ(g_session.m_balloonFont, 3) << "the own font keeps the low byte";
  EXPECT_EQ(member->m_textStyle, 0x0103);
}

// The gauge asks the local player for the seconds in milliseconds (clamped where they would not
// fit) and the report of its end; the cancel hides it.
TEST_F(RequestTeamPackets, ProgressGauge) {
  const auto progress = [](uint32_t seconds) {
    return PacketBuilder(0x02f0, 10).U32(2, 99).U32(6, seconds).Build();
  };
  Feed(progress(3));
  ASSERT_EQ(player_->Of(OM_CAST_BEGIN).size(), 1u);
  EXPECT_EQ(player_->Of(OM_CAST_BEGIN)[0].a, 3000);
  EXPECT_EQ(g_session.m_isProgressReport, 1);
  Feed(progress(0xFFFFFFFFu));
  ASSERT_EQ(player_->Of(OM_CAST_BEGIN).size(), 2u);
  EXPECT_EQ(player_->Of(OM_CAST_BEGIN)[1].a, intptr_t(0x7fffffff / 1000 * 1000));
  Feed(PacketBuilder(0x02f2, 2).Build());
  EXPECT_EQ(player_->Of(OM_CAST_END).size(), 1u);
}

}  // namespace
}  // namespace qftest
