// The real client (its scripted start, the same modes and windows), headless, in the data kit's
// demo folder against the real test server: typed account and password, the server list, the
// character list with the previews, a new character made and one played until the map server's
// acceptance, then on the map a click on the ground walks the player (the walk request, the
// server's move answer, the camera following the player), a click on the herb on the ground
// picks it up (the pick-up request, the item gone from the ground), a chat line is sent with the
// first chat shortcut (Alt+1, its line set in the settings file) and another typed into the chat
// window and sent with Enter, both coming back into the window. Frames at the login window, the
// select window, the make window, on the map before and after the walk and the pick-up, and
// with the chat lines are compared whole with committed images (see tests/README.md for the
// tolerance and how QUILLFEN_UPDATE_GOLDEN=1 rewrites them), and the server's log shows what the
// client sent. A refused login and a lost server show their boxes in the frame, and the
// server killed while the player is on the map shows the lost-connection box and then the login
// window again, with the options saved; the password is in no log and no settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/client_shots.h"
#include "support/demo_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "tst-Pw-4411";
using qftest::ChangedShare;
using qftest::Crop;
using qftest::ReadText;

// The middle of the 640 x 480 map frame: the player, the others and the item about it.
constexpr Crop kMapMiddle{160, 120, 320, 240};

class LoginEndToEnd : public qftest::DemoRun {
 protected:
  LoginEndToEnd() : DemoRun("qf-login-e2e") {}
  void SetUp() override {
    DemoRun::SetUp();
    if (!Ready()) return;
    SetUpClient("");
  }
  void StartServerAndDemo() { DemoRun::StartServerAndDemo(kPassword); }
  void StartClient(const std::string& script) { ASSERT_TRUE(DemoRun::StartClient("", script)); }
  void WaitClient(int expectedCode = 0) { DemoRun::WaitClient("", expectedCode); }
  void RunClient(const std::string& script) { DemoRun::RunClient("", script); }
  void ExpectShot(const std::string& name, Crop crop = {}) {
    ExpectFrame("", name, crop,
                fs::path(__FILE__).parent_path() / "data" / ("login_" + name + ".png"));
  }
  std::string Shot(const std::string& name) const { return DemoRun::Shot("", name); }
  static std::string Login(const std::string& password) { return DemoRun::Login("demo", password); }
  // Logs in with the first character of the list and waits on the map until it has settled.
  std::string ToTheMap() const { return DemoRun::ToTheMap("demo"); }
  // The service list's one server chosen: the login window.
  static std::string ToTheLogin() {
    return "window UISelectServiceWnd\n"
           "wait 10\n"
           "key 13\n"
           "window UILoginWnd\n"
           "wait 10\n";
  }
};

TEST_F(LoginEndToEnd, LogsInMakesACharacterWalksPicksUpAndChats) {
  StartServerAndDemo();
  // The first chat shortcut's line, as the player's own settings keep it.
  std::ofstream(dir_ / "config" / "settings.reg", std::ios::app)
      << "\n[HKEY_LOCAL_MACHINE\\Software\\Brannox Soft\\Quillfen\\ShortCutList]\n"
         "\"0\"=sz:\"Hello from the demo\"\n";
  // Each answer of the server is waited for by the window it opens or by a cue once the
  // server's log holds the request; the frames after it let the picture settle.
  StartClient(ToTheLogin() + Login(kPassword) + "wait 2\n" + Shot("window") +
              "key 13\n"
              "window UISelectServiceWnd\n"  // the character server list
              "wait 10\n"
              "key 13\n"
              "window UISelectCharWnd\n"  // the character list
              "wait 60\n" +
              Shot("select") +
              "move 480 200\n"  // the empty third slot, then Enter makes a character there
              "click\n"
              "wait 3\n"
              "key 13\n"
              "window UIMakeCharWnd\n"
              "wait 40\n" +
              Shot("make") +
              "type Newbie\n"
              "key 13\n"
              "window UISelectCharWnd\n"  // the list again, with the new character
              "wait 30\n"
              "move 150 200\n"  // the first character, played
              "click\n"
              "key 13\n"
              "window UIBasicInfoWnd\n" +  // on the map, and the server has answered its load
              WaitCue("loaded") + "wait 60\n" + Shot("map") +
              "move 400 300\n"  // the ground below and right of the player: a walk there
              "click\n" +
              WaitCue("walk") + "wait 90\n" + Shot("walked") +
              "move 352 245\n"  // the herb on the ground: walked to and picked up
              "click\n" +
              // The notice of the herb stays 5 s from its arrival: the frame is taken a second
              // of real time after the request, however many frames that is.
              WaitCue("pick up") + "pause 1000\n" + Shot("picked") +
              "keydown 18\n"  // Alt+1: the first chat shortcut's line said on the map
              "key 49\n"
              "keyup 18\n" +
              WaitCue("shortcut line") +
              "wait 30\n"
              "key 13\n"  // Enter: the chat window's line, typed, and Enter sends it
              "wait 5\n"
              "type Typed on the map\n"
              "wait 5\n"
              "key 13\n" +
              // The speech balloons over the speaker and Rowan stay 5 s of real time: the frame
              // is taken after they are gone, with both lines in the chat window.
              WaitCue("typed line") + "pause 6000\n" + Shot("chat") + "quit\n");
  for (const auto& [cue, line] :
       std::vector<std::pair<std::string, std::string>>{
           {"loaded", "map: 0x007d map loaded"},
           {"walk", "map: 0x00a7 walk to "},
           {"pick up", "map: 0x00f5 pick up id=120001"},
           {"shortcut line", " : Hello from the demo\""},
           {"typed line", " : Typed on the map\""}}) {
    ASSERT_TRUE(WaitForLog(line));
    Cue(cue);
  }
  WaitClient();
  ExpectShot("window");
  ExpectShot("select");
  ExpectShot("make");
  ExpectShot("map");
  ExpectShot("walked");
  // The player walked and the camera followed: the middle of the map is another picture.
  EXPECT_GT(ChangedShare(Frame("", "map", kMapMiddle), Frame("", "walked", kMapMiddle)), 0.3)
      << "the player did not move";
  ExpectShot("picked");
  // Both lines came back: the speaker's own and the other character's answer.
  ExpectShot("chat");
  const std::string log = ServerLog();
  for (const char* line : {"account: 0x0064 login account=demo", "char: 0x0065 enter",
                           "char: 2 characters sent", "char: 0x0067 make name=Newbie slot=2",
                           "char: 0x0066 select slot=0", "map: 0x009b enter",
                           "map: 0x007d map loaded: 3 characters, a shop NPC, a storage keeper, a monster, a "
                           "stall and a ground item shown",
                           "map: 0x0089 time", "map: 0x00a7 walk to ",
                           "map: 0x00f5 pick up id=120001", "map: 0x00f3 chat \"",
                           " : Hello from the demo\"", " : Typed on the map\""}) {
    SCOPED_TRACE(line);
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  EXPECT_EQ(log.find(kPassword), std::string::npos);
  EXPECT_EQ(ReadText(dir_ / "config" / "settings.reg").find(kPassword), std::string::npos);
}

TEST_F(LoginEndToEnd, RefusalAndLostServerShowTheirBoxes) {
  StartServerAndDemo();
  StartClient(ToTheLogin() + Login("wrong") + "key 13\n" + WaitCue("refused") + "wait 60\n" +
              Shot("refused") + "quit\n");
  ASSERT_TRUE(WaitForLog("account: refused with code 1"));
  Cue("refused");
  WaitClient();
  ExpectShot("refused");
  EXPECT_NE(ServerLog().find("account: 0x0064 login account=demo"), std::string::npos);
  // The server gone: the next login cannot connect, and says so.
  server_->RequestStop();
  int code = -1;
  ASSERT_TRUE(server_->Wait(20000, &code));
  // The connection is refused at once, on this machine: the box needs no other process.
  RunClient(ToTheLogin() + Login(kPassword) +
            "key 13\n"
            "wait 60\n" +
            Shot("lost") + "quit\n");
  ExpectShot("lost");
}

// The server killed while the player is on the map: the lost-connection box over the map, Enter
// closes it and the login window comes back; the client ends normally and saves its options.
TEST_F(LoginEndToEnd, ServerKilledOnTheMapShowsTheLostConnectionAndTheLoginWindow) {
  StartServerAndDemo();
  StartClient(ToTheMap() + WaitCue("server-gone") + "wait 60\n" + Shot("map_lost") +
              "key 13\n"
              "window UILoginWnd\n"  // the login window again
              "wait 60\n" +
              Shot("login_again") + "quit\n");
  ASSERT_TRUE(WaitForLog("map: 0x0089 time"));
  const std::string settings = ReadText(dir_ / "config" / "settings.reg");
  server_.reset();  // killed
  Cue("server-gone");
  WaitClient();
  ExpectShot("map_lost");
  ExpectShot("login_again");
  // The options are written when the client ends.
  const std::string saved = ReadText(dir_ / "config" / "settings.reg");
  EXPECT_EQ(settings.find("g_outdoorViewDistance"), std::string::npos);
  EXPECT_NE(saved.find("g_outdoorViewDistance"), std::string::npos) << saved;
}

// A character whose map file the game folder lacks: the player is told in a box naming the map
// (not left on a black field), and its OK asks the server for the character list, which comes
// back (the character server is entered again).
TEST_F(LoginEndToEnd, AMissingMapIsNamedAndLeadsBackToTheCharacterList) {
  DemoRun::StartServerAndDemo(kPassword, {"--map", "nosuchmap"});
  // The pointer rests in the bottom strip, which the frames leave out.
  const std::string aside = "move 600 470\nwait 3\n";
  constexpr Crop kAboveTheStrip{0, 0, 640, 448};
  // The map's missing file is what this run is for: it does not fail the client's end.
  StartClient("missing nosuchmap.rsw\n" + ToTheMap() + "wait 30\n" + aside + Shot("map_missing") +
              "key 13\n" + WaitCue("back") + "wait 60\n" + aside + Shot("chars_again") +
              "quit\n");
  ASSERT_TRUE(WaitForShot("", "map_missing")) << ServerLog();
  // The box's text and button and the chat windows below it: the shop and chat room signs of the
  // map's actors, which appear one by one about the box's title, are left out.
  constexpr Crop kTheBox{0, 200, 640, 280};
  ExpectShot("map_missing", kTheBox);
  ASSERT_TRUE(WaitForLog("map: 0x00b2 restart kind 1", 60)) << ServerLog();
  const size_t restart = ServerLog().find("map: 0x00b2 restart kind 1");
  ASSERT_TRUE(WaitForLog("char: 0x0065 enter", 60, restart)) << ServerLog();
  ASSERT_TRUE(WaitForLog("char: 2 characters sent", 60, restart)) << ServerLog();
  Cue("back");
  WaitClient();
  ExpectShot("chars_again", kAboveTheStrip);
}

// A file the data folder lacks fails the run: the ground shadow every actor draws removed, the
// client still plays its script to the end, names the file and ends with code 3; the file the
// script says may be missing alone does not.
TEST_F(LoginEndToEnd, AFileTheDataLacksFailsTheRunUnlessTheScriptNamesIt) {
  StartServerAndDemo();
  ASSERT_TRUE(fs::remove(dir_ / "game" / "data" / "sprite" / "shadow.act"));
  StartClient(ToTheMap() + "wait 10\nquit\n");
  WaitClient(3);
  std::ifstream in(dir_ / "client.log");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("scripted client: missing file:"), std::string::npos) << log;
  EXPECT_NE(log.find("shadow.act"), std::string::npos) << log;

  StartClient("missing shadow.act\n" + ToTheMap() + "wait 10\nquit\n");
  WaitClient(0);
}

}  // namespace
