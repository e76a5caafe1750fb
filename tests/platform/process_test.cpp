// Processes and lock files: starting and waiting, exit codes, a missing program, the lock that
// stands in for a named mutex.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Process, RunWaitsAndReportsTheExitCode) {
  int code = -1;
  ASSERT_TRUE(plat::proc::Run("/bin/sh", {"-c", "exit 7"}, true, &code));
  EXPECT_EQ(7, code);
  // Arguments are passed as they are, never through a shell.
  ASSERT_TRUE(plat::proc::Run("/bin/sh", {"-c", "test \"$0\" = 'a b;c'", "a b;c"}, true, &code));
  EXPECT_EQ(0, code);
  EXPECT_FALSE(plat::proc::Run("/nonexistent/quillfen-setup", {}, true, &code));
}

TEST(Process, InstanceLockIsExclusiveUntilReleased) {
  EXPECT_FALSE(plat::proc::InstanceLock::IsHeldElsewhere("Global\\ProcessTest"));
  {
    auto first = plat::proc::InstanceLock::TryAcquire("Global\\ProcessTest");
    ASSERT_TRUE(first);
    EXPECT_FALSE(plat::proc::InstanceLock::TryAcquire("Global\\ProcessTest"));
    EXPECT_TRUE(plat::proc::InstanceLock::IsHeldElsewhere("Global\\ProcessTest"));
    auto moved = std::move(*first);
    EXPECT_FALSE(plat::proc::InstanceLock::TryAcquire("Global\\ProcessTest"));
  }
  EXPECT_TRUE(plat::proc::InstanceLock::TryAcquire("Global\\ProcessTest"));
}

TEST(Process, ChildProcessStopsOnRequest) {
  auto child = plat::proc::ChildProcess::Start(
      "/bin/sh", {"-c", "trap 'kill $!; exit 3' TERM; sleep 30 & wait"}, "/", {"QF_TEST_VALUE=1"});
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->IsRunning());
  int code = -1;
  EXPECT_FALSE(child->Wait(50, &code));
  // A loaded machine may not have run the shell's trap line yet: stop it only once it catches.
  ASSERT_TRUE(child->WaitUntilCatchingStop(10000));
  child->RequestStop();
  ASSERT_TRUE(child->Wait(10000, &code));
  EXPECT_EQ(3, code);
  auto env = plat::proc::ChildProcess::Start(
      "/bin/sh", {"-c", "test \"$QF_TEST_VALUE\" = 1 && test \"$PWD\" = /"}, "/",
      {"QF_TEST_VALUE=1"});
  ASSERT_TRUE(env);
  ASSERT_TRUE(env->Wait(10000, &code));
  EXPECT_EQ(0, code);
}

// A child's output and errors go to the named file, appended, both on their own lines: a test
// shows the end of a program's log when it fails.
TEST(Process, ChildProcessOutputGoesToTheFile) {
  char tmpl[] = "/tmp/qf-process-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  const std::filesystem::path dir = tmpl, log = dir / "out.log";
  std::ofstream(log) << "before\n";
  for (const char* line : {"one", "two"}) {
    auto child = plat::proc::ChildProcess::Start(
        "/bin/sh", {"-c", std::string("echo ") + line + "; echo " + line + "-error >&2"}, "/", {},
        log.string());
    ASSERT_TRUE(child);
    int code = -1;
    ASSERT_TRUE(child->Wait(10000, &code));
    EXPECT_EQ(0, code);
  }
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ("before\none\none-error\ntwo\ntwo-error\n", text.str());
  std::filesystem::remove_all(dir);
}

}  // namespace
