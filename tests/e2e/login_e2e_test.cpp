// The real client (its scripted start, the same modes and windows), headless, in the data kit's
// demo folder against the real test server: typed account and password, the server list, the
// character list with the previews, a new character made and one played until the map server's
// acceptance. Frames at the login window, the select window and the make window are compared
// with committed images (4 x 4 pixels averaged; see tests/README.md for the tolerance and how
// QUILLFEN_UPDATE_GOLDEN=1 rewrites them), and the server's log shows what the client sent. A
// refused login and a lost server show their boxes in the frame; the password is in no log and
// no settings file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "support/golden_image.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "tst-Pw-4411";
constexpr int kScale = 4;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path LoginGolden(const std::string& name) {
  return fs::path(__FILE__).parent_path() / "data" / ("login_" + name + ".ppm");
}

// The shot averaged over kScale x kScale blocks.
bool ReadShot(const fs::path& p, int* w, int* h, std::vector<uint8_t>* small) {
  std::vector<uint8_t> rgb;
  int W = 0, H = 0;
  if (!qftest::ReadPpm(p, &W, &H, &rgb)) return false;
  *w = W / kScale, *h = H / kScale;
  small->assign(size_t(*w) * *h * 3, 0);
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = 0; j < kScale; ++j)
          for (int i = 0; i < kScale; ++i)
            sum += rgb[(size_t(y * kScale + j) * W + size_t(x * kScale + i)) * 3 + size_t(c)];
        (*small)[(size_t(y) * *w + x) * 3 + size_t(c)] = uint8_t(sum / (kScale * kScale));
      }
  return true;
}

class LoginEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("QUILLFEN_BUILD_DIR");
    if (!build) GTEST_SKIP() << "QUILLFEN_BUILD_DIR is not set (run through ctest)";
    build_ = build;
    char tmpl[] = "/tmp/qf-login-e2e-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    ASSERT_EQ(0, Run("quillfen-setup", {"--width=640", "--height=480"}));
  }
  void TearDown() override {
    server_.reset();
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  std::vector<std::string> Env() const {
    return {"QUILLFEN_CONFIG_DIR=" + (dir_ / "config").string(), "XDG_RUNTIME_DIR=" + dir_.string(),
            "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1",
            "QUILLFEN_HEADLESS=1", "QUILLFEN_AUDIO=none"};
  }
  int Run(const std::string& program, const std::vector<std::string>& args) {
    auto p = plat::proc::ChildProcess::Start((build_ / program).string(), args, "", Env());
    int code = -1;
    if (!p || !p->Wait(60000, &code)) return -1;
    return code;
  }
  // The test server on free ports, then the demo folder naming its account port.
  void StartServerAndDemo() {
    const fs::path log = dir_ / "server.log";
    auto server = plat::proc::ChildProcess::Start(
        (build_ / "quillfen-testserver").string(),
        {"--port", "0", "--password", kPassword, "--log", log.string()}, "", Env());
    ASSERT_TRUE(server);
    server_ = std::make_unique<plat::proc::ChildProcess>(std::move(*server));
    unsigned account = 0, chars = 0, map = 0;
    for (int i = 0; i < 2000 && !account; ++i) {
      std::sscanf(ReadText(log).c_str(), "listening on 127.0.0.1: account %u, character %u, map %u",
                  &account, &chars, &map);
      if (!account) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(account, 0u) << "the test server did not start";
    ASSERT_EQ(0, Run("quillfen-demo-data", {"--no-movie", "--port", std::to_string(account),
                                            (dir_ / "game").string()}));
  }
  // Runs the scripted client to its end (the script's last step closes it).
  void RunClient(const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    auto client = plat::proc::ChildProcess::Start((build_ / "quillfen-scripted-client").string(),
                                                  {(dir_ / "script.txt").string()},
                                                  (dir_ / "game").string(), Env());
    ASSERT_TRUE(client);
    int code = -1;
    ASSERT_TRUE(client->Wait(120000, &code)) << "the client did not end";
    EXPECT_EQ(code, 0);
  }
  void ExpectShot(const std::string& name) {
    SCOPED_TRACE("frame " + name);
    int w = 0, h = 0;
    std::vector<uint8_t> small;
    ASSERT_TRUE(ReadShot(dir_ / (name + ".ppm"), &w, &h, &small)) << "no frame " << name;
    qftest::ExpectMatchesGolden(LoginGolden(name), w, h, small);
  }
  std::string Shot(const std::string& name) const {
    return "shot " + (dir_ / (name + ".ppm")).string() + "\n";
  }
  std::string ServerLog() const { return ReadText(dir_ / "server.log"); }
  // Types into the login window's two fields and presses Enter.
  static std::string Login(const std::string& password) {
    return "move 320 338\nclick\ntype demo\nmove 320 370\nclick\ntype " + password + "\n";
  }

  fs::path build_, dir_;
  std::unique_ptr<plat::proc::ChildProcess> server_;
};

TEST_F(LoginEndToEnd, LogsInMakesACharacterAndEntersTheMap) {
  StartServerAndDemo();
  RunClient("wait 40\n"
            "key 13\n"  // the one server of the service list
            "wait 30\n" +
            Login(kPassword) + "wait 2\n" + Shot("window") +
            "key 13\n"
            "wait 90\n"
            "key 13\n"  // the character server of the list
            "wait 90\n" +
            Shot("select") +
            "move 480 200\n"  // the empty third slot, then Enter makes a character there
            "click\n"
            "wait 3\n"
            "key 13\n"
            "wait 40\n" +
            Shot("make") +
            "type Newbie\n"
            "key 13\n"
            "wait 90\n"
            "move 150 200\n"  // the first character, played
            "click\n"
            "key 13\n"
            "wait 120\n"
            "quit\n");
  ExpectShot("window");
  ExpectShot("select");
  ExpectShot("make");
  const std::string log = ServerLog();
  for (const char* line : {"account: 0x0064 login account=demo", "char: 0x0065 enter",
                           "char: 2 characters sent", "char: 0x0067 make name=Newbie slot=2",
                           "char: 0x0066 select slot=0", "map: 0x009b enter",
                           "map: 0x007d map loaded: 3 characters and a ground item shown",
                           "map: 0x0089 time"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  EXPECT_EQ(log.find(kPassword), std::string::npos);
  EXPECT_EQ(ReadText(dir_ / "config" / "settings.reg").find(kPassword), std::string::npos);
}

TEST_F(LoginEndToEnd, RefusalAndLostServerShowTheirBoxes) {
  StartServerAndDemo();
  RunClient("wait 40\n"
            "key 13\n"
            "wait 30\n" +
            Login("wrong") +
            "key 13\n"
            "wait 60\n" +
            Shot("refused") + "quit\n");
  ExpectShot("refused");
  EXPECT_NE(ServerLog().find("account: 0x0064 login account=demo"), std::string::npos);
  // The server gone: the next login cannot connect, and says so.
  server_->RequestStop();
  int code = -1;
  ASSERT_TRUE(server_->Wait(20000, &code));
  RunClient("wait 40\n"
            "key 13\n"
            "wait 30\n" +
            Login(kPassword) +
            "key 13\n"
            "wait 60\n" +
            Shot("lost") + "quit\n");
  ExpectShot("lost");
}

}  // namespace
