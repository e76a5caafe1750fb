// Waterfall sheets (scroll cycle, cut edges, picture order, reversed codes and missing pictures),
// the rainbow (arcs of every length, the face limit, its fade and angles over a long run) and the
// spark rays (growth limit, pulse, collapse and colour).
#include <gtest/gtest.h>

#include "engine/texture.h"
#include "quad_fixture.h"

namespace {

class WaterfallTest : public qftest::QuadFixture {
 protected:
  EffectPrimitive* Fall(float cycle, int32_t age, uint8_t code = 0) {
    EffectPrimitive* p = Make(PRIM_WATERFALL);
    p->m_textures = {&pictures[0], &pictures[1], &pictures[2]};
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 200;
    part.m_height = cycle;
    part.m_age = age;
    part.m_size = 30;
    part.m_settled[1] = code;
    for (int k = 0; k < 6; ++k) part.m_param[k] = float(40 * k);
    return p;
  }
  CTexture pictures[3] = {{1, 1, 0, nullptr}, {1, 1, 0, nullptr}, {1, 1, 0, nullptr}};
};

TEST_F(WaterfallTest, SheetsSlideDownAndAreCutToKeepTheColumn) {
  EffectPrimitive* p = Fall(4, 6);  // b = 20 of 40, picture phase 1
  ASSERT_EQ(Faces(p), 10u);
  // The lowest sheet: cut from 20..-20 to 0..-20, its picture cropped at half.
  ExpectAt(p, 0, 0, {-15, -20, 0});
  ExpectAt(p, 0, 2, {15, 0, 0});
  EXPECT_FLOAT_EQ(Corner(p, 0, 0).v, 1.0f);
  EXPECT_FLOAT_EQ(Corner(p, 0, 2).v, 0.5f);
  // The highest: from -140..-180 to -140..-160.
  ExpectAt(p, 4, 0, {-15, -160, 0});
  ExpectAt(p, 4, 3, {-15, -140, 0});
  EXPECT_FLOAT_EQ(Corner(p, 4, 0).v, 0.5f);
  EXPECT_FLOAT_EQ(Corner(p, 4, 3).v, 0.0f);
  const int order[5] = {1, 2, 0, 1, 2};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(p->m_faces[2 * k].tex, &pictures[order[k]]) << k;
    EXPECT_FALSE(Additive(p, k));
    EXPECT_EQ(Rgb(p, k), 0xFFFFFFu);
  }
  // The sheets facing the other axis.
  p->m_parts[0].m_settled[0] = 1;
  p->m_parts[0].m_pos.z = 2;
  ASSERT_EQ(Faces(p), 10u);
  ExpectAt(p, 0, 0, {2, -20, -15});
}

TEST_F(WaterfallTest, ShortCyclesDrawOneSheet) {
  // Under one frame: one sheet cut to nothing; one frame: one whole sheet that stands still.
  for (float cycle : {0.5f, 1.0f, -7.0f}) {
    for (int32_t age : {0, 3, 1000}) {
      SCOPED_TRACE(testing::Message() << cycle << " at " << age);
      EffectPrimitive* p = Fall(cycle, age);
      ASSERT_EQ(Faces(p), 2u);
      ExpectAt(p, 0, 3, {-15, 0, 0});
      ExpectAt(p, 0, 0, {-15, cycle == 1.0f ? -40.0f : 0.0f, 0});
    }
  }
}

TEST_F(WaterfallTest, TintedCodesRunThePicturesBackwardsAndAMissingPictureIsBlank) {
  for (const auto& [code, rgb] : {std::pair{1, 0x3737FFu}, {10, 0xFF37FFu}}) {
    SCOPED_TRACE(code);
    EffectPrimitive* p = Fall(4, 5, uint8_t(code));  // b = 10, phase 1; reversed b = 30
    p->m_textures.pop_back();                        // picture 2 is missing
    ASSERT_EQ(Faces(p), 10u);
    EXPECT_TRUE(Additive(p, 0));
    EXPECT_EQ(Rgb(p, 0), rgb);
    // (k mod 3 - 1) taken as 0-2: 2, 0, 1, 2, 0; the missing picture draws blank.
    const CTexture* expected[5] = {&g_blankTexture, &pictures[0], &pictures[1], &g_blankTexture,
                                   &pictures[0]};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p->m_faces[2 * k].tex, expected[k]) << k;
    EXPECT_FLOAT_EQ(Corner(p, 0, 2).v, 0.75f);
  }
}

TEST_F(WaterfallTest, RainbowWalksItsArcInSevenBands) {
  const struct {
    int16_t arc;
    size_t segments;
  } cases[] = {{0, 0}, {19, 0}, {-60, 0}, {20, 21}, {180, 21}, {360, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arc);
    EffectPrimitive* p = Make(PRIM_BAND_93);
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 120;
    part.m_spin = c.arc;
    part.m_heading = 350;
    part.m_size = 10;
    ASSERT_EQ(Faces(p), 2 * 7 * c.segments);
    if (!c.segments) continue;
    const int step = c.arc / 20;
    auto point = [](int a, float k) {
      return vector3d{10 * k * GetCos(a % 360), 20 * k * GetSin(a % 360), 0};
    };
    // Band 0, segment 0: (a2 outer, a2 inner, a1 inner, a1 outer).
    ExpectAt(p, 0, 0, point(350 + step, 1));
    ExpectAt(p, 0, 1, point(350 + step, 0.95f));
    ExpectAt(p, 0, 3, point(350, 1));
    // The last segment of the innermost band reaches one step past the arc.
    const int last = 7 * int(c.segments) - 1;
    ExpectAt(p, last, 0, point(350 + 20 * step + step, 0.7f));
    EXPECT_EQ(Rgb(p, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(p, 21 * 3), 0x00FF00u);
    EXPECT_EQ(Rgb(p, last), 0xFF00FFu);
    EXPECT_TRUE(Additive(p, 0));
    EXPECT_NEAR(Corner(p, 20, 0).v, 20.0f / 21, 1e-6);
  }
  // A second long arc is cut at the face limit.
  EffectPrimitive* p = Make(PRIM_BAND_93);
  for (int i = 0; i < 2; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_alpha = 50;
    part.m_spin = 180;
    part.m_size = 10;
  }
  EXPECT_EQ(Faces(p), size_t(EffectPrimitive::kFaceBound));
}

TEST_F(WaterfallTest, RainbowFadesInAndOutWhileSweepingAndKeepsItsAnglesInATurn) {
  EffectPrimitive* p = Make(PRIM_BAND_93);
  PrimitivePart& part = p->m_parts[0];
  part.m_heading = 300;
  part.m_tilt = 365;
  Run(p, 180);
  EXPECT_EQ(part.m_alpha, 180);
  EXPECT_EQ(part.m_heading, 120);
  EXPECT_EQ(part.m_tilt, 5);
  Run(p, 180);
  EXPECT_EQ(part.m_alpha, 0);
  EXPECT_EQ(part.m_heading, 300);
  Run(p, 99000);
  EXPECT_EQ(part.m_heading, 300);
  EXPECT_EQ(part.m_alpha, 0);
  // Kept within 0-250.
  EffectPrimitive* q = Make(PRIM_BAND_93);
  q->m_parts[0].m_alpha = 248;
  Run(q, 5);
  EXPECT_EQ(q->m_parts[0].m_alpha, 250);
}

TEST_F(WaterfallTest, SparkRaysPulseOutAndBackAndStopGrowingAtTen) {
  EffectPrimitive* p = Make(PRIM_BLUE_SPARKS);
  PrimitivePart& part = p->m_parts[0];
  part.m_size = 9.9f;
  part.m_spin = 350;
  part.m_height = 20;  // degrees a tick
  part.m_alpha = 10;
  Run(p, 1);
  EXPECT_FLOAT_EQ(part.m_size, 9.9f * 1.02f);
  EXPECT_EQ(part.m_spin, 10);
  Run(p, 10);
  EXPECT_FLOAT_EQ(part.m_size, 9.9f * 1.02f);
  part.m_age = 500;
  Run(p, 3);
  EXPECT_EQ(part.m_alpha, 7);

  part.m_param[0] = 10.9f, part.m_param[1] = 20, part.m_param[2] = 255;
  part.m_param[3] = 4;  // base height
  part.m_size = 5;
  part.m_tilt = 90;  // straight up
  part.m_spin = 90;  // twice the base distance
  ASSERT_EQ(Faces(p), 4u);
  EXPECT_EQ(Rgb(p, 0), qftest::QuadFixture::Pack(10, 20, 255));
  EXPECT_TRUE(Additive(p, 1));
  ExpectAt(p, 0, 0, {0.5f, -4, 0});
  ExpectAt(p, 0, 1, {0, 10 - 4, 0});
  ExpectAt(p, 1, 3, {0, -4, -0.5f});
  part.m_spin = 270;  // collapsed onto the base
  ASSERT_EQ(Faces(p), 4u);
  ExpectAt(p, 0, 1, {0, -4, 0});
}

}  // namespace
