// Intro movie cost per frame: CVideoPlayer::ShowFrame of a 640x480 data-kit Bink movie into the
// recording device's back buffer (decode, convert into the locked surface, present), beside a bare
// libavformat + libavcodec decode of the same frames (the limit: nothing converted or shown).
// Run by hand: build/bench/bench_video
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "datakit/bink_writer.h"
#include "engine/3d_device.h"
#include "engine/video_player.h"
#include "platform/fs.h"
#include "platform/testing/recording_gpu.h"
#include "platform/testing/video_encode.h"

namespace {

constexpr int kFrames = 60;

std::vector<uint8_t> Movie640() {
  datakit::BinkMovieDesc d;
  d.width = 640;
  d.height = 480;
  d.frames = kFrames;
  d.fpsNum = 30;
  d.color = [](int f, int bx, int by) {
    return uint32_t((bx * 3 + f) & 0xFF) << 16 | uint32_t((by * 5) & 0xFF) << 8 | uint32_t(f * 4);
  };
  return datakit::WriteBinkMovie(d);
}

void BM_ShowFrame(benchmark::State& state, int bits) {
  auto bytes = Movie640();
  auto dir = std::filesystem::temp_directory_path() / "qf-bench-video";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / CVideoPlayer::kMovieName, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  plat::fs::SetRoot(dir.string());
  plat::gpu::DeviceConfig config;
  config.displayWidth = config.clientWidth = 640;
  config.displayHeight = config.clientHeight = 480;
  config.displayBits = bits;
  plat::testing::ScopedRecordingGpu gpu(config);
  int window = 0;
  DisplayModeDesc mode{640, 480, bits, 60};
  if (g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) != 0) {
    state.SkipWithError("no device");
    return;
  }
  gpu.Device()->recording = false;
  CVideoPlayer player;
  player.Open();
  for (auto _ : state) {
    if (!player.ShowFrame()) player.Open();
  }
  state.SetItemsProcessed(state.iterations());
  player.Close();
  g_3dDevice.Release();
  std::filesystem::remove_all(dir);
}

void BM_BareDecode(benchmark::State& state) {
  auto bytes = Movie640();
  int frames = 0;
  for (auto _ : state) {
    frames += plat::testing::DecodeAllFramesBare(bytes);
  }
  state.SetItemsProcessed(frames);  // items: frames, as for ShowFrame
}

BENCHMARK_CAPTURE(BM_ShowFrame, argb8888, 32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShowFrame, rgb565, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
