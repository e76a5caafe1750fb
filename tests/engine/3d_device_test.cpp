// C3dDevice on the recording device: creation paths and their result codes, z-format choice,
// fixed states, pixel kinds, palette conversion, texture size rounding, calibration scoring and
// the surface choice.
#include "engine/3d_device.h"

#include <gtest/gtest.h>

#include "core/device_settings.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/surface.h"
#include "engine/texture.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "support/gl_scene.h"
#include "support/message_box_script.h"
#include "support/recording_device_fixture.h"

namespace {

using namespace plat::gpu;

class DeviceTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {}  // each test starts the device it needs
  void TearDown() override {
    if (gpu_) Stop();
  }
};

TEST(C3dDeviceStatic, ConvertPaletteKeysNearMagenta) {
  const uint8_t pal[] = {255, 0, 255, 9, 254, 3, 254,  0,    253,  0,
                         255, 0, 255, 4, 255, 0, 0x80, 0x40, 0x08, 0};
  uint16_t out[5];
  C3dDevice::ConvertPalette(out, pal, 5);
  EXPECT_EQ(out[0], 0x0421);
  EXPECT_EQ(out[1], 0x0421);
  EXPECT_EQ(out[2], 0x8000 | (31 << 10) | 31);  // red 253: not the key
  EXPECT_EQ(out[3], 0x8000 | (31 << 10) | 31);  // green 4: not the key
  EXPECT_EQ(out[4], 0x8000 | (16 << 10) | (8 << 5) | 1);
}

TEST(C3dDeviceStatic, AdjustTextureSize) {
  struct Case {
    int w, h, minW, minH, maxW, maxH, aspect, ew, eh;
  } cases[] = {
      {300, 20, 1, 1, 256, 256, 8, 256, 32},     {0, 0, 1, 1, 256, 256, 0, 1, 1},
      {3, 5, 8, 8, 256, 256, 0, 8, 8},           {1024, 2, 1, 1, 2048, 2048, 4, 1024, 256},
      {2, 1024, 1, 1, 2048, 2048, 4, 256, 1024}, {129, 64, 1, 1, 2048, 2048, 0, 256, 64},
  };
  C3dDevice d;
  for (const Case& c : cases) {
    d.SetTextureLimits(c.minW, c.minH, c.maxW, c.maxH, c.aspect);
    int w = c.w, h = c.h;
    d.AdjustTextureSize(&w, &h);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST_F(DeviceTest, ZFormatChoicePrefersSixteenBitsElseTheLast) {
  struct Case {
    std::vector<PixelFormat> formats;
    int32_t result;
    uint32_t bits;
  } cases[] = {
      {{FormatZ(24), FormatZ(16), FormatZ(32)}, 0, 16},
      {{FormatZ(24), FormatZ(32)}, 0, 32},
      {{FormatZ(16, true), FormatZ(24)}, 0, 24},
      {{FormatZ(16, true)}, DEVERR_ZBUFFER, 0},
  };
  for (const Case& c : cases) {
    DeviceConfig cfg = Config();
    cfg.zFormats = c.formats;
    gpu_ = std::make_unique<plat::testing::ScopedRecordingGpu>(cfg);
    DisplayModeDesc mode{64, 48, 32, 60};
    int32_t r = g_3dDevice.Init(&window_, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER);
    EXPECT_EQ(r, c.result);
    if (r == 0) {
      EXPECT_EQ(g_3dDevice.GetZFormat().bits, c.bits);
      ASSERT_NE(g_3dDevice.GetZBuffer(), nullptr);
      EXPECT_EQ(g_3dDevice.GetZBuffer()->Caps() & kCapsVideoMemory, uint32_t(kCapsVideoMemory));
      EXPECT_EQ(g_3dDevice.Release(), 0);
    } else {
      EXPECT_EQ(g_3dDevice.GetDevice(), nullptr);  // a failed Init leaves the device released
    }
    gpu_.reset();
  }
}

TEST_F(DeviceTest, ZBufferlessDevicesGetNoZBufferAndStillStart) {
  DeviceConfig cfg = Config();
  cfg.caps.rasterCaps |= kRasterZBufferlessHsr;
  Start(cfg);
  EXPECT_EQ(g_3dDevice.GetZBuffer(), nullptr);
  EXPECT_NE(renderer_, nullptr);
}

TEST_F(DeviceTest, InvalidArgumentsAndFixedStates) {
  gpu_ = std::make_unique<plat::testing::ScopedRecordingGpu>(Config());
  DisplayModeDesc mode{64, 48, 32, 60};
  EXPECT_EQ(g_3dDevice.Init(nullptr, nullptr, &IID_IDirect3DHALDevice, &mode, 6), kErrInvalidArg);
  EXPECT_EQ(g_3dDevice.Init(&window_, nullptr, nullptr, &mode, 6), kErrInvalidArg);
  EXPECT_EQ(g_3dDevice.Init(&window_, nullptr, &IID_IDirect3DHALDevice, nullptr, 7),
            kErrInvalidArg);
  gpu_.reset();
  Start(Config());
  const StateBlock& s = dev_->State();
  // Fixed states from Init (calibration and flushes have not touched these).
  EXPECT_EQ(s.render[uint32_t(RenderState::kColorKeyEnable)], 1u);
  EXPECT_EQ(s.render[uint32_t(RenderState::kZFunc)], kCmpLessEqual);
  EXPECT_EQ(s.render[uint32_t(RenderState::kAlphaFunc)], kCmpGreaterEqual);
  EXPECT_EQ(s.stages[0].values[uint32_t(StageState::kAddressU)], kAddressClamp);
  EXPECT_EQ(s.stages[0].values[uint32_t(StageState::kAddressV)], kAddressClamp);
  EXPECT_EQ(s.stages[1].values[uint32_t(StageState::kAddressU)], kAddressBorder);
  EXPECT_EQ(s.stages[1].values[uint32_t(StageState::kBorderColor)], 0xFF000000u);
  EXPECT_EQ(s.stages[1].values[uint32_t(StageState::kColorOp)], kTopModulateAlphaAddColor);
  EXPECT_EQ(s.stages[2].values[uint32_t(StageState::kAlphaOp)], kTopDisable);
  // The software device keeps its z-buffer in system memory.
  EXPECT_TRUE(g_canMultiTextureLightmap);
  EXPECT_EQ(renderer_->m_clipRight, 64 + 640);
  EXPECT_EQ(renderer_->m_clipTop, -480);
}

TEST_F(DeviceTest, FullScreenWithAFlipChain) {
  DeviceConfig cfg = Config();
  cfg.displayWidth = 80;
  cfg.displayHeight = 60;
  cfg.displayBits = 16;
  Start(cfg, DEVF_FULLSCREEN | DEVF_BACKBUFFER | 4);
  EXPECT_TRUE(g_3dDevice.IsFullscreen());
  EXPECT_EQ(g_3dDevice.GetWidth(), 80);
  ASSERT_NE(g_3dDevice.GetBackBuffer(), nullptr);
  EXPECT_EQ(g_3dDevice.GetRenderTarget(), g_3dDevice.GetBackBuffer());
  EXPECT_EQ(renderer_->GetPixelFormat(), 2);  // 16 bits: 5-6-5
  EXPECT_EQ(g_3dDevice.ShowFrame(true), 0);
  EXPECT_EQ(dev_->log.back(), "PRESENT 1");
  // Stop() checks that Release returns 0: the back buffer goes with the flip chain.
}

// In a window the wait for the display's blank is the clock's: it ends within one blank of a
// 60 Hz display even where the display's own wait would not (a covered window).
TEST_F(DeviceTest, AWindowWaitsForTheBlankByTheClock) {
  Start(Config());
  ASSERT_FALSE(g_3dDevice.IsFullscreen());
  plat::testing::FakeClock clock(1000);
  EXPECT_EQ(g_3dDevice.ShowFrame(true), 0);
  EXPECT_EQ(dev_->log.back(), "PRESENT 0");
  EXPECT_GT(clock.TimeMs(), 1000u);
  EXPECT_LE(clock.TimeMs(), 1017u);
  EXPECT_EQ(clock.TimeMs() % 17, 0u);
}

TEST_F(DeviceTest, PixelKindsFromTheScreenFormat) {
  struct Case {
    PixelFormat format;
    int kind;
    const char* message;
  } cases[] = {
      {Format565(), 2, nullptr},
      {Format1555(), 3, nullptr},
      {PixelFormat{kPfRgb, 16, 0x001F, 0x07E0, 0xF800, 0}, 2, "BGR 565 MODE. NOT SUPPORTED"},
      {FormatXrgb8888(), 4, nullptr},
      {PixelFormat{kPfRgb, 16, 0x0F00, 0x00F0, 0x000F, 0}, -1, "NOT SUPPORTED MODE"},
  };
  for (const Case& c : cases) {
    DeviceConfig cfg = Config();
    cfg.displayBits = 16;
    cfg.screenFormat16 = c.format;
    if (c.format.bits == 32) cfg.displayBits = 32;
    qftest::MessageBoxScript boxes;
    if (c.message) boxes.Expect(c.message);
    Start(cfg);
    EXPECT_EQ(renderer_->GetPixelFormat(), c.kind);
    EXPECT_TRUE(boxes.AllSeen());
    Stop();
  }
  gpu_.reset();
}

TEST_F(DeviceTest, CalibrationFallsBackToHalfTexelWhenNothingQualifies) {
  g_texelOffsetU = g_texelOffsetV = 0.1f;
  Start(Config());
  // The recording device rasterises nothing, so every cell reads black.
  EXPECT_EQ(g_3dDevice.GetCalibrationScore(), -1024);
  EXPECT_EQ(g_texelOffsetU, 0.5f);
  EXPECT_EQ(g_texelOffsetV, 0.5f);
  // A failed scene start stops the calibration and keeps the offsets.
  Stop();
  g_texelOffsetU = 0.25f;
  gpu_ = std::make_unique<plat::testing::ScopedRecordingGpu>(Config());
  DisplayModeDesc mode{64, 48, 32, 60};
  ASSERT_EQ(g_3dDevice.Init(&window_, nullptr, &IID_IDirect3DHALDevice, &mode, 6), 0);
  dev_ = gpu_->Device();
  dev_->failBeginScene = true;
  renderer_ = g_3dDevice.CreateRenderer();
  EXPECT_EQ(g_texelOffsetU, 0.25f);
  g_texelOffsetU = g_texelOffsetV = 0.5f;
}

TEST(C3dDeviceStatic, CalibrationScoringPicksTheSharpestCell) {
  ScreenFormat f;
  f.Set(FormatXrgb8888());
  // Three cells side by side (12x4 pixels, 32-bit).
  const int pitch = 12 * 4;
  std::vector<uint8_t> img(size_t(pitch) * 4, 0);
  auto put = [&](int x, int y, uint32_t v) {
    plat::gpu::WritePixelValue(&img[y * pitch + x * 4], 4, v);
  };
  for (int cell = 0; cell < 3; ++cell)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        bool white = (y < 2) == (x >= 2);
        uint32_t v = 0;
        if (cell == 0) v = white ? 0xF0F0F0 : 0x020202;  // 5760 > 5759 qualifies: 5760 - 48
        if (cell == 1) v = white ? 0xFFFFFF : 0x101010;  // 6120 - 384: black at the limit
        if (cell == 2) v = white ? 0xFFFFFF : 0x111111;  // black 408 > 384: refused
        put(cell * 4 + x, y, v);
      }
  int best = 0x8080, diff = -1024;
  C3dDevice::ScoreCalibrationPass(img.data(), pitch, 3, 100, 3, f, &best, &diff);
  EXPECT_EQ(best, 101);
  EXPECT_EQ(diff, 6120 - 384);
  // A later pass with an equal cell does not win the tie.
  C3dDevice::ScoreCalibrationPass(img.data() + 4 * 4, pitch, 1, 500, 1, f, &best, &diff);
  EXPECT_EQ(best, 101);
  // Nothing qualifying leaves the default.
  std::vector<uint8_t> dark(size_t(pitch) * 4, 0);
  best = 0x8080;
  diff = -1024;
  C3dDevice::ScoreCalibrationPass(dark.data(), pitch, 3, 0, 3, f, &best, &diff);
  EXPECT_EQ(best, 0x8080);
}

TEST_F(DeviceTest, CreateSurfaceChoosesTextureOrScreenSizedOffscreen) {
  DeviceConfig cfg = Config();
  cfg.caps.maxTextureWidth = cfg.caps.maxTextureHeight = 1024;
  Start(cfg);
  std::unique_ptr<CSurface> big(g_3dDevice.CreateSurface(2000, 100));
  ASSERT_NE(dynamic_cast<COffscreenSurface*>(big.get()), nullptr);
  EXPECT_EQ(big->m_width, 64);
  EXPECT_EQ(big->m_height, 48);
  std::unique_ptr<CSurface> small(g_3dDevice.CreateSurface(100, 20));
  auto* t = dynamic_cast<CTexture*>(small.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_format, TF_ARGB1555);
  EXPECT_EQ(t->m_surface->Width(), 128);
}

TEST_F(DeviceTest, ReleaseReportsSurfacesStillAlive) {
  Start(Config());
  CSurface* leaked = new CSurface(8, 8);
  g_3dDevice.DestroyRenderer(renderer_);
  renderer_ = nullptr;
  qftest::MessageBoxScript boxes;
  boxes.Expect(" : DDraw object is still referenced 1 times");
  EXPECT_EQ(g_3dDevice.Release(), DEVERR_REFERENCED);
  EXPECT_TRUE(boxes.AllSeen());
  delete leaked;  // the device was kept for it, so this is still safe
  gpu_.reset();
}

TEST_F(DeviceTest, SaveAndRestoreTheBackBuffer) {
  Start(Config());
  g_3dDevice.Clear(0xFF00FF00u);
  g_3dDevice.SaveBackBuffer();
  g_3dDevice.Clear(0xFF0000FFu);
  g_3dDevice.RestoreBackBuffer();
  Surface* t = g_3dDevice.GetRenderTarget();
  LockedRect lr;
  ASSERT_EQ(t->Lock(nullptr, kLockReadOnly, &lr), 0);
  EXPECT_EQ(ReadPixelValue(lr.bits + lr.pitch * 47 + 63 * 4, 4) & 0xFFFFFF, 0x00FF00u);
  t->Unlock();
  // Lost surfaces: frames fail until restored.
  dev_->SimulateLost();
  EXPECT_FALSE(renderer_->DrawScene());
  EXPECT_EQ(g_3dDevice.RestoreSurfaces(), 0);
  EXPECT_TRUE(renderer_->DrawScene());
}

TEST_F(DeviceTest, StartsFromTheStartUpSettings) {
  int saved[3] = {g_isLightMap, g_trilinearFilter, g_textureDivisor};
  gpu_ = std::make_unique<plat::testing::ScopedRecordingGpu>(Config());
  DeviceSettings s;
  s.width = 64;
  s.height = 48;
  s.bitsPerPixel = 16;
  s.lightMap = 0;
  s.trilinearFilter = 1;
  s.textureDivisor = 4;
  // A recording device needs no real window; any handle stands for it.
  EXPECT_EQ(InitDeviceFromSettings(nullptr, s, 6), kErrInvalidArg);
  EXPECT_EQ(g_textureDivisor, 4);
  EXPECT_EQ(g_isLightMap, 0);
  EXPECT_EQ(g_trilinearFilter, 1);
  g_isLightMap = saved[0];
  g_trilinearFilter = saved[1];
  g_textureDivisor = saved[2];
  gpu_.reset();
}

TEST(DeviceSettingsStep, SpriteModeSetsTheHalvingFlags) {
  struct Case {
    uint32_t mode;
    bool widthBefore, width, height;
  };
  const Case cases[] = {
      {0, false, true, true},  {1, false, false, true},
      {1, true, true, true},  // 1 leaves the width flag as it was
      {2, true, false, false}, {7, true, false, false},
  };
  int saved[3] = {g_isLightMap, g_trilinearFilter, g_textureDivisor};
  for (const Case& c : cases) {
    g_sprHalveWidth = c.widthBefore;
    g_sprHalveHeight = false;
    DeviceSettings s;
    s.spriteMode = c.mode;
    ApplyDeviceSettings(s);
    EXPECT_EQ(g_sprHalveWidth, c.width) << c.mode;
    EXPECT_EQ(g_sprHalveHeight, c.height) << c.mode;
  }
  g_sprHalveWidth = g_sprHalveHeight = false;
  g_isLightMap = saved[0];
  g_trilinearFilter = saved[1];
  g_textureDivisor = saved[2];
}

}  // namespace

// On OpenGL the calibration is remembered per driver and mode: a matching entry is taken as it
// stands (here one naming another candidate, which shows it was not measured again), an entry of
// another driver or mode, or a damaged one, makes the device measure again and replace it.
TEST(C3dDeviceCalibration, RememberedPerDriverAndMode) {
  plat::SettingsStore store;  // in memory
  plat::UseSettingsStore(&store);
  auto stored = [] {
    std::string v;
    if (auto key = plat::SettingsKey::Open(kRegistryBaseKey))
      key->QueryString("TEXELOFFSETCALIBRATION", v);
    return v;
  };
  auto put = [](const std::string& v) {
    if (auto key = plat::SettingsKey::Create(kRegistryBaseKey))
      key->SetString("TEXELOFFSETCALIBRATION", v);
  };
  std::string measured;
  {
    qftest::GlScene scene(64, 48);
    ASSERT_NE(scene.renderer(), nullptr);
    measured = stored();
  }
  ASSERT_FALSE(measured.empty());
  const size_t scoreAt = measured.rfind('|'), bestAt = measured.rfind('|', scoreAt - 1);
  const std::string key = measured.substr(0, bestAt), score = measured.substr(scoreAt);
  EXPECT_NE(key.find("|64x48|"), std::string::npos) << key;
  struct Case {
    std::string entry;
    bool recalled;
  } cases[] = {
      {key + "|" + std::to_string(0x4020) + score, true},
      {key + "x|" + std::to_string(0x4020) + score, false},  // another driver or mode
      {key + "|70000" + score, false},                       // no such candidate
      {key + "|" + std::to_string(0x4020) + "|12", false},   // a score that never wins
      {key + "|16416", false},                               // no score
  };
  for (const Case& c : cases) {
    put(c.entry);
    qftest::GlScene scene(64, 48);
    ASSERT_NE(scene.renderer(), nullptr);
    if (c.recalled) {
      EXPECT_EQ(g_texelOffsetU, float(0x20) / 256.f) << c.entry;
      EXPECT_EQ(g_texelOffsetV, float(0x40) / 256.f) << c.entry;
      EXPECT_EQ(stored(), c.entry);
    } else {
      EXPECT_NEAR(g_texelOffsetU, 0.5f, 0.1f) << c.entry;
      EXPECT_EQ(stored(), measured) << c.entry;
    }
  }
  plat::UseSettingsStore(nullptr);
}
