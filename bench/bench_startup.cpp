// Start-up to the first presented frame, each in a fresh process: the client's drawing start-up
// (window, 3D device with its texel-offset calibration and its fragment programs, renderer, one
// frame drawn and presented) beside a bare SDL + OpenGL program that makes a window and a context
// and presents one cleared frame. The client runs warm (its calibration remembered in the
// settings, as from the second start on) and cold (an empty settings store: calibrated). The
// program runs itself once per measurement, alternating the three after one warm-up run of each
// (which fills Mesa's shader cache and the settings), and prints the medians of wall time and of
// the children's CPU time. Run by hand (Mesa's software renderer when no GPU):
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_startup [runs]
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/testing/bare_gl_replayer.h"

namespace {

constexpr int kW = 1024, kH = 768;

int ClientFirstFrame(bool cold) {
  plat::SettingsStore empty;
  if (cold) plat::UseSettingsStore(&empty);
  void* window = plat::gpu::OpenOffscreenWindow(kW, kH);
  DisplayModeDesc mode{kW, kH, 32, 60};
  if (!window ||
      g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) != 0)
    return 1;
  CRenderer* renderer = g_3dDevice.CreateRenderer();
  if (!renderer) return 1;
  g_renderer = renderer;
  g_3dDevice.Clear(0);
  renderer->DrawScene();
  return g_3dDevice.ShowFrame(false) == 0 ? 0 : 1;
}

double ChildCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (argc > 1 && std::strcmp(argv[1], "--child=bare") == 0)
    return plat::testing::BareGlFirstFrame(kW, kH) ? 0 : 1;
  if (argc > 1 && std::strcmp(argv[1], "--child=client") == 0) return ClientFirstFrame(false);
  if (argc > 1 && std::strcmp(argv[1], "--child=cold") == 0) return ClientFirstFrame(true);
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string self = "/proc/self/exe";
  const char* kinds[3] = {"bare", "client", "cold"};
  std::vector<double> wall[3], cpu[3];
  for (int i = -1; i < runs; ++i) {
    for (int k = 0; k < 3; ++k) {
      double cpu0 = ChildCpuMs();
      auto t0 = std::chrono::steady_clock::now();
      int code = -1;
      bool ok =
          plat::proc::Run(self, {std::string("--child=") + kinds[k]}, true, &code) && code == 0;
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (!ok) {
        std::fprintf(stderr, "bench_startup: the %s run failed\n", kinds[k]);
        return 1;
      }
      if (i < 0) continue;  // warm-up
      wall[k].push_back(ms);
      cpu[k].push_back(ChildCpuMs() - cpu0);
    }
  }
  double wb = Median(wall[0]), wc = Median(wall[1]), wcold = Median(wall[2]);
  std::printf("start-up to the first presented frame, medians of %d alternating runs\n", runs);
  std::printf("  bare SDL+OpenGL:          %7.1f ms wall %7.1f ms CPU\n", wb, Median(cpu[0]));
  std::printf("  client, calibration kept: %7.1f ms wall %7.1f ms CPU  (%.2fx)\n", wc,
              Median(cpu[1]), wc / wb);
  std::printf("  client, calibrated:       %7.1f ms wall %7.1f ms CPU  (%.2fx)\n", wcold,
              Median(cpu[2]), wcold / wb);
  return 0;
}
