// The demo's gear kit: the wearable items, the pet's egg, incubator and food of the demo map
// server, with the client's item tables for them (display names, resource names, equip places),
// their inventory icons, the novice's sword and the helm as the character wears them, the
// homunculus companion's sprite and the companion AI scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

struct GearItem {
  uint16_t id = 0;
  uint8_t type = 0;       // the item type of the inventory lists
  uint16_t location = 0;  // where it can be worn (0: not wearable)
  uint32_t view = 0;      // the headgear's view id (0: its look is the item id, or none)
  const char* name = "";  // the display name ('_' for spaces)
  const char* res = "";   // the resource name of its pictures
};

// An inventory icon of kGearIconSide square: `dot` gives each pixel's colour (kGearIconClear,
// the see-through colour, outside the shape).
constexpr uint32_t kGearIconClear = 0xFF00FF;
constexpr int kGearIconSide = 24;
std::vector<uint8_t> GearIcon(const std::function<uint32_t(int, int)>& dot);

// The sword (right hand), the helm (head top), the leather jacket (body), the hornet egg, the pet
// incubator and the pet food, in that order.
const std::vector<GearItem>& DemoGearItems();
// The item of `id`, or null.
const GearItem* FindGearItem(uint16_t id);

// The gear's rows for the display-name and resource-name tables (id, text), appended.
void AddGearTableRows(std::vector<std::vector<std::string>>* names,
                      std::vector<std::vector<std::string>>* resNames);
// itemSlotTable.txt rows: each wearable item's equip places (of `items`; of the gear).
std::string SlotTableText(const std::vector<GearItem>& items);
std::string GearSlotTableText();
// Under the data folder: the icons ("texture/유저인터페이스/item/<res>.bmp"), the novice's sword
// and its glow for both sexes, the helm (view 40) and the two pictures the equipment window's
// preview loads beside a worn headgear (the ears and the blindfold) for both sexes, and the
// homunculus of job 6001 ("sprite/homun/lif").
std::vector<SampleFile> GearKitFiles();
// Under the game folder: the companion AI scripts ("AI/AI.lua" and the user folder's copy).
std::vector<SampleFile> GearAiScripts();

}  // namespace datakit
