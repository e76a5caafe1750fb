// The effects drawn by their .str animation whose script only adds sounds on set frames, view
// shakes, a fixed lifetime or a loop: one row of data per effect id and one routine that runs a
// row once per update (waves, shakes, the row's hook, the animation step, the end rule).
#pragma once

#include <cstdint>
#include <vector>

class EffectObject;

// How the effect ends once its animation step has been taken.
enum class StrCueEnd : uint8_t {
  kUsual,       // when the animation has passed its last frame (or there is none)
  kIgnoreEnd,   // never by the animation: the effect runs out its duration
  kAtDuration,  // the frame reaching m_duration ends it, checked before the step; else it lives
  kRewind,      // the animation starts over whenever it ends: it loops until removed
  kFrame9999,   // at the animation's end the frame becomes 9999 and the effect ends
  kAtTarget,    // as usual, the animation anchored at the effect's target point
};

struct StrCue {
  int32_t frame;
  const char* wave;   // UTF-8
  float relY = 0;     // the relative height of the wave
  int32_t oneIn = 0;  // above 0: plays only when rand % oneIn is 0
};

struct StrShake {
  int32_t frame;
  int32_t arg;  // 0 the long shake, 1 the short one
};

struct StrCueScript {
  int32_t id = 0;
  std::vector<StrCue> cues;  // in playing order within a frame
  std::vector<StrShake> shakes;
  StrCueEnd end = StrCueEnd::kUsual;
  int32_t durationAtStart = 0;  // above 0: m_duration on frame 0, before the waves
  // Runs each update after the waves and shakes, before the step (drops, a wave from a table).
  void (*hook)(EffectObject& effect) = nullptr;
};

// The row of an effect id, or null.
const StrCueScript* FindStrCueScript(int32_t effectId);
// Every row, by id.
const std::vector<StrCueScript>& StrCueScripts();
// One update of a row; false ends the effect.
bool RunStrCueScript(EffectObject& effect, const StrCueScript& row);
// The dispatch step of the ids whose row needs no routine of its own: the row of the effect's id.
bool RunStrCueStep(EffectObject& effect, bool mainRange);
