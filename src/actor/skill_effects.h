// What the actors ask of the effect tables: the effect shown on a skill's user with the state the
// user enters and the cast effect (the session's fixed tables), the skill's further effects,
// sounds and flying sprites (the launcher of the scripted effects), and an effect's duration.
#pragma once

#include <cstdint>

#include "session/skill_effect_tables.h"

class GameActor;

// The effects, sounds and objects a skill's action starts besides its use and hit effects, on
// its user, its target, the local player or the ground; nothing while either actor is missing.
// `count` is the action's hit count.
void LaunchSkillEffects(int32_t skillId, int32_t count, GameActor* user, GameActor* target);
// Frames (24 a second) that the effect plays: the effect engine's duration table.
int32_t GetEffectDuration(int32_t effectId);
