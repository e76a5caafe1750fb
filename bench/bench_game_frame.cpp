// The game screen's whole frame on the demo map (50 x 50 cells, 24 models, the chimney and the
// torch): one world tick of the game mode, the view, the windows and the present on the OpenGL
// device, with 100 server actors around the player (players and NPCs; two of them get a walk from
// the scripted map server every frame, as a busy server sends) and 50 effects of mixed kinds on
// them, beside the same frame with the map alone (the natural limit: what the actors and effects
// add). Frames per second are 1 / the wall time; "peak_rss_MiB" is the process's peak resident
// memory after the run. Run by hand, in the order given (the second benchmark adds the actors, the
// third the effects):
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_game_frame
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "bench_support/game_scene.h"
#include "core/mode_manager.h"
#include "datakit/effect_kit.h"
#include "effect/effect_object.h"
#include "datakit/map_generator.h"
#include "datakit/warp_maps.h"
#include "datakit/wave_writer.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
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

constexpr int kActors = 100, kEffects = 50;
constexpr uint32_t kFirstActor = 90001;
// .str animations, routine steps, owner bits and tints, per-frame ids (the effect benchmark's mix).
constexpr int32_t kEffectMix[] = {84, 157, 7, 389, 375, 379, 397, 203, 63, 196};

// The game-mode scene of the end-to-end tests, kept for the whole run.
class DemoScene : public qftest::GameModeScene {
 public:
  bool Open() {
    const datakit::MapGeneratorDesc map = datakit::DemoMapDesc(true);
    for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
    // The kit's body sprite names a silent wave on each frame.
    for (int i = 0; i < 4; ++i)
      data.Write("wav/frame" + std::to_string(i) + ".wav",
                 datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
    // The demo map's spring, silent here.
    data.Write("wav/spring.wav", datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
    if (!Start(map, 800, 600)) return false;
    g_session.FillJobResourceNames();
    g_session.SetStartPosition(25, 25, 0);
    mode = std::make_unique<GameMode>();
    g_modeMgr.m_curMode = mode.get();
    g_modeMgr.m_curModeType = MT_GAME;
    Enter(*mode);
    Settle(*mode, 60);
    return true;
  }
  // The actors on a 10 x 10 block of cells around the player (its own cell left free), every
  // fifth one an NPC.
  void AddActors() {
    int n = 0;
    for (int y = 20; y < 30 && n < kActors; ++y) {
      for (int x = 20; x < 31 && n < kActors; ++x) {
        if (x == 25 && y == 25) continue;
        StandEntryFields f;
        f.actorId = kFirstActor + uint32_t(n);
        f.speed = 150;
        const bool npc = n % 5 == 4;
        f.objectKind = npc ? 6 : 0;
        f.job = npc ? 50 : 1;
        f.head = int16_t(1 + n % 4);
        f.sex = uint8_t(n % 2);
        f.xSize = f.ySize = 5;
        testserver::PackCell(x, y, 0, f.position);
        server->Send(qftest::StandEntryPacket(f));
        cells.push_back({x, y});
        ++n;
      }
    }
    for (int i = 0; i < 40; ++i) mode->PollPackets();
  }
  void AddEffects() {
    int effects = 0;
    for (GameActor* a : mode->m_world->m_actorList) {
      if (effects == kEffects) break;
      if (a->m_gid < kFirstActor) continue;
      if (EffectObject* e = a->LaunchEffect(kEffectMix[effects % std::size(kEffectMix)], {0, 0, 0}, 0)) {
        e->SendMsg(nullptr, OM_SET_DURATION, 1 << 30, 0, 0);
        ++effects;
      }
    }
    launched = effects;
  }
  // Two players walk three cells and back, in turn, as the server tells.
  void SendWalks() { qfbench::SendWalks(*server, cells, next, kFirstActor, clock.TimeMs()); }
  void Frame() { qfbench::PlayGameFrame(*mode, clock); }

  plat::testing::FakeClock clock{100000};
  std::unique_ptr<GameMode> mode;
  std::vector<qfbench::WalkCell> cells;
  size_t next = 0;
  int launched = 0;

 private:
  void TestBody() override {}
};

DemoScene* Scene() { return qfbench::OpenedOnce<DemoScene>(); }

void Report(benchmark::State& state, DemoScene* s) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
  state.counters["actors"] = double(s->mode->m_world->m_actorList.size());
  state.counters["effects"] = double(s->launched);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoMapAlone(benchmark::State& state) {
  DemoScene* s = Scene();
  if (!s) return state.SkipWithError("no OpenGL device");
  if (!s->cells.empty()) return state.SkipWithError("run before the actors are added");
  for (auto _ : state) s->Frame();
  Report(state, s);
}
BENCHMARK(BM_DemoMapAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_DemoMapWith100Actors(benchmark::State& state) {
  DemoScene* s = Scene();
  if (!s) return state.SkipWithError("no OpenGL device");
  if (s->launched) return state.SkipWithError("run before the effects are added");
  if (s->cells.empty()) s->AddActors();
  for (auto _ : state) {
    // The scripted server's send waits until the client's kernel holds the bytes: not timed.
    state.PauseTiming();
    s->SendWalks();
    state.ResumeTiming();
    s->Frame();
  }
  Report(state, s);
}
BENCHMARK(BM_DemoMapWith100Actors)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The effects' own share: this frame against the one above.
void BM_DemoMapWith100ActorsAnd50Effects(benchmark::State& state) {
  DemoScene* s = Scene();
  if (!s) return state.SkipWithError("no OpenGL device");
  if (s->cells.empty()) s->AddActors();
  if (!s->launched) s->AddEffects();
  for (auto _ : state) {
    // The scripted server's send waits until the client's kernel holds the bytes: not timed.
    state.PauseTiming();
    s->SendWalks();
    state.ResumeTiming();
    s->Frame();
  }
  Report(state, s);
}
BENCHMARK(BM_DemoMapWith100ActorsAnd50Effects)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
