// The NPC shop list and its carts: the currency by service and payment channel with the price
// texts, the shop modes, items coming back from either cart, the purchase cart's add rule (second
// equipment, 30000 of one item, zeny, the cash shop's one kind, sums past 32 bits), the free cash
// to spend, buying, selling and cancelling.
#include <gtest/gtest.h>

#include <climits>

#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_purchase_wnd.h"
#include "windows/items/ui_item_shop_wnd.h"

namespace {

using itemtest::MakeItem;

ItemInfo Goods(int32_t id, int32_t type, int32_t price, int32_t charged) {
  ItemInfo item = MakeItem(-1, id, 1, type);
  item.m_price = price;
  item.m_discountPrice = charged;
  return item;
}

TEST(ShopText, CurrencyByServiceAndPaymentChannel) {
  struct Case {
    bool cash;
    int32_t service;
    bool channel;
    const char* word;
    const char* mark;
  } cases[] = {
      {false, 6, true, "Zeny", "Z"},   {true, 6, false, "Belcash", "B"},
      {true, 1, false, "Point", "P"},  {true, 0, true, Korean("벨코인"), "K"},
      {true, 0, false, nullptr, "C"},
  };
  for (const Case& c : cases) {
    const shoptext::Currency cur = shoptext::CurrencyOf(c.cash, c.service, c.channel);
    EXPECT_STREQ(cur.word, c.word ? c.word : GetMsgStr(1307)) << c.service;
    EXPECT_STREQ(cur.mark, c.mark) << c.service;
  }
  EXPECT_EQ(shoptext::RowPriceText(Goods(501, 0, 1234, 1234), "Z"), " 1,234 Z");
  EXPECT_EQ(shoptext::RowPriceText(Goods(501, 0, 1500, 1234), "Z"), " 1500 -> 1,234 Z");
  EXPECT_EQ(shoptext::TotalText(int64_t{10000} * 2000000000, "Zeny"),
            "Total : 20,000,000,000,000 Zeny");
}

TEST(ShopCart, FreeCashToUse) {
  EXPECT_EQ(shopcart::FreeCashToUse(250, 1000), 200);
  EXPECT_EQ(shopcart::FreeCashToUse(5000, 1000), 1000);  // above the balance
  EXPECT_EQ(shopcart::FreeCashToUse(-5, 1000), 0);
  EXPECT_EQ(shopcart::FreeCashToUse(900, 1000, 300), 300);  // above count x price
}

class ShopWindows : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    shop_ = static_cast<UIItemShopWnd*>(windowMgr.MakeWindow(WID_ITEMSHOPWND));
    cart_ = static_cast<UIItemPurchaseWnd*>(windowMgr.MakeWindow(WID_ITEMPURCHASEWND));
  }
  // Drags a shop row (its record) and gives it `count` as the count window would.
  void AddToCart(const ItemInfo& item, int32_t count) {
    Drag(MM_DRAG_ITEM_RECORD, reinterpret_cast<intptr_t>(&item));
    mode_.m_dragInfo.count = count;
    cart_->SendMsg(nullptr, UM_ITEMCOUNT, 0, 0, 0, 0);
  }
  int32_t InCart(int32_t id) const { return g_session.GetPurchaseItemNum(std::to_string(id)); }
  std::vector<std::string> ChatTexts() {
    std::vector<std::string> texts;
    for (const auto& [text, colour] : TakeChat()) texts.push_back(text);
    return texts;
  }
  UIItemShopWnd* shop_ = nullptr;
  UIItemPurchaseWnd* cart_ = nullptr;
};

TEST_F(ShopWindows, ModesSetTitleCheckBoxAndRows) {
  ASSERT_NE(shop_, nullptr);
  shop_->SendMsg(nullptr, UM_SETSHOPMODE, 1, 0, 0, 0);
  EXPECT_EQ(shop_->m_sellMode, 1);
  EXPECT_EQ(shop_->m_countCheck->m_disabled, 0);
  shop_->SendMsg(nullptr, UM_PANEL_RESIZE, 7, 330, 400, 0);
  EXPECT_EQ(shop_->m_w, 312);
  EXPECT_EQ(shop_->m_h, 312);
  EXPECT_EQ(shop_->m_visibleRows, 8);
  shop_->SendMsg(nullptr, UM_SETSHOPMODE, 0, 1, 0, 0);
  EXPECT_EQ(shop_->m_countCheck->m_disabled, 1);
  EXPECT_EQ(shop_->m_cashArea, 20);
  EXPECT_EQ(shop_->m_visibleRows, 7);
  // The check box's state is the manager's count question, shared by the shop windows.
  shop_->SendMsg(nullptr, UM_SETSHOPMODE, 1, 0, 0, 0);
  shop_->m_countCheck->OnLBtnDown(1, 1);
  EXPECT_EQ(windowMgr.M_ISDRAGALL, 1);
  windowMgr.M_ISDRAGALL = 0;
}

TEST_F(ShopWindows, PurchaseCartAddRule) {
  g_session.m_zeny = 1000000;
  AddToCart(Goods(1101, 4, 500, 500), 1);
  EXPECT_EQ(InCart(1101), 1);
  AddToCart(Goods(1101, 4, 500, 500), 1);  // a second piece of one equipment
  EXPECT_EQ(InCart(1101), 1);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(119)}));
  AddToCart(Goods(512, 0, 1, 1), 29999);
  AddToCart(Goods(512, 0, 1, 1), 1);  // 30000 in all
  EXPECT_EQ(InCart(512), 30000);
  AddToCart(Goods(512, 0, 1, 1), 2);
  EXPECT_EQ(InCart(512), 30000);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(807)}));
  AddToCart(Goods(513, 0, 100, 100), 10000);  // 1,000,000 more than the zeny left
  EXPECT_EQ(InCart(513), 0);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(55)}));
  g_session.m_zeny = INT_MAX;
  AddToCart(Goods(514, 0, 2000000000, 2000000000), 10000);  // far past 32 bits: no wrap
  EXPECT_EQ(InCart(514), 0);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(55)}));
  EXPECT_EQ(mode_.m_dragType, 0);
  EXPECT_EQ(cart_->m_totalLabel->m_text, "Total : 30,500 Zeny");
}

TEST_F(ShopWindows, CashShopKeepsOneKindAndEmptiesTheCartForANewItem) {
  cart_->SendMsg(nullptr, UM_SETSHOPMODE, 1, 0, 0, 0);
  g_session.m_cashPoint = 300;
  g_session.m_freeCashPoint = 200;
  AddToCart(Goods(601, 0, 400, 400), 1);
  EXPECT_EQ(InCart(601), 1);
  AddToCart(Goods(602, 0, 500, 500), 1);  // replaces the first kind
  EXPECT_EQ(g_session.GetPurchaseCount(), 1);
  EXPECT_EQ(InCart(602), 1);
  TakeChat();
  // More than cash and free cash: refused, and the cart was emptied when the item arrived.
  AddToCart(Goods(603, 0, 501, 501), 1);
  EXPECT_EQ(g_session.GetPurchaseCount(), 0);
  EXPECT_TRUE(cart_->m_itemList.empty());
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(1216), GetMsgStr(1254)}));
  EXPECT_EQ(cart_->m_totalLabel->m_text,
            shoptext::TotalText(0, shoptext::CurrencyOf(true, 0, false).word));
  // So does a refusal for more than 30000 of one item.
  g_session.m_cashPoint = 1000000;
  AddToCart(Goods(604, 0, 1, 1), 1);
  AddToCart(Goods(605, 0, 1, 1), 30001);
  EXPECT_EQ(g_session.GetPurchaseCount(), 0);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(1216), GetMsgStr(807)}));
  g_session.m_cashPoint = 300;
  AddToCart(Goods(602, 0, 500, 500), 1);
  EXPECT_EQ(InCart(602), 1);
  EXPECT_TRUE(ChatTexts().empty());

  // Enter in the free-cash field keeps whole hundreds up to the balance.
  cart_->m_freeCashEdit->SetText("250");
  cart_->SendMsg(nullptr, UM_COMMAND, 205, 0, 0, 0);
  EXPECT_STREQ(cart_->m_freeCashEdit->GetText(), "200");
  // Buying asks with both amounts; yes sends the free cash to use.
  mode_.answers = {121};
  cart_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(mode_.boxes.size(), 1u);
  bool bought = false;
  for (const itemtest::SentMsg& m : mode_.sent)
    if (m.message == MM_REQ_CASHSHOP_BUY) bought = m.a == 200;
  EXPECT_TRUE(bought);
  EXPECT_STREQ(cart_->m_freeCashEdit->GetText(), "0");
}

TEST_F(ShopWindows, ItemsComeBackFromEitherCart) {
  g_session.m_purchaseList = {Goods(512, 0, 10, 10)};
  g_session.m_purchaseList.front().m_num = 4;
  cart_->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  // A press on the cart's row begins the drag with (id text, price, index).
  cart_->OnLBtnDown(50, 30);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent.back().message, MM_DRAG_PURCHASE_ITEM);
  EXPECT_EQ(mode_.sent.back().text, "512");
  EXPECT_EQ(mode_.sent.back().c, -1);
  EXPECT_EQ(mode_.m_dragType, DRAG_PURCHASE);
  EXPECT_EQ(mode_.m_dragInfo.count, 4);
  shop_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  auto* count = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_TRUE(count && count->m_show);
  EXPECT_EQ(count->m_state, 3);
  count->m_countEdit->SetText("3");
  count->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(InCart(512), 1);
  EXPECT_EQ(cart_->m_itemList.front().m_num, 1);
  // In sell mode a purchase-cart item is ignored: nothing moves and the drag stays live;
  // an unrelated kind ends it.
  shop_->SendMsg(nullptr, UM_SETSHOPMODE, 1, 0, 0, 0);
  cart_->OnLBtnDown(50, 30);
  shop_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.m_dragType, DRAG_PURCHASE);
  EXPECT_FALSE(count->m_show);
  EXPECT_EQ(InCart(512), 1);
  mode_.m_dragType = DRAG_STORAGE;
  shop_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.m_dragType, 0);

  // From the sell cart back to the store list, whole while the count question is off.
  auto* sell = static_cast<UIItemSellWnd*>(windowMgr.MakeWindow(WID_ITEMSELLWND));
  g_session.m_inventory = {MakeItem(4, 502, 20)};
  g_session.m_storeItemList = {MakeItem(4, 502, 18)};
  g_session.m_sellList = {MakeItem(4, 502, 2)};
  sell->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  windowMgr.M_ISDRAGALL = 1;
  sell->OnLBtnDown(50, 30);
  EXPECT_EQ(mode_.m_dragType, DRAG_SELL);
  shop_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  windowMgr.M_ISDRAGALL = 0;
  EXPECT_EQ(g_session.GetStoreItemNum(4), 20);
  EXPECT_EQ(g_session.GetSellCount(), 0);
  EXPECT_EQ(mode_.m_dragType, 0);
  // A sell-cart item dropped on the list in buy mode is ignored as well.
  g_session.m_sellList = {MakeItem(4, 502, 2)};
  sell->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  sell->OnLBtnDown(50, 30);
  shop_->SendMsg(nullptr, UM_SETSHOPMODE, 0, 0, 0, 0);
  shop_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.m_dragType, DRAG_SELL);
  EXPECT_EQ(g_session.GetSellCount(), 1);
}

TEST_F(ShopWindows, SellingAddsOnlyWhatTheInventoryHolds) {
  auto* sell = static_cast<UIItemSellWnd*>(windowMgr.MakeWindow(WID_ITEMSELLWND));
  g_session.m_inventory = {MakeItem(4, 502, 5)};
  ItemInfo listed = MakeItem(4, 502, 5);
  listed.m_discountPrice = 7;
  g_session.m_storeItemList = {listed};
  g_session.m_sellList = {MakeItem(4, 502, 4)};
  shop_->SendMsg(nullptr, UM_SETSHOPMODE, 1, 0, 0, 0);
  Drag(MM_DRAG_ITEM_RECORD, reinterpret_cast<intptr_t>(&listed));
  mode_.m_dragInfo.count = 3;  // 4 + 3 is more than the 5 held: refused
  sell->SendMsg(nullptr, UM_ITEMCOUNT, 0, 0, 0, 0);
  EXPECT_EQ(g_session.GetSellItemNum(4), 4);
  EXPECT_EQ(g_session.GetStoreItemNum(4), 5);  // still listed in the shop
  Drag(MM_DRAG_ITEM_RECORD, reinterpret_cast<intptr_t>(&listed));
  mode_.m_dragInfo.count = 1;
  sell->SendMsg(nullptr, UM_ITEMCOUNT, 0, 0, 0, 0);
  EXPECT_EQ(g_session.GetSellItemNum(4), 5);
  EXPECT_EQ(g_session.GetStoreItemNum(4), 4);
  // Sell sends the cart, then every shop window closes.
  sell->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(requests_.sent[0][0], 0xC9);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSELLWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSHOPWND), nullptr);
  EXPECT_EQ(g_session.GetSellCount(), 0);
}

TEST_F(ShopWindows, CancelClosesAllThreeAndEmptiesTheLists) {
  g_session.m_storeItemList = {Goods(512, 0, 10, 10)};
  g_session.m_purchaseList = {Goods(512, 0, 10, 10)};
  windowMgr.MakeWindow(WID_ITEMSELLWND);
  cart_->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSHOPWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMPURCHASEWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSELLWND), nullptr);
  EXPECT_EQ(g_session.GetStoreItemCount(), 0);
  EXPECT_EQ(g_session.GetPurchaseCount(), 0);
  EXPECT_TRUE(requests_.sent.empty());
}

TEST_F(ShopWindows, BuyingSendsTheCart) {
  g_session.m_zeny = 100;
  AddToCart(Goods(512, 0, 10, 10), 3);
  cart_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(qftest::MatchBytes(requests_.sent[0], "C8 00 08 00 03 00 00 02"), "");
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMPURCHASEWND), nullptr);
  EXPECT_EQ(g_session.GetPurchaseCount(), 0);
}

}  // namespace
