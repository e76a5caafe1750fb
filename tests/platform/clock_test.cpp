// The clock source switch and the fake clock's wrap-around.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_clock.h"

TEST(Clock, FakeClockDrivesTimeAndWrapsUnsigned) {
  uint32_t before;
  {
    plat::testing::FakeClock clock(0xFFFFFFF0u);
    before = plat::TimeMs();
    plat::SleepMs(0x20);
    EXPECT_EQ(plat::TimeMs(), 0x10u);
    EXPECT_EQ(plat::TimeMs() - before, 0x20u);
  }
  uint32_t a = plat::TimeMs();
  plat::SleepMs(2);
  EXPECT_GE(plat::TimeMs() - a, 1u);  // the system clock is back
}
