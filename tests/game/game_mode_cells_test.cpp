// GameMode's cell services on small hand-made grids: round trips for odd and even sizes, sub-cells,
// walk targets (own, blocked and reported cells refused), the substitute cell search that stops
// at its first free candidate, the stand and step cells, and a world without a grid.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace {

// A grid drawn as rows of text: '#' blocks (attribute 1), '5' blocks (attribute 5), anything else
// is open; 'P' marks the player's cell.
class GameModeCells : public ::testing::Test {
 protected:
  void SetUp() override { mode_.m_world = &world_; }
  void TearDown() override {
    GetPathFinder().SetGrid(nullptr);
    world_.m_attr = nullptr;
    world_.ClearObjects();
    mode_.m_world = nullptr;
  }
  void Grid(const std::vector<std::string>& rows, int cellSize = 10) {
    attr_.m_height = int32_t(rows.size());
    attr_.m_width = int32_t(rows[0].size());
    attr_.m_cellSize = cellSize;
    attr_.m_cells.assign(size_t(attr_.m_width) * size_t(attr_.m_height), AttrCell{});
    for (int y = 0; y < attr_.m_height; ++y)
      for (int x = 0; x < attr_.m_width; ++x) {
        const char c = rows[size_t(y)][size_t(x)];
        attr_.m_cells[size_t(x) + size_t(y) * size_t(attr_.m_width)].attr =
            c == '#' ? 1 : c == '5' ? 5 : 0;
        if (c == 'P') PlacePlayer(x, y);
      }
    world_.m_attr = &attr_;
    GetPathFinder().SetGrid(&attr_);
  }
  void PlacePlayer(int x, int y) {
    if (!world_.m_player) {
      world_.m_player = new LocalPlayer();
      world_.m_objectList.push_back(world_.m_player);
    }
    float wx = 0, wz = 0;
    // The cell's centre, computed here without the mode (the grid may not be set yet).
    wx = float(attr_.m_cellSize) * (float(x) - float(attr_.m_width) * 0.5f + 0.5f);
    wz = float(attr_.m_cellSize) * (float(y) - float(attr_.m_height) * 0.5f + 0.5f);
    world_.m_player->m_pos = {wx, 0, wz};
  }

  C3dAttr attr_;
  World world_;
  GameMode mode_;
};

TEST_F(GameModeCells, CellCentresRoundTripForOddAndEvenSizes) {
  for (const auto& rows : {std::vector<std::string>{"....", "....", "....", "...."},
                           std::vector<std::string>{".....", ".....", "....."}}) {
    Grid(rows, 5);
    for (int y = 0; y < attr_.m_height; ++y)
      for (int x = 0; x < attr_.m_width; ++x) {
        float wx, wz;
        ASSERT_TRUE(mode_.CellToWorld(x, y, &wx, &wz));
        int32_t cx, cy, sx, sy;
        ASSERT_TRUE(mode_.WorldToCell(wx, wz, &cx, &cy));
        EXPECT_EQ(cx, x);
        EXPECT_EQ(cy, y);
        ASSERT_TRUE(mode_.WorldToSubCell(wx, wz, &cx, &cy, &sx, &sy));
        if (attr_.m_width % 2 == 0) {  // odd widths put the integer half off the cell's centre
          EXPECT_EQ(sx, 8) << x << "," << y;
        }
        if (attr_.m_height % 2 == 0) {
          EXPECT_EQ(sy, 8) << x << "," << y;
        }
        float bx, bz;
        ASSERT_TRUE(mode_.SubCellToWorld(x, y, 8, 8, &bx, &bz));
        EXPECT_EQ(bx, wx);  // sub-cell 8 is the centre again (exact in binary)
        EXPECT_EQ(bz, wz);
      }
  }
}

TEST_F(GameModeCells, WalkTargets) {
  Grid({"......",
        ".P..#.",
        "....5.",
        "......"});
  struct Case {
    int x, y;
    bool walk;
    const char* why;
  };
  const Case cases[] = {
      {3, 1, true, "open and reachable"},
      {1, 1, false, "the player's own cell"},
      {4, 1, false, "attribute 1"},
      {4, 2, false, "attribute 5"},
      {-1, 0, false, "outside"},
      {6, 0, false, "outside"},
      {0, 3, false, "reported by an actor"},
  };
  mode_.SendMsg(MM_SET_ACTOR_CELL, 77, 0, 3);
  for (const Case& c : cases) EXPECT_EQ(mode_.CanWalkTo(c.x, c.y), c.walk) << c.why;
  mode_.SendMsg(MM_REMOVE_ACTOR_CELL, 77, 0, 0);
  EXPECT_TRUE(mode_.CanWalkTo(0, 3));
  EXPECT_EQ(mode_.GetCellAttr(4, 2), 5);
  EXPECT_EQ(mode_.GetCellAttr(9, 9), 1);
  EXPECT_TRUE(mode_.IsCellBlocked(4, 1));
  EXPECT_FALSE(mode_.IsCellBlocked(3, 1));
}

TEST_F(GameModeCells, SubstituteCellStopsAtTheFirstFreeCandidate) {
  // The click at (8, 1) is blocked; the line towards the player runs left along row 1. The first
  // free candidate is (7, 1), walled in: no path, so the search ends there although (6, 2)
  // further on would be reachable.
  Grid({"......###.",
        "P.....#.##",
        "......###.",
        ".........."});
  int32_t x = 8, y = 1;
  EXPECT_FALSE(mode_.FindWalkableNear(&x, &y));
  EXPECT_EQ(x, 8);
  // Opened on the left, the same first candidate is taken.
  attr_.m_cells[6 + 1 * 10].attr = 0;
  EXPECT_TRUE(mode_.FindWalkableNear(&x, &y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 1);
  // A click next to the player along the major axis has no line point to test.
  x = 1, y = 1;
  EXPECT_FALSE(mode_.FindWalkableNear(&x, &y));
  x = 0, y = 1;  // the player's own cell
  EXPECT_FALSE(mode_.FindWalkableNear(&x, &y));
}

TEST_F(GameModeCells, StandAndStepCells) {
  Grid({".....",
        ".....",
        "..#..",
        ".....",
        "....."});
  int32_t x = 0, y = 0;
  // 2 cells (10 units) from B at the centre of (0, 2) towards A at the centre of (4, 2).
  float ax, az, bx, bz;
  mode_.CellToWorld(4, 2, &ax, &az);
  mode_.CellToWorld(0, 2, &bx, &bz);
  mode_.FindStandCell(ax, az, bx, bz, 2, &x, &y);
  EXPECT_EQ(x, 1);  // (0, 2) + 10 units with cells of 10: one cell on
  EXPECT_EQ(y, 2);
  mode_.FindStandCell(ax, az, bx, bz, 4, &x, &y);  // lands on the wall: first open neighbour
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);
  x = 1, y = 2;
  mode_.StepCellToward(4, 2, &x, &y);  // onto the wall: the first open neighbour of (1, 2)
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2 + 1);
  x = 0, y = 0;
  mode_.StepCellToward(3, 4, &x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  int32_t c = 0, d = 10;
  EXPECT_EQ(GameMode::StepValuesToward(5, 5, &c, &d, 2), 8);
  EXPECT_EQ(c, 2);
  EXPECT_TRUE(GameMode::IsInRange(3, 3, 5, 1, 2));
  EXPECT_FALSE(GameMode::IsInRange(3, 3, 6, 3, 2));
}

TEST_F(GameModeCells, PickupRequests) {
  mode_.AddPickupRequest(5);
  mode_.AddPickupRequest(5);
  mode_.AddPickupRequest(9);
  mode_.RemovePickupRequest(5);  // the first of the two
  EXPECT_TRUE(mode_.IsPickupRequested(5));
  mode_.RemovePickupRequest(5);
  EXPECT_FALSE(mode_.IsPickupRequested(5));
  EXPECT_TRUE(mode_.IsPickupRequested(9));
}

// A map that failed to load has no grid (or one of size 0): nothing converts, nothing is
// walkable, and nothing divides by zero.
TEST_F(GameModeCells, NoGridMeansEveryCellIsOutside) {
  world_.m_player = new LocalPlayer();
  world_.m_objectList.push_back(world_.m_player);
  for (bool sized : {false, true}) {
    if (sized) {
      attr_.m_width = attr_.m_height = 0;
      attr_.m_cellSize = 0;
      world_.m_attr = &attr_;
    }
    int32_t x = 7, y = 7, sx = 3, sy = 3;
    float wx = 1, wz = 1;
    EXPECT_FALSE(mode_.WorldToCell(10, 10, &x, &y));
    EXPECT_FALSE(mode_.WorldToSubCell(10, 10, &x, &y, &sx, &sy));
    EXPECT_FALSE(mode_.CellToWorld(1, 1, &wx, &wz));
    EXPECT_EQ(x, 7);
    EXPECT_FALSE(mode_.CanWalkTo(0, 0));
    EXPECT_FALSE(mode_.FindWalkableNear(&x, &y));
    EXPECT_TRUE(mode_.IsCellBlocked(0, 0));
    EXPECT_EQ(mode_.GetCellAttr(0, 0), 1);
  }
}

}  // namespace
