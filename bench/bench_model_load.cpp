// Model loading speed: the 300 models of a generated map (one to four nodes of 20 to 200 faces
// each) loaded through the resource manager, against reading the same files' bytes alone through
// the file layer (the limit: what is left is parsing, normals and the texture look-ups). The two
// sample textures are held, as a map's shared textures would be.
// Where the ratio (about 4x) comes from: parsing the nodes, the normals (the largest item), the
// faces sorted by texture and the allocations for each node; the limit only reads the bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "datakit/model_samples.h"
#include "engine/3d_device.h"
#include "engine/formats/rsm_res.h"
#include "engine/formats/rsw_res.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "platform/fs.h"
#include "platform/testing/recording_gpu.h"

namespace {

namespace stdfs = std::filesystem;

struct ModelMap {
  stdfs::path root;
  std::vector<std::string> models;  // the world file's model names, under "model\"
  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;
  std::vector<CTexture*> held;

  ModelMap() {
    root = stdfs::temp_directory_path() / "qf-bench-models";
    stdfs::remove_all(root);
    auto files = datakit::ModelSamples::Files();
    auto map = datakit::ModelSamples::GeneratedMap(300);
    files.insert(files.end(), map.begin(), map.end());
    datakit::ModelSamples::Write((root / "data").string(), files);
    plat::fs::SetRoot(root.string());
    GetArchiveSet().Clear();

    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 64;
    config.displayHeight = config.clientHeight = 48;
    gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{64, 48, 32, 60};
    g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4);
    gpu->Device()->recording = false;
    for (const char* t : {"sample\\wall.bmp", "sample\\roof.bmp"}) {
      held.push_back(g_textureCache.GetTexture(t, true));
      held.back()->AddRef();
    }

    auto* world = dynamic_cast<C3dWorldRes*>(GetResourceManager()->GetRes("bench.rsw"));
    for (const WorldModelInfo& m : world->m_models) models.push_back(m.m_fileName);
  }
};

ModelMap& Map() {
  static ModelMap map;
  return map;
}

void BM_LoadMapModels(benchmark::State& state) {
  ModelMap& map = Map();
  size_t faces = 0;
  for (auto _ : state) {
    for (const std::string& name : map.models) {
      auto* model = dynamic_cast<CRsmRes*>(GetResourceManager()->GetRes(name.c_str()));
      faces += model->m_nodes[0]->m_mesh->m_face.size();
    }
    state.PauseTiming();
    GetResourceManager()->UnloadUnusedOfType("rsm");
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(faces);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(map.models.size()));
}

void BM_ReadModelBytesOnly(benchmark::State& state) {
  ModelMap& map = Map();
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : map.models) {
      File f;
      f.Open(("model\\" + name).c_str(), File::kModeRead);
      bytes += f.GetSize();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(map.models.size()));
}

BENCHMARK(BM_LoadMapModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelBytesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
