// The cost of a walk click on a 512 x 512 maze: the game mode's reachability test of the clicked
// cell and, where that fails, its search for a substitute cell, beside one bare path search
// between the same cells.
#include <benchmark/benchmark.h>

#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace {

constexpr int kSide = 512;

// Walls on every odd row, each opened by one gap per 64 columns, at the band's right end on rows
// 1, 5, 9 ... and its left end on rows 3, 7, 11 ...
bool Wall(int x, int y) {
  const int gap = (y / 2) % 2 ? 0 : 63;
  return y % 2 && x % 64 != gap;
}

struct Scene {
  C3dAttr attr;
  World world;
  GameMode mode;
  Scene() {
    attr.m_width = attr.m_height = kSide;
    attr.m_cellSize = 5;
    attr.m_cells.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) attr.m_cells[size_t(x) + size_t(y) * kSide].attr = Wall(x, y);
    world.m_attr = &attr;
    world.m_player = new LocalPlayer();
    world.m_objectList.push_back(world.m_player);
    mode.m_world = &world;
    GetPathFinder().SetGrid(&attr);
  }
  ~Scene() {
    GetPathFinder().SetGrid(nullptr);
    world.ClearObjects();
    world.m_attr = nullptr;
    mode.m_world = nullptr;
  }
  void PlacePlayer(int x, int y) {
    float wx, wz;
    mode.CellToWorld(x, y, &wx, &wz);
    world.m_player->m_pos = {wx, 0, wz};
  }
};

struct Click {
  int px, py;  // the player's cell
  int x, y;    // the clicked cell
};

// Along the corridor; onto a wall (the substitute search runs); into the next corridor through
// its gap.
constexpr Click kClicks[] = {{100, 256, 130, 256}, {100, 256, 120, 257}, {40, 256, 62, 258}};

void BM_WalkClick(benchmark::State& state) {
  Scene s;
  const Click& c = kClicks[state.range(0)];
  s.PlacePlayer(c.px, c.py);
  bool walked = false;
  for (auto _ : state) {
    int32_t x = c.x, y = c.y;
    walked = s.mode.CanWalkTo(x, y) || s.mode.FindWalkableNear(&x, &y);
    benchmark::DoNotOptimize(walked);
  }
  state.SetLabel(walked ? "walks" : "no walk");
}

void BM_BarePathSearch(benchmark::State& state) {
  Scene s;
  const Click& c = kClicks[state.range(0)];
  PathInfo path;
  bool found = false;
  for (auto _ : state) {
    found = GetPathFinder().FindPath(plat::TimeMs(), c.px, c.py, 8, 8, c.x, c.y, 150, path);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(found ? "path" : "no path");
}

BENCHMARK(BM_WalkClick)->DenseRange(0, 2);
BENCHMARK(BM_BarePathSearch)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
