// A dressed kit character drawn through CRenderer on the OpenGL device (Mesa's software renderer
// in CI) facing view directions 0, 3 and 5, standing (top row) and attacking (bottom row: sword,
// glow and guard shown); the read-back frame is compared with a small committed image.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at it before committing it).
#include <gtest/gtest.h>

#include <filesystem>

#include "actor/player_character.h"
#include "actor_fixture.h"
#include "core/math/trig_tables.h"
#include "engine/renderer.h"
#include "session/session.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace {

constexpr int kW = 192, kH = 128;

TEST(PlayerImage, ADressedCharacterMatchesTheCommittedImage) {
  InitTrigTables();
  qftest::ActorFixture kit;
  g_session.FillJobResourceNames();
  qftest::GlScene scene(kW, kH);
  CRenderer* renderer = scene.renderer();
  ASSERT_NE(renderer, nullptr);
  const float savedSlope = g_spriteSlope, savedFlat = g_spriteSlopeFlat;
  g_spriteSlope = g_spriteSlopeFlat = 0;
  {
    matrix view = g_identityMatrix;
    view.m43 = renderer->m_xScale / 7.0f;  // one image pixel to a screen pixel
    // World units per screen pixel at that depth, to place the six characters on a grid.
    const float perPixelX = view.m43 / renderer->m_xScale;
    const float perPixelY = view.m43 / renderer->m_yScale;
    std::vector<std::unique_ptr<PlayerCharacter>> cast;
    const int dirs[3] = {0, 3, 5};
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) {
        auto pc = std::make_unique<PlayerCharacter>();
        PlayerAppearance look;
        look.job = 1;
        look.sex = 1;
        look.head = 2;
        look.weapon = 2;
        look.headgearBottom = 1;
        look.headgearTop = 20;
        look.headgearMid = 17;
        look.shield = 1;
        look.headPalette = 1;
        look.bodyPalette = 1;
        pc->SetAppearance(look);
        pc->m_hasShadow = 0;
        pc->m_baseAction = row == 0 ? 0 : 80;
        pc->m_curAction = pc->m_baseAction + dirs[col];
        pc->m_pos.x = float((col - 1) * 56) * perPixelX;
        pc->m_pos.y = float(row == 0 ? -10 : 50) * perPixelY;
        cast.push_back(std::move(pc));
      }
    }
    renderer->m_backgroundColor = 0xFF203040u;
    renderer->ClearBackground();
    for (auto& pc : cast) pc->Render(view);
    ASSERT_TRUE(renderer->DrawScene());
    std::vector<uint8_t> rgb = qftest::ReadBackRgb(kW, kH);
    ASSERT_EQ(rgb.size(), size_t(kW) * kH * 3);
    renderer->ShowFrame(false);
    qftest::ExpectMatchesGolden(std::filesystem::path(__FILE__).parent_path() / "data" /
                                    "player_image.ppm",
                                kW, kH, rgb);
  }
  g_spriteSlope = savedSlope;
  g_spriteSlopeFlat = savedFlat;
}

}  // namespace
