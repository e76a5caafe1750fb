// The data kit's effect animations: a few .str clips under the effect texture folder (a growing
// ring and a pulsing star over two textures) named as the effects that show them, and their
// textures, for the effect viewer, its image tests and the demo folder; a small distinct
// texture, sprite or wave for every name the effect scripts use; and for every effect id the
// .str clip, waves and pictures it plays that none of those gave (drawn by effect_art.h).
#pragma once

#include <vector>

#include "datakit/actor_sprite_kit.h"

namespace datakit {

// Every file of the effect kit (paths under the data folder).
std::vector<KitFile> EffectKit();

}  // namespace datakit
