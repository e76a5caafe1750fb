// Frame cost of flushing a frame of 10 000 faces across the render lists through the renderer and
// the OpenGL device, side by side with a bare OpenGL program that submits the same recorded draws
// with the same states: one GL draw per recorded draw, and one per run of equal states (the real
// limit); the bare program's textures are the same 16-bit textures as the device's. Two scenes: few
// state changes (a handful of textures) and many (textures change almost every face). "Time" is
// wall time per flush, "CPU" the main thread's CPU time. Run by hand (Mesa's software renderer when
// no GPU), interleaved with medians:
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_renderer \
//     --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/testing/bare_gl_replayer.h"
#include "platform/testing/recording_gpu.h"

namespace {

constexpr int kW = 1024, kH = 768;

enum SceneKind { kFewChanges = 0, kManyChanges = 1 };

struct Scene {
  void* window = nullptr;
  void* bareWindow[2] = {};
  CRenderer* renderer = nullptr;
  std::vector<std::unique_ptr<CTexture>> textures;
  std::unique_ptr<plat::testing::BareGlReplayer> bare[2];
  std::vector<plat::testing::GpuDraw> recorded[2];
  uint64_t deviceDraws[2] = {};  // GL draws of one renderer flush
  bool ok = false;

  CTexture* Make(int n, int format, uint32_t seed) {
    std::vector<uint32_t> px(size_t(n) * n);
    for (size_t i = 0; i < px.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      px[i] = (format == TF_ARGB4444 ? (seed & 0xF0000000u) : 0xFF000000u) | (seed >> 8);
    }
    auto t = std::make_unique<CTexture>(n, n, format);
    t->UpdateRect(0, 0, n, n, px.data(), false, 0);
    textures.push_back(std::move(t));
    return textures.back().get();
  }

  Scene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    window = plat::gpu::OpenOffscreenWindow(kW, kH);
    bareWindow[0] = plat::gpu::OpenOffscreenWindow(kW, kH);
    bareWindow[1] = plat::gpu::OpenOffscreenWindow(kW, kH);
    DisplayModeDesc mode{kW, kH, 32, 60};
    if (!window || !bareWindow[0] || !bareWindow[1] ||
        g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4))
      return;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    for (int i = 0; i < 16; ++i) Make(64, TF_ARGB1555, 100 + i);
    for (int i = 0; i < 12; ++i) Make(64, TF_ARGB4444, 900 + i);
    for (int kind = 0; kind < 2; ++kind) {
      bare[kind] = plat::testing::BareGlReplayer::Create(bareWindow[kind], kW, kH);
      if (!bare[kind]) return;
      for (auto& t : textures) bare[kind]->AddTexture(*t->m_surface);
      // Record the flush's draws once, with their states, for the bare program.
      plat::testing::RecordingGpu recorder;
      renderer->SetDevice(&recorder);
      Queue(SceneKind(kind));
      renderer->DrawScene();
      renderer->SetDevice(g_3dDevice.GetDevice());
      recorded[kind] = std::move(recorder.draws);
      bare[kind]->PrepareBatches(recorded[kind]);
      // Warm up all three (texture uploads, shader variants compiled on first use).
      for (int i = 0; i < 2; ++i) {
        uint64_t before = g_3dDevice.GetDevice()->SubmittedDraws();
        Flush(SceneKind(kind));
        deviceDraws[kind] = g_3dDevice.GetDevice()->SubmittedDraws() - before;
        bare[kind]->Frame(recorded[kind]);
        bare[kind]->FrameBatched();
      }
    }
    ok = true;
  }

  void Flush(SceneKind kind) {
    Queue(kind);
    renderer->Clear(true);
    renderer->DrawScene();
    g_3dDevice.GetDevice()->Finish();
  }

  void Quad(CRenderFace* f, float x, float y, float s, float rhw, uint32_t diffuse) {
    f->m_verts = f->m_inlineVerts;
    f->m_numVerts = 4;
    f->m_numIndices = 0;
    f->m_primType = plat::gpu::kPrimTriangleStrip;
    for (int k = 0; k < 4; ++k) {
      TLVertex& v = f->m_inlineVerts[k];
      v.x = x + ((k & 1) ? s : 0);
      v.y = y + ((k & 2) ? s : 0);
      v.rhw = rhw;
      v.z = (1 - 10 * rhw) * 1500.f / 1490.f;
      v.diffuse = diffuse;
      v.specular = 0xFF000000u;
      v.u = (k & 1) ? 1.f : 0.f;
      v.v = (k & 2) ? 1.f : 0.f;
    }
  }

  // 4000 opaque, 2000 light-mapped ground, 2000 blended, 1000 additive faces and 1000 overlays.
  // Few changes: one texture per list (the render lists keep their own order); many: textures
  // picked at random from 16 opaque and 12 translucent ones.
  void Queue(SceneKind kind) {
    uint32_t seed = 7;
    auto rnd = [&](int n) {
      seed = seed * 1664525u + 1013904223u;
      return int((seed >> 8) % uint32_t(n));
    };
    bool many = kind == kManyChanges;
    for (int i = 0; i < 4000; ++i) {
      CRenderFace* f = renderer->NewFace();
      Quad(f, float(rnd(kW - 24)), float(rnd(kH - 24)), 24, 1.f / float(20 + rnd(600)),
           0xFFFFFFFFu);
      f->m_tex = textures[size_t(many ? rnd(16) : 0)].get();
      renderer->AddFace(f, 0);
    }
    for (int i = 0; i < 2000; ++i) {
      CRenderFace2* g = renderer->NewFace2();
      float x = float((i % 32) * 32), y = float(kH - 32 - (i / 32 % 24) * 32);
      g->m_tex = textures[size_t(many ? i % 4 : 1)].get();
      g->m_lightmap = textures[size_t(many ? 16 + i % 8 : 16)].get();
      g->m_numIndices = 0;
      g->m_primType = plat::gpu::kPrimTriangleStrip;
      for (int k = 0; k < 4; ++k) {
        TLVertex2& v = g->m_inlineVerts[k];
        v.x = x + ((k & 1) ? 32.f : 0.f);
        v.y = y + ((k & 2) ? 0.f : 32.f);
        v.rhw = 1.f / 400.f;
        v.z = 0.9f;
        v.diffuse = 0xFFFFFFFFu;
        v.u1 = v.u2 = (k & 1) ? 1.f : 0.f;
        v.v1 = v.v2 = (k & 2) ? 0.f : 1.f;
      }
      renderer->AddLightmappedFace(g);
    }
    for (int i = 0; i < 3000; ++i) {
      CRenderFace* f = renderer->NewFace();
      Quad(f, float(rnd(kW - 24)), float(rnd(kH - 24)), 24, 1.f / float(20 + rnd(600)),
           0x80FFFFFFu);
      f->m_tex = textures[size_t(16 + (many ? rnd(12) : i < 2000 ? 1 : 2))].get();
      renderer->AddFace(f, i < 2000 ? RF_TRANSPARENT : (RF_TRANSPARENT | RF_ADDITIVE));
    }
    for (int i = 0; i < 1000; ++i)
      textures[size_t(many ? i % 16 : 3)]->Draw(rnd(kW - 16), rnd(kH - 16), 16, 16, 0xFFFFFFFFu);
  }
};

Scene& GetScene() {
  static Scene scene;
  return scene;
}

void Counters(benchmark::State& state, Scene& s, SceneKind kind, double glDraws) {
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = double(s.recorded[kind].size());
  state.counters["gl_draws"] = glDraws;
}

void BM_RendererFlushGl(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  SceneKind kind = SceneKind(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    s.Queue(kind);
    state.ResumeTiming();
    s.renderer->Clear(true);
    s.renderer->DrawScene();
    g_3dDevice.GetDevice()->Finish();
  }
  Counters(state, s, kind, double(s.deviceDraws[kind]));
}

void BM_BareGl(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  SceneKind kind = SceneKind(state.range(0));
  for (auto _ : state) s.bare[kind]->Frame(s.recorded[kind]);
  Counters(state, s, kind, double(s.recorded[kind].size()));
}

void BM_BareGlBatched(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  SceneKind kind = SceneKind(state.range(0));
  for (auto _ : state) s.bare[kind]->FrameBatched();
  Counters(state, s, kind, double(s.bare[kind]->BatchCount()));
}

// The whole frame as the client runs it: queue, flush and present.
void BM_RendererFrameWithPresent(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  SceneKind kind = SceneKind(state.range(0));
  for (auto _ : state) {
    s.Queue(kind);
    s.renderer->Clear(true);
    s.renderer->DrawScene();
    s.renderer->ShowFrame(false);
    g_3dDevice.GetDevice()->Finish();
  }
  Counters(state, s, kind, double(s.deviceDraws[kind]));
}

// Argument: 0 few state changes, 1 many.
BENCHMARK(BM_RendererFlushGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGlBatched)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererFrameWithPresent)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
