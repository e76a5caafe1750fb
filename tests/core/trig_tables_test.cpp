// Degree tables: exact entries, the lookups' range reduction and negative angles.
#include "core/math/trig_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>

namespace {

class TrigTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTrigTables(); }
};

float FloatFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// Entries computed apart from the client: the exact rational product i x 3.141592f x
// 0.0055555557f rounded once to the nearest float, then sin and cos rounded to float.
TEST_F(TrigTables, EntriesHaveTheExactBits) {
  const struct {
    int degrees;
    uint32_t radian, sine, cosine;
  } cases[] = {
      {0, 0x00000000, 0x00000000, 0x3f800000},   {1, 0x3c8efa33, 0x3c8ef857, 0x3f7ff605},
      {30, 0x3f060a90, 0x3efffffd, 0x3f5db3d8},  {45, 0x3f490fd8, 0x3f3504f1, 0x3f3504f5},
      {90, 0x3fc90fd8, 0x3f800000, 0x34a8885a},  {180, 0x40490fd8, 0x3528885a, 0xbf800000},
      {270, 0x4096cbe2, 0xbf800000, 0xb57ccc87}, {359, 0x40c880de, 0xbc8efac6, 0x3f7ff604},
      {360, 0x40c90fd8, 0xb5a8885a, 0x3f800000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(std::bit_cast<uint32_t>(g_radianTable[c.degrees]), c.radian);
    EXPECT_EQ(std::bit_cast<uint32_t>(g_sinTable[c.degrees]), c.sine);
    EXPECT_EQ(std::bit_cast<uint32_t>(g_cosTable[c.degrees]), c.cosine);
    EXPECT_EQ(g_negRadianTable[c.degrees], -FloatFromBits(c.radian));
    EXPECT_EQ(g_negSinTable[c.degrees], -FloatFromBits(c.sine));
  }
  // The values players see: sin 30 is not 0.5, sin 180 not 0, the full turn just short of 2 pi.
  EXPECT_EQ(GetSin(30), 0.49999991f);
  EXPECT_NEAR(GetSin(180), 6.3e-7f, 0.05e-7f);
  EXPECT_NEAR(GetCos(90), 3.1e-7f, 0.05e-7f);
  EXPECT_LT(GetRadian(360), static_cast<float>(2 * M_PI));
}

// Arguments beyond +-360 reduce by truncating remainder; +-360 stay as they are.
TEST_F(TrigTables, LookupsReduceAsTruncatingRemainder) {
  const struct {
    int32_t degrees;
    int32_t reduced;
  } cases[] = {
      {361, 1},       {720, 0},        {450, 90},    {-361, -1}, {-725, -5},
      {-720, 0},      {360, 360},      {-360, -360}, {-90, -90}, {1000, 280},
      {INT_MAX, 127}, {INT_MIN, -128}, {-359, -359}, {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    const int32_t r = c.reduced;
    const float radian = r >= 0 ? g_radianTable[r] : -g_radianTable[-r];
    const float sine = r >= 0 ? g_sinTable[r] : -g_sinTable[-r];
    const float cosine = g_cosTable[r >= 0 ? r : -r];
    EXPECT_EQ(GetRadian(c.degrees), radian);
    EXPECT_EQ(GetSin(c.degrees), sine);
    EXPECT_EQ(GetCos(c.degrees), cosine);
  }
}

TEST_F(TrigTables, NegativeAnglesMirrorExactly) {
  for (int32_t d : {1, 30, 90, 179, 360}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(GetSin(-d), -GetSin(d));
    EXPECT_EQ(GetCos(-d), GetCos(d));
    EXPECT_EQ(GetRadian(-d), -GetRadian(d));
  }
  EXPECT_EQ(GetSin(90), 1.0f);
  EXPECT_EQ(GetSin(-90), -1.0f);
  EXPECT_EQ(GetCos(0), 1.0f);
  EXPECT_EQ(GetCos(360), GetCos(0));
  EXPECT_EQ(GetSin(450), GetSin(90));
}

}  // namespace
