// Frame cost of flushing a typical frame (10 000 faces across the render lists) through the
// renderer and the OpenGL device, side by side with a bare OpenGL program that submits the same
// recorded draws with the same states. Run by hand (Mesa's software renderer when no GPU):
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_renderer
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

struct Scene {
  void* window = nullptr;
  void* bareWindow = nullptr;
  CRenderer* renderer = nullptr;
  std::vector<std::unique_ptr<CTexture>> textures;
  std::map<uint64_t, std::vector<uint32_t>> pixels;  // surface id -> ARGB
  std::map<uint64_t, int> sizes;
  std::unique_ptr<plat::testing::BareGlReplayer> bare;
  std::vector<plat::testing::GpuDraw> recorded;
  bool ok = false;

  CTexture* Make(int n, int format, uint32_t seed) {
    std::vector<uint32_t> px(size_t(n) * n);
    for (size_t i = 0; i < px.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      px[i] = (format == TF_ARGB4444 ? (seed & 0xF0000000u) : 0xFF000000u) | (seed >> 8);
    }
    auto t = std::make_unique<CTexture>(n, n, format);
    t->UpdateRect(0, 0, n, n, px.data(), false, 0);
    pixels[t->m_surface->Id()] = px;
    sizes[t->m_surface->Id()] = n;
    textures.push_back(std::move(t));
    return textures.back().get();
  }

  Scene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    window = plat::gpu::OpenOffscreenWindow(kW, kH);
    bareWindow = plat::gpu::OpenOffscreenWindow(kW, kH);
    DisplayModeDesc mode{kW, kH, 32, 60};
    if (!window || !bareWindow ||
        g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4))
      return;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    for (int i = 0; i < 16; ++i) Make(64, TF_ARGB1555, 100 + i);
    for (int i = 0; i < 12; ++i) Make(64, TF_ARGB4444, 900 + i);
    bare = plat::testing::BareGlReplayer::Create(bareWindow, kW, kH);
    if (!bare) return;
    for (auto& [id, px] : pixels) bare->AddTexture(id, sizes[id], sizes[id], px.data());
    // Record the flush's draws once, with their states, for the bare program.
    plat::testing::RecordingGpu recorder;
    renderer->SetDevice(&recorder);
    Queue();
    renderer->DrawScene();
    renderer->SetDevice(g_3dDevice.GetDevice());
    recorded = std::move(recorder.draws);
    // Warm up both (texture uploads, shader variants compiled on first use).
    for (int i = 0; i < 2; ++i) {
      Queue();
      renderer->Clear(true);
      renderer->DrawScene();
      g_3dDevice.GetDevice()->Finish();
      bare->Frame(recorded);
    }
    ok = true;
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
  void Queue() {
    uint32_t seed = 7;
    auto rnd = [&](int n) {
      seed = seed * 1664525u + 1013904223u;
      return int((seed >> 8) % uint32_t(n));
    };
    for (int i = 0; i < 4000; ++i) {
      CRenderFace* f = renderer->NewFace();
      Quad(f, float(rnd(kW - 24)), float(rnd(kH - 24)), 24, 1.f / float(20 + rnd(600)),
           0xFFFFFFFFu);
      f->m_tex = textures[size_t(rnd(16))].get();
      renderer->AddFace(f, 0);
    }
    for (int i = 0; i < 2000; ++i) {
      CRenderFace2* g = renderer->NewFace2();
      float x = float((i % 32) * 32), y = float(kH - 32 - (i / 32 % 24) * 32);
      g->m_tex = textures[size_t(i % 4)].get();
      g->m_lightmap = textures[size_t(16 + i % 8)].get();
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
      f->m_tex = textures[size_t(16 + rnd(12))].get();
      renderer->AddFace(f, i < 2000 ? RF_TRANSPARENT : (RF_TRANSPARENT | RF_ADDITIVE));
    }
    for (int i = 0; i < 1000; ++i)
      textures[size_t(i % 16)]->Draw(rnd(kW - 16), rnd(kH - 16), 16, 16, 0xFFFFFFFFu);
  }
};

Scene& GetScene() {
  static Scene scene;
  return scene;
}

void BM_RendererFlushGl(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  for (auto _ : state) {
    state.PauseTiming();
    s.Queue();
    state.ResumeTiming();
    s.renderer->Clear(true);
    s.renderer->DrawScene();
    g_3dDevice.GetDevice()->Finish();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = double(s.recorded.size());
}

void BM_BareGl(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  for (auto _ : state) s.bare->Frame(s.recorded);
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = double(s.recorded.size());
}

// The whole frame as the client runs it: queue, flush and present.
void BM_RendererFrameWithPresent(benchmark::State& state) {
  Scene& s = GetScene();
  if (!s.ok) return state.SkipWithError("no OpenGL device");
  for (auto _ : state) {
    s.Queue();
    s.renderer->Clear(true);
    s.renderer->DrawScene();
    s.renderer->ShowFrame(false);
    g_3dDevice.GetDevice()->Finish();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RendererFlushGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BareGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RendererFrameWithPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
