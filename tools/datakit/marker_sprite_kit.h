// The data kit's overhead and ground sprites: the digits of shown numbers, the emotion and
// message marks, and an item lying on the ground, each as a sprite file and an action file.
#pragma once

#include <vector>

#include "datakit/actor_sprite_kit.h"

namespace datakit {

// Every file of these sprites (paths under the data folder, UTF-8 names).
std::vector<KitFile> MarkerSpriteKit();

// The resource name of the kit's ground item ("아이템\<name>").
constexpr const char* kKitItemSprite = "kit_apple";

}  // namespace datakit
