// What the client writes to stderr by itself: a message box without a display is one line whatever
// line break its text ends with, and a machine without a sound card gets one line saying the
// client runs silent instead of the sound library's own reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio.h"
#include "platform/audio_probe.h"
#include "platform/message_box.h"

namespace {

// Everything written to file descriptor 2 while `run` runs.
template <typename F>
std::string CaptureStderr(F run) {
  std::fflush(stderr);
  char path[] = "/tmp/qf-stderr-XXXXXX";
  const int fd = mkstemp(path);
  const int saved = dup(2);
  dup2(fd, 2);
  run();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(fd);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  return text.str();
}

// Keeps an environment value for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(QuietStderr, ABoxWithoutADisplayIsOneLine) {
  ScopedEnv headless("QUILLFEN_HEADLESS", "1");
  plat::SetMessageBoxHandler(nullptr);
  for (const char* text : {"ResourceError : Can't find file sprite\\x.spr\n", "two\r\n", "plain"}) {
    const std::string out = CaptureStderr([text] { plat::MessageBox(text, "Error", 0); });
    std::string expected = std::string("[Error] ") + text;
    while (expected.back() == '\n' || expected.back() == '\r') expected.pop_back();
    EXPECT_EQ(out, expected + "\n") << text;
  }
}

TEST(QuietStderr, NoSoundCardGivesOneLineOfItsOwn) {
  // The real devices, as the client and the settings program ask for them (the tests' own
  // environment picks the null ones).
  ScopedEnv audio("QUILLFEN_AUDIO", nullptr), openal("ALSOFT_DRIVERS", nullptr),
      sdl("SDL_AUDIODRIVER", nullptr), headless("QUILLFEN_HEADLESS", nullptr);
  const std::string out = CaptureStderr([] {
    (void)plat::AudioOutputAvailable();
    for (int i = 0; i < 2; ++i) {
      std::unique_ptr<plat::audio::Driver> driver = plat::audio::Driver::Open(22050, 16, 2);
    }
  });
  EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
  EXPECT_EQ(out.find("\n\n"), std::string::npos) << out;
  // A machine with a sound card writes nothing; one without writes the one line, once.
  if (!out.empty())
    EXPECT_EQ(out, "audio: no sound device could be opened; the client runs silent\n");
}

}  // namespace
