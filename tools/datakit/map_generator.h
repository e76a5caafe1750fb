// MapGenerator: a consistent map for tests, tools and benchmarks: a world file that places the
// sample house at seeded positions, a ground of rolling hills and texture checks (both laid out
// by the seed) with one cliff row and a light map per tile, the altitude grid at twice the
// ground's resolution following the same heights, a water plane that some hollows dip under with
// its 32 textures, and the model and textures it uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/map_writer.h"
#include "datakit/model_samples.h"

namespace datakit {

struct MapGeneratorDesc {
  std::string name = "gen";  // files "<name>.rsw", "<name>.gnd", "<name>.gat"
  int32_t width = 32, height = 32;  // ground tiles
  int32_t models = 10;
  uint32_t seed = 1;
  bool storedTree = false;  // a version 2.1 world file with a stored (unit) bin tree
  bool stillWater = false;  // no waves and one water picture in every frame (frames compare)
  std::vector<RswObjectDesc> extraObjects;  // written after the models, as given
};

class MapGenerator {
 public:
  // Ground height (y down) at tile corner (cx, cz) of a tile in row `tileRow`.
  static float Height(const MapGeneratorDesc& d, int cx, int cz, int tileRow);
  static std::vector<SampleFile> Files(const MapGeneratorDesc& desc);
};

}  // namespace datakit
