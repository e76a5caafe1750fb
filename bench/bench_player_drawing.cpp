// Cost of queueing one frame of dressed player characters: 300 characters of the kit's dressed
// set (body, head, three headgears, sword, glow, guard) in an attacking pose drawn through
// PlayerCharacter::RenderLayers (image-frame order, anchors, palettes, depths, face fill), side by
// side with the natural limit, the same precomputed faces sent straight to CRenderer::AddFace.
// Both run on the recording device (no GPU work), so the ratio is the layer code's own cost.
//   build/bench/bench_player_drawing
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "actor/player_character.h"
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

constexpr int kCharacters = 300;

struct PlayerScene {
  std::filesystem::path root;
  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;
  CRenderer* renderer = nullptr;
  std::vector<std::unique_ptr<PlayerCharacter>> characters;
  matrix view = g_identityMatrix;

  PlayerScene() {
    InitTrigTables();
    root = std::filesystem::temp_directory_path() / "qf-bench-players";
    std::filesystem::remove_all(root);
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) {
      const auto p = root / "data" / f.path;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary)
          .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
    }
    g_session.FillClassNames();
    g_session.FillJobResourceNames();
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
    for (int i = 0; i < kCharacters; ++i) {
      auto pc = std::make_unique<PlayerCharacter>();
      PlayerAppearance look;
      look.job = 1;
      look.sex = i % 2;
      look.head = 2;
      look.weapon = 2;
      look.headgearBottom = 1;
      look.headgearTop = 20;
      look.headgearMid = 17;
      look.shield = 1;
      look.headPalette = look.sex;  // the male hair palette 1
      look.bodyPalette = 1;
      pc->SetAppearance(look);
      pc->m_baseAction = 80;
      pc->m_curAction = 80 + i % 8;
      pc->m_curFrame = i % 4;
      pc->m_pos = {float(i % 20 - 10) * 10.0f, 0, float(i / 20) * 6.0f};
      characters.push_back(std::move(pc));
    }
  }
  ~PlayerScene() {
    characters.clear();
    GetResourceManager()->UnloadAll();
    if (renderer) g_3dDevice.DestroyRenderer(renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    gpu.reset();
    std::filesystem::remove_all(root);
  }
};

PlayerScene& Scene() {
  static PlayerScene scene;
  return scene;
}

size_t QueuedFaces(const CRenderer& r) {
  return r.m_transZWriteList.size() + r.m_transList.size() + r.m_opaqueList.size() +
         r.m_customBlendList.size();
}

void BM_RenderLayers300Characters(benchmark::State& state) {
  PlayerScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  size_t faces = 0;
  for (auto _ : state) {
    s.renderer->ResetLists();
    for (auto& pc : s.characters) pc->RenderLayers(s.view);
    faces = QueuedFaces(*s.renderer);
    benchmark::DoNotOptimize(s.renderer->m_transZWriteList.data());
  }
  state.counters["faces"] = double(faces);
  state.SetItemsProcessed(state.iterations() * int64_t(faces));
}
BENCHMARK(BM_RenderLayers300Characters)->Unit(benchmark::kMicrosecond);

void BM_AddPrecomputedPlayerFaces(benchmark::State& state) {
  PlayerScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  // One frame's faces as RenderLayers fills them, copied once.
  s.renderer->ResetLists();
  for (auto& pc : s.characters) pc->RenderLayers(s.view);
  std::vector<std::pair<CRenderFace, uint32_t>> faces;
  for (const auto& [k, f] : s.renderer->m_transZWriteList) faces.emplace_back(*f, 257u);
  for (const auto& [k, f] : s.renderer->m_transList) faces.emplace_back(*f, 1u);
  for (const CRenderFace* f : s.renderer->m_opaqueList) faces.emplace_back(*f, 0u);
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
  state.counters["faces"] = double(faces.size());
  state.SetItemsProcessed(state.iterations() * int64_t(faces.size()));
}
BENCHMARK(BM_AddPrecomputedPlayerFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
