// One world tick of 1000 actors walking on a 200 x 200 grid (each sent a new move of about twelve
// cells when it arrives), against the 16.7 ms of a tick (the limit, as the counter "tick_share") and
// against the bare PathFinder::FindPath calls of the same 1000 moves (the search alone, no actor).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "core/mode_manager.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "net/game_packet_decoding.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace {

constexpr int kSide = 200;
constexpr int kActors = 1000;
constexpr double kTickMs = 1000.0 / 60.0;

class WalkingActor : public GameActor {
 public:
  bool OnProcess() override {
    ProcessTimedMsgs();
    return ProcessState();
  }
};

struct Move {
  int sx, sy, dx, dy;
};

// A move of up to twelve cells each way from a cell, kept on the grid.
Move NextMove(std::mt19937& rng, int x, int y) {
  std::uniform_int_distribution<int> step(-12, 12);
  const auto clampCell = [](int v) { return std::min(kSide - 1, std::max(0, v)); };
  return {x, y, clampCell(x + step(rng)), clampCell(y + step(rng))};
}

struct Scene {
  Scene() : clock(100000) {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kMbOk; });
    grid.m_width = grid.m_height = kSide;
    grid.m_cells.resize(size_t(kSide) * kSide);
    world.m_attr = &grid;
    mode.m_world = &world;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    GetPathFinder().SetGrid(&grid);
    g_session.SetServerTime(clock.TimeMs() + 72);
    std::uniform_int_distribution<int> cell(0, kSide - 1);
    for (int i = 0; i < kActors; ++i) {
      auto a = std::make_unique<WalkingActor>();
      a->m_gid = uint32_t(i + 1);
      a->m_moveSpeed = 150;
      const int x = cell(rng), y = cell(rng);
      mode.CellToWorld(x, y, &a->m_pos.x, &a->m_pos.z);
      a->m_cellX = x;
      a->m_cellY = y;
      actors.push_back(std::move(a));
    }
  }
  ~Scene() {
    actors.clear();
    GetPathFinder().SetGrid(nullptr);
    g_modeMgr.m_curMode = nullptr;
    mode.m_world = nullptr;
    world.m_attr = nullptr;
  }
  void Send(GameActor& a, const Move& m) {
    ActorMoveRecord r;
    r.serverTick = int32_t(g_session.GetServerTime());
    r.startX = m.sx;
    r.startY = m.sy;
    r.subX = r.subY = 8;
    r.destX = m.dx;
    r.destY = m.dy;
    a.SendMsg(nullptr, OM_MOVE, reinterpret_cast<intptr_t>(&r), 0, 0);
  }

  plat::testing::FakeClock clock;
  std::mt19937 rng{24};
  C3dAttr grid;
  World world;
  GameMode mode;
  std::vector<std::unique_ptr<WalkingActor>> actors;
};

void BM_WalkTick1000(benchmark::State& state) {
  Scene s;
  for (auto& a : s.actors) s.Send(*a, NextMove(s.rng, a->m_cellX, a->m_cellY));
  uint64_t moves = 0, ticks = 0;
  for (auto _ : state) {
    s.clock.Advance(17);
    for (auto& a : s.actors) {
      a->OnProcess();
      if (a->m_state == AS_STAND) {
        s.Send(*a, NextMove(s.rng, a->m_cellX, a->m_cellY));
        ++moves;
      }
    }
    ++ticks;
  }
  state.counters["moves_per_tick"] = double(moves) / double(ticks ? ticks : 1);
  // Seconds per tick over the tick's own length: below 1 fits the 60 Hz world tick.
  state.counters["tick_share"] = benchmark::Counter(
      double(ticks) * kTickMs / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareFindPath1000(benchmark::State& state) {
  C3dAttr grid;
  grid.m_width = grid.m_height = kSide;
  grid.m_cells.resize(size_t(kSide) * kSide);
  PathFinder finder;
  finder.SetGrid(&grid);
  std::mt19937 rng{24};
  std::uniform_int_distribution<int> cell(0, kSide - 1);
  std::vector<Move> moves;
  for (int i = 0; i < kActors; ++i) moves.push_back(NextMove(rng, cell(rng), cell(rng)));
  PathInfo path;
  for (auto _ : state)
    for (const Move& m : moves) {
      bool ok = finder.FindPath(1000, m.sx, m.sy, 8, 8, m.dx, m.dy, 150, path);
      benchmark::DoNotOptimize(ok);
    }
}

BENCHMARK(BM_WalkTick1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFindPath1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
