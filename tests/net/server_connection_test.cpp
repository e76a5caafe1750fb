// ServerConnection against the scripted loopback server: connecting, holding, the send delay,
// losses, reading up to a full receive buffer, raw reads, closing, buffer growth, framing errors and the cap
// on queued bytes.
#include "net/server_connection.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/byte_order.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_listener.h"
#include "support/scripted_server.h"

namespace {

using qftest::Bytes;
using qftest::Concat;
using qftest::FixedPacket;
using qftest::ScriptedServer;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = ScriptedServer::kWaitMs;

void Send(SocketConnection& c, const Bytes& b) { c.Send(static_cast<int>(b.size()), b.data()); }

// Polls until the receive buffer holds `size` bytes, waiting on the socket in between.
bool PollUntilReceived(SocketConnection& c, uint32_t size) {
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (c.GetReceiveBuffer().Size() < size) {
    if (!c.Poll() || Clock::now() >= deadline) return false;
    plat::net::WaitReady(c.GetSocket(), false, 10);
  }
  return true;
}

// Polls until the server has `total` bytes from the client.
bool PollUntilDelivered(SocketConnection& c, ScriptedServer& s, size_t total) {
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  for (;;) {
    c.Poll();
    if (s.WaitForBytes(total, 10)) return true;
    if (Clock::now() >= deadline) return false;
  }
}

// Polls until a poll reports the loss; returns how many polls that took (0: never).
int PollsUntilLoss(SocketConnection& c) {
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  for (int polls = 1; Clock::now() < deadline; ++polls) {
    if (!c.Poll()) return polls;
    if (c.IsOpen()) plat::net::WaitReady(c.GetSocket(), false, 10);
  }
  return 0;
}

// A connection to a scripted server that has accepted it.
struct Link {
  Link() { up = c.Connect(server.Address()) && server.Accept(); }
  ScriptedServer server;
  ServerConnection c;
  bool up = false;
};

const Bytes kA = FixedPacket(0x0064, 55, 'a');
const Bytes kB = FixedPacket(0x0087, 12, 'b');
const Bytes kC = FixedPacket(0x0089, 8, 'c');
const Bytes kD = FixedPacket(0x008C, 11, 'd');

// The server's accept queue is full, so the connection stays pending until the kernel retries it
// (about a second later): requests wait queued meanwhile and go out once it is up.
TEST(ServerConnection, ConnectReturnsBeforeTheConnectionIsUp) {
  ScriptedServer server(0);
  ServerConnection filler;
  ASSERT_TRUE(filler.Connect(server.Address()));
  ServerConnection c;
  ASSERT_TRUE(c.Connect(server.Address()));
  EXPECT_TRUE(c.IsOpen());
  Send(c, kA);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.Poll());
  EXPECT_EQ(c.GetSendBuffer().Size(), kA.size());
  ASSERT_TRUE(server.Accept());  // the filler
  ASSERT_TRUE(server.Accept());  // ours, once its retried attempt gets through
  ASSERT_TRUE(PollUntilDelivered(c, server, kA.size()));
  EXPECT_EQ(server.Received(), kA);
}

TEST(ServerConnection, HeldRequestsGoOutInOrderWhenHoldClears) {
  Link link;
  ASSERT_TRUE(link.up);
  ScriptedServer& server = link.server;
  ServerConnection& c = link.c;
  Send(c, kA);
  ASSERT_TRUE(PollUntilDelivered(c, server, kA.size()));
  c.SetHold(true);
  Send(c, kB);
  Send(c, kC);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.Poll());
  EXPECT_EQ(server.Drain(), kA.size());
  EXPECT_EQ(c.GetHoldBuffer().Size(), kB.size() + kC.size());
  c.SetHold(false);
  Send(c, kD);
  Bytes all = Concat({kA, kB, kC, kD});
  ASSERT_TRUE(PollUntilDelivered(c, server, all.size()));
  EXPECT_EQ(server.Received(), all);
}

// The deadline blocks sending up to and including its own millisecond, also across the clock's
// wrap; the first poll after it sends what was queued.
TEST(ServerConnection, SendDelayDeadline) {
  for (uint32_t start : {1000u, 0xFFFFFE00u}) {
    SCOPED_TRACE(start);
    plat::testing::FakeClock clock(start);
    Link link;
    ASSERT_TRUE(link.up);
    ScriptedServer& server = link.server;
    ServerConnection& c = link.c;
    c.SetSendDelayDeadline(start + 1000);
    Send(c, kA);
    for (uint32_t at : {start + 1u, start + 999u, start + 1000u}) {
      clock.Set(at);
      EXPECT_TRUE(c.Poll());
    }
    EXPECT_EQ(server.Drain(), 0u);
    EXPECT_EQ(c.GetSendBuffer().Size(), kA.size());
    clock.Set(start + 1001);
    ASSERT_TRUE(PollUntilDelivered(c, server, kA.size()));
    // Once lapsed, the deadline no longer holds anything back, even when the clock comes round.
    clock.Set(start + 1000 - 0x80000000u);
    Send(c, kB);
    ASSERT_TRUE(PollUntilDelivered(c, server, kA.size() + kB.size()));
  }
}

// Whether the server closes or resets: one poll reports the loss, later polls report nothing,
// later sends are dropped, and the packet that had arrived can still be taken.
TEST(ServerConnection, ServerGoingAwayIsReportedOnce) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "close");
    Link link;
    ASSERT_TRUE(link.up);
    ScriptedServer& server = link.server;
    ServerConnection& c = link.c;
    ASSERT_TRUE(server.Send(kB));
    ASSERT_TRUE(PollUntilReceived(c, static_cast<uint32_t>(kB.size())));
    reset ? server.ResetClient() : server.CloseClient();
    EXPECT_GT(PollsUntilLoss(c), 0);
    EXPECT_FALSE(c.IsOpen());
    EXPECT_TRUE(c.Poll());
    EXPECT_TRUE(c.Poll());
    Send(c, kA);
    EXPECT_EQ(c.GetSendBuffer().Size(), 0u);
    uint8_t packet[2048];
    ASSERT_TRUE(c.GetPacket(packet, sizeof packet));
    EXPECT_EQ(ReadU16(packet), 0x0087);
  }
}

// A poll takes everything that arrived, up to a full receive buffer: the buffer never grows by
// receiving, and the rest comes with the next poll after the pump took packets out.
TEST(ServerConnection, ReceivesWhatArrivedUpToAFullBuffer) {
  Link link;
  ASSERT_TRUE(link.up);
  ScriptedServer& server = link.server;
  ServerConnection& c = link.c;
  constexpr uint32_t kFull = SocketConnection::kBufferCapacity;
  Bytes burst(50000);
  for (size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(server.Send(burst));
  EXPECT_TRUE(c.Poll());
  EXPECT_EQ(c.GetReceiveBuffer().Size(), kFull);
  EXPECT_TRUE(c.Poll());  // a full buffer takes nothing more
  EXPECT_EQ(c.GetReceiveBuffer().Size(), kFull);
  Bytes got(burst.size());
  ASSERT_EQ(c.ReadRaw(got.data(), 30000), 30000);
  EXPECT_TRUE(c.Poll());
  EXPECT_EQ(c.GetReceiveBuffer().Size(), burst.size() - 30000);
  EXPECT_EQ(c.GetReceiveBuffer().Capacity(), kFull);
  ASSERT_EQ(c.ReadRaw(got.data() + 30000, 20000), 20000);
  EXPECT_EQ(got, burst);
}

TEST(ServerConnection, ReadRawTakesExactlyTheLengthOrNothing) {
  Link link;
  ASSERT_TRUE(link.up);
  ScriptedServer& server = link.server;
  ServerConnection& c = link.c;
  ASSERT_TRUE(server.Send({1, 2, 3}));
  ASSERT_TRUE(PollUntilReceived(c, 3));
  uint8_t id[4] = {};
  EXPECT_EQ(c.ReadRaw(id, 4), 0);
  EXPECT_EQ(c.GetReceiveBuffer().Size(), 3u);
  ASSERT_TRUE(server.Send({4, 0x87, 0x00}));
  ASSERT_TRUE(PollUntilReceived(c, 6));
  ASSERT_EQ(c.ReadRaw(id, 4), 4);
  EXPECT_EQ(ReadU32(id), 0x04030201u);
  EXPECT_EQ(c.GetReceiveBuffer().Size(), 2u);
}

TEST(ServerConnection, CloseKeepsReceivedPackets) {
  Link link;
  ASSERT_TRUE(link.up);
  ScriptedServer& server = link.server;
  ServerConnection& c = link.c;
  ASSERT_TRUE(server.Send(Concat({kA, kB})));
  ASSERT_TRUE(PollUntilReceived(c, static_cast<uint32_t>(kA.size() + kB.size())));
  c.Close();
  EXPECT_FALSE(c.IsOpen());
  EXPECT_TRUE(server.WaitForClientClose());
  uint8_t packet[2048];
  ASSERT_TRUE(c.GetPacket(packet, sizeof packet));
  EXPECT_EQ(Bytes(packet, packet + kA.size()), kA);
  ASSERT_TRUE(c.GetPacket(packet, sizeof packet));
  EXPECT_EQ(Bytes(packet, packet + kB.size()), kB);
  EXPECT_FALSE(c.GetPacket(packet, sizeof packet));
}

// A refused attempt ends in a report (a failed Connect or a lost-connection poll), not in requests
// queued for ever.
TEST(ServerConnection, RefusedConnectionIsReported) {
  plat::testing::RefusingPort port;
  ServerAddress address{};
  std::snprintf(address.ip, sizeof address.ip, "127.0.0.1");
  address.port = port.Port();
  ServerConnection c;
  if (c.Connect(address)) {
    Send(c, kA);
    EXPECT_GT(PollsUntilLoss(c), 0);
  }
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(c.GetSendBuffer().Size(), 0u);
}

TEST(ServerConnection, ConnectOnAnOpenConnectionSendsHeldBytesAndClosesTheOldSocket) {
  ScriptedServer first, second;
  ServerConnection c;
  ASSERT_TRUE(c.Connect(first.Address()));
  ASSERT_TRUE(first.Accept());
  c.SetHold(true);
  Send(c, kA);
  ASSERT_TRUE(c.Connect(second.Address()));
  EXPECT_FALSE(c.IsHolding());
  EXPECT_TRUE(first.WaitForBytes(kA.size()));
  EXPECT_TRUE(first.WaitForClientClose());
  EXPECT_EQ(first.Received(), kA);
  ASSERT_TRUE(second.Accept());
  Send(c, kB);
  ASSERT_TRUE(PollUntilDelivered(c, second, kB.size()));
  EXPECT_EQ(second.Received(), kB);
}

TEST(ServerConnection, BurstsGrowTheBuffersWithoutLossAndResetShrinksThem) {
  Link link;
  ASSERT_TRUE(link.up);
  ScriptedServer& server = link.server;
  ServerConnection& c = link.c;
  c.SetHold(true);
  Bytes all;
  for (int i = 0; i < 2000; ++i) {
    Bytes p = FixedPacket(0x0064, 55, static_cast<uint8_t>(i));
    Send(c, p);
    all.insert(all.end(), p.begin(), p.end());
  }
  EXPECT_EQ(c.GetHoldBuffer().Size(), all.size());
  EXPECT_EQ(c.GetHoldBuffer().Capacity(), 4 * SocketConnection::kBufferCapacity);
  c.SetHold(false);
  EXPECT_GE(c.GetSendBuffer().Capacity(), 2 * SocketConnection::kBufferCapacity);
  ASSERT_TRUE(PollUntilDelivered(c, server, all.size()));
  EXPECT_EQ(server.Received(), all);
  c.ResetBuffers();
  EXPECT_EQ(c.GetHoldBuffer().Capacity(), SocketConnection::kBufferCapacity);
  EXPECT_EQ(c.GetSendBuffer().Capacity(), SocketConnection::kBufferCapacity);
  EXPECT_EQ(c.GetReceiveBuffer().Capacity(), SocketConnection::kBufferCapacity);
}

// A length that cannot be framed ends the connection: the rest of the refused packet is never
// framed as packets of its own, and the loss is reported once.
TEST(ServerConnection, UnframeableLengthEndsTheConnection) {
  for (uint16_t badLength : {2, 2049}) {
    SCOPED_TRACE(badLength);
    Link link;
    ASSERT_TRUE(link.up);
    ScriptedServer& server = link.server;
    ServerConnection& c = link.c;
    Bytes bad = {0x8D, 0x00, static_cast<uint8_t>(badLength), static_cast<uint8_t>(badLength >> 8)};
    // The refused packet's body holds what would frame as whole packets.
    ASSERT_TRUE(server.Send(Concat({bad, kB, kB})));
    ASSERT_TRUE(PollUntilReceived(c, static_cast<uint32_t>(bad.size() + 2 * kB.size())));
    uint8_t packet[2048];
    EXPECT_FALSE(c.GetPacket(packet, sizeof packet));
    EXPECT_FALSE(c.IsOpen());
    EXPECT_EQ(c.GetReceiveBuffer().Size(), 0u);
    EXPECT_FALSE(c.GetPacket(packet, sizeof packet));
    EXPECT_FALSE(c.Poll());
    EXPECT_TRUE(c.Poll());
    EXPECT_TRUE(server.WaitForClientClose());
  }
  // After a deliberate close the leftover bytes are dropped, with no loss to report.
  Link link;
  ASSERT_TRUE(link.up);
  ASSERT_TRUE(link.server.Send(Bytes{0x8D, 0x00, 2, 0}));
  ASSERT_TRUE(PollUntilReceived(link.c, 4));
  link.c.Close();
  uint8_t packet[2048];
  EXPECT_FALSE(link.c.GetPacket(packet, sizeof packet));
  EXPECT_EQ(link.c.GetReceiveBuffer().Size(), 0u);
  EXPECT_TRUE(link.c.Poll());
}

// A peer that stops reading cannot make the client queue without bound: past the cap the
// connection is lost, reported once, whether the bytes wait in the send or the hold buffer.
TEST(ServerConnection, AFullSendQueueEndsTheConnection) {
  const Bytes big = qftest::VariablePacket(0x00F3, Bytes(2000, 's'));
  for (bool hold : {true, false}) {
    SCOPED_TRACE(hold ? "held" : "peer not reading");
    Link link;
    ASSERT_TRUE(link.up);
    ServerConnection& c = link.c;
    c.SetHold(hold);
    size_t sent = 0;
    // The kernel's own buffers take a few megabytes before the queue fills.
    while (c.IsOpen() && sent < (64u << 20)) {
      Send(c, big);
      sent += big.size();
      EXPECT_LE(c.GetSendBuffer().Size() + c.GetHoldBuffer().Size(),
                SocketConnection::kMaxQueuedBytes);
    }
    EXPECT_FALSE(c.IsOpen());
    if (hold) {
      EXPECT_LE(sent, size_t{SocketConnection::kMaxQueuedBytes} + big.size());
    }
    EXPECT_EQ(c.GetSendBuffer().Size() + c.GetHoldBuffer().Size(), 0u);
    EXPECT_FALSE(c.Poll());
    EXPECT_TRUE(c.Poll());
  }
}

// A whole exchange with the server running its side on its own thread: the reply comes split
// around a stall, then the server closes early; the client frames the reply and sees the loss.
TEST(ServerConnection, ConversationWithAServerScript) {
  ScriptedServer server;
  const Bytes reply = qftest::VariablePacket(0x008D, Bytes(300, 'r'));
  server.RunScript([&](ScriptedServer& s) {
    if (!s.Accept() || !s.WaitForBytes(kC.size())) return;
    s.Send(Bytes(reply.begin(), reply.begin() + 3));
    s.Stall(20);
    s.Send(Bytes(reply.begin() + 3, reply.end()));
    s.CloseClient();
  });
  ServerConnection c;
  ASSERT_TRUE(c.Connect(server.Address()));
  Send(c, kC);
  uint8_t packet[2048];
  bool framed = false;
  int polls = 0;
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (c.IsOpen() && Clock::now() < deadline) {
    bool usable = c.Poll();
    ++polls;
    framed = framed || c.GetPacket(packet, sizeof packet);
    if (!usable) break;
    plat::net::WaitReady(c.GetSocket(), false, 10);
  }
  server.JoinScript();
  EXPECT_FALSE(c.IsOpen());
  ASSERT_TRUE(framed);
  EXPECT_EQ(Bytes(packet, packet + reply.size()), reply);
  EXPECT_EQ(server.Received(), kC);
  EXPECT_GE(polls, 2);
}

}  // namespace
