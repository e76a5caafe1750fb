// The fixed-step frame clock with which the game mode advances its world.
#pragma once

#include <cstdint>

extern int32_t g_frameSkip;  // 1: catch up with real time; 0: one step per drawn frame

// Clock base = now.
void ResetFrameTimer();
// Clock base = now; step = 1000 / frames per second (whole milliseconds).
void SetFrameRate(uint32_t framesPerSecond);
// The whole steps elapsed since the last call (the remainder is kept), or 1 while g_frameSkip is
// off.
uint32_t GetElapsedFrames();
int ShouldRender();
uint32_t GetFrameStep();
