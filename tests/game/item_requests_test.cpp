// The item requests and drag and drop as the game mode sends them: one table of messages with the
// bytes expected (filler masked) or "not sent", each sent request checked against its length
// rule; then the drag record of each kind, the drop over the world (a stack of one at once, more
// through the count window, the equipped arrows refused), and the pending and timed guards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/client_info.h"
#include "core/resource_manager.h"
#include "datakit/hud_ui_writer.h"
#include "datakit/table_writer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "support/actor_kit_folder.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

using qftest::ChatLineRecorder;
using qftest::RequestRecorder;

// Sends item messages to the game mode through SendMsg and compares the request bytes that
// requests_ captured with a pattern, or checks that nothing was sent. The fixture fills the global
// g_session with one known inventory, storage, cart and equipment before every test, so an index
// such as 3 or 7 means the same item throughout. State in mode_ links the calls: pending flags and
// the last wear and take-off times hold back later requests, and a drag message fills m_dragInfo,
// which a following drop message reads. Time moves when a test advances clock_.
ItemInfo Item(int32_t index, int32_t itemId, int32_t count) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemName(itemId);
  item.m_num = count;
  item.m_isIdentified = 1;
  return item;
}

class ItemRequestsTest : public ::testing::Test {
 protected:
  // Clear comes before the lists are filled because g_session outlives the tests and may hold what
  // another one left.
  void SetUp() override {
    qftest::LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA);
    Clear();
    // Inventory: index 2 a stack of one, 3 a stack of 30 (the equipped arrows unless moved), 4 an
    // item 601 (a fly wing), 5 a stack of 5 that asks before it is worn.
    g_session.m_inventory = {Item(2, 1201, 1), Item(3, 1750, 30), Item(4, 601, 3),
                             Item(5, 2301, 5)};
    // Applies to the last element, index 5; adding an item behind it would move the flag.
    g_session.m_inventory.back().m_equipState = 1;
    g_session.m_arrowIndex = 3;
    g_session.m_storageList = {Item(7, 512, 40)};
    g_session.m_cartList = {Item(9, 513, 12)};
    // Four different bytes make the order visible: the use request must carry them as 04 03 02 01.
    g_session.m_accountId = 0x01020304;
    // Equipment slot 4 (location 0x10) holds the item of index 6; slot 2 a damaged one.
    g_session.m_equipSlots[4] = Item(6, 2101, 1);
    g_session.m_equipSlots[2] = Item(8, 2102, 1);
    g_session.m_equipSlots[2].m_isDamaged = 1;
    // Both waits count as over, so the first wear or take-off of a test is let through.
    mode_.m_lastWearEquipTime = mode_.m_lastTakeOffEquipTime = clock_.TimeMs() - 2000;
  }
  void TearDown() override {
    qftest::DropNumberedMessages(kit_);
    Clear();
    windowMgr.RemoveAllWindows();
    world_.ClearObjects();
    mode_.m_world = nullptr;
  }
  // Resets session state alone; the flags and the drag live in mode_, which is built anew with the
  // fixture. The mail attachment is emptied too, which the drag test relies on.
  static void Clear() {
    g_session.m_inventory.clear();
    g_session.m_storageList.clear();
    g_session.m_cartList.clear();
    g_session.m_equipSlots.fill(ItemInfo());
    g_session.m_arrowIndex = 0;
    g_session.m_accountId = 0;
    g_session.m_mailAttachItem = ItemInfo();
  }
  LocalPlayer* AddPlayer() {
    auto* player = new LocalPlayer();
    world_.m_player = player;
    world_.m_objectList.push_back(player);
    mode_.m_world = &world_;
    return player;
  }
  // A null pattern becomes an empty one, meaning no request. Call it after each send, since a
  // check covers what was sent after the check before it.
  void Expect(const char* bytes, const std::string& label) {
    qftest::ExpectOneRequest(requests_, bytes ? bytes : "", label);
  }

  qftest::ActorKitFolder kit_;  // the sprites every actor starts with
  // Starts well above 2000 so that times set 2000 ms back do not go below zero.
  plat::testing::FakeClock clock_{100000};
  RequestRecorder requests_;
  ChatLineRecorder chat_;
  World world_;
  qftest::BoxRecordingGameMode mode_;
};

struct ItemRow {
  const char* label;
  int32_t message;
  intptr_t a, b;
  const char* bytes;  // null: not sent
};

// Storage and cart moves go out even with a count above the stack, as 31 of 30, while a storage
// count of 0 or -1 is refused. Some values are rearranged: a take-off names slot 4 but sends the
// item index 6, the card insert sends 5 before 2, list 94 answer 2 sends 9 before 6, and the
// refine value 0x00010002 is split into 2 and 1. Location 0x04 is slot 2, which holds the damaged
// item.
const ItemRow kItemRows[] = {
    {"drop", MM_REQ_DROP_ITEM, 3, 7, "16 01 ??*3 03 00 ?? 07 00"},
    {"drop index 0", MM_REQ_DROP_ITEM, 0, 1, nullptr},
    {"drop a count of 0", MM_REQ_DROP_ITEM, 3, 0, nullptr},
    {"use", MM_USE_ITEM, 4, 0, "9F 00 ??*2 04 00 ??*4 04 03 02 01"},
    {"use index 0", MM_USE_ITEM, 0, 0, nullptr},
    {"wear", MM_WEAR_EQUIP, 2, 0x10, "A9 00 02 00 10 00"},
    {"wear over a damaged item", MM_WEAR_EQUIP, 2, 0x04, nullptr},
    {"wear an item that asks first", MM_WEAR_EQUIP, 5, 0x10, nullptr},
    {"wear arrows", MM_WEAR_EQUIP_ARROW, 3, 0x8000, "A9 00 03 00 00 80"},
    {"take off", MM_TAKEOFF_EQUIP, 4, 0, "AB 00 06 00"},
    {"take off an empty slot", MM_TAKEOFF_EQUIP, 5, 0, nullptr},
    {"take off slot 99", MM_TAKEOFF_EQUIP, 99, 0, nullptr},
    {"to storage", MM_MOVE_TO_STORAGE, 3, 30, "94 00 ??*5 03 00 ?? 1E 00 00 00"},
    {"to storage, more than held", MM_MOVE_TO_STORAGE, 3, 31, "94 00 ??*5 03 00 ?? 1F 00 00 00"},
    {"to storage, count 0", MM_MOVE_TO_STORAGE, 3, 0, nullptr},
    {"from storage", MM_MOVE_FROM_STORAGE, 7, 40, "F7 00 ??*12 07 00 ??*2 28 00 00 00"},
    {"from storage, negative", MM_MOVE_FROM_STORAGE, 7, -1, nullptr},
    {"to cart", MM_MOVE_TO_CART, 3, 2, "26 01 03 00 02 00 00 00"},
    {"from cart", MM_MOVE_FROM_CART, 9, 12, "27 01 09 00 0C 00 00 00"},
    {"from cart, more than held", MM_MOVE_FROM_CART, 9, 13, "27 01 09 00 0D 00 00 00"},
    {"storage to cart", MM_MOVE_STORAGE_TO_CART, 7, 1, "28 01 07 00 01 00 00 00"},
    {"cart to storage", MM_MOVE_CART_TO_STORAGE, 9, 1, "29 01 09 00 01 00 00 00"},
    {"close storage", MM_CLOSE_STORAGE, 0, 0, "93 01"},
    {"cart off", MM_REQ_CART_OFF, 0, 0, "2A 01"},
    {"cart off 2", MM_REQ_CART_OFF2, 0, 0, "2A 01"},
    {"cart off 3", MM_REQ_CART_OFF3, 0, 0, "2A 01"},
    {"cart look", MM_REQ_CHANGE_CART, 3, 0, "AF 01 03 00"},
    {"identify", MM_REQ_IDENTIFY, 2, 0, "78 01 02 00"},
    {"card list", MM_REQ_COMPOSITION_LIST, 2, 0, "7A 01 02 00"},
    {"insert a card", MM_REQ_ITEM_COMPOSITION, 2, 5, "7C 01 05 00 02 00"},
    {"repair -1", MM_REQ_REPAIR_ITEM, -1, 0, "FD 01 FF FF 00*11"},
    {"refine", MM_REQ_WEAPON_REFINE, 0x00010002, 0, "22 02 02 00 01 00"},
    {"list 94 answer", MM_LISTSELECT94_ANSWER, 6, 0, "AE 01 06 00"},
    {"list 94 answer 2", MM_LISTSELECT94_ANSWER2, 6, 9, "5B 02 09 00 06 00"},
};

TEST_F(ItemRequestsTest, EachMessageSendsItsBytesOrIsRefused) {
  for (const ItemRow& row : kItemRows) {
    windowMgr.RemoveAllWindows();
    // A row that sends a use or a drop leaves its pending flag set, which would refuse the use and
    // drop rows after it.
    mode_.m_isUseItemPending = mode_.m_isDropItemPending = mode_.m_blockRequests = 0;
    mode_.m_lastWearEquipTime = mode_.m_lastTakeOffEquipTime = clock_.TimeMs() - 2000;
    const int result = mode_.SendMsg(row.message, row.a, row.b, 0);
    // A take-off that was sent returns 1; refused ones and the other messages return 0.
    EXPECT_EQ(result, row.message == MM_TAKEOFF_EQUIP && row.bytes ? 1 : 0) << row.label;
    Expect(row.bytes, row.label);
  }
  // Left by the card rows, both sent with index 2; the combination window is later given this
  // index.
  EXPECT_EQ(mode_.m_compositionCardIndex, 2);
}

TEST_F(ItemRequestsTest, RequestsOfTheDeadAreNotSent) {
  mode_.m_blockRequests = 1;
  for (int32_t m : {MM_REQ_DROP_ITEM, MM_USE_ITEM, MM_WEAR_EQUIP, MM_WEAR_EQUIP_ARROW}) {
    mode_.SendMsg(m, 3, 0x10, 0);
    Expect(nullptr, std::to_string(m));
  }
  EXPECT_EQ(mode_.SendMsg(MM_TAKEOFF_EQUIP, 4, 0, 0), 0);
  Expect(nullptr, "take off while dead");
}

TEST_F(ItemRequestsTest, OneUseAndOneDropAtATime) {
  mode_.SendMsg(MM_USE_ITEM, 4, 0, 0);
  Expect("9F 00 ??*2 04 00 ??*4 04 03 02 01", "first use");
  mode_.SendMsg(MM_USE_ITEM, 4, 0, 0);
  Expect(nullptr, "second use before the answer");
  mode_.SendMsg(MM_REQ_DROP_ITEM, 2, 1, 0);
  Expect(nullptr, "a drop while a use is pending");
  // Takes the place of the server's answer, which is what clears the flag in play.
  mode_.m_isUseItemPending = 0;
  mode_.SendMsg(MM_REQ_DROP_ITEM, 2, 1, 0);
  Expect("16 01 ??*3 02 00 ?? 01 00", "drop after the answer");
  mode_.SendMsg(MM_USE_ITEM, 4, 0, 0);
  Expect(nullptr, "a use while a drop is pending");
}

TEST_F(ItemRequestsTest, WearAndTakeOffWait2000Ms) {
  mode_.SendMsg(MM_WEAR_EQUIP, 2, 0x10, 0);
  Expect("A9 00 02 00 10 00", "first");
  // One millisecond short. The refused attempt does not restart the wait, or the one at 2000 ms
  // would fail too.
  clock_.Advance(1999);
  mode_.SendMsg(MM_WEAR_EQUIP_ARROW, 3, 0x8000, 0);
  Expect(nullptr, "1999 ms later");
  clock_.Advance(1);
  mode_.SendMsg(MM_WEAR_EQUIP_ARROW, 3, 0x8000, 0);
  Expect("A9 00 03 00 00 80", "2000 ms later");
  // Goes out at the same moment as the wear above, so the take-off wait has its own clock.
  EXPECT_EQ(mode_.SendMsg(MM_TAKEOFF_EQUIP, 4, 0, 0), 1);
  Expect("AB 00 06 00", "take off");
  EXPECT_EQ(mode_.SendMsg(MM_TAKEOFF_EQUIP, 4, 0, 0), 0);
  Expect(nullptr, "second take-off at once");
}

TEST_F(ItemRequestsTest, WearingAnItemThatAsksOpensTheRequestWindow) {
  mode_.SendMsg(MM_WEAR_EQUIP, 5, 0x10, 0);
  Expect(nullptr, "asks first");
  EXPECT_NE(windowMgr.WindowOf(145), nullptr);
  // The clock is set although nothing was sent, so opening the window also starts the 2000 ms
  // wait.
  EXPECT_EQ(mode_.m_lastWearEquipTime, clock_.TimeMs());
  mode_.SendMsg(MM_WEAR_EQUIP, 2, 0x04, 0);         // over the damaged item: told why
  ASSERT_EQ(ChatLineRecorder::Lines().size(), 0u);  // still within 2000 ms: silent
  clock_.Advance(2000);
  // With the wait over, the damaged item in slot 2 is reached and explained; the wait is tested
  // before the damage.
  mode_.SendMsg(MM_WEAR_EQUIP, 2, 0x04, 0);
  ASSERT_EQ(ChatLineRecorder::Lines().size(), 1u);
  EXPECT_EQ(ChatLineRecorder::Lines()[0].text, GetMsgStr(699));
}

TEST_F(ItemRequestsTest, UseWhileSittingOrHidden) {
  LocalPlayer* player = AddPlayer();
  player->m_state = AS_SIT;
  mode_.SendMsg(MM_USE_ITEM, 4, 0, 0);  // item 601 while sitting
  Expect(nullptr, "601 while sitting");
  ASSERT_EQ(ChatLineRecorder::Lines().size(), 1u);
  EXPECT_EQ(ChatLineRecorder::Lines()[0].text, GetMsgStr(663));
  mode_.SendMsg(MM_USE_ITEM, 2, 0, 0);
  Expect("9F 00 ??*2 02 00 ??*4 04 03 02 01", "another item while sitting");
  // The use just sent left the flag set; without this the refusals below could come from it and
  // not from the player's state.
  mode_.m_isUseItemPending = 0;
  player->m_state = AS_STAND;
  player->m_option = 0x2;  // hidden
  mode_.SendMsg(MM_USE_ITEM, 2, 0, 0);
  Expect(nullptr, "hidden");
  player->m_option = 0;
  player->m_bodyState = 2;
  mode_.SendMsg(MM_USE_ITEM, 2, 0, 0);
  Expect(nullptr, "body state 2");
}

TEST_F(ItemRequestsTest, DragKindsFillTheRecordFromTheirList) {
  struct Case {
    int32_t message;
    intptr_t a, b;
    int32_t kind;  // 0: the drag stays empty
    // The count comes from b for kinds 1 and 6. Kind 7 and the cart take the whole stack, 1 and
    // 12, although b is 0, and a worn item counts 1. Equipment is found by location: 0x10 is slot
    // 4, 0x20 the empty slot 5.
    int32_t index, count;
  } cases[] = {
      {MM_DRAG_INVENTORY_ITEM, 3, 12, 1, 3, 12}, {MM_DRAG_INVENTORY_ITEM, 77, 1, 0, 0, 0},
      {MM_DRAG_EQUIPPED_ITEM, 0x10, 0, 2, 6, 1}, {MM_DRAG_EQUIPPED_ITEM, 0x20, 0, 0, 0, 0},
      {MM_DRAG_STORAGE_ITEM, 7, 5, 6, 7, 5},     {MM_DRAG_STORAGE_ITEM, 8, 5, 0, 0, 0},
      {MM_DRAG_INVENTORY_ITEM2, 2, 0, 7, 2, 1},  {MM_DRAG_CART_ITEM, 9, 0, 9, 9, 12},
      {MM_DRAG_CART_ITEM, 10, 0, 0, 0, 0},
  };
  // An unknown index must also empty the drag that the row before it left, as 77 does after 3.
  for (const Case& c : cases) {
    mode_.SendMsg(c.message, c.a, c.b, 0);
    EXPECT_EQ(mode_.m_dragType, c.kind) << c.message << " " << c.a;
    if (c.kind) {
      EXPECT_EQ(mode_.m_dragInfo.index, c.index) << c.message;
      EXPECT_EQ(mode_.m_dragInfo.count, c.count) << c.message;
    }
  }
  mode_.SendMsg(MM_DRAG_EQUIPPED_ITEM, 0x10, 0, 0);
  EXPECT_EQ(mode_.m_dragInfo.slot, 4);
  mode_.SendMsg(MM_DRAG_SKILL, 28, reinterpret_cast<intptr_t>("Heal"), 5);
  EXPECT_EQ(mode_.m_dragType, 8);
  EXPECT_EQ(mode_.m_dragInfo.skillName, "Heal");
  EXPECT_EQ(mode_.m_dragInfo.skillLevel, 5);
  mode_.SendMsg(MM_DRAG_ITEM_BY_ID, reinterpret_cast<intptr_t>("501"), 0, 0);
  EXPECT_EQ(mode_.m_dragType, 14);
  EXPECT_EQ(mode_.m_dragInfo.itemIdText, "501");
  EXPECT_EQ(mode_.m_dragInfo.identified, 1);
  mode_.SendMsg(MM_DRAG_MAIL_ITEM, 0, 0, 0);  // no attachment
  EXPECT_EQ(mode_.m_dragType, 0);
  mode_.SendMsg(MM_DRAG_ITEM_RECORD2, 0, 0, 0);  // no record
  EXPECT_EQ(mode_.m_dragType, 0);
  const ItemInfo other = Item(40, 909, 7);
  // The record's own count of 7 is not used; such a drag stands for one item.
  mode_.SendMsg(MM_DRAG_ITEM_RECORD2, reinterpret_cast<intptr_t>(&other), 0, 0);
  EXPECT_EQ(mode_.m_dragType, 12);
  EXPECT_EQ(mode_.m_dragInfo.count, 1);
  mode_.SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  EXPECT_EQ(mode_.m_dragType, 0);
  EXPECT_EQ(mode_.m_dragInfo.index, 0);
}

// The sprite drawn under the cursor is the item's or the skill's sprite of the item folder: a
// bare resource name looked for "sprite\herb.spr", which no data folder holds.
TEST_F(ItemRequestsTest, ADragShowsTheSpriteOfTheItemFolder) {
  const char* const tables[] = {"num2itemresnametable.txt", "idnum2itemresnametable.txt"};
  for (const char* t : tables)
    kit_.Write(t, datakit::TextTableText({{"501", "herb"}, {"1750", "herb"}}));
  LoadItemTables();
  for (const auto& f : datakit::HudUiWriter::SkillDragSprites({"herb", "MG_FIREBOLT"}))
    kit_.Write(f.name, f.bytes);
  const auto found = [this] {
    return GetResourceManager()->Exists((mode_.m_dragInfo.iconName + ".spr").c_str()) &&
           GetResourceManager()->Exists((mode_.m_dragInfo.iconName + ".act").c_str());
  };
  const ItemInfo other = Item(40, 501, 7);
  struct Case {
    int32_t message;
    intptr_t a, b, c;
  } cases[] = {
      {MM_DRAG_INVENTORY_ITEM, 3, 1, 0},
      {MM_DRAG_ITEM_BY_ID, reinterpret_cast<intptr_t>("501"), 0, 0},
      {MM_DRAG_ITEM_RECORD2, reinterpret_cast<intptr_t>(&other), 0, 0},
      {MM_DRAG_SKILL, 19, reinterpret_cast<intptr_t>("MG_FIREBOLT"), 3},
  };
  for (const Case& c : cases) {
    mode_.SendMsg(c.message, c.a, c.b, c.c);
    ASSERT_NE(mode_.m_dragType, 0) << c.message;
    EXPECT_TRUE(found()) << c.message << ": " << mode_.m_dragInfo.iconName;
  }
  // The files go before the reload, which would otherwise read them back into the tables shared by
  // the tests.
  for (const char* t : tables) std::filesystem::remove(kit_.Root() / "data" / t);
  LoadItemTables();  // the tables empty again for the other tests
}

// An item whose sprite the data lacks: the drag reports it once, not on every frame it draws.
TEST_F(ItemRequestsTest, AMissingDragSpriteIsReportedOnce) {
  int reports = 0;
  // Holds a reference to the local counter, so it must be taken off before the test returns.
  plat::SetMessageBoxHandler([&reports](const plat::MessageBoxCall&) {
    ++reports;
    return 1;
  });
  mode_.SendMsg(MM_DRAG_INVENTORY_ITEM, 4, 3, 0);
  ASSERT_NE(mode_.m_dragType, 0);
  mode_.DrawDragSprite();
  // One missing sprite may raise more than one report, so later frames are compared with this
  // count and not with 1.
  const int first = reports;
  for (int frame = 0; frame < 5; ++frame) mode_.DrawDragSprite();
  plat::SetMessageBoxHandler(nullptr);
  EXPECT_GT(first, 0) << "the missing sprite is told";
  EXPECT_EQ(reports, first) << "and not again while the drag lasts";
}

TEST_F(ItemRequestsTest, DropOverTheWorld) {
  windowMgr.MakeWindow(WID_ITEMWND)->Move(-1000, -1000);  // nothing under the drop point
  struct Case {
    const char* label;
    int32_t index, count;
    const char* bytes;  // the drop sent at once
    bool countWindow;   // the count window asked
    int32_t box;        // message box shown (0: none)
  } cases[] = {
      {"a stack of one", 2, 1, "16 01 ??*3 02 00 ?? 01 00", false, 0},
      {"several", 4, 3, nullptr, true, 0},
      {"the equipped arrows", 3, 30, nullptr, false, 657},
  };
  for (const Case& c : cases) {
    // The window and the flag stay from the case before: a count window still open or a drop still
    // pending would distort the next one.
    windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
    mode_.m_isDropItemPending = 0;
    mode_.boxes.clear();
    mode_.SendMsg(MM_DRAG_INVENTORY_ITEM, c.index, c.count, 0);
    mode_.SendMsg(MM_DROP_DRAGGED, 300, 300, 0);
    Expect(c.bytes, c.label);
    UIWindow* count = windowMgr.WindowOf(WID_ITEMDROPCNTWND);
    EXPECT_EQ(count && count->m_show, c.countWindow) << c.label;
    EXPECT_EQ(mode_.boxes, c.box ? std::vector<int32_t>{c.box} : std::vector<int32_t>{}) << c.label;
  }
  // The count window's answer: within the stack it is dropped, past it nothing.
  struct Answer {
    // The stack holds 3, so 4 is past it and 3 is the highest count accepted; 0 and -1 are refused
    // as well.
    int32_t count;
    const char* bytes;
  } answers[] = {{4, nullptr}, {0, nullptr}, {-1, nullptr}, {3, "16 01 ??*3 04 00 ?? 03 00"}};
  for (const Answer& an : answers) {
    mode_.m_isDropItemPending = 0;
    mode_.SendMsg(MM_DRAG_INVENTORY_ITEM, 4, 3, 0);
    mode_.SendMsg(MM_DROP_DRAGGED_COUNT, an.count, 0, 0);
    Expect(an.bytes, "count " + std::to_string(an.count));
  }
}

TEST_F(ItemRequestsTest, DropRefusedWithoutTheInventoryOrOverTheEquipment) {
  mode_.SendMsg(MM_DRAG_INVENTORY_ITEM, 2, 1, 0);
  mode_.SendMsg(MM_DROP_DRAGGED, 300, 300, 0);  // the inventory window is closed
  Expect(nullptr, "inventory closed");
  ASSERT_EQ(ChatLineRecorder::Lines().size(), 1u);
  EXPECT_EQ(ChatLineRecorder::Lines()[0].text, GetMsgStr(690));
  // A refused drop ends the drag too, so nothing stays under the cursor.
  EXPECT_EQ(mode_.m_dragType, 0);
  ChatLineRecorder::Lines().clear();
  windowMgr.MakeWindow(WID_ITEMWND)->Move(-1000, -1000);
  // Placed away from the drop point like the inventory, so the refusal comes from the window being
  // open and not from dropping on it.
  windowMgr.MakeWindow(WID_EQUIPWND)->Move(-1000, -1000);
  mode_.SendMsg(MM_DRAG_INVENTORY_ITEM, 2, 1, 0);
  mode_.SendMsg(MM_DROP_DRAGGED, 300, 300, 0);
  Expect(nullptr, "equipment open");
  ASSERT_EQ(ChatLineRecorder::Lines().size(), 1u);
  EXPECT_EQ(ChatLineRecorder::Lines()[0].text, GetMsgStr(189));
}

}  // namespace
