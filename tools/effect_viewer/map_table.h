// The effect table on the demo map: every effect id of a range played in turn on the local
// player standing on the demo folder's generated map, under its lighting and the game's camera.
#pragma once

#include <string>
#include <vector>

namespace viewer {

struct MapTableRun {
  long firstId = 0, lastId = 0;
  std::vector<long> times;  // sorted ticks
  std::string table, compareTable;
  // The ids whose frames, cut to the part about the player, are written as
  // <out>/effect_<id>_<tick>.ppm (and held against <compare>/ of the same name, within
  // <compare>/tolerance.txt).
  std::vector<long> frameIds;
  std::string out, compare;
  std::string data;  // the game folder; empty: the demo folder is written into a temporary one
  long seed = 1;
  int width = 160, height = 120;
};

// Plays the table; the exit status of the effect viewer (0, 1 no device or demo folder, 3 the
// table or a frame differs).
int RunMapTable(const MapTableRun& run);

}  // namespace viewer
