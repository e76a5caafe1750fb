// A kit scene of the non-player objects drawn through CRenderer on the OpenGL device (Mesa's
// software renderer in CI): an NPC with its shadow, an item lying on the ground and an emotion
// marker over the NPC; the read-back frame is compared with a small committed image.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at it before committing it).
#include <gtest/gtest.h>

#include <filesystem>

#include "actor/actor_marker_object.h"
#include "actor/ground_item.h"
#include "actor/non_player_actor.h"
#include "actor_fixture.h"
#include "core/math/trig_tables.h"
#include "datakit/marker_sprite_kit.h"
#include "engine/renderer.h"
#include "session/tables/code_page_text.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace {

constexpr int kSceneW = 160, kSceneH = 96;

TEST(NpcSceneImage, NpcItemAndMarkerMatchTheCommittedImage) {
  InitTrigTables();
  qftest::ActorFixture kit;
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit.data.Write(f.path, f.bytes);
  qftest::GlScene scene(kSceneW, kSceneH);
  CRenderer* renderer = scene.renderer();
  ASSERT_NE(renderer, nullptr);
  const float savedSlope = g_spriteSlope, savedFlat = g_spriteSlopeFlat;
  g_spriteSlope = g_spriteSlopeFlat = 0;
  {
    NonPlayerActor npc;
    npc.SetJobAndSex(46, 0);  // the kit's default NPC
    ASSERT_NE(npc.GetActRes(), nullptr);
    npc.m_pos = {-10, 0, 0};
    GroundItem item;
    item.SetSprRes((std::string(Korean("아이템\\")) + datakit::kKitItemSprite + ".spr").c_str());
    item.SetActRes((std::string(Korean("아이템\\")) + datakit::kKitItemSprite + ".act").c_str());
    ASSERT_NE(item.GetActRes(), nullptr);
    item.m_pos = {10, 0, 0};
    ActorMarkerObject emotion;
    emotion.SendMsg(nullptr, ActorMarkerObject::kMsgSetKind, 0, 4, 0);
    const MarkerPicture picture{Korean("이팩트\\emotion.spr"), Korean("이팩트\\emotion.act")};
    emotion.SendMsg(nullptr, ActorMarkerObject::kMsgPlace, reinterpret_cast<intptr_t>(&npc.m_pos),
                    reinterpret_cast<intptr_t>(&picture), 8);
    emotion.SendMsg(&npc, ActorMarkerObject::kMsgAttach, 0, 0, 0);
    ASSERT_TRUE(emotion.OnProcess());
    matrix view = g_identityMatrix;
    view.m43 = renderer->m_xScale / 3.5f;  // an image pixel to half a screen pixel
    view.m42 = 30.0f * view.m43 / renderer->m_yScale;
    renderer->m_backgroundColor = 0xFF203040u;
    renderer->ClearBackground();
    npc.Render(view);
    item.Render(view);
    emotion.Render(view);
    ASSERT_TRUE(renderer->DrawScene());
    std::vector<uint8_t> rgb = qftest::ReadBackRgb(kSceneW, kSceneH);
    ASSERT_EQ(rgb.size(), size_t(kSceneW) * kSceneH * 3);
    renderer->ShowFrame(false);
    qftest::ExpectMatchesGolden(std::filesystem::path(__FILE__).parent_path() / "data" /
                                    "npc_scene.ppm",
                                kSceneW, kSceneH, rgb);
  }
  g_spriteSlope = savedSlope;
  g_spriteSlopeFlat = savedFlat;
}

}  // namespace
