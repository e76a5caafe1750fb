// FakeClock installation.
#include "platform/testing/fake_clock.h"

namespace plat::testing {

FakeClock::FakeClock(uint32_t startMs, bool install) : now_(startMs), installed_(install) {
  if (install) SetClockSource(this);
}

FakeClock::~FakeClock() {
  // A clock built with install false leaves the process-wide source alone here, whoever has set
  // it.
  if (installed_) SetClockSource(nullptr);
}

}  // namespace plat::testing
