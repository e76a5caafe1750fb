// The game mode end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI)
// against a scripted map server on loopback: it enters a generated map (the server sees the map
// loaded notice and the time request), the frame read back matches a committed image, a right
// drag and a wheel notch turn and zoom the camera (a second image), and a ground click gives the
// local player the walk to the cell under the cursor. QUILLFEN_UPDATE_GOLDEN=1 rewrites the
// images.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/app_globals.h"
#include "core/byte_order.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/map_generator.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "net/server_connection.h"
#include "platform/mouse.h"
#include "platform/settings.h"
#include "platform/testing/input.h"
#include "session/session.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "support/scripted_server.h"
#include "support/temp_data_folder.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace stdfs = std::filesystem;
using plat::input::MouseState;
using plat::testing::Input;

constexpr int kW = 160, kH = 120;

// The local player of the map: records the walks it is told.
class WalkRecorder : public LocalPlayer {
 public:
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t b, intptr_t) override {
    if (message == OM_WALK_TO_CELL) walks.push_back({int32_t(a), int32_t(b)});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> walks;
};

stdfs::path Golden(int n) {
  return stdfs::path(__FILE__).parent_path() / "data" / ("game_mode_" + std::to_string(n) + ".ppm");
}

// What the game mode's frame draws of the world, read back before it is shown.
std::vector<uint8_t> DrawWorld(GameMode& mode) {
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  std::vector<uint8_t> rgb = qftest::ReadBackRgb(kW, kH);
  g_renderer->ShowFrame(false);
  ++g_renderer->m_frameCount;
  return rgb;
}

void Settle(GameMode& mode) {
  for (int i = 0; i < 40; ++i) {
    mode.m_world->Update();
    mode.m_view->Update();
  }
}

void Pass(GameMode& mode, int dx, int dy, bool left, bool right, int wheel = 0) {
  MouseState s;
  s.dx = dx;
  s.dy = dy;
  s.wheel = wheel;
  s.buttons[0] = left ? 0x80 : 0;
  s.buttons[1] = right ? 0x80 : 0;
  Input::InjectMouse(s);
  mode.ProcessInput();
}

TEST(GameModeEndToEnd, EntersAGeneratedMapTurnsTheCameraAndWalksToTheClickedCell) {
  qftest::TempDataFolder data;
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 12;
  desc.seed = 3;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  g_readFolder = true;
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  InitTrigTables();
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);

  qftest::GlScene scene(kW, kH);
  if (!scene.renderer()) GTEST_SKIP() << "no OpenGL device";
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  Input::ResetMouse();
  Input::SetMouseOpenResult(plat::input::MouseOpenResult::kOk);
  g_mouse.SetScreenSize(kW, kH);
  ASSERT_TRUE(g_mouse.Init());
  const int32_t savedActive = g_appActive;
  g_appActive = 1;

  {
    GameMode mode;
    WalkRecorder* player = nullptr;
    mode.m_playerFactory = [&player] { return player = new WalkRecorder(); };
    mode.OnInit("gen.rsw");
    windowMgr.RemoveAllWindows();  // the world alone under the mouse (the windows are placeholders)
    ASSERT_NE(player, nullptr);
    ASSERT_NE(mode.m_world->m_attr, nullptr);

    // The server sees the new player's effect setting (effects on: 0), the map loaded, then the
    // time request.
    ASSERT_TRUE(server.WaitForBytes(6 + 2 + 8));
    const std::vector<qftest::Bytes> sent = server.ReceivedPackets();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], (qftest::Bytes{0x1D, 0x02, 0, 0, 0, 0}));
    EXPECT_EQ(ReadU16(sent[1].data()), 0x007D);
    EXPECT_EQ(ReadU16(sent[2].data()), 0x0089);

    mode.m_world->WaitModelThread();
    Settle(mode);
    const std::vector<uint8_t> first = DrawWorld(mode);
    qftest::ExpectMatchesGolden(Golden(1), kW, kH, first);

    // A right drag of 40 pixels and a wheel notch: the camera turns and backs off.
    const float yaw = mode.m_view->m_targetYaw, distance = mode.m_view->m_targetDistance;
    Pass(mode, kW / 2 - 20 - g_mouse.GetXPos(), kH / 2 - g_mouse.GetYPos(), false, false);
    Pass(mode, 0, 0, false, true);
    Pass(mode, 40, 0, false, true);
    Pass(mode, 0, 0, false, false, 1);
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
    Pass(mode, -40, 25, false, false);
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(mode.FindCellUnderMouse(&cx, &cy));
    Pass(mode, 0, 0, true, false);
    ASSERT_EQ(player->walks.size(), 1u);
    if (mode.CanWalkTo(cx, cy)) {
      EXPECT_EQ(player->walks[0], std::make_pair(cx, cy));
    }
    mode.OnExit();
  }
  windowMgr.RemoveAllWindows();
  g_mouse.Release();
  Input::ResetMouse();
  g_appActive = savedActive;
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
  plat::UseSettingsStore(nullptr);
}

}  // namespace
