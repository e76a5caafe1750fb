// Input as a player's desktop gives it: the client under an X server of the test's own (Xvfb on
// a free display), driven through XTest with xdotool while its script only logs in and then
// waits. A quick click (press and release a few milliseconds apart) walks and presses a window's
// buttons, a double click of 80 ms presses with an 80 ms gap wears the sword from the inventory,
// the pointer jumping onto the hornet and clicking at once attacks it, and typed keys send a chat
// line. Two clients on one desktop, the second behind the first: only the one in front reads the
// mouse, and both keep answering the server's time requests. Every step is checked on the test
// server's log.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/client_shots.h"
#include "support/demo_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kRealInputPassword[] = "tst-Rl-3318";
constexpr char kXvfb[] = "/usr/bin/Xvfb";
constexpr char kXdotool[] = "/usr/bin/xdotool";
// Client positions (the 640 x 480 client on the demo map with the windows where a fresh set-up
// opens them).
constexpr int kGroundX = 560, kGroundY = 300;         // open ground right of the player
constexpr int kStatusButtonX = 222, kStatusButtonY = 31;  // the basic information window's ST
constexpr int kStrArrowX = 277, kStrArrowY = 328;     // the status window's STR arrow
constexpr int kGearTabX = 10, kGearTabY = 177;        // the inventory's gear tab
constexpr int kSwordX = 55, kSwordY = 155;            // the Short Sword, first in that tab
constexpr int kHornetX = 447, kHornetY = 229;         // the hornet standing still

bool Exists(const fs::path& p) {
  std::error_code error;
  return fs::exists(p, error);
}

fs::path XLock(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }
fs::path XSocket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }

// A display is held while the process its lock names lives; the lock of a server that was
// killed is stale, and a new server takes it over.
bool DisplayHeld(int n) {
  if (!Exists(XLock(n))) return false;
  long pid = 0;
  if (std::FILE* f = std::fopen(XLock(n).c_str(), "r")) {
    if (std::fscanf(f, "%ld", &pid) != 1) pid = 0;
    std::fclose(f);
  }
  return pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Ends a test's X server so that it removes its lock and socket itself; one that does not end
// in time is killed, and its files go with it (stale locks would fill every display at last).
void EndXServer(std::unique_ptr<plat::proc::ChildProcess>& server, int n) {
  if (!server) return;
  server->RequestStop();
  const bool ended = server->Wait(5000, nullptr);
  server.reset();
  if (!ended) {
    std::error_code error;
    fs::remove(XLock(n), error);
    fs::remove(XSocket(n), error);
  }
}

class RealInputEndToEnd : public qftest::DemoRun {
 protected:
  RealInputEndToEnd() : DemoRun("qf-real-input") {}
  void SetUp() override {
    DemoRun::SetUp();
    if (!Ready()) return;
    ASSERT_TRUE(Exists(kXvfb) && Exists(kXdotool))
        << "the real input tests need Xvfb and xdotool (scripts/packages.sh installs them)";
    StartXServer();
  }
  void TearDown() override {
    DemoRun::TearDown();
    EndXServer(xserver_, displayNumber_);
  }

  // Xvfb on a display number from 40 to 99 that no other server holds. A loaded machine may
  // refuse a start for a while (no process slot, a server still ending): the rounds go on for a
  // minute, and a failure shows what the last server said.
  void StartXServer() {
    // Tests started side by side begin at different numbers.
    const auto seed = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path log = Folder("") / "xvfb.log";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string why = "every display from 40 to 99 is held";
    int n = 40 + int(seed % 60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (int tries = 0; tries < 60; ++tries, n = 40 + (n - 39) % 60) {
        if (DisplayHeld(n)) continue;
        const fs::path socket = XSocket(n);
        if (Exists(XLock(n))) {
          // A killed server's leftovers: its socket would look like a live server's.
          std::error_code error;
          fs::remove(XLock(n), error);
          fs::remove(socket, error);
        }
        fs::remove(log);
        auto x = plat::proc::ChildProcess::Start(
            kXvfb, {":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            "", {}, log.string());
        if (!x) {
          why = "Xvfb could not be started";
          continue;
        }
        auto server = std::make_unique<plat::proc::ChildProcess>(std::move(*x));
        bool up = false;
        for (int i = 0; i < 3000 && server->IsRunning() && !up; ++i) {
          up = Exists(socket);
          if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        display_ = ":" + std::to_string(n);
        if (up && server->IsRunning() &&
            Xdo({"getmouselocation"}, (Folder("") / "pointer.txt").string()) == 0) {
          xserver_ = std::move(server);
          displayNumber_ = n;
          return;
        }
        why = "Xvfb on " + display_ + " did not answer; it said:\n" + qftest::ReadText(log);
        EndXServer(server, n);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    FAIL() << "no X server could be started: " << why;
  }

  // The client `who` in a window on the test's display.
  std::vector<std::string> XEnv(const std::string& who) const {
    std::vector<std::string> env;
    for (const std::string& e : Env(who))
      if (e.rfind("SDL_VIDEODRIVER=", 0) != 0) env.push_back(e);
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("DISPLAY=" + display_);
    return env;
  }
  // The scripted client logs in as `account`, plays the first character and then waits until
  // the test ends it (its input from then on is the test's).
  bool StartXClient(const std::string& who, const std::string& account) {
    return StartClient(who, ToTheMap(account) + WaitCue("done") + "quit\n", XEnv(who));
  }
  void EndClients() {
    Cue("done");
    for (const char* who : {"one", "two"})
      if (clients_.count(who)) WaitClient(who);
  }

  // xdotool with these arguments on the test's display (at most 30 s), its output into the file
  // `output` when one is named: its exit code.
  int Xdo(const std::vector<std::string>& args, const std::string& output = "") {
    if (!output.empty()) fs::remove(output);
    auto p = plat::proc::ChildProcess::Start(kXdotool, args, "", {"DISPLAY=" + display_}, output);
    int code = -1;
    if (!p || !p->Wait(30000, &code)) return -1;
    return code;
  }
  // The visible client windows, oldest first.
  std::vector<std::string> Windows() {
    const fs::path out = Folder("") / "windows.txt";
    Xdo({"search", "--onlyvisible", "--name", "^Quillfen$"}, out.string());
    std::vector<std::string> ids;
    std::istringstream in(qftest::ReadText(out));
    for (std::string id; in >> id;) ids.push_back(id);
    std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
      return std::stoul(a) < std::stoul(b);
    });
    return ids;
  }
  // The screen position of the client point (x, y) of the window `id`.
  bool ClientOrigin(const std::string& id) {
    const fs::path out = Folder("") / "geometry.txt";
    if (Xdo({"getwindowgeometry", "--shell", id}, out.string()) != 0) return false;
    std::istringstream in(qftest::ReadText(out));
    int x = -1, y = -1, w = 0, h = 0;
    for (std::string line; std::getline(in, line);) {
      std::sscanf(line.c_str(), "X=%d", &x);
      std::sscanf(line.c_str(), "Y=%d", &y);
      std::sscanf(line.c_str(), "WIDTH=%d", &w);
      std::sscanf(line.c_str(), "HEIGHT=%d", &h);
    }
    originX_ = x;
    originY_ = y;
    return x >= 0 && y >= 0 && w == 640 && h == 480;
  }
  std::string ScreenX(int x) const { return std::to_string(originX_ + x); }
  std::string ScreenY(int y) const { return std::to_string(originY_ + y); }
  // The pointer to the client point, then at once a press and a release (a touchpad's tap).
  int QuickClick(int x, int y) {
    return Xdo({"mousemove", ScreenX(x), ScreenY(y), "click", "1"});
  }

  // Waits for `line` in the server's log after the byte `from`; the byte after it, or npos.
  size_t WaitAfter(const std::string& line, size_t from, int seconds = kWaitSeconds) {
    if (!WaitForLog(line, seconds, from)) return std::string::npos;
    return ServerLog().find(line, from) + line.size();
  }
  size_t LogEnd() const { return ServerLog().size(); }
  // Waits until the client `who` (its character's name) is on the map with everything shown.
  bool OnTheMap(const std::string& hero) {
    return WaitForLog("map: 0x014f guild page 1 (" + hero + ")");
  }

  std::unique_ptr<plat::proc::ChildProcess> xserver_;
  int displayNumber_ = 0;
  std::string display_;
  int originX_ = 0, originY_ = 0;
};

TEST_F(RealInputEndToEnd, QuickClicksDoubleClicksThePointerAndTyping) {
  if (!Ready()) return;
  SetUpClient("one");
  StartServerAndDemo(kRealInputPassword, {"--players", "2"}, "one");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(StartXClient("one", "demo"));
  ASSERT_TRUE(OnTheMap("Hero1"));
  const std::vector<std::string> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_TRUE(ClientOrigin(windows[0]));

  // Typed keys: Enter opens the chat line, the text, Enter sends it.
  size_t at = LogEnd();
  ASSERT_EQ(0, Xdo({"mousemove", ScreenX(kGroundX), ScreenY(kGroundY), "key", "Return", "sleep",
                    "0.5", "type", "--delay", "60", "good day"}));
  ASSERT_EQ(0, Xdo({"key", "Return"}));
  ASSERT_NE(WaitAfter("0x00f3 chat \"Hero1 : good day\"", at), std::string::npos)
      << "typing in the chat line sent nothing";

  // Quick clicks on two buttons: the status window opens, its STR arrow raises the statistic.
  at = LogEnd();
  ASSERT_EQ(0, QuickClick(kStatusButtonX, kStatusButtonY));
  ASSERT_TRUE(WaitForText("one", "Status")) << "a quick click on the status button was lost";
  ASSERT_EQ(0, QuickClick(kStrArrowX, kStrArrowY));
  ASSERT_NE(WaitAfter("0x00bb raise stat 13", at), std::string::npos)
      << "a quick click on a button was lost";

  // A double click at a normal speed (80 ms press, 80 ms gap) wears the sword.
  at = LogEnd();
  ASSERT_EQ(0, Xdo({"key", "alt+e"}));
  ASSERT_TRUE(WaitForText("one", "Inventory")) << "Alt+E did not open the inventory";
  ASSERT_EQ(0, QuickClick(kGearTabX, kGearTabY));
  ASSERT_EQ(0, Xdo({"sleep", "1", "mousemove", ScreenX(kSwordX), ScreenY(kSwordY), "sleep",
                    "0.5", "mousedown", "1", "sleep", "0.08", "mouseup", "1", "sleep", "0.08",
                    "mousedown", "1", "sleep", "0.08", "mouseup", "1"}));
  ASSERT_NE(WaitAfter("0x00a9 wear index=", at), std::string::npos)
      << "an 80/80 ms double click did not wear the sword";

  // The pointer jumps from the ground onto the hornet and clicks there at once: an attack.
  at = LogEnd();
  ASSERT_EQ(0, Xdo({"mousemove", ScreenX(kGroundX), ScreenY(kGroundY), "sleep", "1",
                    "mousemove", ScreenX(kHornetX), ScreenY(kHornetY), "click", "1"}));
  ASSERT_NE(WaitAfter("0x0190 action 0 on id=", at), std::string::npos)
      << "a click right after the pointer arrived missed the hornet";

  // A quick click on the ground walks.
  at = LogEnd();
  ASSERT_EQ(0, Xdo({"sleep", "1"}));
  ASSERT_EQ(0, QuickClick(kGroundX, kGroundY));
  ASSERT_NE(WaitAfter("0x00a7 walk to ", at), std::string::npos)
      << "a quick click on the ground did not walk";
  EndClients();
}

// The second client opens over the first and is then put behind it: the pointer over both
// windows moves and clicks only the one in front, and both go on answering the server's time
// requests (every 12 s) while one is covered.
TEST_F(RealInputEndToEnd, TwoClientsTheSecondBehindTheFirst) {
  if (!Ready()) return;
  SetUpClient("one");
  SetUpClient("two");
  StartServerAndDemo(kRealInputPassword, {"--players", "2"}, "one");
  ASSERT_FALSE(HasFatalFailure());
  CopyGame("one", "two");
  ASSERT_TRUE(StartXClient("one", "demo"));
  ASSERT_TRUE(OnTheMap("Hero1"));
  std::vector<std::string> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  const std::string first = windows[0];
  ASSERT_TRUE(StartXClient("two", "demo2"));
  ASSERT_TRUE(OnTheMap("Hero3"));
  windows = Windows();
  ASSERT_EQ(windows.size(), 2u);
  ASSERT_TRUE(ClientOrigin(first));
  // The first in front again with the input focus, as a window manager puts a clicked window;
  // the pointer over it.
  ASSERT_EQ(0, Xdo({"windowraise", first, "windowfocus", first, "mousemove", ScreenX(kGroundX - 40),
                    ScreenY(kGroundY - 40), "sleep", "1"}));
  size_t at = LogEnd();

  // A click on the ground walks the one in front; a chat line typed there marks the end.
  ASSERT_EQ(0, QuickClick(kGroundX, kGroundY));
  ASSERT_NE(WaitAfter("0x00a7 walk to ", at), std::string::npos);
  ASSERT_EQ(0, Xdo({"sleep", "1", "key", "Return", "sleep", "0.5", "type", "--delay", "60",
                    "in front"}));
  ASSERT_EQ(0, Xdo({"key", "Return"}));
  const size_t said = WaitAfter("0x00f3 chat \"Hero1 : in front\"", at);
  ASSERT_NE(said, std::string::npos);
  const std::string between = ServerLog().substr(at, said - at);
  for (size_t p = between.find("0x00a7 walk to "); p != std::string::npos;
       p = between.find("0x00a7 walk to ", p + 1)) {
    const std::string line = between.substr(p, between.find('\n', p) - p);
    EXPECT_NE(line.find("(Hero1)"), std::string::npos) << "the client behind read the mouse: "
                                                       << line;
  }

  // Both answer two time requests more, the covered one too.
  for (const char* hero : {"Hero1", "Hero3"}) {
    SCOPED_TRACE(hero);
    size_t from = said;
    for (int i = 0; i < 2; ++i) {
      from = WaitAfter(std::string("map: 0x0089 time (") + hero + ")", from);
      ASSERT_NE(from, std::string::npos) << "a client stopped answering the time requests";
    }
  }
  EndClients();
}

}  // namespace
