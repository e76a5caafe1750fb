// The demo folder's icons and buttons as a player sees them: each a drawn shape on the see-through
// ground, not a lettered tile (a box filled to its edge, one colour and two letters) or a button
// of one filled colour; the item window's large pictures made from the icons; the spark sprite the
// effects blend by alpha light to its edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/resource_manager.h"
#include "datakit/demo_effect_art.h"
#include "datakit/demo_goods.h"
#include "datakit/hud_ui_writer.h"
#include "datakit/item_sprite_kit.h"
#include "datakit/marker_sprite_kit.h"
#include "datakit/misc_ui_writer.h"
#include "engine/formats/act_res.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/spr_res.h"
#include "session/tables/code_page_text.h"
#include "support/actor_kit_folder.h"
#include "support/sprite_indices.h"

namespace icon_art_kit_test {

constexpr uint32_t kSeeThrough = 0xFF00FF;

// A picture as colours, `kClear` where it is see-through.
constexpr uint32_t kClear = 0xFFFFFFFFu;
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// What the client's bitmap reader makes of an icon file, its magenta see-through.
Picture ReadIcon(qftest::ActorKitFolder& kit, const datakit::SampleFile& file) {
  kit.Write(file.name, file.bytes);
  std::string path = file.name.substr(std::string("texture/").size());
  std::replace(path.begin(), path.end(), '/', '\\');
  auto* bmp = dynamic_cast<CBitmapRes*>(GetResourceManager()->GetRes(Korean(path.c_str()), true));
  Picture p;
  if (!bmp || !bmp->GetPixels()) return p;
  p.w = bmp->m_width, p.h = bmp->m_height;
  for (int i = 0; i < p.w * p.h; ++i) {
    const uint32_t c = bmp->GetPixels()[i] & 0xFFFFFF;
    p.px.push_back(c == kSeeThrough ? kClear : c);
  }
  return p;
}

// The measures that tell a drawn shape from a filled tile.
struct Measures {
  double borderClear = 0;  // share of the outermost ring that is see-through
  double drawn = 0;        // share of all pixels that are drawn
  size_t colours = 0;      // distinct drawn colours
};

Measures Measure(const Picture& p) {
  Measures m;
  int border = 0, borderClear = 0, drawn = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const bool clear = p.At(x, y) == kClear;
      if (x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1) ++border, borderClear += clear;
      if (!clear) ++drawn, colours.insert(p.At(x, y));
    }
  m.borderClear = border ? double(borderClear) / border : 0;
  m.drawn = p.px.empty() ? 0 : double(drawn) / double(p.px.size());
  m.colours = colours.size();
  return m;
}

void ExpectDrawnShape(const Picture& p) {
  ASSERT_FALSE(p.px.empty());
  const Measures m = Measure(p);
  EXPECT_GE(m.borderClear, 0.6);  // a tile is drawn to its edge
  EXPECT_GT(m.drawn, 0.15);
  EXPECT_LT(m.drawn, 0.85);
  EXPECT_GE(m.colours, 4u);  // shading and an outline, not a fill and its letters
}

TEST(IconArtKitTest, SkillAndPostItemIconsAreDistinctDrawnShapesOnTheSeeThrough) {
  const std::vector<std::string> names = {"NV_BASIC", "SM_BASH",     "SM_PROVOKE", "MG_FIREBOLT",
                                          "AL_HEAL",  "MG_FIREWALL", "SM_ENDURE",  "MC_VENDING",
                                          "lure",     "sting",       "vest",       "card"};
  qftest::ActorKitFolder kit;
  std::set<std::vector<uint32_t>> pictures;
  for (const datakit::SampleFile& f : datakit::HudUiWriter::Pictures(names)) {
    if (f.name.find("/item/") == std::string::npos) continue;
    SCOPED_TRACE(f.name);
    const Picture p = ReadIcon(kit, f);
    ExpectDrawnShape(p);
    pictures.insert(p.px);
  }
  EXPECT_EQ(pictures.size(), names.size());
}

TEST(IconArtKitTest, FireIconsAreWarmAndTheHealIconGreen) {
  qftest::ActorKitFolder kit;
  std::map<std::string, Picture> icons;
  for (const datakit::SampleFile& f :
       datakit::HudUiWriter::Pictures({"MG_FIREBOLT", "MG_FIREWALL", "AL_HEAL"}))
    if (f.name.find("/item/") != std::string::npos) icons[f.name] = ReadIcon(kit, f);
  ASSERT_EQ(icons.size(), 3u);
  for (const auto& [name, p] : icons) {
    SCOPED_TRACE(name);
    const bool heal = name.find("AL_HEAL") != std::string::npos;
    int hue = 0, drawn = 0;
    for (uint32_t c : p.px) {
      if (c == kClear) continue;
      const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
      ++drawn;
      hue += heal ? (g > r + 30 && g > b + 30) : (r > b + 60 && r >= g);
    }
    EXPECT_GT(double(hue) / drawn, 0.5);
  }
}

TEST(IconArtKitTest, QuestIconsAreDrawnShapes) {
  qftest::ActorKitFolder kit;
  int icons = 0;
  for (const datakit::SampleFile& f :
       datakit::MiscUiWriter::InfoWindowPictures({}, {}, {"hunt", "road"}))
    if (f.name.find("/item/") != std::string::npos) {
      SCOPED_TRACE(f.name);
      ExpectDrawnShape(ReadIcon(kit, f));
      ++icons;
    }
  EXPECT_EQ(icons, 2);
}

TEST(IconArtKitTest, CollectionPicturesShowTheirIconLargeOnTheSeeThrough) {
  std::vector<datakit::SampleFile> files = datakit::DemoGoodsIcons();
  std::vector<std::string> names;
  for (const datakit::DemoGood& good : datakit::DemoGoods()) names.push_back(good.res);
  names.push_back("no_icon");  // keeps its plain picture
  for (datakit::SampleFile& f : datakit::MiscUiWriter::InfoWindowPictures(names, {}, {}))
    if (f.name.find("/collection/") != std::string::npos) files.push_back(std::move(f));
  const std::vector<datakit::SampleFile> before = files;
  datakit::DrawCollectionPicturesFromIcons(&files);
  ASSERT_EQ(files.size(), before.size());
  qftest::ActorKitFolder kit;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& name = files[i].name;
    if (name.find("/collection/") == std::string::npos) continue;
    SCOPED_TRACE(name);
    if (name.find("no_icon") != std::string::npos) {
      EXPECT_EQ(files[i].bytes, before[i].bytes);
      continue;
    }
    const Picture picture = ReadIcon(kit, files[i]);
    ExpectDrawnShape(picture);
    Picture icon;
    for (const datakit::SampleFile& f : files)
      if (f.name.find("/item/") != std::string::npos &&
          f.name.substr(f.name.rfind('/')) == name.substr(name.rfind('/')))
        icon = ReadIcon(kit, f);
    ASSERT_FALSE(icon.px.empty());
    // Three times the icon, centred: its middle pixel lands on the picture's middle.
    EXPECT_EQ(picture.At(picture.w / 2, picture.h / 2), icon.At(icon.w / 2, icon.h / 2));
    std::set<uint32_t> iconColours(icon.px.begin(), icon.px.end());
    for (uint32_t c : picture.px) {
      if (c != kClear && c != 0xB0A080) {
        EXPECT_TRUE(iconColours.count(c)) << std::hex << c;
      }
    }
  }
}

struct SpriteImage {
  int w = 0, h = 0;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;  // 256 colours
};

// The first image of action 0 of the sprite pair `stem` written from `files`.
SpriteImage LoadFirstImage(qftest::ActorKitFolder& kit,
                           const std::vector<datakit::SampleFile>& files, const std::string& stem) {
  for (const datakit::SampleFile& f : files) kit.Write(f.name, f.bytes);
  ResourceManager* rm = GetResourceManager();
  std::string path = stem;
  std::replace(path.begin(), path.end(), '/', '\\');
  auto* act = dynamic_cast<CActRes*>(rm->GetRes(Korean((path + ".act").c_str()), true));
  auto* spr = dynamic_cast<CSprRes*>(rm->GetRes(Korean((path + ".spr").c_str()), true));
  SpriteImage out;
  if (!act || !spr || act->GetFrame(0, 0).m_layers.empty()) return out;
  const auto& layer = act->GetFrame(0, 0).m_layers[0];
  const SprImg* img = spr->GetImage(layer.kind, layer.imageIndex);
  if (!img) return out;
  out.w = img->width, out.h = img->height;
  out.indices = qftest::SpriteIndices(*img);
  // The palette: the file's last 1024 bytes, red, green, blue and a spare byte per entry.
  for (const datakit::SampleFile& f : files)
    if (f.name == "sprite/" + stem + ".spr" && f.bytes.size() >= 1024)
      for (size_t i = f.bytes.size() - 1024; i < f.bytes.size(); i += 4)
        out.palette.push_back(uint32_t(f.bytes[i]) << 16 | uint32_t(f.bytes[i + 1]) << 8 |
                              f.bytes[i + 2]);
  return out;
}

TEST(IconArtKitTest, BookButtonsAreDrawnPicturesAndTheArrowsPointApart) {
  qftest::ActorKitFolder kit;
  const std::vector<datakit::SampleFile> files = datakit::MiscUiWriter::BookSprites();
  std::map<std::string, SpriteImage> buttons;
  for (const char* name : {"책읽기", "책갈피", "책왼쪽", "책오른쪽", "책닫기"}) {
    SCOPED_TRACE(name);
    const SpriteImage img = LoadFirstImage(kit, files, std::string("book/") + name);
    ASSERT_FALSE(img.indices.empty());
    ASSERT_EQ(img.palette.size(), 256u);
    EXPECT_EQ(img.indices[0], 0);  // a see-through corner
    std::set<uint32_t> colours;
    int clear = 0;
    for (uint8_t i : img.indices) {
      if (i == 0)
        ++clear;
      else
        colours.insert(img.palette[i]);
    }
    EXPECT_GE(colours.size(), 3u);  // not one colour (a black box)
    EXPECT_GT(clear, 0);
    EXPECT_GE(img.w, 12);
    EXPECT_LE(img.w, 20);  // the reader places the arrows 22 pixels apart
    buttons[name] = img;
  }
  // The arrows: each the other's mirror, so they point opposite ways.
  const SpriteImage &prev = buttons["책왼쪽"], &next = buttons["책오른쪽"];
  ASSERT_EQ(prev.w, next.w);
  ASSERT_EQ(prev.h, next.h);
  for (int y = 0; y < prev.h; ++y)
    for (int x = 0; x < prev.w; ++x) {
      const bool p = prev.indices[size_t(y * prev.w + x)] != 0;
      const bool n = next.indices[size_t(y * next.w + next.w - 1 - x)] != 0;
      EXPECT_EQ(p, n) << x << "," << y;
    }
  EXPECT_NE(prev.indices, next.indices);
}

TEST(IconArtKitTest, TheSparkSpriteIsLightToItsEdge) {
  qftest::ActorKitFolder kit;
  const SpriteImage spark = LoadFirstImage(kit, datakit::DemoEffectArt(), "이팩트/particle1");
  ASSERT_FALSE(spark.indices.empty());
  int drawn = 0;
  for (uint8_t i : spark.indices) {
    if (i == 0) continue;
    ++drawn;
    const uint32_t c = spark.palette[i];
    // Blended by alpha it shows its own colours: a rim weighed toward black is a dark disc.
    EXPECT_GE(std::max({c >> 16, c >> 8 & 0xFF, c & 0xFF}), 140u) << std::hex << c;
  }
  EXPECT_GT(drawn, 8);
  EXPECT_EQ(spark.indices[0], 0);
}

}  // namespace icon_art_kit_test

namespace icon_art_kit_test {

TEST(IconArtKitTest, EveryEmotionIsItsOwnDrawnPictureOverTheActorAndInTheList) {
  qftest::ActorKitFolder kit;
  std::vector<datakit::SampleFile> files;
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) files.push_back({f.path, f.bytes});
  for (const datakit::SampleFile& f : files) kit.Write(f.name, f.bytes);
  ResourceManager* rm = GetResourceManager();
  auto* spr = dynamic_cast<CSprRes*>(rm->GetRes(Korean("이팩트\\emotion.spr"), true));
  auto* marks = dynamic_cast<CActRes*>(rm->GetRes(Korean("이팩트\\emotion.act"), true));
  auto* list = dynamic_cast<CActRes*>(rm->GetRes(Korean("이팩트\\emotion_index3.act"), true));
  ASSERT_TRUE(spr && marks && list);
  ASSERT_EQ(list->GetActionCount(), 49u);
  // Every action an emotion number chooses (up to 80 - 1) is there over the actor.
  EXPECT_GE(marks->GetActionCount(), 80u);
  std::set<std::vector<uint8_t>> pictures;
  for (int a = 0; a < 49; ++a) {
    SCOPED_TRACE(a);
    const CActFrame& cell = list->GetFrame(a, 0);
    ASSERT_EQ(cell.m_layers.size(), 1u);
    const SprImg* img = spr->GetImage(cell.m_layers[0].kind, cell.m_layers[0].imageIndex);
    ASSERT_NE(img, nullptr);
    const std::vector<uint8_t> indices = qftest::SpriteIndices(*img);
    // A shape on the see-through (not a box of one index with two dots for eyes).
    int border = 0, clear = 0;
    std::set<uint8_t> used;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        const uint8_t i = indices[size_t(y * img->width + x)];
        if (i) used.insert(i);
        if (x == 0 || y == 0 || x == img->width - 1 || y == img->height - 1) ++border, clear += !i;
      }
    EXPECT_GE(double(clear) / border, 0.6);
    EXPECT_GE(used.size(), 4u);
    pictures.insert(indices);
    // The same picture over the actor, in every frame of its action.
    ASSERT_GE(marks->GetFrameCount(a), 1);
    EXPECT_EQ(marks->GetFrame(a, 0).m_layers.at(0).imageIndex, cell.m_layers[0].imageIndex);
  }
  EXPECT_EQ(pictures.size(), 49u);
}

}  // namespace icon_art_kit_test

namespace icon_art_kit_test {

TEST(IconArtKitTest, TheCardIllustrationIsAStripedHornetOnAFramedCard) {
  qftest::ActorKitFolder kit;
  Picture card;
  for (const datakit::SampleFile& f : datakit::MiscUiWriter::InfoWindowPictures({}, {"hornet"}, {}))
    if (f.name.find("cardBmp/hornet") != std::string::npos) card = ReadIcon(kit, f);
  ASSERT_EQ(std::make_pair(card.w, card.h), std::make_pair(300, 400));
  EXPECT_GE(Measure(card).colours, 6u);
  // Down the middle: the body's yellow and dark stripes take turns several times.
  int turns = 0;
  bool wasYellow = false;
  for (int y = 0; y < card.h; ++y) {
    const uint32_t c = card.At(card.w / 2, y);
    const bool yellow = (c >> 16) > 0xC0 && (c >> 8 & 0xFF) > 0x90 && (c & 0xFF) < 0x60;
    turns += yellow != wasYellow;
    wasYellow = yellow;
  }
  EXPECT_GE(turns, 6);
}

}  // namespace icon_art_kit_test
