// The demo's plain goods: their table rows and their icons, drawn here from simple shapes.
#include "datakit/demo_goods.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "datakit/bitmap_writer.h"
#include "datakit/card_book_kit.h"
#include "datakit/gear_kit.h"
#include "datakit/post_kit.h"

namespace datakit {

namespace {

constexpr uint32_t kClear = 0xFF00FF;  // the icons' see-through colour
constexpr int kSide = 24;

// The first test that matches wins, so the stem covers the foot of the top leaf in rows 8 to 10.
uint32_t HerbIcon(int x, int y) {
  // Three leaves on a stem.
  if (x == 12 && y >= 8 && y <= 21) return 0x4A6A20;
  const int leaves[3][2] = {{12, 6}, {7, 12}, {17, 12}};
  for (const auto& l : leaves) {
    const int dx = x - l[0], dy = y - l[1];
    // Doubling the squared dx makes each leaf an upright oval reaching 3 pixels sideways and 4 up
    // or down.
    if (dx * dx * 2 + dy * dy <= 18) return dx < 0 ? 0x30A040 : 0x208030;
  }
  return kClear;
}

uint32_t TonicIcon(int x, int y) {
  // A round red bottle with a cork.
  if (y >= 2 && y <= 5 && x >= 10 && x <= 13) return 0xA07040;
  // The neck is tested before the body, so it keeps its colour in rows 8 and 9, where the circle
  // of radius 7 around (12, 15) begins.
  if (y >= 6 && y <= 9 && x >= 10 && x <= 13) return 0xC8D0E0;
  const int dx = x - 12, dy = y - 15;
  if (dx * dx + dy * dy > 49) return kClear;
  if (dx * dx + dy * dy > 36) return 0x701018;
  // The highlight is the single pixel (9, 12).
  return dx == -3 && dy == -3 ? 0xFFC0C0 : 0xD02030;
}

uint32_t AppleIcon(int x, int y) {
  // A green apple with a stalk.
  if (x == 12 && y >= 3 && y <= 7) return 0x604020;
  const int dx = x - 12, dy = y - 14;
  // The 5/4 flattens the circle in whole numbers: 7 rows off centre gives 49 * 5 / 4 = 61 and
  // still fits, 8 rows gives 80 and does not, so the apple's top row is 7, where the stalk ends.
  if (dx * dx + dy * dy * 5 / 4 > 64) return kClear;
  return dx < -2 && dy < -1 ? 0xC8E870 : 0x70B030;
}

// Rows count downwards, so x + y = 23 runs from bottom left to top right, and `across` tells how
// far a pixel lies off that line.
uint32_t FeatherIcon(int x, int y) {
  // A blue feather along the rising diagonal: the bare quill at the foot, then the vane.
  const int across = x + y - 23;
  if (x < 2 || x > 21) return kClear;
  if (x <= 7) return across == 0 ? 0xE0E0E0 : kClear;
  // The vane is widest in the middle: half is 1 at x = 8, 4 at x = 14 and 1 again at x = 21.
  const int half = std::min(x - 7, 21 - x) / 2 + 1;
  if (std::abs(across) > half) return kClear;
  return across == 0 ? 0xE0E8F8 : 0x4070D0;
}

}  // namespace

const std::vector<DemoGood>& DemoGoods() {
  static const std::vector<DemoGood> goods = {{501, "Healing_Herb", "herb"},
                                              {502, "Marsh_Tonic", "tonic"},
                                              {512, "Bog_Apple", "apple"},
                                              {601, "Heron_Feather", "feather"}};
  return goods;
}

void AddDemoGoodsRows(std::vector<std::vector<std::string>>* names,
                      std::vector<std::vector<std::string>>* resNames) {
  // Both tables get one row per good in the same order; neither pointer may be null.
  for (const DemoGood& good : DemoGoods()) {
    names->push_back({std::to_string(good.id), good.name});
    resNames->push_back({std::to_string(good.id), good.res});
  }
}

void AddDemoItemRows(std::vector<std::vector<std::string>>* names,
                     std::vector<std::vector<std::string>>* resNames,
                     std::vector<std::vector<std::string>>* unappraisedNames) {
  AddDemoGoodsRows(names, resNames);
  AddGearTableRows(names, resNames);
  AddPostItemRows(names, resNames);
  // Only this call takes the unappraised names, so the null default is passed on to it unchanged.
  AddCardBookTableRows(names, resNames, unappraisedNames);
}

void AddDemoGoodsDescriptions(std::string* text) {
  // The ids are written out again here, so a good added to DemoGoods needs its own entry in this
  // list too.
  AddItemDescriptions(text, {
      {501, {"A sprig of the fen's healing herb.", "Eaten, it closes small wounds."}},
      {502, {"A bitter red tonic brewed from marsh roots.", "It heals more than a herb."}},
      {512, {"A small sour apple from the bog's edge.", "It eases hunger and a little pain."}},
      {601, {"A grey heron's feather.", "Held up to the wind, it carries one a short way."}},
  });
}

std::vector<SampleFile> DemoGoodsIcons() {
  // Shapes pair with DemoGoods by position, and the loop below counts the goods: a new good needs
  // its shape at the same index, or the lookup runs past the array.
  const std::function<uint32_t(int, int)> shapes[] = {HerbIcon, TonicIcon, AppleIcon, FeatherIcon};
  std::vector<SampleFile> out;
  for (size_t i = 0; i < DemoGoods().size(); ++i) {
    std::vector<uint32_t> px(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) px[size_t(y) * kSide + x] = shapes[i](x, y);
    out.push_back({std::string("texture/유저인터페이스/item/") + DemoGoods()[i].res + ".bmp",
                   BitmapWriter::Bmp24(kSide, kSide, px)});
  }
  return out;
}

}  // namespace datakit
