// LoadSharedSprites: every shared sprite is loaded and held, and the sprite quality setting
// halves the shadow but not the cursors or the digits.
#include "core/shared_sprites.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::SpriteWriter;

class SharedSpritesTest : public ::testing::Test {
 protected:
  // Each image is 8 by 6 pixels, hence 48 bytes, so a halved width shows as 4. The third path is
  // UTF-8 with a slash, while the test asks for it in double-byte text with a backslash, so the
  // lookup has to convert the name.
  void SetUp() override {
    datakit::SprDesc spr;
    spr.palImages = {{8, 6, std::vector<uint8_t>(48, 1)}};
    datakit::ActDesc act;
    act.actions = {{datakit::ActFrameDesc{}}};
    for (const char* base :
         {"shadow", "cursors", "\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/\xec\x88\xab\xec\x9e\x90"}) {
      data.Write(std::string("sprite/") + base + ".spr", SpriteWriter::Spr(spr));
      data.Write(std::string("sprite/") + base + ".act", SpriteWriter::Act(act));
    }
  }
  // The halving flags are globals set by ApplySpriteMode. Left on, they would shrink sprites
  // loaded by later tests.
  void TearDown() override {
    GetResourceManager()->UnloadAll();
    g_sprHalveWidth = g_sprHalveHeight = false;
  }
  qftest::TempDataFolder data;
  qftest::MessageBoxScript boxes;
};

TEST_F(SharedSpritesTest, HeldAndSizedByTheQualitySetting) {
  // The mode must be applied before loading, since the flags act while a sprite is being loaded.
  ApplySpriteMode(0);  // halve both
  LoadSharedSprites();
  EXPECT_TRUE(g_sprHalveWidth);
  EXPECT_TRUE(g_sprHalveHeight);
  struct Case {
    const char* name;
    int width;
  } cases[] = {
      {"shadow.spr", 4}, {"cursors.spr", 8}, {"\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.spr", 8}};
  for (const Case& c : cases) {
    auto* s = dynamic_cast<CSprRes*>(GetResourceManager()->GetRes(c.name));
    ASSERT_NE(s, nullptr) << c.name;
    // GetRes adds no reference of its own, so the count of 1 is the one LoadSharedSprites holds.
    EXPECT_EQ(s->GetRefCount(), 1) << c.name;
    ASSERT_NE(s->GetImage(CSprRes::kPalImage, 0), nullptr);
    EXPECT_EQ(s->GetImage(CSprRes::kPalImage, 0)->width, c.width) << c.name;
  }
  for (const char* name :
       {"shadow.act", "cursors.act", "\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xfd\xc0\xda.act"}) {
    auto* a = dynamic_cast<CActRes*>(GetResourceManager()->GetRes(name));
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->GetRefCount(), 1) << name;
  }
  GetResourceManager()->UnloadUnused();  // held: nothing goes
  // A dropped sprite might simply be loaded again by GetRes, so the count is checked: a fresh copy
  // would not have the reference.
  EXPECT_EQ(GetResourceManager()->GetRes("shadow.spr")->GetRefCount(), 1);
}

}  // namespace
