// Cost of 200 simultaneous effects in one frame: 50 standing actors of the data kit each carry
// four effects of mixed kinds (.str animations of the kit, routine steps, owner bits and tints,
// per-frame ids), and every frame runs one world tick of every object and queues its drawing.
// Side by side: the same frame without the effects. Both run on the recording device (no GPU
// work), so the difference is the effects' own cost; the map frame's goal is 16.7 ms. Later effect
// issues add their primitive kinds to the mix.
//   build/bench/bench_effects
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/render_object.h"
#include "core/archive_set.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/effect_kit.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/recording_gpu.h"
#include "session/session.h"
#include "world/view.h"

namespace {

constexpr int kOwners = 50;
// Animations, routine steps, owner bits and tints, and per-frame ids.
constexpr int32_t kMix[] = {84, 157, 7, 389, 375, 379, 397, 203};

struct EffectScene {
  std::filesystem::path root;
  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;
  CRenderer* renderer = nullptr;
  std::list<WorldObject*> objects;
  std::vector<RenderObject*> owners;
  matrix view = g_identityMatrix;

  EffectScene() {
    InitTrigTables();
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    root = std::filesystem::temp_directory_path() / "qf-bench-effects";
    std::filesystem::remove_all(root);
    auto write = [&](const std::vector<datakit::KitFile>& files) {
      for (const datakit::KitFile& f : files) {
        const auto p = root / "data" / f.path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
      }
    };
    write(datakit::ActorSpriteKit());
    write(datakit::EffectKit());
    g_session.FillClassNames();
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
    view.m43 = 300;
    ActorServices& s = GetActorServices();
    s.objectList = [this] { return &objects; };
    s.playWave = [](const char*, float, float, float, int, int, float) {};
    s.cameraYaw = [](float* yaw) {
      *yaw = 0;
      return true;
    };
    s.cameraDistance = [](float* d) {
      *d = 400;
      return true;
    };
    EffectEnv& env = GetEffectEnv();
    env.viewMatrix = [this](matrix* m) {
      *m = view;
      return true;
    };
    env.shake = [](int32_t) {};
    g_ticksThisFrame = 1;
    for (int i = 0; i < kOwners; ++i) {
      auto* o = new RenderObject();
      o->m_pos = {float(i % 10 - 5) * 20.0f, 0, float(i / 10) * 10.0f};
      objects.push_back(o);
      owners.push_back(o);
    }
  }
  ~EffectScene() {
    Clear();
    for (WorldObject* o : objects) delete o;
    objects.clear();
    GetActorServices() = ActorServices();
    GetEffectEnv() = EffectEnv();
    g_textureCache.DestroyAll();
    GetResourceManager()->UnloadAll();
    if (renderer) g_3dDevice.DestroyRenderer(renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    gpu.reset();
    std::filesystem::remove_all(root);
  }
  // Four effects on every owner, each kept alive by a long duration.
  void Launch() {
    int k = 0;
    for (RenderObject* o : owners) {
      for (int j = 0; j < 4; ++j) {
        if (EffectObject* e = o->LaunchEffect(kMix[k++ % std::size(kMix)], {0, 0, 0}, 0))
          e->SendMsg(nullptr, OM_SET_DURATION, 1 << 30, 0, 0);
      }
    }
  }
  void Clear() {
    for (auto it = objects.begin(); it != objects.end();) {
      if (dynamic_cast<EffectObject*>(*it)) {
        delete *it;
        it = objects.erase(it);
      } else {
        ++it;
      }
    }
  }
  // One frame: a world tick of every object (finished effects started again), then the drawing.
  void Frame() {
    bool restart = false;
    for (auto it = objects.begin(); it != objects.end();) {
      if ((*it)->OnProcess() || !dynamic_cast<EffectObject*>(*it)) {
        ++it;
        continue;
      }
      delete *it;
      it = objects.erase(it);
      restart = true;
    }
    if (restart) {
      Clear();
      Launch();
    }
    renderer->ResetLists();
    for (WorldObject* o : objects) o->Render(view);
  }
};

EffectScene& Scene() {
  static EffectScene scene;
  return scene;
}

void BM_FrameWith200Effects(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  s.Clear();
  s.Launch();
  for (auto _ : state) {
    s.Frame();
    benchmark::DoNotOptimize(s.renderer->m_customBlendList.data());
  }
  s.Clear();
}
BENCHMARK(BM_FrameWith200Effects)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutEffects(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  s.Clear();
  for (auto _ : state) {
    s.Frame();
    benchmark::DoNotOptimize(s.renderer->m_transZWriteList.data());
  }
}
BENCHMARK(BM_FrameWithoutEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
