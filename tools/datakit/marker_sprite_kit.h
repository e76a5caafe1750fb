// The data kit's overhead and ground pictures: the digits of shown numbers, the emotion and
// message marks and an item lying on the ground (each a sprite file and an action file), the text
// boards' alphabet, and the skill units' trap models.
#pragma once

#include <vector>

#include "datakit/actor_sprite_kit.h"

namespace datakit {

// Every file of these sprites (paths under the data folder, UTF-8 names).
std::vector<KitFile> MarkerSpriteKit();

// The trap models of the skill units ("model/외부소품/트랩*.rsm", the sample house's shape) and
// the bitmaps they use.
std::vector<KitFile> TrapModelKit();

// The resource name of the kit's ground item ("아이템\<name>").
constexpr const char* kKitItemSprite = "kit_apple";

}  // namespace datakit
