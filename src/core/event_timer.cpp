// Timed callbacks.
#include "core/event_timer.h"

#include <cstdlib>
#include <ctime>

EventTimer::EventTimer()
    : m_now([] { return static_cast<int64_t>(std::time(nullptr)); }),
      // The random delay's formula expects rand() values up to 32767.
      m_random([] { return std::rand() & 0x7FFF; }) {}

EventTimer::~EventTimer() { Clear(); }

void EventTimer::Add(uint32_t delay, uint32_t repeatKind, EventCallback callback) {
  EventTimerEntry entry;
  entry.delay = delay;
  entry.repeatKind = repeatKind;
  entry.callback = callback;
  entry.startTime = m_now();
  m_entries.emplace(delay, entry);
}

uint32_t EventTimer::RandomDelay() {
  return static_cast<uint32_t>(m_random() * (1.0 / 32767) * 300 + 30);
}

void EventTimer::Process() {
  if (m_entries.empty()) return;
  auto first = m_entries.begin();
  int64_t now = m_now();
  if (first->second.startTime + first->second.delay >= now) return;
  // The entry leaves the map before its callback runs, so a callback may add or clear entries.
  EventTimerEntry entry = first->second;
  m_entries.erase(first);
  uint32_t clears = m_clearCount;
  if (entry.callback) entry.callback(&entry);
  if (entry.repeatKind != 0 && clears == m_clearCount) {
    uint32_t delay = entry.repeatKind == 1 ? entry.delay : RandomDelay();
    EventTimerEntry next = entry;
    next.delay = delay;
    next.startTime = m_now();
    m_entries.emplace(delay, next);
  }
}

void EventTimer::Clear() {
  m_entries.clear();
  ++m_clearCount;
}

EventTimer* GetEventTimer() {
  static EventTimer* timer = new EventTimer;
  return timer;
}
