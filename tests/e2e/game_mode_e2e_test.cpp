// The game mode end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI)
// against a scripted map server on loopback: it enters a generated map (the server sees the map
// loaded notice and the time request), the frame read back matches a committed image, a right
// drag and a wheel notch turn and zoom the camera (a second image), and a ground click gives the
// local player the walk to the cell under the cursor; a map effect record launches its effect
// once the player comes near. QUILLFEN_UPDATE_GOLDEN=1 rewrites the images.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "actor/local_player.h"
#include "core/byte_order.h"
#include "effect/effect_object.h"
#include "effect/effect_source_object.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace stdfs = std::filesystem;

constexpr int kW = 160, kH = 120;

// The local player of the map: records the walks it is told.
class WalkRecorder : public LocalPlayer {
 public:
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message != OM_WALK_TO_CELL) return LocalPlayer::SendMsg(sender, message, a, b, c);
    walks.push_back({int32_t(a), int32_t(b)});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> walks;
};

stdfs::path Golden(int n) {
  return stdfs::path(__FILE__).parent_path() / "data" / ("game_mode_" + std::to_string(n) + ".png");
}

// What the game mode's frame draws of the world, read back before it is shown.
std::vector<uint8_t> DrawWorld(GameMode& mode) {
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  std::vector<uint8_t> rgb = qftest::ReadBackRgb(kW, kH);
  g_renderer->ShowFrame(false);
  return rgb;
}

using GameModeEndToEnd = qftest::GameModeScene;

TEST_F(GameModeEndToEnd, EntersAGeneratedMapTurnsTheCameraAndWalksToTheClickedCell) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 12;
  desc.seed = 3;
  if (!Start(desc, kW, kH)) GTEST_SKIP() << "no OpenGL device";
  GameMode mode;
  WalkRecorder* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new WalkRecorder(); };
  mode.OnInit("gen.rsw");
  // The guild window is made for its layout record and deleted at once: no tab stays open.
  for (int id = WID_GUILDINFOWND; id <= WID_GUILDRELATIONWND; ++id)
    EXPECT_EQ(windowMgr.WindowOf(id), nullptr) << "window " << id;
  windowMgr.RemoveAllWindows();  // the world alone under the mouse (the windows are placeholders)
  ASSERT_NE(player, nullptr);
  ASSERT_NE(mode.m_world->m_attr, nullptr);

  // The server sees the new player's effect setting (effects on: 0), the map loaded, then the
  // time request.
  ASSERT_TRUE(server->WaitForBytes(6 + 2 + 8));
  const std::vector<qftest::Bytes> sent = server->ReceivedPackets();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0], (qftest::Bytes{0x1D, 0x02, 0, 0, 0, 0}));
  EXPECT_EQ(ReadU16(sent[1].data()), 0x007D);
  EXPECT_EQ(ReadU16(sent[2].data()), 0x0089);

  Settle(mode);
  const std::vector<uint8_t> first = DrawWorld(mode);
  qftest::ExpectMatchesGolden(Golden(1), kW, kH, first);

  // A right drag of 40 pixels and a wheel notch: the camera turns and backs off.
  const float yaw = mode.m_view->m_targetYaw, distance = mode.m_view->m_targetDistance;
  MouseTo(mode, kW / 2 - 20, kH / 2);
  MousePass(mode, 0, 0, false, true);
  MousePass(mode, 40, 0, false, true);
  MousePass(mode, 0, 0, false, false, 1);
  EXPECT_NE(mode.m_view->m_targetYaw, yaw);
  EXPECT_GT(mode.m_view->m_targetDistance, distance);
  Settle(mode);
  const std::vector<uint8_t> second = DrawWorld(mode);
  qftest::ExpectMatchesGolden(Golden(2), kW, kH, second);
  size_t changed = 0;
  for (size_t i = 0; i < first.size(); i += 3)
    changed += first[i] != second[i] || first[i + 1] != second[i + 1];
  EXPECT_GT(changed, first.size() / 3 / 4) << "the turn changed the picture";

  // A ground click below the centre walks the player to the cell under the cursor.
  MousePass(mode, -40, 25, false);
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(mode.FindCellUnderMouse(&cx, &cy));
  MousePass(mode, 0, 0, true);
  ASSERT_EQ(player->walks.size(), 1u);
  if (mode.CanWalkTo(cx, cy)) {
    EXPECT_EQ(player->walks[0], std::make_pair(cx, cy));
  }
  mode.OnExit();
}

TEST_F(GameModeEndToEnd, AMapEffectRecordLaunchesItsEffectOnceThePlayerIsNear) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 0;
  datakit::RswObjectDesc record;
  record.type = 4;
  record.name = "torch";
  record.pos[0] = 60;
  record.pos[2] = 60;
  record.effectId = 7;
  record.period = 4;
  desc.extraObjects.push_back(record);
  if (!Start(desc, kW, kH)) GTEST_SKIP() << "no OpenGL device";
  GameMode mode;
  LocalPlayer* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new LocalPlayer(); };
  Enter(mode);
  ASSERT_NE(player, nullptr);
  EffectSourceObject* emitter = nullptr;
  for (WorldObject* o : mode.m_world->m_objectList)
    if (auto* e = dynamic_cast<EffectSourceObject*>(o)) emitter = e;
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->m_effectId, 7);
  // Far from the player (more than 130 away on the ground) it stays silent.
  player->m_pos = {-60, 0, -60};
  Settle(mode, 10);
  EXPECT_TRUE(emitter->m_effects.empty());
  // Beside it, the effect comes within a period.
  player->m_pos = {50, 0, 50};
  Settle(mode, 5);
  ASSERT_FALSE(emitter->m_effects.empty());
  EXPECT_EQ(emitter->m_effects.front()->GetEffectId(), 7);
  mode.OnExit();
}

}  // namespace
