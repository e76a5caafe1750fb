// The data kit's actor sprites: the shared "shadow" and "cursors" sprites, the default NPC
// sprite, a body and a head with attach points over eight directions with ".wav" frame events,
// the mercenary part sprites, each as a sprite file and an action file, and a dressed player set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/sprite_writer.h"

namespace datakit {

// A file of the kit: its path under the data folder ('/' separators, UTF-8 names) and bytes.
struct KitFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

// A layer placed by its top-left corner in image pixels (the newest action files store the
// centre of the drawn image; this converts).
ActLayerDesc KitLayer(int left, int top, int width, int height, int imageIndex = 0,
                      bool mirror = false, uint8_t alpha = 255);

// A sprite with one palette image per size (each filled with its own colour index, a one-pixel
// transparent border) and a palette whose entry k is a distinct colour.
SprDesc KitSprite(const std::vector<std::pair<int, int>>& sizes);

// An action file of `groups` groups of eight directions, `frames` frames each; every frame shows
// image 0 placed at (left, top) with size (width, height), carries the event of its frame number
// ("frame0.wav" ...) and, when `attach` is set, one attach point at (attachX, attachY).
struct KitActShape {
  int groups = 1, frames = 1;
  int left = 0, top = 0, width = 1, height = 1;
  float delay = 4.0f;
  bool events = false;
  bool attach = false;
  int attachX = 0, attachY = 0;
};
ActDesc KitAct(const KitActShape& shape);

// The dressed player set: bodies of the novice, swordman (both sexes) and knight, heads of hair
// style 2 of both sexes, three headgears (view ids 1, 17 and 20) and a turning one (270, eight
// frames per action), the sword (weapon kind 2) with its glow, the guard (shield kind 1), hair and
// body palettes 1, the game-master body and sword, and the image-frame file of each body (body
// before head). Every other action file has 13 groups of eight directions (actions 0-103) of four
// frames, the body and head meeting at their anchors.
std::vector<KitFile> DressedPlayerKit();
// The kit's image-frame file that draws the body before the head in every action and frame of
// 104 actions of `frames` frames (or the head first with `headFirst`).
ImfDesc KitImf(int frames, bool headFirst = false);

// Every file of the kit's actor sprites (the dressed player set included).
std::vector<KitFile> ActorSpriteKit();

}  // namespace datakit
