#include "support/demo_run.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/golden_image.h"

namespace qftest {

namespace fs = std::filesystem;

namespace {

// The log of the texts a client drew, in its folder.
constexpr const char kTextLog[] = "texts.log";

bool HoldsPlaceholder(const std::string& text) {
  if (text.find("NO MSG") != std::string::npos) return true;
  for (size_t at = text.find("Message "); at != std::string::npos;
       at = text.find("Message ", at + 1)) {
    const size_t digit = at + 8;
    if (digit < text.size() && text[digit] >= '0' && text[digit] <= '9') return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> UnreadableTexts(const std::string& log) {
  std::vector<std::string> problems;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find(' '), second = line.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const int service = std::atoi(line.c_str());
    const std::string text = line.substr(second + 1);
    if (service != 0 && text.find("\\x") != std::string::npos)
      problems.push_back("bytes of another code page on service " + std::to_string(service) +
                         ": " + text);
    if (HoldsPlaceholder(text)) problems.push_back("a placeholder on the screen: " + text);
  }
  return problems;
}

void DemoRun::ExpectReadableTexts() const {
  if (dir_.empty()) return;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir_, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() != kTextLog) continue;
    for (const std::string& problem : UnreadableTexts(ReadText(it->path())))
      ADD_FAILURE() << it->path().parent_path().filename().string() << ": " << problem;
  }
}

void DemoRun::SetUp() {
  const char* build = std::getenv("QUILLFEN_BUILD_DIR");
  if (!build) GTEST_SKIP() << "QUILLFEN_BUILD_DIR is not set (run through ctest)";
  build_ = build;
  std::string tmpl = "/tmp/" + prefix_ + "-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl.data()));
  dir_ = tmpl;
}

void DemoRun::TearDown() {
  for (auto& [who, client] : clients_)
    if (client) client->RequestStop();
  clients_.clear();
  server_.reset();
  ExpectReadableTexts();
  if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
}

std::vector<std::string> DemoRun::Env(const std::string& who) const {
  return {"QUILLFEN_CONFIG_DIR=" + (Folder(who) / "config").string(),
          "XDG_RUNTIME_DIR=" + Folder(who).string(),
          "SDL_VIDEODRIVER=offscreen",
          "SDL_AUDIODRIVER=dummy",
          "LIBGL_ALWAYS_SOFTWARE=1",
          "QUILLFEN_HEADLESS=1",
          "QUILLFEN_AUDIO=none",
          "QUILLFEN_TEXT_LOG=" + (Folder(who) / kTextLog).string()};
}

int DemoRun::Run(const std::string& program, const std::vector<std::string>& args,
                 const std::string& who) {
  auto p = plat::proc::ChildProcess::Start((build_ / program).string(), args, "", Env(who));
  int code = -1;
  if (!p || !p->Wait(60000, &code)) return -1;
  return code;
}

void DemoRun::SetUpClient(const std::string& who) {
  fs::create_directories(Folder(who));
  ASSERT_EQ(0, Run("quillfen-setup", {"--width=640", "--height=480"}, who));
}

void DemoRun::StartServerAndDemo(const std::string& password, const std::vector<std::string>& extra,
                                 const std::string& who) {
  password_ = password;
  const fs::path log = dir_ / "server.log";
  std::vector<std::string> args = {"--port", "0", "--password", password};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"--still", "--log", log.string()});
  auto server = plat::proc::ChildProcess::Start((build_ / "quillfen-testserver").string(), args, "",
                                                Env(who));
  ASSERT_TRUE(server);
  server_ = std::make_unique<plat::proc::ChildProcess>(std::move(*server));
  const unsigned account = WaitForAccountPort(log);
  ASSERT_NE(account, 0u) << "the test server did not start";
  ASSERT_EQ(0, Run("quillfen-demo-data",
                   {"--no-movie", "--still-water", "--port", std::to_string(account),
                    (Folder(who) / "game").string()},
                   who));
}

void DemoRun::CopyGame(const std::string& from, const std::string& who) {
  fs::copy(Folder(from) / "game", Folder(who) / "game", fs::copy_options::recursive);
}

bool DemoRun::StartClient(const std::string& who, const std::string& script) {
  const fs::path path = Folder(who) / "script.txt";
  std::ofstream(path) << script;
  auto client =
      plat::proc::ChildProcess::Start((build_ / "quillfen-scripted-client").string(),
                                      {path.string()}, (Folder(who) / "game").string(), Env(who));
  if (!client) return false;
  clients_[who] = std::make_unique<plat::proc::ChildProcess>(std::move(*client));
  return true;
}

void DemoRun::WaitClient(const std::string& who) {
  auto it = clients_.find(who);
  ASSERT_TRUE(it != clients_.end() && it->second) << "no client " << who;
  int code = -1;
  ASSERT_TRUE(it->second->Wait(120000, &code)) << "the client did not end";
  EXPECT_EQ(code, 0);
  clients_.erase(it);
}

bool DemoRun::WaitForLog(const std::string& line, int seconds, size_t from) {
  const auto found = [&] {
    const std::string log = ServerLog();
    return log.size() >= from && log.find(line, from) != std::string::npos;
  };
  for (int i = 0; i < seconds * 100; ++i) {
    if (found()) return true;
    for (auto& [who, client] : clients_)
      if (client && !client->IsRunning()) return found();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool DemoRun::WaitForShot(const std::string& who, const std::string& name) {
  const fs::path p = ShotPath(who, name);
  for (int i = 0; i < 9000; ++i) {
    std::error_code error;
    if (fs::exists(p, error) && fs::file_size(p, error) >= 640u * 480 * 3) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

namespace {

// The script's steps end a file name at a space.
std::string CueFile(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '-';
  return "cue-" + name;
}

}  // namespace

void DemoRun::Cue(const std::string& name) const { std::ofstream(dir_ / CueFile(name)) << "go\n"; }

std::string DemoRun::WaitCue(const std::string& name) const {
  return "waitfor " + (dir_ / CueFile(name)).string() + "\n";
}

std::vector<uint8_t> DemoRun::Frame(const std::string& who, const std::string& name, Crop crop) {
  int w = 0, h = 0;
  std::vector<uint8_t> small;
  EXPECT_TRUE(ReadShot(ShotPath(who, name), crop, &w, &h, &small))
      << "no frame " << (who.empty() ? "" : who + "/") << name;
  return small;
}

std::vector<uint8_t> DemoRun::ExpectFrame(const std::string& who, const std::string& name,
                                          Crop crop, const fs::path& golden) {
  SCOPED_TRACE("frame " + name);
  int w = 0, h = 0;
  std::vector<uint8_t> small;
  EXPECT_TRUE(ReadShot(ShotPath(who, name), crop, &w, &h, &small)) << "no frame " << name;
  if (!small.empty()) ExpectMatchesGolden(golden, w, h, small);
  return small;
}

std::string DemoRun::Login(const std::string& account, const std::string& password) {
  return "move 320 338\nclick\ntype " + account + "\nmove 320 370\nclick\ntype " + password + "\n";
}

std::string DemoRun::ToTheMap(const std::string& account) const {
  return "wait 40\n"
         "key 13\n"  // the one server of the service list
         "wait 30\n" +
         Login(account, password_) +
         "key 13\n"
         "wait 90\n"
         "key 13\n"  // the character server of the list
         "wait 90\n"
         "move 150 200\n"  // the first character, played
         "click\n"
         "key 13\n"
         "wait 120\n";
}

std::string DemoRun::Say(const std::string& text) {
  return "key 13\nwait 5\ntype " + text + "\nwait 5\nkey 13\n";
}

}  // namespace qftest
