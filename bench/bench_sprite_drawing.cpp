// Cost of queueing one frame of sprite actors: 1000 objects of three layers each drawn through
// GameObject::RenderSprite (projection, depths, colours, texture look-up, face fill), side by side
// with the natural limit, the same 3000 precomputed faces sent straight to CRenderer::AddFace.
// Both run on the recording device (no GPU work), so the ratio is the sprite code's own cost.
// Where the ratio (about 8x) comes from: every layer is projected, its frame looked up in the
// sprite resource, its colour and depth worked out, and the clock read for the animation (about a
// sixth of the time); the limit only hands over faces made beforehand.
//   build/bench/bench_sprite_drawing
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actor/game_object.h"
#include "bench_support/recording_scene.h"

namespace {

constexpr int kActors = 1000;

struct SpriteScene {
  qfbench::RecordingRenderer device;
  qfbench::KitDataFolder folder{"qf-bench-sprites"};
  std::vector<std::unique_ptr<GameObject>> actors;

  SpriteScene() {
    if (!device.renderer) return;
    datakit::ActDesc act;
    datakit::ActFrameDesc frame;
    frame.layers = {datakit::KitLayer(-12, -40, 24, 40), datakit::KitLayer(-9, -52, 18, 16, 1),
                    datakit::KitLayer(2, -30, 8, 30, 2, true, 200)};
    act.actions.assign(8, {frame});
    folder.Write("sprite/bench/three.act", datakit::SpriteWriter::Act(act));
    folder.Write("sprite/bench/three.spr",
                 datakit::SpriteWriter::Spr(datakit::KitSprite({{24, 40}, {18, 16}, {8, 30}})));
    for (int i = 0; i < kActors; ++i) {
      auto o = std::make_unique<GameObject>();
      o->SetSprRes("bench/three.spr");
      o->SetActRes("bench/three.act");
      o->m_pos = {float(i % 40 - 20) * 6.0f, 0, float(i / 40) * 4.0f};
      actors.push_back(std::move(o));
    }
  }
  ~SpriteScene() { actors.clear(); }
};

SpriteScene& Scene() {
  static SpriteScene scene;
  return scene;
}

void BM_RenderSprite1000Actors(benchmark::State& state) {
  SpriteScene& s = Scene();
  CRenderer* r = s.device.renderer;
  if (!r) return state.SkipWithError("no device");
  for (auto _ : state) {
    r->ResetLists();
    for (auto& a : s.actors) a->RenderSprite(s.device.view, false);
    benchmark::DoNotOptimize(r->m_transZWriteList.data());
  }
  state.SetItemsProcessed(state.iterations() * kActors * 3);
}
BENCHMARK(BM_RenderSprite1000Actors)->Unit(benchmark::kMicrosecond);

void BM_AddPrecomputedFaces(benchmark::State& state) {
  SpriteScene& s = Scene();
  CRenderer* r = s.device.renderer;
  if (!r) return state.SkipWithError("no device");
  // One frame's faces as RenderSprite fills them, copied once.
  r->ResetLists();
  for (auto& a : s.actors) a->RenderSprite(s.device.view, false);
  const std::vector<qfbench::QueuedFace> faces = qfbench::CopyQueuedFaces(*r);
  for (auto _ : state) {
    r->ResetLists();
    qfbench::ReplayQueuedFaces(*r, faces);
    benchmark::DoNotOptimize(r->m_transZWriteList.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(faces.size()));
}
BENCHMARK(BM_AddPrecomputedFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
