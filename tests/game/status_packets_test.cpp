// Status values through the pump: the weight crossings both ways (a limit under 1 counted as 1),
// ids outside the table, status id 60, the manner notice, the refused stat raise, the unchanged
// speed and the level-up effects.
#include <gtest/gtest.h>

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "game/packet_handler_fixture.h"
#include "game/requests/request_messages.h"
#include "platform/settings.h"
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
  // Good manners again: the persistent emotion goes.
  Value(4, 0);
  EXPECT_EQ(status_.lines.back(), GetMsgStr(665));
  EXPECT_EQ(player_->Of(OM_PERSISTENT_EMOTION_OFF).size(), 1u);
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

// The own pet in sight worries when the hit points fall below a quarter (half the times) and
// cheers a base level: each time its talk of the event, then its reaction table's entry.
TEST_F(StatusPackets, ThePetReactsToLowHitPointsAndALevelUp) {
  PlaceActor(9900, 1002);
  g_session.m_petActorId = 9900;
  for (auto& row : g_session.m_petReactions) row = {10, 11, 12, 13, 14, 15, 16};
  const int32_t hunger = GetPetHungerLevel(g_session.m_petFullness);
  const auto emotions = [&] {
    std::vector<intptr_t> e;
    for (const auto& m : status_.messages)
      if (m.first == MM_REQ_PET_EMOTION) e.push_back(m.second);
    status_.messages.clear();
    return e;
  };
  struct Case {
    int32_t before, after, roll;
    bool reacts;
  };
  const Case cases[] = {{30, 20, 49, true}, {30, 20, 50, false}, {24, 10, 0, false},
                        {30, 25, 0, false}};
  g_session.m_maxHp = 100;
  for (const Case& c : cases) {
    g_session.m_hp = c.before;
    status_.m_handlerRand = [&] { return c.roll; };
    status_.messages.clear();
    Value(5, c.after);
    const std::vector<intptr_t> want = {MakePetTalkId(g_session.m_petValueA, 2, hunger), 11};
    EXPECT_EQ(emotions(), c.reacts ? want : std::vector<intptr_t>{}) << c.before << " " << c.after;
  }
  Value(11, 7);
  EXPECT_EQ(emotions(),
            (std::vector<intptr_t>{MakePetTalkId(g_session.m_petValueA, 6, hunger), 15}));
  g_session.m_petActorId = 0;
  for (auto& row : g_session.m_petReactions) row.fill(0);
}

// An administrator of kind 2 sees each experience gain with the number of such gains the level
// still needs; others see nothing.
TEST_F(StatusPackets, AdministratorsSeeTheirExperienceGains) {
  plat::SettingsStore store;
  plat::UseSettingsStore(&store);
  const auto savedService = g_clientInfo.m_serviceType;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_session.m_nextBaseExp = 1000;
  g_session.m_baseExp = 100;
  status_.lines.clear();
  connection_.Feed(PacketBuilder(0x00b1, 8).U16(2, 1).U32(4, 150).Build());
  status_.PollPackets();
  EXPECT_TRUE(status_.lines.empty());
  plat::SettingsKey::Create(kDeploymentKey)
      ->SetString("AdminAccountKinds", std::to_string(kOwnId) + ":2");
  connection_.Feed(PacketBuilder(0x00b1, 8).U16(2, 1).U32(4, 200).Build());
  status_.PollPackets();
  EXPECT_EQ(status_.lines, std::vector<std::string>{"50 : 200/1000 More : 17"});
  EXPECT_EQ(g_session.m_baseExp, 200);
  // The same value again: no line.
  connection_.Feed(PacketBuilder(0x00b1, 8).U16(2, 1).U32(4, 200).Build());
  status_.PollPackets();
  EXPECT_EQ(status_.lines.size(), 1u);
  g_clientInfo.m_serviceType = savedService;
  plat::UseSettingsStore(nullptr);
}

}  // namespace
}  // namespace qftest
