// The demo's two further maps, reached through the warp portals of the demo map server: one whose
// name the client information's weather table gives the falling petals, one whose name the
// client's map-name rule gives the ground fog. Both are generated like the demo map, of its size.
#pragma once

#include <string>
#include <vector>

#include "datakit/map_generator.h"

namespace datakit {

// The maps' names, without the extension (the map server names them with ".gat").
inline constexpr const char* kPetalMapName = "sakura";
inline constexpr const char* kFogMapName = "einbroch";

// The demo map itself ("demo", 50 x 50 tiles): a smoking chimney and a torch far enough from the
// start cell that they start only when the character walks over, and a spring that murmurs once a
// second while the character is within reach ("wav/spring.wav", which the folder must hold).
MapGeneratorDesc DemoMapDesc(bool stillWater);
// The generated maps: the petal map, then the fog map (50 x 50 tiles, few models).
std::vector<MapGeneratorDesc> WarpMaps(bool stillWater);
// The "etcinfo.txt" of the demo folder: the petal map's weather.
std::string DemoEtcInfoText();

}  // namespace datakit
