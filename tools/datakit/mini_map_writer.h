// MiniMapWriter: the mini-map of a generated map, drawn from the generator's own layout (the two
// ground pictures' blocks, the water in the hollows, the cliff and the lower half), and the
// player's arrow drawn over it.
#pragma once

#include <vector>

#include "datakit/map_generator.h"
#include "datakit/model_samples.h"

namespace datakit {

class MiniMapWriter {
 public:
  // "texture/유저인터페이스/map/<name>.bmp" (128 x 128, the map's highest row at the top) and
  // "texture/유저인터페이스/map/map_arrow.bmp" (pointing up, magenta for clear).
  static std::vector<SampleFile> Pictures(const MapGeneratorDesc& map);
};

}  // namespace datakit
