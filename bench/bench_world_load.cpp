// Map loading speed: World::Load of a generated 200 x 200 map with 300 placed models, until the
// loading thread has made the last far model, against reading the same files' bytes alone through
// the file layer (the limit: what is left is parsing, the ground's lighting and atlas, the models'
// building and lighting, and the binning). Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "datakit/map_generator.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/fs.h"
#include "platform/testing/recording_gpu.h"
#include "world/world.h"
#include "world/world_name_mode.h"

namespace {

namespace stdfs = std::filesystem;

struct GeneratedMap {
  stdfs::path root;
  std::vector<std::string> files;  // data names of every file the load reads
  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;

  GeneratedMap() {
    InitTrigTables();
    root = stdfs::temp_directory_path() / "qf-bench-world";
    stdfs::remove_all(root);
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 200;
    desc.models = 300;
    auto all = datakit::MapGenerator::Files(desc);
    datakit::ModelSamples::Write((root / "data").string(), all);
    for (const auto& f : all) {
      std::string name = f.name;
      for (char& c : name)
        if (c == '/') c = '\\';
      files.push_back(name);
    }
    plat::fs::SetRoot(root.string());
    GetArchiveSet().Clear();
    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 64;
    config.displayHeight = config.clientHeight = 48;
    gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{64, 48, 32, 60};
    g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4);
    gpu->Device()->recording = false;
    g_renderer = g_3dDevice.CreateRenderer();
  }
};

GeneratedMap& Map() {
  static GeneratedMap map;
  return map;
}

void BM_WorldLoadUntilTheThreadEnds(benchmark::State& state) {
  Map();
  WorldNameMode mode("gen.rsw");
  size_t models = 0;
  for (auto _ : state) {
    World world;
    world.m_mode = &mode;
    world.m_hooks.progress = [](int) {};
    world.Load();
    world.WaitModelThread();
    models += world.m_models.size();
    state.PauseTiming();
    world.Unload();
    // Resources first: they give their textures back to the cache.
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(models);
}

void BM_ReadTheSameFilesOnly(benchmark::State& state) {
  GeneratedMap& map = Map();
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : map.files) {
      File f;
      if (f.Open(name.c_str(), File::kModeRead)) bytes += f.GetSize();
    }
  }
  benchmark::DoNotOptimize(bytes);
}

BENCHMARK(BM_WorldLoadUntilTheThreadEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTheSameFilesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
