// System clock source over CLOCK_MONOTONIC, and the switch to a replacement source.
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>

namespace plat {
namespace {

// Supplies time and sleeping through one switchable source: the public calls go to Current, which
// picks the installed source or else the system clock built on this counter. Local and calendar
// time have their own replaceable functions, independent of that source, and fall back to the
// system's real-time clock. The two conversions at the end work on a given time and consult no
// source.
uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

class SystemClock final : public ClockSource {
 public:
  uint32_t TimeMs() override {
    // The cast keeps the low 32 bits, so the value wraps to 0 after about 49.7 days.
    return static_cast<uint32_t>((MonotonicNs() - start_) / 1000000ull);
  }
  uint64_t PerfCounterNs() override { return MonotonicNs(); }
  void SleepMs(uint32_t ms) override {
    if (ms == 0) {
      sched_yield();
      return;
    }
    // Split because the nanosecond part must stay below one second: 2500 ms becomes 2 s and
    // 500000000 ns.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal can end the sleep early; nanosleep then writes the remaining time into ts, and the
    // loop sleeps just that.
    while (nanosleep(&ts, &ts) != 0) {
    }
  }

 private:
  uint64_t start_ = MonotonicNs();
};

SystemClock& System() {
  static SystemClock clock;
  return clock;
}

// Release on store and acquire on load: a thread that sees the new pointer also sees the finished
// object behind it.
std::atomic<ClockSource*> g_source{nullptr};

ClockSource& Current() {
  ClockSource* s = g_source.load(std::memory_order_acquire);
  return s ? *s : System();
}

}  // namespace

uint32_t TimeMs() { return Current().TimeMs(); }
uint64_t PerfCounterNs() { return Current().PerfCounterNs(); }
void SleepMs(uint32_t ms) { Current().SleepMs(ms); }
void SetClockSource(ClockSource* source) { g_source.store(source, std::memory_order_release); }

namespace {
std::function<LocalTime()>& LocalSource() {
  static std::function<LocalTime()> source;
  return source;
}
}  // namespace

LocalTime GetLocalTime() {
  if (LocalSource()) return LocalSource()();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  LocalTime t;
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.dayOfWeek = local.tm_wday;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
  return t;
}

void SetLocalTimeSource(std::function<LocalTime()> source) { LocalSource() = std::move(source); }

namespace {
std::function<int64_t()>& CalendarSource() {
  static std::function<int64_t()> source;
  return source;
}
}  // namespace

int64_t CalendarTime() {
  if (CalendarSource()) return CalendarSource()();
  return static_cast<int64_t>(time(nullptr));
}

void SetCalendarTimeSource(std::function<int64_t()> source) {
  CalendarSource() = std::move(source);
}

bool ToLocalTime(int64_t seconds, LocalTime* out) {
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  // The round trip catches a value that time_t cannot hold. Both checks come before the first
  // write to out.
  if (static_cast<int64_t>(t) != seconds || !localtime_r(&t, &local)) return false;
  out->year = local.tm_year + 1900;
  out->month = local.tm_mon + 1;
  out->dayOfWeek = local.tm_wday;
  out->day = local.tm_mday;
  out->hour = local.tm_hour;
  out->minute = local.tm_min;
  out->second = local.tm_sec;
  out->milliseconds = 0;
  return true;
}

void FormatLocalTime(int64_t seconds, const char* format, char* out, size_t size) {
  if (!out || size == 0) return;
  // Written first, so every early return below leaves an empty text.
  out[0] = 0;
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  if (!format || static_cast<int64_t>(t) != seconds || !localtime_r(&t, &local)) return;
  // strftime gives 0 both for an empty result and for one that does not fit; either way the
  // buffer's contents are then unspecified.
  if (strftime(out, size, format, &local) == 0) out[0] = 0;
}

}  // namespace plat
