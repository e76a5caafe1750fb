// Sine, cosine and radian tables for whole degrees 0 to 360, and the lookups for any whole
// number of degrees.
#pragma once

#include <cstdint>

// 361 entries each, index = degrees. Zero until InitTrigTables runs; read-only afterwards.
// Effect, actor and renderer code index g_sinTable and g_cosTable directly with 0..360.
extern float g_radianTable[361];
extern float g_sinTable[361];
extern float g_cosTable[361];
extern float g_negRadianTable[361];
extern float g_negSinTable[361];

// The constants of every degree-to-radian conversion: pi as 3.141592 (not the nearest float to
// pi) and 1/180 as a float, multiplied in this order.
constexpr float kTablePi = 3.141592f;
constexpr float kOneOver180 = 0.0055555557f;

// Fills the five tables; called once at start-up before anything reads them.
void InitTrigTables();

// Any whole number of degrees: beyond +-360 it is reduced by truncating remainder (its sign
// kept); negative angles read the negated tables (the cosine table for GetCos).
float GetRadian(int32_t degrees);
float GetSin(int32_t degrees);
float GetCos(int32_t degrees);
