// The degree tables and their lookups.
#include "core/math/trig_tables.h"

#include <cmath>

float g_radianTable[361];
float g_sinTable[361];
float g_cosTable[361];
float g_negRadianTable[361];
float g_negSinTable[361];

void InitTrigTables() {
  for (int i = 0; i <= 360; ++i) {
    // The product of the exact operands fits the extended mantissa, so it is rounded only once.
    const long double exact =
        static_cast<long double>(i) * static_cast<long double>(kTablePi) * kOneOver180;
    const float radian = static_cast<float>(exact);
    g_radianTable[i] = radian;
    g_sinTable[i] = static_cast<float>(std::sin(static_cast<double>(radian)));
    g_cosTable[i] = static_cast<float>(std::cos(static_cast<double>(radian)));
    g_negRadianTable[i] = -g_radianTable[i];
    g_negSinTable[i] = -g_sinTable[i];
  }
}

namespace {
// Brings d into -360..360; 360 and -360 themselves stay.
inline int32_t ReduceDegrees(int32_t d) { return (d > 360 || d < -360) ? d % 360 : d; }
}  // namespace

float GetRadian(int32_t degrees) {
  const int32_t d = ReduceDegrees(degrees);
  return d >= 0 ? g_radianTable[d] : g_negRadianTable[-d];
}

float GetSin(int32_t degrees) {
  const int32_t d = ReduceDegrees(degrees);
  return d >= 0 ? g_sinTable[d] : g_negSinTable[-d];
}

float GetCos(int32_t degrees) {
  const int32_t d = ReduceDegrees(degrees);
  return d >= 0 ? g_cosTable[d] : g_cosTable[-d];
}
