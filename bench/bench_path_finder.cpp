// Path search speed: the longest paths the node pool allows on a large open grid and through a
// large maze of one-cell corridors, and a search that spends the whole pool and aborts.
#include <benchmark/benchmark.h>

#include "engine/formats/gat_res.h"
#include "world/path_finder.h"

namespace {

constexpr int kSide = 1024;

// An open grid, or with `maze` set walls on every odd row, each opened by one gap per 64
// columns, at the band's right end on rows 1, 5, 9 ... and its left end on rows 3, 7, 11 ...
const C3dAttr& Grid(bool maze) {
  static C3dAttr grids[2];
  C3dAttr& g = grids[maze];
  if (g.m_cells.empty()) {
    g.m_width = g.m_height = kSide;
    g.m_cells.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int gap = (y / 2) % 2 ? 0 : 63;
        g.m_cells[size_t(x) + size_t(y) * kSide].attr = maze && y % 2 && x % 64 != gap ? 1 : 0;
      }
  }
  return g;
}

void Search(benchmark::State& state, bool maze, int sx, int sy, int dx, int dy, bool expect) {
  PathFinder finder;
  finder.SetGrid(&Grid(maze));
  PathInfo path;
  if (finder.FindPath(1000, sx, sy, 8, 8, dx, dy, 150, path) != expect) {
    state.SkipWithError("unexpected search result");
    return;
  }
  for (auto _ : state) {
    bool ok = finder.FindPath(1000, sx, sy, 8, 8, dx, dy, 150, path);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["cells"] = double(expect ? path.m_cells.size() : 0);
  state.counters["nodes"] = finder.GetNumNodes();
}

// The longest straight and diagonal runs that fit the pool in the open.
void BM_OpenStraight(benchmark::State& s) { Search(s, false, 500, 500, 547, 500, true); }
void BM_OpenDiagonal(benchmark::State& s) { Search(s, false, 500, 500, 529, 529, true); }
// Along a corridor to its gap and back along the next one: the longest such path the pool allows.
void BM_MazeLong(benchmark::State& s) { Search(s, true, 23, 512, 23, 514, true); }
// A destination out of the pool's reach: the search hands out every node and aborts.
void BM_OpenOverflow(benchmark::State& s) { Search(s, false, 500, 500, 700, 700, false); }
void BM_MazeOverflow(benchmark::State& s) { Search(s, true, 23, 512, 23, 520, false); }

BENCHMARK(BM_OpenStraight);
BENCHMARK(BM_OpenDiagonal);
BENCHMARK(BM_MazeLong);
BENCHMARK(BM_OpenOverflow);
BENCHMARK(BM_MazeOverflow);

}  // namespace

BENCHMARK_MAIN();
