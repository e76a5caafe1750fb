// The party member packets through the pump: members added with the map rule and leadership,
// members leaving by type and the player leaving, HP bars, mini-map marks, the sharing rule and
// party chat with hostile lengths.
#include <gtest/gtest.h>

#include "game/game_mode_messages.h"
#include "game/social_packet_fixture.h"

namespace qftest {
namespace {

// Hand-built packets are fed to the social mode, and the tests check what reached the session, the
// chat, the recorded windows and the placed actors. The set-up fixes the current map, because the
// mark rule compares each member's map with it. The helpers write every field at a fixed offset.
// Inside a test, state carries over from one packet to the next, so the order of the Feed calls
// matters.
class PartyMemberPackets : public SocialPacketTest {
 protected:
  void SetUp() override {
    SocialPacketTest::SetUp();
    social_.SetMapName("town01.rsw");
  }
  static std::vector<uint8_t> Member(uint16_t id, uint32_t accountId, uint32_t role, uint8_t state,
                                     const std::string& name, const std::string& map,
                                     uint8_t pickup = 0, uint8_t share = 0) {
    // The 16-byte map at 63 ends the first layout at 79 bytes. 0x01e9 adds pickup at 79 and share
    // at 80, which makes 81.
    PacketBuilder b(id, id == 0x01e9 ? 81 : 79);
    b.U32(2, accountId).U32(6, role).U8(14, state).Text(15, "Band", 24).Text(39, name, 24);
    b.Text(63, map, 16);
    if (id == 0x01e9) b.U8(79, pickup).U8(80, share);
    return b.Build();
  }
  static std::vector<uint8_t> Leave(uint32_t accountId, const std::string& name, uint8_t type) {
    // The 24-byte name at 6 ends at 30, so the type is the last of the 31 bytes.
    return PacketBuilder(0x0105, 31).U32(2, accountId).Text(6, name, 24).U8(30, type).Build();
  }
  void Mark(uint32_t id, int16_t x, int16_t y) {
    Feed(PacketBuilder(0x0107, 10).U32(2, id).I16(6, x).I16(8, y).Build());
  }
  // count only looks the id up, where operator[] would create the mark being asked about.
  bool HasMark(int32_t id) const { return social_.m_partyMemberMarks.count(id) != 0; }
};

TEST_F(PartyMemberPackets, MapRuleDecidesWhetherTheMarkStays) {
  const struct {
    uint8_t state;
    std::string map;
    bool keeps;
  } cases[] = {
      {0, "town01.gat", true},  // one map by the stem
      {0, "town01.rsw", true}, {0, "town02.gat", false}, {1, "town01.gat", false},  // offline
      {0, "abcd", false},  // too short to lose an extension
  };
  for (const auto& c : cases) {
    // The mark is put back for every case. Without this the offline case would pass only because
    // town02.gat had already removed the mark.
    Mark(77, 3, 4);
    Feed(Member(0x0104, 77, 1, c.state, "Ann", c.map));
    EXPECT_EQ(HasMark(77), c.keeps) << c.map << " " << int(c.state);
  }
  EXPECT_EQ(g_session.GetPartyMemberCount(), 1) << "one member updated in place";
  EXPECT_EQ(g_session.m_partyName, "Band");
  // The last case removed the mark, so this packet creates it again; -3 shows that coordinates are
  // read as signed.
  Mark(77, 12, -3);
  EXPECT_EQ(social_.m_partyMemberMarks[77].x, 12);
  EXPECT_EQ(social_.m_partyMemberMarks[77].y, -3);
}

TEST_F(PartyMemberPackets, OwnRecordMakesThePlayerLeaderOnlyByRoleZero) {
  g_session.m_isPartyLeader = 0;
  const struct {
    uint32_t role;
    int32_t leader;
  } cases[] = {{1, 0}, {0, 1}, {1, 1}};  // another role leaves the flag as it was
  // The order matters: role 0 raises the flag to 1, and only after that can the last role 1 show
  // that it does not lower it.
  for (const auto& c : cases) {
    Feed(Member(0x0104, kOwnId, c.role, 0, "Me", "gef.gat"));
    EXPECT_EQ(g_session.m_isPartyLeader, c.leader) << c.role;
  }
  // gef.gat is not the current map, which would cost another member the mark.
  EXPECT_TRUE(Sent(MM_REMOVE_PARTY_MARK).empty()) << "the own record takes no mark away";
}

TEST_F(PartyMemberPackets, SecondLayoutSetsItemRulesAndTheMemberFlag) {
  RecordingActor* ann = PlaceActor(77, 1);
  windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
  Feed(Member(0x0104, 77, 1, 0, "Ann", "town01.gat"));
  EXPECT_EQ(ann->m_statusIcon, 0) << "only the second layout flags the member";
  Feed(Member(0x01e9, 77, 1, 0, "Ann", "town01.gat", 5, 0));
  EXPECT_EQ(ann->m_statusIcon, 1);
  // Pickup 5 arrives as 1, so the session does not keep the raw byte.
  EXPECT_EQ(g_session.m_partyItemShareA, 1);
  EXPECT_EQ(g_session.m_partyItemShareB, 0);
  // Each layout refreshes the open messenger window once.
  EXPECT_EQ(windows_.MessageIds(WID_MESSENGERGROUPWND),
            (std::vector<int>{UM_REFRESHITEM, UM_REFRESHITEM}));
}

TEST_F(PartyMemberPackets, LeavingByTypeAndThePlayerLeaving) {
  RecordingActor* ann = PlaceActor(77, 1);
  // The icon is set only once, so the first leaving proves that it is cleared and the later ones
  // that it stays 0.
  ann->SetStatusIcon(1);
  const struct {
    uint8_t type;
    bool stays;
  } cases[] = {{0, false}, {1, false}, {2, true}};
  for (const auto& c : cases) {
    // Types 0 and 1 drop Ann from the list, so she is added again each time. Type 2 keeps her
    // entry, yet her mark still goes.
    Feed(Member(0x0104, 77, 1, 0, "Ann", "town01.gat"));
    Mark(77, 1, 1);
    Feed(Leave(77, "Ann", c.type));
    EXPECT_FALSE(HasMark(77)) << int(c.type);
    // A name that is not listed gives a record with m_isValid 0, so this field tells whether Ann
    // is still there.
    EXPECT_EQ(g_session.GetPartyMemberByName("Ann").m_isValid != 0, c.stays) << int(c.type);
    EXPECT_EQ(ann->m_statusIcon, 0);
  }
  EXPECT_TRUE(Lines().empty());

  windowMgr.MakeWindow(WID_PARTYSETTINGWND);
  windowMgr.MakeWindow(WID_STATUSLISTWND);
  // Ann is still listed from the type 2 case, so a count of 0 below means the whole list was
  // emptied. Role 0 first sets the leader flag, so that its fall to 0 can be seen.
  Feed(Member(0x0104, kOwnId, 0, 0, "Me", "town01.gat"));
  Mark(78, 1, 1);
  Feed(Leave(kOwnId, "Me", 0));
  EXPECT_EQ(g_session.GetPartyMemberCount(), 0);
  EXPECT_EQ(g_session.m_partyName, "");
  EXPECT_EQ(g_session.m_isPartyLeader, 0);
  EXPECT_TRUE(social_.m_partyMemberMarks.empty());
  EXPECT_EQ(Lines(), std::vector<std::string>{Msg(84) + "/ffff00"});
  EXPECT_EQ(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_STATUSLISTWND), nullptr);
}

TEST_F(PartyMemberPackets, HpGoesToTheActorAndTheMessengerButNotForTheMercenary) {
  RecordingActor* ann = PlaceActor(77, 1);
  RecordingActor* merc = PlaceActor(88, 6020);
  g_session.m_merc.actorId = 88;
  windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
  // 77 has an actor, 88 is the own mercenary and 99 has no actor placed.
  for (const uint32_t id : {77u, 88u, 99u})
    Feed(PacketBuilder(0x0106, 10).U32(2, id).I16(6, 40).I16(8, -1).Build());
  // Reset before the first ASSERT, which leaves the test when it fails and would let the global
  // session keep the id.
  g_session.m_merc.actorId = 0;
  ASSERT_EQ(ann->Of(OM_SET_HP).size(), 1u);
  EXPECT_EQ(ann->Of(OM_SET_HP)[0].a, 40);
  EXPECT_EQ(ann->Of(OM_SET_HP)[0].b, -1);
  EXPECT_TRUE(merc->Of(OM_SET_HP).empty());
  // The actor not in the world still reaches the window.
  const auto& told = windows_.Of(WID_MESSENGERGROUPWND);
  // Three packets give two messages: the mercenary is kept from the window as well as from its
  // actor.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].message, UM_COMMAND);
  // Command 34 is followed by the id and both values with their sign, so -1 does not turn into
  // 65535.
  EXPECT_EQ((std::vector<intptr_t>{told[0].a[0], told[0].a[1], told[0].a[2], told[0].a[3]}),
            (std::vector<intptr_t>{34, 77, 40, -1}));
  EXPECT_EQ(told[1].a[1], 99);
}

TEST_F(PartyMemberPackets, SharingRuleLines) {
  const std::string both = Msg(291) + " - " + Msg(292) + " : ";
  const struct {
    uint32_t share;
    std::vector<std::string> lines;
  } cases[] = {{0, {both + Msg(287) + "/ffff/11"}},
               {1, {both + Msg(288) + "/ffff/11"}},
               {2, {Msg(373) + "/ffff/11"}},
               {3, {}}};
  windowMgr.MakeWindow(WID_PARTYSETTINGWND);
  for (const auto& c : cases) {
    social_.chat.clear();
    Feed(PacketBuilder(0x0101, 6).U32(2, c.share).Build());
    EXPECT_EQ(KindLines(), c.lines) << c.share;
    // The value is stored even for 3, which has no chat line; the window below likewise gets
    // message 60 for all four packets.
    EXPECT_EQ(g_session.m_partyExpShare, int32_t(c.share));
  }
  EXPECT_EQ(windows_.MessageIds(WID_PARTYSETTINGWND), (std::vector<int>{60, 60, 60, 60}));
}

TEST_F(PartyMemberPackets, PartyChatLinesBalloonsAndBounds) {
  RecordingActor* ann = PlaceActor(77, 1);
  const auto chat = [](uint32_t speaker, const std::string& text) {
    return PacketBuilder::Variable(0x0109).U32(4, speaker).Append(text).Build();
  };
  // This text carries a closing zero byte and the next two do not; both forms must give clean
  // lines. The %s and %n must come out as plain text.
  Feed(chat(kOwnId, std::string("Me : hi%s%n") + '\0'));
  Feed(chat(77, "Ann : yo"));
  Feed(chat(99, "Ghost : boo"));
  // Own chat has the colour c8ff and that of others c8c8ff. Speaker 99 has no actor but still gets
  // a line.
  EXPECT_EQ(KindLines(), (std::vector<std::string>{"Me : hi%s%n/c8ff/3", "Ann : yo/c8c8ff/3",
                                                   "Ghost : boo/c8c8ff/3"}));
  ASSERT_EQ(player_->Of(OM_SHOW_BALLOON).size(), 1u);
  ASSERT_EQ(ann->Of(OM_SHOW_BALLOON).size(), 1u);
  // A text longer than the line buffer is cut to 259 bytes; a packet without the speaker is
  // dropped.
  social_.chat.clear();
  Feed(chat(77, std::string(5000, 'w')));
  // Only two bytes follow the four-byte header, half of the speaker's id.
  Feed(PacketBuilder::Variable(0x0109).U16(4, 77).Build());
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(social_.chat.back().text, std::string(259, 'w'));
}

}  // namespace
}  // namespace qftest
