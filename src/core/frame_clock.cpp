// Frame clock over the millisecond clock.
#include "core/frame_clock.h"

#include "platform/clock.h"

int32_t g_frameSkip = 1;

namespace {
uint32_t g_clockBase = 0;
uint32_t g_step = 16;
uint32_t g_nextFrame = 0;  // when the frame after the last WaitForFrameTime may start
bool g_framePaced = false;
}  // namespace

void ResetFrameTimer() { g_clockBase = plat::TimeMs(); }

void SetFrameRate(uint32_t framesPerSecond) {
  g_clockBase = plat::TimeMs();
  if (framesPerSecond == 0) framesPerSecond = 1;  // a zero rate would divide by zero
  g_step = 1000 / framesPerSecond;
  if (g_step == 0) g_step = 1;
  g_framePaced = false;  // the wait starts again with the new step
}

uint32_t GetElapsedFrames() {
  uint32_t n = (plat::TimeMs() - g_clockBase) / g_step;
  g_clockBase += n * g_step;
  if (!g_frameSkip) return 1;
  // Once one world step costs more than a step of time, every frame would owe more steps than
  // the one before and the client would never draw again (a crowded map, a busy machine); a long
  // stall would be paid back in one frame of thousands of steps. Past the cap the owed time is
  // dropped: the world runs slower than real time, but frames keep coming.
  return n > kMaxStepsPerFrame ? kMaxStepsPerFrame : n;
}

int ShouldRender() { return 1; }

uint32_t GetFrameStep() { return g_step; }

void WaitForFrameTime() {
  uint32_t now = plat::TimeMs();
  int32_t left = int32_t(g_nextFrame - now);
  if (g_framePaced && left > 0 && uint32_t(left) <= g_step)
    plat::SleepMs(uint32_t(left));
  else
    g_nextFrame = now;  // the first frame or a late one (no burst of frames to catch up)
  g_nextFrame += g_step;
  g_framePaced = true;
}
