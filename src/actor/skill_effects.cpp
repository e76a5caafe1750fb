// The defaults of the skill and effect tables: the bash effect and the standing attack state for
// every skill used, the bash effect and the casting state for every cast, no further effects,
// one duration for every effect.
#include "actor/skill_effects.h"

void GetSkillUseEffect(int32_t /*skillId*/, int32_t* effectId, int32_t* state) {
  *effectId = 16;
  *state = 7;
}

void GetSkillCastEffect(int32_t /*skillId*/, int32_t* effectId, int32_t* state,
                        int32_t /*property*/, int32_t /*job*/) {
  *effectId = 16;
  *state = 8;
}

void LaunchSkillEffects(int32_t /*skillId*/, int32_t /*count*/, GameActor* /*user*/,
                        GameActor* /*target*/) {}

int32_t GetEffectDuration(int32_t /*effectId*/) { return kDefaultEffectFrames; }
