// The item sprites of a data folder made from its item icons: the picture the client draws for an
// item on the ground and for an item or skill dragged under the pointer ("sprite/아이템/<name>").
#pragma once

#include <vector>

#include "datakit/model_samples.h"
#include "datakit/sprite_writer.h"

namespace datakit {

// For every 24-bit item icon among `files` ("texture/유저인터페이스/item/<name>.bmp", the goods',
// the gear's and the skills' icons alike) whose sprite is not among them yet, the sprite pair
// "sprite/아이템/<name>.spr" and ".act": the icon's picture (its magenta see-through) as a palette
// image in one action of one frame, centred on the point it is drawn at.
std::vector<SampleFile> ItemSpritesFromIcons(const std::vector<SampleFile>& files);

// For every "texture/유저인터페이스/collection/<name>.bmp" among `files` whose item icon
// ("item/<name>.bmp") is there too, the picture drawn again: the icon three times its size on a
// framed paper card of the same size, in place of a plain lettered box.
void DrawCollectionPicturesFromIcons(std::vector<SampleFile>* files);

// A picture as a sprite of one palette image: pixels of an alpha below a tenth are the
// see-through index 0, the others keep their colour weighed by their alpha (over black); past
// 255 colours they are cut to fewer bits until they fit.
SprDesc PaletteSpriteOf(const SprRgbaImageDesc& picture);
// Pictures as the images of one sprite, their palette shared in the same way.
SprDesc PaletteSpriteOf(const std::vector<SprRgbaImageDesc>& pictures);

}  // namespace datakit
