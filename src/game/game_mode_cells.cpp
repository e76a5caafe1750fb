// GameMode's cell services over the world's altitude grid: conversions between world positions
// and cells, reachability of walk targets, the bounded path request and the small cell steps the
// local player uses.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "world/path_finder.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// The order every cell search tries the neighbours in.
constexpr int kNeighbours[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                   {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};

// The limit handed to every path request of FindPathTo; a target the path finder cannot reach
// within it counts as unreachable.
constexpr int kPathLimit = 150;

// The loaded grid, or null when there is none or it has no cells (a map that failed to load):
// every conversion then fails instead of dividing by a zero size.
const C3dAttr* Grid(const World* world) {
  const C3dAttr* a = world ? world->m_attr : nullptr;
  if (!a || a->m_width <= 0 || a->m_height <= 0 || a->m_cellSize <= 0) return nullptr;
  return a;
}

bool Inside(const C3dAttr* a, int32_t x, int32_t y) {
  return a && x >= 0 && y >= 0 && x < a->m_width && y < a->m_height;
}

// Attributes 1 and 5 stop walking. A null grid or a cell outside it is also not walkable, so
// callers may pass neighbour cells without checking the bounds first.
bool Walkable(const C3dAttr* a, int32_t x, int32_t y) {
  if (!Inside(a, x, y)) return false;
  const int32_t attr = a->GetCell(x, y)->attr;
  return attr != 1 && attr != 5;
}

// Floor of a float into 32 bits, saturated so a position far outside stays a cell outside.
int32_t FloorCell(double v) {
  const double f = std::floor(v);
  // The comparisons are negated so that a NaN, which fails every comparison, ends here as
  // INT32_MIN instead of reaching the cast, where it would be undefined.
  if (!(f > -2147483648.0)) return INT32_MIN;
  if (!(f < 2147483647.0)) return INT32_MAX;
  return int32_t(f);
}

}  // namespace

// Gives the middle of the cell, with the world's origin at the centre of the grid. With width 200
// and cell size 5, cell 100 gives 5 * (100 - 100) + 2.5 = 2.5. The cell is not checked against the
// grid, and without a grid the outputs stay untouched.
bool GameMode::CellToWorld(int32_t x, int32_t y, float* wx, float* wz) const {
  const C3dAttr* a = Grid(m_world);
  if (!a) return false;
  const float s = float(a->m_cellSize);
  *wx = s * (float(x) - float(a->m_width) * 0.5f) + s * 0.5f;
  *wz = s * (float(y) - float(a->m_height) * 0.5f) + s * 0.5f;
  return true;
}

// The result tells only whether a grid is loaded: a position off the map still succeeds and yields
// a cell outside, which Inside or Walkable must reject.
bool GameMode::WorldToCell(float wx, float wz, int32_t* x, int32_t* y) const {
  const C3dAttr* a = Grid(m_world);
  if (!a) return false;
  const double s = double(a->m_cellSize);
  *x = FloorCell(double(wx) / s + double(a->m_width / 2));
  *y = FloorCell(double(wz) / s + double(a->m_height / 2));
  return true;
}

// Splits a position into its cell and a sixteenth of that cell on each axis. With width 200 and
// cell size 5, wx 3.2 is 100.64 cells: cell 100, and 0.64 * 16 = 10.24 gives sub-cell 10.
bool GameMode::WorldToSubCell(float wx, float wz, int32_t* x, int32_t* y, int32_t* sx,
                              int32_t* sy) const {
  const C3dAttr* a = Grid(m_world);
  if (!a || !WorldToCell(wx, wz, x, y)) return false;
  const double s = double(a->m_cellSize);
  // Taking off the whole cell leaves a fraction from 0 up to 1. It can be far larger when
  // FloorCell saturated, which is why the sub-cells are clamped to 0..15.
  const double fx = double(wx) / s + double(a->m_width / 2) - double(*x);
  const double fy = double(wz) / s + double(a->m_height / 2) - double(*y);
  *sx = std::clamp(FloorCell(fx * 16.0), 0, 15);
  *sy = std::clamp(FloorCell(fy * 16.0), 0, 15);
  return true;
}

// Returns the lower edge of the sub-cell, as 0.0625 is one sixteenth. Sub-cell 0 is therefore the
// cell's edge, and for the middle that CellToWorld gives, pass 8.
bool GameMode::SubCellToWorld(int32_t x, int32_t y, int32_t sx, int32_t sy, float* wx,
                              float* wz) const {
  const C3dAttr* a = Grid(m_world);
  if (!a) return false;
  const float s = float(a->m_cellSize);
  *wx = (float(x) - float(a->m_width) * 0.5f + float(sx) * 0.0625f) * s;
  *wz = (float(y) - float(a->m_height) * 0.5f + float(sy) * 0.0625f) * s;
  return true;
}

// The range is a square, so a diagonal step counts as 1. The differences are taken in 64 bits
// because two far-apart 32-bit coordinates could overflow.
bool GameMode::IsInRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t range) {
  return std::llabs(int64_t(x1) - x2) <= range && std::llabs(int64_t(y1) - y2) <= range;
}

// Answers only whether a path exists; the path itself goes into a scratch object and is dropped.
bool GameMode::FindPathTo(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t gx, int32_t gy) {
  PathInfo scratch;
  return GetPathFinder().FindPath(plat::TimeMs(), x, y, sx, sy, gx, gy, kPathLimit, scratch);
}

// The cheap tests come before the path search. The player's own cell is refused, since there is
// nothing to walk.
bool GameMode::CanWalkTo(int32_t x, int32_t y) {
  const C3dAttr* a = Grid(m_world);
  if (!Walkable(a, x, y) || !m_world->m_player) return false;
  int32_t px, py, psx, psy;
  const vector3d& pos = m_world->m_player->m_pos;
  // The result needs no check here, because Walkable has already proved that a grid is loaded.
  WorldToSubCell(pos.x, pos.z, &px, &py, &psx, &psy);
  if (px == x && py == y) return false;
  if (!FindPathTo(px, py, psx, psy, x, y)) return false;
  return !IsBlockedCell(x, y);
}

void GameMode::MarkWalkCell(int32_t x, int32_t y) {
  if (!m_view) return;
  const C3dAttr* a = Grid(m_world);
  // A cell outside the grid is shown like attribute 1, in line with GetCellAttr.
  const int32_t attr = Inside(a, x, y) ? a->GetCell(x, y)->attr : 1;
  m_view->m_showHighlight = true;
  m_view->m_highlightX = x;
  m_view->m_highlightY = y;
  m_view->m_highlightWarning = attr == 1 || attr == 5;
  m_view->m_highlightColour = attr == 1 ? 0xFEFF0000u : attr == 5 ? 0xFEFFFF00u : 0x6600FFAAu;
}

// Replaces an unusable clicked cell with a free one on the line towards the player. *x and *y
// change only on success.
bool GameMode::FindWalkableNear(int32_t* x, int32_t* y) {
  const C3dAttr* a = Grid(m_world);
  if (!a || !m_world->m_player) return false;
  int32_t px, py, psx, psy;
  const vector3d& pos = m_world->m_player->m_pos;
  WorldToSubCell(pos.x, pos.z, &px, &py, &psx, &psy);
  const int64_t dx = int64_t(px) - *x, dy = int64_t(py) - *y;
  // Besides being useless, a zero distance would make major zero, and the loop divides by it.
  if (dx == 0 && dy == 0) return false;
  const bool majorY = std::llabs(dx) < std::llabs(dy);
  const int64_t major = majorY ? dy : dx, minor = majorY ? dx : dy;
  const int64_t dir = major > 0 ? 1 : -1;
  // Line points from the clicked cell towards the player, stopping before the player's row of
  // the major axis; the minor coordinate follows the line.
  for (int64_t step = 0; step * dir < major * dir; step += dir) {
    // With the click at (10,10) and the player at (16,13), x is the major axis. Step 1 gives 3 * 1
    // / 6 = 0 and the point (11,10); step 2 gives 1 and (12,11).
    const int64_t along = step, across = minor * step / major;
    const int64_t lx = *x + (majorY ? across : along), ly = *y + (majorY ? along : across);
    if (step == 0) continue;  // the clicked cell itself is the one being replaced
    // Index -1 stands for the line point itself, tried before its eight neighbours.
    for (int n = -1; n < 8; ++n) {
      const int32_t cx = int32_t(lx + (n < 0 ? 0 : kNeighbours[n][0]));
      const int32_t cy = int32_t(ly + (n < 0 ? 0 : kNeighbours[n][1]));
      if (!Walkable(a, cx, cy) || IsBlockedCell(cx, cy)) continue;
      // The first free candidate decides.
      if (!FindPathTo(px, py, psx, psy, cx, cy)) return false;
      *x = cx;
      *y = cy;
      return true;
    }
  }
  return false;
}

// Finds a cell on the line from b towards a, the given distance from b at 5 world units each. With
// b at (0,0), a at (30,40) and distance 2, the direction is (0.6, 0.8) and the point (6, 8).
// Without a grid the outputs keep their values.
void GameMode::FindStandCell(float ax, float az, float bx, float bz, int32_t distance, int32_t* x,
                             int32_t* y) const {
  const C3dAttr* a = Grid(m_world);
  if (!a) return;
  float ux = ax - bx, uz = az - bz;
  const float len = std::sqrt(ux * ux + uz * uz);
  // When both points coincide the direction stays zero, so the search starts at b's own cell
  // instead of dividing by zero.
  if (len > 0) {
    ux /= len;
    uz /= len;
  }
  const float d = float(distance) * 5.0f;
  int32_t cx, cy;
  WorldToCell(bx + ux * d, bz + uz * d, &cx, &cy);
  *x = cx;
  *y = cy;
  if (Walkable(a, cx, cy)) return;
  for (const auto& n : kNeighbours) {
    *x = cx + n[0];
    *y = cy + n[1];
    if (Walkable(a, *x, *y)) return;
  }
}

// Moves one cell by the sign of each difference, diagonals included: from (5,5) towards (9,2) it
// gives (6,4).
void GameMode::StepCellToward(int32_t tx, int32_t ty, int32_t* x, int32_t* y) const {
  const C3dAttr* a = Grid(m_world);
  const int32_t ox = *x, oy = *y;
  const int32_t nx = ox + (tx > ox) - (tx < ox), ny = oy + (ty > oy) - (ty < oy);
  *x = nx;
  *y = ny;
  if (Walkable(a, nx, ny)) return;
  // The fallback tries the neighbours of the starting cell in the fixed order, not by their
  // closeness to the target.
  for (const auto& n : kNeighbours) {
    *x = ox + n[0];
    *y = oy + n[1];
    if (Walkable(a, *x, *y)) return;
  }
}

bool GameMode::IsPickupRequested(uint32_t itemId) const {
  return std::find(m_pickupRequests.begin(), m_pickupRequests.end(), itemId) !=
         m_pickupRequests.end();
}

void GameMode::RemovePickupRequest(uint32_t itemId) {
  auto it = std::find(m_pickupRequests.begin(), m_pickupRequests.end(), itemId);
  // Removes the first match only; an id that was not requested is ignored.
  if (it != m_pickupRequests.end()) m_pickupRequests.erase(it);
}

// Outside the grid, or without one, the answer is 1, which Walkable treats as not walkable.
int32_t GameMode::GetCellAttr(int32_t x, int32_t y) const {
  const C3dAttr* a = Grid(m_world);
  return Inside(a, x, y) ? a->GetCell(x, y)->attr : 1;
}

// Judges the ground alone. IsBlockedCell, despite the similar name, looks only in m_blockedCells,
// so a cell is free for walking only when both say no.
bool GameMode::IsCellBlocked(int32_t x, int32_t y) const { return !Walkable(Grid(m_world), x, y); }

bool GameMode::IsBlockedCell(int32_t x, int32_t y) const {
  for (const auto& [id, cell] : m_blockedCells)
    if (cell.first == x && cell.second == y) return true;
  return false;
}

// Moves *c towards a and *d towards b by a fixed step: with a at 10 and step 3, *c goes 4, 7, 10
// and then stays. The result carries only *d; *c must be read through its pointer.
int32_t GameMode::StepValuesToward(int32_t a, int32_t b, int32_t* c, int32_t* d, int32_t step) {
  if (*c < a) *c += step;
  else if (*c > a) *c -= step;
  if (*d < b) *d += step;
  else if (*d > b) *d -= step;
  return *d;
}
