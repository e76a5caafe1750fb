// The clock source switch and the fake clock's wrap-around.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_clock.h"
#include "support/fixed_time_zone.h"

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

TEST(Clock, FormatLocalTimeIsBoundedAndPassesCodePageBytes) {
  qftest::FixedTimeZone zone("UTC-9");  // nine hours east of UTC
  char out[64];
  // 2026-03-04 05:06:07 UTC; "월" and "일" in code page 949 pass through as they stand.
  plat::FormatLocalTime(1772600767, "%m\xBF\xF9 %d\xC0\xCF %H", out, sizeof out);
  EXPECT_STREQ(out, "03\xBF\xF9 04\xC0\xCF 14");
  char small[4] = {'x', 'x', 'x', 'x'};
  plat::FormatLocalTime(1772600767, "%Y-%m-%d", small, sizeof small);
  EXPECT_STREQ(small, "") << "a result that does not fit is empty";
  plat::FormatLocalTime(1772600767, "", out, sizeof out);
  EXPECT_STREQ(out, "");
  plat::FormatLocalTime(1772600767, nullptr, out, sizeof out);
  EXPECT_STREQ(out, "");
}
