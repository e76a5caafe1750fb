// The login mode against three scripted servers on loopback: the whole flow from the login
// window to the map server's acceptance, its failures, and the clock-driven rules.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/crypto/password_cipher.h"
#include "core/mode_manager.h"
#include "datakit/login_packets.h"
#include "datakit/table_writer.h"
#include "login/character_info.h"
#include "login/login_mode.h"
#include "login/login_requests.h"
#include "net/server_connection.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_host_identity.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/scripted_server.h"
#include "support/temp_game_root.h"
#include "login/login_test_fixture.h"

namespace {

using qftest::Bytes;
using qftest::ScriptedServer;

// LogIn sends this text, the keyed test hashes it and ExpectNoPassword searches the traffic for
// it, so all three must use the same constant. It has static storage, so the pointer passed
// through SendMsg stays valid after LogIn returns.
constexpr char kPassword[] = "s3cret-pw";

// Records what the mode shows instead of showing it.
class TestLoginMode : public LoginMode {
 public:
  // Answers at once with `answer`, 1 by default, so no test blocks on a box. Message texts compare
  // as "m" plus the message id, for example "m267".
  int ShowMessage(const std::string& text, bool yesNo) override {
    (void)yesNo;
    messages.push_back(text);
    // Runs in step with `messages`: entry i tells whether the shared connection was still open
    // when text i was shown. A refusal that closed the connection before its box would leave false
    // here.
    openDuringBox.push_back(GetServerConnection()->IsOpen());
    return answer;
  }
  // Returns null, so the mode has to run through its states without a real window behind it.
  UIWindow* OpenWindow(int32_t id) override {
    windows.push_back(id);
    return nullptr;
  }
  void OpenWebPage(const std::string& url) override { pages.push_back(url); }
  // Notes the state before handing it to the real handler, which still does the connecting and
  // sending. The list therefore holds the states in the order they were entered.
  void OnChangeState(int32_t state) override {
    states.push_back(state);
    LoginMode::OnChangeState(state);
  }
  std::vector<std::string> messages;
  std::vector<bool> openDuringBox;
  std::vector<int32_t> windows;
  std::vector<std::string> pages;
  std::vector<int32_t> states;
  int answer = 1;
};

// Little-endian, as the packets carry numbers: 0x11223344 becomes 44 33 22 11.
Bytes W32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes W16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
// Pads with zeros up to `size` and cuts a longer text, so a field keeps its fixed width either
// way.
Bytes Text(const std::string& text, size_t size) {
  Bytes b(text.begin(), text.end());
  b.resize(size, 0);
  return b;
}

using datakit::LoginPacketWriter;

// Repeats one entry `servers` times, which lets a test ask for an empty list or more servers than
// the mode keeps. The address is loopback and the port comes from the caller, so choosing the
// server leads to the scripted character server. The value 0x2000001 returns in RunWholeFlow as
// the four bytes in front of the character list, and the 11 must end up as a male sex in the
// session.
Bytes AcceptLogin(uint16_t charPort, int servers = 1) {
  CharServerEntry entry;
  const uint8_t ip[4] = {127, 0, 0, 1};
  std::memcpy(entry.m_ip, ip, 4);
  entry.m_port = charPort;
  std::strcpy(entry.m_name, "Alpha");
  entry.m_userCount = 1200;
  entry.m_isNew = 1;
  return LoginPacketWriter::AcceptLogin(0x1111, 0x2000001, 0x2222, 11,
                                        std::vector<CharServerEntry>(servers, entry),
                                        "2026-12-17 04:00:00");
}

// Record i gets character id 500 + i, slot i and the name "Hero" plus i, so a test can tell which
// records were kept and in what order. `frontBytes` is handed to the writer to vary what stands
// before the records. The 100 is later expected as the mode's billing type.
Bytes CharList(int count, size_t frontBytes = 0) {
  std::vector<CharacterInfo> records(count);
  for (int i = 0; i < count; ++i) {
    records[i].m_charId = 500 + i;
    records[i].m_charNum = static_cast<uint8_t>(i);
    records[i].SetName(("Hero" + std::to_string(i)).c_str());
  }
  return LoginPacketWriter::CharList(records, 100, 0, 0, frontBytes);
}

Bytes NotifyZone(const std::string& map, uint16_t mapPort) {
  const uint8_t ip[4] = {127, 0, 0, 1};
  return LoginPacketWriter::NotifyZoneServer(500, map, ip, mapPort);
}

// Start position 100, 96 and direction 4 are the values RunWholeFlow looks for in the session
// after the acceptance.
Bytes AcceptEnter() { return LoginPacketWriter::AcceptEnter(777, 100, 96, 4); }

// Runs the mode against three loopback servers in one thread: a test sends a message or a reply,
// steps the mode, then looks at its state and at the bytes that arrived. A reply sets a pending
// state and the following Step enters it, hence the repeated pair of WaitPending and Step.
class LoginFlow : public logintest::LoginModeFixture<TestLoginMode> {
 public:
  void SetUp() override {
    LoginModeFixture::SetUp();
    // The account port is handed over as text in the global client info. The login reads it from
    // there, which is how the bad-port test can replace it.
    g_clientInfo.m_serverPort = std::to_string(account.Port());
  }

  // Sends `bytes` whole, byte by byte or coalesced with the next as `split` says.
  void Deliver(ScriptedServer& server, const Bytes& bytes, bool byteByByte) {
    if (!byteByByte) {
      ASSERT_TRUE(server.Send(bytes));
      return;
    }
    for (uint8_t b : bytes) {
      ASSERT_TRUE(server.Send(Bytes{b}));
      // Polling after each single byte makes the mode meet packets whose header or body is still
      // incomplete. It must wait for the rest without dropping or misreading what has come so far.
      mode.PollPackets();
    }
  }
  // Types the account and password by message, asks for the login and lets one Step carry out the
  // request. The accept comes after that Step, because the connection is made there. A failed
  // ASSERT leaves this helper but not the calling test, which goes on to its next line.
  void LogIn() {
    mode.SendMsg(MM_SET_ACCOUNT, reinterpret_cast<intptr_t>("player"), 0, 0);
    mode.SendMsg(MM_SET_PASSWORD, reinterpret_cast<intptr_t>(kPassword), 0, 0);
    mode.SendMsg(MM_REQ_LOGIN, 0, 0, 0);
    Step();
    ASSERT_TRUE(account.Accept());
  }
  // From the login window to the map server's acceptance.
  void RunWholeFlow(bool byteByByte) {
    LogIn();
    ASSERT_EQ(mode.m_subState, LOGINSTATE_CONNECT_ACCOUNT);
    ASSERT_TRUE(account.WaitForBytes(1));
    // With encryption on, the login takes one more round trip: the mode sends a bare 2-byte key
    // request, gets the key and then sends the digest login. That login has 47 bytes: 2 for the
    // id, 4 for the version, 24 for the account, 16 for the digest and 1 more. Received bytes add
    // up, so the second wait is for 2 + 47. Both waits step the mode, since it has to read the key
    // before it can answer.
    if (g_clientInfo.m_passwordEncrypt) {
      ASSERT_TRUE(StepUntil([&] { return account.Drain() >= 2; }));
      Deliver(account, qftest::VariablePacket(0x01dc, Bytes{'k', 'e', 'y'}), byteByByte);
      ASSERT_TRUE(StepUntil([&] { return account.Drain() >= 2 + 47; }));
    }
    Deliver(account, AcceptLogin(character.Port()), byteByByte);
    // Handling the reply sets the pending state; the Step below enters it. Selecting a server
    // before that Step would act while the mode is still in the account state.
    ASSERT_TRUE(WaitPending(LOGINSTATE_SELECT_SERVER));
    Step();
    EXPECT_EQ(mode.m_serverCount, 1);
    mode.SendMsg(MM_SELECT_SERVER, 0, 0, 0);
    Step();
    ASSERT_TRUE(character.Accept());
    // The enter request is 17 bytes: id 2, three 4-byte values, 2 zero bytes and the last byte.
    ASSERT_TRUE(character.WaitForBytes(17));
    // The character server first sends four raw bytes with no packet id, here the value 0x2000001
    // from AcceptLogin, and then the list. Sent as one block, they show that the mode takes off
    // exactly four bytes before it reads packets.
    Deliver(character, qftest::Concat({W32(0x2000001), CharList(2)}), byteByByte);
    ASSERT_TRUE(WaitPending(LOGINSTATE_SELECT_CHAR));
    Step();
    EXPECT_EQ(mode.m_charCount, 2);
    // The chosen slot travels in the global character info, not in the command itself, so it has
    // to be set before LC_SELECT_CHAR is sent.
    g_charInfo.m_charNum = 1;
    mode.SendMsg(MM_COMMAND, LC_SELECT_CHAR, 0, 0);
    Step();
    // The count goes on from the enter request: its 17 bytes plus the 3 of the selection, an id
    // and the slot.
    ASSERT_TRUE(character.WaitForBytes(17 + 3));
    Deliver(character, NotifyZone("demo.gat", map.Port()), byteByByte);
    ASSERT_TRUE(WaitPending(LOGINSTATE_CONNECT_MAP));
    Step();
    ASSERT_TRUE(map.Accept());
    // The map enter request has 26 bytes, and the count below must stay at 26 while the ping is
    // held back.
    ASSERT_TRUE(map.WaitForBytes(26));
    // Held until the map server accepts.
    LoginRequest ping;
    BuildPing(1, ping);
    ping.Send();
    mode.PollPackets();
    // Gives a ping that was wrongly let through time to arrive; without the pause, the check below
    // could pass simply because it looked too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(map.Drain(), 26u);
    // The acceptance and a further 6-byte packet go out as one block in both delivery modes, so
    // the second packet is likely to be in the receive buffer already when the mode ends.
    Deliver(map, qftest::Concat({AcceptEnter(), qftest::FixedPacket(0x0187, 6, 0x42)}), false);
    // The acceptance ends the mode by clearing its loop flag. A test that runs the flow again has
    // to set the flag back to 1 first.
    ASSERT_TRUE(StepUntil([&] { return mode.m_loopFlag == 0; }));
    // The server names the map "demo.gat"; the next mode is handed the same base name with ".rsw".
    EXPECT_STREQ(g_modeMgr.m_nextMapName, "demo.rsw");
    EXPECT_EQ(g_session.m_startX, 100);
    EXPECT_EQ(g_session.m_startY, 96);
    EXPECT_EQ(g_session.m_startDir, 4);
    // 32 is the 26 bytes of the enter request plus the 6 of the held ping.
    EXPECT_TRUE(map.WaitForBytes(32)) << "the held request goes out after the acceptance";
    // The packet behind the acceptance stays for the game mode.
    uint8_t rest[64];
    uint32_t length = 0;
    EXPECT_TRUE(GetServerConnection()->GetPacket(rest, sizeof rest, &length));
    EXPECT_EQ(ReadU16(rest), 0x0187);
    // Compares the complete list, so an extra, repeated or missing state fails. It holds for one
    // run, which is why a second run must begin with an empty list.
    EXPECT_EQ(mode.states, (std::vector<int32_t>{4, 6, 5, 7, 9, 12}));
  }
  // Builds the string from the byte range rather than from a C string, so the zeros that pad the
  // fields don't end the search early.
  void ExpectNoPassword(ScriptedServer& server) {
    const Bytes sent = server.Received();
    const std::string text(sent.begin(), sent.end());
    EXPECT_EQ(text.find(kPassword), std::string::npos);
  }

  ScriptedServer account, character, map;
};

TEST_F(LoginFlow, PlainLoginReachesTheGameWholeAndByteByByte) {
  for (bool byteByByte : {false, true}) {
    SCOPED_TRACE(byteByByte);
    // Both rounds share one mode. The state list and loop flag still hold the end of the first
    // round and would spoil the second.
    mode.states.clear();
    mode.m_loopFlag = 1;
    RunWholeFlow(byteByByte);
    const std::vector<Bytes> sent = account.ReceivedPackets();
    ASSERT_FALSE(sent.empty());
    datakit::LoginRequestFields fields;
    ASSERT_TRUE(datakit::ParseLoginRequest(sent[0].data(), sent[0].size(), fields));
    EXPECT_EQ(fields.id, PACKET_CA_LOGIN);
    EXPECT_EQ(fields.account, "player");
    EXPECT_EQ(fields.version, 20u);
    // Byte counts add up over a connection's packets, so leftovers from this round would satisfy
    // the next round's waits before anything new was sent.
    account.ClearReceived(), character.ClearReceived(), map.ClearReceived();
  }
}

TEST_F(LoginFlow, KeyedLoginSendsTheDigestNotThePassword) {
  // This flag makes RunWholeFlow play the key exchange as well.
  g_clientInfo.m_passwordEncrypt = 1;
  RunWholeFlow(false);
  const std::vector<Bytes> sent = account.ReceivedPackets();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(ReadU16(sent[0].data()), PACKET_CA_REQ_LOGIN_KEY);
  EXPECT_EQ(ReadU16(sent[1].data()), PACKET_CA_LOGIN_WITH_KEY);
  uint8_t digest[16];
  // Uses the 3 key bytes RunWholeFlow sent. The false puts the key before the password in the
  // hash.
  ComputeLoginDigest(kPassword, reinterpret_cast<const uint8_t*>("key"), 3, false, digest);
  // The digest begins at byte 30, after the id (2), the version (4) and the account (24).
  EXPECT_EQ(std::memcmp(sent[1].data() + 30, digest, 16), 0);
  ExpectNoPassword(account);
}

TEST_F(LoginFlow, ServiceZeroCipherLogin) {
  uint8_t key[16] = {1, 2, 3}, chain[16] = {4, 5, 6};
  // The cipher settings have to be in place before the login: without them the request can't be
  // built.
  SetPasswordCipherSettings(key, chain);
  // Stands in for the machine's own addresses, so the request doesn't depend on the host that runs
  // the test.
  plat::testing::FakeHostIdentity host;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  RunWholeFlow(false);
  const std::vector<Bytes> sent = account.ReceivedPackets();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(ReadU16(sent[0].data()), PACKET_CA_LOGIN2);
  ExpectNoPassword(account);
  EXPECT_EQ(mode.m_password[0], 0) << "the password is wiped once sent";
}

TEST_F(LoginFlow, FailuresShowTheirMessageAndEndAtTheLoginWindow) {
  // One failure each: `act` does something to the account server once the login has arrived, and
  // `message` is the first text expected. An empty message marks the case where the mode reports
  // nothing by itself and has to run into its time-out.
  struct Row {
    const char* name;
    std::function<void(LoginFlow&)> act;
    std::string message;
  };
  const Row rows[] = {
      {"refusal", [](LoginFlow& t) { t.account.Send(qftest::Concat({W16(0x006a), Bytes{1}, Text("", 20)})); },
       "m267"},
      {"close", [](LoginFlow& t) { t.account.CloseClient(); }, "m2"},
      {"reset", [](LoginFlow& t) { t.account.ResetClient(); }, "m2"},
      {"garbage then silence", [](LoginFlow& t) {
         t.account.Send(Bytes{0xFF, 0xFF, 0x01, 0x02});
       }, ""},
      {"length over 2048", [](LoginFlow& t) {
         t.account.Send(qftest::Concat({W16(0x0069), W16(3000)}));
       }, "m2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    mode.messages.clear();
    LogIn();
    // A plain login is 55 bytes: 2 + 4 + 24 + 24 + 1. Waiting for all of them makes the failure
    // hit a mode that is waiting for its answer, not one still sending.
    ASSERT_TRUE(account.WaitForBytes(55));
    row.act(*this);
    if (row.message.empty()) {
      // Garbage is dropped; the state's time-out ends the wait.
      for (int i = 0; i < 50; ++i) Step(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Moves the state's start back by 15001 ms, one past the 15 s limit, so the time-out comes
      // due without a real wait.
      mode.m_stateEnterTime -= 15001;
      Step();
      EXPECT_EQ(mode.messages, std::vector<std::string>{"m1"});
    } else {
      ASSERT_TRUE(WaitPending(LOGINSTATE_LOGIN));
      // Checks the first message alone, so further boxes after it don't fail the row.
      ASSERT_FALSE(mode.messages.empty());
      EXPECT_EQ(mode.messages.front(), row.message);
    }
    EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_LOGIN);
    // Enters the login window, from which the next row logs in again.
    Step();
    EXPECT_EQ(mode.m_subState, LOGINSTATE_LOGIN);
    account.ClearReceived();
  }
}

TEST_F(LoginFlow, ClosedPortAndBadPortAreConnectFailures) {
  // Port 0, a number above 65535 and a text with letters after its digits. None may be shortened
  // or wrapped into a usable port.
  for (const std::string port : {std::string("0"), std::string("70000"), std::string("12ab")}) {
    mode.messages.clear();
    g_clientInfo.m_serverPort = port;
    mode.SendMsg(MM_REQ_LOGIN, 0, 0, 0);
    Step();
    EXPECT_EQ(mode.messages, std::vector<std::string>{"m1"}) << port;
    EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_LOGIN);
    // Carries out the return to the login window, so the next port starts from the same state.
    Step();
  }
}

TEST_F(LoginFlow, UnsafeMapNameIsRefused) {
  // A parent path, a backslash, a drive colon and a control character. In the last one the hex
  // escape ends at 'z', which isn't a hex digit, so the name starts with the single byte 1.
  for (const char* name : {"../../x.gat", "a\\b.gat", "c:x.gat", "\x01z.gat"}) {
    SCOPED_TRACE(name);
    mode.messages.clear();
    // The handler is called directly, so the state it would normally be reached in is set by hand.
    mode.m_subState = LOGINSTATE_SEND_SELECT_CHAR;
    const Bytes p = NotifyZone(name, 1);
    mode.OnNotifyZoneServer(p.data(), static_cast<uint32_t>(p.size()));
    EXPECT_EQ(mode.messages, std::vector<std::string>{"m9"});
    EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_LOGIN);
  }
  // A name of 16 bytes is read whole; one under 4 characters is kept whole.
  for (const auto& [wire, kept] : {std::pair<std::string, std::string>{"abcdefghijkl.gat", "abcdefghijkl"},
                                   {"abc", "abc"}}) {
    const Bytes p = NotifyZone(wire, 1);
    mode.OnNotifyZoneServer(p.data(), static_cast<uint32_t>(p.size()));
    // The last four characters are taken off: "abcdefghijkl.gat" leaves "abcdefghijkl". At 16
    // characters that name has no closing zero on the wire, and "abc" is too short to lose four.
    EXPECT_STREQ(g_loginMapName, kept.c_str());
  }
}

TEST_F(LoginFlow, ServerSizedListsAreBounded) {
  struct Case {
    int records;
    size_t front;
    int kept;
  };
  // Covers an empty list, records that start after 5 extra front bytes, and 20 records of which 18
  // are kept.
  for (const Case& c : {Case{0, 0, 0}, Case{3, 5, 3}, Case{20, 0, 18}}) {
    const Bytes p = CharList(c.records, c.front);
    mode.OnCharList(p.data(), static_cast<uint32_t>(p.size()));
    EXPECT_EQ(mode.m_charCount, c.kept);
    if (c.kept) EXPECT_EQ(mode.m_charList[0].Name(), "Hero" + std::to_string(c.records - c.kept > 0 ? 0 : 0));
  }
  EXPECT_EQ(mode.m_billingType, 100u);
  // Here the limit is 100 entries, so the 101st is left out.
  for (const auto& [servers, kept] : {std::pair<int, int>{0, 0}, {2, 2}, {101, 100}}) {
    const Bytes p = AcceptLogin(1, servers);
    mode.OnAcceptLogin(p.data(), static_cast<uint32_t>(p.size()));
    EXPECT_EQ(mode.m_serverCount, kept);
  }
  const Bytes shortAccept = qftest::VariablePacket(0x0069, Bytes(20, 0));
  // A marker value: had the short reply been taken as an empty list, the count would be 0.
  mode.m_serverCount = 7;
  mode.OnAcceptLogin(shortAccept.data(), static_cast<uint32_t>(shortAccept.size()));
  EXPECT_EQ(mode.m_serverCount, 7) << "a reply shorter than its layout is ignored";
  EXPECT_EQ(g_session.m_sex, 1) << "11 means male";
  g_session.m_autoReplyText = "typed before";
  // A second login over an existing session must replace the text the player typed earlier.
  const Bytes again = AcceptLogin(1, 1);
  mode.OnAcceptLogin(again.data(), static_cast<uint32_t>(again.size()));
  EXPECT_EQ(g_session.m_autoReplyText, GetMsgStr(940)) << "the away text starts as message 940";
}

TEST_F(LoginFlow, SomeServicesTurnTheNameTagStyleOffAtLogin) {
  for (const int32_t service :
       {SERVICE_KOREA, SERVICE_AMERICA, SERVICE_INDONESIA, SERVICE_GERMANY, SERVICE_BRAZIL}) {
    SCOPED_TRACE(service);
    g_clientInfo.m_serviceType = service;
    // Set again for each service, since the reply may have cleared them in the round before.
    g_clientInfo.m_nameFontFlagA = g_clientInfo.m_nameFontFlagB = 1;
    const Bytes p = AcceptLogin(1, 1);
    mode.OnAcceptLogin(p.data(), static_cast<uint32_t>(p.size()));
    const bool off =
        service == SERVICE_INDONESIA || service == SERVICE_GERMANY || service == SERVICE_BRAZIL;
    EXPECT_EQ(g_clientInfo.m_nameFontFlagA, off ? 0 : 1);
    EXPECT_EQ(g_clientInfo.m_nameFontFlagB, off ? 0 : 1);
  }
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
}

TEST_F(LoginFlow, SelectServerIgnoresIndicesOutsideTheList) {
  const Bytes p = AcceptLogin(1, 2);
  mode.OnAcceptLogin(p.data(), static_cast<uint32_t>(p.size()));
  // Marks "no state asked for", so any state change made by a bad index shows up.
  mode.m_pendingSubState = -1;
  for (intptr_t index : {-2, -1, 2, 100}) {
    mode.SendMsg(MM_SELECT_SERVER, index, 0, 0);
    EXPECT_EQ(mode.m_pendingSubState, -1) << index;
  }
  // With two servers the valid indices are 0 and 1; this is the upper edge.
  mode.SendMsg(MM_SELECT_SERVER, 1, 0, 0);
  EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_CONNECT_CHAR);
  EXPECT_EQ(mode.m_selectedServer, 1);
  // -1 starts no connection, as the loop above shows, but it does clear the earlier choice of
  // server 1.
  mode.SendMsg(MM_SELECT_SERVER, -1, 0, 0);
  EXPECT_EQ(mode.m_selectedServer, -1) << "none chosen";
}

TEST_F(LoginFlow, ChoosingAServerForgetsTheTradePartnersMoney) {
  const Bytes p = AcceptLogin(1, 2);
  mode.OnAcceptLogin(p.data(), static_cast<uint32_t>(p.size()));
  g_session.m_tradeReceiveZeny = 500;
  mode.SendMsg(MM_SELECT_SERVER, 0, 0, 0);
  EXPECT_EQ(g_session.m_tradeReceiveZeny, 0);
}

TEST_F(LoginFlow, DeleteWithoutRecordSendsNothing) {
  // With an empty list no record can match slot 4, so the request must stop with a message and go
  // back to character selection.
  mode.m_charCount = 0;
  g_charInfo.m_charNum = 4;
  mode.OnChangeState(LOGINSTATE_SEND_DELETE_CHAR);
  EXPECT_EQ(mode.messages, std::vector<std::string>{"m12"});
  EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_SELECT_CHAR);
  const Bytes list = CharList(2);
  mode.OnCharList(list.data(), static_cast<uint32_t>(list.size()));
  g_charInfo.m_charNum = 9;
  mode.OnAcceptDeleteChar();
  EXPECT_EQ(mode.m_charCount, 2) << "an acknowledgement for a slot not in the list changes nothing";
  // Removing slot 0 moves the other record to the front of the list, but it keeps slot number 1.
  // Position and slot are different things, so a record has to be found by its slot number.
  g_charInfo.m_charNum = 0;
  mode.OnAcceptDeleteChar();
  ASSERT_EQ(mode.m_charCount, 1);
  EXPECT_EQ(mode.m_charList[0].m_charNum, 1);
}

TEST(LoginModeReplies, TheMapServersRefusalIsShownBeforeItsConnectionCloses) {
  ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  TestLoginMode mode;
  // Any nonzero value will do; the refusal must bring it back to 0.
  g_expectAccountId = 1;
  mode.OnRefuseMapEnter();
  EXPECT_EQ(mode.messages.size(), 1u);
  EXPECT_EQ(mode.openDuringBox, std::vector<bool>{true});
  EXPECT_FALSE(GetServerConnection()->IsOpen());
  EXPECT_EQ(g_expectAccountId, 0);
  EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_LOGIN);
  // The connection is shared by the whole test program, so it is closed here even if an
  // expectation above failed.
  GetServerConnection()->Close();
}

TEST(LoginModeClock, KeepAliveOnlyInTheCharacterStates) {
  plat::testing::FakeClock clock(1000);
  ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  TestLoginMode mode;
  int pings = 0;
  // Moves the clock in 100 ms steps and counts a ping whenever KeepAlive changes the time of the
  // next one. Nothing is read from the socket, which is there because the mode needs an open
  // connection.
  const auto run = [&](int32_t state, uint32_t ms) {
    mode.m_subState = state;
    for (uint32_t t = 0; t < ms; t += 100) {
      clock.Advance(100);
      const uint32_t before = mode.m_nextPingTime;
      mode.KeepAlive();
      if (mode.m_nextPingTime != before) ++pings;
    }
  };
  run(LOGINSTATE_SELECT_CHAR, 11900);
  EXPECT_EQ(pings, 0) << "none in the first 12 s";
  // The clock goes from 12900 to 48900. At one ping per 12 s that makes three, with the fourth due
  // just after the end.
  run(LOGINSTATE_SELECT_CHAR, 36000);
  EXPECT_EQ(pings, 3);
  // Each of these states gets a full minute, five times the ping interval, and the count must not
  // move.
  for (int32_t state : {5, 6, 9, 10}) run(state, 60000);
  EXPECT_EQ(pings, 3);
  GetServerConnection()->Close();
}

TEST(LoginModeClock, TimeOutsAndTheBillingPostponement) {
  struct Case {
    int32_t service;
    int32_t state;
    uint32_t quiet;  // no time-out at this age
  };
  // Service 5 waits 120 s in state 4 where service 1 waits 15 s. The other rows hold the 15 s
  // limit in two more states.
  for (const Case& c : {Case{1, 4, 15000}, Case{5, 4, 120000}, Case{1, 5, 15000}, Case{1, 12, 15000}}) {
    plat::testing::FakeClock clock(0xFFFFF000u);  // across the wrap of the clock
    g_clientInfo.m_serviceType = c.service;
    TestLoginMode mode;
    mode.m_subState = c.state;
    // The age has to come from an unsigned difference. After 15000 ms the clock reads 10904, and
    // 10904 - 0xFFFFF000 is 15000 again in 32 bits; comparing the two times directly would go
    // wrong here.
    mode.m_stateEnterTime = clock.TimeMs();
    clock.Advance(c.quiet);
    mode.UpdateState(c.state);
    EXPECT_TRUE(mode.messages.empty()) << c.service << "/" << c.state;
    // At exactly the limit nothing happens; one millisecond more brings the time-out.
    clock.Advance(1);
    mode.UpdateState(c.state);
    EXPECT_EQ(mode.messages.size(), 1u) << c.service << "/" << c.state;
    EXPECT_EQ(mode.m_pendingSubState, LOGINSTATE_LOGIN);
  }
  g_clientInfo.m_serviceType = 1;
  plat::testing::FakeClock clock(5000);
  TestLoginMode mode;
  mode.m_subState = LOGINSTATE_CONNECT_ACCOUNT;
  const Bytes billing = qftest::FixedPacket(0x01b5, 18);
  mode.OnBillingInfo(billing.data(), static_cast<uint32_t>(billing.size()));
  // The billing packet moves the start of the wait 90 s ahead, so 105000 ms is the last moment
  // without a time-out.
  clock.Advance(90000 + 15000);
  mode.UpdateState(LOGINSTATE_CONNECT_ACCOUNT);
  EXPECT_EQ(mode.messages.size(), 1u) << "only the billing box: the wait starts 90 s later";
  clock.Advance(1);
  mode.UpdateState(LOGINSTATE_CONNECT_ACCOUNT);
  EXPECT_EQ(mode.messages.size(), 2u);
  // The service type is global and would otherwise reach later tests.
  ResetClientInfo();
}

}  // namespace
