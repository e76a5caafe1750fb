// GameMode::PollPackets on a connection fed by the test, with recording hooks: packets in order
// and a half left for later, the account-id wait, the default dropping what was received, ignored
// ids, every handler built, short decoded packets, and the hourly play-time notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/packets/packet_dispatch_table.h"
#include "login/login_mode.h"
#include "net/packet_length_table.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/game_packet_writer.h"
#include "support/recording_game_mode.h"
#include "support/scripted_server.h"

namespace {

using qftest::Bytes;
using qftest::Concat;
using qftest::FixedPacket;
using PumpEvents = std::vector<std::string>;

constexpr uint32_t kHourMs = 3600000;

class PumpTest : public testing::Test {
 protected:
  void SetUp() override {
    m_savedServiceType = g_clientInfo.m_serviceType;
    g_clientInfo.m_serviceType = SERVICE_KOREA + 1;  // no hourly notice unless a test asks
    g_expectAccountId = 0;
    g_lastPlayHourShown = 0;
    g_loginAcceptTime = clock.TimeMs();
    g_modeMgr.m_curMode = &mode;
    mode.SetConnection(&connection);
  }
  void TearDown() override {
    g_modeMgr.m_curMode = nullptr;
    g_clientInfo.m_serviceType = m_savedServiceType;
    g_expectAccountId = 0;
    g_lastPlayHourShown = 0;
  }
  uint32_t Received() const { return connection.GetReceiveBuffer().Size(); }
  uint32_t Count(uint16_t id, PacketOutcome outcome) const {
    return mode.GetPacketStats().Get(id, outcome);
  }

  plat::testing::FakeClock clock{5000};
  qftest::FedConnection connection;
  qftest::RecordingGameMode mode;

 private:
  int32_t m_savedServiceType = 0;
};

// A packet of `id` with the length the table gives it (a short body for variable ids).
Bytes TablePacket(uint16_t id, uint8_t fill) {
  return GetPacketLengthTable().IsVariable(id)
             ? qftest::VariablePacket(id, Bytes(5, fill))
             : FixedPacket(id, static_cast<size_t>(GetPacketLength(id)), fill);
}

const NotifyActFields kPumpAct{11, 22, 33, 44, 55, 66, 7, 8, 9};
Bytes ActPacket(uint32_t source) {
  NotifyActFields f = kPumpAct;
  f.sourceId = source;
  return qftest::NotifyActPacket(f);
}

// Complete packets are handled in the order of arrival; the half of the next stays buffered and
// is handled once the rest arrives.
TEST_F(PumpTest, WholePacketsInOrderAndTheHalfWaits) {
  const Bytes last = ActPacket(4);
  connection.Feed(
      Concat({ActPacket(1), ActPacket(2), ActPacket(3), Bytes(last.begin(), last.begin() + 10)}));
  mode.PollPackets();
  EXPECT_EQ(mode.events, (PumpEvents{"act 1>22 66", "act 2>22 66", "act 3>22 66"}));
  EXPECT_EQ(Received(), 10u);
  connection.Feed(Bytes(last.begin() + 10, last.end()));
  mode.PollPackets();
  EXPECT_EQ(mode.events.back(), "act 4>22 66");
  EXPECT_EQ(Received(), 0u);
  EXPECT_EQ(Count(0x008A, PacketOutcome::kHandled), 4u);
}

// While the account id is awaited nothing is taken until its four bytes are there; the packets
// behind them wait for the next frame.
TEST_F(PumpTest, AccountIdWait) {
  g_expectAccountId = 1;
  connection.Feed({0x01, 0x02, 0x03});
  mode.PollPackets();
  EXPECT_EQ(Received(), 3u);
  EXPECT_EQ(g_expectAccountId, 1);
  connection.Feed(Concat({{0x04}, ActPacket(1), ActPacket(2)}));
  mode.PollPackets();
  EXPECT_EQ(g_expectAccountId, 0);
  EXPECT_TRUE(mode.events.empty());
  EXPECT_EQ(Received(), 2u * 29u);
  mode.PollPackets();
  EXPECT_EQ(mode.events, (PumpEvents{"act 1>22 66", "act 2>22 66"}));
}

// An id the game mode has no case for (a login reply, an id below the table, one with the high bit
// set) drops what was received, which can no longer be framed, but not the requests queued for the
// server; the drop is counted, the id named once on stderr, and the stream takes up afresh.
TEST_F(PumpTest, DefaultDropsTheReceivedBytesAndKeepsTheRequests) {
  for (uint16_t id : {0x0074, 0x0064, 0x8000, 0xFFFF, 0x0436, 0x0072}) {
    SCOPED_TRACE(id);
    qftest::ScriptedServer server;
    qftest::FedConnection linked;
    ASSERT_TRUE(linked.Connect(server.Address()));
    ASSERT_TRUE(server.Accept());
    linked.SetHold(true);
    const Bytes request = FixedPacket(0x0089, 8);
    linked.Send(static_cast<int>(request.size()), request.data());
    ASSERT_EQ(linked.GetHoldBuffer().Size(), request.size());
    qftest::RecordingGameMode m;
    m.SetConnection(&linked);
    linked.Feed(Concat({ActPacket(1), TablePacket(id, 0), ActPacket(2)}));
    testing::internal::CaptureStderr();
    m.PollPackets();
    linked.Feed(Concat({TablePacket(id, 0), ActPacket(3)}));
    m.PollPackets();
    const std::string said = testing::internal::GetCapturedStderr();
    char name[16];
    std::snprintf(name, sizeof name, "0x%04x", unsigned(id));
    EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(m.events, (PumpEvents{"act 1>22 66"}));
    EXPECT_EQ(linked.GetReceiveBuffer().Size(), 0u);
    EXPECT_EQ(linked.GetHoldBuffer().Size(), request.size());
    EXPECT_EQ(m.GetPacketStats().Get(id, PacketOutcome::kUnknown), 2u);
    linked.Feed(ActPacket(4));
    m.PollPackets();
    EXPECT_EQ(m.events.back(), "act 4>22 66");
    linked.SetHold(false);
    EXPECT_TRUE(server.WaitForBytes(request.size()));
    EXPECT_EQ(server.Received(), request);
  }
}

// Ignored ids are consumed by their table length and change nothing.
TEST_F(PumpTest, IgnoredIdsAreConsumed) {
  Bytes stream;
  const uint16_t ignored[] = {0x0075, 0x0076, 0x0077, 0x007a, 0x0083, 0x0084, 0x0187};
  for (uint16_t id : ignored) {
    const Bytes p = TablePacket(id, 0xEE);
    stream.insert(stream.end(), p.begin(), p.end());
  }
  const Bytes tail = ActPacket(9);
  stream.insert(stream.end(), tail.begin(), tail.end());
  mode.m_contactLock = 1;
  connection.Feed(stream);
  mode.PollPackets();
  EXPECT_EQ(mode.events, (PumpEvents{"act 9>22 66"}));
  EXPECT_EQ(mode.m_contactLock, 1);
  for (uint16_t id : ignored) EXPECT_EQ(Count(id, PacketOutcome::kIgnored), 1u) << id;
  EXPECT_EQ(mode.GetPacketStats().Total(PacketOutcome::kUnknown), 0u);
}

// Every handler row of the table has its handler built: no id is left counted and skipped.
TEST_F(PumpTest, EveryHandlerIsBuilt) {
  for (int32_t i = 0; i < kDispatchEntryCount; ++i) {
    const PacketDispatchEntry& e = GetPacketDispatchEntry(i);
    if (e.kind == PacketCase::kHandler || e.kind == PacketCase::kSharedHandler)
      EXPECT_TRUE(IsPacketHandlerBuilt(e.slot)) << std::hex << kFirstDispatchId + i;
  }
}

// The cases decoded in the pump, one packet each, in order.
TEST_F(PumpTest, DecodedCasesReachTheirHooks) {
  const StandEntryFields stand = qftest::SampleStandEntry(700);
  StandEntryFields stand6 = stand;
  stand6.extra = 12;
  const MoveEntryFields move = qftest::SampleMoveEntry(800);
  MoveEntryFields move5 = move;
  move5.font = 0;
  const ItemFallFields item{900, 501, 1, 10, 20, 3, 4, 2};
  const uint8_t walk[6] = {0x12, 0x9C, 0x47, 0xD2, 0x61, 0x5A};
  mode.m_contactLock = 1;
  connection.Feed(Concat({
      qftest::StandEntry5Packet(0x0304, stand),  // written out in the pump's case
      qftest::StandEntry5Packet(0x0301, stand),  // the family's decoder: the same
      qftest::StandEntry6Packet(0x038A, stand6, 0),
      qftest::MoveEntry5Packet(0x02FC, move5),
      qftest::MoveEntry6Packet(0x0360, move),
      qftest::ItemFallEntry2Packet(0x02F9, item),
      qftest::ItemFallEntry3Packet(0x03B3, item),
      qftest::NotifyAct2Packet(kPumpAct),
      qftest::NotifyAct3Packet(0x040B, kPumpAct),
      qftest::ActorMovePacket(1234, walk, 60000),
      qftest::NoticeTextPacket(0x0420, "hello", 14, 0x00FF8040),
      FixedPacket(0x0093, 2),
  }));
  mode.PollPackets();
  EXPECT_EQ(mode.events, (PumpEvents{"stand5 700", "stand5 700", "stand6 700", "move5 800",
                                     "move6 800", "item 900", "item 900", "act 11>22 66",
                                     "act 11>22 66", "walk 1234 74,452>500,609", "notice 5"}));
  ASSERT_EQ(mode.standEntries.size(), 3u);
  EXPECT_EQ(mode.standEntries[0], stand);
  EXPECT_EQ(mode.standEntries[1], stand);
  EXPECT_EQ(mode.standEntries[2], stand6);
  EXPECT_EQ(mode.moveEntries[0], move5);
  EXPECT_EQ(mode.moveEntries[1], move);
  EXPECT_EQ(mode.items[0], item);
  EXPECT_EQ(mode.items[1], item);
  EXPECT_EQ(mode.actions[0], kPumpAct);
  EXPECT_EQ(mode.actions[1], kPumpAct);
  EXPECT_EQ(mode.m_contactLock, 0);
  EXPECT_EQ(mode.GetPacketStats().Total(PacketOutcome::kHandled), 12u);
}

// The sixth standing layout's shared constant comes from the deployment settings.
TEST_F(PumpTest, StandEntry6MaskByteIsADeploymentSetting) {
  const StandEntryFields stand = qftest::SampleStandEntry(4242);
  {
    auto key = plat::SettingsKey::Create(kDeploymentKey);
    ASSERT_TRUE(key.has_value());
    key->SetDword("StandEntry6MaskByte", 0x3C);
  }
  mode.LoadPumpSettings();
  connection.Feed(Concat({qftest::StandEntry6Packet(0x0390, stand, 0x3C),
                          qftest::StandEntry6Packet(0x0390, stand, 0)}));
  mode.PollPackets();
  ASSERT_EQ(mode.standEntries.size(), 2u);
  EXPECT_EQ(mode.standEntries[0].actorId, 4242u);
  EXPECT_NE(mode.standEntries[1].actorId, 4242u);
  {
    auto key = plat::SettingsKey::Open(kDeploymentKey);
    key->SetDword("StandEntry6MaskByte", 0);
  }
  mode.LoadPumpSettings();
}

// A walk for an actor out of sight is used for the clock alone: the hook gets it, nothing else
// happens, and the session's server time follows the tick.
TEST_F(PumpTest, ActorMoveSyncsTheClock) {
  g_session.SetServerTime(0);
  const uint32_t before = g_session.GetServerTime();
  const uint8_t walk[6] = {};
  qftest::FedConnection plain;
  GameMode base;  // the hooks' default bodies: no world yet
  base.SetConnection(&plain);
  plain.Feed(qftest::ActorMovePacket(99, walk, 50000));
  base.PollPackets();
  EXPECT_EQ(g_session.GetServerTime() - before, 50000u);
  EXPECT_EQ(base.GetPacketStats().Get(0x0086, PacketOutcome::kHandled), 1u);
}

// A decoded packet shorter than its layout is dropped and counted; the framing is intact, so the
// stream goes on with the next packet and nothing is reset.
TEST_F(PumpTest, ShortDecodedPacketsAreDroppedAndTheStreamGoesOn) {
  const StandEntryFields stand = qftest::SampleStandEntry(1);
  const MoveEntryFields move = qftest::SampleMoveEntry(2);
  const ItemFallFields item{1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes whole[] = {
      qftest::StandEntry5Packet(0x0301, stand),   qftest::StandEntry6Packet(0x0389, stand, 0),
      qftest::MoveEntry5Packet(0x02FA, move),     qftest::MoveEntry6Packet(0x035F, move),
      qftest::ItemFallEntry2Packet(0x02F3, item), qftest::ItemFallEntry3Packet(0x03B3, item),
      qftest::NotifyAct3Packet(0x03E2, kPumpAct), qftest::NoticeTextPacket(0x040C, "", 1, 2)};
  for (const Bytes& p : whole) {
    const uint16_t id = ReadU16(p.data());
    SCOPED_TRACE(id);
    Bytes cut(p.begin(), p.end() - 1);
    WriteU16(cut.data() + 2, static_cast<uint16_t>(cut.size()));
    mode.events.clear();
    connection.Feed(Concat({cut, ActPacket(3)}));
    mode.PollPackets();
    EXPECT_EQ(mode.events, (PumpEvents{"act 3>22 66"}));
    EXPECT_EQ(Count(id, PacketOutcome::kShort), 1u);
  }
  // A notice whose length is below its header (it frames as that length) is short too.
  mode.events.clear();
  connection.Feed(Concat({qftest::VariablePacket(0x040D, {}), ActPacket(4)}));
  mode.PollPackets();
  EXPECT_EQ(mode.events, (PumpEvents{"act 4>22 66"}));
  EXPECT_EQ(Count(0x040D, PacketOutcome::kShort), 1u);
}

// The notice text keeps its zero bytes; what is shown ends at the first, is cut at '#' up to a
// following ':', and takes the colour with red and blue exchanged.
TEST_F(PumpTest, NoticeTextShownText) {
  struct Case {
    std::string sent;
    std::string shown;
  };
  const Case cases[] = {{"plain", "plain"},
                        {"name#tag:hello", "name:hello"},
                        {"cut#here", "cut"},
                        {std::string("ab\0cd", 5), "ab"},
                        {"", ""}};
  for (const Case& c : cases) {
    connection.Feed(qftest::NoticeTextPacket(0x040C, c.sent, 13, 0x00112233));
    mode.PollPackets();
    ASSERT_FALSE(mode.noticeBoxes.empty());
    EXPECT_EQ(mode.noticeTexts.back(), c.sent);
    EXPECT_EQ(mode.noticeBoxes.back().text, c.shown);
    EXPECT_EQ(mode.noticeBoxes.back().textColour, 0x00332211u);
    EXPECT_EQ(mode.noticeBoxes.back().fontHeight, 13);
    EXPECT_EQ(mode.m_noticeBalloonTime, clock.TimeMs());
  }
}

// The hourly notice: none before the first whole hour, "1" at 60 minutes (once), the advice to
// rest from the third hour, never outside the Korean service; the clock difference is unsigned.
TEST_F(PumpTest, HourlyPlayTimeNotice) {
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_loginAcceptTime = 0xFFFFF000u;  // the clock wraps during the session
  clock.Set(g_loginAcceptTime + kHourMs - 1000);
  mode.PollPackets();
  EXPECT_TRUE(mode.noticeBoxes.empty());
  clock.Set(g_loginAcceptTime + kHourMs);
  mode.PollPackets();
  mode.PollPackets();
  ASSERT_EQ(mode.noticeBoxes.size(), 1u);
  EXPECT_EQ(mode.noticeBoxes[0].text, std::string(Korean("1 시간이 경과했습니다.")));
  EXPECT_EQ(mode.noticeBoxes[0].textColour, 0x62B0FFu);
  EXPECT_EQ(mode.noticeBoxes[0].outlineColour, 0u);
  EXPECT_EQ(mode.noticeBoxes[0].lineLength, 72);
  EXPECT_FALSE(mode.noticeBoxes[0].fontHeight.has_value());  // the box keeps its own
  EXPECT_EQ(mode.m_noticeBalloonTime, g_loginAcceptTime + kHourMs);
  EXPECT_EQ(g_lastPlayHourShown, 1);
  clock.Set(g_loginAcceptTime + 3 * kHourMs);
  mode.PollPackets();
  ASSERT_EQ(mode.noticeBoxes.size(), 2u);
  EXPECT_EQ(mode.noticeBoxes[1].text,
            std::string(Korean("3 시간이 경과했습니다. 잠시 쉬었다 하시기 바랍니다.")));

  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  clock.Set(g_loginAcceptTime + 5 * kHourMs);
  mode.PollPackets();
  EXPECT_EQ(mode.noticeBoxes.size(), 2u);
  EXPECT_EQ(g_lastPlayHourShown, 3);
}

}  // namespace

namespace {

// A hook that runs frames of its own (as a modal box does) and with them a nested pump: the
// nested call takes the packets behind, and the outer one goes on where that left the stream.
class ReenteringGameMode : public qftest::RecordingGameMode {
 public:
  void OnNotifyAct(uint32_t sourceId, uint32_t targetId, uint32_t serverTick, int32_t attackMotion,
                   int32_t attackedMotion, int32_t damage, int16_t count, uint8_t action,
                   int32_t damage2) override {
    RecordingGameMode::OnNotifyAct(sourceId, targetId, serverTick, attackMotion, attackedMotion,
                                   damage, count, action, damage2);
    if (sourceId == 1) {
      events.push_back("nested");
      PollPackets();
      events.push_back("back");
    }
  }
};

TEST_F(PumpTest, AHandlerMayReenterThePump) {
  ReenteringGameMode m;
  m.SetConnection(&connection);
  connection.Feed(Concat({ActPacket(1), ActPacket(2), ActPacket(3)}));
  m.PollPackets();
  EXPECT_EQ(m.events, (PumpEvents{"act 1>22 66", "nested", "act 2>22 66", "act 3>22 66", "back"}));
  connection.Feed(ActPacket(4));
  m.PollPackets();
  EXPECT_EQ(m.events.back(), "act 4>22 66");
}

}  // namespace

namespace {

// The statistics dump: one line per id seen, in id order, with its five counts.
TEST(PacketPumpStats, DumpListsTheIdsSeen) {
  PacketPumpStats stats;
  stats.Count(0x8000, PacketOutcome::kUnknown);
  stats.Count(0x008A, PacketOutcome::kHandled);
  stats.Count(0x008A, PacketOutcome::kHandled);
  stats.Count(0x0010, PacketOutcome::kUnknown);
  stats.Count(0x0301, PacketOutcome::kShort);
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  stats.Dump(out);
  std::fclose(out);
  EXPECT_STREQ(text,
               "packet 0x0010: handled 0 unbuilt 0 ignored 0 short 0 unknown 1\n"
               "packet 0x008a: handled 2 unbuilt 0 ignored 0 short 0 unknown 0\n"
               "packet 0x0301: handled 0 unbuilt 0 ignored 0 short 1 unknown 0\n"
               "packet 0x8000: handled 0 unbuilt 0 ignored 0 short 0 unknown 1\n");
  std::free(text);
  EXPECT_EQ(stats.Total(PacketOutcome::kUnknown), 2u);
  stats.Clear();
  EXPECT_EQ(stats.Get(0x008A, PacketOutcome::kHandled), 0u);
}

}  // namespace
