// The data kit's post items, the capture's slot machine and the world map's files.
#include "datakit/post_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/sprite_writer.h"
#include "datakit/table_writer.h"

namespace datakit {

// Named, not anonymous: the kit's files are compiled together, and others have a Canvas too.
namespace postkit {

constexpr const char* kUiFolder = "texture/유저인터페이스/";

std::vector<uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// ---- the slot machine ----

// The machine's palette entries.
enum : uint8_t {
  kClear = 0,  // transparent
  kBody = 1,
  kBodyLight = 2,
  kReel = 3,
  kRed = 4,
  kGreen = 5,
  kBlue = 6,
  kGold = 7,
  kInk = 8,
};
constexpr int kMachineW = 180, kMachineH = 230;
constexpr int kReels = 3, kReelW = 44, kReelH = 64, kReelTop = 70;

enum class Mark { kQuestion, kCross, kRing, kBar, kDiamond };

struct Canvas {
  SprPalImageDesc image;
  Canvas() {
    image.width = kMachineW;
    image.height = kMachineH;
    image.indices.assign(size_t(kMachineW) * kMachineH, kClear);
  }
  void Put(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < kMachineW && y < kMachineH)
      image.indices[size_t(y) * kMachineW + size_t(x)] = c;
  }
  void Fill(int x0, int y0, int w, int h, uint8_t c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Put(x, y, c);
  }
};

// One mark in a reel window whose top left is (x0, y0).
void DrawMark(Canvas& c, int x0, int y0, Mark mark) {
  const int cx = x0 + kReelW / 2, cy = y0 + kReelH / 2;
  for (int y = y0 + 6; y < y0 + kReelH - 6; ++y)
    for (int x = x0 + 4; x < x0 + kReelW - 4; ++x) {
      const int dx = x - cx, dy = y - cy;
      bool on = false;
      uint8_t colour = kInk;
      switch (mark) {
        case Mark::kQuestion:  // a hook and a dot
          on = (std::abs(dx * dx + (dy + 8) * (dy + 8) - 120) < 40 && !(dx < 0 && dy > -8)) ||
               (dx >= -2 && dx <= 2 && dy >= -1 && dy <= 8) || (dx * dx + (dy - 16) * (dy - 16) <= 8);
          colour = kBlue;
          break;
        case Mark::kCross:
          on = std::abs(std::abs(dx) - std::abs(dy)) <= 3 && std::abs(dx) <= 14;
          colour = kRed;
          break;
        case Mark::kRing: {
          const int r2 = dx * dx + dy * dy;
          on = r2 >= 9 * 9 && r2 <= 15 * 15;
          colour = kGreen;
          break;
        }
        case Mark::kBar:
          on = std::abs(dy) <= 5 && std::abs(dx) <= 16;
          colour = kGold;
          break;
        case Mark::kDiamond:
          on = std::abs(dx) + std::abs(dy) <= 16;
          colour = kBlue;
          break;
      }
      if (on) c.Put(x, y, colour);
    }
}

// The machine with these marks in its reels; `lit` lights the lamp in the colour given.
SprPalImageDesc Machine(const Mark (&marks)[kReels], uint8_t lamp) {
  Canvas c;
  // The cabinet: a rounded body with a lighter rim, the lamp on top, the lever on the right.
  c.Fill(10, 30, 150, 190, kBody);
  c.Fill(14, 34, 142, 4, kBodyLight);
  c.Fill(14, 212, 142, 4, kBodyLight);
  for (int y = 4; y < 30; ++y)
    for (int x = 60; x < 110; ++x)
      if ((x - 85) * (x - 85) + (y - 30) * (y - 30) <= 25 * 25) c.Put(x, y, lamp);
  c.Fill(162, 60, 6, 90, kInk);
  for (int y = 44; y < 60; ++y)
    for (int x = 157; x < 173; ++x)
      if ((x - 165) * (x - 165) + (y - 52) * (y - 52) <= 7 * 7) c.Put(x, y, kRed);
  for (int k = 0; k < kReels; ++k) {
    const int x0 = 18 + k * (kReelW + 4);
    c.Fill(x0 - 2, kReelTop - 2, kReelW + 4, kReelH + 4, kInk);
    c.Fill(x0, kReelTop, kReelW, kReelH, kReel);
    DrawMark(c, x0, kReelTop, marks[k]);
  }
  // The coin slot and the tray.
  c.Fill(70, 160, 40, 6, kInk);
  c.Fill(30, 188, 110, 14, kBodyLight);
  return c.image;
}

const std::vector<PostItem>& ItemList() {
  static const std::vector<PostItem> items = {
      {630, "Hornet_Lure", "lure", 2},
      {909, "Hornet_Sting", "sting", 3},
      {2303, "Reed_Vest", "vest", 5},
      {4001, "Hornet_Card", "card", 6},
  };
  return items;
}

std::vector<SampleFile> SlotMachineFiles() {
  SprDesc spr;
  spr.palette[kClear] = {255, 0, 255};
  spr.palette[kBody] = {150, 40, 40};
  spr.palette[kBodyLight] = {200, 150, 60};
  spr.palette[kReel] = {248, 244, 232};
  spr.palette[kRed] = {220, 40, 40};
  spr.palette[kGreen] = {40, 170, 60};
  spr.palette[kBlue] = {50, 90, 200};
  spr.palette[kGold] = {240, 200, 40};
  spr.palette[kInk] = {30, 24, 24};
  using M = Mark;
  // Image 0: at rest. Images 1 to 10: the turning frames; frame 3 the failure, frame 7 the
  // success.
  spr.palImages.push_back(Machine({M::kQuestion, M::kQuestion, M::kQuestion}, kGold));
  const Mark turning[10][kReels] = {
      {M::kBar, M::kRing, M::kDiamond},   {M::kDiamond, M::kBar, M::kCross},
      {M::kRing, M::kCross, M::kBar},     {M::kCross, M::kCross, M::kCross},
      {M::kBar, M::kDiamond, M::kRing},   {M::kCross, M::kRing, M::kDiamond},
      {M::kDiamond, M::kBar, M::kRing},   {M::kRing, M::kRing, M::kRing},
      {M::kBar, M::kCross, M::kDiamond},  {M::kDiamond, M::kRing, M::kBar},
  };
  for (int f = 0; f < 10; ++f)
    spr.palImages.push_back(Machine(turning[f], f == 3 ? kRed : f == 7 ? kGreen : kBodyLight));
  ActDesc act;
  act.actions.push_back({ActFrameDesc{}});
  act.actions[0][0].layers.push_back(
      KitLayer(-kMachineW / 2, -kMachineH / 2, kMachineW, kMachineH, 0));
  std::vector<ActFrameDesc> frames(10);
  for (int f = 0; f < 10; ++f)
    frames[size_t(f)].layers.push_back(
        KitLayer(-kMachineW / 2, -kMachineH / 2, kMachineW, kMachineH, f + 1));
  act.actions.push_back(frames);
  act.delays = {4.0f, 1.0f};
  return {{"sprite/SlotMachine.spr", SpriteWriter::Spr(spr)},
          {"sprite/SlotMachine.act", SpriteWriter::Act(act)}};
}

std::vector<SampleFile> WorldFiles(const std::vector<WorldMapPlace>& places) {
  std::vector<SampleFile> files;
  const std::string ui = kUiFolder;
  // The title bar: a dark blue band with a lighter top line.
  {
    constexpr int w = 256, h = 17;
    std::vector<uint32_t> px(size_t(w) * h, 0x2C3C68);
    for (int x = 0; x < w; ++x) px[size_t(x)] = 0x7088C0;
    files.push_back({ui + "titlebarmap.bmp", BitmapWriter::Bmp24(w, h, px)});
  }
  // The world: sea with a few islands (their coasts wavy), hills on the largest, the places'
  // land a little lighter.
  {
    constexpr int w = 512, h = 512;
    struct Island {
      double x, y, r;
    };
    const Island islands[] = {{250, 260, 150}, {420, 120, 60}, {90, 420, 55}, {430, 420, 45}};
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double land = -1;
        for (const Island& i : islands) {
          const double a = std::atan2(y - i.y, x - i.x);
          const double r = i.r * (1 + 0.12 * std::sin(5 * a + i.x) + 0.06 * std::sin(11 * a));
          land = std::max(land, 1 - std::hypot(x - i.x, y - i.y) / r);
        }
        uint32_t c = 0x2860A8 + uint32_t((x + y) / 64 % 2) * 0x000408;  // sea
        if (land > 0.55) c = 0x8A7A50;                                 // hills
        else if (land > 0) c = 0x4E9A48;                               // grass
        else if (land > -0.04) c = 0xD8C890;                           // sand
        px[size_t(y) * w + size_t(x)] = c;
      }
    files.push_back({ui + "worldmap.bmp", BitmapWriter::Bmp24(w, h, px)});
  }
  // The view and close buttons.
  struct Button {
    std::string name;
    uint32_t off, on;
  };
  for (const Button& b : {Button{"view", 0x5878B8, 0x88A8E8}, Button{"close", 0xB85858, 0xE88888}}) {
    const std::string& name = b.name;
    const uint32_t off = b.off, on = b.on;
    for (const bool lit : {false, true}) {
      std::vector<uint32_t> px(15 * 15, lit ? on : off);
      for (int i = 3; i < 12; ++i) {
        // A cross for close, a square for view.
        if (name == "close") {
          px[size_t(i) * 15 + size_t(i)] = px[size_t(i) * 15 + size_t(14 - i)] = 0xFFFFFF;
        } else {
          px[3 * 15 + size_t(i)] = px[11 * 15 + size_t(i)] = 0xFFFFFF;
          px[size_t(i) * 15 + 3] = px[size_t(i) * 15 + 11] = 0xFFFFFF;
        }
      }
      files.push_back({ui + "basic_interface/world_" + name + (lit ? "_on.bmp" : "_off.bmp"),
                       BitmapWriter::Bmp24(15, 15, px)});
    }
  }
  // The tables: the group count before "@", then one record a place; the shown names.
  int32_t groups = 0;
  for (const WorldMapPlace& p : places) groups = std::max(groups, p.group + 1);
  std::string positions = std::to_string(groups) + "@\r\n";
  std::vector<std::vector<std::string>> names;
  for (const WorldMapPlace& p : places) {
    char line[160];
    std::snprintf(line, sizeof line, "%d#%s#%d#%d#%d#%d#\r\n", p.group, p.rsw.c_str(), p.left,
                  p.top, p.right, p.bottom);
    positions += line;
    names.push_back({p.rsw, p.shown});
  }
  files.push_back({"mapPosTable.txt", TextBytes(positions)});
  files.push_back({"mapNameTable.txt", TextBytes(TextTableText(names))});
  return files;
}

}  // namespace postkit

const std::vector<PostItem>& PostItems() { return postkit::ItemList(); }

const PostItem* FindPostItem(uint16_t id) {
  for (const PostItem& item : PostItems())
    if (item.id == id) return &item;
  return nullptr;
}

void AddPostItemRows(std::vector<std::vector<std::string>>* names,
                     std::vector<std::vector<std::string>>* resources) {
  for (const PostItem& item : PostItems()) {
    names->push_back({std::to_string(item.id), item.name});
    resources->push_back({std::to_string(item.id), item.resource});
  }
}

std::vector<SampleFile> SlotMachineSprite() { return postkit::SlotMachineFiles(); }

std::vector<SampleFile> WorldMapFiles(const std::vector<WorldMapPlace>& places) {
  return postkit::WorldFiles(places);
}

}  // namespace datakit
