// The effect-id dispatch as data: per id its EF_ name and its step, a list of actions each with a
// frame guard (a wave, the .str animation, a routine call with its arguments and repeat count, a
// screen shake, owner drawing bits with their phase and level, tints, turns, and a few steps of
// their own). EffectObject::Update runs the step of its id once per update.
#pragma once

#include <climits>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "effect/effect_scripts.h"

class EffectObject;

namespace effect_dispatch {

enum class Op : uint8_t {
  kWave,         // text: the wave; y: its height (negative above), or at the listener
  kStr,          // the .str animation at (0, offsetY, 0); keep: its end does not end the effect
  kCall,         // the routine with text and num as its arguments, `times` in a row
  kShake,        // kind: 0 the long shake, 1 the short one
  kBit,          // owner drawing bit, with its phase and level when given
  kTint,         // owner colour from the three linear channels, alpha kept
  kRandomTint,   // owner colour, each channel a random value modulo 255
  kBlink,        // even frames: bit 0x1 and the tint; odd frames: white
  kAlpha,        // owner alpha, colours kept
  kSetDuration,  // m_duration = kind
  kTurn,         // owner heading += kind degrees, kept below 360
  kCustom,       // custom(effect, main range); false ends the effect
  kTeardown,     // teardown(effect) when the effect is deleted, for any reason; never stepped
};

// a * frame + b, at most `max`; unset: not applied.
struct Linear {
  int32_t mul = 0, add = 0, max = INT32_MAX;
  bool set = false;
  int32_t At(int32_t frame) const;
};
inline Linear Lin(int32_t mul, int32_t add, int32_t max = INT32_MAX) {
  return {mul, add, max, true};
}

struct Action {
  Op op = Op::kCall;
  // The frames it acts on: from <= frame <= to, and (frame % mod < below) unless mod is 0;
  // `invert` takes the frames of the range that fail the modulo test instead.
  int32_t from = 0, to = INT32_MAX;
  uint8_t mod = 0, below = 0;
  bool invert = false;
  const char* text = "";
  float num[3] = {0, 0, 0};
  float y = 0;
  bool atListener = false;
  float offsetY = -80;
  bool keep = false;
  EffectRoutine routine = EffectRoutine::kCount;
  int16_t times = 1;
  int8_t loopArg = -1;  // the argument that grows by loopStep with each call of the repeat
  float loopStep = 0;
  bool ends = false;      // a false result of the routine ends the effect
  bool perLevel = false;  // called m_level times, the first argument being the call's number % 2
  int32_t kind = 0;
  uint32_t bit = 0;
  Linear phase, level;
  Linear tint[3];
  bool (*custom)(EffectObject& effect, bool mainRange) = nullptr;
  void (*teardown)(EffectObject& effect) = nullptr;

  Action& At(int32_t frame) { return Frames(frame, frame); }
  Action& Frames(int32_t a, int32_t b) {
    from = a;
    to = b;
    return *this;
  }
  Action& From(int32_t a) { return Frames(a, INT32_MAX); }
  Action& Every(int m, int b) {
    mod = uint8_t(m);
    below = uint8_t(b);
    return *this;
  }
  Action& Else() {
    invert = true;
    return *this;
  }
  Action& Times(int n) {
    times = int16_t(n);
    return *this;
  }
  Action& Loop(int arg, float step) {
    loopArg = int8_t(arg);
    loopStep = step;
    return *this;
  }
  Action& PerLevel() {
    perLevel = true;
    return *this;
  }
  Action& Ends() {
    ends = true;
    return *this;
  }
  Action& Keep() {
    keep = true;
    return *this;
  }
  Action& Y(float v) {
    y = v;
    return *this;
  }
  Action& Listener() {
    atListener = true;
    return *this;
  }
  Action& Phase(int32_t mul, int32_t add) {
    phase = Lin(mul, add);
    return *this;
  }
  Action& Level(int32_t mul, int32_t add, int32_t max = INT32_MAX) {
    level = Lin(mul, add, max);
    return *this;
  }
  bool Acts(int32_t frame) const;
};

// Builders (texts are UTF-8 and held in the code page from then on).
Action Wave(const char* name);
Action Str(float offsetY = -80);
Action Shake(int kind = 0);
Action Bit(uint32_t bit);
Action Tint(int r, int g, int b);
Action TintLin(Linear r, Linear g, Linear b);
Action RandomTint();
Action Blink(int r, int g, int b);
Action Alpha(int alpha);
Action SetDuration(int32_t frames);
Action Turn(int degrees);
Action Custom(bool (*fn)(EffectObject&, bool));
// Undoes what the effect changed on its owner, whenever the effect goes.
Action Teardown(void (*fn)(EffectObject&));
const char* Text(const char* utf8);
template <typename... Args>
Action Call(EffectRoutine routine, Args... args) {
  Action a;
  a.op = Op::kCall;
  a.routine = routine;
  int n = 0;
  auto put = [&](auto v) {
    if constexpr (std::is_convertible_v<decltype(v), const char*>)
      a.text = Text(v);
    else if (n < 3)
      a.num[n++] = static_cast<float>(v);
  };
  (put(args), ...);
  return a;
}

struct Step {
  const char* name = "";
  std::vector<Action> actions;
};

// The step of an id; ids without one (and outside 0-713) get an empty step.
const Step& StepOf(int32_t effectId);
// The EF_ name of an id, "" outside 0-713.
const char* EffectName(int32_t effectId);
// Runs the step of the effect's id; false when it ends the effect (only in the main range).
bool RunStep(EffectObject& effect, bool mainRange);
// Runs the teardowns of the effect's id (the effect is being deleted).
void RunTeardown(EffectObject& effect);
// Calls one routine with a step's arguments; false only from a routine that reports its end.
bool CallRoutine(EffectObject& effect, EffectRoutine routine, const char* text, const float* num);

// Plays a wave at the effect's position relative to the listener (x and z; y as given), or at the
// listener itself.
void PlayStepWave(const EffectObject& effect, const char* name, float y, bool atListener);

// A heading at or above a full turn brought back below it (a huge or infinite one too, which
// steps of 360 never bring down).
void WrapTurn(float& heading);

// Fills the table (effect_step_table.cpp).
void BuildSteps(std::vector<Step>& table);

}  // namespace effect_dispatch
