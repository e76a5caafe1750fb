// The in-process end-to-end tests draw through the client's own text drawer: every text they draw
// is logged (QUILLFEN_TEXT_LOG, set here before any test runs), and the program fails at its end
// for each text a player could not read (UnreadableTexts: another code page's bytes on a
// non-Korean service, a placeholder), as the runs of the client programs do. CTest runs each
// test of this program alone, so the failure is that test's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/client_shots.h"
#include "support/demo_run.h"

namespace {

class DrawnTextCheck : public ::testing::Environment {
 public:
  // The drawer makes the file with the first text drawn: a run that draws nothing (the test
  // listing CTest asks for) leaves none behind.
  DrawnTextCheck() {
    if (std::getenv("QUILLFEN_TEXT_LOG")) return;
    path_ = "/tmp/qf-e2e-texts-" + std::to_string(getpid());
    std::remove(path_.c_str());
    setenv("QUILLFEN_TEXT_LOG", path_.c_str(), 1);
  }
  void TearDown() override {
    if (path_.empty()) return;
    for (const std::string& problem : qftest::UnreadableTexts(qftest::ReadText(path_)))
      ADD_FAILURE() << "a drawn text: " << problem;
    std::remove(path_.c_str());
  }

 private:
  std::string path_;
};

// Registered before main runs, so the variable is set before the first text is drawn.
::testing::Environment* const g_drawnTextCheck =
    ::testing::AddGlobalTestEnvironment(new DrawnTextCheck);

}  // namespace
