// The game's pseudo-random source: a linear congruential generator with rand()'s range.
#include "core/game_random.h"

namespace {
uint32_t g_gameRandState = 1;
}  // namespace

int GameRand() {
  g_gameRandState = g_gameRandState * 214013u + 2531011u;
  return static_cast<int>((g_gameRandState >> 16) & 0x7FFF);
}

void SeedGameRand(uint32_t seed) { g_gameRandState = seed; }
