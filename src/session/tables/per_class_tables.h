// The per-class tables' free routines: the player-job test, the mounted form of a job, the
// enemy hit sounds by element and the attack-motion time factor.
#pragma once

#include <cstdint>
#include <string>

// Jobs 0 to 27 and 4001 to 5999.
bool IsPlayerJob(int32_t job);
// The job drawn while riding: the riding pairs while OPT_RIDING (0x20) is set, 4047 -> 4048
// while OPT_RIDING2 (0x8000) is set; any other job as it is.
int32_t GetMountedJob(int32_t job, int32_t optionBits);
// Element 3 fire, 4 wind, any other one of the four normal enemy hit sounds (random choice).
std::string GetEnemyHitSound(int32_t element);
// The factor applied to an attack motion's time for the first (flag 0) or second (flag 1) motion.
float GetAttackMotionScale(int32_t job, int32_t sex, int32_t weapon, int32_t secondMotion);
