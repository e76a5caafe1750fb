// Test main shared by every test executable: sets the headless profile (no display, no sound
// card, settings in a private temporary folder) before any test runs.
// no-unity: holds main(), which programs that link the test support with their own main must not get
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/message_box_script.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("QUILLFEN_HEADLESS", "1", 0);
  std::string tmpl = "/tmp/quillfen-test-XXXXXX";
  char* dir = mkdtemp(tmpl.data());
  if (dir) {
    setenv("QUILLFEN_CONFIG_DIR", dir, 1);
    setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  qftest::InstallUnexpectedMessageBoxHandler();
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  if (dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return result;
}
