// Local times in a test: the time zone is set for the test's life and put back after it.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace qftest {

class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* zone = "UTC") {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (old) m_saved = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~FixedTimeZone() {
    if (m_had)
      setenv("TZ", m_saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  FixedTimeZone(const FixedTimeZone&) = delete;
  FixedTimeZone& operator=(const FixedTimeZone&) = delete;

 private:
  bool m_had = false;
  std::string m_saved;
};

}  // namespace qftest
