// The player's requests end to end on the OpenGL device (SDL offscreen, Mesa's software renderer
// in CI) against a scripted map server on loopback, in a generated map: a ground click makes the
// server receive the walk request with the packed cell under the cursor, and a one-item stack
// dragged out of the inventory and let go over the world makes it receive the drop request.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/app_globals.h"
#include "core/byte_order.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/map_generator.h"
#include "engine/mouse.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "net/server_connection.h"
#include "platform/mouse.h"
#include "platform/settings.h"
#include "platform/testing/input.h"
#include "session/session.h"
#include "support/gl_scene.h"
#include "support/scripted_server.h"
#include "support/temp_data_folder.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

using plat::input::MouseState;
using plat::testing::Input;

constexpr int kSceneW = 160, kSceneH = 120;

// The local player as the player classes behave: a walk order becomes the walk request.
class WalkRequester : public LocalPlayer {
 public:
  explicit WalkRequester(GameMode* mode) : mode_(mode) {}
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t b, intptr_t) override {
    if (message == OM_WALK_TO_CELL) {
      walks.push_back({int32_t(a), int32_t(b)});
      mode_->SendMsg(MM_REQ_MOVE, a, b, 0);
    }
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> walks;

 private:
  GameMode* mode_;
};

void MousePass(GameMode& mode, int dx, int dy, bool left) {
  MouseState s;
  s.dx = dx;
  s.dy = dy;
  s.buttons[0] = left ? 0x80 : 0;
  Input::InjectMouse(s);
  mode.ProcessInput();
}

// The requests of one id the server received so far.
std::vector<qftest::Bytes> ReceivedOf(qftest::ScriptedServer& server, uint16_t id) {
  std::vector<qftest::Bytes> out;
  for (const qftest::Bytes& p : server.ReceivedPackets())
    if (p.size() >= 2 && ReadU16(p.data()) == id) out.push_back(p);
  return out;
}

TEST(GameRequestsEndToEnd, GroundClickWalksAndAStackOfOneIsDroppedOverTheWorld) {
  qftest::TempDataFolder data;
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 4;
  desc.seed = 5;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  g_readFolder = true;
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  InitTrigTables();
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);

  qftest::GlScene scene(kSceneW, kSceneH);
  if (!scene.renderer()) GTEST_SKIP() << "no OpenGL device";
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  Input::ResetMouse();
  Input::SetMouseOpenResult(plat::input::MouseOpenResult::kOk);
  g_mouse.SetScreenSize(kSceneW, kSceneH);
  ASSERT_TRUE(g_mouse.Init());
  const int32_t savedActive = g_appActive;
  g_appActive = 1;
  ItemInfo stack;
  stack.m_itemIndex = 5;
  stack.SetItemName(909);
  stack.m_num = 1;

  {
    GameMode mode;
    WalkRequester* player = nullptr;
    mode.m_playerFactory = [&] { return player = new WalkRequester(&mode); };
    mode.OnInit("gen.rsw");
    g_session.m_inventory = {stack};  // the map entry emptied the last map's lists
    windowMgr.RemoveAllWindows();  // the world alone under the mouse
    ASSERT_NE(player, nullptr);
    mode.m_world->WaitModelThread();
    for (int i = 0; i < 40; ++i) {
      mode.m_world->Update();
      mode.m_view->Update();
    }
    ASSERT_TRUE(server.WaitForBytes(2 + 8));  // map loaded and the time request

    // A ground click below the centre: the walk request carries the cell the player was sent to.
    MousePass(mode, kSceneW / 2 - 30 - g_mouse.GetXPos(), kSceneH / 2 + 20 - g_mouse.GetYPos(), false);
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(mode.FindCellUnderMouse(&cx, &cy));
    const size_t before = server.Received().size();
    MousePass(mode, 0, 0, true);
    ASSERT_EQ(player->walks.size(), 1u);
    ASSERT_TRUE(server.WaitForBytes(before + 8));
    const std::vector<qftest::Bytes> walks = ReceivedOf(server, 0x00A7);
    ASSERT_EQ(walks.size(), 1u);
    ASSERT_EQ(walks[0].size(), 8u);
    int32_t x = -1, y = -1, dir = -1;
    UnpackCell(walks[0].data() + 5, &x, &y, &dir);
    EXPECT_EQ(std::make_pair(x, y), player->walks[0]);
    EXPECT_EQ(dir, 0);
    if (mode.CanWalkTo(cx, cy)) EXPECT_EQ(std::make_pair(x, y), std::make_pair(cx, cy));
    MousePass(mode, 0, 0, false);

    // The inventory is open (out of the way); its one-item stack let go over the world.
    windowMgr.MakeWindow(WID_ITEMWND)->Move(-1000, -1000);
    mode.m_lastWearEquipTime -= 2000;
    mode.SendMsg(MM_DRAG_INVENTORY_ITEM, 5, 1, 0);
    const size_t beforeDrop = server.Received().size();
    mode.SendMsg(MM_DROP_DRAGGED, g_mouse.GetXPos(), g_mouse.GetYPos(), 0);
    ASSERT_TRUE(server.WaitForBytes(beforeDrop + 10));
    const std::vector<qftest::Bytes> drops = ReceivedOf(server, 0x0116);
    ASSERT_EQ(drops.size(), 1u);
    ASSERT_EQ(drops[0].size(), 10u);
    EXPECT_EQ(ReadU16(drops[0].data() + 5), 5);
    EXPECT_EQ(ReadU16(drops[0].data() + 8), 1);
    EXPECT_EQ(mode.m_dragType, 0);
    mode.OnExit();
  }
  g_session.m_inventory.clear();
  windowMgr.RemoveAllWindows();
  g_mouse.Release();
  Input::ResetMouse();
  g_appActive = savedActive;
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
  plat::UseSettingsStore(nullptr);
}

}  // namespace
