// Timed callbacks: due times, repetition, one entry per frame, callbacks that change the timer.
#include "core/event_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int64_t g_now = 0;
std::vector<int> g_ran;
EventTimer* g_timer = nullptr;

void RanA(EventTimerEntry* e) { g_ran.push_back(static_cast<int>(e->delay)); }
void AddsAnother(EventTimerEntry*) {
  g_ran.push_back(-1);
  g_timer->Add(1, 0, RanA);
}
void ClearsAll(EventTimerEntry*) {
  g_ran.push_back(-2);
  g_timer->Clear();
}

class EventTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 100;
    g_ran.clear();
    timer_.SetTimeSource([] { return g_now; });
    g_timer = &timer_;
  }
  // One frame per second from `from` to `to`.
  void Frames(int64_t from, int64_t to) {
    for (g_now = from; g_now <= to; ++g_now) timer_.Process();
  }
  EventTimer timer_;
};

TEST_F(EventTimerTest, RunsAfterTheDueSecondHasPassed) {
  timer_.Add(5, 0, RanA);
  g_now = 105;
  timer_.Process();
  EXPECT_TRUE(g_ran.empty());
  g_now = 106;
  timer_.Process();
  EXPECT_EQ(std::vector<int>{5}, g_ran);
  EXPECT_EQ(0u, timer_.Count());
}

TEST_F(EventTimerTest, ShortestDelayFirstAndOnePerFrame) {
  timer_.Add(20, 0, RanA);
  timer_.Add(10, 0, RanA);
  g_now = 200;  // both due
  timer_.Process();
  EXPECT_EQ(std::vector<int>{10}, g_ran);
  timer_.Process();
  EXPECT_EQ((std::vector<int>{10, 20}), g_ran);
}

TEST_F(EventTimerTest, RepeatsRetimedFromWhenItRan) {
  timer_.Add(10, 1, RanA);
  Frames(101, 133);  // runs at 111, 122, 133
  EXPECT_EQ((std::vector<int>{10, 10, 10}), g_ran);
  ASSERT_EQ(1u, timer_.Count());

  // Kind 2 draws a new delay of 30 to 330 seconds.
  EventTimer t;
  t.SetTimeSource([] { return g_now; });
  t.SetRandomSource([] { return 0; });
  EXPECT_EQ(30u, t.RandomDelay());
  t.SetRandomSource([] { return 32767; });
  EXPECT_EQ(330u, t.RandomDelay());
  t.Add(1, 2, RanA);
  g_now += 2;
  t.Process();
  ASSERT_EQ(1u, t.Count());
  g_now += 330;
  t.Process();
  EXPECT_EQ(1u, t.Count());  // not yet: the new delay is 330
  g_now += 1;
  t.Process();
  EXPECT_EQ((std::vector<int>{10, 10, 10, 1, 330}), g_ran);
}

// A callback that adds or clears entries must not break the timer.
TEST_F(EventTimerTest, CallbacksMayAddAndClear) {
  timer_.Add(1, 1, AddsAnother);
  g_now = 102;
  timer_.Process();
  EXPECT_EQ(2u, timer_.Count());  // its own repeat and the new entry
  timer_.Clear();
  timer_.Add(1, 1, ClearsAll);
  timer_.Add(2, 0, RanA);
  g_now = 110;
  timer_.Process();
  EXPECT_EQ(0u, timer_.Count());  // cleared, and the repeat is not put back
  timer_.Process();
  EXPECT_EQ((std::vector<int>{-1, -2}), g_ran);
  timer_.Clear();  // empty: nothing happens
}

}  // namespace
