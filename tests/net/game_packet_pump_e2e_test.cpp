// The packet pump end to end, in process: the real ServerConnection against the scripted loopback
// server, a recorded mixed stream in uneven chunks and a hostile script. The pump's counts must
// match what was sent and the loss must be reported once; an unknown id keeps the player's
// requests.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "login/login_mode.h"
#include "platform/testing/fake_clock.h"
#include "support/game_packet_writer.h"
#include "support/recording_game_mode.h"
#include "support/scripted_server.h"

namespace {

using qftest::Bytes;
using qftest::Concat;
using qftest::ScriptedServer;
using SteadyClock = std::chrono::steady_clock;

class PumpEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    m_savedServiceType = g_clientInfo.m_serviceType;
    g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
    g_expectAccountId = 0;
    g_modeMgr.m_curMode = &mode;
    mode.SetConnection(&connection);
    ASSERT_TRUE(connection.Connect(server.Address()));
  }
  void TearDown() override {
    server.JoinScript();
    g_modeMgr.m_curMode = nullptr;
    g_clientInfo.m_serviceType = m_savedServiceType;
  }
  // Frames until the loss was reported (that frame still takes what was buffered), or the wait
  // ends.
  void PumpUntilLost() {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ScriptedServer::kWaitMs);
    while (SteadyClock::now() < deadline) {
      mode.PollPackets();
      if (mode.disconnects > 0) break;
      if (connection.IsOpen()) plat::net::WaitReady(connection.GetSocket(), false, 5);
    }
  }
  // Frames until the client has taken every byte the server sent so far.
  void PumpUntilDrained() {
    for (int i = 0; i < 50; ++i) {
      mode.PollPackets();
      if (!connection.IsOpen()) return;
      if (plat::net::WaitReady(connection.GetSocket(), false, 0) != plat::net::Readiness::kReady &&
          connection.GetReceiveBuffer().Size() < 2)
        return;
    }
  }

  ScriptedServer server;
  qftest::FedConnection connection;  // fed by its socket only here
  qftest::RecordingGameMode mode;

 private:
  int32_t m_savedServiceType = 0;
};

// A recorded stream of mixed packets in chunks of 1 to 3000 bytes, ending in an orderly close:
// every packet is counted as the stream says, and the loss comes once, after the last packet.
TEST_F(PumpEndToEnd, RecordedMixedStream) {
  PacketPumpStats expected;
  const Bytes stream = qftest::MixedGameStream(5000, 77, &expected);
  server.RunScript([&stream](ScriptedServer& s) {
    if (!s.Accept()) return;
    size_t at = 0;
    for (size_t n = 1; at < stream.size(); n = n * 7 % 3001 + 1) {
      const size_t size = std::min(n, stream.size() - at);
      if (!s.Send(Bytes(stream.begin() + at, stream.begin() + at + size))) return;
      at += size;
    }
    s.CloseClient();
  });
  PumpUntilLost();
  EXPECT_EQ(mode.disconnects, 1);
  EXPECT_EQ(connection.GetReceiveBuffer().Size(), 0u);
  EXPECT_TRUE(mode.GetPacketStats() == expected);
  EXPECT_EQ(mode.GetPacketStats().Total(PacketOutcome::kUnknown), 0u);
  EXPECT_GT(mode.GetPacketStats().Total(PacketOutcome::kHandled), 1000u);
  mode.PollPackets();
  EXPECT_EQ(mode.disconnects, 1);
}

// A hostile server: packets cut short, unknown and high-bit ids, lengths the framing refuses, an
// oversized length, and a close in the middle of a packet. Nothing after a refused item in the
// same chunk is taken, the good packets around them are, and the loss is reported once.
TEST_F(PumpEndToEnd, HostileScript) {
  ASSERT_TRUE(server.Accept());
  const NotifyActFields act{1, 2, 3, 4, 5, 6, 7, 8, 9};
  auto good = [&act](uint32_t source) {
    NotifyActFields f = act;
    f.sourceId = source;
    return qftest::NotifyActPacket(f);
  };
  auto cut = [](Bytes p) {  // one byte short, its length field saying so
    p.pop_back();
    WriteU16(p.data() + 2, static_cast<uint16_t>(p.size()));
    return p;
  };
  const StandEntryFields stand = qftest::SampleStandEntry(5);
  const MoveEntryFields move = qftest::SampleMoveEntry(6);
  const ItemFallFields item{1, 2, 3, 4, 5, 6, 7, 8};

  // Short masked packets are dropped one by one; the stream goes on.
  ASSERT_TRUE(server.Send(Concat(
      {good(100), cut(qftest::StandEntry5Packet(0x0302, stand)),
       cut(qftest::StandEntry6Packet(0x0399, stand, 0)),
       cut(qftest::MoveEntry5Packet(0x02FB, move)), cut(qftest::MoveEntry6Packet(0x0370, move)),
       cut(qftest::ItemFallEntry2Packet(0x02F4, item)),
       cut(qftest::ItemFallEntry3Packet(0x03C4, item)), cut(qftest::NotifyAct3Packet(0x03F0, act)),
       cut(qftest::NoticeTextPacket(0x0411, "", 1, 2)), good(101)})));
  PumpUntilDrained();
  EXPECT_EQ(mode.events, (std::vector<std::string>{"act 100>2 6", "act 101>2 6"}));
  EXPECT_EQ(mode.GetPacketStats().Total(PacketOutcome::kShort), 8u);

  // Unknown and high-bit ids drop what came with them; what comes later is taken.
  for (uint16_t id : {0x0436, 0x8123, 0xFFFF, 0x0010}) {
    ASSERT_TRUE(server.Send(
        Concat({{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}, good(200)})));
    PumpUntilDrained();
    ASSERT_TRUE(server.Send(good(201)));
    PumpUntilDrained();
    EXPECT_EQ(mode.events.back(), "act 201>2 6") << id;
  }
  EXPECT_EQ(mode.GetPacketStats().Total(PacketOutcome::kUnknown), 4u);
  EXPECT_EQ(mode.GetPacketStats().Get(0x008A, PacketOutcome::kHandled), 6u);

  // Lengths the framing cannot take: nothing behind them in the same chunk is handled. (Whether
  // the connection survives them is the connection's rule; the server's sends may fail.)
  for (uint16_t length : {0, 1, 2, 3, 30000}) {
    Bytes refused = {0x0C, 0x04, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    refused.resize(std::max<size_t>(4, std::min<size_t>(length, 64)), 0);
    server.Send(Concat({refused, good(300)}));
    PumpUntilDrained();
  }
  for (const std::string& e : mode.events) EXPECT_NE(e, "act 300>2 6");

  // A close in the middle of a packet: the half is never handled, the loss comes once.
  const Bytes last = good(400);
  server.Send(Bytes(last.begin(), last.begin() + 7));
  server.CloseClient();
  PumpUntilLost();
  mode.PollPackets();
  EXPECT_EQ(mode.disconnects, 1);
  for (const std::string& e : mode.events) EXPECT_NE(e, "act 400>2 6");
}

// A server of a newer protocol answers a sit and sends, in the same segment, a 25-byte packet
// whose id the client does not list. What came with it is lost (its length is unknown), but the
// requests the player made stay queued and reach the server, in order, with the ones made after.
TEST_F(PumpEndToEnd, UnknownIdKeepsThePlayersRequests) {
  plat::testing::FakeClock clock(10000);
  ASSERT_TRUE(server.Accept());
  connection.SetSendDelayDeadline(clock.TimeMs() + 1000);  // the map server's first second
  Bytes sitRequest = qftest::FixedPacket(0x0190, 19, 0);  // the action request
  sitRequest[18] = 2;                                    // sit down
  connection.Send(static_cast<int>(sitRequest.size()), sitRequest.data());
  NotifyActFields sat{};
  sat.sourceId = 150000;
  sat.action = 2;
  Bytes newer = qftest::FixedPacket(0x0A00, 25, 0x5A);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(server.Send(Concat({qftest::NotifyActPacket(sat), newer})));
  PumpUntilDrained();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(mode.events, (std::vector<std::string>{"act 150000>0 0"}));
  EXPECT_NE(said.find("0x0a00"), std::string::npos) << said;
  EXPECT_EQ(mode.GetPacketStats().Get(0x0A00, PacketOutcome::kUnknown), 1u);
  EXPECT_EQ(connection.GetSendBuffer().Size(), sitRequest.size());

  clock.Advance(1001);
  Bytes stand = qftest::FixedPacket(0x0190, 19, 0);
  stand[18] = 3;  // stand up again
  connection.Send(static_cast<int>(stand.size()), stand.data());
  ASSERT_TRUE(server.WaitForBytes(sitRequest.size() + stand.size()));
  EXPECT_EQ(server.Received(), Concat({sitRequest, stand}));
  ASSERT_TRUE(server.Send(qftest::NotifyActPacket(sat)));
  PumpUntilDrained();
  EXPECT_EQ(mode.events.size(), 2u);  // the stream is in step again
}

}  // namespace
