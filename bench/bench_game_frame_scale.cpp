// The game screen's whole frame at scale: the real game mode on the generated 200 x 200 map with
// 300 models at 1024 x 768, with 100, 500 and 2000 server actors around the player (players and
// NPCs; two of them get a walk from the scripted map server every frame) and 50 and 200 effects of
// mixed kinds on them: one world tick, the view, the windows and the present on the OpenGL device.
// Its peer, in the same run, is the same frame's draws (recorded on the recording device with
// their states) replayed by a bare OpenGL program batched by state: what the frame costs at the
// least on this device. "Time" is wall time per frame, "CPU" the main thread's; the effects' own
// main-thread cost per effect is the difference of the two effect counts over 150.
// Where the main thread's time goes (500 actors, 200 effects, Mesa's software renderer): the
// present, where the frame's batched vertices reach the driver (about 45%: the driver copies and
// transforms them on this thread, which the bare replay's prepared buffers mostly skip), the
// view's pass into the render lists (about 20%: ground, water, sprites, effects), the scene's
// flush (about 19%: the depth-keyed sort about 11%, the draws about 9%), the world tick (3%).
// Of the present, most is the driver's own vertex path, which the bare replay pays as well: in
// both, about a third of it is a copy inside the driver's draw (its binning), with page faults
// on memory the driver frees and takes again every frame. The client's share beyond the bare
// one is its own CPU work: the view (ground projection and fog per vertex, effects' quads), the
// flush's walk over faces scattered in the pools (cache misses, now prefetched), the keyed sort
// (now a radix sort: same order) and the copy of each draw into the frame's batch. Keeping the
// vertex buffers from frame to frame (instead of fresh storage each frame) measured no gain:
// the driver's allocator then gives back, and faults in again, the memory of its own scenes.
// Run by hand, in the order given (each pair grows the scene before it is measured):
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_game_frame_scale
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "bench_support/game_scene.h"
#include "bench_support/bare_replay.h"
#include "core/mode_manager.h"
#include "datakit/effect_kit.h"
#include "datakit/map_generator.h"
#include "datakit/wave_writer.h"
#include "effect/effect_object.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/gpu.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/packet_builder.h"
#include "testserver/demo_map.h"
#include "ui/ui_window_mgr.h"
#include "world/pick_tree.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kMapTiles = 200;
constexpr uint32_t kFirstActor = 90001;
// .str animations, routine steps, owner bits and tints, per-frame ids (the effect benchmark's mix).
constexpr int32_t kEffectMix[] = {84, 157, 7, 389, 375, 379, 397, 203, 63, 196};

class BigMapScene : public qftest::GameModeScene {
 public:
  bool Open() {
    datakit::MapGeneratorDesc map;
    map.width = map.height = kMapTiles;
    map.models = 300;
    for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
    // The kit's body sprite names a silent wave on each frame.
    for (int i = 0; i < 4; ++i)
      data.Write("wav/frame" + std::to_string(i) + ".wav",
                 datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
    if (!Start(map, kW, kH)) return false;
    bareWindow = plat::gpu::OpenOffscreenWindow(kW, kH);
    if (!bareWindow) return false;
    g_session.FillJobResourceNames();
    mode = std::make_unique<GameMode>();
    Enter(*mode);
    Settle(*mode, 60);
    return true;
  }
  // Actors up to `count`, on a square block of cells around the player (its own cell left free),
  // every fifth one an NPC.
  void GrowActors(int count) {
    const int cx = kMapTiles, cy = kMapTiles;  // the player's start cell
    int half = 1;
    while ((2 * half + 1) * (2 * half + 1) - 1 < count) ++half;
    int n = 0;
    for (int y = cy - half; y <= cy + half && n < count; ++y)
      for (int x = cx - half; x <= cx + half && n < count; ++x) {
        if (x == cx && y == cy) continue;
        if (n++ < int(cells.size())) continue;  // already standing
        StandEntryFields f;
        f.actorId = kFirstActor + uint32_t(cells.size());
        f.speed = 150;
        const bool npc = cells.size() % 5 == 4;
        f.objectKind = npc ? 6 : 0;
        f.job = npc ? 50 : 1;
        f.head = int16_t(1 + cells.size() % 4);
        f.sex = uint8_t(cells.size() % 2);
        f.xSize = f.ySize = 5;
        testserver::PackCell(x, y, 0, f.position);
        server->Send(qftest::StandEntryPacket(f));
        cells.push_back({x, y});
      }
    PollUntil(*mode, [&] { return mode->m_world->m_actorList.size() >= cells.size(); });
  }
  // Exactly `count` effects: the ones running end, then new ones start on the actors in turn.
  void SetEffects(int count) {
    // Only those still in the world are told: an effect of a kind that ends by itself is gone.
    const std::set<WorldObject*> ours(effects.begin(), effects.end());
    for (WorldObject* o : mode->m_world->m_objectList)
      if (ours.count(o)) o->SendMsg(nullptr, OM_SET_DURATION, 0, 0, 0);
    effects.clear();
    for (int tick = 0; tick < 3; ++tick) mode->m_world->Update();
    // On the actors nearest the player first, again from the nearest when each has one.
    std::vector<size_t> nearest(cells.size());
    for (size_t i = 0; i < nearest.size(); ++i) nearest[i] = i;
    const auto distance = [&](size_t i) {
      const int dx = cells[i].x - kMapTiles, dy = cells[i].y - kMapTiles;
      return dx * dx + dy * dy;
    };
    std::stable_sort(nearest.begin(), nearest.end(),
                     [&](size_t a, size_t b) { return distance(a) < distance(b); });
    for (size_t k = 0, tries = 0; int(effects.size()) < count && tries < 4 * size_t(count) + 4;
         ++tries, k = (k + 1) % nearest.size()) {
      GameActor* a = mode->m_world->FindActor(kFirstActor + uint32_t(nearest[k]));
      if (!a) continue;
      if (EffectObject* e = a->LaunchEffect(kEffectMix[effects.size() % std::size(kEffectMix)],
                                            {0, 0, 0}, 0)) {
        e->SendMsg(nullptr, OM_SET_DURATION, 1 << 30, 0, 0);
        effects.push_back(e);
      }
    }
  }
  // The scene for (actors, effects), and its frame recorded for the bare program.
  bool Configure(int actors, int effectCount) {
    if (actors == configured[0] && effectCount == configured[1]) return bare != nullptr;
    GrowActors(actors);
    SetEffects(effectCount);
    for (int i = 0; i < 3; ++i) Frame();
    recorded = qfbench::RecordFrame([this] { qfbench::DrawGameScreen(*mode); });
    bare = qfbench::MakeBareReplay(bareWindow, kW, kH, recorded);
    configured[0] = actors, configured[1] = effectCount;
    if (!bare) return false;
    bare->FrameBatched();  // warm up: uploads, programs
    return true;
  }
  // Two players walk three cells and back, in turn, as the server tells.
  void SendWalks() { qfbench::SendWalks(*server, cells, next, kFirstActor, clock.TimeMs()); }
  void Frame() { qfbench::PlayGameFrame(*mode, clock); }

  plat::testing::FakeClock clock{100000};
  std::unique_ptr<GameMode> mode;
  void* bareWindow = nullptr;
  std::vector<qfbench::WalkCell> cells;
  std::vector<EffectObject*> effects;
  size_t next = 0;
  int configured[2] = {-1, -1};
  std::vector<plat::testing::GpuDraw> recorded;
  std::unique_ptr<plat::testing::BareGlReplayer> bare;

 private:
  void TestBody() override {}
};

BigMapScene* Scene() { return qfbench::OpenedOnce<BigMapScene>(); }

void Counters(benchmark::State& state, BigMapScene* s, double glDraws) {
  state.counters["actors"] = double(s->mode->m_world->m_actorList.size());
  state.counters["effects"] = double(s->effects.size());
  state.counters["draws"] = double(s->recorded.size());
  state.counters["gl_draws"] = glDraws;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameFrame(benchmark::State& state) {
  BigMapScene* s = Scene();
  if (!s) return state.SkipWithError("no OpenGL device");
  if (!s->Configure(int(state.range(0)), int(state.range(1))))
    return state.SkipWithError("the bare program could not be made");
  const uint64_t before = g_3dDevice.GetDevice()->SubmittedDraws();
  for (auto _ : state) {
    // The scripted server's send waits until the client's kernel holds the bytes: not timed.
    state.PauseTiming();
    s->SendWalks();
    state.ResumeTiming();
    s->Frame();
  }
  const double frames = double(state.iterations());
  Counters(state, s, double(g_3dDevice.GetDevice()->SubmittedDraws() - before) / frames);
}

void BM_BareBatchedReplay(benchmark::State& state) {
  BigMapScene* s = Scene();
  if (!s) return state.SkipWithError("no OpenGL device");
  if (!s->Configure(int(state.range(0)), int(state.range(1))))
    return state.SkipWithError("the bare program could not be made");
  for (auto _ : state) s->bare->FrameBatched();
  Counters(state, s, double(s->bare->BatchCount()));
}

// Each scene's frame, then its bare replay, the scenes in growing order.
const bool kRegistered = [] {
  for (int actors : {100, 500, 2000})
    for (int effects : {50, 200})
      for (auto [name, fn] : {std::pair{"BM_GameFrame", &BM_GameFrame},
                              std::pair{"BM_BareBatchedReplay", &BM_BareBatchedReplay}})
        benchmark::RegisterBenchmark(name, fn)
            ->Args({actors, effects})
            ->ArgNames({"actors", "effects"})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0)
            ->UseRealTime();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
