// The grid path search against Boost Graph's A* on one 400 x 400 grid: the same eight neighbour
// steps (10 straight, 14 diagonal), the same corner rule, the same estimate, the same start and
// goal pairs. Boost's graph is built once outside the timing and searched with
// astar_search_no_init over hash-map property maps, stopping at the goal. Each pair's path cost
// is checked equal before timing. The last pair lies beyond what the finder's node pool allows:
// there the finder's refusal is timed against Boost's full search.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cstdlib>
#include <unordered_map>

#include "engine/formats/gat_res.h"
#include "world/path_finder.h"

namespace {

constexpr int kSide = 400;

// Vertical walls 21 cells long on every column x = 20 (mod 40), rows 10 to 30 (mod 40).
bool Blocked(int x, int y) { return x % 40 == 20 && y % 40 >= 10 && y % 40 <= 30; }

const C3dAttr& Grid() {
  static C3dAttr g;
  if (g.m_cells.empty()) {
    g.m_width = g.m_height = kSide;
    g.m_cells.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) g.m_cells[size_t(x) + size_t(y) * kSide].attr = Blocked(x, y);
  }
  return g;
}

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int64_t>>;
using Vertex = Graph::vertex_descriptor;

size_t Index(int x, int y) { return size_t(x) + size_t(y) * kSide; }

// Every step the finder may take: into an open cell, and diagonally only past two open cells.
const Graph& BoostGraph() {
  static Graph g = [] {
    Graph graph(size_t(kSide) * kSide);
    auto open = [](int x, int y) {
      return x >= 0 && y >= 0 && x < kSide && y < kSide && !Blocked(x, y);
    };
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        if (!open(x, y)) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) continue;
            const bool diagonal = dx != 0 && dy != 0;
            if (diagonal && !(open(x, y + dy) && open(x + dx, y))) continue;
            boost::add_edge(Index(x, y), Index(x + dx, y + dy), diagonal ? 14 : 10, graph);
          }
      }
    return graph;
  }();
  return g;
}

// A property map over a hash map that answers `fallback` for a key never written.
template <typename V>
struct HashMapWithDefault {
  using key_type = Vertex;
  using value_type = V;
  using reference = V;
  using category = boost::read_write_property_map_tag;
  std::unordered_map<Vertex, V>* map;
  V fallback;
  friend V get(const HashMapWithDefault& m, Vertex k) {
    auto it = m.map->find(k);
    return it == m.map->end() ? m.fallback : it->second;
  }
  friend void put(const HashMapWithDefault& m, Vertex k, V v) { (*m.map)[k] = v; }
};

// The finder's estimate: ten per cell of Manhattan distance.
struct Estimate : boost::astar_heuristic<Graph, int64_t> {
  explicit Estimate(Vertex goal) : gx(int(goal % kSide)), gy(int(goal / kSide)) {}
  int64_t operator()(Vertex v) const {
    return 10 * (std::abs(int(v % kSide) - gx) + std::abs(int(v / kSide) - gy));
  }
  int gx, gy;
};

struct FoundGoal {};
struct StopAtGoal : boost::default_astar_visitor {
  explicit StopAtGoal(Vertex goal) : goal(goal) {}
  void examine_vertex(Vertex v, const Graph&) const {
    if (v == goal) throw FoundGoal{};
  }
  Vertex goal;
};

constexpr int64_t kInf = INT64_MAX / 4;

// One Boost search from scratch; the goal's cost, or -1 when it is out of reach.
int64_t BoostSearch(int sx, int sy, int dx, int dy) {
  const Graph& g = BoostGraph();
  const Vertex s = Index(sx, sy), goal = Index(dx, dy);
  std::unordered_map<Vertex, Vertex> pred;
  std::unordered_map<Vertex, int64_t> dist, cost;
  std::unordered_map<Vertex, boost::default_color_type> colour;
  HashMapWithDefault<Vertex> predMap{&pred, 0};
  HashMapWithDefault<int64_t> distMap{&dist, kInf}, costMap{&cost, kInf};
  HashMapWithDefault<boost::default_color_type> colourMap{&colour, boost::white_color};
  Estimate h(goal);
  put(distMap, s, 0);
  put(costMap, s, h(s));
  put(predMap, s, s);
  try {
    boost::astar_search_no_init(g, s, h, StopAtGoal(goal), predMap, costMap, distMap,
                                get(boost::edge_weight, g), colourMap,
                                get(boost::vertex_index, g), std::less<int64_t>(),
                                boost::closed_plus<int64_t>(kInf), kInf, int64_t(0));
  } catch (FoundGoal) {
    return get(distMap, goal);
  }
  return -1;
}

// The cost of a path the finder wrote: 10 per straight step, 14 per diagonal one.
int64_t PathCost(const PathInfo& path) {
  int64_t total = 0;
  for (size_t i = 1; i < path.m_cells.size(); ++i) total += (path.m_cells[i].dir & 1) ? 14 : 10;
  return total;
}

struct Pair {
  int sx, sy, dx, dy;
  bool inPool;  // the finder's pool suffices
};

// Open straight and diagonal runs, a detour round a wall end, and a goal far out of the pool.
constexpr Pair kPairs[] = {
    {25, 5, 65, 5, true},
    {22, 2, 50, 30, true},
    {18, 12, 22, 12, true},
    {5, 5, 395, 395, false},
};

void BM_PathFinder(benchmark::State& state) {
  const Pair& p = kPairs[state.range(0)];
  PathFinder finder;
  finder.SetGrid(&Grid());
  PathInfo path;
  const bool found = finder.FindPath(1000, p.sx, p.sy, 8, 8, p.dx, p.dy, 150, path);
  if (found != p.inPool) {
    state.SkipWithError("the finder's result is not the expected one");
    return;
  }
  if (found && PathCost(path) != BoostSearch(p.sx, p.sy, p.dx, p.dy)) {
    state.SkipWithError("the finder's path cost differs from Boost's");
    return;
  }
  for (auto _ : state) {
    bool ok = finder.FindPath(1000, p.sx, p.sy, 8, 8, p.dx, p.dy, 150, path);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["cost"] = double(found ? PathCost(path) : -1);
  state.counters["nodes"] = finder.GetNumNodes();
  state.SetLabel(found ? "path" : "refused: past the node pool");
}

void BM_BoostAstar(benchmark::State& state) {
  const Pair& p = kPairs[state.range(0)];
  BoostGraph();  // built outside the timing
  int64_t c = 0;
  for (auto _ : state) {
    c = BoostSearch(p.sx, p.sy, p.dx, p.dy);
    benchmark::DoNotOptimize(c);
  }
  state.counters["cost"] = double(c);
  state.SetLabel("path");
}

BENCHMARK(BM_PathFinder)->DenseRange(0, 3);
BENCHMARK(BM_BoostAstar)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
