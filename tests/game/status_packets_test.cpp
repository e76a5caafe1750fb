// Status values through the pump: the weight crossings both ways (a limit under 1 counted as 1),
// ids outside the table, status id 60, the manner notice, the refused stat raise, the unchanged
// speed and the level-up effects.
#include <gtest/gtest.h>

#include "game/packet_handler_fixture.h"
#include "session/tables/msg_string_table.h"
#include "support/packet_builder.h"

namespace qftest {
namespace {

class StatusMode : public RecordingGameMode {
 public:
  void SendChatMsg(int message, const std::string& text, uint32_t, int, intptr_t) override {
    if (message == UIMGR_CHATLINE) lines.push_back(text);
  }
  std::vector<std::string> lines;
};

class StatusPackets : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    status_.m_world = &world_;
    status_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &status_;
    GetActorServices().playWave = [](const char*, float, float, float, int, int, float) {};
  }
  void TearDown() override {
    status_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  void Value(uint16_t id, int32_t value) {
    connection_.Feed(PacketBuilder(0x00b0, 8).U16(2, id).I32(4, value).Build());
    status_.PollPackets();
  }
  StatusMode status_;
};

TEST_F(StatusPackets, WeightCrossingsBothWays) {
  struct Step {
    int32_t weight;  // in tenths, as sent
    std::vector<int32_t> msgs;
  };
  g_session.m_weight = 0;
  Value(25, 1000);  // a first limit of 100 only stores
  EXPECT_TRUE(status_.lines.empty());
  const Step steps[] = {
      {450, {}}, {550, {306}}, {950, {307}}, {920, {}}, {850, {309}}, {450, {308}}, {950, {306, 307}},
  };
  for (const Step& s : steps) {
    status_.lines.clear();
    Value(24, s.weight);
    std::vector<std::string> want;
    for (int32_t m : s.msgs) want.push_back(GetMsgStr(m));
    EXPECT_EQ(status_.lines, want) << s.weight;
  }
  // A higher limit lowers the share: 95 of 100, then of 300.
  status_.lines.clear();
  Value(25, 3000);
  EXPECT_EQ(status_.lines, (std::vector<std::string>{GetMsgStr(308), GetMsgStr(309)}));
  // A limit of 0 counts as 1: no division by zero.
  g_session.m_maxWeight = 0;
  Value(24, 10);
}

TEST_F(StatusPackets, IdsAndNotices) {
  status_.lines.clear();
  Value(60, -61);
  EXPECT_EQ(status_.lines, std::vector<std::string>{GetMsgStr(858)});
  status_.lines.clear();
  Value(60, -60);
  EXPECT_TRUE(status_.lines.empty());
  Value(4, -10);
  ASSERT_EQ(status_.lines.size(), 1u);
  EXPECT_EQ(status_.lines[0], GameMode::FillStatusMessage(GetMsgStr(664), 10));
  // The table's text is data: only its first %d is filled, nothing else is a directive.
  EXPECT_EQ(GameMode::FillStatusMessage("%d min %s %d", 10), "10 min %s %d");
  EXPECT_EQ(player_->Of(OM_EMOTION).size(), 1u);
  // Ids outside the table change nothing.
  const int32_t zeny = g_session.m_zeny;
  Value(19, 5);
  Value(31, 5);
  Value(1234, 5);
  EXPECT_EQ(g_session.m_zeny, zeny);
  Value(20, 777);
  EXPECT_EQ(g_session.m_zeny, 777);
}

TEST_F(StatusPackets, RefusedStatRaiseClearsOnlyThePendingFlag) {
  g_session.m_stats[0] = 9;
  status_.m_isStatusUpPending = 1;
  connection_.Feed(PacketBuilder(0x00bc, 6).U16(2, 13).U8(4, 0).U8(5, 50).Build());
  status_.PollPackets();
  EXPECT_EQ(g_session.m_stats[0], 9);
  EXPECT_EQ(status_.m_isStatusUpPending, 0);
  connection_.Feed(PacketBuilder(0x00bc, 6).U16(2, 13).U8(4, 1).U8(5, 50).Build());
  status_.PollPackets();
  EXPECT_EQ(g_session.m_stats[0], 50);
}

TEST_F(StatusPackets, LevelUpEffectsByJob) {
  struct Case {
    uint16_t id;
    int32_t job, value, effect;
  };
  const Case cases[] = {{11, 23, 10, 338}, {11, 4046, 10, 582}, {11, 7, 10, 371},
                        {55, 7, 51, 337},  {55, 7, 50, 158}};
  for (const Case& c : cases) {
    g_session.m_job = c.job;
    const size_t before = player_->m_effects.size();
    Value(c.id, c.value);
    ASSERT_EQ(player_->m_effects.size(), before + 1) << c.job;
    EXPECT_EQ(player_->EffectIds().back(), c.effect) << c.job;
  }
}

TEST_F(StatusPackets, UnchangedSpeedChangesNothing) {
  Value(0, 150);
  EXPECT_EQ(player_->m_moveSpeed, 150);
  player_->m_moveSpeed = 99;
  Value(0, 150);
  EXPECT_EQ(player_->m_moveSpeed, 99);
}

}  // namespace
}  // namespace qftest
