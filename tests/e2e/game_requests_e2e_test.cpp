// The player's requests end to end on the OpenGL device (SDL offscreen, Mesa's software renderer
// in CI) against a scripted map server on loopback, in a generated map: a ground click makes the
// server receive the walk request with the packed cell under the cursor, a click on an item on the
// ground the pick-up request with its id, and a one-item stack dragged out of the inventory and
// let go over the world the drop request.
#include <gtest/gtest.h>

#include <vector>

#include "core/byte_order.h"
#include "engine/mouse.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "ui/ui_window_mgr.h"
#include "world/pick_tree.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr int kSceneW = 160, kSceneH = 120;

// The local player as the player classes behave: a walk order becomes the walk request, a
// pick-up order the pick-up request.
class WalkRequester : public LocalPlayer {
 public:
  explicit WalkRequester(GameMode* mode) : mode_(mode) {}
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == OM_WALK_TO_CELL) {
      walks.push_back({int32_t(a), int32_t(b)});
      mode_->SendMsg(MM_REQ_MOVE, a, b, 0);
      return 0;
    }
    if (message == OM_PICKUP_ITEM) {
      mode_->SendMsg(MM_REQ_PICKUP_ITEM, a, 0, 0);
      return 0;
    }
    return LocalPlayer::SendMsg(sender, message, a, b, c);
  }
  std::vector<std::pair<int32_t, int32_t>> walks;

 private:
  GameMode* mode_;
};

using GameRequestsEndToEnd = qftest::GameModeScene;

TEST_F(GameRequestsEndToEnd, GroundClickWalksItemClickPicksUpAndAStackOfOneIsDropped) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 4;
  desc.seed = 5;
  if (!Start(desc, kSceneW, kSceneH)) GTEST_SKIP() << "no OpenGL device";
  ItemInfo stack;
  stack.m_itemIndex = 5;
  stack.SetItemName(909);
  stack.m_num = 1;
  GameMode mode;
  WalkRequester* player = nullptr;
  mode.m_playerFactory = [&] { return player = new WalkRequester(&mode); };
  mode.OnInit("gen.rsw");
  g_session.m_inventory = {stack};  // the map entry emptied the last map's lists
  windowMgr.RemoveAllWindows();  // the world alone under the mouse
  ASSERT_NE(player, nullptr);
  Settle(mode);
  ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded and the time request

  // A ground click below the centre: the walk request carries the cell the player was sent to.
  MouseTo(mode, kSceneW / 2 - 30, kSceneH / 2 + 20);
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(mode.FindCellUnderMouse(&cx, &cy));
  const size_t before = server->Received().size();
  MousePass(mode, 0, 0, true);
  ASSERT_EQ(player->walks.size(), 1u);
  ASSERT_TRUE(server->WaitForBytes(before + 8));
  const std::vector<qftest::Bytes> walks = ReceivedOf(0x00A7);
  ASSERT_EQ(walks.size(), 1u);
  ASSERT_EQ(walks[0].size(), 8u);
  int32_t x = -1, y = -1, dir = -1;
  UnpackCell(walks[0].data() + 5, &x, &y, &dir);
  EXPECT_EQ(std::make_pair(x, y), player->walks[0]);
  EXPECT_EQ(dir, 0);
  if (mode.CanWalkTo(cx, cy)) {
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(cx, cy));
  }
  MousePass(mode, 0, 0, false);

  // An item on the ground under the cursor, its pick box where its drawing puts it: a click
  // picks it up (the cursor moved first, so the press is not a double click).
  MousePass(mode, 8, 0, false);
  auto* item = new GroundItem();
  item->m_itemId = 0x0A0B0C0D;
  mode.m_world->m_objectList.push_back(item);
  mode.m_world->m_itemList.push_back(item);
  auto* box = new PickRect();
  box->m_left = float(g_mouse.GetXPos() - 10);
  box->m_top = float(g_mouse.GetYPos() - 10);
  box->m_right = float(g_mouse.GetXPos() + 10);
  box->m_bottom = float(g_mouse.GetYPos() + 10);
  box->m_priorityA = 1;
  box->m_id = int32_t(item->m_itemId);
  box->m_kind = 25018;
  box->m_type = PICK_GROUND_ITEM;
  g_pickTree.Insert(box);
  ASSERT_EQ(g_pickTree.HitTest(float(g_mouse.GetXPos()), float(g_mouse.GetYPos())), box);
  const size_t beforePickup = server->Received().size();
  MousePass(mode, 0, 0, true);
  ASSERT_TRUE(server->WaitForBytes(beforePickup + 8));
  const std::vector<qftest::Bytes> pickups = ReceivedOf(0x00F5);
  ASSERT_EQ(pickups.size(), 1u);
  ASSERT_EQ(pickups[0].size(), 8u);
  EXPECT_EQ(ReadU32(pickups[0].data() + 4), 0x0A0B0C0Du);
  MousePass(mode, 0, 0, false);
  g_pickTree.Clear();
  g_pickTree.Build(1, 0, 0, kSceneW, kSceneH);

  // The inventory is open (out of the way); its one-item stack, dragged out, is let go over the
  // world: the release drops it.
  windowMgr.MakeWindow(WID_ITEMWND)->Move(-1000, -1000);
  mode.m_lastWearEquipTime -= 2000;
  mode.SendMsg(MM_DRAG_INVENTORY_ITEM, 5, 1, 0);
  const size_t beforeDrop = server->Received().size();
  MousePass(mode, 0, 0, true);
  MousePass(mode, 0, 0, false);
  ASSERT_TRUE(server->WaitForBytes(beforeDrop + 10));
  const std::vector<qftest::Bytes> drops = ReceivedOf(0x0116);
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(drops[0].size(), 10u);
  EXPECT_EQ(ReadU16(drops[0].data() + 5), 5);
  EXPECT_EQ(ReadU16(drops[0].data() + 8), 1);
  EXPECT_EQ(mode.m_dragType, 0);
  mode.OnExit();
  g_session.m_inventory.clear();
}

}  // namespace
