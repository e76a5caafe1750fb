// The demo's card and book kit: the items' tables, their icons (drawn here from simple shapes)
// and the almanac's pages.
#include "datakit/card_book_kit.h"

#include <cstdlib>
#include <functional>

#include "datakit/table_writer.h"
#include "windows/misc/ui_book_wnd.h"

namespace datakit {

namespace {

// The icon functions below return this for a pixel outside the drawn shape. Their tests run in
// order and the first match wins, so a later test only sees the pixels that the earlier ones left.
constexpr uint32_t kClear = kGearIconClear;

// An upright card with a gold frame and a striped hornet's body in its window.
uint32_t CardIcon(int x, int y) {
  if (x < 5 || x > 18 || y < 2 || y > 21) return kClear;
  if (x == 5 || x == 18 || y == 2 || y == 21) return 0xA07820;
  // Row 21 is already taken by the frame, so the text box covers rows 15 to 20.
  if (y >= 15) return 0xF0E8D0;  // the text box
  const int dx = x - 12, dy = y - 9;
  // An ellipse five pixels to each side and three up and down, on rows 6 to 12. The stripes are
  // two rows high: y / 2 is 3 on rows 6 and 7, which is odd and gives yellow, and 4 on rows 8 and
  // 9, which gives brown.
  if (dx * dx * 4 + dy * dy * 9 <= 100) return (y / 2) % 2 ? 0xF0C020 : 0x302010;
  return 0x9CC8E8;
}

// A closed green book seen from the front, its spine at the left and pages at the right.
uint32_t BookIcon(int x, int y) {
  if (x < 4 || x > 20 || y < 3 || y > 21) return kClear;
  if (x <= 6) return 0x1E4A28;                                  // the spine
  if (x >= 19) return y % 2 ? 0xF0ECD8 : 0xD8D0B8;              // the page edges
  if (y >= 9 && y <= 11 && x >= 9 && x <= 16) return 0xE0C060;  // the title plate
  return 0x2E7A40;
}

// A round lens on a wooden handle.
uint32_t MagnifierIcon(int x, int y) {
  const int dx = x - 10, dy = y - 9;
  const int r = dx * dx + dy * dy;
  if (r <= 25) return 0xC8E8F8;
  // The lens has radius 5 and its rim reaches radius 7, compared as squares (25 and 49) to stay in
  // whole numbers.
  if (r <= 49) return 0x505860;
  // One diagonal line of pixels. It starts at (15, 14), where r is 25 + 25 = 50, the first value
  // past the rim, so the handle touches the lens without a gap.
  if (x - y == 1 && x >= 15 && x <= 21) return 0x7A4A20;  // the handle
  return kClear;
}

// A round wooden shield with an iron boss.
uint32_t BucklerIcon(int x, int y) {
  const int dx = x - 12, dy = y - 12;
  const int r = dx * dx + dy * dy;
  if (r > 100) return kClear;
  if (r <= 6) return 0x9098A8;
  // The boss was tested first, so what is left splits into the rim, between radius 9 and 10, and
  // the planks inside it.
  if (r > 81) return 0x404040;
  // Dark seams at dx 0, 4 and 8 to either side, which keeps the planks symmetrical about the boss.
  return std::abs(dx) % 4 == 0 ? 0x6A4020 : 0x8A5A30;
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid. The order
// counts: CardBookFiles pairs each item with an icon by its index.
const std::vector<GearItem>& DemoCardBookItems() {
  static const std::vector<GearItem> items = {
      {kDemoCardId, 6, 0, 0, "Hornet_Card", "hornet_card"},
      {kDemoBookId, 3, 0, 0, "Fen_Almanac", "fen_almanac"},
      {kDemoMagnifierId, 2, 0, 0, "Magnifier", "magnifier"},
      {kDemoBucklerId, 5, 0x0020, 0, "Fen_Buckler", "fen_buckler"},
  };
  return items;
}

// CardBookFiles writes this result for 1101 into itemSlotCountTable.txt, so the function and the
// table agree.
int DemoSlotCount(uint16_t itemId) { return itemId == 1101 ? 2 : 0; }

// `names` and `resNames` must not be null, while `unappraisedNames` may be. Rows are added at the
// end and what the lists already hold is kept.
void AddCardBookTableRows(std::vector<std::vector<std::string>>* names,
                          std::vector<std::vector<std::string>>* resNames,
                          std::vector<std::vector<std::string>>* unappraisedNames) {
  for (const GearItem& item : DemoCardBookItems()) {
    names->push_back({std::to_string(item.id), item.name});
    resNames->push_back({std::to_string(item.id), item.res});
  }
  if (unappraisedNames)
    unappraisedNames->push_back({std::to_string(kDemoBucklerId), kDemoBucklerUnappraised});
}

std::string CardBookSlotTableText() { return SlotTableText(DemoCardBookItems()); }

// Appends plain lines through AddItemDescriptions, with no letter substitution. Id 1101 is
// described here although it is not one of DemoCardBookItems.
void AddCardBookDescriptions(std::string* text) {
  const ItemDescriptions descriptions = {
      {kDemoCardId,
       {"A card with a hornet on it.", "Compounded on a weapon, the weapon stings.",
        "Double-click it to choose the weapon."}},
      {1101, {"A short blade for a beginner.", "It has two card slots."}},
      {kDemoBookId,
       {"The almanac of the fen: its seasons, herbs and creatures.",
        "Right-click it and press the book to read it."}},
      {kDemoMagnifierId, {"A lens that appraises an item.", "Double-click it to choose the item."}},
      {kDemoBucklerId, {"A small round shield of fen oak."}},
  };
  AddItemDescriptions(text, descriptions);
}

void AddItemDescriptions(std::string* text, const ItemDescriptions& descriptions) {
  // An entry is the id with '#', its lines, then a lone '#'. The buckler gives "2101#", "A small
  // round shield of fen oak." and "#". An entry without lines still gets its opening and closing
  // rows.
  for (const auto& [id, lines] : descriptions) {
    *text += std::to_string(id) + "#\r\n";
    for (const std::string& line : lines) *text += line + "\r\n";
    *text += "#\r\n";
  }
}

std::string DemoBookText() {
  // Each page fills the window's page of lines, so page two starts with its own heading.
  const std::vector<std::vector<std::string>> pages = {
      {"THE FEN ALMANAC", "", "Spring", "The reeds come up green along the water.",
       "Herbs grow thick at the edge of the fen; pick them in the morning.",
       "The hornets wake and leave their nests in the old trees."},
      {"Summer", "", "The water runs low and the paths dry out.",
       "Walk at dusk: the hornets rest when the air cools."},
      {"Autumn and Winter", "", "Mist lies over the works to the south.",
       "Keep a card of the hornet: a blade that carries it stings.", "", "The end."},
  };
  // The colour row stands before the pages and does not count among the lines of the first one.
  std::string text = "%F0E4C8\r\n";
  for (const std::vector<std::string>& page : pages) {
    for (const std::string& line : page) text += line + "\r\n";
    // Fills a short page with empty lines up to kLinesPerPage, the last page too. A page longer
    // than that gets no filling and would push every later heading down, so keep each page within
    // the limit.
    for (size_t i = page.size(); i < size_t(UIBookWnd::kLinesPerPage); ++i) text += "\r\n";
  }
  return text;
}

std::vector<SampleFile> CardBookFiles() {
  const std::string card = std::to_string(kDemoCardId), book = std::to_string(kDemoBookId);
  std::vector<SampleFile> out = {
      {"CardItemNameTable.txt", Text(TextTableText({{card}}))},
      {"CardPrefixNameTable.txt", Text(TextTableText({{card, kDemoCardPrefix}}))},
      {"Num2CardIllustNameTable.txt", Text(TextTableText({{card, kDemoCardIllust}}))},
      {"BookItemNameTable.txt", Text(TextTableText({{book}}))},
      {"itemSlotCountTable.txt",
       Text(TextTableText({{"1101", std::to_string(DemoSlotCount(1101))}}))},
      {"book/" + book + ".txt", Text(DemoBookText())},
  };
  // Must follow the order of DemoCardBookItems and hold an icon for each of its items: the loop
  // runs over the items, so a fifth item needs a fifth icon here.
  const std::function<uint32_t(int, int)> icons[] = {CardIcon, BookIcon, MagnifierIcon,
                                                     BucklerIcon};
  for (size_t i = 0; i < DemoCardBookItems().size(); ++i)
    out.push_back(
        {std::string("texture/유저인터페이스/item/") + DemoCardBookItems()[i].res + ".bmp",
         GearIcon(icons[i])});
  return out;
}

}  // namespace datakit
