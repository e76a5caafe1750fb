/*
 * Runs the test server, the setup and demo data programs and scripted clients as child processes
 * in a private folder under /tmp. A test prepares a client's folder, starts the server, which also
 * writes the game data for its port, and then starts clients on scripts built from the step
 * helpers. From there test and clients meet through files: the test waits for log lines, frames
 * and drawn texts, and lets a client go on by writing a cue file. At the end the processes are
 * stopped before their logs are searched for missing files and unreadable texts.
 */
#include "support/demo_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "datakit/frame_writer.h"
#include "support/golden_image.h"

namespace qftest {

namespace fs = std::filesystem;

namespace {

// The log of the texts a client drew, in its folder.
constexpr const char kTextLog[] = "texts.log";

// Plain ASCII ranges, so a byte of a multi-byte character counts as a word boundary whatever the
// locale.
bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool HoldsPlaceholder(const std::string& text) {
  if (text.find("NO MSG") != std::string::npos) return true;
  // The tests' numbered table ("m<id>") as a word of its own.
  for (size_t at = text.find('m'); at != std::string::npos; at = text.find('m', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Needs at least one digit and no letter or digit on either side: "m12" is found, while
    // "item5" and "m12x" are not.
    if (end > at + 1 && (at == 0 || !IsAlnum(text[at - 1])) &&
        (end == text.size() || !IsAlnum(text[end])))
      return true;
  }
  for (size_t at = text.find("Message "); at != std::string::npos;
       at = text.find("Message ", at + 1)) {
    // Eight is the length of "Message " with its space, so "Message 12" is a placeholder and
    // "Message from" is not.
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
    // Without two spaces the line has no text field, so it is skipped.
    if (first == std::string::npos || second == std::string::npos) continue;
    const int service = std::atoi(line.c_str());
    const std::string text = line.substr(second + 1);
    // Service 0 is exempt from the check for escaped bytes, but not from the placeholder check
    // below.
    if (service != 0 && text.find("\\x") != std::string::npos)
      problems.push_back("bytes of another code page on service " + std::to_string(service) +
                         ": " + text);
    if (HoldsPlaceholder(text)) problems.push_back("a placeholder on the screen: " + text);
  }
  return problems;
}

std::vector<std::string> MissingFileReports(const std::string& output,
                                            const std::vector<std::string>& expected) {
  static const char* const kReports[] = {"Cannot find File", "Can't find file",
                                         "scripted client: missing file:",
                                         "effect: no effect animation", " model not found."};
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const bool reports = std::any_of(std::begin(kReports), std::end(kReports), [&](const char* r) {
      return line.find(r) != std::string::npos;
    });
    // An expected name may stand anywhere in the line. An empty one is ignored, since it would be
    // found in each line and hide all reports.
    const bool asked = std::any_of(expected.begin(), expected.end(), [&](const std::string& name) {
      return !name.empty() && line.find(name) != std::string::npos;
    });
    if (reports && !asked) found.push_back(line);
  }
  return found;
}

// Goes by started_ and not clients_, because a client that was waited for has left clients_ while
// its log still needs checking.
void DemoRun::ExpectNoMissingFiles() const {
  for (const std::string& who : started_) {
    const auto expected = expectedMissing_.find(who);
    for (const std::string& line :
         MissingFileReports(ReadText(Folder(who) / "client.log"),
                            expected == expectedMissing_.end() ? std::vector<std::string>{}
                                                               : expected->second))
      ADD_FAILURE() << "the client " << Name(who) << " reported a missing file: " << line;
  }
}

void DemoRun::ExpectReadableTexts() const {
  // The folder is unset when SetUp skipped the test, and TearDown still comes through here.
  if (dir_.empty()) return;
  std::error_code error;
  // The error code overloads end the walk on a file system error instead of throwing out of the
  // teardown.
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
  // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards. dir_ is set
  // only once that worked, and the teardown takes an empty dir_ to mean that there is nothing to
  // search or remove.
  ASSERT_TRUE(mkdtemp(tmpl.data()));
  dir_ = tmpl;
}

void DemoRun::TearDown() {
  // All clients are asked to stop before the first handle is dropped, and they go before the
  // server they are connected to. The log checks follow, when the handles of the writing processes
  // are gone.
  for (auto& [who, client] : clients_)
    if (client) client->RequestStop();
  clients_.clear();
  server_.reset();
  ExpectReadableTexts();
  ExpectNoMissingFiles();
  // Comes last because the checks above read this folder and may themselves add a failure. A
  // failed run, or one with QF_KEEP set, keeps its files for a look afterwards.
  if (!dir_.empty() && !HasFailure() && !std::getenv("QF_KEEP")) fs::remove_all(dir_);
}

// Settings, runtime folder and text log lie in the client's own folder, so that several clients
// can run side by side. The SDL and Mesa settings let them run without a display, sound device or
// graphics card.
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

// Gives -1 when the program cannot be started or does not end within kRunMs, and otherwise its
// exit code.
int DemoRun::Run(const std::string& program, const std::vector<std::string>& args,
                 const std::string& who) {
  auto p = plat::proc::ChildProcess::Start((build_ / program).string(), args, "", Env(who));
  int code = -1;
  if (!p || !p->Wait(kRunMs, &code)) return -1;
  return code;
}

// Comes before anything else done for a client, as the other steps write into this folder. The
// click positions in Login and ToTheMap are fixed pixels, so they depend on the 640 x 480 size set
// here.
void DemoRun::SetUpClient(const std::string& who) {
  fs::create_directories(Folder(who));
  ASSERT_EQ(0, Run("quillfen-setup", {"--width=640", "--height=480"}, who));
}

// The password is kept because ToTheMap types it later, so a script must be built after this call.
void DemoRun::StartServerAndDemo(const std::string& password, const std::vector<std::string>& extra,
                                 const std::string& who) {
  password_ = password;
  const fs::path log = dir_ / "server.log";
  // Port 0 lets the system pick a free one, which keeps parallel runs apart. The number is then
  // known only from the server's log.
  std::vector<std::string> args = {"--port", "0", "--password", password};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"--still", "--log", log.string()});
  auto server = plat::proc::ChildProcess::Start((build_ / "quillfen-testserver").string(), args, "",
                                                Env(who), (dir_ / "server-output.log").string());
  ASSERT_TRUE(server);
  server_ = std::make_unique<plat::proc::ChildProcess>(std::move(*server));
  // Has to come before the demo data is made, since that program is given the port on its command
  // line.
  const unsigned account = WaitForAccountPort(log);
  ASSERT_NE(account, 0u) << "the test server did not start\n" << Logs();
  ASSERT_EQ(0, Run("quillfen-demo-data",
                   {"--no-movie", "--still-water", "--port", std::to_string(account),
                    (Folder(who) / "game").string()},
                   who));
}

// Needs the game that StartServerAndDemo made for `from`, and the folder SetUpClient made for
// `who`: the copy creates "game" itself but not its parent.
void DemoRun::CopyGame(const std::string& from, const std::string& who) {
  fs::copy(Folder(from) / "game", Folder(who) / "game", fs::copy_options::recursive);
}

bool DemoRun::StartClient(const std::string& who, const std::string& script) {
  return StartClient(who, script, Env(who));
}

bool DemoRun::StartClient(const std::string& who, const std::string& script,
                          const std::vector<std::string>& env) {
  const fs::path path = Folder(who) / "script.txt";
  if (!datakit::WriteFileWhole(path.string(), script)) return false;
  auto client = plat::proc::ChildProcess::Start((build_ / "quillfen-scripted-client").string(),
                                                {path.string()}, (Folder(who) / "game").string(),
                                                env, (Folder(who) / "client.log").string());
  if (!client) return false;
  // Starting the same name again replaces the earlier handle, while the expected missing files of
  // both scripts add up.
  clients_[who] = std::make_unique<plat::proc::ChildProcess>(std::move(*client));
  started_.insert(who);
  std::istringstream lines(script);
  // A script line "missing a.bmp" puts "a.bmp" on the client's list; 8 is the length of "missing "
  // with its space.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("missing ", 0) == 0) expectedMissing_[who].push_back(line.substr(8));
  return true;
}

void DemoRun::WaitClient(const std::string& who, int expectedCode) {
  auto it = clients_.find(who);
  ASSERT_TRUE(it != clients_.end() && it->second) << "no client " << who;
  int code = -1;
  // On a timeout the function returns here and the client stays in clients_, so that TearDown
  // still stops it.
  ASSERT_TRUE(it->second->Wait(kClientEndMs, &code))
      << "the client " << Name(who) << " did not end within " << kClientEndMs / 1000 << " s\n"
      << Logs();
  EXPECT_EQ(code, expectedCode) << "the client " << Name(who) << " ended with code " << code << "\n"
                                << Logs();
  // An ended client must leave the map, or WaitForLog would take it for one that has just ended
  // and cut its wait short.
  clients_.erase(it);
}

namespace {

// The log's whole lines: a line still being appended is not there yet.
std::string WholeLines(std::string text) {
  // "a\nb" becomes "a\n", and a text without any line end becomes empty.
  text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  return text;
}

// The last `count` lines of a text.
std::string LastLines(const std::string& text, int count) {
  size_t at = text.size();
  // The final line end closes the last line and must not count as one more. For "a\nb\nc\n" and
  // two lines, the walk back stops at the LF after "a" and the result is "b\nc\n".
  if (at && text[at - 1] == '\n') --at;
  while (at > 0 && count > 0)
    if (text[--at] == '\n') --count;
  // A count left over means that the text has fewer lines than asked for, so all of it is
  // returned.
  return text.substr(at == 0 || count > 0 ? 0 : at + 1);
}

// The log without the clients' periodic requests (the time, the pings), which would fill its end.
std::string WithoutPeriodic(const std::string& log) {
  std::string out;
  size_t at = 0;
  while (at < log.size()) {
    // A last line without an end reaches to the end of the text, and the step past it then
    // finishes the loop.
    const size_t end = std::min(log.find('\n', at), log.size());
    const std::string line = log.substr(at, end - at);
    if (line.rfind("map: 0x0089 time", 0) != 0 && line.rfind("map: 0x0360", 0) != 0)
      out += line + "\n";
    at = end + 1;
  }
  return out;
}

}  // namespace

std::string DemoRun::ServerLog() const { return WholeLines(ReadText(dir_ / "server.log")); }

std::string DemoRun::Logs() const {
  std::string out = "--- the last lines of the server's log (periodic time requests left out):\n" +
                    LastLines(WithoutPeriodic(ServerLog()), kLogLines);
  for (const std::string& who : started_)
    out += "--- the last lines of the client " + Name(who) + "'s output:\n" +
           LastLines(ReadText(Folder(who) / "client.log"), kLogLines);
  return out;
}

// `from` is an offset into ServerLog(). A test that notes the log's size before an action and
// passes it here matches only lines logged after that, not an earlier one with the same words.
bool DemoRun::WaitForLog(const std::string& line, int seconds, size_t from) {
  const auto found = [&] {
    const std::string log = ServerLog();
    return log.size() >= from && log.find(line, from) != std::string::npos;
  };
  // A client that has ended sends nothing more, but the server may still be logging what it sent
  // last: a little more time, then the wait is over.
  const auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::seconds(seconds);
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (found()) return true;
    if (!ended)
      for (auto& [who, client] : clients_)
        if (client && !client->IsRunning()) {
          ended = true;
          // Taken once, at the first ended client seen, so later rounds cannot push the deadline
          // on. The minimum keeps the grace from reaching beyond the original wait.
          deadline = std::min(deadline, std::chrono::steady_clock::now() + kAfterEndGrace);
          break;
        }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look, for a line that came during the last sleep.
  if (found()) return true;
  ADD_FAILURE() << "waited " << seconds << " s for the server's log to hold \"" << line << "\""
                << (ended ? " (a client had ended)" : "") << "\n"
                << Logs();
  return false;
}

bool DemoRun::WaitForShot(const std::string& who, const std::string& name, int seconds) {
  // The client writes a frame under another name and renames it: once there, it is whole.
  const fs::path p = ShotPath(who, name);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const auto there = [&] {
    std::error_code error;
    return fs::exists(p, error);
  };
  while (std::chrono::steady_clock::now() < deadline) {
    if (there()) return true;
    const auto it = clients_.find(who);
    // An ended client writes no more frames, so waiting on is pointless. The check after the loop
    // still finds a frame that was renamed between the look above and the client's end.
    if (it != clients_.end() && it->second && !it->second->IsRunning()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (there()) return true;
  ADD_FAILURE() << "waited " << seconds << " s for the frame " << Name(who) << "/" << name << "\n"
                << Logs();
  return false;
}

// The text must equal the whole drawn text, not just be part of it. The log is read from its start
// each time, so a text drawn before the call counts too.
bool DemoRun::WaitForText(const std::string& who, const std::string& text, int seconds) {
  const auto drawn = [&] {
    // Whole lines only: "<service type> <code page> <text>".
    std::istringstream lines(WholeLines(ReadText(Folder(who) / kTextLog)));
    for (std::string line; std::getline(lines, line);) {
      const size_t first = line.find(' '), second = line.find(' ', first + 1);
      if (first != std::string::npos && second != std::string::npos &&
          line.compare(second + 1, std::string::npos, text) == 0)
        return true;
    }
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (drawn()) return true;
    const auto it = clients_.find(who);
    if (it != clients_.end() && it->second && !it->second->IsRunning()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (drawn()) return true;
  ADD_FAILURE() << "waited " << seconds << " s for the client " << Name(who) << " to draw \""
                << text << "\"\n"
                << Logs();
  return false;
}

namespace {

// The script's steps end a file name at a space.
std::string CueFile(std::string name) {
  // "at the inn" becomes "cue-at-the-inn". Names that differ only in a space and a dash therefore
  // share one file.
  for (char& c : name)
    if (c == ' ') c = '-';
  return "cue-" + name;
}

}  // namespace

// Cue and WaitCue build the path in the same way, so the same name on both sides meets at one
// file. It is not removed afterwards, so a name serves for one meeting per test.
void DemoRun::Cue(const std::string& name) const {
  ASSERT_TRUE(datakit::WriteFileWhole((dir_ / CueFile(name)).string(), "go\n")) << "cue " << name;
}

std::string DemoRun::WaitCue(const std::string& name) const {
  return "waitfor " + (dir_ / CueFile(name)).string() + "\n";
}

// Averaged at the default scale, so a whole 640 x 480 frame comes back as 160 x 120 pixels. A
// missing frame fails the test and gives an empty result, which ChangedShare counts as wholly
// changed.
std::vector<uint8_t> DemoRun::Frame(const std::string& who, const std::string& name, Crop crop) {
  int w = 0, h = 0;
  std::vector<uint8_t> small;
  EXPECT_TRUE(ReadShot(ShotPath(who, name), crop, &w, &h, &small))
      << "no frame " << Name(who) << "/" << name << "\n"
      << Logs();
  return small;
}

void DemoRun::ExpectFrame(const std::string& who, const std::string& name, Crop crop,
                          const fs::path& golden) {
  SCOPED_TRACE("frame " + name);
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  // Scale 1 keeps the pixels as they are, since averaging would blur small differences from the
  // committed image.
  ASSERT_TRUE(ReadShot(ShotPath(who, name), crop, &w, &h, &rgb, 1))
      << "no frame " << Name(who) << "/" << name << "\n"
      << Logs();
  // A small crop would pass over whatever goes wrong beside it: at least half the frame.
  int fw = 0, fh = 0;
  std::vector<uint8_t> whole;
  ASSERT_TRUE(ReadShot(ShotPath(who, name), {}, &fw, &fh, &whole, 1));
  // For a 640 x 480 frame, a crop of 640 x 240 just passes: twice its area equals the frame's.
  EXPECT_GE(2 * w * h, fw * fh) << "the frame's crop is less than half the frame";
  ExpectMatchesGolden(golden, w, h, rgb);
}

// Each click puts the cursor into a field before its text is typed, first the account and then the
// password.
std::string DemoRun::Login(const std::string& account, const std::string& password) {
  return "move 320 338\nclick\ntype " + account + "\nmove 320 370\nclick\ntype " + password + "\n";
}

// The steps in beforeEntering run at the character list, before a character is picked. They are
// joined in as they are, so they must end with a line end or the next step would run into them.
std::string DemoRun::ToTheMap(const std::string& account, const std::string& beforeEntering) const {
  // Each server answer is waited for by the window it opens; the frames after it only let the
  // window settle.
  return "window UISelectServiceWnd\n"  // the service list
         "wait 10\n"
         "key 13\n"  // its one server
         "window UILoginWnd\n"
         "wait 10\n" +
         Login(account, password_) +
         "key 13\n"
         "window UISelectServiceWnd\n"  // the character server list, once the login is accepted
         "wait 10\n"
         "key 13\n"
         "window UISelectCharWnd\n"  // the character list
         "wait 30\n" +
         beforeEntering +
         "move 150 200\n"  // the first character, played
         "click\n"
         "key 13\n"
         "window UIBasicInfoWnd\n"  // the map loaded: the basic information window
         "wait 120\n";
}

// The text becomes part of a single script step, so it must not hold a line break.
std::string DemoRun::Say(const std::string& text) {
  return "key 13\nwait 5\ntype " + text + "\nwait 5\nkey 13\n";
}

}  // namespace qftest
