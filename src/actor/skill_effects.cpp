// The defaults of the skill and effect tables: the bash effect and the standing attack state for
// every skill, no further effects, one duration for every effect.
#include "actor/skill_effects.h"

void GetSkillUseEffect(int32_t /*skillId*/, int32_t* effectId, int32_t* state) {
  *effectId = 16;
  *state = 7;
}

void LaunchSkillEffects(int32_t /*skillId*/, int32_t /*count*/, GameActor* /*user*/,
                        GameActor* /*target*/) {}

int32_t GetEffectDuration(int32_t /*effectId*/) { return kDefaultEffectFrames; }
