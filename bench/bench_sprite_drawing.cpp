// Cost of queueing one frame of sprite actors: 1000 objects of three layers each drawn through
// GameObject::RenderSprite (projection, depths, colours, texture look-up, face fill), side by side
// with the natural limit, the same 3000 precomputed faces sent straight to CRenderer::AddFace.
// Both run on the recording device (no GPU work), so the ratio is the sprite code's own cost.
//   build/bench/bench_sprite_drawing
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "actor/game_object.h"
#include "core/archive_set.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/fs.h"
#include "platform/testing/recording_gpu.h"
#include "session/session.h"
#include "world/view.h"

namespace {

constexpr int kActors = 1000;

struct SpriteScene {
  std::filesystem::path root;
  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;
  CRenderer* renderer = nullptr;
  std::vector<std::unique_ptr<GameObject>> actors;
  matrix view = g_identityMatrix;

  SpriteScene() {
    InitTrigTables();
    root = std::filesystem::temp_directory_path() / "qf-bench-sprites";
    std::filesystem::remove_all(root);
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      const auto p = root / "data" / name;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               std::streamsize(bytes.size()));
    };
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) write(f.path, f.bytes);
    g_session.FillClassNames();  // the default sprite every object starts with
    datakit::ActDesc act;
    datakit::ActFrameDesc frame;
    frame.layers = {datakit::KitLayer(-12, -40, 24, 40), datakit::KitLayer(-9, -52, 18, 16, 1),
                    datakit::KitLayer(2, -30, 8, 30, 2, true, 200)};
    act.actions.assign(8, {frame});
    write("sprite/bench/three.act", datakit::SpriteWriter::Act(act));
    write("sprite/bench/three.spr",
          datakit::SpriteWriter::Spr(datakit::KitSprite({{24, 40}, {18, 16}, {8, 30}})));
    plat::fs::SetRoot(root.string());
    GetArchiveSet().Clear();
    g_readFolder = true;

    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 1024;
    config.displayHeight = config.clientHeight = 768;
    gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{1024, 768, 32, 60};
    if (g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4))
      return;
    gpu->Device()->recording = false;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    g_spriteSlope = 0.002f;
    view.m43 = 300;
    for (int i = 0; i < kActors; ++i) {
      auto o = std::make_unique<GameObject>();
      o->SetSprRes("bench/three.spr");
      o->SetActRes("bench/three.act");
      o->m_pos = {float(i % 40 - 20) * 6.0f, 0, float(i / 40) * 4.0f};
      actors.push_back(std::move(o));
    }
  }
  ~SpriteScene() {
    actors.clear();
    GetResourceManager()->UnloadAll();
    if (renderer) g_3dDevice.DestroyRenderer(renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    gpu.reset();
    std::filesystem::remove_all(root);
  }
};

SpriteScene& Scene() {
  static SpriteScene scene;
  return scene;
}

void BM_RenderSprite1000Actors(benchmark::State& state) {
  SpriteScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  for (auto _ : state) {
    s.renderer->ResetLists();
    for (auto& a : s.actors) a->RenderSprite(s.view, false);
    benchmark::DoNotOptimize(s.renderer->m_transZWriteList.data());
  }
  state.SetItemsProcessed(state.iterations() * kActors * 3);
}
BENCHMARK(BM_RenderSprite1000Actors)->Unit(benchmark::kMicrosecond);

void BM_AddPrecomputedFaces(benchmark::State& state) {
  SpriteScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  // One frame's faces as RenderSprite fills them, copied once.
  s.renderer->ResetLists();
  for (auto& a : s.actors) a->RenderSprite(s.view, false);
  std::vector<std::pair<CRenderFace, uint32_t>> faces;
  for (const auto& [k, f] : s.renderer->m_transZWriteList) faces.emplace_back(*f, 257u);
  for (const auto& [k, f] : s.renderer->m_transList) faces.emplace_back(*f, 1u);
  for (auto _ : state) {
    s.renderer->ResetLists();
    for (auto& [face, flags] : faces) {
      CRenderFace* f = s.renderer->NewQuadFace(face.m_tex);
      std::copy(face.m_inlineVerts, face.m_inlineVerts + 4, f->m_inlineVerts);
      f->m_srcBlend = face.m_srcBlend;
      f->m_destBlend = face.m_destBlend;
      s.renderer->AddFace(f, flags);
    }
    benchmark::DoNotOptimize(s.renderer->m_transZWriteList.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(faces.size()));
}
BENCHMARK(BM_AddPrecomputedFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
