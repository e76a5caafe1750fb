// Item sprites made from the item icons of the same name.
#include "datakit/item_sprite_kit.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

// Decodes 24-bit icon bitmaps held in a list of in-memory files and turns them into palette
// sprites or enlarged pictures. Both passes over the list decode with ReadBmp24, which gives 0 for
// a clear pixel and full alpha for a painted one. ItemSpritesFromIcons then reduces the picture
// with PaletteSpriteOf and returns new files, while DrawCollectionPicturesFromIcons replaces the
// bytes of files already in the list.
constexpr char kIconFolder[] = "texture/유저인터페이스/item/";
constexpr char kSpriteFolder[] = "sprite/아이템/";
constexpr uint32_t kIconSeeThrough = 0xFF00FF;

// Little-endian and without a bounds check: four bytes must exist from `at` on, which ReadBmp24
// ensures by its 54-byte test.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// The pixels of an uncompressed 24-bit bitmap (either row order) as 0xAARRGGBB, the see-through
// colour clear; false for anything else.
bool ReadBmp24(const std::vector<uint8_t>& b, SprRgbaImageDesc* out) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t offset = U32(b, 10);
  const int32_t width = int32_t(U32(b, 18)), height = int32_t(U32(b, 22));
  const unsigned bits = unsigned(b[28]) | unsigned(b[29]) << 8;
  if (bits != 24 || U32(b, 30) != 0 || width <= 0 || width > 512 || height == 0 ||
      height < -512 || height > 512)
    return false;
  const int rows = height < 0 ? -height : height;
  // Rows are padded to a multiple of four bytes: a width of 3 takes 9 bytes of colour and a stride
  // of 12.
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  // Testing the offset first keeps the subtraction from wrapping; counting whole rows here lets
  // the pixel loop below read without checks of its own.
  if (offset > b.size() || (b.size() - offset) / stride < size_t(rows)) return false;
  out->width = width;
  out->height = rows;
  out->pixels.assign(size_t(width) * size_t(rows), 0);
  for (int r = 0; r < rows; ++r) {
    const size_t row = offset + stride * size_t(height < 0 ? r : rows - 1 - r);
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = uint32_t(b[row + size_t(x) * 3]) | uint32_t(b[row + size_t(x) * 3 + 1]) << 8 |
                           uint32_t(b[row + size_t(x) * 3 + 2]) << 16;
      out->pixels[size_t(r) * size_t(width) + size_t(x)] = rgb == kIconSeeThrough ? 0 : 0xFF000000u | rgb;
    }
  }
  return true;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

// Tries ever coarser masks, each time from an empty colour table, and keeps the first pass with at
// most 255 colours over all the images. The last mask leaves four levels a channel, 64 colours at
// most, so it fits whatever the pictures hold.
SprDesc PaletteSpriteOf(const std::vector<SprRgbaImageDesc>& images) {
  SprDesc spr;
  for (const uint32_t mask : {0xFFFFFFu, 0xF8F8F8u, 0xF0F0F0u, 0xE0E0E0u, 0xC0C0C0u}) {
    std::map<uint32_t, uint8_t> colours;
    std::vector<SprPalImageDesc> pals;
    bool fits = true;
    for (const SprRgbaImageDesc& img : images) {
      SprPalImageDesc pal{img.width, img.height, std::vector<uint8_t>(img.pixels.size(), 0)};
      for (size_t i = 0; i < img.pixels.size() && fits; ++i) {
        const uint32_t a = img.pixels[i] >> 24;
        if (a < 26) continue;
        uint32_t c = 0;
        // Weighs each channel by the alpha, rounding down: 200 at alpha 128 becomes 200 * 128 /
        // 255 = 100.
        for (int shift : {0, 8, 16}) c |= (((img.pixels[i] >> shift) & 0xFF) * a / 255) << shift;
        c &= mask;
        auto it = colours.find(c);
        if (it == colours.end()) {
          // Index 0 is kept for see-through pixels, so colours take 1 to 255 and a 256th ends the
          // pass.
          if (colours.size() == 255) {
            fits = false;
            break;
          }
          it = colours.emplace(c, uint8_t(colours.size() + 1)).first;
        }
        pal.indices[i] = it->second;
      }
      pals.push_back(std::move(pal));
    }
    if (!fits) continue;
    for (const auto& [c, index] : colours)
      spr.palette[index] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
    spr.palImages = std::move(pals);
    break;
  }
  return spr;
}

SprDesc PaletteSpriteOf(const SprRgbaImageDesc& img) {
  return PaletteSpriteOf(std::vector<SprRgbaImageDesc>{img});
}

void DrawCollectionPicturesFromIcons(std::vector<SampleFile>* files) {
  const std::string collections = "texture/유저인터페이스/collection/";
  std::map<std::string, const SampleFile*> icons;  // by lower-cased stem
  for (const SampleFile& f : *files)
    if (StartsWith(f.name, kIconFolder) && Lower(f.name.substr(f.name.size() - 4)) == ".bmp")
      icons[Lower(f.name.substr(std::string(kIconFolder).size()))] = &f;
  for (SampleFile& f : *files) {
    if (!StartsWith(f.name, collections)) continue;
    const auto icon = icons.find(Lower(f.name.substr(collections.size())));
    SprRgbaImageDesc picture, old;
    if (icon == icons.end() || !ReadBmp24(icon->second->bytes, &picture) ||
        !ReadBmp24(f.bytes, &old))
      continue;
    // The icon three times its size, standing on a soft shadow, on the window's see-through.
    constexpr int kScale = 3;
    const int w = old.width, h = old.height;
    // A 24 x 24 icon in a 75 x 100 picture covers 72 x 72 pixels from left 1, top 14; a larger
    // icon gives negative offsets and is cropped.
    const int left = (w - picture.width * kScale) / 2, top = (h - picture.height * kScale) / 2;
    std::vector<uint32_t> px(size_t(w) * size_t(h), kIconSeeThrough);
    const float sx = float(w) / 2, sy = float(top + picture.height * kScale) - 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = (float(x) + 0.5f - sx) / (float(w) * 0.38f), v = (float(y) + 0.5f - sy) / 5;
        if (u * u + v * v <= 1) px[size_t(y) * size_t(w) + size_t(x)] = 0xB0A080;
        const int ix = (x - left) / kScale, iy = (y - top) / kScale;
        // Left and top are tested apart because division rounds toward zero: x - left = -1 would
        // give ix 0 and repeat the first column.
        if (x < left || y < top || ix >= picture.width || iy >= picture.height) continue;
        const uint32_t c = picture.pixels[size_t(iy) * size_t(picture.width) + size_t(ix)];
        // Opaque black is 0xFF000000 here, so 0 means clear only and leaves the shadow showing.
        if (c != 0) px[size_t(y) * size_t(w) + size_t(x)] = c & 0xFFFFFF;
      }
    f.bytes = BitmapWriter::Bmp24(w, h, px);
  }
}

std::vector<SampleFile> ItemSpritesFromIcons(const std::vector<SampleFile>& files) {
  const std::string icons = kIconFolder, sprites = kSpriteFolder;
  std::set<std::string> present;  // lower-cased stems of the sprites already there
  for (const SampleFile& f : files)
    if (StartsWith(f.name, sprites) && f.name.size() > 4 &&
        f.name.compare(f.name.size() - 4, 4, ".spr") == 0)
      present.insert(Lower(f.name.substr(sprites.size(), f.name.size() - sprites.size() - 4)));
  std::vector<SampleFile> out;
  for (const SampleFile& f : files) {
    if (!StartsWith(f.name, icons) || f.name.size() <= icons.size() + 4 ||
        Lower(f.name.substr(f.name.size() - 4)) != ".bmp")
      continue;
    const std::string stem = f.name.substr(icons.size(), f.name.size() - icons.size() - 4);
    // The insert both tests and records the stem, so of two icons whose names differ only in case
    // just the first can yield a sprite.
    if (stem.find('/') != std::string::npos || !present.insert(Lower(stem)).second) continue;
    SprRgbaImageDesc icon;
    if (!ReadBmp24(f.bytes, &icon)) continue;
    const SprDesc spr = PaletteSpriteOf(icon);
    if (spr.palImages.empty()) continue;
    ActDesc act;
    act.actions.push_back({ActFrameDesc{}});
    act.actions[0][0].layers.push_back(
        KitLayer(-icon.width / 2, -icon.height / 2, icon.width, icon.height));
    out.push_back({sprites + stem + ".spr", SpriteWriter::Spr(spr)});
    out.push_back({sprites + stem + ".act", SpriteWriter::Act(act)});
  }
  return out;
}

}  // namespace datakit
