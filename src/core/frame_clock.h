// The fixed-step frame clock with which the game mode advances its world.
#pragma once

#include <cstdint>

extern int32_t g_frameSkip;  // 1: catch up with real time; 0: one step per drawn frame

// The most world steps one frame runs to catch up (10 steps: 160 ms at 60 steps a second, so a
// frame rate of about 6 a second still keeps real time).
constexpr uint32_t kMaxStepsPerFrame = 10;

// Clock base = now.
void ResetFrameTimer();
// Clock base = now; step = 1000 / frames per second (whole milliseconds).
void SetFrameRate(uint32_t framesPerSecond);
// The whole steps elapsed since the last call (the remainder is kept), at most kMaxStepsPerFrame
// (the time owed beyond them is dropped), or 1 while g_frameSkip is off.
uint32_t GetElapsedFrames();
int ShouldRender();
uint32_t GetFrameStep();
// Sleeps until one step has passed since the previous frame's time (returns at once when the
// frame took longer, and the next frame's time then counts from now), so the loop runs at most
// one frame per step and a frame that draws nothing, or nothing new, does not spin the
// rasteriser. Kept apart from the clock base: the world's steps do not change.
void WaitForFrameTime();
