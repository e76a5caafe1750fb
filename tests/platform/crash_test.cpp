// Tests of the fatal-signal layer: the signal codes, and a real fault in a child process.
#include "platform/crash.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "core/crash_report.h"
#include "platform/message_box.h"

namespace {

TEST(CrashCodeTest, SignalsMapToExceptionCodes) {
  const struct {
    int signal, siCode;
    uint32_t code;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGBUS, BUS_ADRERR, 0xC0000005},
      {SIGILL, ILL_ILLOPC, 0xC000001D},   {SIGFPE, FPE_INTDIV, 0xC0000094},
      {SIGFPE, FPE_FLTDIV, 0xC0000090},   {SIGFPE, FPE_INTOVF, 0xC0000090},
      {SIGABRT, SI_USER, 0x40000015},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::crash::CodeForSignal(c.signal, c.siCode), c.code)
        << c.signal << " " << c.siCode;
}

// A real access fault is the point, so the sanitizer's null check must not catch it first.
__attribute__((no_sanitize("undefined"))) void CrashOnNull() {
  plat::SetMessageBoxHandler(nullptr);  // headless: the report goes to stderr only
  InstallErrorHandlerFilter();
  volatile int* volatile target = nullptr;
  *target = 1;
}

volatile bool g_stopRecursion = false;

int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (g_stopRecursion) return 0;
  return Recurse(depth + 1) + frame[0];
}

void OverflowTheStack() {
  plat::SetMessageBoxHandler(nullptr);
  InstallErrorHandlerFilter();
  Recurse(0);
}

TEST(CrashDeathTest, NullDereferenceReportsAccessViolationOnStderr) {
  EXPECT_EXIT(CrashOnNull(), ::testing::ExitedWithCode(128 + SIGSEGV),
              "Module Name: [^\r]*test_platform\r\n"
              "Time Stamp: 0x[0-9a-f]{8} - [^\n]*\n\r\n\r\n"
              "Exception Type: 0xc0000005\r\n\r\n"
              "0x[0-9a-f]+\ttest_platform\r\n");
}

// The handler runs on its own stack, so an overflowed stack still gets its report (cut at the
// buffer's end within the long walk).
TEST(CrashDeathTest, StackOverflowStillReports) {
  EXPECT_EXIT(OverflowTheStack(), ::testing::ExitedWithCode(128 + SIGSEGV),
              "Exception Type: 0xc0000005\r\n\r\n(0x[0-9a-f]+\ttest_platform\r\n){100}");
}

}  // namespace
