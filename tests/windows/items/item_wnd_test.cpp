// The inventory window: the tab filter (a pet egg that is out hidden), the double-click rule per
// item type, the drops it takes (and refuses while trading), folding with the dock group and a
// folded layout coming back folded.
#include <gtest/gtest.h>

#include "ui/ui_dock_group.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_wnd.h"

namespace {

using itemtest::MakeItem;

// Checks the inventory window through the lists, messages and layout it leaves behind. The fixture
// fills the session's inventory, storage and cart and then makes the window, so each test starts
// on tab 0 with the same items. Clicks, drops and commands go straight to the window, and what it
// asks of the game is read back from the recording mode's sent list and answered boxes. One table
// test calls the double-click rule directly, without a window; the rest go through the window
// itself.
class InventoryWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    // Has to come first: the base set-up rebuilds the window manager and empties the session lists
    // that are filled below.
    ItemWindowTest::SetUp();
    ItemInfo egg = MakeItem(9, 9001, 1, 7);
    // For an item of type 7 this flag means the pet is out, which keeps the egg listed under tab 2
    // but not shown.
    egg.m_isDamaged = 1;
    g_session.m_inventory = {MakeItem(1, 501, 5, 0),   MakeItem(2, 1101, 1, 4),
                             MakeItem(3, 4001, 1, 6),  MakeItem(4, 1750, 300, 10),
                             MakeItem(5, 12345, 1, 18), MakeItem(6, 909, 9, 3),
                             egg,                       MakeItem(8, 7000, 1, 19)};
    g_session.m_inventory.back().m_itemType = 19;
    g_session.m_storageList = {MakeItem(20, 512, 1), MakeItem(21, 513, 40)};
    g_session.m_cartList = {MakeItem(30, 514, 1)};
    // Made after the lists are filled, because the tests read m_itemList without asking for a
    // refresh first.
    inv_ = static_cast<UIItemWnd*>(windowMgr.MakeWindow(WID_ITEMWND));
  }
  // Gives the item indexes in the order the cells show them. Each place is mapped to a list
  // position until the first negative answer, so hidden entries are left out even though
  // m_itemList holds them.
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> ids;
    for (int p = 0; p < 64; ++p) {
      const int at = itemgrid::ListPositionOfShown(inv_->m_itemList, 0, inv_->m_columns, p);
      if (at < 0) break;
      ids.push_back(inv_->m_itemList[size_t(at)].m_itemIndex);
    }
    return ids;
  }
  UIItemWnd* inv_ = nullptr;
};

// Item 8, of type 19, turns up under none of the three tabs: they list 2, 1 and 4 entries, seven
// of the eight items.
TEST_F(InventoryWindow, TabsFilterByType) {
  ASSERT_NE(inv_, nullptr);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{1, 5}));
  inv_->SendMsg(nullptr, UM_TAB_CHANGED, 1, 0, 0, 0);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{2}));  // no cards, no ammunition, no type 19
  inv_->SendMsg(nullptr, UM_TAB_CHANGED, 7, 0, 0, 0);  // clamped to 2
  EXPECT_EQ(inv_->m_curTab, 2);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 4, 6}));  // the egg is listed but not shown
  EXPECT_EQ(inv_->m_itemList.size(), 4u);
}

// The worn rows differ from their neighbours only in m_wearLocation: arrows with location 0x8000
// are put on, but give kNone once 0x8000 is also the worn location. Id 10001 is worn despite
// having no location, while 2301 of the same type is not.
TEST(InventoryDoubleClick, ActionByTypeAndState) {
  struct Case {
    const char* label;
    int32_t type, id;
    uint32_t location, worn;
    uint8_t identified;
    int32_t manner;
    InventoryUse use;
  } cases[] = {
      {"potion", 0, 501, 0, 0, 1, 0, InventoryUse::kUse},
      {"card", 6, 4001, 0, 0, 1, 0, InventoryUse::kUseCard},
      {"arrows", 10, 1750, 0x8000, 0, 1, 0, InventoryUse::kWearArrow},
      {"arrows worn", 10, 1750, 0x8000, 0x8000, 1, 0, InventoryUse::kNone},
      {"box at manner 0", 18, 12345, 0, 0, 1, 0, InventoryUse::kAskThenUse},
      {"box at manner -1", 18, 12345, 0, 0, 1, -1, InventoryUse::kNone},
      {"sword", 4, 1101, 2, 0, 1, 0, InventoryUse::kWear},
      {"sword worn", 4, 1101, 2, 2, 1, 0, InventoryUse::kNone},
      {"sword unidentified", 4, 1101, 2, 0, 0, 0, InventoryUse::kNone},
      {"no location but 10001", 5, 10001, 0, 0, 1, 0, InventoryUse::kWear},
      {"no location", 5, 2301, 0, 0, 1, 0, InventoryUse::kNone},
      {"type 3", 3, 909, 0, 0, 1, 0, InventoryUse::kNone},
  };
  for (const Case& c : cases) {
    ItemInfo item = MakeItem(1, c.id, 1, c.type);
    item.m_location = c.location;
    item.m_wearLocation = c.worn;
    // MakeItem marks items as identified, so the row's own value has to be set afterwards.
    item.m_isIdentified = c.identified;
    EXPECT_EQ(InventoryDoubleClickAction(item, c.manner), c.use) << c.label;
  }
}

TEST_F(InventoryWindow, DoubleClicksUseAndAskFirst) {
  // Tab 0 holds the potion (cell 0) and the box of type 18 (cell 1).
  inv_->OnLBtnDblClk(50, 30);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent.back().message, MM_USE_ITEM);
  EXPECT_EQ(mode_.sent.back().a, 1);
  mode_.sent.clear();
  // At -1 the box of type 18 neither asks nor sends, like the table's row for manner -1; at 0 it
  // asks first.
  g_session.m_status4 = -1;
  inv_->OnLBtnDblClk(82, 30);
  EXPECT_TRUE(mode_.sent.empty());
  EXPECT_TRUE(mode_.boxes.empty());
  g_session.m_status4 = 0;
  // Queued before the click, since the modal box is answered from the mode's OnUpdate while the
  // click is still being handled. 121 is yes; the later click finds the queue empty and gets 122,
  // no.
  mode_.answers = {121};
  inv_->OnLBtnDblClk(82, 30);
  EXPECT_EQ(mode_.boxes.size(), 1u);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent.back().message, MM_USE_ITEM);
  EXPECT_EQ(mode_.sent.back().a, 5);
  mode_.sent.clear();
  inv_->OnLBtnDblClk(82, 30);  // answered no
  EXPECT_TRUE(mode_.sent.empty());
}

// A single piece is requested at once, while a stack of 40 opens the count window and sends
// nothing yet. The cart drag passes 0 as its second value, yet its request must carry 1. The
// equipment drag names its slot by bit, so 0x10 becomes slot 4 in the request.
TEST_F(InventoryWindow, DropsByKind) {
  struct Case {
    const char* label;
    int32_t dragMessage;
    intptr_t a, b;
    bool trading;
    int32_t request;  // the request sent at once (0: none)
    intptr_t requestA, requestB;
    bool asks;        // the count window opens with mode 6
  } cases[] = {
      {"one piece from storage", MM_DRAG_STORAGE_ITEM, 20, 1, false, MM_MOVE_FROM_STORAGE, 20, 1,
       false},
      {"a stack from storage", MM_DRAG_STORAGE_ITEM, 21, 40, false, 0, 0, 0, true},
      {"one piece from the cart", MM_DRAG_CART_ITEM, 30, 0, false, MM_MOVE_FROM_CART, 30, 1, false},
      {"the equipment of slot 4", MM_DRAG_EQUIPPED_ITEM, 0x10, 0, false, MM_TAKEOFF_EQUIP, 4, 0,
       false},
      {"storage while trading", MM_DRAG_STORAGE_ITEM, 20, 1, true, 0, 0, 0, false},
      {"an inventory item", MM_DRAG_INVENTORY_ITEM, 1, 5, false, 0, 0, 0, false},
  };
  g_session.m_equipSlots[4] = MakeItem(40, 2101, 1, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    windowMgr.DeleteWindow(WID_EXCHANGEWND);
    if (c.trading) windowMgr.MakeWindow(WID_EXCHANGEWND);
    // Hidden again for each row, or the window opened by the stack row would still count as shown
    // in the next ones.
    windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
    Drag(c.dragMessage, c.a, c.b);
    ASSERT_NE(mode_.m_dragType, 0);
    // The drag message itself went through the recording mode, so it is dropped to leave only what
    // the drop sends.
    mode_.sent.clear();
    inv_->DragAndDrop(50, 30, &mode_.m_dragInfo);
    bool sent = false;
    for (const itemtest::SentMsg& m : mode_.sent)
      if (c.request && m.message == c.request) {
        sent = true;
        EXPECT_EQ(m.a, c.requestA);
        // A zero here means the second value is not compared, as in the equipment row.
        if (c.requestB) EXPECT_EQ(m.b, c.requestB);
      }
    EXPECT_EQ(sent, c.request != 0);
    UIWindow* count = windowMgr.WindowOf(WID_ITEMDROPCNTWND);
    EXPECT_EQ(count && count->m_show, c.asks);
    if (c.asks) {
      EXPECT_EQ(count->m_state, 6);
      EXPECT_NE(mode_.m_dragType, 0);  // still live until the count is given
    } else {
      // The drag ends both when a request went out and when the drop was refused.
      EXPECT_EQ(mode_.m_dragType, 0);
    }
  }
  // The session is global and the fixture's clean-up does not touch the equipment slots.
  g_session.m_equipSlots[4] = ItemInfo();
}

TEST_F(InventoryWindow, FoldingMovesTheDockedWindowBelowAndComesBackFolded) {
  UIWindow* equip = windowMgr.MakeWindow(WID_EQUIPWND);
  ASSERT_NE(equip, nullptr);
  equip->Move(inv_->m_x, inv_->m_y + inv_->m_h);
  GetDockGroup().EndDrag(equip);
  const int unfolded = inv_->m_h, below = equip->m_y;
  inv_->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  EXPECT_EQ(inv_->m_h, 17);
  // The docked window moves up by exactly the height lost; folding from 166 to 17, for example,
  // would lift it by 149.
  EXPECT_EQ(equip->m_y, below - (unfolded - 17));
  inv_->OnLBtnDblClk(100, 5);  // a double click on the title unfolds
  EXPECT_EQ(inv_->m_h, unfolded);
  EXPECT_EQ(equip->m_y, below);

  // Saved while folded, on tab 1: made again folded, with the height to unfold to.
  inv_->SendMsg(nullptr, UM_TAB_CHANGED, 1, 0, 0, 0);
  // Sets a known size before folding, so that 312 and 166 can be recognised in the stored layout
  // and in the window made from it.
  inv_->SendMsg(nullptr, UM_PANEL_RESIZE, 7, 312, 166, 0);
  inv_->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  windowMgr.DeleteWindow(WID_ITEMWND);
  windowMgr.ProcessInput();  // the deletion pass stores the layout
  EXPECT_EQ(windowMgr.ITEMWNDINFO.h, 17);
  EXPECT_EQ(windowMgr.ITEMWNDINFO.orgHeight, 166);
  auto* again = static_cast<UIItemWnd*>(windowMgr.MakeWindow(WID_ITEMWND));
  EXPECT_EQ(again->m_h, 17);
  EXPECT_EQ(again->m_w, 312);
  EXPECT_EQ(again->m_curTab, 1);
  // The same command folds and unfolds; here it must return to the stored orgHeight, not to a
  // default height.
  again->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  EXPECT_EQ(again->m_h, 166);
  EXPECT_EQ(again->m_columns, 8);
}

}  // namespace
