// DemoRun: the shared set-up of the end-to-end tests that start the real programs. A temporary
// folder holds, for each client, its settings, runtime folder, game folder (the data kit's demo
// folder), script and frames; the test server runs on free ports with its log there. A test
// paces the scripted clients by cue files written once the server's log shows the step before,
// and compares their frames at full size with committed images; a frame that fails goes to
// $TMPDIR/quillfen-failed-frames/. A client is named by its folder under the
// temporary folder; the empty name is the temporary folder itself.
//
// Every wait is for an event (a log line, a whole frame, a process end) with a deadline meant for
// a loaded 2-core machine; a wait that fails says what it waited for and shows the end of the
// server's log and of every client's output (client.log in its folder). The temporary folder
// is kept after a failure, or always with QF_KEEP set.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "support/client_shots.h"

namespace qftest {

// The problems of a text log a client wrote under QUILLFEN_TEXT_LOG (one drawn text a line:
// "<service type> <code page> <text>", bytes outside printable ASCII as \xNN): a text drawn on a
// service other than the Korean one holding a byte outside printable ASCII (the English texts of
// the demo use no other letter: such a byte is another code page's text drawn as Latin letters),
// and a placeholder ("Message <id>", "NO MSG", the tests' numbered "m<id>") that reached the
// screen. One line a problem.
std::vector<std::string> UnreadableTexts(const std::string& log);

// The lines of a client's output (its standard error) that report a file it could not find: the
// boxes of the asset readers and of the resource manager ("Cannot find File", "Can't find file"),
// the scripted client's own report of them, and a missing effect animation or model. A line that
// names one of `expected` (a file the test asks to be missing) is left out.
std::vector<std::string> MissingFileReports(const std::string& output,
                                            const std::vector<std::string>& expected = {});

class DemoRun : public ::testing::Test {
 protected:
  // The temporary folder is named after `prefix` (e.g. "qf-login-e2e").
  explicit DemoRun(std::string prefix) : prefix_(std::move(prefix)) {}
  // Makes the temporary folder; skips without the build folder. A fixture's own SetUp calls it
  // first and returns when it skipped or failed (Ready() false).
  void SetUp() override;
  void TearDown() override;
  bool Ready() const { return !dir_.empty() && !IsSkipped() && !HasFatalFailure(); }

  std::filesystem::path Folder(const std::string& who) const {
    return who.empty() ? dir_ : dir_ / who;
  }
  std::vector<std::string> Env(const std::string& who) const;
  // Deadlines: a program run to its end, a client's end after its last cue, a log line or a
  // frame, and the time the server's log still has once a client has ended.
  static constexpr uint32_t kRunMs = 180000, kClientEndMs = 300000;
  static constexpr int kWaitSeconds = 180;
  static constexpr std::chrono::seconds kAfterEndGrace{15};
  // How many lines of each log a failure shows.
  static constexpr int kLogLines = 20;

  // Runs a program of the build folder to its end (at most kRunMs): its exit code, -1 if none.
  int Run(const std::string& program, const std::vector<std::string>& args,
          const std::string& who = "");
  // The settings program's first run for the client `who` (its folder made).
  void SetUpClient(const std::string& who);
  // The test server on free ports with `password` and `extra` options, everyone standing still,
  // then the demo folder naming its account port in the game folder of `who`; the others still
  // and the water neither moving nor changing, so the map's frames compare.
  void StartServerAndDemo(const std::string& password, const std::vector<std::string>& extra = {},
                          const std::string& who = "");
  // A copy of the game folder of `from` for `who`.
  void CopyGame(const std::string& from, const std::string& who);

  // Starts the scripted client `who` in its game folder with `script`, its output in client.log
  // there; WaitClient waits for its end (at most kClientEndMs; the script's last step closes it)
  // and expects its exit code (0; the scripted client's 3 when it reported a missing file).
  bool StartClient(const std::string& who, const std::string& script);
  // The same with the environment `env` instead of Env(who) (e.g. a real X display).
  bool StartClient(const std::string& who, const std::string& script,
                   const std::vector<std::string>& env);
  void WaitClient(const std::string& who, int expectedCode = 0);
  void RunClient(const std::string& who, const std::string& script) {
    ASSERT_TRUE(StartClient(who, script));
    WaitClient(who);
  }

  // The whole lines of the server's log (a line still being written is left out).
  std::string ServerLog() const;
  // The last kLogLines lines of the server's log and of each started client's output.
  std::string Logs() const;
  // Waits (at most `seconds`) until the server's log holds `line` at or after the byte `from`;
  // gives up kAfterEndGrace after a started client has ended. A failure when it gives up.
  bool WaitForLog(const std::string& line, int seconds = kWaitSeconds, size_t from = 0);
  // Waits (at most `seconds`, or until the client has ended) until the client `who` has written
  // the frame `name` (whole: the client renames it into place). A failure when it gives up.
  bool WaitForShot(const std::string& who, const std::string& name, int seconds = kWaitSeconds);
  // Waits (at most `seconds`, or until the client has ended) until the client `who` has drawn
  // `text` as a whole run (a line of its text log): e.g. a window's title once it is open, for
  // input that the test gives and the script does not see. A failure when it gives up.
  bool WaitForText(const std::string& who, const std::string& text, int seconds = kWaitSeconds);

  // The cue files: Cue writes it, WaitCue is the script's step waiting for it. A name may hold
  // spaces (a step's name); the file's name has dashes there.
  void Cue(const std::string& name) const;
  std::string WaitCue(const std::string& name) const;

  std::filesystem::path ShotPath(const std::string& who, const std::string& name) const {
    return Folder(who) / (name + ".ppm");
  }
  // The script's step writing the frame `name` (no spaces).
  std::string Shot(const std::string& who, const std::string& name) const {
    return "shot " + ShotPath(who, name).string() + "\n";
  }
  // The frame (or its crop) averaged; empty (and a failure) when it was not written.
  std::vector<uint8_t> Frame(const std::string& who, const std::string& name, Crop crop = {});
  // The frame (or its crop, at least half of it, holding whole windows) at full size compared
  // with the committed image `golden` (a PNG file).
  void ExpectFrame(const std::string& who, const std::string& name, Crop crop,
                   const std::filesystem::path& golden);

  // Script steps. Login types the account and password into the login window's two fields;
  // ToTheMap logs in as `account` with the server's password, plays the first character and
  // waits on the map until it has settled; Say opens the chat line, types `text` and says it.
  static std::string Login(const std::string& account, const std::string& password);
  // `beforeEntering` (e.g. a cue) is played at the character list, before the character is.
  std::string ToTheMap(const std::string& account, const std::string& beforeEntering = "") const;
  static std::string Say(const std::string& text);

  std::filesystem::path build_, dir_;
  std::string password_;
  std::unique_ptr<plat::proc::ChildProcess> server_;
  std::map<std::string, std::unique_ptr<plat::proc::ChildProcess>> clients_;

 private:
  // Fails for every problem of the text logs of the clients (UnreadableTexts).
  void ExpectReadableTexts() const;
  // Fails for every missing file a started client reported (MissingFileReports), but those its
  // script's "missing" lines name.
  void ExpectNoMissingFiles() const;
  static std::string Name(const std::string& who) { return who.empty() ? "\"\"" : who; }

  std::string prefix_;
  std::set<std::string> started_;
  // The files each started client's script names as missing.
  std::map<std::string, std::vector<std::string>> expectedMissing_;
};

}  // namespace qftest
