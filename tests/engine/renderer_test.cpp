// CRenderer on the recording device: list routing, sort orders, fog, projection and pick ray,
// pools, skipped faces, a failed frame start and the flush's state sequence.
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/texture.h"
#include "support/recording_device_fixture.h"

namespace {

using plat::testing::GpuDraw;

class RendererTest : public qftest::RecordingDeviceTest {
 protected:
  CRenderFace* Face(float rhw0, float rhw1, CTexture* tex = nullptr) {
    CRenderFace* f = renderer_->NewFace();
    f->m_verts = f->m_inlineVerts;
    f->m_numVerts = 4;
    f->m_numIndices = 0;
    f->m_tex = tex;
    f->m_primType = plat::gpu::kPrimTriangleStrip;
    for (int i = 0; i < 4; ++i) f->m_inlineVerts[i].rhw = i == 0 ? rhw0 : rhw1;
    return f;
  }
  // rhw of vertex 0 of every recorded draw, in order.
  std::vector<float> DrawnRhw() const {
    std::vector<float> out;
    for (const GpuDraw& d : dev_->draws) out.push_back(d.F(0, 3));
    return out;
  }
};

TEST_F(RendererTest, FlagsRouteFacesToTheirLists) {
  struct Case {
    uint32_t flags;
    const void* list;
  } cases[] = {
      {0, &renderer_->m_opaqueList},
      {RF_GROUNDBASE, &renderer_->m_groundBaseList},
      {RF_GROUNDBASE | RF_LIGHTMAP, &renderer_->m_groundBaseList},
      {RF_LIGHTMAP, &renderer_->m_lightMapList},
      {RF_ZWRITE, &renderer_->m_opaqueList},
      {RF_TRANSPARENT, &renderer_->m_transList},
      {RF_TRANSPARENT | RF_ZWRITE, &renderer_->m_transZWriteList},
      {RF_TRANSPARENT | RF_ZWRITE | RF_OVERLAY, &renderer_->m_transZWriteList},
      {RF_TRANSPARENT | RF_OVERLAY, &renderer_->m_transOverlayList},
      {RF_TRANSPARENT | RF_ADDITIVE, &renderer_->m_addList},
      {RF_TRANSPARENT | RF_ADDITIVE | RF_ZWRITE, &renderer_->m_addZWriteList},
      {RF_TRANSPARENT | RF_ADDITIVE | RF_OVERLAY, &renderer_->m_addOverlayList},
      {RF_TRANSPARENT | RF_CUSTOMBLEND, &renderer_->m_customBlendList},
      {RF_TRANSPARENT | RF_ADDITIVE | RF_CUSTOMBLEND, &renderer_->m_customBlendList},
      {RF_ADDITIVE | RF_CUSTOMBLEND, &renderer_->m_opaqueList},
  };
  auto sizeOf = [&](const void* list) -> size_t {
    for (auto* l : {&renderer_->m_opaqueList, &renderer_->m_groundBaseList,
                    &renderer_->m_lightMapList, &renderer_->m_customBlendList})
      if (l == list) return l->size();
    for (auto* l :
         {&renderer_->m_transZWriteList, &renderer_->m_transList, &renderer_->m_transOverlayList,
          &renderer_->m_addZWriteList, &renderer_->m_addList, &renderer_->m_addOverlayList})
      if (l == list) return l->size();
    return 0;
  };
  for (const Case& c : cases) {
    renderer_->ResetLists();
    renderer_->AddFace(Face(0.5f, 0.5f), c.flags);
    EXPECT_EQ(sizeOf(c.list), 1u) << "flags 0x" << std::hex << c.flags;
  }
}

TEST_F(RendererTest, BlendedListsDrawBackToFrontAndOverlaysInOrder) {
  // Plain transparent list: keyed by vertex 0 alone, whatever vertex 1 says.
  renderer_->AddFace(Face(0.02f, 0.001f), RF_TRANSPARENT);
  renderer_->AddFace(Face(0.01f, 0.9f), RF_TRANSPARENT);
  ASSERT_TRUE(renderer_->DrawScene());
  EXPECT_EQ(DrawnRhw(), (std::vector<float>{0.01f, 0.02f}));

  // Additive list: keyed by the mean of vertices 0 and 1.
  dev_->ClearLog();
  renderer_->AddFace(Face(0.1f, 0.5f), RF_TRANSPARENT | RF_ADDITIVE);  // key 0.3
  renderer_->AddFace(Face(0.4f, 0.0f), RF_TRANSPARENT | RF_ADDITIVE);  // key 0.2
  // Overlays keep insertion order and come after everything 3D.
  renderer_->AddFace(Face(0.9f, 0.9f), RF_TRANSPARENT | RF_OVERLAY);
  renderer_->AddFace(Face(0.05f, 0.05f), RF_TRANSPARENT | RF_OVERLAY);
  renderer_->AddFace(Face(0.7f, 0.7f), 0);
  ASSERT_TRUE(renderer_->DrawScene());
  EXPECT_EQ(DrawnRhw(), (std::vector<float>{0.7f, 0.4f, 0.1f, 0.9f, 0.05f}));
  // The overlay draws run without the depth test.
  EXPECT_EQ(dev_->draws[3].state.render[uint32_t(plat::gpu::RenderState::kZEnable)], 0u);
  EXPECT_EQ(dev_->draws[0].state.render[uint32_t(plat::gpu::RenderState::kZEnable)], 1u);
}

TEST_F(RendererTest, OpaqueFacesAreGroupedByTextureAndBindingsAreNotRepeated) {
  CTexture a(8, 8, TF_ARGB1555), b(8, 8, TF_ARGB1555);
  CTexture* lo = &a < &b ? &a : &b;
  CTexture* hi = &a < &b ? &b : &a;
  renderer_->AddFace(Face(0.1f, 0.1f, hi), 0);
  renderer_->AddFace(Face(0.2f, 0.2f, lo), 0);
  renderer_->AddFace(Face(0.3f, 0.3f, hi), 0);
  renderer_->AddFace(Face(0.4f, 0.4f, lo), 0);
  ASSERT_TRUE(renderer_->DrawScene());
  ASSERT_EQ(dev_->draws.size(), 4u);
  EXPECT_EQ(dev_->draws[0].texture[0], lo->m_surface->Id());
  EXPECT_EQ(dev_->draws[1].texture[0], lo->m_surface->Id());
  EXPECT_EQ(dev_->draws[2].texture[0], hi->m_surface->Id());
  int stage0Binds = 0;
  for (const std::string& l : dev_->log) stage0Binds += l.rfind("TEX 0 ", 0) == 0;
  EXPECT_EQ(stage0Binds, 2);
}

// Faces whose first vertices lie at w = 0 (rhw +inf), or on both sides of it (+inf and -inf:
// a NaN average), sort as the farthest; the finite ones stay back to front.
TEST_F(RendererTest, NonFiniteKeysSortFirstAndTheRestStaysBackToFront) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  const uint32_t kLists[] = {RF_TRANSPARENT | RF_ZWRITE, RF_TRANSPARENT,
                             RF_TRANSPARENT | RF_ADDITIVE};
  for (uint32_t flags : kLists) {
    dev_->ClearLog();
    int nonFinite = 0;
    for (int i = 0; i < 400; ++i) {
      float r0 = 0.0005f + float(next() % 10000) / 10000.f, r1 = r0;
      switch (next() % 6) {
        case 0:
          r0 = inf;
          r1 = -inf;
          break;
        case 1:
          r0 = inf;
          break;
        case 2:
          r0 = nan;
          break;
        default:
          break;
      }
      renderer_->AddFace(Face(r0, r1), flags);
      nonFinite += !std::isfinite(r0);
    }
    ASSERT_TRUE(renderer_->DrawScene());
    std::vector<float> drawn = DrawnRhw();
    ASSERT_EQ(drawn.size(), 400u);
    for (int i = 0; i < nonFinite; ++i) EXPECT_FALSE(std::isfinite(drawn[i])) << flags << " " << i;
    for (size_t i = nonFinite + 1; i < drawn.size(); ++i)
      ASSERT_LE(drawn[i - 1], drawn[i]) << "flags " << flags << " at " << i;
  }
}

// The blended lists draw back to front by key with equal keys in address order, whatever their
// length (short lists and long ones are sorted apart): ties, -0 beside +0, negative keys and the
// farthest key of the non-finite ones.
TEST_F(RendererTest, KeyedListsDrawByKeyThenAddress) {
  const float kKeys[] = {0.5f, -0.f, 0.f, -FLT_MAX, -2.f, 1e-30f, -1e-30f, 0.25f, 3.f, 0.5f};
  uint32_t seed = 99;
  for (int n : {7, 300, 1500}) {
    dev_->ClearLog();
    struct Added {
      float key;
      const CRenderFace* face;
      float id;
    };
    std::vector<Added> added;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      const float key = kKeys[(seed >> 16) % std::size(kKeys)];
      CRenderFace* f = Face(key, key);
      f->m_inlineVerts[0].x = float(i);
      renderer_->AddFace(f, RF_TRANSPARENT);
      added.push_back({key, f, float(i)});
    }
    std::sort(added.begin(), added.end(), [](const Added& a, const Added& b) {
      if (a.key != b.key) return a.key < b.key;
      return std::less<const CRenderFace*>()(a.face, b.face);
    });
    ASSERT_TRUE(renderer_->DrawScene());
    ASSERT_EQ(dev_->draws.size(), size_t(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(dev_->draws[i].F(0, 0), added[i].id) << n << " at " << i;
  }
}

// A texture whose surface is made again (a texture-quality change) is bound again on its next
// use, even when it was the last one bound.
TEST_F(RendererTest, ARemadeTextureIsBoundAgain) {
  CTexture t(8, 8, TF_ARGB1555);
  renderer_->AddFace(Face(0.5f, 0.5f, &t), 0);
  ASSERT_TRUE(renderer_->DrawScene());
  ASSERT_EQ(dev_->draws.size(), 1u);
  const uint64_t before = t.m_surface->Id();
  EXPECT_EQ(dev_->draws[0].texture[0], before);

  std::vector<uint32_t> pixels(16 * 16, 0xFFFF0000u);
  ReloadTexture(&t, 16, 16, pixels.data());
  ASSERT_NE(t.m_surface, nullptr);
  ASSERT_NE(t.m_surface->Id(), before);
  dev_->ClearLog();
  renderer_->AddFace(Face(0.5f, 0.5f, &t), 0);
  renderer_->AddFace(Face(0.5f, 0.5f, &t), RF_TRANSPARENT);
  ASSERT_TRUE(renderer_->DrawScene());
  ASSERT_EQ(dev_->draws.size(), 2u);
  EXPECT_EQ(dev_->draws[0].texture[0], t.m_surface->Id());
  EXPECT_EQ(dev_->draws[1].texture[0], t.m_surface->Id());
}

// A face frees only the array it allocated, never vertices it borrowed.
TEST_F(RendererTest, FacesFreeOnlyTheVerticesTheyOwn) {
  EffectTriangle triangle;
  TLVertex* shared = renderer_->AllocVertices(6);
  CRenderFace face;
  face.InitTriangleList();
  face.m_verts = shared;  // borrowed from the frame's shared array
  face.AllocTriangles(2);
  ASSERT_NE(face.m_verts, shared);
  EXPECT_EQ(face.m_verts[5].specular, 0xFF000000u);
  face.AllocTriangles(1);         // frees its own array of two
  face.m_verts = triangle.verts;  // now borrowing an effect's triangle
  face.AllocTriangles(3);         // frees the array of one, leaves the triangle alone
  face.m_verts = triangle.verts;
  face.FreeVertices();  // the array of three
  EXPECT_EQ(face.m_verts, nullptr);
  face.m_verts = face.m_inlineVerts;
  face.FreeVertices();
  face.InitTriangleList();
  EXPECT_EQ(face.m_numVerts, 0);
  shared[0].x = 1;  // still the renderer's
}

TEST_F(RendererTest, FogFactorFromDepth) {
  renderer_->m_fogStart = 0.2f;
  renderer_->m_fogEnd = 0.8f;
  EXPECT_EQ(renderer_->FogFactorFromRhw(1.f / 755.f), 127u << 24);
  EXPECT_EQ(renderer_->FogFactorFromRhw(1.f / 5.f), 255u << 24);  // nearer than the start
  EXPECT_EQ(renderer_->FogFactorFromRhw(1.f / 5000.f), 0u);       // beyond the end
  renderer_->m_fogStart = renderer_->m_fogEnd = 0.5f;
  // Equal start and end: the plain depth fraction.
  EXPECT_EQ(renderer_->FogFactorFromRhw(1.f / 755.f), 127u << 24);
  EXPECT_EQ(renderer_->FogFactorFromRhw(1.f / 1500.f), 0u);

  // With vertex fog on, queuing writes every vertex's specular.
  renderer_->m_fogStart = 0.2f;
  renderer_->m_fogEnd = 0.8f;
  renderer_->SetFog(true);
  ASSERT_TRUE(renderer_->m_vertexFog);
  CRenderFace* f = Face(1.f / 755.f, 1.f / 5000.f);
  renderer_->AddFace(f, 0);
  EXPECT_EQ(f->m_inlineVerts[0].specular, 127u << 24);
  EXPECT_EQ(f->m_inlineVerts[3].specular, 0u);
}

TEST_F(RendererTest, ProjectionAndPickRay) {
  renderer_->SetViewport(1024, 768);
  EXPECT_NEAR(renderer_->m_xScale, 384.0 / std::tan(7.5 * M_PI / 180.0), 1e-3);
  EXPECT_NEAR(g_screenHeightScale, 1.34f, 1e-4);
  EXPECT_NEAR(g_spriteScaleX, 0.1f, 1e-6);
  EXPECT_FLOAT_EQ(renderer_->GetScreenXFactor(), 1.6f);
  // A matrix that moves points 100 units ahead: w = z + 100.
  const float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 100};
  const float p[3] = {10, -5, 0};
  TLVertex v;
  renderer_->ProjectVertex(p, m, &v);
  EXPECT_FLOAT_EQ(v.rhw, 0.01f);
  EXPECT_NEAR(v.x, 0.01f * 10 * renderer_->m_xScale + 512, 1e-3);
  EXPECT_NEAR(v.y, 0.01f * -5 * renderer_->m_yScale + 384, 1e-3);
  EXPECT_NEAR(v.z, (1 - 10 * 0.01f) * 1500.f / 1490.f, 1e-6);
  EXPECT_EQ(v.z, DepthFromRhw(v.rhw));
  EXPECT_NEAR(DepthFromRhw(1 / 10.f), 0.f, 1e-6);
  EXPECT_NEAR(DepthFromRhw(1 / 1500.f), 1.f, 1e-6);

  // Through the screen centre the ray runs along the view matrix's third row.
  const float view[12] = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  const float cam[3] = {1, 2, 3};
  float o[3], d[3];
  renderer_->GetPickRay(512, 384, cam, view, o, d);
  EXPECT_EQ(o[0], 1);
  EXPECT_EQ(o[2], 3);
  EXPECT_FLOAT_EQ(d[2], 1.f);
  renderer_->GetPickRay(512 + renderer_->m_xScale, 384, cam, view, o, d);
  EXPECT_NEAR(d[0], 1 / std::sqrt(5.f), 1e-6);
  EXPECT_NEAR(d[2], 2 / std::sqrt(5.f), 1e-6);
}

TEST_F(RendererTest, PoolsGrowToTheLargestFrameAndAreReused) {
  EXPECT_EQ(renderer_->FacePoolSize(), 512u);
  CRenderFace* first = nullptr;
  for (int i = 0; i < 600; ++i) {
    CRenderFace* f = renderer_->NewFace();
    if (!i) first = f;
  }
  EXPECT_EQ(renderer_->FacePoolSize(), 600u);
  renderer_->DrawScene();
  EXPECT_EQ(renderer_->NewFace(), first);
  for (int i = 1; i < 600; ++i) renderer_->NewFace();
  EXPECT_EQ(renderer_->FacePoolSize(), 600u);
  // A record taken again from the entry pool has no indices left from its previous user.
  CRenderFace* e = renderer_->NewFaceEntry();
  e->m_numIndices = 6;
  renderer_->ResetLists();
  EXPECT_EQ(renderer_->NewFaceEntry()->m_numIndices, 0);
}

TEST_F(RendererTest, VertexArrayGrowthMovesEntriesOfThisFrame) {
  TLVertex* v = renderer_->AllocVertices(10000);
  v[5].x = 42;
  CRenderFace* e = renderer_->NewFaceEntry();
  e->m_verts = v + 5;
  e->m_numVerts = 3;
  TLVertex* more = renderer_->AllocVertices(1000);
  EXPECT_GE(renderer_->VertexRoom(), 20480);
  EXPECT_NE(e->m_verts, v + 5);
  EXPECT_EQ(e->m_verts->x, 42);
  EXPECT_EQ(more[0].specular, 0xFF000000u);
}

TEST_F(RendererTest, EmptyFacesAreSkippedAndFailedFramesDropTheirFaces) {
  CRenderFace* empty = Face(0.5f, 0.5f);
  empty->m_numVerts = 0;
  renderer_->AddFace(empty, 0);
  renderer_->AddFace(Face(0.5f, 0.5f), RF_TRANSPARENT);
  ASSERT_TRUE(renderer_->DrawScene());
  EXPECT_EQ(dev_->draws.size(), 1u);

  dev_->ClearLog();
  renderer_->AddFace(Face(0.5f, 0.5f), 0);
  dev_->failBeginScene = true;
  EXPECT_FALSE(renderer_->DrawScene());
  EXPECT_TRUE(renderer_->m_opaqueList.empty());
  dev_->failBeginScene = false;
  ASSERT_TRUE(renderer_->DrawScene());
  EXPECT_TRUE(dev_->draws.empty());
}

TEST_F(RendererTest, EffectFacesAndIndexedFaces) {
  EffectTriangle t;
  t.srcBlend = plat::gpu::kBlendSrcAlpha;
  t.destBlend = plat::gpu::kBlendOne;
  t.verts[0].rhw = 0.3f;
  renderer_->AddEffectFace(&t, RF_TRANSPARENT | RF_CUSTOMBLEND);
  CRenderFace* f = Face(0.5f, 0.5f);
  static uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
  f->m_indices = idx;
  f->m_numIndices = 6;
  f->m_primType = plat::gpu::kPrimTriangleList;
  renderer_->AddFace(f, 0);
  ASSERT_TRUE(renderer_->DrawScene());
  ASSERT_EQ(dev_->draws.size(), 2u);
  EXPECT_EQ(dev_->draws[0].indexCount, 6u);
  EXPECT_EQ(dev_->draws[1].vertexCount, 3u);
  EXPECT_EQ(dev_->draws[1].primitive, plat::gpu::kPrimTriangleList);
  EXPECT_EQ(dev_->draws[1].state.render[uint32_t(plat::gpu::RenderState::kDestBlend)],
            plat::gpu::kBlendOne);
}

// The stage setup is put back after the custom-blend list, so a later overlay face draws with
// the default modulate stages whatever stage mode the last effect used.
TEST_F(RendererTest, OverlaysAfterACustomBlendFaceUseTheDefaultStages) {
  CRenderFace* effect = Face(0.5f, 0.5f);
  effect->m_stageMode = 3;  // add texture and diffuse, alpha from diffuse
  effect->m_srcBlend = plat::gpu::kBlendOne;
  effect->m_destBlend = plat::gpu::kBlendOne;
  renderer_->AddFace(effect, RF_TRANSPARENT | RF_CUSTOMBLEND);
  renderer_->AddFace(Face(0.9f, 0.9f), RF_TRANSPARENT | RF_OVERLAY);
  ASSERT_TRUE(renderer_->DrawScene());
  ASSERT_EQ(dev_->draws.size(), 2u);
  using plat::gpu::StageState;
  const auto& fx = dev_->draws[0].state.stages[0].values;
  EXPECT_EQ(fx[uint32_t(StageState::kColorOp)], plat::gpu::kTopAdd);
  const auto& ui = dev_->draws[1].state.stages[0].values;
  EXPECT_EQ(ui[uint32_t(StageState::kColorOp)], plat::gpu::kTopModulate);
  EXPECT_EQ(ui[uint32_t(StageState::kAlphaOp)], plat::gpu::kTopModulate);
  EXPECT_EQ(ui[uint32_t(StageState::kAlphaArg1)], plat::gpu::kTaTexture);
  EXPECT_EQ(dev_->draws[1].state.stages[1].values[uint32_t(StageState::kColorOp)],
            plat::gpu::kTopDisable);
}

TEST_F(RendererTest, GroundPathsFollowTheLightMapSettingAndDeviceCaps) {
  CTexture base(8, 8, TF_ARGB1555), light(8, 8, TF_ARGB4444);
  auto queue = [&] {
    renderer_->AddFace(Face(0.5f, 0.5f, &base), RF_GROUNDBASE);
    renderer_->AddFace(Face(0.5f, 0.5f, &light), RF_LIGHTMAP);
    CRenderFace2* f2 = renderer_->NewFace2();
    f2->m_tex = &base;
    f2->m_lightmap = &light;
    renderer_->AddLightmappedFace(f2);
  };
  struct Case {
    int lightMap;
    bool multi;
    std::vector<uint32_t> fvfs;
  } cases[] = {
      {1, true, {plat::gpu::kFvfTl2}},
      {1, false, {plat::gpu::kFvfTl1, plat::gpu::kFvfTl1}},
      {0, true, {plat::gpu::kFvfTl1}},
  };
  int savedLightMap = g_isLightMap;
  bool savedMulti = g_canMultiTextureLightmap;
  for (const Case& c : cases) {
    g_isLightMap = c.lightMap;
    g_canMultiTextureLightmap = c.multi;
    dev_->ClearLog();
    queue();
    ASSERT_TRUE(renderer_->DrawScene());
    std::vector<uint32_t> fvfs;
    for (const GpuDraw& d : dev_->draws) fvfs.push_back(d.fvf);
    EXPECT_EQ(fvfs, c.fvfs) << c.lightMap << c.multi;
  }
  // The two-pass light map blends (one, source alpha) over the base with alpha reference 1.
  g_isLightMap = 1;
  g_canMultiTextureLightmap = false;
  dev_->ClearLog();
  queue();
  renderer_->DrawScene();
  const auto& r = dev_->draws[1].state.render;
  EXPECT_EQ(r[uint32_t(plat::gpu::RenderState::kSrcBlend)], plat::gpu::kBlendOne);
  EXPECT_EQ(r[uint32_t(plat::gpu::RenderState::kDestBlend)], plat::gpu::kBlendSrcAlpha);
  EXPECT_EQ(r[uint32_t(plat::gpu::RenderState::kAlphaRef)], 1u);
  g_isLightMap = savedLightMap;
  g_canMultiTextureLightmap = savedMulti;
}

// The state changes of one frame's flush, in order (fog on, light maps in one pass).
TEST_F(RendererTest, FlushSetsItsStatesInTheFixedOrder) {
  int savedLightMap = g_isLightMap;
  g_isLightMap = 1;
  ASSERT_TRUE(g_canMultiTextureLightmap);
  renderer_->m_fogStart = 0.25f;
  renderer_->m_fogEnd = 0.75f;
  renderer_->m_fogColor = 0xFF808080u;
  renderer_->SetFog(true);
  dev_->ClearLog();
  ASSERT_TRUE(renderer_->DrawScene());
  const std::vector<std::string> golden = {
      "TSS 0 MIPFILTER 3",     "RS FOGCOLOR 0xff808080", "RS FOGSTART 382.5",
      "RS FOGEND 1127.5",      "RS FOGDENSITY 0",        "RS FOGTABLEMODE 0",
      "RS FOGVERTEXMODE 3",    "RS RANGEFOGENABLE 1",    "TSS 0 COLOROP 4",
      "TSS 0 ALPHAOP 4",       "TSS 1 COLOROP 1",        "TSS 1 ALPHAOP 1",
      "RS FOGENABLE 1",        "RS ALPHAREF 207",        "RS ALPHATESTENABLE 1",
      "RS ALPHABLENDENABLE 0", "RS ZENABLE 1",           "RS ZWRITEENABLE 1",
      "RS AMBIENT 0xffffffff", "RS CULLMODE 2",          "TSS 1 COLOROP 18",
      "TSS 1 COLOROP 1",       "RS AMBIENT 0x00000000",  "RS CULLMODE 1",
      "RS ALPHAREF 1",         "RS ALPHABLENDENABLE 1",  "RS SRCBLEND 5",
      "RS DESTBLEND 6",        "RS SRCBLEND 2",          "RS DESTBLEND 2",
      "RS ZWRITEENABLE 0",     "RS SRCBLEND 5",          "RS DESTBLEND 6",
      "RS FOGENABLE 0",        "RS SRCBLEND 2",          "RS DESTBLEND 2",
      "RS ZENABLE 0",          "RS SRCBLEND 5",          "RS DESTBLEND 6",
      "RS SRCBLEND 2",         "RS DESTBLEND 2",         "RS SRCBLEND 5",
      "RS DESTBLEND 6",        "TSS 0 MIPFILTER 1",
  };
  EXPECT_EQ(dev_->StateLog(), golden);
  EXPECT_EQ(dev_->log.front(), "BEGIN");
  EXPECT_EQ(dev_->log.back(), "END");
  // Applied once: the next frame does not set the fog values again.
  dev_->ClearLog();
  renderer_->DrawScene();
  EXPECT_EQ(dev_->StateLog().size(), golden.size() - 7);
  g_isLightMap = savedLightMap;
}

}  // namespace
