// A kit actor drawn through CRenderer on the OpenGL device (Mesa's software renderer in CI): a
// mirrored layer, a layer of alpha 200, the ground shadow and the green halo; the read-back frame
// is compared with a small committed image. QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at
// it before committing it).
#include <gtest/gtest.h>

#include <filesystem>

#include "actor/game_object.h"
#include "actor_fixture.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/renderer.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace {

constexpr int kW = 128, kH = 96;

TEST(ActorImage, AKitActorMatchesTheCommittedImage) {
  InitTrigTables();
  qftest::ActorFixture kit;
  datakit::ActDesc act;
  datakit::ActFrameDesc frame;
  frame.layers = {datakit::KitLayer(-12, -40, 24, 40, 0, true),
                  datakit::KitLayer(-9, -52, 18, 16, 1, false, 200)};
  act.actions.assign(8, {frame});
  kit.data.Write("sprite/t/actor.act", datakit::SpriteWriter::Act(act));
  kit.data.Write("sprite/t/actor.spr",
                 datakit::SpriteWriter::Spr(datakit::KitSprite({{24, 40}, {18, 16}})));
  qftest::GlScene scene(kW, kH);
  CRenderer* renderer = scene.renderer();
  ASSERT_NE(renderer, nullptr);
  const float savedSlope = g_spriteSlope, savedFlat = g_spriteSlopeFlat;
  g_spriteSlope = g_spriteSlopeFlat = 0;
  {
    GameObject actor;
    actor.SetSprRes("t/actor.spr");
    actor.SetActRes("t/actor.act");
    ASSERT_NE(actor.GetActRes(), nullptr);
    actor.m_hasShadow = 1;
    actor.m_sprEffects = SE_GREEN_HALO;
    actor.m_haloAlpha = 160;
    matrix view = g_identityMatrix;
    view.m43 = renderer->m_xScale / 7.0f;  // one image pixel to a screen pixel
    view.m42 = 30.0f * view.m43 / renderer->m_yScale;
    renderer->m_backgroundColor = 0xFF203040u;
    renderer->ClearBackground();
    actor.Render(view);
    ASSERT_TRUE(renderer->DrawScene());
    std::vector<uint8_t> rgb = qftest::ReadBackRgb(kW, kH);
    ASSERT_EQ(rgb.size(), size_t(kW) * kH * 3);
    renderer->ShowFrame(false);
    auto at = [&](int x, int y) {
      const uint8_t* p = &rgb[(size_t(y) * kW + size_t(x)) * 3];
      return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(at(2, 2), 0x203040u);                      // background
    EXPECT_NE(at(kW / 2, kH / 2 + 30 - 20), 0x203040u);  // the body above the feet
    qftest::ExpectMatchesGolden(std::filesystem::path(__FILE__).parent_path() / "data" /
                                    "actor_image.ppm",
                                kW, kH, rgb);
  }
  g_spriteSlope = savedSlope;
  g_spriteSlopeFlat = savedFlat;
}

}  // namespace
