// A clock that moves only when told to: tests install it to drive every time-based rule.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace plat::testing {

class FakeClock final : public ClockSource {
 public:
  // Installs itself as the clock source; the destructor restores the system clock.
  explicit FakeClock(uint32_t startMs = 0, bool install = true);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Set(uint32_t ms) { now_ = ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  // Every TimeMs() call advances the clock by this much after reading it (0: off).
  void SetAutoAdvance(uint32_t ms) { autoAdvance_ = ms; }

  uint32_t TimeMs() override { return now_.fetch_add(autoAdvance_); }
  uint64_t PerfCounterNs() override { return static_cast<uint64_t>(now_.load()) * 1000000ull; }
  void SleepMs(uint32_t ms) override { now_ += ms; }

 private:
  std::atomic<uint32_t> now_;
  std::atomic<uint32_t> autoAdvance_{0};
  bool installed_;
};

}  // namespace plat::testing
