// A test fixture that starts the 3D device and the renderer on the recording drawing device
// (no GPU), with the calibration's thousands of draws left out of the record.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/testing/recording_gpu.h"

namespace qftest {

// The raw value of a surface's pixel at (x, y) in its own format, read back from its CPU copy.
uint32_t PixelAt(plat::gpu::Surface* s, int x, int y);

class RecordingDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(Config()); }
  void TearDown() override { Stop(); }

  // The configuration SetUp uses (tests override it for other caps, formats and sizes).
  virtual plat::gpu::DeviceConfig Config() const;
  void Start(const plat::gpu::DeviceConfig& config, uint32_t flags = DEVF_BACKBUFFER | 4);
  void Stop();

  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu_;
  plat::testing::RecordingGpu* dev_ = nullptr;
  CRenderer* renderer_ = nullptr;
  int window_ = 0;  // stands for the window handle
};

// The same device for a fixture that derives from another one: started by Up, stopped by Down.
struct RecordingDevice : RecordingDeviceTest {
  void TestBody() override {}
  void Up() { SetUp(); }
  void Down() { TearDown(); }
};

}  // namespace qftest
