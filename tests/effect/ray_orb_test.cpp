// Rays, slashes, streaks and the magic target; orbs, walls, fireworks, glows, fog tiles and the
// ten-pass orb ring, through the recording drawing device and a recorded ground.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_random.h"
#include "effect/effect_env.h"
#include "engine/texture.h"
#include "primitive_fixture.h"

namespace {

// Fixture for tests that set a primitive's parts by hand, run its updates and read back the faces
// it drew. The random generator is reseeded with the same number after the base set-up, so what is
// drawn from it repeats from run to run.
class RayOrbTest : public qftest::PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SeedGameRand(9);
  }
  static uint8_t Alpha(const EffectFace& f) { return uint8_t(f.verts[0].diffuse >> 24); }
};

TEST_F(RayOrbTest, ShockwaveDrawsItsInnerWedgeAtHalfTheAlpha) {
  // Odd alphas show the integer halving: 101 gives 50 for the inner wedge and 1 gives 0. Four
  // faces are still expected at alpha 1, so a wedge whose alpha rounds down to 0 is drawn all the
  // same.
  for (int16_t alpha : {1, 101}) {
    EffectPrimitive* p = Make(PRIM_SHOCKWAVE);
    p->m_parts[0].m_alpha = alpha;
    p->m_parts[0].m_size = 20;
    ASSERT_EQ(Faces(p), 4u);
    EXPECT_EQ(Alpha(p->m_faces[0]), alpha / 2);
    EXPECT_EQ(p->m_faces[0].verts[0].diffuse & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Alpha(p->m_faces[2]), alpha);
    EXPECT_EQ(p->m_faces[2].verts[0].diffuse & 0xFFFFFF, 0x8282FFu);
  }
  EffectPrimitive* p = Make(PRIM_SHOCKWAVE);
  Run(p, 10);
  EXPECT_EQ(p->m_parts[0].m_alpha, 180);
  // These updates carry the age from 10 to 22, so the fall is taken twice, at 21 and 22: 180 - 2 *
  // 15 = 150.
  Run(p, 12);  // -15 from age 21
  EXPECT_EQ(p->m_parts[0].m_alpha, 150);
}

TEST_F(RayOrbTest, RadialBurstFadesByKind) {
  const struct {
    float kind;
    int holdAge;  // the last age on which the alpha does not fall
    int16_t peak;
  } cases[] = {{2.0f, 11, 100}, {3.0f, 11, 60}, {7.0f, 12, 200}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Make(PRIM_RADIAL_BURST);
    // The kind goes in before the first update because it decides both the peak and the age at
    // which the fade starts: kind 7 holds 200 through age 12, while kind 3 holds 60 through 11.
    p->m_parts[0].m_param[4] = c.kind;
    p->m_parts[0].m_size = 2;
    Run(p, c.holdAge);
    EXPECT_EQ(p->m_parts[0].m_alpha, c.peak) << c.kind;
    ASSERT_TRUE(Tick(p));
    EXPECT_LT(p->m_parts[0].m_alpha, c.peak) << c.kind;
    EXPECT_EQ(Faces(p), 4u);
  }
}

TEST_F(RayOrbTest, StreakSlidesWrapsAndDrawsOnlyKnownColours) {
  EffectPrimitive* p = Make(PRIM_LINE_STREAK);
  PrimitivePart& part = p->m_parts[0];
  part.m_param[1] = 199.9f;
  part.m_param[3] = 0.2f;
  // 199.9 + 0.2 passes the wrap point of 200 and comes back as 0.1.
  ASSERT_TRUE(Tick(p));
  EXPECT_NEAR(part.m_param[1], 0.1f, 1e-3);
  const struct {
    uint8_t slot;
    size_t faces;
    uint32_t rgb;
  } cases[] = {{0, 2, 0xE1E1FF}, {12, 2, 0xFFFFB9}, {21, 2, 0xCDFFCD}, {5, 0, 0}, {30, 0, 0}};
  for (const auto& c : cases) {
    part.m_texSlot = c.slot;
    part.m_alpha = 50;
    ASSERT_EQ(Faces(p), c.faces) << int(c.slot);
    if (c.faces) {
      EXPECT_EQ(p->m_faces[0].verts[0].diffuse, 50u << 24 | c.rgb);
    }
  }
  // The warm kinds speed up.
  part.m_texSlot = 10;
  part.m_param[3] = 0;
  part.m_param[1] = 0;
  // From rest, the speed in m_param[3] gains 0.05 ahead of each move: the first update moves 0.05
  // and the second 0.10, which makes 0.15.
  Run(p, 2);
  EXPECT_NEAR(part.m_param[1], 0.05f + 0.1f, 1e-5);
}

TEST_F(RayOrbTest, MagicTargetCoversSevenBySevenCellsTwicePerPart) {
  struct Draw {
    int x, y;
    uint32_t colour;
    float uv[4][2];
  };
  std::vector<Draw> draws;
  EffectEnv& env = GetEffectEnv();
  // Different offsets for the two axes make a mix-up of x and y visible: the centre (5, 6) becomes
  // cell (105, 206).
  env.worldToCell = [](float x, float z, int32_t* cx, int32_t* cy) {
    *cx = int(x) + 100;
    *cy = int(z) + 200;
    return true;
  };
  env.drawCell = [&draws](const matrix&, int x, int y, uint32_t colour, CTexture*,
                          const float(*uv)[2]) {
    Draw d{x, y, colour, {}};
    for (int q = 0; q < 4; ++q) d.uv[q][0] = uv[q][0], d.uv[q][1] = uv[q][1];
    draws.push_back(d);
  };
  EffectPrimitive* p = Make(PRIM_MAGIC_TARGET);
  p->m_pos = {5, 0, 6};
  p->m_parts[0].m_height = 1.5f;  // heading 0
  p->m_parts[1] = p->m_parts[0];
  p->m_parts[1].m_alpha = 0;  // alpha is not consulted
  Faces(p);
  // 49 cells drawn twice make 98 draws a part. The first part's run from three cells below the
  // centre to three above, and the second part, with alpha 0, adds another 98.
  ASSERT_EQ(draws.size(), 2u * 98u);
  EXPECT_EQ(draws[0].x, 105 - 3);
  EXPECT_EQ(draws[0].y, 206 - 3);
  EXPECT_EQ(draws[0].colour, 0xAA9999FFu);
  EXPECT_EQ(draws[1].colour, 0x559999FFu);
  EXPECT_EQ(draws[97].x, 105 + 3);
  EXPECT_EQ(draws[97].y, 206 + 3);
  // Scaled by 1.5 around the centre: the first corner (-3.5, -3.5) maps to u = v = -0.25.
  EXPECT_NEAR(draws[0].uv[0][0], -0.25f, 1e-5);
  EXPECT_NEAR(draws[0].uv[0][1], -0.25f, 1e-5);
  EXPECT_NEAR(draws[0].uv[3][0], (-2.5f * 1.5f + 3.5f) / 7, 1e-5);
  // No world: nothing drawn.
  draws.clear();
  env.worldToCell = [](float, float, int32_t*, int32_t*) { return false; };
  Faces(p);
  EXPECT_TRUE(draws.empty());
  // The update turns the picture and breathes its scale.
  Run(p, 90);
  EXPECT_EQ(p->m_parts[0].m_heading, 90);
  EXPECT_FLOAT_EQ(p->m_parts[0].m_height, 2.0f);
}

TEST_F(RayOrbTest, ThunderCenterOrbitsAtHalfSpeedWithTheBrownHalo) {
  for (uint8_t slot : {uint8_t(0), uint8_t(1)}) {
    EffectPrimitive* p = Make(PRIM_THUNDER_CENTER);
    PrimitivePart& part = p->m_parts[0];
    part.m_texSlot = slot;
    part.m_size = 4;
    Run(p, 20);
    // Twenty updates move the orbit by 1 each for slot 0 and by 0.5 each for slot 1, while the
    // alpha climbs at the same rate in both.
    EXPECT_FLOAT_EQ(part.m_param[6], slot == 0 ? 20 : 10);
    EXPECT_EQ(part.m_alpha, 20);
    ASSERT_EQ(Faces(p), 4u);
    EXPECT_EQ(p->m_faces[0].verts[0].diffuse & 0xFFFFFF, slot ? 0x442A1Eu : 0x0000FFu);
    EXPECT_EQ(p->m_faces[2].verts[0].diffuse & 0xFFFFFF, slot ? 0xFFFFFFu : 0xFFFF00u);
  }
}

TEST_F(RayOrbTest, FireworksFlashTheirSecondTexturesAndSkipMissingOnes) {
  EffectPrimitive* p = Make(PRIM_FIREWORKS);
  PrimitivePart& part = p->m_parts[0];
  part.m_alpha = 100;
  part.m_height = 3;
  part.m_size = 0.5f;
  std::map<int, uint8_t> flashes;
  for (int age = 1; age <= 185; ++age) {
    ASSERT_TRUE(Tick(p));
    if (part.m_colorSub) flashes[age] = part.m_colorSub;
    if (age == 155) {
      EXPECT_EQ(part.m_state, 1);
      EXPECT_EQ(part.m_alpha, 250);
    }
  }
  // Comparing the whole map also proves that there is no flash at 176, 178 or another age up to
  // 185: a flash lasts one update.
  EXPECT_EQ(flashes, (std::map<int, uint8_t>{{175, 1}, {177, 2}, {179, 1}}));
  // A flash slot the primitive has no texture for draws nothing for that part.
  part.m_alpha = 100;
  part.m_colorSub = 2;
  // Two entries leave index 2 out of range, so the part is skipped; the third entry added below
  // makes it draw its four faces.
  p->m_textures.assign(2, &g_blankTexture);
  EXPECT_EQ(Faces(p), 0u);
  p->m_textures.assign(3, &g_blankTexture);
  ASSERT_EQ(Faces(p), 4u);
  EXPECT_EQ(Alpha(p->m_faces[0]), 25);  // a quarter of the alpha, white
  EXPECT_EQ(Alpha(p->m_faces[2]), 12);
  EXPECT_EQ(p->m_faces[0].tex, &g_blankTexture);
  part.m_colorSub = 0;
  p->m_textures.clear();
  EXPECT_EQ(Faces(p), 0u);
}

TEST_F(RayOrbTest, GlowFogAndWallTileCounts) {
  EffectPrimitive* glow = Make(PRIM_BODY_GLOW);
  glow->m_parts[0].m_alpha = 10;
  glow->m_parts[0].m_size = 10;
  glow->m_parts[1].m_angle = 90;  // head-on: (x, 0, z) shows as (x, z, 0)
  ASSERT_EQ(Faces(glow), 16u);
  // The frame reaches 60 from the centre: the second frame piece's corner 2 is (-60, 0, 60).
  TLVertex far{};
  const float point[3] = {-60, 60, 0};
  renderer->ProjectVertex(point, &view.m11, &far);
  EXPECT_NEAR(glow->m_faces[10].verts[2].x, far.x, 1e-3);
  EXPECT_NEAR(glow->m_faces[10].verts[2].y, far.y, 1e-3);

  EffectPrimitive* fog = Make(PRIM_POISON_FOG);
  for (PrimitivePart& part : fog->m_parts) {
    part.m_active = 1;
    part.m_alpha = 40;
    part.m_size = 30;
  }
  EXPECT_EQ(Faces(fog), 336u);
  fog->m_parts[0].m_settled[10] = 1;
  Run(fog, 70);
  EXPECT_EQ(fog->m_parts[0].m_alpha, 40 + 10 - 10 * 5);  // up once to 50, down on ages 66-70
  EXPECT_EQ(fog->m_parts[1].m_alpha, 50);

  EffectPrimitive* wall = Make(PRIM_SAFELINE_GLOW);
  wall->m_parts[0].m_alpha = 10;
  wall->m_parts[0].m_param[0] = 3.0f;
  Run(wall, 45);
  // The height swings by two degrees an update, so 45 updates reach the sine's top: 20 + 10 = 30.
  EXPECT_NEAR(wall->m_parts[0].m_height, 20 + 10 * GetSin(90), 1e-4);
  ASSERT_EQ(Faces(wall), 2u);
  EXPECT_EQ(wall->m_faces[0].verts[0].diffuse & 0xFFFFFF, 0xFFFF64u);
  EXPECT_EQ(wall->m_faces[0].destBlend, plat::gpu::kBlendOne);
}

TEST_F(RayOrbTest, OrbRingWalksTenPassesWithinTheFaceBudget) {
  // A full arc costs 200 faces a part: ten passes of ten segments with two faces each. Four parts
  // would need 800, so the budget stops them at 510. Arcs of 9 and -50 draw nothing, while 19
  // gives 380, so the count does not simply grow with the arc.
  const struct {
    int parts;
    int16_t arc;
    size_t faces;
  } cases[] = {{1, 360, 200}, {2, 360, 400}, {4, 360, 510},
               {1, 9, 0},     {1, -50, 0},   {1, 19, 2 * 10 * 19}};
  for (const auto& c : cases) {
    EffectPrimitive* p = Make(PRIM_GLOW_ORB);
    for (int k = 0; k < c.parts; ++k) {
      PrimitivePart& part = p->m_parts[k];
      part.m_active = 1;
      part.m_spin = c.arc;
      part.m_size = 5;
      for (float& h : part.m_param) h = 2;
    }
    EXPECT_EQ(Faces(p), c.faces) << c.parts << " " << c.arc;
  }
  // The first pass's segments take columns 0-9, the second 11-19, the later ones 19.
  EffectPrimitive* p = Make(PRIM_GLOW_ORB);
  p->m_parts[0].m_spin = 360;
  ASSERT_EQ(Faces(p), 200u);
  // One of 21 equal columns across the texture. With 20 faces a pass, face 20 opens the second
  // pass (11 / 21, about 0.524) and face 198 opens the last segment of the tenth (19 / 21, about
  // 0.905).
  const float seg = 0.0476190485f;
  EXPECT_NEAR(p->m_faces[0].verts[0].u, 0, 1e-6);
  EXPECT_NEAR(p->m_faces[20].verts[0].u, 11 * seg, 1e-5);
  EXPECT_NEAR(p->m_faces[198].verts[0].u, 19 * seg, 1e-5);
}

}  // namespace
