// Fatal-signal handlers: the snapshot of the fault, taken without allocating on an alternate
// stack, and the report's Copy/Exit dialog.
#include "platform/crash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/clipboard.h"
#include "platform/message_box.h"

namespace plat::crash {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Frames of the handler itself above the faulting one (dropped from the walk).
constexpr int kHandlerFrames = 16;

// Seconds since 1970 of a civil date (proleptic Gregorian).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The compiler's date and time ("Mmm dd yyyy", "hh:mm:ss") as seconds since 1970, read as UTC.
constexpr uint32_t CompileTime(const char* date, const char* time) {
  const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  unsigned month = 1;
  for (unsigned i = 0; i < 12; ++i)
    if (months[i * 3] == date[0] && months[i * 3 + 1] == date[1] && months[i * 3 + 2] == date[2])
      month = i + 1;
  const unsigned day = static_cast<unsigned>(Digit(date[4]) * 10 + Digit(date[5]));
  const int year =
      Digit(date[7]) * 1000 + Digit(date[8]) * 100 + Digit(date[9]) * 10 + Digit(date[10]);
  const int64_t seconds =
      DaysFromCivil(year, month, day) * 86400 + (Digit(time[0]) * 10 + Digit(time[1])) * 3600 +
      (Digit(time[3]) * 10 + Digit(time[4])) * 60 + Digit(time[6]) * 10 + Digit(time[7]);
  return static_cast<uint32_t>(seconds);
}

constexpr uint32_t kBuildTime = CompileTime(__DATE__, __TIME__);

std::atomic<Filter> g_filter{nullptr};
std::atomic<bool> g_entered{false};
bool g_backtraceWorks = false;
char g_programName[kNameCapacity];
int g_probePipe[2] = {-1, -1};  // reads memory that may be unmapped: write() fails instead
alignas(16) unsigned char g_altStack[128 * 1024];
void* g_frames[kMaxAddresses + kHandlerFrames];
Snapshot g_snapshot;

int AddModule(dl_phdr_info* info, size_t, void* data) {
  Snapshot& s = *static_cast<Snapshot*>(data);
  if (s.moduleCount >= kMaxModules) return 1;
  uint64_t low = UINT64_MAX, high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    low = std::min<uint64_t>(low, ph.p_vaddr);
    high = std::max<uint64_t>(high, ph.p_vaddr + ph.p_memsz);
  }
  if (high <= low) return 0;
  Module& m = s.modules[s.moduleCount++];
  const char* path = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : g_programName;
  const char* slash = std::strrchr(path, '/');
  m.name = slash ? slash + 1 : path;
  m.base = info->dlpi_addr + low;
  m.size = high - low;
  return 0;
}

// Copies up to `size` bytes from `address`, stopping at the first byte that cannot be read.
int ReadMemory(uint64_t address, uint8_t* out, int size) {
  if (g_probePipe[0] < 0) return 0;
  int done = 0;
  while (done < size) {
    // The raw system call: the kernel reports unreadable bytes, and a sanitizer's interceptor of
    // write() must not check the probed memory (stack redzones are read here on purpose).
    ssize_t wrote =
        syscall(SYS_write, g_probePipe[1], reinterpret_cast<const void*>(address + done),
                static_cast<size_t>(size - done));
    if (wrote <= 0) break;
    ssize_t got = read(g_probePipe[0], out + done, static_cast<size_t>(wrote));
    if (got <= 0) break;
    done += static_cast<int>(got);
    if (got != wrote) break;
  }
  return done;
}

void ReadRegisters(const void* context, Registers* r) {
  *r = Registers{};
  if (!context) return;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  const greg_t* g = uc->uc_mcontext.gregs;
  *r = {static_cast<uint64_t>(g[REG_RAX]), static_cast<uint64_t>(g[REG_RBX]),
        static_cast<uint64_t>(g[REG_RCX]), static_cast<uint64_t>(g[REG_RDX]),
        static_cast<uint64_t>(g[REG_RSI]), static_cast<uint64_t>(g[REG_RDI]),
        static_cast<uint64_t>(g[REG_RBP]), static_cast<uint64_t>(g[REG_RSP]),
        static_cast<uint64_t>(g[REG_RIP])};
#else
  (void)uc;  // registers are reported as 0 on other machines
#endif
}

// The walk from the faulting instruction: backtrace() also lists the handler's own frames and the
// signal trampoline before it.
void WalkStack(Snapshot& s) {
  s.addressCount = 0;
  if (!g_backtraceWorks) return;
  const int n = backtrace(g_frames, kMaxAddresses + kHandlerFrames);
  const uint64_t pc = s.registers.eip;
  int first = -1;
  for (int i = 0; i < n && i < kHandlerFrames && first < 0; ++i)
    if (reinterpret_cast<uint64_t>(g_frames[i]) == pc) first = i;
  if (first < 0) {  // no unwind information past the trampoline: the faulting address alone
    s.addresses[s.addressCount++] = pc;
    return;
  }
  for (int i = first; i < n && s.addressCount < kMaxAddresses; ++i)
    s.addresses[s.addressCount++] = reinterpret_cast<uint64_t>(g_frames[i]);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  // A second thread faulting meanwhile waits for the first to end the process.
  if (g_entered.exchange(true)) {
    for (;;) pause();
  }
  Snapshot& s = g_snapshot;
  s.code = CodeForSignal(signal, info ? info->si_code : 0);
  s.stackWalk = g_backtraceWorks;
  std::memcpy(s.programName, g_programName, sizeof s.programName);
  s.timeStamp = kBuildTime;
  ReadRegisters(context, &s.registers);
  WalkStack(s);
  s.moduleCount = 0;
  dl_iterate_phdr(AddModule, &s);
  s.stackReadable = ReadMemory(s.registers.esp, s.stack, kStackBytes);
  if (Filter filter = g_filter.load()) filter(s);
  _exit(128 + signal);
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

uint32_t CodeForSignal(int signal, int siCode) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      return kAccessViolation;
    case SIGILL:
      return kIllegalInstruction;
    case SIGFPE:
      return siCode == FPE_INTDIV ? kIntegerDivideByZero : kFloatInvalidOperation;
    case SIGABRT:
      return kFatalAppExit;
    default:
      return kAccessViolation;
  }
}

bool InstallFilter(Filter filter) {
  g_filter = filter;
  if (!g_programName[0]) {
    ssize_t n = readlink("/proc/self/exe", g_programName, sizeof g_programName - 1);
    g_programName[n > 0 ? n : 0] = '\0';
  }
  // The first backtrace() loads the unwinder; done here, the handler's call does not allocate.
  void* probe[4];
  g_backtraceWorks = backtrace(probe, 4) > 0;
  if (g_probePipe[0] < 0 && pipe2(g_probePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    g_probePipe[0] = g_probePipe[1] = -1;

  stack_t alt{};
  alt.ss_sp = g_altStack;
  alt.ss_size = sizeof g_altStack;
  bool ok = sigaltstack(&alt, nullptr) == 0;
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  // One report: a fault inside the handler takes the default action (the signals are blocked
  // while it runs, and each handler is reset on entry).
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int s : kFatalSignals) sigaddset(&action.sa_mask, s);
  for (int s : kFatalSignals) ok = sigaction(s, &action, nullptr) == 0 && ok;
  return ok;
}

void ShowReportDialog(std::string_view caption, std::string_view intro, std::string_view report) {
  WriteAll(STDERR_FILENO, report);
  WriteAll(STDERR_FILENO, "\n");
  if (!CanShowMessageBox()) return;
  // The box shows line feeds only; the clipboard gets the report as it stands.
  std::string text(intro);
  text += "\n\n";
  text += report;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  unsigned flags = kMbCopyExit | kMbIconError;
  while (MessageBox(text, caption, flags) == kIdCopy) {
    clip::SetText(report);
    flags |= kMbDefButton2;  // the focus moves to "Exit"
  }
}

}  // namespace plat::crash
