// The data kit's post, auction and world-map files: the items the demo's mail and auction carry
// (their names, pictures and kinds), the capture's slot machine sprite, and the world map's
// pictures and tables naming the demo maps. Everything is drawn by code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

// An item of the demo's mail and auction: its id, display name (underscores for blanks),
// picture name and the item type the map server gives it (2 usable, 3 other, 5 armour, 6 card).
struct PostItem {
  uint16_t id;
  const char* name;
  const char* resource;
  uint8_t type;
};
const std::vector<PostItem>& PostItems();
// The entry of `id`, or null.
const PostItem* FindPostItem(uint16_t id);

// The capture's reels, "sprite/SlotMachine.spr" and ".act": action 0 the machine at rest, action
// 1 ten frames of turning reels; frame 3 stands on the failure mark, frame 7 on the success one.
std::vector<SampleFile> SlotMachineSprite();

// A map on the world map: its world file name, the name shown, its rectangle on the 1280 x 1024
// layout and its group (maps of one group are framed together).
struct WorldMapPlace {
  std::string rsw;
  std::string shown;
  int32_t left, top, right, bottom;
  int32_t group = 0;
};
// The world map's title bar, world picture and buttons, mapPosTable.txt for the places and
// mapNameTable.txt with their shown names (the previews are the maps' mini-maps).
std::vector<SampleFile> WorldMapFiles(const std::vector<WorldMapPlace>& places);

// The names and picture names of the post's items, appended to the tables' rows.
void AddPostItemRows(std::vector<std::vector<std::string>>* names,
                     std::vector<std::vector<std::string>>* resources);

}  // namespace datakit
