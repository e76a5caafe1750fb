// Fatal faults: signal handlers on an alternate stack that hand a plain snapshot of the fault
// (code, return addresses, loaded modules, registers, top of the stack) to the crash report,
// and the report's dialog.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat::crash {

// Windows-style exception codes, as the report shows them.
inline constexpr uint32_t kAccessViolation = 0xC0000005;        // SIGSEGV, SIGBUS
inline constexpr uint32_t kIllegalInstruction = 0xC000001D;     // SIGILL
inline constexpr uint32_t kIntegerDivideByZero = 0xC0000094;    // SIGFPE, integer divide
inline constexpr uint32_t kFloatInvalidOperation = 0xC0000090;  // any other SIGFPE
inline constexpr uint32_t kFatalAppExit = 0x40000015;           // SIGABRT

inline constexpr int kMaxAddresses = 640;  // return addresses kept (the report lists fewer)
inline constexpr int kMaxModules = 512;
inline constexpr int kStackBytes = 256;  // bytes read from the stack pointer on
inline constexpr int kNameCapacity = 256;

struct Module {
  const char* name;  // file name of the loaded file, without its folder
  uint64_t base;     // first byte mapped
  uint64_t size;     // bytes from base to the end of the last segment
};

// The x86 register names; on x86-64 each holds the full 64-bit register of the same name.
struct Registers {
  uint64_t eax, ebx, ecx, edx, esi, edi, ebp, esp, eip;
};

struct Snapshot {
  uint32_t code;   // one of the codes above
  bool stackWalk;  // false when return addresses cannot be taken on this system
  char programName[kNameCapacity];
  uint32_t timeStamp;  // the program's build time, seconds since 1970 UTC
  // Return addresses, the faulting program counter first.
  uint64_t addresses[kMaxAddresses];
  int addressCount;
  Module modules[kMaxModules];
  int moduleCount;
  Registers registers;
  uint8_t stack[kStackBytes];  // from registers.esp on
  int stackReadable;           // leading bytes of `stack` that could be read
};

// Called once, on the faulting thread, from the signal handler; when it returns the process
// ends with _exit(128 + the signal number). Its result is ignored.
using Filter = int (*)(const Snapshot& snapshot);

// The code of a fatal signal (`siCode` is the signal information's si_code).
uint32_t CodeForSignal(int signal, int siCode);

// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT with `filter`. Everything the handler needs
// is prepared here (the program name, the first stack walk, the alternate stack), so the handler
// itself does not allocate. Installing again replaces the filter.
bool InstallFilter(Filter filter);

// Writes `report` to stderr, then, where a box can be shown, shows `intro` and the report in a
// modal box with "Copy" (puts the report on the clipboard and shows the box again, "Exit" now the
// default) and "Exit". Returns after "Exit"; in the headless profile at once.
void ShowReportDialog(std::string_view caption, std::string_view intro, std::string_view report);

}  // namespace plat::crash
