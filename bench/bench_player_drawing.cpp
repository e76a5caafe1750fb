// Cost of queueing one frame of dressed player characters: 300 characters of the kit's dressed
// set (body, head, three headgears, sword, glow, guard) in an attacking pose drawn through
// PlayerCharacter::RenderLayers (image-frame order, anchors, palettes, depths, face fill), side by
// side with the natural limit, the same precomputed faces sent straight to CRenderer::AddFace.
// Both run on the recording device (no GPU work), so the ratio is the layer code's own cost.
// Where the ratio (about 14x) comes from: for each of the eight layers of each character the
// action frame, its anchors and the sprite image are looked up, the palette chosen, the clock read
// for the animation frame (about a tenth of the time), the depth and the quad built; the limit only
// hands over faces made beforehand.
//   build/bench/bench_player_drawing
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actor/player_character.h"
#include "bench_support/recording_scene.h"
#include "world/pick_tree.h"

namespace {

constexpr int kCharacters = 300;

struct PlayerScene {
  qfbench::RecordingRenderer device;
  qfbench::KitDataFolder folder{"qf-bench-players"};
  std::vector<std::unique_ptr<PlayerCharacter>> characters;

  PlayerScene() {
    if (!device.renderer) return;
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
  ~PlayerScene() { characters.clear(); }
};

PlayerScene& Scene() {
  static PlayerScene scene;
  return scene;
}

void BM_RenderLayers300Characters(benchmark::State& state) {
  PlayerScene& s = Scene();
  CRenderer* r = s.device.renderer;
  if (!r) return state.SkipWithError("no device");
  size_t faces = 0;
  for (auto _ : state) {
    // As the game's frame: the lists and the pick tree start empty.
    r->ResetLists();
    g_pickTree.Clear();
    for (auto& pc : s.characters) pc->RenderLayers(s.device.view);
    faces = qfbench::QueuedFaceCount(*r);
    benchmark::DoNotOptimize(r->m_transZWriteList.data());
  }
  state.counters["faces"] = double(faces);
  state.SetItemsProcessed(state.iterations() * int64_t(faces));
}
BENCHMARK(BM_RenderLayers300Characters)->Unit(benchmark::kMicrosecond);

void BM_AddPrecomputedPlayerFaces(benchmark::State& state) {
  PlayerScene& s = Scene();
  CRenderer* r = s.device.renderer;
  if (!r) return state.SkipWithError("no device");
  // One frame's faces as RenderLayers fills them, copied once.
  r->ResetLists();
  for (auto& pc : s.characters) pc->RenderLayers(s.device.view);
  const std::vector<qfbench::QueuedFace> faces = qfbench::CopyQueuedFaces(*r);
  for (auto _ : state) {
    r->ResetLists();
    qfbench::ReplayQueuedFaces(*r, faces);
    benchmark::DoNotOptimize(r->m_transZWriteList.data());
  }
  state.counters["faces"] = double(faces.size());
  state.SetItemsProcessed(state.iterations() * int64_t(faces.size()));
}
BENCHMARK(BM_AddPrecomputedPlayerFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
