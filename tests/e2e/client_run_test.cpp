// The real client and settings program, headless: started in the data kit's demo folder with an
// empty settings folder, the client runs the settings program, opens its window, keeps running
// until asked to close, exits 0 and has saved its options. Such a run fails when the client
// reports a file it cannot find or draws a text its service cannot show; a folder with only the
// embedded fonts shows the start-up's own failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "datakit/eot_writer.h"
#include "platform/process.h"
#include "support/demo_run.h"

namespace {

namespace fs = std::filesystem;

// Every wait for a program (real milliseconds): generous for a loaded 2-core machine, and over as
// soon as what it waits for has happened.
constexpr uint32_t kDeadlineMs = 120000;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ClientRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("QUILLFEN_BUILD_DIR");
    if (!build) GTEST_SKIP() << "QUILLFEN_BUILD_DIR is not set (run through ctest)";
    build_ = build;
    char tmpl[] = "/tmp/qf-run-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    fs::create_directories(dir_ / "game" / "data");
    // The Korean service (the default) loads its embedded fonts at start-up.
    ASSERT_TRUE(datakit::WriteEmbeddedFontFiles((dir_ / "game" / "data").string()));
  }
  void TearDown() override {
    // A run in the demo folder must find every file it asks for and draw no text its service
    // cannot show, as the scripted runs (the client's boxes go to its standard error).
    if (checked_) {
      for (const std::string& line : qftest::MissingFileReports(ReadFile(Output())))
        ADD_FAILURE() << "the client reported a missing file: " << line;
      for (const std::string& problem : qftest::UnreadableTexts(ReadFile(dir_ / "texts.log")))
        ADD_FAILURE() << problem;
    }
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  std::vector<std::string> Env() const {
    return {"QUILLFEN_CONFIG_DIR=" + (dir_ / "config").string(), "XDG_RUNTIME_DIR=" + dir_.string(),
            "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1",
            "QUILLFEN_HEADLESS=1", "QUILLFEN_TEXT_LOG=" + (dir_ / "texts.log").string()};
  }
  // The client's standard output and error.
  std::string Output() const { return (dir_ / "client.log").string(); }
  // The data kit's demo folder as the game folder (with its intro movie or without), and the
  // client's output checked at the end.
  void MakeDemoFolder(bool movie = false) {
    std::vector<std::string> args;
    if (!movie) args.push_back("--no-movie");
    args.push_back((dir_ / "game").string());
    auto demo =
        plat::proc::ChildProcess::Start((build_ / "quillfen-demo-data").string(), args, "", Env());
    int code = -1;
    ASSERT_TRUE(demo && demo->Wait(kDeadlineMs, &code));
    ASSERT_EQ(0, code);
    checked_ = true;
  }
  fs::path build_, dir_;
  bool checked_ = false;
};

TEST_F(ClientRunTest, FirstRunWritesSettingsRunsUntilClosedAndSavesOptions) {
  MakeDemoFolder();
  auto client = plat::proc::ChildProcess::Start((build_ / "quillfen").string(), {},
                                                (dir_ / "game").string(), Env(), Output());
  ASSERT_TRUE(client);
  // The settings program has run once the settings file exists; the client goes on from there.
  const fs::path settings = dir_ / "config" / "settings.reg";
  for (int i = 0; i < int(kDeadlineMs / 10) && !fs::exists(settings); ++i) {
    ASSERT_TRUE(client->IsRunning()) << "the client ended before the settings were written";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(settings));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(client->IsRunning()) << "the client must keep running until it is closed";
  client->RequestStop();  // the close request
  int code = -1;
  ASSERT_TRUE(client->Wait(kDeadlineMs, &code));
  EXPECT_EQ(0, code);
  std::string text = ReadFile(settings);
  EXPECT_NE(std::string::npos, text.find("\"WIDTH\"=dword:00000400"));
  EXPECT_NE(std::string::npos, text.find("\"BITPERPIXEL\"=dword:00000020"));
  EXPECT_NE(std::string::npos, text.find("\"SOUNDMODE\"=dword:00000000"));  // no audio device
  EXPECT_NE(std::string::npos, text.find("\"window_left\"=dword:"));
  EXPECT_NE(std::string::npos, text.find("\"window_top\"=dword:"));
}

// A missing embedded font is a failed start: the box names it and the client ends with code 1.
TEST_F(ClientRunTest, MissingEmbeddedFontEndsTheClientWithCode1) {
  fs::remove(dir_ / "game" / "data" / "RixKid_10.eot");
  auto client = plat::proc::ChildProcess::Start((build_ / "quillfen").string(), {},
                                                (dir_ / "game").string(), Env(), Output());
  ASSERT_TRUE(client);
  int code = -1;
  ASSERT_TRUE(client->Wait(kDeadlineMs, &code));
  EXPECT_EQ(1, code);
}

// A settings file that cannot be read is kept aside (the player is told), and the client starts
// from defaults: the settings program runs again.
TEST_F(ClientRunTest, CorruptSettingsFileIsKeptAside) {
  const fs::path settings = dir_ / "config" / "settings.reg";
  fs::create_directories(settings.parent_path());
  std::ofstream(settings, std::ios::binary) << "[HKEY_LOCAL_MACHINE\\Software]\n\x01garbage\n";
  MakeDemoFolder();
  auto client = plat::proc::ChildProcess::Start((build_ / "quillfen").string(), {},
                                                (dir_ / "game").string(), Env(), Output());
  ASSERT_TRUE(client);
  const fs::path keptAside = settings.string() + ".bad";
  for (int i = 0; i < int(kDeadlineMs / 10) && !(fs::exists(keptAside) && fs::exists(settings)); ++i) {
    ASSERT_TRUE(client->IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  client->RequestStop();
  int code = -1;
  ASSERT_TRUE(client->Wait(kDeadlineMs, &code));
  EXPECT_EQ(0, code);
  EXPECT_EQ("[HKEY_LOCAL_MACHINE\\Software]\n\x01garbage\n", ReadFile(keptAside));
  EXPECT_NE(std::string::npos, ReadFile(settings).find("\"WIDTH\"=dword:00000400"));
}

TEST_F(ClientRunTest, SettingsProgramKeepsStoredValuesAndTakesOptions) {
  auto run = [&](std::vector<std::string> args) {
    auto p = plat::proc::ChildProcess::Start((build_ / "quillfen-setup").string(), args, "", Env());
    int code = -1;
    EXPECT_TRUE(p && p->Wait(kDeadlineMs, &code));
    return code;
  };
  EXPECT_EQ(0, run({"--width=800", "--height=600", "--sound=on"}));
  EXPECT_EQ(0, run({"--fullscreen"}));
  EXPECT_EQ(2, run({"--width=big"}));
  std::string text = ReadFile(dir_ / "config" / "settings.reg");
  EXPECT_NE(std::string::npos, text.find("\"WIDTH\"=dword:00000320"));
  EXPECT_NE(std::string::npos, text.find("\"SOUNDMODE\"=dword:00000001"));
  EXPECT_NE(std::string::npos, text.find("\"ISFULLSCREENMODE\"=dword:00000001"));
}

// The first settings on a machine without a sound device: sound off, and stderr gets one line
// saying so (no empty lines, none of the sound library's own).
TEST_F(ClientRunTest, SettingsProgramWithoutASoundDeviceSaysOnceThatTheClientRunsSilent) {
  const fs::path err = dir_ / "setup.err";
  auto p = plat::proc::ChildProcess::Start(
      "/bin/sh", {"-c", "exec \"$0\" 2>\"$1\"", (build_ / "quillfen-setup").string(), err.string()},
      "", Env());
  int code = -1;
  ASSERT_TRUE(p && p->Wait(20000, &code));
  EXPECT_EQ(0, code);
  EXPECT_NE(std::string::npos,
            ReadFile(dir_ / "config" / "settings.reg").find("\"SOUNDMODE\"=dword:00000000"));
  EXPECT_EQ("quillfen-setup: no sound device opens: sound is off, the client runs silent\n",
            ReadFile(err));
}

// Sound asked for (mode 2) on a machine without any sound device: the sound system does not
// start, the client says so and the start fails with code 1.
TEST_F(ClientRunTest, SoundThatDoesNotStartEndsTheClientWithCode1) {
  auto setup = plat::proc::ChildProcess::Start((build_ / "quillfen-setup").string(), {"--sound=on"},
                                               "", Env());
  int code = -1;
  ASSERT_TRUE(setup && setup->Wait(kDeadlineMs, &code));
  ASSERT_EQ(0, code);
  const fs::path settings = dir_ / "config" / "settings.reg";
  std::string text = ReadFile(settings);
  const std::string on = "\"SOUNDMODE\"=dword:00000001";
  ASSERT_NE(std::string::npos, text.find(on));
  text.replace(text.find(on), on.size(), "\"SOUNDMODE\"=dword:00000002");
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;

  std::vector<std::string> env = Env();
  env.push_back("QUILLFEN_AUDIO=none");
  auto client = plat::proc::ChildProcess::Start((build_ / "quillfen").string(), {},
                                                (dir_ / "game").string(), env, Output());
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->Wait(kDeadlineMs, &code));
  EXPECT_EQ(1, code);
  EXPECT_NE(std::string::npos, ReadFile(Output()).find("Audio System Init Failed"));
}

// The demo folder's intro movie plays at start-up. A close request during it is taken by the modes
// once the movie has played out (the movie's own loop ends only on a key, a quit message or its
// last frame); the client then ends as usual and the movie's seen flag is written.
TEST_F(ClientRunTest, ClosingDuringTheIntroMovieEndsCleanly) {
  MakeDemoFolder(true);
  int code = -1;
  ASSERT_TRUE(fs::exists(dir_ / "game" / "openning.bik"));
  auto client = plat::proc::ChildProcess::Start((build_ / "quillfen").string(), {},
                                                (dir_ / "game").string(), Env(), Output());
  ASSERT_TRUE(client);
  const fs::path settings = dir_ / "config" / "settings.reg";
  for (int i = 0; i < int(kDeadlineMs / 10) && !fs::exists(settings); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // within the 3-second movie
  EXPECT_TRUE(client->IsRunning());
  client->RequestStop();
  ASSERT_TRUE(client->Wait(kDeadlineMs, &code));
  EXPECT_EQ(0, code);
  EXPECT_NE(std::string::npos, ReadFile(settings).find("\"BINKMODE\"=dword:00000000"));
}

}  // namespace
