// The effect duration the actors use until the effect engine's table serves them: one duration
// for every effect.
#include "actor/skill_effects.h"

int32_t GetEffectDuration(int32_t /*effectId*/) { return kDefaultEffectFrames; }
