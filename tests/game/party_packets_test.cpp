// The start of a party through the pump: the creation answers, the member list with its
// leadership and hostile lengths, and the invitation answers of both layouts.
#include <gtest/gtest.h>

#include "game/social_packet_fixture.h"

namespace qftest {
namespace {

// Creation answers, member lists and invitation answers are fed in as raw bytes, and the tests
// compare the session's party data, the chat lines and the messages to the messenger window. The
// list builder can add stray bytes after the last record to try out the length handling. Refreshes
// are counted before and after a packet to see whether it caused one.
class PartyPackets : public SocialPacketTest {
 protected:
  struct Member {
    uint32_t accountId;
    std::string name, map;
    uint8_t role, state;
  };
  static std::vector<uint8_t> List(const std::string& party, std::initializer_list<Member> members,
                                   size_t trailing = 0) {
    PacketBuilder b = PacketBuilder::Variable(0x00fb);
    b.Text(4, party, 24);
    // The 24-byte party name at 4 ends here, where the first record begins.
    size_t at = 28;
    for (const Member& m : members) {
      b.U32(at, m.accountId).Text(at + 4, m.name, 24).Text(at + 28, m.map, 16);
      b.U8(at + 44, m.role).U8(at + 45, m.state);
      // A record is 4 bytes of account, 24 of name, 16 of map and one each for role and state, so
      // a second one starts at 74.
      at += 46;
    }
    if (trailing) b.Raw(at, std::string(trailing, 'x').data(), trailing);
    return b.Build();
  }
  size_t Refreshes() { return windows_.Of(WID_MESSENGERGROUPWND).size(); }
};

TEST_F(PartyPackets, CreationAnswers) {
  const struct {
    uint8_t result;
    std::vector<std::string> lines;
  } cases[] = {{0, {Msg(77) + "/ffff00"}},
               {1, {Msg(78) + "/ff"}},
               {2, {Msg(79) + "/ff"}},
               {3, {Msg(1387) + "/ff"}},
               {4, {}}};
  for (const auto& c : cases) {
    social_.chat.clear();
    Feed(PacketBuilder(0x00fa, 3).U8(2, c.result).Build());
    EXPECT_EQ(Lines(), c.lines) << int(c.result);
    // Chat is shown even for result 4, which adds no line.
    EXPECT_TRUE(social_.ShowedChat()) << int(c.result);
    // Result 0 comes first, so the count has to stay at 1 through the other four.
    EXPECT_EQ(windows_.MadeCount(WID_MESSENGERGROUPWND), 1) << "made by result 0 only";
  }
}

TEST_F(PartyPackets, MemberListReplacesTheListAndRecomputesLeadership) {
  g_session.m_partyMembers.push_back({1, 9, 0, "Old", "x.rsw", 0, 0, 0});
  g_session.m_isPartyLeader = 1;  // handed over since: the own record now has role 1
  // The name fills its field with no closing zero, so reading must stop at 24 bytes and not run on
  // into the map.
  const std::string unterminated(24, 'u');
  // The 45 trailing bytes are one short of a record, so rounding up would give a third member.
  Feed(List("Band", {{kOwnId, "Me", "prt.gat", 1, 0}, {55, unterminated, "gef.gat", 0, 1}}, 45));
  EXPECT_EQ(g_session.m_partyName, "Band");
  ASSERT_EQ(g_session.GetPartyMemberCount(), 2) << "whole records only";
  // Member 55 has role 0, but only the own record counts. Unlike a single 0x0104 record, the list
  // also takes leadership away.
  EXPECT_EQ(g_session.m_isPartyLeader, 0);
  const PartyFriendInfo other = g_session.GetPartyMember(55);
  EXPECT_EQ(other.m_name, unterminated);
  EXPECT_EQ(other.m_role, 0);
  EXPECT_EQ(other.m_state, 1);
  EXPECT_EQ(windows_.Of(WID_MESSENGERGROUPWND).size(), 0u) << "no messenger window open";
  windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
  Feed(List("Band", {{kOwnId, "Me", "prt.gat", 0, 0}}));
  EXPECT_EQ(g_session.m_isPartyLeader, 1);
  EXPECT_EQ(windows_.MessageIds(WID_MESSENGERGROUPWND), std::vector<int>{UM_REFRESHITEM});
}

TEST_F(PartyPackets, HeaderOnlyListClearsKeepsTheNameAndSkipsTheRefresh) {
  windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
  Feed(List("Band", {{55, "Ann", "prt.gat", 0, 0}}));
  const size_t refreshed = Refreshes();
  // These 28 bytes hold the header and the name with no record behind them.
  Feed(List("Trio", {}));
  EXPECT_EQ(g_session.GetPartyMemberCount(), 0);
  EXPECT_EQ(g_session.m_partyName, "Trio");
  EXPECT_EQ(Refreshes(), refreshed);
  // Shorter than its header: nothing is read, the list stays.
  Feed(List("Band", {{55, "Ann", "prt.gat", 0, 0}}));
  // 4 + 20 gives 24 bytes, four short of the 28 needed.
  Feed(PacketBuilder::Variable(0x00fb).Text(4, "Cut", 20).Build());
  EXPECT_EQ(g_session.GetPartyMemberCount(), 1);
  EXPECT_EQ(g_session.m_partyName, "Band");
}

TEST_F(PartyPackets, InvitationAnswersOfBothLayouts) {
  const struct {
    uint32_t result;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {Msg(80) + "/ff"}},
      {1, {Msg(81) + "/ff"}},
      {2, {Msg(82) + "/ffff00"}},
      {3, {Msg(83) + "/ff"}},
      {4, {Msg(608) + "/ff"}},
      {5, {Msg(1324) + "/ff"}},
      {6, {}},
      {7, {Msg(71) + "/ff"}},
      {8, {"far:Ann%d/ff"}},
      {0x100, {}},
  };
  for (const auto& c : cases) {
    for (const uint16_t id : {uint16_t(0x00fd), uint16_t(0x02c5)}) {
      // 0x100 cut to one byte would be 0 and bring up the line of message 80. In the four-byte
      // layout it must give no line, which shows that the whole value is read.
      if (id == 0x00fd && c.result > 0xff) continue;
      social_.chat.clear();
      PacketBuilder b = id == 0x00fd ? PacketBuilder(id, 27) : PacketBuilder(id, 30);
      // The name holds a %d that must survive: result 8 puts it into its line unchanged.
      b.Text(2, "Ann%d", 24);
      if (id == 0x00fd)
        b.U8(26, uint8_t(c.result));
      else
        b.U32(26, c.result);
      Feed(b.Build());
      EXPECT_EQ(Lines(), c.lines) << id << " " << c.result;
    }
  }
}

}  // namespace
}  // namespace qftest
