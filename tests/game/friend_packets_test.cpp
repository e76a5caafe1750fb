// The friend packets through the pump: the list and its partial records, log-in states, requests
// answered at once or asked, the add answers, removals, member names, family names, marked ids
// and the social switches.
#include <gtest/gtest.h>

#include "game/social_packet_fixture.h"
#include "session/session_services.h"

namespace qftest {
namespace {

// Feeds friend, name and social switch packets to the mode and checks three outcomes: the state
// kept in g_session or social_, the chat lines, and the messages recorded for windows. Lines from
// the session's own chat service are redirected into the mode's chat record, so one list shows
// both. Refresh counts tell whether a packet had an effect, and are compared with a count taken
// just before. Global switches and the chat service must be put back afterwards, or later tests
// would inherit them.
class FriendPackets : public SocialPacketTest {
 protected:
  void SetUp() override {
    SocialPacketTest::SetUp();
    // Kept for TearDown: the replacement captures this fixture, so leaving it installed would let
    // later calls reach a destroyed object.
    savedChatLine_ = GetSessionServices().addChatLine;
    // The session's own lines (the log-in notices) are recorded with the mode's.
    GetSessionServices().addChatLine = [this](const std::string& text, uint32_t colour, int32_t) {
      social_.chat.push_back({UIMGR_CHATLINE, text, colour, 0});
    };
    // The window has to exist before any packet is fed, so that its refresh messages have a
    // receiver to record them.
    windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
  }
  void TearDown() override {
    GetSessionServices().addChatLine = savedChatLine_;
    // Individual tests change these two switches, and g_session carries them over to the next
    // test.
    g_session.m_commandOptions[135] = 0;
    g_session.m_showFriendLogin = 1;
    SocialPacketTest::TearDown();
  }
  // Each record is 32 bytes: account id, character id (always the account id plus 100) and a
  // 24-byte name. The trailing bytes imitate a record that was cut off.
  static std::vector<uint8_t> List(std::initializer_list<std::pair<uint32_t, std::string>> friends,
                                   size_t trailing = 0) {
    PacketBuilder b = PacketBuilder::Variable(0x0201);
    size_t at = 4;
    for (const auto& [id, name] : friends) {
      b.U32(at, id).U32(at + 4, id + 100).Text(at + 8, name, 24);
      at += 32;
    }
    if (trailing) b.Raw(at, std::string(trailing, 'x').data(), trailing);
    return b.Build();
  }
  // The last byte is 0 for online and 1 for offline, the same values that m_state holds.
  static std::vector<uint8_t> State(uint32_t accountId, uint32_t charId, uint8_t offline) {
    return PacketBuilder(0x0206, 11).U32(2, accountId).U32(6, charId).U8(10, offline).Build();
  }
  static std::vector<uint8_t> Answer(int16_t result, uint32_t id, const std::string& name) {
    return PacketBuilder(0x0209, 36)
        .I16(2, result)
        .U32(4, id)
        .U32(8, id + 100)
        .Text(12, name, 24)
        .Build();
  }
  // Counts every message the window has received, whatever its id, so only the difference between
  // two calls is meaningful.
  size_t Refreshes() { return windows_.Of(WID_MESSENGERGROUPWND).size(); }

  std::function<void(const std::string&, uint32_t, int32_t)> savedChatLine_;
};

TEST_F(FriendPackets, ListStartsEveryoneOfflineAndAnEmptyListStillRefreshes) {
  // 31 trailing bytes are one short of a record, the largest remainder that must still be ignored.
  // The second name fills its field with no terminator.
  Feed(List({{1, "Ann"}, {2, std::string(24, 'b')}}, 31));
  ASSERT_EQ(g_session.GetFriendCount(), 2) << "whole records only";
  EXPECT_EQ(g_session.GetFriendAt(0).m_state, 1);
  EXPECT_EQ(g_session.GetFriendAt(1).m_name, std::string(24, 'b'));
  EXPECT_EQ(g_session.GetFriendAt(1).m_charId, 102);
  const size_t refreshed = Refreshes();
  Feed(List({}));
  EXPECT_EQ(g_session.GetFriendCount(), 0);
  EXPECT_EQ(Refreshes(), refreshed + 1);
}

TEST_F(FriendPackets, StatesOfKnownFriendsOnly) {
  Feed(List({{1, "Ann%n"}}));
  const size_t refreshed = Refreshes();
  Feed(State(1, 101, 0));
  EXPECT_EQ(g_session.GetFriendAt(0).m_state, 0);
  Feed(State(1, 999, 0));  // the character id must match too
  Feed(State(7, 107, 0));
  // One line for three packets: the two that match no friend add neither a line nor a refresh. The
  // %n in the name comes through as plain text.
  EXPECT_EQ(Lines(), std::vector<std::string>{"in:Ann%n/ffff00"});
  EXPECT_EQ(Refreshes(), refreshed + 1);
  // The switch silences only the notice: the state still changes to 1 while the line count stays
  // at 1.
  g_session.m_showFriendLogin = 0;
  Feed(State(1, 101, 1));
  EXPECT_EQ(g_session.GetFriendAt(0).m_state, 1);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(FriendPackets, RequestsAreAskedUnlessTheNoTradeSwitchAnswersAtOnce) {
  // Fills all 24 bytes, so a copy that looked for a terminator would run on past the name field.
  const std::string unterminated(24, 'q');
  Feed(PacketBuilder(0x0207, 34).U32(2, 9).U32(6, 109).Text(10, unterminated, 24).Build());
  ASSERT_EQ(windows_.Of(kWndFriendRequest).size(), 1u);
  const WindowMsg& asked = windows_.Of(kWndFriendRequest)[0];
  EXPECT_EQ(asked.message, 95);
  EXPECT_EQ((std::vector<intptr_t>{asked.a[0], asked.a[1]}), (std::vector<intptr_t>{9, 109}));
  EXPECT_EQ(asked.data, unterminated);
  EXPECT_TRUE(Sent(MM_ANSWER_FRIEND_REQUEST).empty());

  // With this option set the request is answered at once with account id 9, and the count of boxes
  // stays at 1.
  g_session.m_commandOptions[135] = 1;
  Feed(PacketBuilder(0x0207, 34).U32(2, 9).U32(6, 109).Text(10, "Ann", 24).Build());
  EXPECT_EQ(windows_.Of(kWndFriendRequest).size(), 1u) << "no box";
  EXPECT_EQ(Sent(MM_ANSWER_FRIEND_REQUEST), std::vector<intptr_t>{9});
}

TEST_F(FriendPackets, AddAnswersAddOnceAndOnline) {
  // The cases share one friend list. The repeated result 0 prints its line again but leaves one
  // friend, and the unknown result 4 prints nothing although the chat window is still asked to
  // show.
  const struct {
    int16_t result;
    std::vector<std::string> lines;
    int32_t friends;
  } cases[] = {{0, {"friend:Ann/ffff00"}, 1}, {0, {"friend:Ann/ffff00"}, 1}, {1, {"no:Ann/ff"}, 1},
               {2, {Msg(819) + "/ff"}, 1},    {3, {"busy:Ann/ff"}, 1},       {4, {}, 1}};
  for (const auto& c : cases) {
    social_.chat.clear();
    Feed(Answer(c.result, 5, "Ann"));
    EXPECT_EQ(Lines(), c.lines) << c.result;
    EXPECT_TRUE(social_.ShowedChat());
    EXPECT_EQ(g_session.GetFriendCount(), c.friends) << c.result;
  }
  EXPECT_EQ(g_session.GetFriendAt(0).m_state, 0) << "a new friend is online";
  const size_t refreshed = Refreshes();
  // Removal goes by the character id: account 5 with character 999 removes nobody, while account 0
  // with character 105 removes Ann.
  Feed(PacketBuilder(0x020a, 10).U32(2, 5).U32(6, 999).Build());
  EXPECT_EQ(Refreshes(), refreshed) << "nobody removed";
  Feed(PacketBuilder(0x020a, 10).U32(2, 0).U32(6, 105).Build());
  EXPECT_EQ(g_session.GetFriendCount(), 0);
  EXPECT_EQ(Refreshes(), refreshed + 1);
}

TEST_F(FriendPackets, MemberNamesKeepOneEntryPerIdAndEndTheRequests) {
  // Id 7 is pending twice with different second values; an answer must drop both entries and leave
  // id 8 waiting.
  g_session.m_accountNameRequests = {{7, 0}, {8, 0}, {7, 5}};
  Feed(PacketBuilder(0x01e0, 30).U32(2, 7).Text(6, "Old", 24).Build());
  Feed(PacketBuilder(0x01e0, 30).U32(2, 7).Text(6, "New", 24).Build());
  EXPECT_EQ(g_session.m_accountNames, (std::vector<std::pair<int32_t, std::string>>{{7, "New"}}));
  EXPECT_EQ(g_session.m_accountNameRequests, (std::vector<std::pair<int32_t, uint32_t>>{{8, 0}}));
}

TEST_F(FriendPackets, FamilyNamesAndMarkedIds) {
  windowMgr.MakeWindow(WID_STATUSWND);
  // The two names lie back to back at offsets 10 and 34, and the second fills its field, so its
  // copy must stop at 24 bytes.
  Feed(PacketBuilder(0x021f, 66).Text(10, "Dad", 24).Text(34, std::string(24, 'k'), 24).Build());
  EXPECT_EQ(g_session.m_statusPageTexts[0], "Dad");
  EXPECT_EQ(g_session.m_statusPageTexts[1], std::string(24, 'k'));
  EXPECT_EQ(windows_.MessageIds(WID_STATUSWND), std::vector<int>{35});

  // Any nonzero add value marks the id, as the 2 shows, and marking twice keeps one entry.
  // Unmarking 9, which was never marked, changes nothing.
  const auto mark = [&](uint32_t id, uint32_t add) {
    Feed(PacketBuilder(0x0220, 10).U32(2, id).U32(6, add).Build());
  };
  mark(4, 1);
  mark(4, 2);
  mark(6, 1);
  mark(9, 0);
  EXPECT_EQ(social_.m_markedIds, (std::vector<uint32_t>{4, 6}));
  mark(4, 0);
  EXPECT_EQ(social_.m_markedIds, std::vector<uint32_t>{6});
}

TEST_F(FriendPackets, SocialSwitches) {
  windowMgr.MakeWindow(WID_EQUIPWND);
  Feed(PacketBuilder(0x02c9, 3).U8(2, 1).Build());
  EXPECT_EQ(g_session.m_refusePartyInvites, 1);
  Feed(PacketBuilder(0x02c9, 3).U8(2, 0).Build());
  EXPECT_EQ(g_session.m_refusePartyInvites, 0);
  // The flag 0x100 has a zero low byte, so reading only one byte would give 0; the full 32-bit
  // value is tested and stored as 1.
  Feed(PacketBuilder(0x02d9, 10).U32(2, 77).U32(6, 0x100).Build());
  EXPECT_EQ(g_session.m_equipOpenFlag, 1);
  Feed(PacketBuilder(0x02da, 3).U8(2, 0).Build());
  EXPECT_EQ(g_session.m_equipOpenFlag, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{Msg(1325) + "/64ffff", Msg(1326) + "/64ffff",
                                               Msg(1359) + "/64ffff", Msg(1358) + "/64ffff"}));
  // Two messages for four packets: only the equipment switches notify this window, though it was
  // open for the party ones too.
  EXPECT_EQ(windows_.MessageIds(WID_EQUIPWND), (std::vector<int>{60, 60}));
}

}  // namespace
}  // namespace qftest
