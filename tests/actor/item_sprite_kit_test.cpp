// The data kit's item sprites made from the item icons: each icon without a sprite gets the pair
// the client loads by the item-sprite name of its resource name ("아이템\<name>"), holding the
// icon's picture centred on the drawing point; a sprite the folder already has is kept.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/resource_manager.h"
#include "datakit/demo_goods.h"
#include "datakit/item_sprite_kit.h"
#include "engine/formats/act_res.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/spr_res.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/actor_kit_folder.h"

namespace {

TEST(ItemSpriteKitTest, EveryIconWithoutASpriteGetsTheOneTheClientLoadsWithItsPicture) {
  qftest::ActorKitFolder kit;
  std::vector<datakit::SampleFile> files = datakit::DemoGoodsIcons();
  files.push_back({"sprite/아이템/HERB.spr", {1, 2, 3}});  // already there (any case)
  files.push_back({"texture/유저인터페이스/item/broken.bmp", {'B', 'M', 0}});
  const std::vector<datakit::SampleFile> sprites = datakit::ItemSpritesFromIcons(files);
  std::set<std::string> names, expected;
  for (const datakit::SampleFile& f : sprites) names.insert(f.name);
  for (const datakit::DemoGood& good : datakit::DemoGoods())
    if (std::string(good.res) != "herb")
      for (const char* ext : {".spr", ".act"})
        expected.insert(std::string("sprite/아이템/") + good.res + ext);
  EXPECT_EQ(names, expected);

  for (const datakit::SampleFile& f : files) kit.Write(f.name, f.bytes);
  for (const datakit::SampleFile& f : sprites) kit.Write(f.name, f.bytes);
  ResourceManager* rm = GetResourceManager();
  for (const datakit::DemoGood& good : datakit::DemoGoods()) {
    if (std::string(good.res) == "herb") continue;
    SCOPED_TRACE(good.res);
    const std::string stem = Session::GetItemSprPath(good.res);
    auto* act = dynamic_cast<CActRes*>(rm->GetRes((stem + ".act").c_str()));
    auto* spr = dynamic_cast<CSprRes*>(rm->GetRes((stem + ".spr").c_str()));
    auto* icon = dynamic_cast<CBitmapRes*>(
        rm->GetRes((std::string(Korean("유저인터페이스\\item\\")) + good.res + ".bmp").c_str()));
    ASSERT_TRUE(act && spr && icon);
    const CActFrame& frame = act->GetFrame(0, 0);
    ASSERT_EQ(frame.m_layers.size(), 1u);
    // Centred: the reader gives the image's left and top edge.
    EXPECT_EQ(frame.m_layers[0].x, -icon->m_width / 2);
    EXPECT_EQ(frame.m_layers[0].y, -icon->m_height / 2);
    const SprImg* img = spr->GetImage(frame.m_layers[0].kind, frame.m_layers[0].imageIndex);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, icon->m_width);
    EXPECT_EQ(img->height, icon->m_height);
    // The icon's centre colour is among the sprite's palette (the file's last 1024 bytes, red,
    // green, blue and a spare byte per entry).
    const uint32_t centre = icon->GetPixels()[size_t(icon->m_height / 2) * size_t(icon->m_width) +
                                              size_t(icon->m_width / 2)];
    std::vector<uint8_t> bytes;
    for (const datakit::SampleFile& f : sprites)
      if (f.name == std::string("sprite/아이템/") + good.res + ".spr") bytes = f.bytes;
    ASSERT_GE(bytes.size(), 1024u);
    bool found = false;
    for (size_t i = bytes.size() - 1024 + 4; i < bytes.size(); i += 4)
      found = found || (bytes[i] == uint8_t(centre >> 16) && bytes[i + 1] == uint8_t(centre >> 8) &&
                        bytes[i + 2] == uint8_t(centre));
    EXPECT_TRUE(found) << std::hex << centre;
  }
}

}  // namespace
