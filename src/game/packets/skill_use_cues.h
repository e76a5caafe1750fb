// The per-skill cues of the skill-use notice (0x011a): what the notice shows for each skill, as
// rows of cues that the handler plays in order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace skill_cues {

// Whom a cue works on: the user, the target, the user when it is the own player, the skill unit
// the notice names, or nobody (sounds and shakes that need no actor).
enum class Who : uint8_t { kNone, kS, kT, kOwnSource, kUnit };

enum class CueOp : uint8_t {
  kEffect,              // launch `effect` on the actor
  kRestart,             // stop the attached effect of that id first, then launch it
  kEffectAtTarget,      // launch, then place the effect at the target's position
  kEffectWithTargetId,  // launch, then place it at (0, the target's game id, 0)
  kEffectUnlessHas,     // launch unless the actor already has that effect
  kRemoveAll,           // stop every attached effect of that id
  kLevel,               // the last launched effect takes level `effect` (0: the notice's level)
  kWave,                // the sound `name` (UTF-8) at (0, y, 0) from the listener
  kWaveAtTarget,        // the sound at the target's position relative to the own player
  kShake,               // the screen shake
  kNumber,              // the notice's value over the target in colour `effect`
  kMessage,             // actor message `effect` with `arg`
  kMotion,              // the user's scripted motion
  kSpecial,             // a cue of its own, SpecialCue `effect`
};

enum class SpecialCue : int32_t {
  kNumberAtLeastOne,  // the value (at least 1) over the target in red
  kHeal,              // the heal effect by the amount healed
  kPlayerRevival,     // effect 140 over a revived player
  kProgress,          // the user's bar for value x 400 ms (shown only to the own player)
  kKoreaSlowPoison,   // the target's effect, on the Korean service only
  kFalconToUnit,      // the user's falcon flies to the unit
  kSuicideAtSource,   // the own player's effect placed at the user
  kRunningStance,     // 444 while 443 runs, else 442 unless it runs
  kSpiritByLevel,     // effect 466 + level, renewed
};

struct Cue {
  CueOp op;
  Who who;
  int32_t effect;    // effect id (-1: named by `name`), colour, level, message or special kind
  const char* name;  // the EF_ name of the effect, or the sound's file name
  float y = 0;       // the sound's height from the listener
  int32_t arg = 0;   // the message's argument
  std::array<int16_t, 8> motion{};  // action, frames, end action and frame, timed, duration, loop
};

struct IdRange {
  int32_t first, last;
};

struct CueRow {
  std::vector<IdRange> ids;
  uint8_t needs;  // 1: the user must exist, 2: the target must exist
  std::vector<Cue> cues;
  bool needsS = false, needsT = false;
};

// The skills whose shout names their target rather than the skill's level.
inline bool ShoutsTarget(int32_t skillId) { return skillId == 334 || skillId == 335; }
// The effect id of an EF_ name (the effect dispatch's names), -1 for none.
int32_t EffectIdOf(const char* name);
// The row of a skill id, or null for a skill without cues.
const CueRow* FindCueRow(int32_t skillId);
// Every row, in table order (tests).
const std::vector<CueRow>& AllCueRows();

}  // namespace skill_cues
