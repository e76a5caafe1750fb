// PathFinder and PathInfo: paths over grids drawn as text (straight, diagonal, corner cutting,
// blocked and unreachable cells, the node limit, start equal to goal, cells outside the grid),
// the start position and step times, and the step lookup along a path.
#include "world/path_finder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "datakit/map_writer.h"
#include "engine/formats/gat_res.h"
#include "support/temp_data_folder.h"

namespace {

// A drawn grid: row y top to bottom, column x left to right. '.' walkable (attribute 0), '#'
// attribute 1, '5' attribute 5, '3' attribute 3 (walkable), 'S' start, 'G' goal (both 0).
struct DrawnGrid {
  std::vector<std::string> rows;
  int sx = -1, sy = -1, gx = -1, gy = -1;
};

DrawnGrid Draw(std::vector<std::string> rows) {
  DrawnGrid d;
  d.rows = std::move(rows);
  for (int y = 0; y < int(d.rows.size()); ++y)
    for (int x = 0; x < int(d.rows[y].size()); ++x) {
      if (d.rows[y][x] == 'S') d.sx = x, d.sy = y;
      if (d.rows[y][x] == 'G') d.gx = x, d.gy = y;
    }
  return d;
}

datakit::GatDesc ToGat(const DrawnGrid& d) {
  datakit::GatDesc g;
  g.height = int(d.rows.size());
  g.width = g.height ? int(d.rows[0].size()) : 0;
  for (const std::string& row : d.rows)
    for (char ch : row) {
      datakit::GatCellDesc c;
      c.attr = ch == '#' ? 1 : ch == '5' ? 5 : ch == '3' ? 3 : 0;
      g.cells.push_back(c);
    }
  return g;
}

// A one-row corridor of `length` walkable cells.
DrawnGrid Corridor(int length) { return Draw({std::string(size_t(length), '.')}); }

std::string Cells(const PathInfo& p) {
  std::string s;
  char buf[48];
  for (const PathCell& c : p.m_cells) {
    std::snprintf(buf, sizeof buf, "%s%d,%d/%d", s.empty() ? "" : " ", c.x, c.y, c.dir);
    s += buf;
  }
  return s;
}

class PathFinderTest : public ::testing::Test {
 protected:
  // Loads the drawn grid through the altitude file reader and hands it to the finder.
  void Use(const DrawnGrid& d) {
    data.Write("t.gat", datakit::MapWriter::Gat(ToGat(d)));
    ASSERT_TRUE(grid.Load("t.gat"));
    finder.SetGrid(&grid);
  }

  // Every step joins neighbours, carries its direction code, enters a walkable cell and cuts
  // no blocked corner.
  void ExpectWalkable(const PathInfo& p) {
    static const int kDx[8] = {0, -1, -1, -1, 0, 1, 1, 1}, kDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    ASSERT_GE(p.m_cells.size(), 2u);
    EXPECT_EQ(p.m_cells[0].dir, 0);
    for (size_t i = 1; i < p.m_cells.size(); ++i) {
      const PathCell &a = p.m_cells[i - 1], &b = p.m_cells[i];
      ASSERT_GE(b.dir, 0);
      ASSERT_LE(b.dir, 7);
      EXPECT_EQ(b.x - a.x, kDx[b.dir]) << i;
      EXPECT_EQ(b.y - a.y, kDy[b.dir]) << i;
      EXPECT_TRUE(finder.IsWalkable(b.x, b.y)) << i;
      EXPECT_TRUE(finder.IsWalkable(a.x, b.y) && finder.IsWalkable(b.x, a.y)) << i;
    }
  }

  qftest::TempDataFolder data;
  C3dAttr grid;
  PathFinder finder;
};

TEST_F(PathFinderTest, PathsOverDrawnGrids) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    const char* cells;  // expected "x,y/dir ..."; null: any valid path
  } cases[] = {
      {"straight", {"S...G"}, "0,0/0 1,0/6 2,0/6 3,0/6 4,0/6"},
      {"straight back", {"G..S"}, "3,0/0 2,0/2 1,0/2 0,0/2"},
      {"open diagonal", {"S.", ".G"}, "0,0/0 1,1/7"},
      {"diagonal line", {"S...", "....", "....", "...G"}, "0,0/0 1,1/7 2,2/7 3,3/7"},
      {"corner blocked on x", {"S#", ".G"}, "0,0/0 0,1/0 1,1/6"},
      {"corner blocked on y", {"S.", "#G"}, "0,0/0 1,0/6 1,1/0"},
      {"corner of attribute 5", {"G5", ".S"}, "1,1/0 0,1/2 0,0/4"},
      {"walkable attribute 3", {"S3G"}, "0,0/0 1,0/6 2,0/6"},
      // Two ways of equal cost: the heap's tie rules (the right child on equal f when popping,
      // an equal f stays below its parent when pushing) choose the lower one.
      {"pop tie", {".....", "S.##G", "....."}, "0,1/0 1,2/7 2,2/6 3,2/6 4,2/6 4,1/4"},
      {"push tie", {"...#...", "......#", "G#S...#", "......."}, "2,2/0 2,3/0 1,3/2 0,3/2 0,2/4"},
      {"around a wall", {"S.#..", "..#.G", "....."}, nullptr},
      {"maze", {"S.#......", ".##.####.", "....#....", "###.#.###", "....#...G"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnGrid d = Draw(c.rows);
    Use(d);
    PathInfo path;
    ASSERT_TRUE(finder.FindPath(1000, d.sx, d.sy, 8, 8, d.gx, d.gy, 150, path));
    if (c.cells) {
      EXPECT_EQ(Cells(path), c.cells);
    }
    ExpectWalkable(path);
    EXPECT_EQ(path.m_cells.front().x, d.sx);
    EXPECT_EQ(path.m_cells.front().y, d.sy);
    EXPECT_EQ(path.m_cells.back().x, d.gx);
    EXPECT_EQ(path.m_cells.back().y, d.gy);
    EXPECT_LE(finder.GetNumNodes(), int(d.rows.size() * d.rows[0].size()));
  }
}

// Every refusal leaves the caller's previous path as it was.
TEST_F(PathFinderTest, RefusalsKeepThePreviousPath) {
  std::vector<std::string> open(10, std::string(20, '.'));
  open[2][19] = '5';
  open[3][0] = 'S';
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int sx, sy, gx, gy;  // -9: take the drawn S or G
    bool overflow;       // the node pool ran out rather than the open list
  } cases[] = {
      {"start equals goal", {"S.."}, -9, -9, 0, 0, false},
      {"walled off", {"S.#.", "..#G", "..#."}, -9, -9, -9, -9, false},
      {"goal of attribute 1", {"S..#"}, -9, -9, 3, 0, false},
      {"goal of attribute 5", {"S..5"}, -9, -9, 3, 0, false},
      {"goal only through a cut corner", {"S#", "#G"}, -9, -9, -9, -9, false},
      {"goal left of the grid", {"S..."}, -9, -9, -1, 0, false},
      {"goal below the grid", {"S..."}, -9, -9, 0, 1, false},
      {"start right of the grid", {"G..."}, 4, 0, -9, -9, false},
      {"start far outside", {"G..."}, INT32_MIN, INT32_MAX, -9, -9, false},
      {"goal far outside", {"S..."}, -9, -9, INT32_MAX, INT32_MIN, false},
      {"attribute 5 goal in a large open area", open, -9, -9, 19, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnGrid d = Draw(c.rows);
    Use(d);
    PathInfo path;
    path.m_cells = {{7, 7, 3, 55}, {8, 8, 7, 66}};
    path.m_startX = 7.25f;
    path.m_startY = 7.5f;
    const int sx = c.sx == -9 ? d.sx : c.sx, sy = c.sy == -9 ? d.sy : c.sy;
    const int gx = c.gx == -9 ? d.gx : c.gx, gy = c.gy == -9 ? d.gy : c.gy;
    EXPECT_FALSE(finder.FindPath(1000, sx, sy, 8, 8, gx, gy, 150, path));
    EXPECT_EQ(Cells(path), "7,7/3 8,8/7");
    EXPECT_EQ(path.m_cells[1].time, 66u);
    EXPECT_EQ(path.m_startX, 7.25f);
    EXPECT_EQ(path.m_startY, 7.5f);
    EXPECT_EQ(finder.GetNumNodes() == PathFinder::kMaxNodes && finder.GetOpenCount() > 0,
              c.overflow);
  }
}

TEST_F(PathFinderTest, NoGridFindsNothing) {
  PathInfo path;
  EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 1, 0, 150, path));
  EXPECT_TRUE(path.m_cells.empty());
}

// A corridor needs one node per cell: 149 cells is the longest search the pool allows.
TEST_F(PathFinderTest, NodeLimit) {
  Use(Corridor(200));
  PathInfo path;
  ASSERT_TRUE(finder.FindPath(1000, 0, 0, 8, 8, 148, 0, 150, path));
  EXPECT_EQ(path.m_cells.size(), 149u);
  EXPECT_EQ(finder.GetNumNodes(), PathFinder::kMaxNodes);
  EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 149, 0, 150, path));
  EXPECT_EQ(path.m_cells.size(), 149u);
  // The finder is reusable after an aborted search.
  ASSERT_TRUE(finder.FindPath(1000, 10, 0, 8, 8, 13, 0, 150, path));
  EXPECT_EQ(path.m_cells.size(), 4u);
  EXPECT_EQ(finder.GetNumNodes(), 5);  // the four cells and the one behind the start
}

// A detour that a straight distance would allow but the pool does not.
TEST_F(PathFinderTest, LongDetourOverflows) {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (int y = 0; y < 29; ++y) rows[y][15] = '#';
  rows[0][10] = 'S';
  rows[0][20] = 'G';
  const DrawnGrid d = Draw(rows);
  Use(d);
  PathInfo path;
  EXPECT_FALSE(finder.FindPath(1000, d.sx, d.sy, 8, 8, d.gx, d.gy, 150, path));
  EXPECT_EQ(finder.GetNumNodes(), PathFinder::kMaxNodes);
}

TEST_F(PathFinderTest, StartPositionAndStepTimes) {
  std::vector<std::string> rows(30, std::string(30, '.'));
  Use(Draw(rows));
  struct Case {
    int sx, sy, subX, subY, gx, gy, ms;
    float startX, startY;
    std::vector<uint32_t> times;
  } cases[] = {
      // Centre of the cell: one cell straight, then whole steps.
      {10, 20, 8, 8, 12, 20, 150, 10.0f, 20.0f, {1000, 1150, 1300}},
      // Diagonal: sqrt(2) x 150 = 212.13 for the first step, 150 x 1.414 = 212.1 after.
      {10, 20, 8, 8, 12, 22, 150, 10.0f, 20.0f, {1000, 1212, 1424}},
      // From the cell's low edge the first step is 1.5 cells.
      {10, 20, 0, 8, 12, 20, 150, 9.5f, 20.0f, {1000, 1225, 1375}},
      // Column and row 0 take the sub-cell alone.
      {0, 0, 8, 4, 2, 0, 100, 0.5f, 0.25f, {1000, 1055, 1155}},
      {0, 5, 0, 0, 1, 5, 100, 0.0f, 4.5f, {1000, 1111}},
      // Other speeds: the diagonal step truncates msPerCell x 1.414.
      {3, 3, 8, 8, 6, 6, 333, 3.0f, 3.0f, {1000, 1470, 1940, 2410}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " -> " << c.gx << "," << c.gy);
    PathInfo path;
    ASSERT_TRUE(finder.FindPath(1000, c.sx, c.sy, c.subX, c.subY, c.gx, c.gy, c.ms, path));
    EXPECT_FLOAT_EQ(path.m_startX, c.startX);
    EXPECT_FLOAT_EQ(path.m_startY, c.startY);
    std::vector<uint32_t> times;
    for (const PathCell& cell : path.m_cells) times.push_back(cell.time);
    EXPECT_EQ(times, c.times);
  }
}

// Times past the clock's wrap keep counting up unsigned.
TEST_F(PathFinderTest, TimesWrapWithTheClock) {
  Use(Corridor(5));
  PathInfo path;
  ASSERT_TRUE(finder.FindPath(0xFFFFFF00u, 1, 0, 8, 8, 3, 0, 200, path));
  ASSERT_EQ(path.m_cells.size(), 3u);
  // Row 0: the start lies half a cell low, so the first step is sqrt(1.25) cells.
  EXPECT_EQ(path.m_cells[1].time, 0xFFFFFFDFu);
  EXPECT_EQ(path.m_cells[2].time, 0xA7u);
}

TEST(PathInfoTest, GetStepTime) {
  PathInfo path;
  path.m_cells = {{1, 1, 0, 1000}, {2, 1, 6, 1150}, {3, 2, 7, 1362}, {3, 3, 0, 1512}};
  struct Case {
    uint32_t time;
    int index;
    uint32_t stepTime;
    float x, y;
  } cases[] = {
      {999, 0, 1150, 2, 1},  {1000, 0, 1150, 2, 1},  {1149, 0, 1150, 2, 1},
      {1150, 1, 1362, 3, 2}, {1361, 1, 1362, 3, 2},  {1362, 2, 1512, 3, 3},
      {1511, 2, 1512, 3, 3}, {1512, -1, 1512, 3, 3}, {90000, -1, 1512, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    uint32_t t = 0;
    float x = -1, y = -1;
    EXPECT_EQ(path.GetStepTime(c.time, &t, &x, &y), c.index);
    EXPECT_EQ(t, c.stepTime);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  uint32_t arrival = 0;
  path.GetArrivalTime(&arrival);
  EXPECT_EQ(arrival, 1512u);
}

TEST(PathInfoTest, GetStepTimeEdges) {
  uint32_t t = 7;
  float x = 7, y = 7;
  PathInfo empty;
  EXPECT_EQ(empty.GetStepTime(100, &t, &x, &y), -1);
  PathInfo unset;
  unset.m_cells = {{1, 1, 0, 0}, {2, 1, 6, 150}};
  EXPECT_EQ(unset.GetStepTime(100, &t, &x, &y), -1);
  EXPECT_EQ(t, 7u);
  EXPECT_EQ(x, 7.0f);

  // A path across the clock's wrap.
  PathInfo wrap;
  wrap.m_cells = {{1, 1, 0, 0xFFFFFF00u}, {2, 1, 6, 0xFFFFFFC8u}, {3, 1, 6, 0x90u}};
  EXPECT_EQ(wrap.GetStepTime(0xFFFFFFF0u, &t, &x, &y), 1);
  EXPECT_EQ(t, 0x90u);
  EXPECT_EQ(wrap.GetStepTime(0x10u, &t, &x, &y), 1);
  EXPECT_EQ(wrap.GetStepTime(0x90u, &t, &x, &y), -1);

  // A single cell has no step under way.
  PathInfo one;
  one.m_cells = {{4, 5, 0, 1000}};
  EXPECT_EQ(one.GetStepTime(500, &t, &x, &y), -1);
  EXPECT_EQ(t, 1000u);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(y, 5.0f);
}

}  // namespace
