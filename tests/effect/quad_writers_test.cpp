// The three quad writers on the recording drawing device: the face bound, colours and blends,
// the band presets and segment ranges, the texture coordinate layouts and the blank texture.
#include <gtest/gtest.h>

#include "engine/texture.h"
#include "primitive_fixture.h"

namespace {

// Calls the three quad writers of one primitive directly and inspects the faces they leave behind.
// A writer turns four corners into two triangles at the caller's counter in m_faces, queues them
// in the renderer, advances the counter by 2 and returns the number of quads written. The helpers
// Band, Flat and Strip pass the same corners, so the tests vary just colour, blend, segment or
// texture. A counter restarted at 0 overwrites the earlier faces, so a test reads them before
// writing again.
class QuadWritersTest : public qftest::PrimitiveFixture {
 protected:
  // The base must run first, since it creates the device, the renderer and the effect that Spawn
  // uses. Moving the primitive to x 10 lets the tests tell relative corners from absolute ones.
  void SetUp() override {
    PrimitiveFixture::SetUp();
    prim = Spawn(PRIM_PERIMETER);
    ASSERT_NE(prim, nullptr);
    prim->m_pos = {10, 0, 0};
    renderer->ResetLists();
  }
  int Band(int* count, int segment, int alpha) {
    return prim->AddElementQuad(count, segment, alpha, kP[0], kP[1], kP[2], kP[3], view);
  }
  // Red is 0x110, wider than a byte, to show that only its low byte 0x10 is kept. The last four
  // arguments are the v range 0.25 to 0.75, then the u range 0.1 to 0.9.
  int Flat(int* count, int alpha, int blend, int8_t texture, uint8_t absolute) {
    return prim->AddElementQuadFlat(count, alpha, kP[0], kP[1], kP[2], kP[3], view, blend, texture,
                                    absolute, 0x110, 0x22, 0x33, 0.25f, 0.75f, 0.1f, 0.9f);
  }
  int Strip(int* count, int segment, uint8_t blend) {
    return prim->AddStripQuad(count, segment, 0x40, kP[0], kP[1], kP[2], kP[3], view, blend, 1, 2,
                              3);
  }
  // The projected x of a world point.
  float ScreenX(const vector3d& p) {
    TLVertex v{};
    const float point[3] = {p.x, p.y, p.z};
    renderer->ProjectVertex(point, &view.m11, &v);
    return v.x;
  }

  // The corners run around a square of side 4. P0 and P1 are the lower edge, because y grows
  // downward.
  static constexpr vector3d kP[4] = {{0, 0, 0}, {4, 0, 0}, {4, -4, 0}, {0, -4, 0}};
  EffectPrimitive* prim = nullptr;
  CTexture marker{1, 1, 0, nullptr};  // never drawn
};

TEST_F(QuadWritersTest, EveryWriterStopsAtTheBound) {
  for (int writer = 0; writer < 3; ++writer) {
    // The bound applies to the counter, so each writer starts again from 0 and meets it alone. A
    // dropped quad returns 0, which makes the sum the number accepted.
    int count = 0, quads = 0;
    for (int i = 0; i < 300; ++i)
      quads += writer == 0   ? Flat(&count, 1, 0, 0, 0)
               : writer == 1 ? Band(&count, i % 20, 1)
                             : Strip(&count, i % 20, 0);
    // 255 quads fit: the 256th and every later one is dropped and the counter stays at 510.
    EXPECT_EQ(quads, 255) << writer;
    EXPECT_EQ(count, EffectPrimitive::kFaceBound) << writer;
  }
  // The last two entries were never handed out.
  EXPECT_EQ(prim->m_faces.size(), size_t(EffectPrimitive::kFaceBound));
}

TEST_F(QuadWritersTest, BandPresetsAndSegmentRanges) {
  struct Case {
    float size;
    int segment;
    int alpha;
    uint32_t diffuse;
    uint32_t destBlend;
    float ua, ub, vTop;
  };
  const uint32_t add = plat::gpu::kBlendOne, over = plat::gpu::kBlendInvSrcAlpha;
  // An ordinary segment n covers u from n / 21 to (n + 1) / 21. Segments 100, 101 and 102 take
  // fixed tenths from 0.35 to 0.65 instead, and 500 falls into the same range as 102.
  const Case cases[] = {
      {0, 0, 200, 0xC8FFFFFF, over, 0, 0.0476190485f, 1},
      {1.9f, 1, 200, 0xC8FFAFAF, add, 0.0476190485f, 2 * 0.0476190485f, 1},
      {2, 19, 200, 0xC8C3C3FF, over, 19 * 0.0476190485f, 20 * 0.0476190485f, 1},
      {3, 5, 200, 0x50FFFFFF, over, 5 * 0.0476190485f, 6 * 0.0476190485f, 1},  // alpha 80
      {4, 0, 10, 0x0A6464FF, add, 0, 0.0476190485f, 1},
      {5, 0, 10, 0x0AFFFFFF, add, 0, 0.0476190485f, 1},
      {6, 0, 10, 0x0AFF6464, add, 0, 0.0476190485f, 1},
      {7, 0, 10, 0x0A64FF64, add, 0, 0.0476190485f, 1},
      {8, 0, 10, 0x0AFFFFAA, add, 0, 0.0476190485f, 1},
      {9, 0, 10, 0x0A8CD28C, add, 0, 0.0476190485f, 1},
      {10, 0, 10, 0x0AFF59B6, add, 0, 0.0476190485f, 1},
      {11, 0, 10, 0x0AAAAAFF, add, 0, 0.0476190485f, 1},
      {12, 0, 10, 0x0A323232, over, 0, 0.0476190485f, 1},
      {13, 0, 10, 0x0AFF32FF, over, 0, 0.0476190485f, 1},
      {14, 0, 10, 0x0A7878FF, over, 0, 0.0476190485f, 1},
      {15, 0, 10, 0x0A0AFF0A, add, 0, 0.0476190485f, 1},
      {16, 0, 10, 0x0AFFFFFF, add, 0, 0.0476190485f, 1},
      {99, 0, 10, 0x0AFFFFFF, add, 0, 0.0476190485f, 1},
      {100, 100, 10, 0x0AFAFAFF, over, 0.35f, 0.45f, 0.9f},
      {100.5f, 101, 10, 0x0AFAFAFF, over, 0.45f, 0.55f, 0.9f},
      {101, 102, 10, 0x0AFFFFFF, add, 0.55f, 0.65f, 1},
      {-1, 500, 10, 0x0AFFFFFF, add, 0.55f, 0.65f, 1},
      {-0.5f, 0, 256, 0x00FFFFFF, over, 0, 0.0476190485f, 1},  // truncates to 0; alpha wraps
      {5, 0, 0x1FF, 0xFFFFFFFF, add, 0, 0.0476190485f, 1},
  };
  for (const Case& c : cases) {
    prim->m_size = c.size;
    int count = 0;
    ASSERT_EQ(Band(&count, c.segment, c.alpha), 1);
    ASSERT_EQ(count, 2);
    const EffectFace* f = prim->m_faces.data();
    const std::string at =
        "size " + std::to_string(c.size) + " segment " + std::to_string(c.segment);
    // Both triangles must carry the same blend and all six vertices the same colour, or the quad
    // would show a seam along its diagonal.
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(f[t].srcBlend, uint32_t(plat::gpu::kBlendSrcAlpha)) << at;
      EXPECT_EQ(f[t].destBlend, c.destBlend) << at;
      for (const TLVertex& v : f[t].verts) {
        EXPECT_EQ(v.diffuse, c.diffuse) << at;
        EXPECT_EQ(v.specular, 0xFF000000u) << at;
      }
    }
    // First face P0, P1, P2; second P3, P2, P0.
    const float u[2][3] = {{c.ua, c.ub, c.ub}, {c.ua, c.ub, c.ua}};
    // vTop belongs to P0 and P1, the lower edge; P2 and P3 get v 0.
    const float v[2][3] = {{c.vTop, c.vTop, 0}, {0, 0, c.vTop}};
    for (int t = 0; t < 2; ++t)
      for (int i = 0; i < 3; ++i) {
        // The comparison is exact, so the table multiplies by 0.0476190485f; a division by 21
        // could differ in the last bit.
        EXPECT_EQ(f[t].verts[i].u, u[t][i]) << at << " face " << t << " corner " << i;
        EXPECT_EQ(f[t].verts[i].v, v[t][i]) << at << " face " << t << " corner " << i;
      }
  }
}

TEST_F(QuadWritersTest, BandAndStripAreRelativeToThePrimitive) {
  int count = 0;
  Band(&count, 0, 10);
  Strip(&count, 0, 0);
  // Corner P0 lands at m_pos.
  EXPECT_FLOAT_EQ(prim->m_faces[0].verts[0].x, ScreenX({10, 0, 0}));
  EXPECT_FLOAT_EQ(prim->m_faces[2].verts[0].x, ScreenX({10, 0, 0}));
}

TEST_F(QuadWritersTest, FlatQuadPositionColourAndLayout) {
  prim->m_textures = {&marker};
  int count = 0;
  // Blend 0 is additive and the 7 below is not. The alpha of 0x1C0 loses its high bit and comes
  // out as 0xC0.
  ASSERT_EQ(Flat(&count, 0x1C0, 0, 0, 0), 1);  // relative, additive
  ASSERT_EQ(Flat(&count, 0x80, 7, 0, 1), 1);   // absolute, ordinary
  const EffectFace* f = prim->m_faces.data();
  EXPECT_FLOAT_EQ(f[0].verts[0].x, ScreenX({10, 0, 0}));
  EXPECT_FLOAT_EQ(f[2].verts[0].x, ScreenX({0, 0, 0}));  // the primitive's move is ignored
  EXPECT_EQ(f[0].verts[0].diffuse, 0xC0102233u);         // every channel keeps its low byte
  EXPECT_EQ(f[0].destBlend, uint32_t(plat::gpu::kBlendOne));
  EXPECT_EQ(f[2].destBlend, uint32_t(plat::gpu::kBlendInvSrcAlpha));
  EXPECT_EQ(f[0].tex, prim->m_textures[0]);
  const float u[2][3] = {{0.1f, 0.9f, 0.9f}, {0.1f, 0.9f, 0.1f}};
  const float v[2][3] = {{0.75f, 0.75f, 0.25f}, {0.25f, 0.25f, 0.75f}};
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f[t].verts[i].u, u[t][i]);
      EXPECT_EQ(f[t].verts[i].v, v[t][i]);
    }
}

// The index is a signed byte, so both ends need checking: with two textures, 2 and 127 lie past
// the array and -1 and -128 before it. An empty array makes even index 0 blank.
TEST_F(QuadWritersTest, FlatQuadTextureIndexOutsideTheArrayDrawsBlank) {
  prim->m_textures = {&marker, &marker};
  const struct {
    int8_t index;
    bool blank;
  } cases[] = {{0, false}, {1, false}, {2, true}, {-1, true}, {127, true}, {-128, true}};
  for (const auto& c : cases) {
    int count = 0;
    ASSERT_EQ(Flat(&count, 10, 0, c.index, 0), 1);
    EXPECT_EQ(prim->m_faces[0].tex, c.blank ? &g_blankTexture : &marker) << int(c.index);
    EXPECT_EQ(prim->m_faces[1].tex, prim->m_faces[0].tex);
  }
  prim->m_textures.clear();
  int count = 0;
  Flat(&count, 10, 0, 0, 0);
  EXPECT_EQ(prim->m_faces[0].tex, &g_blankTexture);
}

// Here v follows the segment and u runs across, from 1 at P0 and P1 to 0 at P2 and P3. Segment 100
// has no special range as it has in the band: its v simply goes on past 1, to about 4.76. Any
// nonzero blend shown, 1 or 200, is ordinary.
TEST_F(QuadWritersTest, StripRunsTheTextureAlongV) {
  const struct {
    int segment;
    uint8_t blend;
    float va, vb;
    uint32_t destBlend;
  } cases[] = {
      {0, 0, 0, 0.0476190485f, plat::gpu::kBlendOne},
      {7, 1, 7 * 0.0476190485f, 8 * 0.0476190485f, plat::gpu::kBlendInvSrcAlpha},
      {100, 200, 100 * 0.0476190485f, 101 * 0.0476190485f, plat::gpu::kBlendInvSrcAlpha},
  };
  for (const auto& c : cases) {
    int count = 0;
    ASSERT_EQ(Strip(&count, c.segment, c.blend), 1);
    const EffectFace* f = prim->m_faces.data();
    EXPECT_EQ(f[0].destBlend, c.destBlend);
    EXPECT_EQ(f[0].verts[0].diffuse, 0x40010203u);
    const float u[2][3] = {{1, 1, 0}, {0, 0, 1}};
    const float v[2][3] = {{c.va, c.vb, c.vb}, {c.va, c.vb, c.va}};
    for (int t = 0; t < 2; ++t)
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f[t].verts[i].u, u[t][i]) << c.segment;
        EXPECT_EQ(f[t].verts[i].v, v[t][i]) << c.segment;
      }
  }
}

// The writers queue their faces themselves, with no Render call. With RF_TRANSPARENT three quads
// put 3 * 2 = 6 faces in the custom blend list, whatever their blend; without flags the band goes
// to the opaque list.
TEST_F(QuadWritersTest, FacesAreQueuedWithTheRenderFlags) {
  prim->m_renderFlags = RF_TRANSPARENT;
  int count = 0;
  Band(&count, 0, 10);
  Flat(&count, 10, 1, 0, 0);
  Strip(&count, 0, 0);
  EXPECT_EQ(renderer->m_customBlendList.size(), 6u);
  renderer->ResetLists();
  prim->m_renderFlags = 0;  // opaque
  count = 0;
  Band(&count, 0, 10);
  EXPECT_EQ(renderer->m_opaqueList.size(), 2u);
}

}  // namespace
