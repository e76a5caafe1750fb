// The OpenGL drawing backend on an offscreen window (Mesa's software renderer in CI): pixel
// centres, texture formats with pitch, colour keys, alpha test, blending, stage operations,
// vertex fog, culling, depth, target locks, and draws gathered into batches.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <thread>

#include "platform/gpu.h"
#include "platform/testing/gl_window_pixels.h"

namespace {

using namespace plat::gpu;

struct V {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = OpenOffscreenWindow(32, 24);
    ASSERT_NE(window_, nullptr);
    DeviceConfig cfg;
    cfg.clientWidth = 32;
    cfg.clientHeight = 24;
    cfg.pitchPadding = 8;
    dev_ = CreateGlDevice(window_, cfg);
    ASSERT_NE(dev_, nullptr);
    SurfaceDesc d;
    d.width = 32;
    d.height = 24;
    d.caps = kCapsOffscreen | kCaps3dDevice;
    ASSERT_EQ(dev_->CreateSurface(d, &target_), 0);
    ASSERT_EQ(dev_->CreateDevice3d(target_), 0);
    SurfaceDesc z;
    z.width = 32;
    z.height = 24;
    z.caps = kCapsZBuffer;
    z.format = FormatZ(16);
    ASSERT_EQ(dev_->CreateSurface(z, &depth_), 0);
    ASSERT_EQ(dev_->AttachDepth(target_, depth_), 0);
    dev_->SetRenderState(RenderState::kCullMode, kCullNone);
    dev_->SetRenderState(RenderState::kZEnable, 0);
    dev_->SetTextureStageState(0, StageState::kColorOp, kTopModulate);
    dev_->SetTextureStageState(0, StageState::kColorArg2, kTaDiffuse);
    dev_->SetTextureStageState(0, StageState::kAlphaOp, kTopModulate);
    dev_->SetTextureStageState(0, StageState::kAlphaArg2, kTaDiffuse);
  }
  void TearDown() override {
    if (texture_) texture_->Release();
    if (depth_) depth_->Release();
    if (target_) target_->Release();
    if (dev_) {
      EXPECT_EQ(dev_->LiveSurfaces(), 0);
    }
    dev_.reset();
    CloseOffscreenWindow(window_);
  }
  void Quad(float x0, float y0, float x1, float y1, uint32_t diffuse, float z = 0.5f,
            uint32_t specular = 0xFF000000u) {
    V v[4] = {{x0, y0, z, 1, diffuse, specular, 0, 0},
              {x1, y0, z, 1, diffuse, specular, 1, 0},
              {x0, y1, z, 1, diffuse, specular, 0, 1},
              {x1, y1, z, 1, diffuse, specular, 1, 1}};
    dev_->Draw(kPrimTriangleStrip, kFvfTl1, v, 4, nullptr, 0);
  }
  uint32_t Pixel(int x, int y) {
    LockedRect lr;
    if (target_->Lock(nullptr, kLockReadOnly, &lr) < 0) return 0;
    uint32_t v = ReadPixelValue(lr.bits + y * lr.pitch + x * 4, 4) & 0xFFFFFF;
    target_->Unlock();
    return v;
  }
  Surface* Texture(const PixelFormat& f, int w, int h, const uint32_t* values, bool key = false,
                   uint32_t keyValue = 0) {
    SurfaceDesc d;
    d.width = w;
    d.height = h;
    d.caps = kCapsTexture;
    d.format = f;
    d.hasSrcKey = key;
    d.srcKey = keyValue;
    if (texture_) texture_->Release();
    EXPECT_EQ(dev_->CreateSurface(d, &texture_), 0);
    LockedRect lr;
    EXPECT_EQ(texture_->Lock(nullptr, kLockWriteOnly, &lr), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        WritePixelValue(lr.bits + y * lr.pitch + x * texture_->BytesPerPixel(),
                        texture_->BytesPerPixel(), values[y * w + x]);
    texture_->Unlock();
    dev_->SetTexture(0, texture_);
    return texture_;
  }

  void* window_ = nullptr;
  std::unique_ptr<DeviceCore> dev_;
  Surface* target_ = nullptr;
  Surface* depth_ = nullptr;
  Surface* texture_ = nullptr;
};

TEST_F(GlTest, PixelCentresLieOnIntegerCoordinates) {
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  Quad(0, 0, 4, 3, 0xFFFFFFFFu);
  // Covers pixels 0..3 x 0..2 exactly, with the top row of the target at y 0.
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(3, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel(4, 0), 0u);
  EXPECT_EQ(Pixel(0, 3), 0u);
}

TEST_F(GlTest, TextureFormatsUploadWithPaddedPitch) {
  struct Case {
    PixelFormat format;
    uint32_t value;
    uint32_t rgb;
  } cases[] = {
      {Format1555(), 0xFC00, 0xFF0000},
      {Format4444(), 0xF0F0, 0x00FF00},
      {Format565(), 0x001F, 0x0000FF},
      {FormatArgb8888(), 0xFF123456, 0x123456},
  };
  dev_->SetTextureStageState(0, StageState::kMagFilter, kFilterPoint);
  for (const Case& c : cases) {
    uint32_t texels[4] = {c.value, c.value, c.value, 0};
    Texture(c.format, 2, 2, texels);
    dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
    Quad(0, 0, 8, 8, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(1, 1), c.rgb) << c.format.a;
    EXPECT_EQ(Pixel(6, 1), c.rgb);
    EXPECT_EQ(Pixel(6, 6), 0u);
  }
}

TEST_F(GlTest, AlphaTestColourKeyAndBlending) {
  dev_->SetTextureStageState(0, StageState::kMagFilter, kFilterPoint);
  // 1555 with a transparent texel: alpha test at reference 207 drops it.
  uint32_t texels[4] = {0xFFFF, 0x7FFF, 0xFFFF, 0xFFFF};
  Texture(Format1555(), 2, 2, texels);
  dev_->SetRenderState(RenderState::kAlphaTestEnable, 1);
  dev_->SetRenderState(RenderState::kAlphaFunc, kCmpGreaterEqual);
  dev_->SetRenderState(RenderState::kAlphaRef, 207);
  dev_->Clear(nullptr, kClearTarget, 0xFF0000FFu, 1.f);
  Quad(0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(6, 1), 0x0000FFu);
  dev_->SetRenderState(RenderState::kAlphaTestEnable, 0);

  // 565 with a colour key: key texels vanish only while colour keying is on.
  uint32_t k[4] = {0xF81F, 0x07E0, 0x07E0, 0x07E0};
  Texture(Format565(), 2, 2, k, true, 0xF81F);
  dev_->SetRenderState(RenderState::kColorKeyEnable, 1);
  dev_->Clear(nullptr, kClearTarget, 0xFF0000FFu, 1.f);
  Quad(0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(1, 1), 0x0000FFu);
  EXPECT_EQ(Pixel(6, 1), 0x00FF00u);
  dev_->SetRenderState(RenderState::kColorKeyEnable, 0);
  Quad(0, 0, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(1, 1), 0xFF00FFu);

  // Blending: half-transparent red over blue, then additive.
  dev_->SetTexture(0, nullptr);
  dev_->SetRenderState(RenderState::kAlphaBlendEnable, 1);
  dev_->SetRenderState(RenderState::kSrcBlend, kBlendSrcAlpha);
  dev_->SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
  dev_->Clear(nullptr, kClearTarget, 0xFF0000FFu, 1.f);
  Quad(0, 0, 8, 8, 0x80FF0000u);
  uint32_t p = Pixel(2, 2);
  EXPECT_NEAR(int(p >> 16), 128, 2);
  EXPECT_NEAR(int(p & 0xFF), 127, 2);
  dev_->SetRenderState(RenderState::kSrcBlend, kBlendOne);
  dev_->SetRenderState(RenderState::kDestBlend, kBlendOne);
  Quad(0, 0, 8, 8, 0xFF00FF00u);
  EXPECT_NEAR(int((Pixel(2, 2) >> 8) & 0xFF), 255, 1);
}

TEST_F(GlTest, StageOperationsFogCullingAndDepth) {
  // No texture bound reads white: modulate gives the diffuse colour, ADD saturates.
  dev_->SetTexture(0, nullptr);
  dev_->Clear(nullptr, kClearTarget | kClearZBuffer, 0xFF000000u, 1.f);
  Quad(0, 0, 4, 4, 0xFF406080u);
  EXPECT_EQ(Pixel(1, 1), 0x406080u);
  dev_->SetTextureStageState(0, StageState::kColorOp, kTopAdd);
  Quad(0, 0, 4, 4, 0xFF406080u);
  EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);
  dev_->SetTextureStageState(0, StageState::kColorOp, kTopModulate);
  // A second stage without a texture ends the chain (the device's fixed states leave stage 1
  // adding a light map).
  dev_->SetTextureStageState(1, StageState::kColorOp, kTopModulateAlphaAddColor);
  Quad(0, 0, 4, 4, 0xFF406080u);
  EXPECT_EQ(Pixel(1, 1), 0x406080u);
  dev_->SetTextureStageState(1, StageState::kColorOp, kTopDisable);

  // Vertex fog: the specular alpha is the factor of the pixel's own colour.
  dev_->SetRenderState(RenderState::kFogEnable, 1);
  dev_->SetRenderState(RenderState::kFogColor, 0xFF00FF00u);
  Quad(8, 0, 12, 4, 0xFFFF0000u, 0.5f, 0x00000000u);
  EXPECT_EQ(Pixel(9, 1), 0x00FF00u);
  Quad(8, 0, 12, 4, 0xFFFF0000u, 0.5f, 0x80000000u);
  uint32_t p = Pixel(9, 1);
  EXPECT_NEAR(int(p >> 16), 128, 2);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 127, 2);
  dev_->SetRenderState(RenderState::kFogEnable, 0);

  // Culling: a clockwise triangle on screen is dropped under CULL_CW, kept under CULL_CCW.
  V cw[3] = {{16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
             {24, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
             {16, 8, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
  dev_->SetRenderState(RenderState::kCullMode, kCullCw);
  dev_->Draw(kPrimTriangleList, kFvfTl1, cw, 3, nullptr, 0);
  EXPECT_EQ(Pixel(17, 1), 0u);
  dev_->SetRenderState(RenderState::kCullMode, kCullCcw);
  dev_->Draw(kPrimTriangleList, kFvfTl1, cw, 3, nullptr, 0);
  EXPECT_EQ(Pixel(17, 1), 0xFFFFFFu);
  dev_->SetRenderState(RenderState::kCullMode, kCullNone);

  // Depth: a farther quad drawn later stays hidden while the z test is on.
  dev_->SetRenderState(RenderState::kZEnable, 1);
  dev_->SetRenderState(RenderState::kZFunc, kCmpLessEqual);
  dev_->Clear(nullptr, kClearTarget | kClearZBuffer, 0xFF000000u, 1.f);
  Quad(0, 16, 8, 24, 0xFFFF0000u, 0.2f);
  Quad(0, 16, 8, 24, 0xFF00FF00u, 0.6f);
  EXPECT_EQ(Pixel(2, 18), 0xFF0000u);
}

TEST_F(GlTest, TargetLocksAndBlitsRoundTrip) {
  dev_->Clear(nullptr, kClearTarget, 0xFF102030u, 1.f);
  LockedRect lr;
  Rect r{4, 4, 6, 6};
  ASSERT_EQ(target_->Lock(&r, kLockWait, &lr), 0);
  EXPECT_EQ(ReadPixelValue(lr.bits, 4) & 0xFFFFFF, 0x102030u);
  WritePixelValue(lr.bits, 4, 0xFFABCDEF);
  target_->Unlock();
  EXPECT_EQ(Pixel(4, 4), 0xABCDEFu);
  EXPECT_EQ(Pixel(5, 4), 0x102030u);
  // A colour-keyed CPU surface blitted onto the target.
  SurfaceDesc d;
  d.width = 2;
  d.height = 1;
  d.caps = kCapsOffscreen;
  d.hasSrcKey = true;
  d.srcKey = 0xFF00FF;
  Surface* s = nullptr;
  ASSERT_EQ(dev_->CreateSurface(d, &s), 0);
  ASSERT_EQ(s->Lock(nullptr, 0, &lr), 0);
  WritePixelValue(lr.bits, 4, 0xFF00FF);
  WritePixelValue(lr.bits + 4, 4, 0x00FF00);
  s->Unlock();
  EXPECT_EQ(target_->BltFast(10, 10, s, nullptr, kBltFastSrcColorKey), 0);
  EXPECT_EQ(Pixel(10, 10), 0x102030u);
  EXPECT_EQ(Pixel(11, 10), 0x00FF00u);
  s->Release();
  EXPECT_EQ(dev_->Present(nullptr, false), 0);
}

// CPU blits: plain copies (also overlapping within one surface, where every pixel is read before
// it is overwritten, in either direction), keyed copies, and stretches with format conversion.
TEST_F(GlTest, CpuBlitsCopyOverlapKeyAndStretch) {
  SurfaceDesc d;
  d.width = d.height = 4;
  d.caps = kCapsOffscreen;
  d.hasSrcKey = true;
  d.srcKey = 0xFF00FF;  // no pixel below has it
  Surface* s = nullptr;
  ASSERT_EQ(dev_->CreateSurface(d, &s), 0);
  auto at = [&](int x, int y) {
    return s->Pixels().data() + size_t(y) * s->Pitch() + size_t(x) * 4;
  };
  struct Case {
    Rect dst, src;
    bool key;
    bool rows;  // the pixels' values run down the rows (else along them)
    uint32_t want[4];
  } cases[] = {
      {{0, 1, 4, 4}, {0, 0, 4, 3}, false, true, {1, 1, 2, 3}},
      {{0, 0, 4, 3}, {0, 1, 4, 4}, false, true, {2, 3, 4, 4}},
      {{1, 0, 4, 4}, {0, 0, 3, 4}, false, false, {1, 1, 2, 3}},
      {{1, 0, 4, 4}, {0, 0, 3, 4}, true, false, {1, 1, 2, 3}},
      {{0, 1, 4, 4}, {0, 0, 4, 3}, true, true, {1, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) WritePixelValue(at(x, y), 4, uint32_t(1 + (c.rows ? y : x)));
    EXPECT_EQ(s->Blt(&c.dst, s, &c.src, c.key ? kBltKeySrc : 0), 0);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ReadPixelValue(c.rows ? at(2, i) : at(i, 2), 4) & 0xFFFFFF, c.want[i])
          << "case " << (&c - cases) << " pixel " << i;
  }
  // A 2x2 565 picture stretched onto the 32-bit surface: each pixel fills a 2x2 block.
  SurfaceDesc p;
  p.width = p.height = 2;
  p.caps = kCapsOffscreen;
  p.format = Format565();
  Surface* small = nullptr;
  ASSERT_EQ(dev_->CreateSurface(p, &small), 0);
  uint32_t texels[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  for (int i = 0; i < 4; ++i)
    WritePixelValue(small->Pixels().data() + size_t(i / 2) * small->Pitch() + (i % 2) * 2, 2,
                    texels[i]);
  EXPECT_EQ(s->Blt(nullptr, small, nullptr, 0), 0);
  uint32_t want[4] = {0xF80000, 0x00FC00, 0x0000F8, 0xF8FCF8};  // the channels' top bits
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(ReadPixelValue(at(x, y), 4) & 0xFFFFFF, want[(y / 2) * 2 + x / 2]) << x << "," << y;
  small->Release();
  s->Release();
}

// Presenting shows the target in the window the right way up, texel for texel when the sizes
// agree; a smaller part of the target is stretched over the whole window.
TEST_F(GlTest, PresentShowsTheTargetInTheWindow) {
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  Quad(0, 0, 16, 24, 0xFF2040E0u);
  Quad(3, 2, 7, 5, 0xFFFFFFFFu);
  Quad(20, 10, 31, 23, 0xFF30C010u);
  std::vector<uint32_t> target;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) target.push_back(Pixel(x, y));
  ASSERT_EQ(dev_->Present(nullptr, false), 0);
  std::vector<uint32_t> shown = plat::testing::ReadWindowPixels(32, 24);
  EXPECT_EQ(shown, target);
  Rect left{0, 0, 16, 24};  // the flat blue half
  ASSERT_EQ(dev_->Present(&left, false), 0);
  shown = plat::testing::ReadWindowPixels(32, 24);
  EXPECT_EQ(shown[0], 0x2040E0u);
  EXPECT_EQ(shown[size_t(23) * 32 + 31], 0x2040E0u);
  EXPECT_EQ(shown[size_t(3) * 32 + 10], 0xFFFFFFu);  // the white square, twice as wide
  EXPECT_EQ(Pixel(25, 15), 0x30C010u);  // the target keeps its pixels
}

// A 4x4 checker drawn pixel for pixel with linear filtering lands on the pixel grid exactly when
// the texture coordinates are shifted by half a texel (the offset the device calibrates).
TEST_F(GlTest, HalfTexelOffsetMapsTexelsToPixels) {
  uint32_t texels[16];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texels[y * 4 + x] = ((y < 2) == (x >= 2)) ? 0xFFFF : 0;
  Texture(Format1555(), 4, 4, texels);
  dev_->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
  dev_->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
  dev_->SetTextureStageState(0, StageState::kAddress, kAddressClamp);
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  V v[4];
  for (int k = 0; k < 4; ++k)
    v[k] = V{(k & 1) ? 4.f : 0.f,
             (k & 2) ? 4.f : 0.f,
             0.00001f,
             0.99999f,
             0xFFFFFFFF,
             0xFFFFFFFF,
             ((k & 1) ? 4.5f : 0.5f) / 4,
             ((k & 2) ? 4.5f : 0.5f) / 4};
  dev_->Draw(kPrimTriangleStrip, kFvfTl1, v, 4, nullptr, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(Pixel(x, y), ((y < 2) == (x >= 2)) ? 0xFFFFFFu : 0u) << x << "," << y;
}

// Textures made, filled and dropped on another thread (the model loader) reach the GPU on the
// main thread only.
TEST_F(GlTest, TexturesFromAnotherThread) {
  Surface* t = nullptr;
  std::thread([&] {
    SurfaceDesc d;
    d.width = d.height = 2;
    d.caps = kCapsTexture;
    d.format = FormatArgb8888();
    ASSERT_EQ(dev_->CreateSurface(d, &t), 0);
    LockedRect lr;
    ASSERT_EQ(t->Lock(nullptr, kLockWriteOnly, &lr), 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) WritePixelValue(lr.bits + y * lr.pitch + x * 4, 4, 0xFF20C040);
    t->Unlock();
  }).join();
  dev_->SetTexture(0, t);
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  Quad(0, 0, 4, 4, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(1, 1), 0x20C040u);
  dev_->SetTexture(0, nullptr);
  std::thread([&] { t->Release(); }).join();
  EXPECT_EQ(dev_->BeginScene(), 0);  // deletes the GL copy here
  dev_->EndScene();
}

// Faces whose states change every one to three faces (textures, colour key, blending, alpha
// test, fog, depth), as strips, lists and indexed lists, overlapping so that draw order shows:
// drawn in batches the frame is the same, pixel for pixel, as drawn one draw at a time.
TEST_F(GlTest, BatchedDrawsGiveTheSamePixelsAsSingleDraws) {
  uint32_t a[4] = {0xFFFF, 0xFC00, 0x83E0, 0x7C1F};  // white, red, green, transparent magenta
  uint32_t b[4] = {0xF81F, 0x07E0, 0xFFE0, 0x001F};  // 565, keyed on magenta
  SurfaceDesc d;
  d.width = d.height = 2;
  d.caps = kCapsTexture;
  Surface* tex[2] = {};
  for (int i = 0; i < 2; ++i) {
    d.format = i ? Format565() : Format1555();
    d.hasSrcKey = i == 1;
    d.srcKey = 0xF81F;
    ASSERT_EQ(dev_->CreateSurface(d, &tex[i]), 0);
    LockedRect lr;
    ASSERT_EQ(tex[i]->Lock(nullptr, kLockWriteOnly, &lr), 0);
    for (int t = 0; t < 4; ++t)
      WritePixelValue(lr.bits + (t / 2) * lr.pitch + (t % 2) * 2, 2, i ? b[t] : a[t]);
    tex[i]->Unlock();
  }
  auto frame = [&](bool batched) {
    dev_->MutableConfig().batchDraws = batched;
    uint64_t before = dev_->SubmittedDraws();
    dev_->SetRenderState(RenderState::kZEnable, 1);
    dev_->SetRenderState(RenderState::kZFunc, kCmpLessEqual);
    dev_->SetRenderState(RenderState::kFogColor, 0xFF3070B0u);
    dev_->Clear(nullptr, kClearTarget | kClearZBuffer, 0xFF000000u, 1.f);
    dev_->BeginScene();
    uint32_t seed = 11, state = 0;
    auto rnd = [&](uint32_t n) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % n;
    };
    for (int f = 0; f < 120; ++f) {
      if (f % 3 == 0 || rnd(2)) state = rnd(64);
      dev_->SetTexture(0, (state & 1) ? tex[(state >> 1) & 1] : nullptr);
      dev_->SetRenderState(RenderState::kColorKeyEnable, (state >> 2) & 1);
      dev_->SetRenderState(RenderState::kAlphaBlendEnable, (state >> 3) & 1);
      dev_->SetRenderState(RenderState::kSrcBlend, (state & 16) ? kBlendOne : kBlendSrcAlpha);
      dev_->SetRenderState(RenderState::kDestBlend, (state & 16) ? kBlendOne : kBlendInvSrcAlpha);
      dev_->SetRenderState(RenderState::kAlphaTestEnable, (state >> 5) & 1);
      dev_->SetRenderState(RenderState::kAlphaFunc, kCmpGreaterEqual);
      dev_->SetRenderState(RenderState::kAlphaRef, 100);
      dev_->SetRenderState(RenderState::kFogEnable, (state >> 4) & 1);
      float x = float(rnd(26)), y = float(rnd(18)), s = float(3 + rnd(6)),
            z = float(rnd(100)) / 100;
      uint32_t diffuse = (0x60u + rnd(0xA0)) << 24 | rnd(0x1000000);
      uint32_t fog = rnd(256) << 24;
      V v[4] = {{x, y, z, 1, diffuse, fog, 0, 0},
                {x + s, y, z, 1, diffuse, fog, 1, 0},
                {x, y + s, z, 1, diffuse, fog, 0, 1},
                {x + s, y + s, z, 1, diffuse, fog, 1, 1}};
      static const uint16_t kList[6] = {0, 1, 2, 2, 1, 3};
      switch (f / 6 % 3) {
        case 0:
          dev_->Draw(kPrimTriangleStrip, kFvfTl1, v, 4, nullptr, 0);
          break;
        case 1:
          dev_->Draw(kPrimTriangleList, kFvfTl1, v, 4, kList, 6);
          break;
        default: {
          V list[6] = {v[0], v[1], v[2], v[2], v[1], v[3]};
          dev_->Draw(kPrimTriangleList, kFvfTl1, list, 6, nullptr, 0);
        }
      }
    }
    dev_->EndScene();
    std::vector<uint32_t> px;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) px.push_back(Pixel(x, y));
    return std::make_pair(px, dev_->SubmittedDraws() - before);
  };
  auto [batched, batchedDraws] = frame(true);
  auto [single, singleDraws] = frame(false);
  EXPECT_EQ(singleDraws, 120u);
  EXPECT_LT(batchedDraws, 100u);
  int differ = 0;
  for (size_t i = 0; i < single.size(); ++i) differ += batched[i] != single[i];
  EXPECT_EQ(differ, 0);
  std::set<uint32_t> colours(single.begin(), single.end());
  EXPECT_GT(colours.size(), 30u);  // the scene is not empty or flat
  for (Surface* t : tex) t->Release();
}

// Of an indexed list, a triangle naming a vertex the draw does not have is dropped and so are
// corners short of a whole triangle; the draw's other triangles, and the draws batched after it,
// still show.
TEST_F(GlTest, TrianglesNamingMissingVerticesAreDropped) {
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  dev_->BeginScene();
  const uint32_t white = 0xFFFFFFFFu;
  // A square on 0..8 x 0..8: its upper-left half from the first triangle, the rest from the second.
  V v[4] = {{0, 0, 0, 1, white, 0, 0, 0},
            {8, 0, 0, 1, white, 0, 0, 0},
            {0, 8, 0, 1, white, 0, 0, 0},
            {8, 8, 0, 1, white, 0, 0, 0}};
  static const uint16_t kList[8] = {0, 1, 2, 2, 1, 4, 1, 3};
  dev_->Draw(kPrimTriangleList, kFvfTl1, v, 4, kList, 8);
  V w[4];
  for (int i = 0; i < 4; ++i) w[i] = v[i], w[i].x += 16;
  dev_->Draw(kPrimTriangleStrip, kFvfTl1, w, 4, nullptr, 0);
  dev_->EndScene();
  EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);  // first triangle
  EXPECT_EQ(Pixel(6, 6), 0u);         // the one naming vertex 4
  EXPECT_EQ(Pixel(17, 6), 0xFFFFFFu); // the next draw, whole
  EXPECT_EQ(Pixel(22, 6), 0xFFFFFFu);
}

// A red 2x2 texture on both stages, clamped on the first and bordered in black on the second,
// drawn on 8x4 quads whose u runs to 2: their right half lies outside the texture, where clamping
// repeats its edge.
class StageSamplingTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    uint32_t red[4] = {0xFC00, 0xFC00, 0xFC00, 0xFC00};
    texture = Texture(Format1555(), 2, 2, red);
    for (uint32_t s : {uint32_t(StageState::kAddressU), uint32_t(StageState::kAddressV)}) {
      dev_->SetTextureStageState(0, StageState(s), kAddressClamp);
      dev_->SetTextureStageState(1, StageState(s), kAddressBorder);
    }
    dev_->SetTextureStageState(1, StageState::kBorderColor, 0u);
    dev_->SetTexture(1, texture);
  }
  void WideQuad(float y) {
    V v[4] = {{0, y, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
              {8, y, 0.5f, 1, 0xFFFFFFFFu, 0, 2, 0},
              {0, y + 4, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1},
              {8, y + 4, 0.5f, 1, 0xFFFFFFFFu, 0, 2, 1}};
    dev_->Draw(kPrimTriangleStrip, kFvfTl1, v, 4, nullptr, 0);
  }
  Surface* texture = nullptr;
};

// A texture left on a stage the program does not reach is no part of the draw: it neither gives
// its sampling to the same texture on the stage that samples it, nor splits the batch.
TEST_F(StageSamplingTest, TextureOnAnUnreachedStageDoesNotAffectTheDraw) {
  dev_->SetTextureStageState(1, StageState::kColorOp, kTopDisable);
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  dev_->BeginScene();
  uint64_t before = dev_->SubmittedDraws();
  WideQuad(0);
  dev_->SetTexture(1, nullptr);
  WideQuad(8);
  dev_->EndScene();
  EXPECT_EQ(Pixel(6, 2), 0xFF0000u);
  EXPECT_EQ(Pixel(6, 10), 0xFF0000u);
  EXPECT_EQ(dev_->SubmittedDraws() - before, 1u);
}

// The texture sampled by both stages: each samples it with its own addressing.
TEST_F(StageSamplingTest, OneTextureOnTwoStagesKeepsEachStagesSampling) {
  dev_->SetTextureStageState(1, StageState::kColorOp, kTopAdd);
  dev_->SetTextureStageState(1, StageState::kColorArg1, kTaTexture);
  dev_->SetTextureStageState(1, StageState::kColorArg2, kTaCurrent);
  dev_->SetTextureStageState(1, StageState::kAlphaOp, kTopDisable);
  for (int round = 0; round < 2; ++round) {  // the second with the sampling already in place
    dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
    WideQuad(0);
    EXPECT_EQ(Pixel(1, 2), 0xFF0000u) << round;
    EXPECT_EQ(Pixel(6, 2), 0xFF0000u) << round;  // clamped red plus black border
  }
  // The texture alone on stage 0 afterwards still clamps.
  dev_->SetTexture(1, nullptr);
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  WideQuad(0);
  EXPECT_EQ(Pixel(6, 2), 0xFF0000u);
}

// A texture changed between two draws of one state: the first draw still shows the old texels.
// A read-back of the target issues what was gathered so far.
TEST_F(GlTest, TextureChangedWithinABatchKeepsEachDrawsTexels) {
  dev_->SetTextureStageState(0, StageState::kMagFilter, kFilterPoint);
  uint32_t red[1] = {0xFC00};
  Surface* t = Texture(Format1555(), 1, 1, red);
  dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
  dev_->BeginScene();
  Quad(0, 0, 4, 4, 0xFFFFFFFFu);
  LockedRect lr;
  ASSERT_EQ(t->Lock(nullptr, kLockWriteOnly, &lr), 0);
  WritePixelValue(lr.bits, 2, 0x83E0);  // green
  t->Unlock();
  Quad(4, 0, 8, 4, 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(5, 1), 0x00FF00u);
  dev_->EndScene();
}

// A presented frame that repeats the last one exactly is shown without being drawn again; a
// frame that differs in a vertex, or whose texture changed, is drawn.
TEST_F(GlTest, RepeatedFramesAreNotDrawnAgain) {
  dev_->SetTextureStageState(0, StageState::kMagFilter, kFilterPoint);
  uint32_t red[1] = {0xFC00};
  Surface* t = Texture(Format1555(), 1, 1, red);
  auto frame = [&](float x) {
    dev_->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
    dev_->BeginScene();
    Quad(x, 0, x + 4, 4, 0xFFFFFFFFu);
    dev_->EndScene();
    EXPECT_EQ(dev_->Present(nullptr, false), 0);
  };
  struct Step {
    float x;
    bool changeTexture;
    bool repeated;
    uint32_t at1, at5;  // pixels (1, 1) and (5, 1) afterwards
  } steps[] = {
      // The first frame after the device's set-up is drawn; the next one is the reference.
      {0, false, false, 0xFF0000u, 0},
      {0, false, false, 0xFF0000u, 0},
      {0, false, true, 0xFF0000u, 0},
      {0, false, true, 0xFF0000u, 0},
      {4, false, false, 0, 0xFF0000u},
      {4, true, false, 0, 0x00FF00u},
      // A frame that re-uploaded a texture is no reference: the one after it is drawn.
      {4, false, false, 0, 0x00FF00u},
      {4, false, true, 0, 0x00FF00u},
  };
  for (const Step& step : steps) {
    if (step.changeTexture) {
      LockedRect lr;
      ASSERT_EQ(t->Lock(nullptr, kLockWriteOnly, &lr), 0);
      WritePixelValue(lr.bits, 2, 0x83E0);  // green
      t->Unlock();
    }
    uint64_t repeats = dev_->RepeatedFrames(), draws = dev_->SubmittedDraws();
    frame(step.x);
    EXPECT_EQ(dev_->RepeatedFrames() - repeats, step.repeated ? 1u : 0u) << step.x;
    EXPECT_EQ(dev_->SubmittedDraws() == draws, step.repeated) << step.x;
    EXPECT_EQ(Pixel(1, 1), step.at1) << step.x;
    EXPECT_EQ(Pixel(5, 1), step.at5) << step.x;
  }
}

}  // namespace
