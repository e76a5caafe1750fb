// The recording-device fixture.
#include "support/recording_device_fixture.h"

namespace qftest {

// Runs the 3D device and renderer on a recording GPU for each test and reads single pixels back
// from surfaces. Start sets up the GPU, then the device, then the renderer, and Stop undoes them
// in reverse; the global renderer pointer follows the fixture's own.
uint32_t PixelAt(plat::gpu::Surface* s, int x, int y) {
  plat::gpu::LockedRect lr;
  if (s->Lock(nullptr, plat::gpu::kLockReadOnly, &lr) < 0) return 0xDEADBEEF;
  uint32_t v = plat::gpu::ReadPixelValue(
      lr.bits + size_t(y) * lr.pitch + size_t(x) * s->BytesPerPixel(), s->BytesPerPixel());
  s->Unlock();
  return v;
}

plat::gpu::DeviceConfig RecordingDeviceTest::Config() const {
  plat::gpu::DeviceConfig c;
  c.displayWidth = c.clientWidth = 64;
  c.displayHeight = c.clientHeight = 48;
  c.pitchPadding = 12;  // pitch != width x bytes, so pitch mistakes show
  return c;
}

void RecordingDeviceTest::Start(const plat::gpu::DeviceConfig& config, uint32_t flags) {
  gpu_ = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
  DisplayModeDesc mode{config.displayWidth, config.displayHeight, config.displayBits, 60};
  ASSERT_EQ(g_3dDevice.Init(&window_, nullptr, &IID_IDirect3DHALDevice, &mode, flags), 0);
  dev_ = gpu_->Device();
  // Recording is off while the renderer is created, and the log is cleared afterwards, so a test's
  // log starts empty.
  dev_->recording = false;
  renderer_ = g_3dDevice.CreateRenderer();
  g_renderer = renderer_;
  dev_->recording = true;
  dev_->ClearLog();
}

// The renderer goes before the device it came from, and the GPU goes last because both run on it.
void RecordingDeviceTest::Stop() {
  if (renderer_) g_3dDevice.DestroyRenderer(renderer_);
  renderer_ = nullptr;
  g_renderer = nullptr;
  EXPECT_EQ(g_3dDevice.Release(), 0);
  gpu_.reset();
  dev_ = nullptr;
}

}  // namespace qftest
