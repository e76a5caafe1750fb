// Start-up to the first presented frame, each in a fresh process: the client's drawing start-up
// (window, 3D device with its texel-offset calibration and its fragment programs, renderer, one
// frame drawn and presented) beside a bare SDL + OpenGL program that makes a window and a context
// and presents one cleared frame. The client runs warm (its calibration remembered in the
// settings, as from the second start on) and cold (an empty settings store: calibrated). The
// program runs itself once per measurement, alternating the kinds after one warm-up run of each
// (which fills Mesa's shader cache and the settings), and prints the medians of wall time and of
// the children's CPU time.
//
// When the build folder holds the scripted client and the data kit, the whole client is timed
// too, from its exec to its first presented frame of the login screen (its script's "end" step
// ends the process there) in a demo folder without the intro movie: hot (its settings from an
// earlier start) and cold (a fresh settings folder, so the settings program runs and the device
// calibrates, and Mesa's shader cache off, so every fragment program is compiled; the bare
// window is timed with the cache off beside it). Run by hand (Mesa's software renderer when no
// GPU):
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_startup [runs]
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>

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

// Times one fresh process of the bench itself (`kind`) or of the scripted client in `game`.
struct Timed {
  double wallMs = 0, cpuMs = 0;
  bool ok = false;
};

Timed RunSelf(const std::string& kind, bool noShaderCache) {
  if (noShaderCache) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  double cpu0 = ChildCpuMs();
  auto t0 = std::chrono::steady_clock::now();
  int code = -1;
  Timed t;
  t.ok = plat::proc::Run("/proc/self/exe", {"--child=" + kind}, true, &code) && code == 0;
  t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  t.cpuMs = ChildCpuMs() - cpu0;
  if (noShaderCache) unsetenv("MESA_SHADER_CACHE_DISABLE");
  return t;
}

struct Game {
  std::string client, folder, script, hotConfig, coldConfig;
};

Timed RunGame(const Game& g, bool cold) {
  std::vector<std::string> env = {"QUILLFEN_AUDIO=null"};
  std::error_code ec;
  if (cold) {
    std::filesystem::remove_all(g.coldConfig, ec);
    std::filesystem::create_directories(g.coldConfig, ec);
    env.push_back("QUILLFEN_CONFIG_DIR=" + g.coldConfig);
    env.push_back("MESA_SHADER_CACHE_DISABLE=true");
  } else {
    env.push_back("QUILLFEN_CONFIG_DIR=" + g.hotConfig);
  }
  double cpu0 = ChildCpuMs();
  auto t0 = std::chrono::steady_clock::now();
  Timed t;
  auto child = plat::proc::ChildProcess::Start(g.client, {g.script}, g.folder, env,
                                               g.folder + "/../client.log");
  int code = -1;
  t.ok = child && child->Wait(60000, &code) && code == 0;
  t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  t.cpuMs = ChildCpuMs() - cpu0;
  return t;
}

// The demo folder (no movie) and the script for the whole-client runs; false when the build
// folder lacks the scripted client or the data kit.
bool PrepareGame(Game* g) {
  const std::string build = plat::proc::ExecutableDirectory() + "/..";
  g->client = build + "/quillfen-scripted-client";
  const std::string kit = build + "/quillfen-demo-data";
  std::error_code ec;
  if (!std::filesystem::exists(g->client, ec) || !std::filesystem::exists(kit, ec)) return false;
  char tmpl[] = "/tmp/bench_startup.XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  const std::string root = tmpl;
  g->folder = root + "/game";
  g->script = root + "/end.txt";
  g->hotConfig = root + "/hot";
  g->coldConfig = root + "/cold";
  std::ofstream(g->script) << "end\n";
  int code = -1;
  return plat::proc::Run(kit, {"--no-movie", g->folder}, true, &code) && code == 0;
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
  Game game;
  const bool whole = PrepareGame(&game);
  if (!whole) std::fprintf(stderr, "bench_startup: no scripted client or data kit beside the bench: the whole client is not timed\n");
  // bare, client kept, client calibrated, bare without shader cache, game hot, game cold
  const char* names[6] = {"bare SDL+OpenGL:         ", "client, calibration kept:",
                          "client, calibrated:      ", "bare, no shader cache:   ",
                          "whole client, hot:       ", "whole client, cold:      "};
  const int kinds = whole ? 6 : 3;
  std::vector<double> wall[6], cpu[6];
  for (int i = -1; i < runs; ++i) {
    for (int k = 0; k < kinds; ++k) {
      Timed t = k == 0   ? RunSelf("bare", false)
                : k == 1 ? RunSelf("client", false)
                : k == 2 ? RunSelf("cold", false)
                : k == 3 ? RunSelf("bare", true)
                         : RunGame(game, k == 5);
      if (!t.ok) {
        std::fprintf(stderr, "bench_startup: the run \"%s\" failed\n", names[k]);
        return 1;
      }
      if (i < 0) continue;  // warm-up
      wall[k].push_back(t.wallMs);
      cpu[k].push_back(t.cpuMs);
    }
  }
  std::printf("start-up to the first presented frame, medians of %d alternating runs\n", runs);
  for (int k = 0; k < kinds; ++k) {
    const int peer = k == 5 ? 3 : 0;
    std::printf("  %s %7.1f ms wall %7.1f ms CPU", names[k], Median(wall[k]), Median(cpu[k]));
    if (k != 0 && k != 3) std::printf("  (%.2fx)", Median(wall[k]) / Median(wall[peer]));
    std::printf("\n");
  }
  if (whole) std::filesystem::remove_all(std::filesystem::path(game.folder).parent_path());
  return 0;
}
