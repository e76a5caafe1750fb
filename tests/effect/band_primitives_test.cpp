// The ring and band kinds through the recording drawing device: edge walks for every arc, the
// closed ring, the lifts and the camera offset; the per-kind updates' turning, fading and edges.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_random.h"
#include "primitive_fixture.h"

namespace {

class BandPrimitivesTest : public qftest::PrimitiveFixture {
 protected:
  // A band kind with one part: the arc, inner radius 10 and every edge 5 long.
  EffectPrimitive* Band(int32_t id, int16_t arc, int16_t heading = 0) {
    EffectPrimitive* p = Spawn(id);
    EXPECT_NE(p, nullptr) << id;
    if (!p) return nullptr;
    PrimitivePart& part = p->m_parts[0];
    part.m_active = 1;
    part.m_alpha = 100;
    part.m_spin = arc;
    part.m_heading = heading;
    part.m_size = 10;
    for (float& l : part.m_param) l = 5;
    return p;
  }
};

constexpr int32_t kBandKinds[] = {
    PRIM_SPELL_RING,  PRIM_BAND_24, PRIM_SPELL_RING_2, PRIM_PROVIDENCE_RING, PRIM_ABSORB_RING,
    PRIM_PORTAL_RING, PRIM_BAND_65, PRIM_BAND_107,     PRIM_COMFORT_RING,    PRIM_FIREWALL_RING};

TEST_F(BandPrimitivesTest, EveryArcWalksAtMostItsEdges) {
  struct Case {
    int16_t arc;
    size_t faces, faces2;  // 20-segment and 10-segment bands
  };
  // Arcs without a whole step draw nothing; an arc that is not a multiple of 20 (10) walks on to
  // its end: 50 has 26 edges of 2 degrees (11 of 5), 39 has 40 of 1 degree (14 of 3).
  const Case cases[] = {{0, 0, 0},    {9, 0, 0},    {10, 0, 20},    {19, 0, 38},
                        {20, 40, 20}, {39, 78, 26}, {50, 50, 20},   {360, 40, 20},
                        {-30, 0, 0},  {-360, 0, 0}, {32767, 40, 20}};
  for (const Case& c : cases) {
    for (int32_t id : kBandKinds) EXPECT_EQ(Faces(Band(id, c.arc)), c.faces) << id << " " << c.arc;
    EXPECT_EQ(Faces(Band(PRIM_BAND_110, c.arc)), c.faces2) << c.arc;
  }
  // Four parts share the bound: 160 faces.
  EffectPrimitive* p = Band(PRIM_SPELL_RING, 360);
  for (PrimitivePart& part : p->m_parts) part = p->m_parts[0];
  EXPECT_EQ(Faces(p), 160u);
}

TEST_F(BandPrimitivesTest, ClosedRingEndsOnItsFirstEdge) {
  for (int16_t heading : {0, 7, 359, -20}) {
    EffectPrimitive* p = Band(PRIM_SPELL_RING, 360, heading);
    p->m_parts[0].m_tilt = 30;
    ASSERT_EQ(Faces(p), 40u);
    // Quad 0 starts at edge 0 (inner P0 in face 0, outer P3 in face 1); quad 19 ends at edge 20
    // (inner P1 and outer P2 in face 38).
    const EffectFace* f = p->m_faces.data();
    EXPECT_FLOAT_EQ(f[38].verts[1].x, f[0].verts[0].x) << heading;
    EXPECT_FLOAT_EQ(f[38].verts[1].y, f[0].verts[0].y) << heading;
    EXPECT_FLOAT_EQ(f[38].verts[2].x, f[1].verts[0].x) << heading;
    EXPECT_FLOAT_EQ(f[38].verts[2].y, f[1].verts[0].y) << heading;
    // Segment 19 is the last texture range shown.
    EXPECT_FLOAT_EQ(f[38].verts[1].u, 20 * 0.0476190485f);
  }
}

TEST_F(BandPrimitivesTest, ExtraEdgesOfAnUnevenArcKeepTheLastLengthAndTextureRange) {
  // Arc 50: 26 edges of 2 degrees; edges 21 to 25 take edge 20's length and segment 19's range,
  // and the last one lies at the arc's end (50 degrees), flat on the ground.
  EffectPrimitive* p = Band(PRIM_SPELL_RING, 50);
  p->m_parts[0].m_param[20] = 8;
  ASSERT_EQ(Faces(p), 50u);
  const EffectFace* last = &p->m_faces[48];
  const TLVertex in = Project({10 * GetCos(50), 0, 10 * GetSin(50)});
  const TLVertex out = Project({18 * GetCos(50), 0, 18 * GetSin(50)});
  EXPECT_NEAR(last->verts[1].x, in.x, 1e-3);
  EXPECT_NEAR(last->verts[1].y, in.y, 1e-3);
  EXPECT_NEAR(last->verts[2].x, out.x, 1e-3);
  EXPECT_NEAR(last->verts[2].y, out.y, 1e-3);
  for (int q = 19; q < 25; ++q) {
    EXPECT_FLOAT_EQ(p->m_faces[2 * q].verts[0].u, 19 * 0.0476190485f) << q;
    EXPECT_FLOAT_EQ(p->m_faces[2 * q].verts[1].u, 20 * 0.0476190485f) << q;
  }
}

TEST_F(BandPrimitivesTest, ExactWidthsLiftTheBand) {
  const struct {
    float width;
    float lift;
  } cases[] = {{6.0f, 0}, {6.001f, 2}, {24.001f, 1}, {24.0f, 0}, {24.002f, 0}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Band(PRIM_SPELL_RING, 360);
    p->m_parts[0].m_height = c.width;
    ASSERT_EQ(Faces(p), 40u);
    // Edge 0 at heading 0, lying flat: inner (10, -lift, 0), outer (15, -lift, 0).
    const TLVertex in = Project({10, -c.lift, 0}), out = Project({15, -c.lift, 0});
    EXPECT_FLOAT_EQ(p->m_faces[0].verts[0].y, in.y) << c.width;
    EXPECT_FLOAT_EQ(p->m_faces[1].verts[0].y, out.y) << c.width;
    EXPECT_FLOAT_EQ(p->m_faces[1].verts[0].x, out.x) << c.width;
  }
}

TEST_F(BandPrimitivesTest, UprightEdgesRiseAndTheRingFollowsItsPosition) {
  EffectPrimitive* p = Band(PRIM_SPELL_RING, 360);
  p->m_parts[0].m_tilt = 90;
  p->m_pos = {0, 0, 20};
  ASSERT_EQ(Faces(p), 40u);
  const TLVertex out = Project({10, -5, 20});  // up is negative y
  EXPECT_NEAR(p->m_faces[1].verts[0].x, out.x, 1e-3);
  EXPECT_NEAR(p->m_faces[1].verts[0].y, out.y, 1e-3);
}

TEST_F(BandPrimitivesTest, MarkedTenSegmentBandKeepsItsCameraOffset) {
  const struct {
    float mark;
    vector3d inner;
  } cases[] = {
      // Yaw 90: the offset (3, 4) turns to (-4, 3).
      {1234.5f, {6, 0, 3}},
      {1234.0f, {10, 0, 0}},
  };
  for (const auto& c : cases) {
    EffectPrimitive* p = Band(PRIM_BAND_110, 360);
    p->m_parts[0].m_pos = {3, c.mark, 4};
    p->m_parts[2].m_angle = 90;
    ASSERT_EQ(Faces(p), 20u);
    const TLVertex in = Project(c.inner);
    EXPECT_NEAR(p->m_faces[0].verts[0].x, in.x, 1e-3) << c.mark;
    EXPECT_NEAR(p->m_faces[0].verts[0].y, in.y, 1e-3) << c.mark;
  }
}

TEST_F(BandPrimitivesTest, FaintPresetAnimatesOnlyTheLastPart) {
  for (float size : {3.0f, 1.0f}) {
    EffectPrimitive* p = Band(PRIM_SPELL_RING, 360, 10);
    p->m_size = size;
    p->m_parts[0].m_alpha = 0;
    p->m_parts[3] = p->m_parts[0];
    p->m_parts[3].m_height = 10;
    ASSERT_TRUE(Tick(p));
    const PrimitivePart &first = p->m_parts[0], &last = p->m_parts[3];
    EXPECT_EQ(first.m_age, size == 3.0f ? 0 : 1);
    EXPECT_EQ(first.m_heading, size == 3.0f ? 10 : 13);
    EXPECT_EQ(first.m_alpha, size == 3.0f ? 0 : 10);
    EXPECT_EQ(last.m_age, 1);
    EXPECT_EQ(last.m_heading, 10);  // part 3 does not turn
    EXPECT_EQ(last.m_alpha, 8);
    EXPECT_FLOAT_EQ(last.m_param[10], GetSin(1) * 10);
    EXPECT_EQ(Faces(p), 80u);  // the untouched parts are still drawn
  }
}

TEST_F(BandPrimitivesTest, SpinRingGrowsFadesInAndOutWithItsDuration) {
  EffectPrimitive* p = Band(PRIM_SPELL_RING, 360);
  p->m_duration = 100;
  PrimitivePart& part = p->m_parts[0];
  part.m_alpha = 0;
  part.m_height = 10;
  std::vector<int> alpha;
  for (int t = 1; t <= 95 && p; ++t) {
    ASSERT_TRUE(Tick(p));
    if (t == 30) {
      EXPECT_FLOAT_EQ(part.m_param[10], GetSin(30) * 10);  // sin 30 of the full length
      EXPECT_FLOAT_EQ(part.m_param[5], GetSin(30) * 10 * GetSin(45));
      EXPECT_FLOAT_EQ(part.m_param[0], 0);
    }
    if (t % 10 == 0 || t == 19 || t == 61) alpha.push_back(part.m_alpha);
  }
  EXPECT_EQ(alpha, (std::vector<int>{100, 180, 180, 180, 180, 180, 175, 170, 125, 75, 25}));
  EXPECT_FLOAT_EQ(part.m_param[10], 10);
  // 95 updates turned part 0 by 3 a frame.
  EXPECT_EQ(part.m_heading, 95 * 3 % 360);
}

TEST_F(BandPrimitivesTest, ExpandingRingEndsAfterOneCycle) {
  EffectPrimitive* p = Band(PRIM_BAND_107, 360);
  p->m_duration = 1000;
  p->m_parts[0].m_size = 3;
  p->m_parts[0].m_alpha = 0;
  int ended = 0;
  for (int t = 1; t <= 200 && !ended; ++t) {
    ASSERT_TRUE(Tick(p));
    if (t == 25) {
      EXPECT_NEAR(p->m_parts[0].m_height, 5, 1e-3);  // (3 + 2.5 - 3) doubled
      EXPECT_EQ(p->m_parts[0].m_tilt, 77);
      EXPECT_NEAR(p->m_parts[0].m_param[4], 5, 1e-3);
    }
    if (p->m_parts[0].m_active != 1) ended = t;
  }
  EXPECT_GE(ended, 99);
  EXPECT_LE(ended, 101);
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(BandPrimitivesTest, RipplesStopSpawningByMode) {
  const struct {
    int16_t mode;
    int lastTick;  // the ripple has ended by this update
    bool ends;
  } cases[] = {{1, 180, true}, {0, 400, false}, {3, 400, false}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Band(PRIM_PORTAL_RING, 360);
    p->m_duration = 100000;
    p->m_parts[0].m_size = c.mode == 3 ? 14 : 0;
    p->m_parts[0].m_height = 4;
    p->m_parts[3].m_angle = c.mode;
    int ended = 0;
    for (int t = 1; t <= c.lastTick && !ended; ++t) {
      ASSERT_TRUE(Tick(p));
      EXPECT_EQ(p->m_parts[3].m_age, t);  // the shared counter
      if (p->m_parts[0].m_active != 1) ended = t;
    }
    EXPECT_EQ(ended != 0, c.ends) << c.mode;
    if (c.ends) {
      EXPECT_GT(ended, 120) << c.mode;
    }
  }
}

TEST_F(BandPrimitivesTest, SpreadRingTurnsByItsRandomStepAndWidens) {
  SeedGameRand(7);
  EffectPrimitive* p = Band(PRIM_FIREWALL_RING, 360);
  p->m_duration = 1000;
  p->m_parts[0].m_height = 10;
  p->m_parts[3] = p->m_parts[0];
  for (int t = 1; t <= 30; ++t) {
    const int h0 = p->m_parts[0].m_heading, h3 = p->m_parts[3].m_heading;
    ASSERT_TRUE(Tick(p));
    const int d0 = (p->m_parts[0].m_heading - h0 + 360) % 360;
    const int d3 = (p->m_parts[3].m_heading - h3 + 360) % 360;
    EXPECT_GE(d0, 4);
    EXPECT_LE(d0, 6);
    EXPECT_GE(d3, 2);
    EXPECT_LE(d3, 3);
  }
  EXPECT_NEAR(p->m_parts[0].m_height, 10 * std::pow(1.005, 30), 1e-3);
  EXPECT_NEAR(p->m_parts[3].m_height, 10 * std::pow(1.025, 30), 1e-3);
  EXPECT_FLOAT_EQ(p->m_parts[3].m_param[10], GetSin(30) * p->m_parts[3].m_height);
}

TEST_F(BandPrimitivesTest, StyledRingEdgesFollowTheirCodes) {
  EffectPrimitive* p = Band(PRIM_ABSORB_RING, 360);
  p->m_duration = 1000;
  PrimitivePart& part = p->m_parts[0];
  part.m_height = 10;
  part.m_angle = -1;      // never fades out
  part.m_settled[0] = 1;  // style 1: turns 8 a frame
  part.m_settled[1] = 2;  // a flash
  part.m_settled[2] = 7;  // left alone
  for (int t = 0; t < 30; ++t) ASSERT_TRUE(Tick(p));
  EXPECT_EQ(part.m_heading, 240);
  EXPECT_FLOAT_EQ(part.m_param[0], 10 * GetSin(30));
  EXPECT_FLOAT_EQ(part.m_param[1], 10 * GetSin(120));
  EXPECT_FLOAT_EQ(part.m_param[2], 5);  // the starting length
  EXPECT_NEAR(part.m_param[3], (7.5f + 2.5f * GetSin((102 + 4 * 30) % 360)) * 0.5f, 1e-4);
  EXPECT_EQ(part.m_alpha, 175);  // 15 fade-in steps of 5 from 100
}

TEST_F(BandPrimitivesTest, DelayedRingAppearsAfter200Frames) {
  EffectPrimitive* p = Band(PRIM_PROVIDENCE_RING, 360);
  p->m_duration = 10000;
  p->m_parts[0].m_height = 8;
  for (int t = 1; t <= 300; ++t) {
    ASSERT_TRUE(Tick(p));
    const float len = p->m_parts[0].m_param[20];
    if (t == 199) {
      EXPECT_EQ(len, 0);
    } else if (t == 230) {
      EXPECT_NEAR(len, 4, 1e-4);
    } else if (t == 300) {
      EXPECT_FLOAT_EQ(len, 8);
    }
  }
}

}  // namespace
