// The actors' effect durations are the effect engine's table.
#include "actor/skill_effects.h"

#include "effect/effect_object.h"

int32_t GetEffectDuration(int32_t effectId) { return EffectDuration(effectId); }
