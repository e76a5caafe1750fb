// One frame of the world scene: the generated 200 x 200 map with 300 models (every model loaded
// and binned), seen from the map viewer's camera, drawn through the view and the renderer on the
// OpenGL device, beside a bare OpenGL program drawing the same recorded faces with the same states
// (one GL draw per recorded draw, and one per run of equal states). "Time" is wall time per frame,
// "CPU" the main thread's. Run by hand (Mesa's software renderer when no GPU), interleaved:
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_world_frame \
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench_support/bare_replay.h"
#include "core/archive_set.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/map_generator.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/fs.h"
#include "world/view.h"
#include "world/world.h"
#include "world/world_name_mode.h"

namespace {

namespace stdfs = std::filesystem;

constexpr int kW = 1024, kH = 768;

struct WorldFrame {
  stdfs::path root;
  void* window = nullptr;
  void* bareWindow = nullptr;
  WorldNameMode mode{"gen.rsw"};
  std::unique_ptr<World> world;
  std::unique_ptr<View> view;
  std::unique_ptr<plat::testing::BareGlReplayer> bare;
  std::vector<plat::testing::GpuDraw> recorded;
  uint64_t deviceDraws = 0;
  bool ok = false;

  WorldFrame() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    InitTrigTables();
    root = stdfs::temp_directory_path() / "qf-bench-world-frame";
    stdfs::remove_all(root);
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 200;
    desc.models = 300;
    datakit::ModelSamples::Write((root / "data").string(), datakit::MapGenerator::Files(desc));
    plat::fs::SetRoot(root.string());
    GetArchiveSet().Clear();
    window = plat::gpu::OpenOffscreenWindow(kW, kH);
    bareWindow = plat::gpu::OpenOffscreenWindow(kW, kH);
    DisplayModeDesc dm{kW, kH, 32, 60};
    if (!window || !bareWindow ||
        g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &dm, DEVF_BACKBUFFER | 4))
      return;
    g_renderer = g_3dDevice.CreateRenderer();
    g_renderer->m_backgroundColor = 0xFF6080A0u;
    world = std::make_unique<World>();
    world->m_mode = &mode;
    world->m_hooks.progress = [](int) {};
    world->m_hooks.makePlayer = [] { return new LocalPlayer(); };
    if (!world->Load()) return;
    world->WaitModelThread();
    world->m_numNewModels.store(int32_t(world->m_models.size()) - world->BinnedModelCount());
    world->Update();
    view = std::make_unique<View>();
    view->m_world = world.get();
    view->Reset();
    view->m_distance = view->m_targetDistance = 180;
    for (int tick = 0; tick < 60; ++tick) {
      world->Update();
      view->Update();
    }
    // Record one frame's draws, with their states, for the bare program.
    recorded = qfbench::RecordFrame([this] { Frame(false); });
    bare = qfbench::MakeBareReplay(bareWindow, kW, kH, recorded);
    if (!bare) return;
    for (int i = 0; i < 2; ++i) {  // warm up: uploads, programs
      uint64_t before = g_3dDevice.GetDevice()->SubmittedDraws();
      Frame(true);
      deviceDraws = g_3dDevice.GetDevice()->SubmittedDraws() - before;
      bare->Frame(recorded);
      bare->FrameBatched();
    }
    ok = true;
  }

  void Frame(bool finish) {
    g_renderer->m_frameCount++;
    g_renderer->ClearBackground();
    view->Render();
    g_renderer->DrawScene();
    if (finish) g_3dDevice.GetDevice()->Finish();
  }
};

WorldFrame& Scene() {
  static WorldFrame scene;
  return scene;
}

void Counters(benchmark::State& state, const WorldFrame& s, double glDraws) {
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = double(s.recorded.size());
  state.counters["gl_draws"] = glDraws;
}

void BM_WorldFrameRenderer(benchmark::State& state) {
  WorldFrame& s = Scene();
  if (!s.ok) return state.SkipWithError("no OpenGL device or no map");
  for (auto _ : state) s.Frame(true);
  Counters(state, s, double(s.deviceDraws));
}

void BM_WorldFrameBareGl(benchmark::State& state) {
  WorldFrame& s = Scene();
  if (!s.ok) return state.SkipWithError("no OpenGL device or no map");
  for (auto _ : state) s.bare->Frame(s.recorded);
  Counters(state, s, double(s.recorded.size()));
}

void BM_WorldFrameBareGlBatched(benchmark::State& state) {
  WorldFrame& s = Scene();
  if (!s.ok) return state.SkipWithError("no OpenGL device or no map");
  for (auto _ : state) s.bare->FrameBatched();
  Counters(state, s, double(s.bare->BatchCount()));
}

BENCHMARK(BM_WorldFrameRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrameBareGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrameBareGlBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
