// The crash report: formatting into the fixed report buffer with async-signal-safe code (no
// allocation, no stdio), and the dialog that shows it.
#include "core/crash_report.h"

#include <cstring>

#include "core/app_services.h"
#include "core/client_info.h"
#include "platform/settings.h"
#include "session/session.h"

namespace {

// Turns the snapshot of a crashed thread into one text in a static buffer and hands it to a
// dialog. FormatCrashReport empties the buffer and writes the sections in order; the text passes
// through the bounded Append, which alone advances g_length, so an overlong report loses its tail.
// A flag read at installation decides whether register and stack contents appear or are masked.
// InstallErrorHandlerFilter has to run first, since it registers ErrorHandlerFilter.
constexpr const char kCaption[] = "Brannox(tm) Error Handler";
constexpr const char kIntro[] =
    "Unexpected program error occured !!!\r\nQuillfen will be shutdown because of unexpected "
    "program error. Please report these errors to Brannox or Game Master.";
constexpr int kDumpLines = 16;
constexpr int kDumpLineBytes = 16;
constexpr int kStackRange = 1024;  // the range named in the dump's heading
constexpr int kRegisterDigits = static_cast<int>(sizeof(void*) * 2);

char g_report[kCrashReportSize];
size_t g_length = 0;
bool g_showStackBytes = false;
int32_t g_launchHistory[kLaunchHistorySize];

// Copies what fits and drops the rest. With g_length at 8090 and n at 20, room is 9: nine bytes go
// in, g_length becomes 8099 and later calls add nothing.
void Append(const char* text, size_t n) {
  const size_t room = kCrashReportSize - 1 - g_length;
  if (n > room) n = room;
  std::memcpy(g_report + g_length, text, n);
  g_length += n;
  g_report[g_length] = '\0';
}

void Append(const char* text) { Append(text, std::strlen(text)); }

// "%0<digits>x" (or X): at least `digits` digits, more when the value needs them.
void AppendHex(uint64_t value, int digits, bool upper = false) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buffer[16];
  int n = 0;
  // Digits come out lowest first and are reversed below; the do loop gives zero its one digit.
  // 0x1a3 with 8 digits yields 3, a, 1 and five zeros, then "000001a3".
  do {
    buffer[n++] = set[value & 0xF];
    value >>= 4;
  } while (value && n < 16);
  while (n < digits && n < 16) buffer[n++] = '0';
  char out[16];
  for (int i = 0; i < n; ++i) out[i] = buffer[n - 1 - i];
  Append(out, static_cast<size_t>(n));
}

// digits must not exceed the 12 bytes of the buffers; a 32-bit value itself needs at most 10.
void AppendDecimal(unsigned value, int digits, char pad) {
  char buffer[12];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value && n < 11);
  while (n < digits) buffer[n++] = pad;
  char out[12];
  for (int i = 0; i < n; ++i) out[i] = buffer[n - 1 - i];
  Append(out, static_cast<size_t>(n));
}

// The time as ctime writes it ("Thu Jan  1 00:00:00 1970\n"), in UTC.
void AppendCtime(uint32_t seconds) {
  static const char kDays[] = "ThuFriSatSunMonTueWed";  // 1 January 1970 was a Thursday
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const uint32_t days = seconds / 86400, inDay = seconds % 86400;
  // Civil date from days since 1970 (proleptic Gregorian).
  const uint32_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
  // Years here begin in March, which puts the leap day last. For second 0, z is 719468, era 4 and
  // doe 135080, giving yoe 369 and, below, doy 306 and mp 10.
  const uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const uint32_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they take the next number: for second 0,
  // month is 1 and the year 369 + 1600 + 1 = 1970.
  const uint32_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  Append(kDays + (days % 7) * 3, 3);
  Append(" ");
  Append(kMonths + (month - 1) * 3, 3);
  AppendDecimal(day, 3, ' ');
  Append(" ");
  AppendDecimal(inDay / 3600, 2, '0');
  Append(":");
  AppendDecimal(inDay / 60 % 60, 2, '0');
  Append(":");
  AppendDecimal(inDay % 60, 2, '0');
  Append(" ");
  AppendDecimal(year, 1, '0');
  Append("\n");
}

// A general register can hold part of a text just typed: its value is masked like the stack bytes.
void AppendRegister(const char* name, uint64_t value, bool general) {
  Append(name);
  Append(": 0x");
  if (general && !g_showStackBytes) {
    for (int i = 0; i < kRegisterDigits; ++i) Append("-");
  } else {
    AppendHex(value, kRegisterDigits);
  }
}

void AppendRegisterPair(const char* first, uint64_t a, const char* second, uint64_t b,
                        bool secondIsGeneral = true) {
  AppendRegister(first, a, true);
  Append("\t");
  AppendRegister(second, b, secondIsGeneral);
  Append("\r\n");
}

void AppendStackWalk(const plat::crash::Snapshot& s) {
  const int count = s.addressCount < kCrashMaxFrames ? s.addressCount : kCrashMaxFrames;
  for (int i = 0; i < count && s.addresses[i] != 0; ++i) {
    Append("0x");
    AppendHex(s.addresses[i], 8);
    Append("\t");
    for (int m = 0; m < s.moduleCount; ++m) {
      const plat::crash::Module& module = s.modules[m];
      // The first module that contains the address ends the search; if none does, the line has
      // just the address and a tab.
      if (AppendModuleName(module.name, module.base, module.size, s.addresses[i]) == 0) break;
    }
    Append("\r\n");
  }
  Append("\r\n");
}

void AppendStackDump(const plat::crash::Snapshot& s) {
  const uint64_t sp = s.registers.esp;
  Append("stack ");
  AppendHex(sp, 8);
  Append(" - ");
  AppendHex(sp + kStackRange, 8);
  Append("\r\n");
  for (int line = 0; line < kDumpLines; ++line) {
    AppendHex(sp + static_cast<uint64_t>(line * kDumpLineBytes), 8, true);
    Append(" : ");
    for (int i = 0; i < kDumpLineBytes; ++i) {
      const int at = line * kDumpLineBytes + i;
      if (at >= s.stackReadable)
        Append("?? ");
      else if (!g_showStackBytes)
        Append("-- ");
      else {
        AppendHex(s.stack[at], 2, true);
        Append(" ");
      }
    }
    Append("\r\n");
  }
}

}  // namespace

int AppendModuleName(const char* name, uint64_t base, uint64_t size, uint64_t address) {
  // The lower bound is tested first because the unsigned subtraction would wrap; subtracting also
  // avoids an overflow of base + size. Base 0x400000 with size 0x1000 accepts 0x401000 and refuses
  // 0x401001.
  if (address < base || address - base > size) return 1;
  Append(name ? name : "");
  return 0;
}

void FormatCrashReport(const plat::crash::Snapshot& s) {
  g_length = 0;
  g_report[0] = '\0';
  if (!s.stackWalk) {
    Append("Can't find DbgHelp.DLL !!!");
    return;
  }
  Append("Module Name: ");
  // The length is capped by the array, so a name that fills it without a terminator is not read
  // past its end.
  Append(s.programName, strnlen(s.programName, sizeof s.programName));
  Append("\r\n");
  Append("Time Stamp: 0x");
  AppendHex(s.timeStamp, 8);
  Append(" - ");
  AppendCtime(s.timeStamp);
  Append("\r\n\r\n");
  Append("Exception Type: 0x");
  AppendHex(s.code, 8);
  Append("\r\n\r\n");
  AppendStackWalk(s);
  const plat::crash::Registers& r = s.registers;
  AppendRegisterPair("eax", r.eax, "ebx", r.ebx);
  AppendRegisterPair("ecx", r.ecx, "edx", r.edx);
  AppendRegisterPair("esi", r.esi, "edi", r.edi);
  // The frame pointer is a general register in optimised code; the stack pointer holds no text.
  AppendRegisterPair("ebp", r.ebp, "esp", r.esp, false);
  Append("\r\n");
  AppendStackDump(s);
  Append("\r\nLaunch Info \r\n");
  for (int line = 0; line < 4; ++line) {
    for (int i = 0; i < 8; ++i) {
      // The cast to 32 bits keeps a negative id at eight digits; widened directly to 64 bits, -1
      // would print sixteen.
      AppendHex(static_cast<uint32_t>(g_launchHistory[line * 8 + i]), 4, true);
      Append(" ");
    }
    Append("\r\n");
  }
  Append("\r\nJob : ");
  Append(g_session.GetJobName(g_session.GetJob()));
  Append("\r\n");
}

int ErrorHandlerFilter(const plat::crash::Snapshot& snapshot) {
  FormatCrashReport(snapshot);
  plat::crash::ShowReportDialog(kCaption, kIntro, {g_report, g_length});
  return 1;
}

const char* CrashReportText() { return g_report; }
size_t CrashReportLength() { return g_length; }
void SetCrashStackBytesShown(bool shown) { g_showStackBytes = shown; }
int32_t* GetLaunchHistory() { return g_launchHistory; }

void InstallErrorHandlerFilter() {
  // Without the key, show stays 0 and the contents stay masked. The flag is set before the filter
  // goes in, so a crash needs no settings lookup.
  uint32_t show = 0;
  if (auto key = plat::SettingsKey::Open(kDeploymentKey)) key->QueryDword("CrashStackBytes", show);
  g_showStackBytes = show != 0;
  plat::crash::InstallFilter(ErrorHandlerFilter);
}

// The start-up service of the default set.
void DefaultAppServices::InstallCrashFilter() { InstallErrorHandlerFilter(); }
