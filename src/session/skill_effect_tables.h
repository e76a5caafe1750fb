// The fixed skill-to-effect tables: the effect and state of a skill's use and of its cast. The
// two per-skill tables of the Session (the action effect on the user, the hit effect on the
// target) are built by Session::InitSkillEffectTables beside them.
#pragma once

#include <cstdint>

// The effect on a skill's user (-1 for none) and the state the user enters (-1 for none);
// unlisted skills give the bash effect (16) and the standing attack state (7).
void GetSkillUseEffect(int32_t skillId, int32_t* effectId, int32_t* state);
// The effect while a skill is cast and the caster's state; `property` (the cast notice's
// element) turns the plain casting circle (12) into its coloured forms, `job` is the caster's.
// Unlisted skills give 16 and the casting state 8.
void GetSkillCastEffect(int32_t skillId, int32_t* effectId, int32_t* state, int32_t property,
                        int32_t job);
