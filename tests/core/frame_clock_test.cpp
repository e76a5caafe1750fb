// Frame clock: whole steps with the remainder kept, the cap on the steps of one frame, frame
// skipping off, clock wrap; the wait for the frame time.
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
      {1000, 1, 30000, 10, 8, 0},     // a 30 s stall: the cap, the owed time dropped
      {1000, 1, 170, 10, 6, 1},       // 10 steps and 10 ms kept; the 11th step ran late
      {1000, 0, 30000, 1, 16, 1},     // skipping off: still one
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

// Each frame's work, then the wait: a short frame sleeps the rest of its step, a long one not at
// all and the next counts from its end; steady short frames keep whole steps apart without drift.
TEST(FrameClock, WaitForFrameTimeSleepsTheRestOfTheStep) {
  plat::testing::FakeClock clock(0xFFFFFFE0u);  // crosses the 32-bit wrap
  SetFrameRate(60);
  WaitForFrameTime();  // the first frame's time starts here
  const uint32_t start = plat::TimeMs();
  struct Frame {
    uint32_t work, endsAt;  // ms of work, and when the wait returns (from start)
  };
  const Frame frames[] = {
      {10, 16}, {3, 32}, {16, 48}, {20, 68}, {4, 84}, {0, 100}, {17, 117}, {1, 133},
  };
  for (const Frame& f : frames) {
    clock.Advance(f.work);
    WaitForFrameTime();
    EXPECT_EQ(f.endsAt, plat::TimeMs() - start) << "work " << f.work;
  }
  // A clock set back by more than a step (a fake clock in tests) does not make it sleep long.
  clock.Set(plat::TimeMs() - 1000);
  const uint32_t back = plat::TimeMs();
  WaitForFrameTime();
  EXPECT_EQ(back, plat::TimeMs());
  clock.Advance(5);
  WaitForFrameTime();
  EXPECT_EQ(back + 16, plat::TimeMs());
}

}  // namespace
