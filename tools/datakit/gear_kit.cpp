// The demo's gear kit: the items' tables, icons and worn sprites, the companion's sprite and AI
// scripts. Every picture is drawn here from simple shapes.
#include "datakit/gear_kit.h"

#include <cstdlib>
#include <functional>

#include "datakit/actor_sprite_kit.h"
#include "datakit/ai_script_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

constexpr uint32_t kIconClear = kGearIconClear;

// Pixels with x + y = 23 form the bright core of the blade and the grip, from (20, 3) down to (2,
// 21); the blade's neighbours at 22 and 24 are its dark edges. The guard crosses at (8, 15),
// filling the row that blade and grip leave free.
uint32_t SwordIcon(int x, int y) {
  // The blade runs down the falling diagonal to a cross guard, then the grip.
  const int off = x + y - 23;
  if (x - y == -7 && x >= 6 && x <= 10) return 0xC0A040;
  if (y >= 3 && y <= 14 && std::abs(off) <= 1) return off == 0 ? 0xD8E0F0 : 0x707888;
  if (y >= 16 && y <= 21 && off == 0) return 0x7A4A20;
  return kIconClear;
}

// The upper part of a disc of radius 10 around (12, 15), cut below row 17. The rim is tested
// before the crest, so rows 15 to 17 stay one colour; squared distances over 72 give the darker
// outline.
uint32_t HelmIcon(int x, int y) {
  const int dx = x - 12, dy = y - 15;
  if (dy > 2 || dx * dx + dy * dy > 100) return kIconClear;
  if (dy >= 0) return 0x505868;                 // the rim
  if (std::abs(dx) <= 1) return 0x9098A8;       // the crest
  return dx * dx + dy * dy > 72 ? 0x404858 : 0x7880A0;
}

uint32_t JacketIcon(int x, int y) {
  if (y < 4 || y > 21) return kIconClear;
  const bool sleeve = (x >= 2 && x < 7) || (x >= 17 && x < 22);
  const bool body = x >= 7 && x < 17;
  if (sleeve && y < 15) return 0x8A5A30;
  if (!body) return kIconClear;
  // Must precede the seam at x == 12, which would otherwise be drawn through the neck opening.
  if (y < 7 && x >= 10 && x < 14) return kIconClear;  // the collar
  return x == 12 ? 0x5A3A18 : 0xA06A38;
}

uint32_t EggIcon(int x, int y) {
  const int dx = x - 12, dy = y - 13;
  // An ellipse without division: 1296 is 16 * 81 and 9 * 144, so the half-width is 9 and the
  // half-height 12.
  if (dx * dx * 16 + dy * dy * 9 > 1296) return kIconClear;
  return (y / 4) % 2 ? 0xF0C020 : 0x302010;  // the hornet's stripes
}

// The frame is tested before the inside, which shows a disc of radius 4 around (12, 14) on the
// pane's colour.
uint32_t IncubatorIcon(int x, int y) {
  if (x < 3 || x > 20 || y < 6 || y > 21) return kIconClear;
  if (x == 3 || x == 20 || y == 6 || y == 21) return 0x405070;
  const int dx = x - 12, dy = y - 14;
  return dx * dx + dy * dy <= 16 ? 0xF0E0B0 : 0x90B0D0;
}

uint32_t FoodIcon(int x, int y) {
  const int dx = x - 12, dy = y - 12;
  // Catches everything but the bowl, the lower half of a disc of radius 10. Within it, rows 8 to
  // 11 hold the food, 15 pixels wide; the rest is clear.
  if (y < 12 || dx * dx + dy * dy > 100) return y >= 8 && y < 12 && std::abs(dx) < 8 ? 0xC08040 : kIconClear;
  return 0xD04030;  // the bowl
}

// A one-image sprite of `w` x `h`, its pixels' palette indices from `dot`, and the palette.
SprDesc GearSprite(int w, int h, const std::function<int(int, int)>& dot,
              const std::vector<uint32_t>& colours) {
  // KitSprite supplies the image and its index buffer; only the indices and the first palette
  // entries are replaced below.
  SprDesc spr = KitSprite({{w, h}});
  SprPalImageDesc& image = spr.palImages[0];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.indices[size_t(y) * w + x] = uint8_t(dot(x, y));
  // Colours start at palette entry 1, because the drawing functions return 0 outside the shape. So
  // index 3 of the sword is the third colour, 0x7A4A20.
  for (size_t i = 0; i < colours.size(); ++i)
    spr.palette[i + 1] = {uint8_t(colours[i] >> 16), uint8_t(colours[i] >> 8), uint8_t(colours[i])};
  return spr;
}

void AddGearSprite(std::vector<SampleFile>& out, const std::string& stem, const SprDesc& spr,
               const ActDesc& act) {
  out.push_back({"sprite/" + stem + ".spr", SpriteWriter::Spr(spr)});
  out.push_back({"sprite/" + stem + ".act", SpriteWriter::Act(act)});
}

}  // namespace

std::vector<uint8_t> GearIcon(const std::function<uint32_t(int, int)>& dot) {
  std::vector<uint32_t> px(size_t(kGearIconSide) * kGearIconSide);
  for (int y = 0; y < kGearIconSide; ++y)
    for (int x = 0; x < kGearIconSide; ++x) px[size_t(y) * kGearIconSide + x] = dot(x, y);
  return BitmapWriter::Bmp24(kGearIconSide, kGearIconSide, px);
}

// Built on the first call and kept until the program ends, so references to the table and pointers
// into it stay valid. GearKitFiles pairs its icons with these rows by position.
const std::vector<GearItem>& DemoGearItems() {
  static const std::vector<GearItem> items = {
      {1101, 4, 0x0002, 0, "Short_Sword", "short_sword"},
      {2211, 5, 0x0100, 40, "Iron_Helm", "iron_helm"},
      {2301, 5, 0x0010, 0, "Leather_Jacket", "leather_jacket"},
      {9001, 7, 0, 0, "Hornet_Egg", "hornet_egg"},
      {643, 2, 0, 0, "Pet_Incubator", "pet_incubator"},
      {537, 0, 0, 0, "Pet_Food", "pet_food"},
  };
  return items;
}

const GearItem* FindGearItem(uint16_t id) {
  for (const GearItem& item : DemoGearItems())
    if (item.id == id) return &item;
  return nullptr;
}

void AddGearTableRows(std::vector<std::vector<std::string>>* names,
                      std::vector<std::vector<std::string>>* resNames) {
  for (const GearItem& item : DemoGearItems()) {
    names->push_back({std::to_string(item.id), item.name});
    resNames->push_back({std::to_string(item.id), item.res});
  }
}

// Items with location 0 get no row. The place is written in decimal: the helm's 0x0100 gives
// "2211#256#" and a line end.
std::string SlotTableText(const std::vector<GearItem>& items) {
  std::string text;
  for (const GearItem& item : items)
    if (item.location != 0)
      text += std::to_string(item.id) + "#" + std::to_string(item.location) + "#\r\n";
  return text;
}

std::string GearSlotTableText() { return SlotTableText(DemoGearItems()); }

std::vector<SampleFile> GearKitFiles() {
  std::vector<SampleFile> out;
  // Same order as DemoGearItems: the loop runs over the items and indexes this array, so a new
  // item needs its drawing at the same position.
  const std::function<uint32_t(int, int)> icons[] = {SwordIcon, HelmIcon,      JacketIcon,
                                                      EggIcon,   IncubatorIcon, FoodIcon};
  for (size_t i = 0; i < DemoGearItems().size(); ++i)
    out.push_back({std::string("texture/유저인터페이스/item/") + DemoGearItems()[i].res + ".bmp",
                   GearIcon(icons[i])});
  // The sword in the right hand: a blade up from the fist, over every action of the body.
  const SprDesc sword = GearSprite(
      6, 34, [](int x, int y) { return y >= 28 ? 3 : y >= 26 ? 2 : (x == 0 || x == 5) ? 0 : 1; },
      {0xD8E0F0, 0xC0A040, 0x7A4A20});
  // Two pixels wider and taller than the sword, with a clear column on both sides and a clear top
  // row.
  const SprDesc glow = GearSprite(
      8, 36, [](int x, int y) { return (x == 0 || x == 7 || y == 0) ? 0 : 1; }, {0x80C8FF});
  const ActDesc hand = KitAct({13, 4, 12, -58, 6, 34, 4.0f});
  // 11 and -59 against the sword's 12 and -58 shift the larger glow by one pixel, so that it
  // surrounds the blade evenly.
  const ActDesc handGlow = KitAct({13, 4, 11, -59, 8, 36, 4.0f});
  // The helm over the head's top, placed by the head's anchor.
  const SprDesc helm = GearSprite(
      30, 16,
      [](int x, int y) {
        // The upper half of a disc of radius 15 around (15, 16). The rim test comes first, so the
        // crest ends at row 12.
        const int dx = x - 15, dy = y - 16;
        if (dx * dx + dy * dy > 225) return 0;
        if (y >= 13) return 2;                  // the rim
        return std::abs(dx) <= 1 ? 3 : 1;       // the crest down the middle
      },
      {0x7880A0, 0x404858, 0xA8B0C8});
  // -15 is half the width of 30, which centres the helm; the ears (-15 of 30) and the blindfold
  // (-11 of 22) follow the same rule.
  const ActDesc helmAct = KitAct({13, 4, -15, -27, 30, 16, 4.0f, false, true, 0, 0});
  // The two pictures the equipment window's preview loads beside any worn headgear: pointed
  // ears and a blindfold.
  const SprDesc ears = GearSprite(
      30, 8, [](int x, int y) { return (x < 4 || x >= 26) && y >= x % 26 / 2 ? 1 : 0; },
      {0xF0C8A0});
  const SprDesc blindfold = GearSprite(22, 4, [](int, int) { return 1; }, {0x303040});
  const ActDesc earsAct = KitAct({13, 4, -15, -18, 30, 8, 4.0f, false, true, 0, 0});
  const ActDesc blindfoldAct = KitAct({13, 4, -11, -14, 22, 4, 4.0f, false, true, 0, 0});
  for (const char* sex : {"남", "여"}) {
    // Both sexes get the same pictures and differ only in file names: five sprites, each a .spr
    // and .act pair, per round.
    const std::string stem = std::string("인간족/초보자/초보자_") + sex + "_검";
    AddGearSprite(out, stem, sword, hand);
    AddGearSprite(out, stem + "_검광", glow, handGlow);
    const std::string headgear = std::string("악세사리/") + sex + "/" + sex;
    AddGearSprite(out, headgear + "_헬름", helm, helmAct);
    AddGearSprite(out, headgear + "_요정의귀", ears, earsAct);
    AddGearSprite(out, headgear + "_눈가리개", blindfold, blindfoldAct);
  }
  // The homunculus: a round leafy sprite with two eyes, standing, walking and attacking.
  const SprDesc homun = GearSprite(
      28, 30,
      [](int x, int y) {
        const int dx = x - 14, dy = y - 18;
        // Returns for all rows above 8, so the leaf hides the top of the body's disc, which would
        // begin at row 6. The leaf narrows downwards: half-width 3 at row 2, 0 at row 7.
        if (y < 8) return std::abs(x - 14) <= (8 - y) / 2 && y >= 2 ? 3 : 0;  // the leaf
        if (dx * dx + dy * dy > 144) return 0;
        if (y == 16 && (x == 10 || x == 18)) return 2;
        return 1;
      },
      {0x70C890, 0x203020, 0x40A040});
  // -14 is half the width of 28 and -30 the full height, so the sprite is centred and stands with
  // its lower edge on the origin.
  AddGearSprite(out, "homun/lif", homun, KitAct({13, 4, -14, -30, 28, 30, 4.0f}));
  return out;
}

// Both paths get identical bytes, so either script folder gives the same behaviour until one copy
// is edited.
std::vector<SampleFile> GearAiScripts() {
  const std::string script = KitAiScript();
  const std::vector<uint8_t> bytes(script.begin(), script.end());
  return {{"AI/AI.lua", bytes}, {"AI/USER_AI/AI.lua", bytes}};
}

}  // namespace datakit
