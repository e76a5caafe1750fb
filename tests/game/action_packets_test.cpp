// Action notices through the pump: the suppressed notice in both widths, the motion defaults, the
// hit count clamped to one, the position form's fixed motion times and the own pet's reaction by
// the injectable random numbers.
#include <gtest/gtest.h>

#include "actor/actor_predicates.h"
#include "datakit/client_info_writer.h"
#include "game/packet_handler_fixture.h"
#include "game/requests/request_messages.h"
#include "game/state_packet_fixture.h"
#include "support/game_packet_writer.h"
#include "support/packet_builder.h"

namespace qftest {
namespace {

class ActionPackets : public PacketHandlerTest {
 protected:
  RecordingActor* Place(uint32_t id, int32_t job = 1002) { return PlaceActor(id, job); }
  static NotifyActFields Act(uint32_t source, uint32_t target, int32_t damage, uint8_t kind) {
    NotifyActFields f;
    f.sourceId = source;
    f.targetId = target;
    f.serverTick = 500;
    f.damage = damage;
    f.count = 1;
    f.action = kind;
    return f;
  }
};

TEST_F(ActionPackets, MinusThirtyThousandSuppressesTheNoticeInBothWidths) {
  RecordingActor* a = Place(700);
  Pump(Concat({NotifyActPacket(Act(700, 1, -30000, 0)), NotifyAct2Packet(Act(700, 1, -30000, 0)),
               PacketBuilder(0x008b, 23).U32(2, 700).I16(18, -30000).Build()}));
  EXPECT_TRUE(a->Of(OM_ACTION).empty());
  // -30000 in the 16-bit field is not a 32-bit -30000's low half: 0x02e1 with 35536 acts.
  Pump(NotifyAct2Packet(Act(700, 1, 35536, 0)));
  EXPECT_EQ(a->Of(OM_ACTION).size(), 1u);
}

TEST_F(ActionPackets, MotionDefaultsAndHitCounts) {
  RecordingActor* a = Place(701);
  struct Case {
    uint8_t kind;
    int32_t attack, damage;
    int16_t count;
    int32_t wantAttack, wantDamage, wantCount;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 1440, 0, 1},      {4, 0, 0, 1, 1440, 0, 1},   {8, 0, 0, 3, 1440, 1440, 3},
      {8, 500, 300, 0, 500, 300, 1}, {9, 10, 20, -4, 10, 20, 1},
  };
  for (const Case& c : cases) {
    a->msgs.clear();
    NotifyActFields f = Act(701, 2, 50, c.kind);
    f.attackMotion = c.attack;
    f.attackedMotion = c.damage;
    f.count = c.count;
    Pump(NotifyActPacket(f));
    ASSERT_EQ(a->Of(OM_ACTION).size(), 1u);
    const ActorActionRecord r = a->Of(OM_ACTION)[0].act;
    EXPECT_EQ(r.attackDelay, c.wantAttack) << int(c.kind);
    EXPECT_EQ(r.damageDelay, c.wantDamage) << int(c.kind);
    EXPECT_EQ(r.count, c.wantCount) << int(c.kind);
    EXPECT_EQ(r.damage, 50);
    EXPECT_EQ(r.slideX, -1);
  }
  // Unknown sources are dropped.
  Pump(NotifyActPacket(Act(9999, 2, 50, 0)));
}

TEST_F(ActionPackets, PositionFormHasFixedMotionTimes) {
  RecordingActor* a = Place(702);
  Pump(PacketBuilder(0x008b, 23)
           .U32(2, 702)
           .U32(6, 3)
           .U32(10, 9)
           .I16(14, 11)
           .I16(16, 12)
           .I16(18, 40)
           .I16(20, 2)
           .U8(22, 0)
           .Build());
  ASSERT_EQ(a->Of(OM_ACTION).size(), 1u);
  const ActorActionRecord r = a->Of(OM_ACTION)[0].act;
  EXPECT_EQ(r.attackDelay, 432);
  EXPECT_EQ(r.damageDelay, 288);
  EXPECT_EQ(r.slideX, 11);
  EXPECT_EQ(r.slideY, 12);
  EXPECT_EQ(r.count, 2);
}

TEST_F(ActionPackets, OwnPetReactsToAQuarterOfTheAttacks) {
  Place(800, 1002);  // the own pet
  g_session.m_petActorId = 800;
  for (auto& row : g_session.m_petReactions) row.fill(5);
  struct Case {
    int32_t roll;
    uint32_t target;
    bool reacts;
  };
  const Case cases[] = {{24, 10, true},
                        {25, 11, false},
                        {0, 11, false},  // same target again
                        {99, 12, false},
                        {124, 13, true}};
  for (const Case& c : cases) {
    mode_.m_handlerRand = [&] { return c.roll; };
    player_->m_state = 0;  // standing again (the last notice started an attack)
    mode_.messages.clear();
    Pump(NotifyActPacket(Act(uint32_t(kOwnId), c.target, 50, 0)));
    // The pet's attack talk at its hunger level, then the table's entry 0.
    std::vector<intptr_t> emotions;
    for (const auto& m : mode_.messages)
      if (m.first == MM_REQ_PET_EMOTION) emotions.push_back(m.second);
    const std::vector<intptr_t> expected = {
        MakePetTalkId(g_session.m_petValueA, 1, GetPetHungerLevel(g_session.m_petFullness)), 5};
    EXPECT_EQ(emotions, c.reacts ? expected : std::vector<intptr_t>{}) << c.roll << " " << c.target;
  }
  EXPECT_EQ(player_->Of(OM_ACTION).size(), std::size(cases));
  g_session.m_petActorId = 0;
}

// A monster's attack line on a new target shows in its balloon, and in the chat only while
// neither switch hides other people's chat.
class MonsterAttackTalk : public StatePacketTest {
 protected:
  void WriteTalkTable(const datakit::XmlNode& table) {
    TempGameRoot root;
    root.Write("data/MonsterTalkTable.xml", table.ToXml());
    g_session.LoadTalkTables();
  }
  void TearDown() override {
    WriteTalkTable(datakit::XmlNode("enemy_monster_talk_table"));
    StatePacketTest::TearDown();
  }
};

TEST_F(MonsterAttackTalk, TheChatLineFollowsTheHideSwitchesTheBalloonDoesNot) {
  datakit::XmlNode table("enemy_monster_talk_table");
  table.Add("poring").Add("attack", "take this");
  g_session.FillClassNames();
  g_session.m_talkClassNames = &g_session;
  WriteTalkTable(table);
  RecordingActor* poring = Place(900, 1002);
  uint32_t target = 10;
  // The two switches as "/nm" and "/nm2" leave them: the actors' message switch at 0, command
  // 147's at 1.
  const struct {
    int32_t* word;
    int32_t hidden;
  } cases[] = {
      {nullptr, 0}, {&g_session.m_actorMsgSwitch, 0}, {&g_session.m_commandOptions[147], 1}};
  for (const auto& c : cases) {
    const bool hide = c.word != nullptr;
    SCOPED_TRACE(hide ? "hidden" : "shown");
    const int32_t kept = hide ? *c.word : 0;
    if (hide) *c.word = c.hidden;
    state_.chat.clear();
    const size_t balloons = poring->Of(OM_SHOW_BALLOON).size();
    poring->m_state = 0;
    NotifyActFields f;
    f.sourceId = 900;
    f.targetId = target++;
    f.damage = 5;
    f.count = 1;
    Feed(NotifyActPacket(f));
    EXPECT_EQ(poring->Of(OM_SHOW_BALLOON).size(), balloons + 1);
    const auto lines = state_.Lines();
    EXPECT_EQ(lines.size(), hide ? 0u : 1u);
    if (!hide && !lines.empty()) {
      EXPECT_EQ(lines[0].text, "take this");
      EXPECT_EQ(lines[0].colour, 0xfafafau);
    }
    if (hide) *c.word = kept;
  }
}

}  // namespace
}  // namespace qftest
