// The guild answers through the pump: the player or others leaving and expelled, disbanding, the
// result-code tables, invitations with unterminated names, the notice with its field limits and
// guild chat with its buffer and the hiding switch.
#include <gtest/gtest.h>

#include "game/social_packet_fixture.h"

namespace qftest {
namespace {

// Feeds hand-built guild packets through Feed and checks what they change in g_guildInfo,
// g_session, the player's emblem and the chat kept by social_. SetUp puts the player in guild 5
// with one member, Ann, and one map mark, so that a reset shows against known values. Those
// globals outlive a test, so TearDown puts back the switches the tests turn before the base
// fixture ends. Expected lines are written as text, hex colour and, from KindLines, one more
// number, joined by slashes.
class GuildNoticePackets : public SocialPacketTest {
 protected:
  void SetUp() override {
    SocialPacketTest::SetUp();
    g_guildInfo.m_guildName = "Knights";
    g_guildInfo.m_guildId = g_session.m_guildId = 5;
    player_->SetGuildEmblem(5, 2);
    GuildMemberInfo ann;
    ann.m_name = "Ann";
    g_guildInfo.AddMember(ann);
    social_.SendMsg(MM_SET_GUILD_MARK, 71, 1, 1);
  }
  void TearDown() override {
    g_session.m_commandOptions[147] = 0;
    g_session.m_showFriendLogin = 1;
    SocialPacketTest::TearDown();
  }
  // 66 bytes are the id (2), a name field of 24 and a reason field of 40. A text that fills its
  // field leaves no terminating zero.
  static std::vector<uint8_t> Left(const std::string& name, const std::string& reason) {
    return PacketBuilder(0x015a, 66).Text(2, name, 24).Text(26, reason, 40).Build();
  }
  // The layout of Left with a 24-byte account field behind the reason: 2 + 24 + 40 + 24 = 90.
  static std::vector<uint8_t> Expelled(const std::string& name, const std::string& reason) {
    return PacketBuilder(0x015c, 90)
        .Text(2, name, 24)
        .Text(26, reason, 40)
        .Text(66, "acct", 24)
        .Build();
  }
};

// The expulsion comes first because it keeps the guild's name and the emblem; leaving wipes both,
// and the second half needs them in place to show that.
TEST_F(GuildNoticePackets, ThePlayerLeavingResetsTheGuildButExpelledOnlyLosesItsId) {
  Feed(Expelled("Me", "bye"));
  EXPECT_EQ(g_session.m_guildId, 0);
  EXPECT_EQ(g_guildInfo.m_guildId, 0);
  EXPECT_EQ(g_guildInfo.m_guildName, "Knights") << "only the id goes";
  EXPECT_EQ(player_->GetGuildId(), 5) << "the emblem stays";
  EXPECT_TRUE(social_.m_guildMemberMarks.empty());
  EXPECT_EQ(KindLines(), std::vector<std::string>{Msg(490) + "/ff/4"});

  social_.chat.clear();
  // The expulsion zeroed this id and cleared the marks, so both are set again; otherwise the later
  // checks would pass without the packet doing anything.
  g_session.m_guildId = 5;
  social_.SendMsg(MM_SET_GUILD_MARK, 71, 1, 1);
  Feed(Left("Me", "bye"));
  EXPECT_EQ(g_guildInfo.m_guildName, "");
  EXPECT_TRUE(g_guildInfo.m_members.empty());
  EXPECT_EQ(g_session.m_guildId, 0);
  EXPECT_EQ(player_->GetGuildId(), 0);
  EXPECT_EQ(player_->GetEmblemVersion(), 0);
  EXPECT_TRUE(social_.m_guildMemberMarks.empty());
  EXPECT_EQ(KindLines(), std::vector<std::string>{Msg(489) + "/ff/4"});
}

TEST_F(GuildNoticePackets, OthersLeavingAndExpelledFollowTheMemberListRequest) {
  // The order matters: with 0 Ann stays in the list, so the pass with 1 still has her to remove.
  // Both passes print the same two lines.
  for (int requested : {0, 1}) {
    g_guildInfo.m_memberListRequested = requested;
    social_.chat.clear();
    // The reason holds format specifiers and must come out unchanged, which shows that packet text
    // is never used as a format string.
    Feed(Left("Ann", "%s%n"));
    EXPECT_EQ(g_guildInfo.m_members.size(), requested ? 0u : 1u);
    EXPECT_EQ(KindLines(), (std::vector<std::string>{"left:Ann/ffff/4", "why:%s%n/ffff/4"}));
  }
  GuildMemberInfo bob;
  bob.m_name = "Bob";
  g_guildInfo.AddMember(bob);
  social_.chat.clear();
  // The request flag is still 1 from the loop, so Bob is removed. His reason fills all 40 bytes
  // and the account follows directly; a read past the field would add "acct" to the line.
  Feed(Expelled("Bob", std::string(40, 'r')));
  EXPECT_TRUE(g_guildInfo.m_members.empty());
  EXPECT_EQ(KindLines(), (std::vector<std::string>{"out:Bob/ffff/4",
                                                   "because:" + std::string(40, 'r') + "/ffff/4"}));
  ASSERT_EQ(g_guildInfo.m_expelled.size(), 1u);
  EXPECT_EQ(g_guildInfo.m_expelled.front().m_account, "acct");
  EXPECT_EQ(g_session.m_guildId, 5);
}

TEST_F(GuildNoticePackets, DisbandAnswersAndTheNotice) {
  // Result 0 stands last because it resets the guild, and an empty guild name is how the loop
  // detects that. Result 3 has no message and changes nothing.
  const struct {
    uint32_t result;
    std::string line;
    bool reset;
  } cases[] = {{1, Msg(401) + "/ffff/0", false},
               {2, Msg(402) + "/ffff/4", false},
               {3, "", false},
               {0, Msg(400) + "/ffff/4", true}};
  for (const auto& c : cases) {
    social_.chat.clear();
    Feed(PacketBuilder(0x015e, 6).U32(2, c.result).Build());
    EXPECT_EQ(KindLines(),
              c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line})
        << c.result;
    EXPECT_EQ(g_guildInfo.m_guildName.empty(), c.reset) << c.result;
  }
  social_.chat.clear();
  Feed(PacketBuilder(0x015f, 42).Text(2, "war", 40).Build());
  EXPECT_EQ(KindLines(), std::vector<std::string>{"gone:war/ffff/4"});
}

TEST_F(GuildNoticePackets, ResultCodeTables) {
  // A msg of 0 means that no line is expected. Each id is also tried with the code just past its
  // last known one, and 0x0181 with 255 as well.
  const struct {
    uint16_t id;
    uint8_t result;
    int msg;
    uint32_t colour;
  } cases[] = {
      {0x0167, 0, 374, 0xffff00}, {0x0167, 1, 375, 0xffff},   {0x0167, 2, 376, 0xffff},
      {0x0167, 3, 405, 0xffff},   {0x0167, 4, 0, 0},          {0x0169, 0, 378, 0xff},
      {0x0169, 1, 379, 0xff},     {0x0169, 2, 380, 0xffff00}, {0x0169, 3, 381, 0xff},
      {0x0169, 4, 0, 0},          {0x0173, 0, 394, 0xffff},   {0x0173, 1, 395, 0xffff},
      {0x0173, 2, 396, 0xffff00}, {0x0173, 3, 397, 0xffff},   {0x0173, 4, 398, 0xffff},
      {0x0173, 5, 0, 0},          {0x0181, 0, 495, 0xffff00}, {0x0181, 1, 496, 0xff},
      {0x0181, 2, 497, 0xff},     {0x0181, 3, 0, 0},          {0x0181, 255, 0, 0},
  };
  for (const auto& c : cases) {
    social_.chat.clear();
    Feed(PacketBuilder(c.id, 3).U8(2, c.result).Build());
    const std::vector<std::string> want =
        c.msg ? std::vector<std::string>{Msg(c.msg) + "/" + DealMode::Hex(c.colour) + "/4"}
              : std::vector<std::string>{};
    EXPECT_EQ(KindLines(), want) << c.id << " " << int(c.result);
    // For 0x0169 this holds even with code 4, which prints no line, so it cannot be derived from
    // the chat text.
    EXPECT_EQ(social_.ShowedChat(), c.id == 0x0169) << c.id;
  }
}

TEST_F(GuildNoticePackets, InvitationsAndAllianceRequestsOpenTheirWindows) {
  // 24 letters fill the name field up to the end of the 30-byte packet (2 + 4 + 24), so the name
  // must be cut by the field's size.
  const std::string unterminated(24, 'n');
  Feed(PacketBuilder(0x016a, 30).U32(2, 44).Text(6, unterminated, 24).Build());
  Feed(PacketBuilder(0x0171, 30).U32(2, 2000777).Text(6, "Asker", 24).Build());
  ASSERT_EQ(windows_.Of(kWndGuildInvite).size(), 1u);
  EXPECT_EQ(windows_.Of(kWndGuildInvite)[0].message, 73);
  EXPECT_EQ(windows_.Of(kWndGuildInvite)[0].a[0], 44);
  EXPECT_EQ(windows_.Of(kWndGuildInvite)[0].data, unterminated);
  ASSERT_EQ(windows_.Of(kWndAllyRequest).size(), 1u);
  EXPECT_EQ(windows_.Of(kWndAllyRequest)[0].message, 74);
  EXPECT_EQ(windows_.Of(kWndAllyRequest)[0].a[0], 2000777);
  EXPECT_EQ(windows_.Of(kWndAllyRequest)[0].data, "Asker");
}

TEST_F(GuildNoticePackets, NoticeTextsMayFillTheirFields) {
  // Subject (60) and text (120) lie side by side in 182 bytes, so a full subject has no zero
  // before the text begins. An empty subject gives one line instead of two, and notices at 0 gives
  // none.
  const struct {
    std::string subject, text;
    int notices;
    std::vector<std::string> lines;
  } cases[] = {
      {std::string(60, 's'),
       std::string(120, 't'),
       1,
       {"[ " + std::string(60, 's') + " ]/80ffff", "[ " + std::string(120, 't') + " ]/80ffff"}},
      {"", "meet", 1, {"[ meet ]/80ffff"}},
      {"Hi", "meet", 0, {}},
  };
  for (const auto& c : cases) {
    social_.chat.clear();
    g_session.m_showFriendLogin = c.notices;
    Feed(PacketBuilder(0x016f, 182).Text(2, c.subject, 60).Text(62, c.text, 120).Build());
    EXPECT_EQ(Lines(), c.lines) << c.subject;
    // The text is stored even when the switch suppresses the chat lines; the last case, "Hi",
    // shows the same for the subject.
    EXPECT_EQ(g_guildInfo.m_noticeText, c.text);
  }
  EXPECT_EQ(g_guildInfo.m_noticeSubject, "Hi");
}

TEST_F(GuildNoticePackets, GuildChatIsBoundedAndCanBeHidden) {
  const auto chat = [](const std::string& text) {
    return PacketBuilder::Variable(0x017f).Append(text).Build();
  };
  Feed(chat("Ann : hi %s"));
  // 5000 letters are cut to 2047 rather than dropped, and the empty text after them still yields a
  // line of its own.
  Feed(chat(std::string(5000, 'g')));
  Feed(chat(""));
  ASSERT_EQ(KindLines().size(), 3u);
  EXPECT_EQ(KindLines()[0], "Ann : hi %s/b4ffb4/4");
  EXPECT_EQ(social_.chat[1].text, std::string(2047, 'g'));
  EXPECT_EQ(social_.chat[2].text, "");
  social_.chat.clear();
  g_session.m_commandOptions[147] = 1;  // "/nm2"
  Feed(chat("Ann : hidden"));
  EXPECT_TRUE(social_.chat.empty());
  // The two empty notices are taken and do nothing.
  Feed(PacketBuilder::Variable(0x0158).U32(4, 1).Build());
  Feed(PacketBuilder::Variable(0x0164).Build());
  EXPECT_TRUE(social_.chat.empty());
}

}  // namespace
}  // namespace qftest
