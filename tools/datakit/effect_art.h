// What the effect kit draws for the names the effects play: white shapes (a ring, a spark, a
// glyph, a burst of rays, a glow) that its .str clips tint, a clip for any clip name, a picture
// for any texture name (cards, footprints, glows, item icons and the like) and a short sound for
// any wave name. Colour and shape follow words of the name (fire is orange, ice pale blue, a heal
// gold, poison green...); the rest is chosen by a hash of the name, so each name keeps its look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/actor_sprite_kit.h"

namespace datakit {

// The shape textures the clips draw with (under texture/effect/).
std::vector<KitFile> EffectShapeTextures();
// A clip of 40 to 60 frames: rings, sparks, a turning glyph or a burst, in the name's colour.
std::vector<uint8_t> NamedEffectClip(const std::string& utf8Name);
// The 32 x 32 pixels of that picture (0xAARRGGBB, the alpha its cover), top row first.
std::vector<uint32_t> NamedEffectPixels(const std::string& utf8Name);
// A picture of 32 x 32 pixels for a texture name, in the format its extension names (.tga with
// a clear background, else a 24-bit bitmap on black).
std::vector<uint8_t> NamedEffectPicture(const std::string& utf8Name);
// A sound of a tenth of a second for a wave name.
std::vector<uint8_t> NamedEffectWave(const std::string& utf8Name);

}  // namespace datakit
