// GameMode's request helpers: filler bytes, the throttled time request and the name requests, as
// the scripted server receives them.
#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_order.h"
#include "game/game_mode.h"
#include "net/server_connection.h"
#include "platform/testing/fake_clock.h"
#include "support/scripted_server.h"

namespace {

using qftest::Bytes;
using qftest::ScriptedServer;

TEST(MakePadding, DigitsOfTheClock) {
  struct Case {
    uint32_t clock;
    int n;
    const char* bytes;  // expected bytes; the terminating zero of the literal is the last byte
    size_t written;
  };
  const Case cases[] = {
      {0xA000, 5, "005a", 5},      // v = A500
      {0xA000, 9, "050a0000", 9},  // v = A050, the lowest digit repeated
      {0xA000, 0, "00a", 4},       // 0 means 4; v = AA00
      {0xA000, 1, "", 1},          // a single zero byte
      {0xA000, 2, "0", 2},         // v = 8800
      {0xFFFFFFFF, 33, "00000008000000000000000000000000", 33},  // shift 1: v = 80000000
      {0x12345678, 4, "f13", 4},                                 // v = 1317131F
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.clock << " n=" << c.n);
    plat::testing::FakeClock clock(c.clock);
    uint8_t out[64];
    std::memset(out, 0xCC, sizeof out);
    EXPECT_EQ(GameMode::MakePadding(out, c.n), out);
    EXPECT_EQ(std::memcmp(out, c.bytes, c.written), 0);
    EXPECT_EQ(out[c.written - 1], 0);
    EXPECT_EQ(out[c.written], 0xCC) << "wrote past the filler";
  }
}

// Requests from a game mode reach the scripted server through the single connection.
class GameModeRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
    ASSERT_TRUE(server.Accept());
  }
  void TearDown() override {
    GetServerConnection()->Close();
    GetServerConnection()->ResetBuffers();
  }
  // Every request sent since the last call: a marker packet goes out behind them, so that all of
  // them have arrived once the marker has.
  std::vector<Bytes> Sent() {
    const Bytes marker = qftest::FixedPacket(0x0187, 6, 0x5A);
    GetServerConnection()->Send(static_cast<int>(marker.size()), marker.data());
    for (;;) {
      std::vector<Bytes> packets = server.ReceivedPackets();
      if (!packets.empty() && packets.back() == marker) {
        packets.pop_back();
        server.ClearReceived();
        return packets;
      }
      if (!server.WaitForBytes(server.Received().size() + 1)) {
        ADD_FAILURE() << "the marker did not arrive";
        return {};
      }
    }
  }
  std::vector<uint16_t> SentIds() {
    std::vector<uint16_t> ids;
    for (const Bytes& p : Sent()) ids.push_back(ReadU16(p.data()));
    return ids;
  }

  plat::testing::FakeClock clock{0xA000};
  ScriptedServer server;
  GameMode mode;
};

TEST_F(GameModeRequests, TimeRequestLayoutAndTwelveSecondThrottle) {
  mode.m_timeReplyReceived = true;
  mode.RequestTime(true);
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 8u);
  EXPECT_EQ(ReadU16(sent[0].data()), 0x0089);
  EXPECT_EQ(sent[0][2], '0');  // MakePadding(2) at A000: v = 8800
  EXPECT_EQ(sent[0][3], 0);
  EXPECT_EQ(ReadU32(sent[0].data() + 4), 0xA000u);
  EXPECT_FALSE(mode.m_timeReplyReceived);

  struct Step {
    uint32_t at;
    bool sent;
  };
  // 12000 ms after the last request is still too soon.
  const Step steps[] = {{0xA000 + 12000, false},
                        {0xA000 + 12001, true},
                        {0xA000 + 24001, false},
                        {0xA000 + 24002, true},
                        {0xA000 + 24002 + 5000, false}};
  for (const Step& step : steps) {
    clock.Set(step.at);
    mode.RequestTime(false);
    EXPECT_EQ(Sent().size(), step.sent ? 1u : 0u) << std::hex << step.at;
  }
  // Across the clock's wrap the interval counts from the last request.
  mode.m_lastTimeReq = 0xFFFFF000u;
  clock.Set(0x100);
  mode.RequestTime(false);
  EXPECT_TRUE(Sent().empty());
  mode.m_lastTimeReq = 0xFFFF0000u;
  mode.RequestTime(false);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(GameModeRequests, ActorNameIsAskedOnceAndServedFromTheCache) {
  mode.m_markedIds = {7, 1001, 9, 1001};
  const ActorNameInfo& first = mode.GetActorName(1001);
  for (const std::string& t : first.texts) EXPECT_EQ(t, "");
  clock.Advance(100);
  const ActorNameInfo& second = mode.GetActorName(1001);
  EXPECT_EQ(&second, &mode.m_actorNameCache.at(1001));
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 11u);
  EXPECT_EQ(ReadU16(sent[0].data()), 0x008C);
  EXPECT_EQ(sent[0][6], 0);  // the filler's last byte
  EXPECT_EQ(ReadU32(sent[0].data() + 7), 1001u);
  EXPECT_EQ(mode.m_markedIds, (std::vector<uint32_t>{7, 9, 1001}));

  mode.m_actorNameCache[1001].texts[0] = "Poring";
  EXPECT_EQ(mode.GetActorName(1001).texts[0], "Poring");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(mode.GetActorName(0).texts[0], "");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GameModeRequests, ActorNameRequestsAreThrottledUntilCleared) {
  mode.RequestActorName(5);
  clock.Advance(2499);
  mode.RequestActorName(5);
  EXPECT_EQ(SentIds().size(), 1u);
  clock.Advance(1);
  mode.RequestActorName(5);
  EXPECT_EQ(SentIds().size(), 1u);
  mode.ClearActorNameRequest(5);
  mode.RequestActorName(5);
  EXPECT_EQ(SentIds().size(), 1u);
  EXPECT_TRUE(mode.m_actorNameRequests.count(5));
}

TEST_F(GameModeRequests, CharacterNameIsAskedEveryTwoAndAHalfSecondsUntilItArrives) {
  int requests = 0;
  for (uint32_t t = 0; t < 6000; t += 16) {
    clock.Set(0xA000 + t);
    EXPECT_EQ(mode.GetCharNameById(150000), "");
    for (const Bytes& p : Sent()) {
      ASSERT_EQ(p.size(), 15u);
      EXPECT_EQ(ReadU16(p.data()), 0x00A2);
      EXPECT_EQ(p[10], 0);
      EXPECT_EQ(ReadU32(p.data() + 11), 150000u);
      ++requests;
    }
  }
  EXPECT_EQ(requests, 3);  // at 0, about 2500 and about 5000 ms
  EXPECT_TRUE(mode.m_charNameCache.empty());

  mode.m_charNameCache[150000] = "Smith";
  mode.ClearCharNameRequest(150000);
  EXPECT_EQ(mode.GetCharNameById(150000), "Smith");
  EXPECT_EQ(mode.GetCharNameById(0), "");
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(mode.m_charNameRequests.empty());
}

}  // namespace
