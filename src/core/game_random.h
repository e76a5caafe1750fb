// The game's one pseudo-random source: values 0 to 32767 as the C library's rand() gives them,
// from a seed that tests set, so that every random choice of the session tables and the actors
// (hit sounds, sprite jitter, motion choices) can be replayed.
#pragma once

#include <cstdint>

// The next value, 0 to 32767.
int GameRand();
// Restarts the sequence (start-up seeds it from the clock).
void SeedGameRand(uint32_t seed);
