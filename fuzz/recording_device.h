// A 64 x 48 device and renderer on the recording GPU, started once per fuzz process, for targets
// that draw what they read. Message boxes answer OK, so a refused file never waits for a click.
#pragma once

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/message_box.h"
#include "platform/testing/recording_gpu.h"

inline bool StartRecordingDevice() {
  static bool started = [] {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    static plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 64;
    config.displayHeight = config.clientHeight = 48;
    static plat::testing::ScopedRecordingGpu gpu(config);
    static int window = 0;
    DisplayModeDesc mode{64, 48, config.displayBits, 60};
    if (g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4))
      return false;
    gpu.Device()->recording = false;  // no call log to grow across runs
    g_renderer = g_3dDevice.CreateRenderer();
    return true;
  }();
  return started;
}
