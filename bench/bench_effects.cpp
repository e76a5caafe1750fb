// Cost of 200 simultaneous effects in one frame: 50 standing actors of the data kit each carry
// four effects of mixed kinds (.str animations of the kit, routine steps, owner bits and tints,
// per-frame ids), and every frame runs one world tick of every object and queues its drawing.
// Side by side: the same frame without the effects. Both run on the recording device (no GPU
// work), so the difference is the effects' own cost; the map frame's goal is 16.7 ms. Later effect
// issues add their primitive kinds to the mix.
// The primitives' own cost: 200 primitives of the first kinds (rings, columns, spheres, spikes,
// quads, screen rings, sprites, perimeter bands) updated and drawn in a frame, beside the same
// triangles copied from a prepared set and queued (BM_CopiedTrianglesQueued): the ratio of the two
// is what building the shapes costs over merely handing them to the renderer. Argument 1 runs the
// same with the part kinds (fog layers, boomerang trails, sparks, fireworks, teleport bands,
// poison fog, the ten-pass orb ring at its face budget, picture billboards, radial bursts, dust
// clouds); BM_FrameWith200ParticleEffects is the whole frame with 200 effects carrying them.
// The scripts' own cost: one world tick (no drawing) of 200 live scripted effects (hit flashes,
// auras, bolts, strikes, walls, decorations, snow; an effect that ends starts again) with the
// primitives they keep making, beside the bare update of the same primitives
// (BM_BarePrimitivesOf200Scripts, the limit the scripts' cost approaches).
// Primitive sets 3 and 4: emitter-heavy (energy emitters launching rings on the local player every
// eighth tick, their ribbons, arc lights leaving trail lights, motes, sparks, ghost lights, magic
// circles, ground marks), waterfall-heavy (waterfall sheets, rainbows at their face budget, spray,
// floating lights, spark rays, columns, marked boxes, running walls, beams). What the emitters
// launch is ended within the frame, as the world's tick would end it.
//   build/bench/bench_effects
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/render_object.h"
#include "core/archive_set.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/effect_kit.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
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
// The inline primitives of 63 (a sphere) and 196 (a flat quad) among them.
constexpr int32_t kMix[] = {84, 157, 7, 389, 375, 379, 397, 203, 63, 196};
// The primitive kinds of the primitive frame, each with a typical set-up.
constexpr int32_t kPrimitiveKinds[] = {4, 5, 9, 12, 13, 14, 15, 16, 73, 117};
// The part kinds: particles, trails, fireworks and the orb ring among them.
constexpr int32_t kParticleKinds[] = {33, 42, 45, 52, 57, 72, 74, 82, 89, 128};
// The ring- and aura-heavy kinds: spin and wave rings, the guard shield, bubbles, wheels, arcs,
// wings, electric bolts and the flame auras.
constexpr int32_t kRingAuraKinds[] = {23, 25, 61, 104, 105, 62, 76, 101, 35, 99};
// Emitters and lights; waterfalls, rainbows and solids.
constexpr int32_t kEmitterKinds[] = {120, 120, 121, 109, 111, 115, 29, 96, 26, 114};
constexpr int32_t kWaterfallKinds[] = {79, 79, 93, 80, 81, 66, 129, 64, 90, 38};

// The local player the emitters launch their rings on and the arc lights their trails (not
// listed: it only owns them).
class BenchPlayer : public GameActor {
 public:
  bool OnProcess() override { return true; }
};
GameActor* LocalPlayer() {
  static BenchPlayer player;
  return &player;
}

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
      auto* effect = dynamic_cast<EffectObject*>(*it);
      if ((*it)->OnProcess() || !effect) {
        ++it;
        continue;
      }
      // What the emitters and arc lights launched on the local player ends by itself.
      restart |= effect->GetOwner() != LocalPlayer();
      delete *it;
      it = objects.erase(it);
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

// A primitive set up as the effects that use the kind do.
void SetUpPrimitive(EffectPrimitive* p) {
  p->m_duration = 1 << 30;
  p->m_radius = 10;
  p->m_radiusSpeed = 0.01f;
  p->m_innerRadius = 4;
  p->m_outerRadius = 8;
  p->m_heightSize = 6;
  p->m_widthSize = 4;
  p->m_size = 3;
  p->m_wedgeAngle = p->m_primitiveId == 14 ? 36 : 20;
  p->m_elementCount = p->m_primitiveId == 12 ? 3 : 1;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_spin = 360;
    part.m_size = 12;
    part.m_height = 6;
    part.m_alpha = 60;
  }
  p->m_parts[0].m_age = -1000000000;  // the perimeter band stays lit
  p->InitElements();
}

// Four live parts, textured with the kit's ring and star (and `pictures` - 2 more), each a little
// larger and further along than the last.
void SetUpLiveParts(EffectPrimitive* p, int pictures, float spin, float height) {
  p->m_duration = 1 << 30;
  for (int t = 0; t < pictures; ++t)
    p->AddTexture(t % 2 ? "effect\\kit_star.bmp" : "effect\\kit_ring.bmp");
  p->m_offset = {40, 0, 20};
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_alpha = 120;
    part.m_spin = spin;
    part.m_size = 3 + float(i);
    part.m_height = height;
    part.m_pos = {float(i) * 5, -10, 0};
  }
}

// A part kind set up with four live parts as its scripts fill them: textured, camera-facing
// (the view's angles), whole rings and full column heights; the orb ring reaches its face budget.
void SetUpParticle(EffectPrimitive* p) {
  SetUpLiveParts(p, 2, 360, 4);
  for (PrimitivePart& part : p->m_parts) {
    part.m_state = 20;
    for (float& v : part.m_param) v = 4;  // column heights
    part.m_param[1] = 0.5f;               // speed
    part.m_param[7] = 2;                  // a wide fog kind
    part.m_param[8] = part.m_param[9] = 0;
    part.m_param[10] = 1;  // a rhombus picture
  }
}

// An emitter, light, waterfall or solid kind with four live parts as its scripts fill them:
// three pictures, long arcs, sheet edges 40 apart, tints, and the local player as the linked
// actor; speeds and radii of 20, a waterfall cycle of 20 ticks.
void SetUpLightKind(EffectPrimitive* p) {
  ActorServices& services = GetActorServices();
  services.localPlayer = [] { return LocalPlayer(); };
  services.localPlayerId = [] { return uint32_t(1); };
  SetUpLiveParts(p, 3, 180, 20);
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_settled[0] = p->m_primitiveId == PRIM_WATER_SPRAY ? 2 : 0;
    part.m_settled[1] = uint8_t(i % 2);
    for (int k = 0; k < 21; ++k) part.m_param[k] = float(40 * k);
    part.m_param[10] = 1;  // the linked actor: the local player
    part.m_param[15] = 0;  // a drawn tint
    part.m_pos2 = {float(i) * 5, -10, 10};
    part.m_offset = {float(i), -12, 0};
    part.m_goal = {float(i) * 5 + 10, -10, 0};
  }
}

// Ends what the emitters launched on the local player (the newest objects of the world).
void EndLaunched(EffectScene& s) {
  while (!s.objects.empty()) {
    auto* e = dynamic_cast<EffectObject*>(s.objects.back());
    if (!e || e->GetOwner() != LocalPlayer()) return;
    delete e;
    s.objects.pop_back();
  }
}

// 200 primitives of the kinds on effects of the scene's owners.
template <size_t N>
std::vector<EffectPrimitive*> SpawnPrimitives(EffectScene& s, const int32_t (&kinds)[N],
                                              void (*setUp)(EffectPrimitive*), int perEffect = 4) {
  std::vector<EffectPrimitive*> out;
  int k = 0;
  for (RenderObject* o : s.owners) {
    for (int n = 0; n < 4 / perEffect; ++n) {
      EffectObject* e = o->LaunchEffect(1000, {0, 0, 0}, 0);
      if (!e) continue;
      e->SendMsg(nullptr, OM_SET_DURATION, 1 << 30, 0, 0);
      for (int j = 0; j < perEffect; ++j) {
        if (EffectPrimitive* p = e->SpawnPrimitive(kinds[k++ % N], {0, 0, 0})) {
          setUp(p);
          out.push_back(p);
        }
      }
    }
  }
  return out;
}
// The first kinds (argument 0), the part kinds (1), the ring and aura kinds (2), the emitters (3)
// or the waterfalls (4).
std::vector<EffectPrimitive*> SpawnPrimitives(EffectScene& s, int64_t set) {
  switch (set) {
    case 0:
      return SpawnPrimitives(s, kPrimitiveKinds, SetUpPrimitive);
    case 1:
      return SpawnPrimitives(s, kParticleKinds, SetUpParticle);
    case 2:
      return SpawnPrimitives(s, kRingAuraKinds, SetUpParticle);
    case 3:
      return SpawnPrimitives(s, kEmitterKinds, SetUpLightKind);
    default:
      return SpawnPrimitives(s, kWaterfallKinds, SetUpLightKind);
  }
}

void ClearPrimitives(EffectScene& s) {
  for (auto it = s.objects.begin(); it != s.objects.end();) {
    if (dynamic_cast<EffectPrimitive*>(*it)) {
      delete *it;
      it = s.objects.erase(it);
    } else {
      ++it;
    }
  }
  s.Clear();
  // Only the light kinds have a local player.
  GetActorServices().localPlayer = nullptr;
  GetActorServices().localPlayerId = nullptr;
}

void BM_FrameWith200Primitives(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  ClearPrimitives(s);
  const std::vector<EffectPrimitive*> prims = SpawnPrimitives(s, state.range(0));
  size_t faces = 0;
  for (auto _ : state) {
    s.renderer->ResetLists();
    for (EffectPrimitive* p : prims) {
      p->Update();
      p->Render(s.view);
    }
    EndLaunched(s);
    faces = s.renderer->m_transList.size() + s.renderer->m_customBlendList.size();
    benchmark::DoNotOptimize(s.renderer->m_transList.data());
  }
  state.counters["faces"] = double(faces);
  ClearPrimitives(s);
}
BENCHMARK(BM_FrameWith200Primitives)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same faces as the primitive frame, copied from a prepared set into a buffer and queued.
void BM_CopiedTrianglesQueued(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  ClearPrimitives(s);
  const std::vector<EffectPrimitive*> prims = SpawnPrimitives(s, state.range(0));
  std::vector<std::pair<EffectFace, uint32_t>> prepared;
  s.renderer->ResetLists();
  for (EffectPrimitive* p : prims) {
    p->Update();
    p->Render(s.view);
  }
  EndLaunched(s);
  for (auto* list : {&s.renderer->m_transList}) {
    for (const auto& [key, face] : *list) {
      if (face->m_numVerts != 3) continue;  // the sprites' quads are not effect faces
      EffectFace f;
      std::copy(face->m_verts, face->m_verts + 3, f.verts);
      f.tex = face->m_tex;
      prepared.push_back({f, RF_TRANSPARENT});
    }
  }
  for (CRenderFace* face : s.renderer->m_customBlendList) {
    EffectFace f;
    std::copy(face->m_verts, face->m_verts + 3, f.verts);
    f.tex = face->m_tex;
    prepared.push_back({f, RF_TRANSPARENT | RF_CUSTOMBLEND});
  }
  std::vector<EffectFace> buffer(prepared.size());
  for (auto _ : state) {
    s.renderer->ResetLists();
    for (size_t i = 0; i < prepared.size(); ++i) {
      buffer[i] = prepared[i].first;
      s.renderer->AddEffectFace(&buffer[i], prepared[i].second);
    }
    benchmark::DoNotOptimize(s.renderer->m_transList.data());
  }
  state.counters["faces"] = double(prepared.size());
  ClearPrimitives(s);
}
BENCHMARK(BM_CopiedTrianglesQueued)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The whole frame with 200 effects, each carrying one primitive of the part kinds.
void BM_FrameWith200ParticleEffects(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  ClearPrimitives(s);
  const std::vector<EffectPrimitive*> prims = SpawnPrimitives(s, kParticleKinds, SetUpParticle, 1);
  for (auto _ : state) {
    s.Frame();
    benchmark::DoNotOptimize(s.renderer->m_customBlendList.data());
  }
  state.counters["effects"] = double(prims.size());
  state.counters["faces"] = double(s.renderer->m_customBlendList.size());
  ClearPrimitives(s);
}
BENCHMARK(BM_FrameWith200ParticleEffects)->Unit(benchmark::kMicrosecond);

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

// The two eighty-call showers (573 white herbs, 348 picture billboards) and a full fog layer (233,
// forty layers), each kept alive: a world tick of every object and the drawing, beside the drawing
// alone of the same parts (BM_ShowersAndFogDrawnOnly: the particle-quad render, the limit the
// scripts' and parts' update sits above). The showers' parts fall and end, so both start them
// again every 120 ticks (untimed, with 60 ticks to fill) and pass through the same states.
void LaunchShowersAndFog(EffectScene& s) {
  ClearPrimitives(s);
  const int32_t ids[] = {573, 348, 233};
  for (size_t i = 0; i < std::size(ids); ++i)
    if (EffectObject* e = s.owners[i]->LaunchEffect(ids[i], {0, 0, 0}, 0))
      e->SendMsg(nullptr, OM_SET_DURATION, 1 << 30, 0, 0);
}
void TickAll(EffectScene& s) {
  for (WorldObject* o : s.objects) o->OnProcess();
}
void DrawAll(EffectScene& s) {
  s.renderer->ResetLists();
  for (WorldObject* o : s.objects) o->Render(s.view);
}
size_t Faces(const EffectScene& s) {
  return s.renderer->m_customBlendList.size() + s.renderer->m_transZWriteList.size();
}
// Starts the showers again every 120 iterations, outside the timing.
void CycleShowers(benchmark::State& state, EffectScene& s, int64_t* n) {
  if ((*n)++ % 120 != 0) return;
  state.PauseTiming();
  LaunchShowersAndFog(s);
  for (int i = 0; i < 60; ++i) TickAll(s);
  state.ResumeTiming();
}

// `tickTimed`: the world tick counts (the whole frame) or runs outside the timing (the drawing alone).
void ShowersAndFog(benchmark::State& state, bool tickTimed) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  int64_t n = 0;
  size_t faces = 0;
  for (auto _ : state) {
    CycleShowers(state, s, &n);
    if (!tickTimed) state.PauseTiming();
    TickAll(s);
    if (!tickTimed) state.ResumeTiming();
    DrawAll(s);
    faces += Faces(s);
    benchmark::DoNotOptimize(s.renderer->m_customBlendList.data());
  }
  state.counters["faces"] = double(faces) / double(std::max<int64_t>(n, 1));
  ClearPrimitives(s);
}
void BM_ShowersAndFogFrame(benchmark::State& state) { ShowersAndFog(state, true); }
BENCHMARK(BM_ShowersAndFogFrame)->Unit(benchmark::kMicrosecond);
void BM_ShowersAndFogDrawnOnly(benchmark::State& state) { ShowersAndFog(state, false); }
BENCHMARK(BM_ShowersAndFogDrawnOnly)->Unit(benchmark::kMicrosecond);

// Scripted effects of every kind of script, restarted when they end.
constexpr int32_t kScriptMix[] = {1, 2, 7, 14, 16, 17, 22, 26, 31, 35, 42, 43, 44, 47, 48, 51};

void LaunchScripted(EffectScene& s, RenderObject* o, int k) {
  if (EffectObject* e = o->LaunchEffect(kScriptMix[k % std::size(kScriptMix)], {0, 0, 0}, 0)) {
    e->SendMsg(nullptr, OM_SET_LEVEL, 3, 0, 0);
    const vector3d target{o->m_pos.x + 40, 0, o->m_pos.z + 30};
    e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&target), 0, 0);
  }
  (void)s;
}

// One tick of every object; an effect that ended is started again on its owner.
void ScriptTick(EffectScene& s, int* next) {
  std::vector<RenderObject*> restart;
  for (auto it = s.objects.begin(); it != s.objects.end();) {
    if ((*it)->OnProcess() ||
        (!dynamic_cast<EffectPrimitive*>(*it) && !dynamic_cast<EffectObject*>(*it))) {
      ++it;
      continue;
    }
    if (auto* e = dynamic_cast<EffectObject*>(*it)) restart.push_back(e->m_owner);
    delete *it;
    it = s.objects.erase(it);
  }
  for (RenderObject* o : restart)
    if (o) LaunchScripted(s, o, (*next)++);
}

void StartScripted(EffectScene& s, int* next) {
  ClearPrimitives(s);
  GetActorServices().localPlayerPos = [](vector3d* p) {
    *p = {0, 0, 0};
    return true;
  };
  GetActorServices().altitudeHeight = [](float, float, float* h) {
    *h = 0;
    return true;
  };
  for (RenderObject* o : s.owners)
    for (int j = 0; j < 4; ++j) LaunchScripted(s, o, (*next)++);
  // Into the steady state: the periodic scripts have made their primitives.
  for (int i = 0; i < 60; ++i) ScriptTick(s, next);
}

void BM_UpdateOf200ScriptedEffects(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  int next = 0;
  StartScripted(s, &next);
  size_t primitives = 0;
  for (auto _ : state) {
    ScriptTick(s, &next);
    benchmark::DoNotOptimize(s.objects.size());
  }
  for (WorldObject* o : s.objects) primitives += dynamic_cast<EffectPrimitive*>(o) != nullptr;
  state.counters["primitives"] = double(primitives);
  ClearPrimitives(s);
}
BENCHMARK(BM_UpdateOf200ScriptedEffects)->Unit(benchmark::kMicrosecond);

void BM_BarePrimitivesOf200Scripts(benchmark::State& state) {
  EffectScene& s = Scene();
  if (!s.renderer) return state.SkipWithError("no device");
  int next = 0;
  StartScripted(s, &next);
  std::vector<EffectPrimitive*> prims;
  for (WorldObject* o : s.objects) {
    if (auto* p = dynamic_cast<EffectPrimitive*>(o)) {
      p->m_duration = 1 << 30;
      p->m_fadeOutFrame = -1;
      prims.push_back(p);
    }
  }
  for (auto _ : state) {
    for (EffectPrimitive* p : prims) p->Update();
    benchmark::DoNotOptimize(prims.data());
  }
  state.counters["primitives"] = double(prims.size());
  ClearPrimitives(s);
}
BENCHMARK(BM_BarePrimitivesOf200Scripts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
