// The demo's card and book kit: the hornet card (it fits a weapon, the sword's two slots take
// it) and the fen almanac the demo character carries, the magnifier and the unappraised buckler
// it appraises, with the client's tables for them (names, the buckler's name before appraisal,
// resource names, descriptions, the card's prefix and illustration, the book list, the sword's
// slot count, the buckler's place), their inventory icons and the almanac's pages.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datakit/gear_kit.h"
#include "datakit/model_samples.h"

namespace datakit {

constexpr uint16_t kDemoCardId = 4001, kDemoBookId = 7001, kDemoMagnifierId = 611,
                   kDemoBucklerId = 2101;
// Where the card fits: a weapon (the right hand's place).
constexpr uint16_t kDemoCardPlace = 0x0002;

// The card, the book, the magnifier and the buckler, in that order (the card's `location`
// unused: see kDemoCardPlace).
const std::vector<GearItem>& DemoCardBookItems();
// The buckler's name before it is appraised ('_' for spaces).
constexpr const char* kDemoBucklerUnappraised = "Shield";
// The card slots of an item of the demo (0 for an item without any).
int DemoSlotCount(uint16_t itemId);
// The card's name part in the name of an item that holds it.
constexpr const char* kDemoCardPrefix = "Stinging";
// The card's illustration ("cardBmp/<name>.bmp").
constexpr const char* kDemoCardIllust = "hornet_card";

// The kit's rows for the display-name and resource-name tables, appended; `unappraisedNames`
// gets the buckler's name before appraisal (a row that follows the display names' one in the
// table of names before appraisal, so it wins there).
void AddCardBookTableRows(std::vector<std::vector<std::string>>* names,
                          std::vector<std::vector<std::string>>* resNames,
                          std::vector<std::vector<std::string>>* unappraisedNames = nullptr);
// itemSlotTable.txt rows of the kit's wearable items (the buckler's place).
std::string CardBookSlotTableText();
// The identified descriptions of the card, the slotted sword, the book, the magnifier and the
// buckler, in the stored (scrambled) form of the description table, appended to `text`.
void AddCardBookDescriptions(std::string* text);
// Items' description lines by id, as the demo's English service reads the description table
// (plain lines: only the Korean service stores them scrambled), appended to `text`.
using ItemDescriptions = std::vector<std::pair<uint16_t, std::vector<std::string>>>;
void AddItemDescriptions(std::string* text, const ItemDescriptions& descriptions);
// The almanac's text as the book window reads it: the page colour, then three pages of lines.
std::string DemoBookText();
// Under the data folder: the card, prefix, illustration, book and slot-count tables, the two
// icons ("texture/유저인터페이스/item/<res>.bmp") and the almanac ("book/7001.txt").
std::vector<SampleFile> CardBookFiles();

}  // namespace datakit
