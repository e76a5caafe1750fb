// EventTimer: callbacks run after a delay in whole seconds of wall-clock time, once or repeatedly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

struct EventTimerEntry;
using EventCallback = void (*)(EventTimerEntry* entry);

struct EventTimerEntry {
  uint32_t delay = 0;       // seconds after the start time
  uint32_t repeatKind = 0;  // 0 once, 1 same delay again, 2 a random delay again
  EventCallback callback = nullptr;
  int64_t startTime = 0;  // wall-clock seconds when added
};

class EventTimer {
 public:
  EventTimer();
  virtual ~EventTimer();

  void Add(uint32_t delay, uint32_t repeatKind, EventCallback callback);
  // The second add operation of the original (for a derived use); identical.
  void AddEvent(uint32_t delay, uint32_t repeatKind, EventCallback callback) {
    Add(delay, repeatKind, callback);
  }
  // Runs the entry with the smallest delay when its due second has passed; at most one per call.
  void Process();
  void Clear();
  size_t Count() const { return m_entries.size(); }

  // Tests drive the wall clock (seconds) and the random source (0..32767).
  void SetTimeSource(std::function<int64_t()> now) { m_now = std::move(now); }
  void SetRandomSource(std::function<int()> random) { m_random = std::move(random); }
  // 30 to 330 seconds.
  uint32_t RandomDelay();

 private:
  std::multimap<uint32_t, EventTimerEntry> m_entries;  // by delay; equal delays in added order
  std::function<int64_t()> m_now;
  std::function<int()> m_random;
  uint32_t m_clearCount = 0;
};

// The process's timer, made on first use.
EventTimer* GetEventTimer();
