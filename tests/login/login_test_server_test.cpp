// The login mode against the test server's login flow: in this process on a thread, and the
// quillfen-testserver program itself. Every login kind reaches the map server's acceptance, the
// character list grows and shrinks with the make and delete requests, and no log holds the
// password. Several clients of one server: kept side by side up to the limit, each answered on
// its own connection, the oldest replaced beyond it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/client_info.h"
#include "core/crypto/password_cipher.h"
#include "core/mode_manager.h"
#include "datakit/table_writer.h"
#include "login/login_mode.h"
#include "net/server_connection.h"
#include "platform/net.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "login/login_test_fixture.h"
#include "testserver/login_flow.h"
#include "testserver/test_server.h"

namespace {

// Each login test puts a server on its own thread or in a child process, then drives the login
// mode from the test's thread by messages and steps. The two sides meet over loopback sockets: the
// account port reaches the client through g_clientInfo, and the server itself names the ports that
// follow. In the threaded tests the join comes before the server, its handler and the stop flag go
// out of scope, because the thread uses all three by reference. The client-limit test leaves the
// login mode out and talks through plain sockets.
constexpr char kServerPassword[] = "tst-Pw-4411";

class RecordingLoginMode : public LoginMode {
 public:
  int ShowMessage(const std::string& text, bool) override {
    messages.push_back(text);
    return 1;
  }
  UIWindow* OpenWindow(int32_t) override { return nullptr; }
  void OpenWebPage(const std::string&) override {}
  void OnChangeState(int32_t state) override {
    // Recorded before the base call, so the list keeps the order of entry even if the base handler
    // asks for a further change.
    states.push_back(state);
    LoginMode::OnChangeState(state);
  }
  std::vector<std::string> messages;
  std::vector<int32_t> states;
};

class LoginAgainstTestServer : public logintest::LoginModeFixture<RecordingLoginMode> {
 public:
  // Login, server list, character list, the optional make and delete, then the map server.
  void RunFlow(uint16_t accountPort, const char* password, bool makeAndDelete) {
    g_clientInfo.m_serverPort = std::to_string(accountPort);
    mode.SendMsg(MM_SET_ACCOUNT, reinterpret_cast<intptr_t>("demo"), 0, 0);
    mode.SendMsg(MM_SET_PASSWORD, reinterpret_cast<intptr_t>(password), 0, 0);
    mode.SendMsg(MM_REQ_LOGIN, 0, 0, 0);
    ASSERT_TRUE(WaitPending(LOGINSTATE_SELECT_SERVER)) << ::testing::PrintToString(mode.messages);
    // WaitPending returns while the state is still pending; this Step enters it. The same pair
    // follows each later wait for a state in this flow.
    Step();
    ASSERT_EQ(mode.m_serverCount, 1);
    mode.SendMsg(MM_SELECT_SERVER, 0, 0, 0);
    ASSERT_TRUE(WaitPending(LOGINSTATE_SELECT_CHAR));
    Step();
    ASSERT_EQ(mode.m_charCount, 2);
    if (makeAndDelete) {
      g_charInfo = CharacterInfo{};
      g_charInfo.SetName("Newcomer");
      g_charInfo.m_charNum = 4;
      g_charInfo.m_str = 9;
      g_charInfo.m_luk = 1;
      mode.SendMsg(MM_REQ_MAKE_CHAR, 0, 0, 0);
      // The mode is already selecting a character, but the last Step reset the pending state to
      // -1, so this waits for a new entry caused by the reply, not the old one.
      ASSERT_TRUE(WaitPending(LOGINSTATE_SELECT_CHAR));
      Step();
      ASSERT_EQ(mode.m_charCount, 3);
      ASSERT_NE(mode.FindCharInfo(4), nullptr);
      EXPECT_EQ(mode.FindCharInfo(4)->m_str, 9);
      // m_charNum tells each request which character is meant: 4 was made above, 1 is deleted here
      // and 0 is selected below. The count goes 2, 3, 2.
      g_charInfo.m_charNum = 1;
      // The text goes first, because the delete command that follows carries none of its own.
      mode.SendMsg(MM_SET_DELETE_TEXT, reinterpret_cast<intptr_t>("user@example.com"), 0, 0);
      mode.SendMsg(MM_COMMAND, LC_DELETE_CHAR, 0, 0);
      ASSERT_TRUE(WaitPending(LOGINSTATE_SELECT_CHAR));
      Step();
      EXPECT_EQ(mode.m_charCount, 2);
      EXPECT_EQ(mode.FindCharInfo(1), nullptr);
    }
    g_charInfo.m_charNum = 0;
    mode.SendMsg(MM_COMMAND, LC_SELECT_CHAR, 0, 0);
    // The flow ends with the loop flag cleared, not with a pending state. StepUntil tests before
    // it steps, so a flag left at 0 by an earlier login would pass at once; callers that repeat
    // the flow must set it to 1 again.
    ASSERT_TRUE(StepUntil([&] { return mode.m_loopFlag == 0; }))
        << ::testing::PrintToString(mode.messages);
    EXPECT_STREQ(g_modeMgr.m_nextMapName, "demo.rsw");
  }

};

// keyed is 0 for no key, 1 for m_passwordEncrypt alone and 2 for m_passwordEncrypt2 as well;
// service0 switches the client to SERVICE_KOREA. The server's options get the same two values, so
// both ends agree.
struct LoginKind {
  const char* name;
  int keyed;
  bool service0;
};

TEST_F(LoginAgainstTestServer, EveryLoginKindReachesTheMapServer) {
  const LoginKind kinds[] = {{"plain", 0, false}, {"keyed", 1, false},
                             {"keyed, password first", 2, false}, {"enciphered", 0, true}};
  for (const LoginKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const uint8_t key[16] = {9, 8, 7}, chain[16] = {1, 2, 3};
    SetPasswordCipherSettings(key, chain);
    g_clientInfo.m_serviceType = kind.service0 ? SERVICE_KOREA : SERVICE_AMERICA;
    g_clientInfo.m_passwordEncrypt = kind.keyed != 0;
    g_clientInfo.m_passwordEncrypt2 = kind.keyed == 2;
    testserver::TestServer server;
    // Port 0 lets the system pick free ports, so they can be read with Port() only after Start.
    ASSERT_TRUE(server.Start("127.0.0.1", 0)) << server.Error();
    testserver::LoginOptions options;
    options.password = kServerPassword;
    options.keyed = kind.keyed;
    options.service0 = kind.service0;
    options.once = true;
    options.charPort = server.Port(testserver::kChar);
    options.mapPort = server.Port(testserver::kMap);
    testserver::LoginFlow flow(options);
    std::atomic<bool> stop{false};
    bool served = false;
    std::thread thread([&] { served = server.Serve(flow, 20000, &stop); });
    mode.states.clear();
    mode.m_loopFlag = 1;
    g_modeMgr.m_nextMapName[0] = 0;
    // Only the "plain" row makes and deletes: "enciphered" also has keyed 0, but its service0 is
    // true. A failed ASSERT inside RunFlow returns just to here, so the thread is still stopped
    // and joined.
    RunFlow(server.Port(testserver::kAccount), kServerPassword, kind.keyed == 0 && !kind.service0);
    stop = true;
    // served is a plain bool written by the thread; it may be read only after this join.
    thread.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(mode.states.front(), LOGINSTATE_CONNECT_ACCOUNT);
    EXPECT_EQ(mode.states.back(), LOGINSTATE_CONNECT_MAP);
    for (const std::string& line : flow.logLines)
      EXPECT_EQ(line.find(kServerPassword), std::string::npos) << line;
    // The connection is shared by all rows, so it is closed and its buffers emptied before the
    // next server starts.
    logintest::ResetConnection();
  }
}

TEST_F(LoginAgainstTestServer, WrongPasswordAndForcedRefusal) {
  struct Row {
    const char* password;
    int refuse;
    // The fixture's table holds "m<id>" for each id, so "m267" means that message 267 was shown. A
    // refuse of -1 forces nothing; 4 refuses even the right password.
    const char* message;
  } rows[] = {{"wrong", -1, "m267"}, {kServerPassword, 4, "m266"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    testserver::TestServer server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    testserver::LoginOptions options;
    options.password = kServerPassword;
    options.refuse = row.refuse;
    testserver::LoginFlow flow(options);
    std::atomic<bool> stop{false};
    std::thread thread([&] { server.Serve(flow, 20000, &stop); });
    mode.messages.clear();
    g_clientInfo.m_serverPort = std::to_string(server.Port(testserver::kAccount));
    mode.SendMsg(MM_SET_ACCOUNT, reinterpret_cast<intptr_t>("demo"), 0, 0);
    mode.SendMsg(MM_SET_PASSWORD, reinterpret_cast<intptr_t>(row.password), 0, 0);
    mode.SendMsg(MM_REQ_LOGIN, 0, 0, 0);
    EXPECT_TRUE(WaitPending(LOGINSTATE_LOGIN));
    EXPECT_EQ(mode.messages, std::vector<std::string>{row.message});
    stop = true;
    thread.join();
    // Enters the pending login state. Left pending, it could satisfy the next row's WaitPending
    // before any reply came.
    Step();
  }
}

TEST_F(LoginAgainstTestServer, ScriptFailsOnAnUnexpectedRequest) {
  testserver::TestServer server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  testserver::Script script;
  script.Expect(testserver::kAccount, 0x01db);
  std::atomic<bool> stop{false};
  std::thread thread([&] { server.Serve(script, 20000, &stop); });
  g_clientInfo.m_serverPort = std::to_string(server.Port(testserver::kAccount));
  mode.SendMsg(MM_SET_ACCOUNT, reinterpret_cast<intptr_t>("demo"), 0, 0);
  mode.SendMsg(MM_REQ_LOGIN, 0, 0, 0);
  Step();
  // stop is not raised here: Serve has to end by itself after the request that the script did not
  // expect.
  thread.join();
  EXPECT_FALSE(script.Passed());
  EXPECT_NE(script.Failure().find("got 0x0064"), std::string::npos) << script.Failure();
}

// The program, as a user starts it: its first line names the ports; --once ends it after the map
// server's acceptance.
TEST_F(LoginAgainstTestServer, TheProgramServesOneWholeLogin) {
  const char* buildDir = std::getenv("QUILLFEN_BUILD_DIR");
  const std::string program = std::string(buildDir ? buildDir : ".") + "/quillfen-testserver";
  // exec replaces the shell, so pclose reports the program's own status, and 2>&1 brings its error
  // output into the log searched below.
  const std::string command = "exec '" + program + "' --port 0 --once --password '" +
                              kServerPassword + "' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[256] = {};
  // Blocks until the ports are printed, so the client does not connect too early.
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  unsigned accountPort = 0, charPort = 0, mapPort = 0;
  ASSERT_EQ(std::sscanf(line, "listening on 127.0.0.1: account %u, character %u, map %u",
                        &accountPort, &charPort, &mapPort),
            3)
      << line;
  RunFlow(static_cast<uint16_t>(accountPort), kServerPassword, false);
  // The loop below reads until the program closes its output, so the client lets go of its
  // connection first.
  GetServerConnection()->Close();
  std::string log = line;
  while (std::fgets(line, sizeof line, out)) log += line;
  const int status = pclose(out);
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("map: accepted"), std::string::npos) << log;
  EXPECT_EQ(log.find(kServerPassword), std::string::npos) << log;
}

// Answers every request on the connection it came from with the request's own bytes, and counts
// the clients that went.
class EchoHandler : public testserver::Handler {
 public:
  void OnRequest(const testserver::Request& request, testserver::Peer& peer) override {
    peer.Send(request.bytes);
  }
  void OnDisconnect(testserver::Server, testserver::Peer&) override { ++gone; }
  // Counted on the server's thread and read on the test's, hence atomic.
  std::atomic<int> gone{0};
};

// A blocking client of the map server: sends a keep-alive with `tag` in it and reads one back
// (false when the server closed the connection instead).
struct RawClient {
  explicit RawClient(uint16_t port) : socket(plat::net::OpenTcp()) {
    connected = plat::net::Connect(socket, plat::net::InetAddr("127.0.0.1"), port) ==
                plat::net::kErrNone;
  }
  ~RawClient() { plat::net::Close(socket); }
  bool Echo(uint8_t tag) {
    // The tag differs from call to call, so a late or misdirected answer fails the comparison.
    const uint8_t ping[6] = {0x87, 0x01, tag, 0, 0, 0};
    int error = 0;
    if (plat::net::Send(socket, ping, 6, error) != 6) return false;
    uint8_t back[6] = {};
    int got = 0;
    // TCP may split the answer, say into 4 bytes and then 2, so reading goes on until all 6 are
    // in.
    while (got < 6) {
      if (plat::net::WaitReady(socket, false, 5000) != plat::net::Readiness::kReady) return false;
      const int n = plat::net::Recv(socket, back + got, 6 - got, error);
      // 0 means that the server closed the connection, a negative count an error. A replaced
      // client may notice only here, since a send can still succeed after the other end has
      // closed.
      if (n <= 0) return false;
      got += n;
    }
    return std::memcmp(ping, back, 6) == 0;
  }
  plat::net::Socket socket;
  bool connected = false;
};

TEST(TestServerClients, KeptSideBySideUpToTheLimitThenTheOldestReplaced) {
  struct Row {
    size_t limit;
    bool firstStillServed;
  } rows[] = {{1, false}, {2, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.limit);
    testserver::TestServer server;
    ASSERT_TRUE(server.Start("127.0.0.1", 0)) << server.Error();
    server.SetClientsPerServer(row.limit);
    EchoHandler handler;
    std::atomic<bool> stop{false};
    std::thread thread([&] { server.Serve(handler, 20000, &stop); });
    RawClient first(server.Port(testserver::kMap));
    ASSERT_TRUE(first.connected);
    // The answer proves that the server has taken this client in before the second one connects,
    // which makes it the oldest.
    EXPECT_TRUE(first.Echo(1));
    RawClient second(server.Port(testserver::kMap));
    ASSERT_TRUE(second.connected);
    EXPECT_TRUE(second.Echo(2));
    // The second client has been answered by now, so any replacement is done: with limit 1 the
    // first is gone, with limit 2 both are served.
    EXPECT_EQ(first.Echo(3), row.firstStillServed);
    EXPECT_TRUE(second.Echo(4));
    // Read before stop is raised and while both sockets are open, so the count holds replacements
    // and not the clients' own closing.
    EXPECT_EQ(handler.gone.load(), row.firstStillServed ? 0 : 1);
    stop = true;
    thread.join();
  }
}

}  // namespace
