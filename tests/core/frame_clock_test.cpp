// Frame clock: whole steps with the remainder kept, frame skipping off, clock wrap.
#include "core/frame_clock.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_clock.h"

namespace {

TEST(FrameClock, CountsWholeStepsAndKeepsTheRemainder) {
  struct Case {
    uint32_t start;
    int32_t frameSkip;
    uint32_t after1, want1, after2, want2;
  };
  const Case cases[] = {
      {1000, 1, 40, 2, 8, 1},         // 40 ms: 2 steps, 8 ms kept; 8 more ms: one step
      {1000, 1, 15, 0, 0, 0},         // within one step twice: 0
      {1000, 0, 40, 1, 8, 1},         // skipping off: 1 per call, the base still advances 32
      {0xFFFFFFF0u, 1, 32, 2, 0, 0},  // across the 32-bit wrap
  };
  for (const Case& c : cases) {
    plat::testing::FakeClock clock(c.start);
    g_frameSkip = c.frameSkip;
    SetFrameRate(60);
    EXPECT_EQ(16u, GetFrameStep());
    clock.Advance(c.after1);
    EXPECT_EQ(c.want1, GetElapsedFrames()) << c.start << " " << c.after1;
    clock.Advance(c.after2);
    EXPECT_EQ(c.want2, GetElapsedFrames());
  }
  // Skipping off: the 32 ms were consumed, so 16 more ms give exactly one step when on again.
  plat::testing::FakeClock clock(500);
  g_frameSkip = 0;
  SetFrameRate(60);
  clock.Advance(40);
  EXPECT_EQ(1u, GetElapsedFrames());
  g_frameSkip = 1;
  clock.Advance(8);
  EXPECT_EQ(1u, GetElapsedFrames());
  // Re-basing forgets the time spent inactive.
  clock.Advance(1000);
  ResetFrameTimer();
  EXPECT_EQ(0u, GetElapsedFrames());
  EXPECT_EQ(1, ShouldRender());
}

}  // namespace
