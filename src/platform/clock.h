// Millisecond clock (wrapping unsigned 32-bit, like the multimedia timer), a nanosecond performance
// counter and sleeping. Everything reads one replaceable clock source so tests can drive time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual uint32_t TimeMs() = 0;
  virtual uint64_t PerfCounterNs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// Milliseconds since an arbitrary start; wraps at 2^32. Subtract values unsigned.
uint32_t TimeMs();
// Monotonic nanoseconds, for pacing and benchmarks.
uint64_t PerfCounterNs();
// Sleeps (0 yields). A fake clock advances instead.
void SleepMs(uint32_t ms);

// Replaces the clock source; null restores the system clock. Not owned.
void SetClockSource(ClockSource* source);

// The local date and time (GetLocalTime's fields): month 1-12, day of week 0 (Sunday) to 6.
struct LocalTime {
  int year = 0, month = 0, dayOfWeek = 0, day = 0;
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
};
LocalTime GetLocalTime();
// Replaces the local time (an empty function restores the system's).
void SetLocalTimeSource(std::function<LocalTime()> source);

// The calendar time in seconds since 1970 (what servers send as dates).
int64_t CalendarTime();
// Replaces the calendar time (an empty function restores the system's).
void SetCalendarTimeSource(std::function<int64_t()> source);
// The local date and time of a calendar time (the seconds and milliseconds of the fields are
// those of the time); false, `out` unchanged, when the time cannot be converted.
bool ToLocalTime(int64_t seconds, LocalTime* out);
// A calendar time written in local time by a strftime format (bytes other than the conversions
// are copied as they stand, so code-page text passes through) into `out` of `size` bytes; an
// empty text when the time cannot be converted or the result does not fit.
void FormatLocalTime(int64_t seconds, const char* format, char* out, size_t size);

}  // namespace plat
