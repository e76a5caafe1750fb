// A fixed scene drawn through CRenderer on the OpenGL device (Mesa's software renderer in CI):
// opaque, colour-keyed, alpha-blended, additive and fogged faces, a light-mapped ground quad and
// an overlay. The read-back frame is compared with a small committed image within a tolerance.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at it before committing it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/device_settings.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/window.h"
#include "support/golden_image.h"

namespace {

constexpr int kW = 96, kH = 72;

std::filesystem::path GoldenPath() {
  return std::filesystem::path(__FILE__).parent_path() / "data" / "renderer_scene.ppm";
}

CRenderFace* Quad(float x0, float y0, float x1, float y1, float rhw, uint32_t diffuse,
                  CTexture* tex, float uMax = 1, float vMax = 1) {
  CRenderFace* f = g_renderer->NewFace();
  f->m_verts = f->m_inlineVerts;
  f->m_numVerts = 4;
  f->m_numIndices = 0;
  f->m_primType = plat::gpu::kPrimTriangleStrip;
  f->m_tex = tex;
  for (int k = 0; k < 4; ++k) {
    TLVertex& v = f->m_inlineVerts[k];
    v.x = (k & 1) ? x1 : x0;
    v.y = (k & 2) ? y1 : y0;
    v.rhw = rhw;
    v.z = (1 - 10 * rhw) * 1500.f / 1490.f;
    v.diffuse = diffuse;
    v.specular = 0xFF000000u;
    v.u = (k & 1) ? uMax : 0;
    v.v = (k & 2) ? vMax : 0;
  }
  return f;
}

std::vector<uint32_t> Checker(int n, uint32_t a, uint32_t b) {
  std::vector<uint32_t> px(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) px[size_t(y) * n + x] = ((x / 4 + y / 4) % 2) ? a : b;
  return px;
}

TEST(RendererScene, MatchesTheCommittedImage) {
  void* window = plat::gpu::OpenOffscreenWindow(kW, kH);
  ASSERT_NE(window, nullptr);
  DisplayModeDesc mode{kW, kH, 32, 60};
  ASSERT_EQ(g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4),
            0);
  auto start = std::chrono::steady_clock::now();
  CRenderer* renderer = g_3dDevice.CreateRenderer();
  g_renderer = renderer;
  double calibrationMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Mesa's rasteriser follows the same pixel-centre rule the device reproduces.
  EXPECT_NEAR(g_texelOffsetU, 0.5f, 0.1f);
  EXPECT_NEAR(g_texelOffsetV, 0.5f, 0.1f);
  EXPECT_GT(g_3dDevice.GetCalibrationScore(), 5759 - 384);  // a candidate qualified
  RecordProperty("calibration_ms", std::to_string(int(calibrationMs)));
  int savedLightMap = g_isLightMap;
  g_isLightMap = 1;
  ASSERT_TRUE(g_canMultiTextureLightmap);
  {
    auto checker = Checker(16, 0xFFE0E0E0u, 0xFF2060C0u);
    CTexture opaque(16, 16, TF_ARGB1555);
    opaque.UpdateRect(0, 0, 16, 16, checker.data(), false, 0);
    auto keyedPx = Checker(16, 0xFFFF00FFu, 0xFFFFC000u);  // magenta squares vanish
    CTexture keyed(16, 16, TF_ARGB1555);
    keyed.UpdateRect(0, 0, 16, 16, keyedPx.data(), false, 0);
    std::vector<uint32_t> ground(16 * 16, 0xFF406020u);
    CTexture base(16, 16, TF_ARGB1555);
    base.UpdateRect(0, 0, 16, 16, ground.data(), false, 0);
    std::vector<uint32_t> lm(16 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) lm[size_t(y) * 16 + x] = x < 8 ? 0xFF200000u : 0x40000000u;
    CTexture light(16, 16, TF_ARGB4444);
    light.UpdateRect(0, 0, 16, 16, lm.data(), false, 0);
    std::vector<uint32_t> icon(8 * 8, 0xFFFFFF00u);
    CTexture overlay(8, 8, TF_ARGB1555);
    overlay.UpdateRect(0, 0, 8, 8, icon.data(), false, 0);

    renderer->m_backgroundColor = 0xFF101830u;
    renderer->m_fogStart = 0.1f;
    renderer->m_fogEnd = 0.6f;
    renderer->m_fogColor = 0xFF808080u;
    renderer->SetFog(true);
    renderer->ClearBackground();

    // Ground quad, light-mapped in one pass.
    CRenderFace2* g = renderer->NewFace2();
    g->m_tex = &base;
    g->m_lightmap = &light;
    g->m_numIndices = 0;
    g->m_primType = plat::gpu::kPrimTriangleStrip;
    for (int k = 0; k < 4; ++k) {
      TLVertex2& v = g->m_inlineVerts[k];
      v.x = (k & 1) ? 96.f : 0.f;
      v.y = (k & 2) ? 48.f : 72.f;  // counter-clockwise on screen: kept under CULL_CW
      v.rhw = 1.f / 20.f;
      v.z = (1 - 10 * v.rhw) * 1500.f / 1490.f;
      v.diffuse = 0xFFFFFFFFu;
      v.u1 = v.u2 = (k & 1) ? 1.f : 0.f;
      v.v1 = v.v2 = (k & 2) ? 0.f : 1.f;
    }
    renderer->AddLightmappedFace(g);
    // Opaque textured quad, near (no fog), and a far one half in the fog.
    renderer->AddFace(Quad(4, 4, 36, 36, 1.f / 20.f, 0xFFFFFFFFu, &opaque), 0);
    renderer->AddFace(Quad(60, 4, 92, 20, 1.f / 530.f, 0xFFFF4040u, nullptr), 0);
    // Colour-keyed: its magenta texels fail the alpha test and show what is behind.
    renderer->AddFace(Quad(20, 20, 52, 52, 1.f / 15.f, 0xFFFFFFFFu, &keyed), 0);
    // Alpha-blended red over the opaque quad, additive green over the keyed one.
    renderer->AddFace(Quad(8, 24, 30, 44, 1.f / 12.f, 0x80FF0000u, nullptr), RF_TRANSPARENT);
    renderer->AddFace(Quad(40, 30, 70, 46, 1.f / 12.f, 0xFF00A000u, nullptr),
                      RF_TRANSPARENT | RF_ADDITIVE);
    // Overlay icon through CTexture::Draw, drawn last without depth test.
    overlay.Draw(80, 56, 8, 8, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->DrawScene());

    std::vector<uint8_t> rgb = qftest::ReadBackRgb(kW, kH);
    ASSERT_EQ(rgb.size(), size_t(kW) * kH * 3);
    renderer->ShowFrame(false);

    // Spot checks that hold whatever the image file says.
    auto at = [&](int x, int y) {
      const uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
      return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(at(84, 60), 0xFFFF00u);  // overlay on top
    EXPECT_EQ(at(1, 1), 0x101830u);    // background

    qftest::ExpectMatchesGolden(GoldenPath(), kW, kH, rgb);
  }
  g_isLightMap = savedLightMap;
  g_3dDevice.DestroyRenderer(renderer);
  g_renderer = nullptr;
  EXPECT_EQ(g_3dDevice.Release(), 0);
  plat::gpu::CloseOffscreenWindow(window);
}

// The device starts on the main window of the window layer as well as on a window of its own.
TEST(RendererScene, StartsOnTheMainWindow) {
  plat::win::WindowDesc desc;
  desc.className = "QuillfenRenderTest";
  desc.title = "render test";
  desc.clientWidth = 40;
  desc.clientHeight = 32;
  plat::win::Window* window = plat::win::Window::Create(desc);
  ASSERT_NE(window, nullptr);
  DeviceSettings settings;
  settings.width = 40;
  settings.height = 32;
  settings.bitsPerPixel = 32;
  settings.textureDivisor = g_textureDivisor;
  ASSERT_EQ(InitDeviceFromSettings(window, settings, 6), 0);
  EXPECT_EQ(g_3dDevice.GetWidth(), 40);
  EXPECT_EQ(g_3dDevice.GetHeight(), 32);
  CRenderer* renderer = g_3dDevice.CreateRenderer();
  g_3dDevice.Clear(0xFF336699u);
  EXPECT_TRUE(renderer->DrawScene());
  plat::gpu::Surface* target = g_3dDevice.GetRenderTarget();
  plat::gpu::LockedRect lr;
  ASSERT_EQ(target->Lock(nullptr, plat::gpu::kLockReadOnly, &lr), 0);
  EXPECT_EQ(plat::gpu::ReadPixelValue(lr.bits + lr.pitch * 31 + 39 * 4, 4) & 0xFFFFFF, 0x336699u);
  target->Unlock();
  EXPECT_EQ(g_3dDevice.ShowFrame(false), 0);
  g_3dDevice.DestroyRenderer(renderer);
  EXPECT_EQ(g_3dDevice.Release(), 0);
  // Full screen with a flip chain at the settings' display mode.
  settings.width = 48;
  settings.height = 36;
  ASSERT_EQ(InitDeviceFromSettings(window, settings, 7), 0);
  EXPECT_TRUE(g_3dDevice.IsFullscreen());
  EXPECT_EQ(g_3dDevice.GetRenderTarget()->Width(), 48);
  renderer = g_3dDevice.CreateRenderer();
  EXPECT_TRUE(renderer->DrawScene());
  EXPECT_EQ(g_3dDevice.ShowFrame(true), 0);
  g_3dDevice.DestroyRenderer(renderer);
  EXPECT_EQ(g_3dDevice.Release(), 0);
  window->Destroy();
}

}  // namespace
