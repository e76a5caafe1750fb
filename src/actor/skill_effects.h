// What the actors ask of the effect tables: the effect shown on a skill's user with the state the
// user enters, the skill's further effects and sounds, and an effect's duration. Until the effect
// engine's tables are built every skill shows the default use effect and has no further effects,
// and every effect lasts kDefaultEffectFrames.
#pragma once

#include <cstdint>

class GameActor;

constexpr int32_t kDefaultEffectFrames = 100;

void GetSkillUseEffect(int32_t skillId, int32_t* effectId, int32_t* state);
// The effect shown while a skill is cast (by the element and the caster's job) and the state
// the caster enters.
void GetSkillCastEffect(int32_t skillId, int32_t* effectId, int32_t* state, int32_t property,
                        int32_t job);
void LaunchSkillEffects(int32_t skillId, int32_t count, GameActor* user, GameActor* target);
// Frames (24 a second) that the effect plays.
int32_t GetEffectDuration(int32_t effectId);
