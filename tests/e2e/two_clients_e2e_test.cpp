// Two real clients at once (the scripted client, headless, each in its own copy of the data kit's
// demo folder with its own settings) against one test server playing two accounts: both log in
// and enter the demo map, each sees the other come in, the second walks and the first sees it
// walk, a chat line of the first reaches the second's chat window, and the first makes a party
// ("/organize", its settings window's OK) and invites the second ("/invite"), who accepts in the
// invitation window: both party windows list both members. Then the first, who picked up the
// herb at the start, asks the second to trade ("/deal" with the second's name, which the client
// learns from the pointer over it), the second accepts, the herb is dragged from the inventory
// into the trade window, both press OK and exchange, and the herb leaves the first's inventory
// and arrives in the second's. The test paces the two scripts by cue files written when the
// server's log shows the step before; each step is checked on the server's log and on the frames
// (the other's actor changes the picture where it stands and walks, the chat line appears in the
// window, the party window's list against a committed image, the herb's slot in each inventory
// window), and a step that breaks fails there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/process.h"
#include "support/client_shots.h"
#include "support/golden_image.h"

namespace {

namespace fs = std::filesystem;
using qftest::ChangedShare;
using qftest::Crop;

constexpr char kPassword[] = "tst-Pw-7203";
// The map frame between the basic information window and the chat window, where both players
// stand.
constexpr Crop kPlayers{0, 120, 640, 256};

class TwoClientsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("QUILLFEN_BUILD_DIR");
    if (!build) GTEST_SKIP() << "QUILLFEN_BUILD_DIR is not set (run through ctest)";
    build_ = build;
    char tmpl[] = "/tmp/qf-two-clients-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    for (const char* who : {"a", "b"}) {
      fs::create_directories(dir_ / who);
      ASSERT_EQ(0, Run("quillfen-setup", {"--width=640", "--height=480"}, who));
    }
    const fs::path log = dir_ / "server.log";
    auto server = plat::proc::ChildProcess::Start(
        (build_ / "quillfen-testserver").string(),
        {"--port", "0", "--password", kPassword, "--players", "2", "--still", "--log",
         log.string()},
        "", Env("a"));
    ASSERT_TRUE(server);
    server_ = std::make_unique<plat::proc::ChildProcess>(std::move(*server));
    const unsigned account = qftest::WaitForAccountPort(log);
    ASSERT_NE(account, 0u) << "the test server did not start";
    ASSERT_EQ(0, Run("quillfen-demo-data",
                     {"--no-movie", "--still-water", "--port", std::to_string(account),
                      (dir_ / "a" / "game").string()},
                     "a"));
    fs::copy(dir_ / "a" / "game", dir_ / "b" / "game", fs::copy_options::recursive);
  }
  void TearDown() override {
    for (auto* c : {&a_, &b_})
      if (*c) (*c)->RequestStop();
    a_.reset();
    b_.reset();
    server_.reset();
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  // Each client's settings, runtime folder and game folder lie in its own folder `who`.
  std::vector<std::string> Env(const std::string& who) const {
    return {"QUILLFEN_CONFIG_DIR=" + (dir_ / who / "config").string(),
            "XDG_RUNTIME_DIR=" + (dir_ / who).string(), "SDL_VIDEODRIVER=offscreen",
            "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1", "QUILLFEN_HEADLESS=1",
            "QUILLFEN_AUDIO=none"};
  }
  int Run(const std::string& program, const std::vector<std::string>& args, const std::string& who) {
    auto p = plat::proc::ChildProcess::Start((build_ / program).string(), args, "", Env(who));
    int code = -1;
    if (!p || !p->Wait(60000, &code)) return -1;
    return code;
  }
  std::unique_ptr<plat::proc::ChildProcess> StartClient(const std::string& who,
                                                        const std::string& script) {
    const fs::path path = dir_ / who / "script.txt";
    std::ofstream(path) << script;
    auto client = plat::proc::ChildProcess::Start((build_ / "quillfen-scripted-client").string(),
                                                  {path.string()}, (dir_ / who / "game").string(),
                                                  Env(who));
    if (!client) return nullptr;
    return std::make_unique<plat::proc::ChildProcess>(std::move(*client));
  }
  void WaitClient(std::unique_ptr<plat::proc::ChildProcess>& client) {
    ASSERT_TRUE(client);
    int code = -1;
    ASSERT_TRUE(client->Wait(120000, &code)) << "the client did not end";
    EXPECT_EQ(code, 0);
    client.reset();
  }
  std::string ServerLog() const { return qftest::ReadText(dir_ / "server.log"); }
  // Waits (at most 90 s, while both clients run) until the server's log holds `line`.
  bool WaitForLog(const std::string& line) {
    for (int i = 0; i < 9000; ++i) {
      if (ServerLog().find(line) != std::string::npos) return true;
      for (auto* c : {&a_, &b_})
        if (*c && !(*c)->IsRunning()) return ServerLog().find(line) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Waits until the client has written the frame `name` (at most 90 s).
  bool WaitForShot(const std::string& who, const std::string& name) {
    const fs::path p = ShotPath(who, name);
    for (int i = 0; i < 9000; ++i) {
      std::error_code error;
      if (fs::exists(p, error) && fs::file_size(p, error) >= 640u * 480 * 3) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Cue(const std::string& name) { std::ofstream(dir_ / ("cue-" + name)) << "go\n"; }
  std::string WaitCue(const std::string& name) const {
    return "waitfor " + (dir_ / ("cue-" + name)).string() + "\n";
  }
  fs::path ShotPath(const std::string& who, const std::string& name) const {
    return dir_ / who / (name + ".ppm");
  }
  std::string Shot(const std::string& who, const std::string& name) const {
    return "shot " + ShotPath(who, name).string() + "\n";
  }
  std::vector<uint8_t> Frame(const std::string& who, const std::string& name, Crop crop) {
    int w = 0, h = 0;
    std::vector<uint8_t> small;
    EXPECT_TRUE(qftest::ReadShot(ShotPath(who, name), crop, &w, &h, &small))
        << "no frame " << who << "/" << name;
    return small;
  }
  // Logs in as `account`, plays its first character and waits on the map until it has settled.
  static std::string ToTheMap(const std::string& account) {
    return "wait 40\n"
           "key 13\n"  // the one server of the service list
           "wait 30\n"
           "move 320 338\nclick\ntype " +
           account + "\nmove 320 370\nclick\ntype " + kPassword +
           "\n"
           "key 13\n"
           "wait 90\n"
           "key 13\n"  // the character server of the list
           "wait 90\n"
           "move 150 200\n"  // the first character, played
           "click\n"
           "key 13\n"
           "wait 120\n";
  }
  // The party window's close box, the basic information window's inventory button, the first
  // inventory slot dragged into the trade window, and the trade window's OK and exchange.
  static constexpr const char* kClosePartyWindow = "move 431 208\nclick\nwait 10\n";
  static constexpr const char* kOpenInventory = "move 222 55\nclick\nwait 30\n";
  static constexpr const char* kOfferFirstItem =
      "move 58 155\ndown\nwait 5\nmove 270 250\nwait 5\nup\nwait 30\n";
  static constexpr const char* kTradeOk = "move 223 306\nclick\nwait 10\n";
  static constexpr const char* kTradeExchange = "move 339 306\nclick\nwait 10\n";
  // Enter opens the chat line, the text is typed and Enter says it.
  static std::string Say(const std::string& text) {
    return "key 13\nwait 5\ntype " + text + "\nwait 5\nkey 13\n";
  }

  fs::path build_, dir_;
  std::unique_ptr<plat::proc::ChildProcess> server_, a_, b_;
};

TEST_F(TwoClientsEndToEnd, BothEnterSeeEachOtherWalkChatFormAPartyAndTrade) {
  // The first (Hero1 of "demo") is on the map alone, then with the second (Hero3 of "demo2"), and
  // sees it walk; its chat line reaches the second; it makes a party and invites the second, then
  // trades the herb it picked up to the second.
  a_ = StartClient("a", ToTheMap("demo") +
                            "move 450 318\n"  // the herb on the ground: walked to and picked up
                            "click\n"
                            "wait 90\n" +
                            Shot("a", "alone") + WaitCue("b-in") + "wait 60\n" +
                            Shot("a", "together") + WaitCue("b-walked") + "wait 90\n" +
                            Shot("a", "walked") + Say("Hello from Hero1") + "wait 30\n" +
                            Say("/organize Band") +
                            "wait 40\n"
                            "move 488 411\n"  // the party settings window's OK
                            "click\n"
                            "wait 40\n" +
                            Shot("a", "party") + Say("/invite Hero3") + WaitCue("joined") +
                            "wait 40\n" + Shot("a", "members") + kClosePartyWindow +
                            "move 476 205\n"  // over the second, whose name the client asks for
                            "wait 20\n" +
                            Say("/deal Hero3") + WaitCue("trade-open") + "wait 30\n" +
                            kOpenInventory + kOfferFirstItem + Shot("a", "offered") + kTradeOk +
                            WaitCue("both-locked") + "wait 10\n" + kTradeExchange +
                            WaitCue("traded") + "wait 30\n" + kOpenInventory + kOpenInventory +
                            Shot("a", "traded") + WaitCue("done") + "quit\n");
  ASSERT_TRUE(a_);
  ASSERT_TRUE(WaitForShot("a", "alone")) << ServerLog();
  ASSERT_NE(ServerLog().find("map: accepted"), std::string::npos) << ServerLog();

  b_ = StartClient("b", ToTheMap("demo2") + Shot("b", "together") +
                            // The empty ground right of the herb, so the walk picks nothing up.
                            "move 520 300\n"
                            "click\n"
                            "wait 90\n" +
                            Shot("b", "walked") + WaitCue("a-said") + "wait 30\n" +
                            Shot("b", "chat") + WaitCue("invited") +
                            "wait 30\n"
                            "move 409 305\n"  // the invitation window's OK
                            "click\n"
                            "wait 40\n" +
                            Shot("b", "members") + kClosePartyWindow + kOpenInventory +
                            Shot("b", "empty") + WaitCue("trade-asked") +
                            "wait 30\n"
                            "move 409 305\n"  // the trade question's OK
                            "click\n" +
                            WaitCue("a-offered") + "wait 20\n" + Shot("b", "offered") + kTradeOk +
                            WaitCue("both-locked") + "wait 10\n" + kTradeExchange +
                            WaitCue("traded") + "wait 30\n" + Shot("b", "traded") + WaitCue("done-b") + "quit\n");
  ASSERT_TRUE(b_);
  // Step 1: the second enters and both see each other.
  ASSERT_TRUE(WaitForLog("map: Hero3 and Hero1 see each other")) << ServerLog();
  Cue("b-in");
  // Step 2: the second walks (and has arrived); the first sees the walk.
  ASSERT_TRUE(WaitForLog("map: Hero3 walks to ")) << ServerLog();
  ASSERT_TRUE(WaitForShot("b", "walked"));
  Cue("b-walked");
  // Step 3: the first's chat line reaches the second.
  ASSERT_TRUE(WaitForLog("map: Hero1 says \"Hero1 : Hello from Hero1\" to the others"))
      << ServerLog();
  Cue("a-said");
  // Step 4: the first makes a party and invites the second, who accepts.
  ASSERT_TRUE(WaitForLog("map: 0x01e8 Hero1 makes the party \"Band\"")) << ServerLog();
  ASSERT_TRUE(WaitForLog("map: 0x02c4 Hero1 invites Hero3")) << ServerLog();
  Cue("invited");
  ASSERT_TRUE(WaitForLog("map: Hero3 joined the party \"Band\"")) << ServerLog();
  Cue("joined");
  ASSERT_TRUE(WaitForShot("a", "members"));
  // Step 5: the first asks the second to trade, who accepts.
  ASSERT_TRUE(WaitForLog("map: 0x00e4 Hero1 asks Hero3 to trade")) << ServerLog();
  Cue("trade-asked");
  ASSERT_TRUE(WaitForLog("map: 0x00e6 Hero3 accepts the trade with Hero1")) << ServerLog();
  Cue("trade-open");
  // Step 6: the first puts in its herb, both lock and exchange; the herb changes hands.
  ASSERT_TRUE(WaitForLog("map: 0x00e8 Hero1 puts in index=2 count=1")) << ServerLog();
  Cue("a-offered");
  ASSERT_TRUE(WaitForLog("map: 0x00eb Hero1 confirms the trade")) << ServerLog();
  ASSERT_TRUE(WaitForLog("map: 0x00eb Hero3 confirms the trade")) << ServerLog();
  Cue("both-locked");
  ASSERT_TRUE(WaitForLog("map: trade: Hero1 gave Hero3 1 x item 501")) << ServerLog();
  Cue("traded");
  ASSERT_TRUE(WaitForShot("a", "traded"));
  ASSERT_TRUE(WaitForShot("b", "traded"));
  for (const char* line : {"map: 0x00ef Hero1 commits the trade", "map: 0x00ef Hero3 commits the trade"})
    EXPECT_NE(ServerLog().find(line), std::string::npos) << line;
  Cue("done-b");
  WaitClient(b_);
  ASSERT_TRUE(WaitForLog("map: Hero3 left, seen by the others")) << ServerLog();
  Cue("done");
  WaitClient(a_);

  const std::string log = ServerLog();
  for (const char* line : {"account: 0x0064 login account=demo ", "account: 0x0064 login account=demo2 ",
                           "map: 0x007d map loaded: 3 characters, a shop NPC, a storage keeper, a "
                           "monster, a stall and a ground item shown (Hero1)",
                           "map: 0x007d map loaded: 3 characters, a shop NPC, a storage keeper, a "
                           "monster, a stall and a ground item shown (Hero3)",
                           "map: 0x00a7 walk to "}) {
    SCOPED_TRACE(line);
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  EXPECT_EQ(log.find(kPassword), std::string::npos);
  // The first sees the second come in where it stands, then walk away from there.
  const std::vector<uint8_t> alone = Frame("a", "alone", kPlayers),
                             together = Frame("a", "together", kPlayers),
                             walked = Frame("a", "walked", kPlayers);
  EXPECT_GT(ChangedShare(alone, together), 0.005) << "the second player did not appear";
  EXPECT_GT(ChangedShare(together, walked), 0.005) << "the second player did not walk";
  EXPECT_GT(ChangedShare(alone, walked), 0.005) << "the second player is not where it walked to";
  EXPECT_LT(ChangedShare(alone, together), 0.3) << "the first player's view moved";
  // The first's line in the second's chat window, below the map's greeting: written between the
  // second's two frames, where the second stood still. The map shows through the window, so the
  // line is found by the change, not against an image (a line changes a fifth of its blocks).
  constexpr Crop kChatLines{0, 416, 320, 48};
  EXPECT_GT(ChangedShare(Frame("b", "walked", kChatLines), Frame("b", "chat", kChatLines)), 0.03)
      << "the first player's line is not in the second's chat window";
  EXPECT_LT(ChangedShare(Frame("b", "walked", qftest::Crop{0, 384, 640, 32}),
                         Frame("b", "chat", qftest::Crop{0, 384, 640, 32})),
            0.05)
      << "the second's view moved between its frames";
  // Both party windows list the two members with their hit points; before the answer the
  // first's listed only itself.
  constexpr Crop kPartyList{304, 216, 136, 56};
  for (const char* who : {"a", "b"}) {
    SCOPED_TRACE(std::string("party list of ") + who);
    int w = 0, h = 0;
    std::vector<uint8_t> list;
    ASSERT_TRUE(qftest::ReadShot(ShotPath(who, "members"), kPartyList, &w, &h, &list));
    qftest::ExpectMatchesGolden(fs::path(__FILE__).parent_path() / "data" / "two_clients_party.ppm",
                                w, h, list);
  }
  EXPECT_GT(ChangedShare(Frame("a", "party", kPartyList), Frame("a", "members", kPartyList)), 0.1)
      << "the second member was not added to the first's list";
  // The herb in the first inventory slot (the count drawn on it) left the first's inventory window and came
  // into the second's. The first's window is shut and opened again: the open window keeps
  // showing an item the server took away until it is.
  constexpr Crop kFirstSlot{52, 152, 16, 16};
  EXPECT_GT(ChangedShare(Frame("a", "offered", kFirstSlot), Frame("a", "traded", kFirstSlot)), 0.1)
      << "the herb is still in the first's inventory";
  EXPECT_GT(ChangedShare(Frame("b", "empty", kFirstSlot), Frame("b", "traded", kFirstSlot)), 0.1)
      << "the herb is not in the second's inventory";
}

}  // namespace
