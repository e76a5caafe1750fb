// The shield, letter, stack, bubble, wheel and disc kinds and the arc, wing, petal and tube kinds
// on the recording drawing device: edge walks for every arc (no hang, exact counts), angles
// past a turn, the owner's heading, the halo modes, the feather fade, petal restarts, the
// bouncing trail's hops, coinciding tube samples and absurd sample counts.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_random.h"
#include "engine/texture.h"
#include "primitive_fixture.h"

namespace {

constexpr uint32_t kAdditive = 2, kOrdinary = 6;

class ShieldArcTest : public qftest::PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    effect->m_owner = owner;
    SeedGameRand(7);
  }
  void TearDown() override {
    effect->m_owner = nullptr;  // the owner goes first
    PrimitiveFixture::TearDown();
  }
  // A kind with part 0 live: alpha 100, radius (m_size) 10, height 5, every edge 5 long.
  EffectPrimitive* Shape(int32_t id, int16_t arc = 360) {
    EffectPrimitive* p = Make(id);
    if (!p) return nullptr;
    PrimitivePart& part = p->m_parts[0];
    part.m_alpha = 100;
    part.m_spin = arc;
    part.m_size = 10;
    part.m_height = 5;
    for (float& l : part.m_param) l = 5;
    return p;
  }
  static uint32_t Alpha(const EffectFace& f) { return f.verts[0].diffuse >> 24; }
  static uint32_t Rgb(const EffectFace& f) { return f.verts[0].diffuse & 0xFFFFFFu; }
};

TEST_F(ShieldArcTest, EveryArcWalksAtMostItsEdges) {
  struct Kind {
    int32_t id;
    size_t faces[7];  // arcs 0, 9, 10, 19, 50, 360, -30
  };
  // Arcs without a whole step draw nothing. 104 draws ten rings of slices, 106 each segment
  // twice. An arc that is not a multiple of the step count walks on to its end, the edge index
  // held at the last one (19 in 19 slices, 50 in 25 segments); 62 and 34 walk while the angle
  // stays below the arc (62: 50 in 24 segments, the closed ring with a 21st of no width).
  const Kind kinds[] = {
      {PRIM_BAND_104, {0, 0, 200, 380, 200, 200, 0}},
      {PRIM_BAND_105, {0, 0, 0, 0, 50, 40, 0}},
      {PRIM_MAGIC_REFLECT, {0, 0, 0, 0, 100, 80, 0}},
      {PRIM_WIND_CLOUD, {0, 0, 0, 0, 48, 42, 0}},
      {PRIM_GRAND_CROSS_RING, {0, 16, 18, 18, 18, 16, 0}},
      {PRIM_IVY, {0, 0, 0, 0, 50, 40, 0}},
      {PRIM_BLESSING_RING, {0, 0, 0, 0, 50, 40, 0}},
  };
  const int16_t arcs[7] = {0, 9, 10, 19, 50, 360, -30};
  for (const Kind& k : kinds)
    for (int i = 0; i < 7; ++i) {
      EffectPrimitive* p = Shape(k.id, arcs[i]);
      p->m_parts[0].m_param[1] = 30;  // the disc's sweep angle
      EXPECT_EQ(Faces(p), k.faces[i]) << k.id << " arc " << arcs[i];
    }
  // Four bubbles pass the face bound: 255 quads.
  EffectPrimitive* p = Shape(PRIM_BAND_104);
  for (PrimitivePart& part : p->m_parts) part = p->m_parts[0];
  EXPECT_EQ(Faces(p), 510u);
}

TEST_F(ShieldArcTest, ClosedRingsEndOnTheirFirstEdge) {
  for (int32_t id : {PRIM_BAND_105, PRIM_IVY, PRIM_WIND_CLOUD}) {
    for (int16_t start : {0, 359, -20, 32000}) {
      EffectPrimitive* p = Shape(id);
      p->m_parts[0].m_heading = start;
      p->m_parts[0].m_tilt = id == PRIM_BAND_105 ? start : 30;
      // 62 walks 22 edges of 17 degrees; its last two, both with the index 20, lie on the start.
      ASSERT_EQ(Faces(p), id == PRIM_WIND_CLOUD ? 42u : 40u) << id;
      const EffectFace* f = p->m_faces.data();
      // Quad 19 ends (inner P1, outer P2 in face 38) where quad 0 began (P0 in face 0, P3 in 1).
      EXPECT_NEAR(f[38].verts[1].x, f[0].verts[0].x, 1e-3) << id << " " << start;
      EXPECT_NEAR(f[38].verts[1].y, f[0].verts[0].y, 1e-3) << id << " " << start;
      EXPECT_NEAR(f[38].verts[2].x, f[1].verts[0].x, 1e-3) << id << " " << start;
      if (id == PRIM_WIND_CLOUD)
        for (int corner = 0; corner < 2; ++corner) {
          EXPECT_NEAR(f[40].verts[corner].x, f[0].verts[0].x, 1e-3) << start;
          EXPECT_NEAR(f[40].verts[corner].y, f[0].verts[0].y, 1e-3) << start;
        }
    }
  }
}

TEST_F(ShieldArcTest, GuardShieldFacesAwayFromTheOwnersHeading) {
  struct Case {
    float ownerHeading;
    uint8_t style;
    int16_t after1, after3;  // the shield heading after one and three updates
  };
  const Case cases[] = {{0, 0, 270, 270},   {200, 0, 110, 110},  {359.5f, 0, 269, 269},
                        {-30, 0, 240, 240}, {1e9f, 0, 190, 190}, {200, 1, 110, 130}};
  for (const Case& c : cases) {
    owner->m_heading = c.ownerHeading;
    EffectPrimitive* p = Shape(PRIM_KYRIE_GUARD);
    p->m_parts[0].m_texSlot = c.style;
    p->m_parts[0].m_alpha = 0;
    Run(p, 1);
    EXPECT_EQ(p->m_parts[0].m_heading, c.after1) << c.ownerHeading;
    Run(p, 2);
    EXPECT_EQ(p->m_parts[0].m_heading, c.after3) << c.ownerHeading;
    EXPECT_GE(p->m_parts[0].m_heading, 0);
    EXPECT_LT(p->m_parts[0].m_heading, 360);
  }
  // Fades in by 20 while below 100 for 9 frames, then from age 27 out by 6 as the gap grows.
  owner->m_heading = 0;
  EffectPrimitive* p = Shape(PRIM_KYRIE_GUARD);
  p->m_parts[0].m_alpha = 0;
  p->m_parts[0].m_param[0] = 1;
  Run(p, 9);
  EXPECT_EQ(p->m_parts[0].m_alpha, 100);
  Run(p, 18);
  EXPECT_EQ(p->m_parts[0].m_alpha, 94);
  EXPECT_FLOAT_EQ(p->m_parts[0].m_param[0], 1.1f);
  // 15 tiles in three layers; the outer layer blends over the scene with texture 1, which a
  // primitive holding one texture draws blank.
  p->m_textures = {&g_blankTexture};
  ASSERT_EQ(Faces(p), 90u);
  EXPECT_EQ(p->m_faces[0].destBlend, kAdditive);
  EXPECT_EQ(p->m_faces[4].destBlend, kOrdinary);
  EXPECT_EQ(Rgb(p->m_faces[0]), 0xCDFFCDu);
  p->m_parts[0].m_texSlot = 2;  // orange
  ASSERT_EQ(Faces(p), 90u);
  EXPECT_EQ(Rgb(p->m_faces[4]), 0xFF9B00u);
}

TEST_F(ShieldArcTest, LetterHaloModes) {
  struct Case {
    uint8_t mode;
    size_t faces;
    uint32_t rgb;
  };
  // Ten layers; mode 3 draws the letter twice (the first at half its alpha).
  const Case cases[] = {
      {0, 20, 0x000000u}, {1, 20, 0xFFFFFFu}, {2, 20, 0xFFFFFFu}, {3, 22, 0x0A0A0Au}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Shape(PRIM_LETTERS);
    PrimitivePart& part = p->m_parts[0];
    part.m_variant = c.mode;
    for (int k = 1; k <= 10; ++k) part.m_param[k] = 10.0f * k;
    ASSERT_EQ(Faces(p), c.faces) << int(c.mode);
    for (size_t i = 0; i < c.faces; ++i) {
      EXPECT_EQ(Rgb(p->m_faces[i]), c.rgb) << int(c.mode);
      EXPECT_EQ(p->m_faces[i].destBlend, kOrdinary) << int(c.mode);
    }
    // The letter (layer 10) first, mode 3's half copy before it; the faintest halo last.
    EXPECT_EQ(Alpha(p->m_faces[0]), c.mode == 3 ? 50u : 100u);
    EXPECT_EQ(Alpha(p->m_faces[c.mode == 3 ? 2 : 0]), 100u);
    EXPECT_EQ(Alpha(p->m_faces[c.faces - 1]), 10u);
    // Layers at 0 are skipped.
    part.m_param[1] = 0;
    EXPECT_EQ(Faces(p), c.faces - 2);
  }
  // Fading in: layer k up to 70 + 20 (k - 1) (33 + 23 (k - 1) in mode 2); all alphas stay >= 0.
  for (uint8_t mode : {0, 2}) {
    EffectPrimitive* p = Shape(PRIM_LETTERS);
    p->m_parts[0].m_variant = mode;
    for (int k = 1; k <= 10; ++k) p->m_parts[0].m_param[k] = 0;
    Run(p, 19);
    EXPECT_FLOAT_EQ(p->m_parts[0].m_param[1], mode == 2 ? 33 : 70);
    EXPECT_FLOAT_EQ(p->m_parts[0].m_param[10], mode == 2 ? 240 : 247);
    Run(p, 300);
    for (int k = 1; k <= 10; ++k) EXPECT_GE(p->m_parts[0].m_param[k], 0) << k;
  }
}

TEST_F(ShieldArcTest, SquareStacksDrawTheirSquaresInTheirColour) {
  struct Case {
    uint8_t squares, colour;
    size_t faces;
    uint32_t blend;
  };
  const Case cases[] = {{3, 0, 6, kAdditive}, {3, 5, 6, kOrdinary}, {1, 7, 2, kOrdinary},
                        {3, 8, 0, 0},         {0, 1, 0, 0},         {255, 1, 510, kOrdinary}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Shape(PRIM_WHIRLWIND);
    p->m_parts[0].m_texSlot = c.squares;
    p->m_parts[0].m_variant = c.colour;
    p->m_parts[0].m_heading = 0;
    ASSERT_EQ(Faces(p), c.faces) << int(c.squares) << " " << int(c.colour);
    if (c.faces) {
      EXPECT_EQ(p->m_faces[0].destBlend, c.blend);
    }
    // Drawn or not, the stack keeps spinning by 3 to 5 degrees.
    Run(p, 1);
    EXPECT_GE(p->m_parts[0].m_heading, 3);
    EXPECT_LE(p->m_parts[0].m_heading, 5);
  }
}

TEST_F(ShieldArcTest, BubbleAndWheelStayOnTheOwnersSide) {
  for (int32_t id : {PRIM_BAND_104, PRIM_BAND_105}) {
    for (float heading : {0.0f, 90.0f, 270.0f, 359.0f, -90.0f}) {
      owner->m_heading = heading;
      EffectPrimitive* p = Shape(id);
      Run(p, 1);
      const PrimitivePart& part = p->m_parts[0];
      const int h = ((int(heading) + 180) % 360 + 360) % 360;
      EXPECT_EQ(part.m_heading, h) << id << " " << heading;
      // Five units along heading + 270 (= the owner's heading + 90 + 180).
      EXPECT_NEAR(part.m_pos2.x, 5 * std::cos((h + 90) * M_PI / 180), 1e-3) << heading;
      EXPECT_NEAR(part.m_pos2.z, 5 * std::sin((h + 90) * M_PI / 180), 1e-3) << heading;
    }
  }
}

TEST_F(ShieldArcTest, SweepingDiscRestartsAndIsGoneAtAge45) {
  EffectPrimitive* p = Shape(PRIM_MAGIC_REFLECT);
  PrimitivePart& part = p->m_parts[0];
  part.m_param[1] = 88;
  part.m_alpha = 0;
  Run(p, 2);
  EXPECT_FLOAT_EQ(part.m_param[1], 90);
  EXPECT_EQ(part.m_alpha, 20);
  Run(p, 1);  // reached 90: again from 0
  EXPECT_FLOAT_EQ(part.m_param[1], 0);
  EXPECT_EQ(part.m_alpha, 10);
  Run(p, 41);  // age 44
  EXPECT_EQ(part.m_alpha, 4);
  Run(p, 1);
  EXPECT_EQ(part.m_alpha, 0);
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(ShieldArcTest, OpeningArcOpensTurnsAndFadesByItsOption) {
  struct Case {
    int16_t option;
    int frames;
    int16_t arc, alpha;
    float radius;
  };
  // Opens 3 degrees a frame up to 180 (option 2) or 120; fades in while under age 12.
  const Case cases[] = {{0, 12, 36, 110, 10},   {1, 25, 75, 100, 10.5f}, {2, 25, 75, 11, 11.3f},
                        {0, 100, 120, 110, 10}, {2, 100, 180, 0, 18.8f}, {3, 100, 120, 110, 10}};
  for (const Case& c : cases) {
    EffectPrimitive* p = Shape(PRIM_WIND_CLOUD, 0);
    PrimitivePart& part = p->m_parts[0];
    part.m_angle = c.option;
    part.m_alpha = 0;
    Run(p, c.frames);
    EXPECT_EQ(part.m_spin, c.arc) << c.option << " " << c.frames;
    EXPECT_EQ(part.m_alpha, c.alpha) << c.option << " " << c.frames;
    EXPECT_NEAR(part.m_size, c.radius, 1e-3) << c.option << " " << c.frames;
    EXPECT_EQ(part.m_heading, 5 * c.frames % 360) << c.option;
  }
  // Past age 1400 every option but 3 loses 3 a frame.
  for (int16_t option : {0, 3}) {
    EffectPrimitive* p = Shape(PRIM_WIND_CLOUD, 0);
    p->m_parts[0].m_angle = option;
    p->m_parts[0].m_age = 1400;
    Run(p, 1);
    EXPECT_EQ(p->m_parts[0].m_alpha, option == 3 ? 100 : 97) << option;
  }
}

TEST_F(ShieldArcTest, WingFeathersFadeGeometrically) {
  EffectPrimitive* p = Shape(PRIM_WING);
  p->m_parts[1] = p->m_parts[0];
  ASSERT_EQ(Faces(p), 40u);  // ten feathers a wing, parts 0 and 1 only
  const uint32_t alphas[5] = {23, 34, 49, 70, 100};
  for (int k = 0; k < 10; ++k) {
    const EffectFace& f = p->m_faces[2 * k];
    EXPECT_EQ(Alpha(f), alphas[k % 5]) << k;
    EXPECT_EQ(f.destBlend, k % 5 == 4 ? kOrdinary : kAdditive) << k;
  }
  // Parts 2 and 3 are not drawn.
  p->m_parts[0].m_active = p->m_parts[1].m_active = 0;
  p->m_parts[2] = p->m_parts[3] = p->m_parts[0];
  p->m_parts[2].m_active = p->m_parts[3].m_active = 1;
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(ShieldArcTest, UprightRingsTurnByTheirSpeed) {
  const struct {
    float speed;
    int16_t after;
  } cases[] = {{1.5f, 11}, {-20, 350}, {400, 50}, {NAN, 10}, {1e30f, 10}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Shape(PRIM_IVY);
    p->m_parts[0].m_heading = 10;
    p->m_parts[0].m_param[1] = c.speed;
    Run(p, 1);
    EXPECT_GE(p->m_parts[0].m_heading, 0) << c.speed;
    EXPECT_LT(p->m_parts[0].m_heading, 360) << c.speed;
    if (std::isfinite(c.speed) && std::fabs(c.speed) < 1e6f) {
      EXPECT_EQ(p->m_parts[0].m_heading, c.after) << c.speed;
    }
  }
}

TEST_F(ShieldArcTest, PetalsRestartTwiceThenKeepFallingUnseen) {
  EffectPrimitive* p = Shape(PRIM_WEDDING);
  PrimitivePart& part = p->m_parts[0];
  part.m_spin = 0;
  part.m_size = 20;  // fall speed
  part.m_pos = {0, -100, 0};
  part.m_alpha = 0;
  int restarts = 0;
  float lastY = part.m_pos.y;
  for (int f = 0; f < 400; ++f) {
    Run(p, 1);
    if (part.m_pos.y < lastY) {
      ++restarts;
      EXPECT_LE(part.m_pos.y, -110);
      EXPECT_GE(part.m_pos.y, -159);
      EXPECT_LE(std::fabs(part.m_pos.x), 50);
      EXPECT_LE(std::fabs(part.m_pos.z), 50);
    }
    lastY = part.m_pos.y;
  }
  EXPECT_EQ(restarts, 2);
  EXPECT_GE(part.m_spin, 3);  // counts every frame it would fade below 0
  EXPECT_EQ(part.m_alpha, 0);
}

TEST_F(ShieldArcTest, BouncingTrailHopsShorterAndLower) {
  EffectPrimitive* p = Shape(PRIM_WHITE_FLASH);
  PrimitivePart& part = p->m_parts[0];
  part.m_age = 1;
  part.m_alpha = 250;
  part.m_tilt = 0;  // along +x
  part.m_size = 10;
  part.m_height = 1;
  for (float& phase : part.m_param) phase = 0;
  // A hop is 23 frames of 8 degrees; sample 0 reaches the ground ends of hops 1 and 2.
  Run(p, 23);
  EXPECT_EQ(part.m_settled[0], 1);
  // The ball is then 2 L away plus the start of its next hop, 0.7 times as long.
  const float phase = part.m_param[0];
  EXPECT_FLOAT_EQ(phase, 184 - 180);
  // Segments with coinciding samples (the newest two) are skipped.
  const size_t faces = Faces(p);
  EXPECT_GT(faces, 0u);
  EXPECT_EQ(faces % 6, 0u);
  EXPECT_LE(faces, 20u * 6);
  // Sample k at the top of its hop after k finished hops: 2 L 0.7^n for each hop n before it,
  // then L 0.7^k out and 1.5 L 0.7^k up (a thin tube draws along the samples themselves).
  part.m_pos = {0, 0, 0};
  part.m_height = 0.001f;
  for (int k = 0; k < 21; ++k) {
    part.m_param[k] = 90;
    part.m_settled[k] = uint8_t(k);
  }
  ASSERT_EQ(Faces(p), 20u * 6);
  float d = 0;
  for (int k = 0; k < 4; ++k) {
    const float scale = std::pow(0.7f, float(k));
    const TLVertex at = Project({d + 10 * scale, -15 * scale, 0});
    EXPECT_NEAR(p->m_faces[6 * k].verts[0].x, at.x, 0.05) << k;
    EXPECT_NEAR(p->m_faces[6 * k].verts[0].y, at.y, 0.05) << k;
    d += 20 * scale;
  }
  // A part that never moved has every sample on its start: nothing drawn, nothing divided by 0.
  EffectPrimitive* still = Shape(PRIM_WHITE_FLASH);
  for (float& ph : still->m_parts[0].m_param) ph = 0;
  EXPECT_EQ(Faces(still), 0u);
}

TEST_F(ShieldArcTest, TubesHoldTheirSampleCountsAndSkipCoincidingSamples) {
  for (int32_t id : {PRIM_WHITE_PULSE, PRIM_ELECTRIC, PRIM_ELECTRIC_2}) {
    for (float count : {0.0f, 1.0f, 21.0f, 1e9f, -5.0f, NAN, INFINITY}) {
      EffectPrimitive* p = Shape(id);
      PrimitivePart& part = p->m_parts[0];
      part.m_alpha = 250;
      part.m_pos2 = {1, count, 0};
      part.m_height = 1;
      Run(p, 5);
      const size_t faces = Faces(p);
      EXPECT_LE(faces, 20u * 6) << id << " " << count;
      if (!(count >= 2)) {
        EXPECT_EQ(faces, 0u) << id << " " << count;
      }
    }
  }
  // 100's samples all at phase 0 lie on the start point: no heading, nothing drawn.
  EffectPrimitive* p = Shape(PRIM_WHITE_PULSE);
  p->m_parts[0].m_pos2 = {1, 21, 0};
  for (float& phase : p->m_parts[0].m_param) phase = 0;
  EXPECT_EQ(Faces(p), 0u);
  // Phases 6 apart: 20 segments of three sides while the alpha lasts (250 - 10k > 0: k < 25).
  for (int k = 0; k < 21; ++k) p->m_parts[0].m_param[k] = float(120 - 6 * k);
  p->m_parts[0].m_alpha = 250;
  EXPECT_EQ(Faces(p), 120u);
  // Option 3 adds a blue tube four times as wide; negative options draw nothing.
  p->m_parts[0].m_angle = 3;
  EXPECT_EQ(Faces(p), 240u);
  EXPECT_EQ(Rgb(p->m_faces[120]), 0x0000FFu);
  p->m_parts[0].m_angle = -1;
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(ShieldArcTest, ElectricBoltsFlicker) {
  EffectPrimitive* p = Shape(PRIM_ELECTRIC);
  p->m_parts[0].m_pos2 = {1, 21, 0};
  p->m_parts[0].m_alpha = 200;
  Run(p, 1);
  ASSERT_GT(Faces(p), 0u);
  const float x = p->m_faces[0].verts[0].x;
  bool moved = false;
  for (int i = 0; i < 5 && !moved; ++i) {
    Faces(p);
    moved = p->m_faces[0].verts[0].x != x;
  }
  EXPECT_TRUE(moved);
}

}  // namespace
