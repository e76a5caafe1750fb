// The warp maps' descriptions and the demo folder's weather table.
#include "datakit/warp_maps.h"

#include "datakit/client_info_writer.h"

namespace datakit {

std::vector<MapGeneratorDesc> WarpMaps(bool stillWater) {
  MapGeneratorDesc petals;
  petals.name = kPetalMapName;
  petals.width = petals.height = 50;
  petals.models = 6;
  petals.seed = 11;
  petals.stillWater = stillWater;
  MapGeneratorDesc fog = petals;
  fog.name = kFogMapName;
  fog.seed = 13;
  return {petals, fog};
}

std::string DemoEtcInfoText() {
  return EtcInfoText({{"weather", std::string(kPetalMapName) + ".rsw", "sakura"}});
}

}  // namespace datakit
