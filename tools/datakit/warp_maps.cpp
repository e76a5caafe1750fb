// The warp maps' descriptions and the demo folder's weather table.
#include "datakit/warp_maps.h"

#include "datakit/client_info_writer.h"

namespace datakit {

// Describes the demo's maps for the map generator and gives the text of its weather table. Nothing
// is generated here: the functions fill in descriptors, and the shared map name constants tie the
// petal map to its weather row.
MapGeneratorDesc DemoMapDesc(bool stillWater) {
  MapGeneratorDesc map;
  map.name = "demo";
  map.width = map.height = 50;
  map.models = 24;
  map.seed = 7;
  map.stillWater = stillWater;
  RswObjectDesc chimney;
  chimney.type = 4;
  chimney.name = "chimney";
  chimney.pos[0] = -180;
  chimney.pos[2] = -180;
  chimney.effectId = 44;
  chimney.period = 20;
  // The torch twice the size, two frames a picture.
  RswObjectDesc torch = chimney;
  // The copy keeps the chimney's type and its pos[2] of -180.
  torch.name = "torch";
  torch.pos[0] = 180;
  torch.effectId = 47;
  torch.period = 250;
  torch.params[0] = torch.params[1] = 2;
  RswObjectDesc spring;
  spring.type = 3;
  spring.name = "spring";
  spring.fileName = "spring.wav";
  spring.pos[2] = 180;
  spring.volume = 1;
  spring.range = 40;
  spring.cycle = 1;
  map.extraObjects = {chimney, torch, spring};
  return map;
}

std::vector<MapGeneratorDesc> WarpMaps(bool stillWater) {
  MapGeneratorDesc petals;
  petals.name = kPetalMapName;
  petals.width = petals.height = 50;
  petals.models = 6;
  petals.seed = 11;
  petals.stillWater = stillWater;
  // Size, model count and water setting carry over, so a change to them above affects both maps.
  MapGeneratorDesc fog = petals;
  fog.name = kFogMapName;
  fog.seed = 13;
  return {petals, fog};
}

std::string DemoEtcInfoText() {
  // The last field does not follow kPetalMapName: renaming the map alters the second field alone.
  return EtcInfoText({{"weather", std::string(kPetalMapName) + ".rsw", "sakura"}});
}

}  // namespace datakit
