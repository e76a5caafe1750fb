// The cart window, the cart mirror list and the own open shop: the snapping sizes, the mail
// windows' exclusion, drops from the inventory and storage (a typed 0 moving one), items coming
// back from the sale list, the cart's fill text, the shop title and the close.
#include <gtest/gtest.h>

#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_merchant_item_wnd.h"

namespace {

using itemtest::MakeItem;

// Checks the cart's size and status arithmetic directly, then drives the cart, mirror and own shop
// windows through the window manager. The windows fill their lists from g_session, so the fixture
// sets up inventory, storage and cart before a window is made. Items move by a drag started in
// mode_ and dropped on a window, which either sends a mode message at once or opens the count
// window, whose OK then completes the move. Results are read from mode_.sent, the session's counts
// and the windows' members.
TEST(CartView, SizesSnapToWholeCells) {
  struct Case {
    int w, h, ew, eh;
  } cases[] = {
      {300, 400, 280, 216},  // 7 columns, 5 rows
      {320, 240, 312, 216}, {200, 100, 248, 120}, {280, 151, 280, 120}, {280, 152, 280, 152},
  };
  // Sizes round down to steps of 32 within limits: widths 248, 280 and 312, heights from 120 to
  // 216. So 300 becomes 280 and 200 is raised to 248. Height 151 is one short of the second step
  // and falls to 120, while 152 stays.
  for (const Case& c : cases) {
    const itemgrid::Size s = cartview::SnapCartSize(c.w, c.h);
    EXPECT_EQ(s.w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(s.h, c.eh) << c.w << "x" << c.h;
  }
  EXPECT_EQ(cartview::CartStatusText(3, 100, 250, 8000), "Num: 3/100 Weight: 250/8000");
}

class MerchantWindows : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    // MakeItem takes index, item id, count and, where given, type. Index 3 is a single piece and
    // index 4 a stack of 20, which is what separates an immediate move from one that asks for a
    // count.
    g_session.m_inventory = {MakeItem(3, 501, 1), MakeItem(4, 512, 20)};
    g_session.m_storageList = {MakeItem(8, 909, 40)};
    g_session.m_cartList = {MakeItem(7, 1201, 5, 4), MakeItem(9, 513, 12)};
    // The fill counters are kept apart from the cart list, so they have to be set to agree with
    // its two entries.
    g_session.m_cartItemCount = 2;
    g_session.m_cartCapacity = 100;
    g_session.m_cartWeight = 320;
    g_session.m_cartMaxWeight = 8000;
  }
  void TearDown() override {
    g_session.m_myShopList.clear();
    g_session.m_shopTitle.clear();
    ItemWindowTest::TearDown();
  }
  // Taking the chat also empties it, so each comparison sees just the lines added since the last
  // call. The colours are dropped.
  std::vector<std::string> ChatTexts() {
    std::vector<std::string> texts;
    for (const auto& [text, colour] : TakeChat()) texts.push_back(text);
    return texts;
  }
};

TEST_F(MerchantWindows, CartAndMailWindowsRefuseEachOther) {
  windowMgr.MakeWindow(WID_MAILWRITEWND);
  EXPECT_EQ(windowMgr.MakeWindow(WID_MERCHANTITEMWND), nullptr);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(1174)}));
  windowMgr.DeleteWindow(WID_MAILWRITEWND);
  // The mail window has to be gone before the cart is asked for again, or the cart would be
  // refused once more.
  windowMgr.OnProcess();
  auto* cart = static_cast<UIMerchantItemWnd*>(windowMgr.MakeWindow(WID_MERCHANTITEMWND));
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(windowMgr.MakeWindow(WID_MAILREADWND), nullptr);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(1173)}));
}

TEST_F(MerchantWindows, CartResizesAndShowsItsFill) {
  auto* cart = static_cast<UIMerchantItemWnd*>(windowMgr.MakeWindow(WID_MERCHANTITEMWND));
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->m_itemList.size(), 2u);
  EXPECT_EQ(cart->m_statusLabel->m_fullText, "Num: 2/100 Weight: 320/8000");
  cart->SendMsg(nullptr, UM_PANEL_RESIZE, UIPanel::kBottomRight, 300, 400, 0);
  EXPECT_EQ(cart->m_w, 280);
  EXPECT_EQ(cart->m_h, 216);
  EXPECT_EQ(cart->m_columns, 7);
  EXPECT_EQ(cart->m_visibleRows, 5);
  EXPECT_EQ(cart->m_statusLabel->m_y, 216 - 19);
  EXPECT_EQ(cart->m_closeButton->m_x, 280 - 14);
  // Only the counter is raised while the list keeps two items, which shows that the text follows
  // the session's counter and not the list's size.
  g_session.m_cartItemCount = 3;
  cart->SendMsg(nullptr, UM_REFRESHCARTINFO, 0, 0, 0, 0);
  EXPECT_EQ(cart->m_statusLabel->m_fullText, "Num: 3/100 Weight: 320/8000");
  mode_.sent.clear();
  cart->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTITEMWND), nullptr);
}

// Each row starts a drag, drops it on the cart and looks for the request or the count window. A
// single piece goes at once and a stack asks first. An open trade or NPC window stops the drop.
TEST_F(MerchantWindows, CartDrops) {
  auto* cart = static_cast<UIMerchantItemWnd*>(windowMgr.MakeWindow(WID_MERCHANTITEMWND));
  struct Case {
    const char* label;
    int32_t dragMessage;
    intptr_t a, b;
    int32_t blocker;  // a window open while dropping (0: none)
    int32_t request;  // sent at once
    bool asks;
  } cases[] = {
      {"one piece from the inventory", MM_DRAG_INVENTORY_ITEM, 3, 1, 0, MM_MOVE_TO_CART, false},
      {"one piece from storage", MM_DRAG_STORAGE_ITEM, 8, 1, 0, MM_MOVE_STORAGE_TO_CART, false},
      {"a stack from the inventory", MM_DRAG_INVENTORY_ITEM, 4, 20, 0, 0, true},
      {"while trading", MM_DRAG_INVENTORY_ITEM, 3, 1, WID_EXCHANGEWND, 0, false},
      {"while an NPC talks", MM_DRAG_INVENTORY_ITEM, 3, 1, WID_SAYDIALOGWND, 0, false},
      {"while an NPC menu is open", MM_DRAG_INVENTORY_ITEM, 3, 1, WID_CHOOSEWND, 0, false},
      {"the cart's own item", MM_DRAG_CART_ITEM, 9, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Hidden first, because a count window left showing by an earlier row would look like a
    // question asked by this one.
    windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
    if (c.blocker) windowMgr.MakeWindow(c.blocker);
    Drag(c.dragMessage, c.a, c.b);
    mode_.sent.clear();
    cart->DragAndDrop(50, 30, &mode_.m_dragInfo);
    bool sent = false;
    // The request may stand anywhere among the messages, since a drop can also send others.
    for (const itemtest::SentMsg& m : mode_.sent) sent |= c.request && m.message == c.request;
    EXPECT_EQ(sent, c.request != 0);
    UIWindow* count = windowMgr.WindowOf(WID_ITEMDROPCNTWND);
    // The count window may not exist yet, so the pointer is tested before its show flag.
    EXPECT_EQ(count && count->m_show, c.asks);
    if (c.asks) EXPECT_EQ(count->m_state, 8);
    // The blocker is removed before the next row, which would otherwise be refused because of it.
    if (c.blocker) windowMgr.DeleteWindow(c.blocker);
    windowMgr.OnProcess();
  }
  // A typed 0 moves one piece.
  Drag(MM_DRAG_INVENTORY_ITEM, 4, 20);
  cart->DragAndDrop(50, 30, &mode_.m_dragInfo);
  auto* count = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  count->m_countEdit->SetText("0");
  mode_.sent.clear();
  count->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent[0].message, MM_MOVE_TO_CART);
  EXPECT_EQ(mode_.sent[0].a, 4);
  EXPECT_EQ(mode_.sent[0].b, 1);
  // A press on an item starts the cart drag.
  cart->OnLBtnDown(50, 30);
  EXPECT_EQ(mode_.m_dragType, DRAG_CART);
  // The point (50, 30) falls on the first cell, and the cart list starts with item 7.
  EXPECT_EQ(mode_.m_dragInfo.index, 7);
}

// Opening the mirror copies the cart over whatever the mirror list held. Item 9 starts at 12
// pieces; with 5 on sale the mirror has 7. Bringing 3 back leaves 2 on sale and 10 in the mirror,
// so the two still add up to 12.
TEST_F(MerchantWindows, MirrorStartsAsTheCartAndTakesItemsBack) {
  g_session.m_cartMirrorList = {MakeItem(99, 501, 1)};  // a stale mirror is rebuilt
  auto* mirror =
      static_cast<UIMerchantMirrorItemWnd*>(windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND));
  ASSERT_NE(mirror, nullptr);
  ASSERT_EQ(mirror->m_itemList.size(), 2u);
  EXPECT_EQ(mirror->m_itemList[0].m_itemIndex, 7);
  // 5 of item 9 are offered for sale and 3 come back.
  ItemInfo sale = MakeItem(9, 513, 5);
  g_session.m_shopSaleList = {sale};
  // Adding to the sale list by hand does not touch the mirror, so the same 5 pieces are taken off
  // it here.
  g_session.RemoveShopMirrorItem(sale);
  EXPECT_EQ(g_session.GetShopMirrorItemNum(9), 7);
  Drag(MM_DRAG_SHOP_SALE_ITEM, 9);
  mirror->DragAndDrop(50, 30, &mode_.m_dragInfo);
  auto* count = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_TRUE(count && count->m_show);
  // State 10 makes OK move pieces from the sale list to the mirror; a stack dropped from the
  // inventory on the cart used state 8.
  EXPECT_EQ(count->m_state, 10);
  count->m_countEdit->SetText("3");
  count->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(g_session.GetShopSaleItemNum(9), 2);
  EXPECT_EQ(g_session.GetShopMirrorItemNum(9), 10);
  EXPECT_EQ(mode_.m_dragType, 0);
  // Other kinds end the drag.
  Drag(MM_DRAG_INVENTORY_ITEM, 3, 1);
  mirror->DragAndDrop(50, 30, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.m_dragType, 0);
  mirror->OnLBtnDown(50, 30);
  EXPECT_EQ(mode_.m_dragType, DRAG_MIRROR);
}

TEST_F(MerchantWindows, OwnShopTitleResizeDropAndClose) {
  // The shop's list and title are put in the session before the window is made and its title
  // built.
  g_session.m_myShopList = {MakeItem(7, 1201, 1, 4)};
  g_session.m_shopTitle = "A very long shop title that will never fit in the label at all";
  auto* shop =
      static_cast<UIMerchantItemMyShopWnd*>(windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->m_itemList.size(), 1u);
  shop->SendMsg(nullptr, UM_SETSHOPMODE, 0, 0, 0, 0);
  const std::string& shown = shop->m_titleLabel->m_text;
  // Stops the test on a shorter text, for which size() - 3 would wrap round to a huge position.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // rfind with position 0 tests the start alone: shortening cuts the end of the title and leaves
  // the leading message text whole.
  EXPECT_EQ(shown.rfind(GetMsgStr(226), 0), 0u);
  shop->SendMsg(nullptr, UM_PANEL_RESIZE, UIPanel::kBottomRight, 320, 240, 0);
  EXPECT_EQ(shop->m_w, 312);
  EXPECT_EQ(shop->m_h, 216);
  EXPECT_EQ(shop->m_child1->m_x, 312 - 61);
  Drag(MM_DRAG_INVENTORY_ITEM, 3, 1);
  mode_.sent.clear();
  shop->DragAndDrop(50, 30, &mode_.m_dragInfo);
  // The list is compared as a whole, so the refused drop may send nothing but the end of the drag.
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CANCEL_DRAG}));
  mode_.sent.clear();
  shop->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  // The order is part of the check: the store is closed on the server side first, then the NPC
  // windows, then the image message goes out.
  EXPECT_EQ(mode_.Ids(),
            (std::vector<int32_t>{MM_REQ_CLOSE_STORE, MM_CLOSE_NPC_WINDOWS, MM_SHOW_IMAGE}));
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND), nullptr);
  EXPECT_TRUE(g_session.m_myShopList.empty());
}

}  // namespace
