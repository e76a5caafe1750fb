// Another player's vending shop and its purchase cart: the nine price bands, the stock cut (and
// nothing added when the cart already holds the stock), two refine levels of one id kept apart,
// the second equipment and the zeny check past 32 bits, the title until and after the vendor's
// name arrives, items coming back, buying and cancelling.
#include <gtest/gtest.h>

#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_merchant_shop_wnd.h"

namespace {

using itemtest::MakeItem;
using vendview::PriceColors;

ItemInfo VendingGoods(int32_t index, int32_t id, int32_t stock, int32_t price, int32_t type = 0,
               int32_t refine = 0) {
  ItemInfo item = MakeItem(index, id, stock, type);
  item.m_price = item.m_discountPrice = price;
  item.m_refiningLevel = refine;
  return item;
}

TEST(VendView, PriceBands) {
  struct Case {
    int64_t price;
    PriceColors colors;
  } cases[] = {
      {100000000, {0x64C8C8, 0, true}},  {99999999, {0x0000FF, 0, false}},
      {10000000, {0x0000FF, 0, false}},  {9999999, {0x00FF00, 0, true}},
      {1000000, {0x00FF00, 0, true}},    {999999, {0xFF0000, 0, false}},
      {10000, {0xFF1EFF, 0, false}},     {9999, {0x00FFFF, 0x0000FF, true}},
      {100, {0xFFFF00, 0xFF0000, true}}, {99, {0xC800C8, 0xFF0000, true}},
      {9, {0xFFFF00, 0, true}},          {0, {0xFFFF00, 0, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(vendview::PriceBand(c.price), c.colors) << c.price;
  ItemInfo item = VendingGoods(1, 501, 1, 1234);
  EXPECT_EQ(vendview::VendorPriceText(item), " 1,234 ");
  item.m_price = 1500;
  EXPECT_EQ(vendview::VendorPriceText(item), " 1500 -> 1,234 ");
}

TEST(VendView, CountCutToTheStockLeft) {
  struct Case {
    int64_t n, inCart, stock, added;
  } cases[] = {
      {5, 4, 7, 3}, {2, 4, 7, 2}, {5, 7, 7, 0}, {5, 9, 7, -2},  // a stock below the cart lowers it
      {1, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vendview::CountToAdd(c.n, c.inCart, c.stock), c.added) << c.n << " " << c.inCart;
}

class VendingWindows : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    g_session.m_zeny = 1000000;
    g_session.m_vendorItemList = {VendingGoods(10, 1201, 1, 5000, 4, 0), VendingGoods(11, 1201, 1, 9000, 4, 4),
                                  VendingGoods(12, 501, 7, 100), VendingGoods(13, 607, 30, 100000000)};
    shop_ = static_cast<UIMerchantItemShopWnd*>(windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND));
    cart_ =
        static_cast<UIMerchantItemPurchaseWnd*>(windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND));
    for (UIWindow* w : {static_cast<UIWindow*>(shop_), static_cast<UIWindow*>(cart_)})
      w->SendMsg(nullptr, UM_SETNAID, kVendor, 0, 0, 0);
  }
  // Drags the vendor's row `index` and hands it to the cart with the count `n`.
  void AddToCart(int32_t index, int32_t n) {
    ItemInfo item;
    for (const ItemInfo& i : g_session.m_vendorItemList)
      if (i.m_itemIndex == index) item = i;
    Drag(MM_DRAG_ITEM_RECORD2, reinterpret_cast<intptr_t>(&item));
    mode_.m_dragInfo.count = n;
    cart_->SendMsg(nullptr, UM_ITEMCOUNT, 0, 0, 0, 0);
  }
  std::vector<std::string> ChatTexts() {
    std::vector<std::string> texts;
    for (const auto& [text, colour] : TakeChat()) texts.push_back(text);
    return texts;
  }
  static constexpr int32_t kVendor = 150001;
  UIMerchantItemShopWnd* shop_ = nullptr;
  UIMerchantItemPurchaseWnd* cart_ = nullptr;
};

TEST_F(VendingWindows, StockCutAndTheFullCart) {
  AddToCart(12, 4);
  AddToCart(12, 5);  // 7 in stock, 4 in the cart: 3 more
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(12), 7);
  AddToCart(12, 5);  // the whole stock is there: nothing, the count is kept
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(12), 7);
  EXPECT_EQ(mode_.m_dragType, 0);
  EXPECT_EQ(cart_->m_totalLabel->m_fullText, "Total : 700 Zeny");
  // Another buyer took 2: the next drop brings the cart down to the 5 left.
  for (ItemInfo& i : g_session.m_vendorItemList)
    if (i.m_itemIndex == 12) i.m_num = 5;
  AddToCart(12, 1);
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(12), 5);
  EXPECT_EQ(cart_->m_totalLabel->m_fullText, "Total : 500 Zeny");
}

TEST_F(VendingWindows, TwoRefineLevelsOfOneIdStayTwoEntries) {
  AddToCart(10, 1);
  AddToCart(11, 1);
  ASSERT_EQ(g_session.m_vendingPurchaseList.size(), 2u);
  EXPECT_EQ(cart_->m_itemList.size(), 2u);
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(10), 1);
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(11), 1);
  // A second piece of one equipment is refused when dropped.
  ItemInfo again = g_session.m_vendorItemList.front();
  Drag(MM_DRAG_ITEM_RECORD2, reinterpret_cast<intptr_t>(&again));
  cart_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(119)}));
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(10), 1);
}

TEST_F(VendingWindows, ZenyCheckPastThirtyTwoBits) {
  g_session.m_zeny = 1999999999;
  AddToCart(13, 20);  // 20 x 100,000,000 is past 2^31 and one zeny short
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(13), 0);
  EXPECT_EQ(ChatTexts(), (std::vector<std::string>{GetMsgStr(55)}));
  AddToCart(13, 19);
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(13), 19);
  EXPECT_EQ(cart_->m_totalLabel->m_fullText, "Total : 1,900,000,000 Zeny");
}

TEST_F(VendingWindows, TitleUntilAndAfterTheVendorsName) {
  // While the name is unknown the window is redrawn by the refresh list.
  shop_->OnDraw();
  EXPECT_EQ(shop_->m_title, GetMsgStr(227));
  shop_->m_isDirty = 0;
  windowMgr.RefreshWindows();
  EXPECT_EQ(shop_->m_isDirty, 1);
  mode_.m_actorNameCache[kVendor].texts[0] = "Seller";
  shop_->OnDraw();
  EXPECT_EQ(shop_->m_title, std::string(GetMsgStr(227)) + " - Seller");
  shop_->m_isDirty = 0;
  windowMgr.RefreshWindows();
  EXPECT_EQ(shop_->m_isDirty, 0);
}

TEST_F(VendingWindows, ItemsComeBackAndBuyingClosesBoth) {
  AddToCart(12, 5);
  ASSERT_EQ(cart_->m_itemList.size(), 1u);
  cart_->OnLBtnDown(50, 30);
  ASSERT_EQ(mode_.m_dragType, DRAG_VENDING_PURCHASE);
  EXPECT_EQ(mode_.m_dragInfo.index, 12);
  shop_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  auto* count = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_TRUE(count && count->m_show);
  EXPECT_EQ(count->m_state, 11);
  count->m_countEdit->SetText("9");  // clamped to the 5 in the cart
  count->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(g_session.GetVendingPurchaseItemNumByIndex(12), 0);
  EXPECT_TRUE(cart_->m_itemList.empty());
  AddToCart(12, 2);
  mode_.sent.clear();
  cart_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent[0].message, MM_REQ_VENDING_BUY);
  EXPECT_EQ(mode_.sent[0].a, kVendor);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(requests_.sent[0][0], 0x34);
  EXPECT_EQ(requests_.sent[0][1], 0x01);
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTITEMSHOPWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTITEMPURCHASEWND), nullptr);
  EXPECT_TRUE(g_session.m_vendorItemList.empty());
  EXPECT_TRUE(g_session.m_vendingPurchaseList.empty());
}

TEST_F(VendingWindows, CancelClosesBothAndEmptiesTheLists) {
  AddToCart(12, 2);
  mode_.sent.clear();
  cart_->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CLOSE_NPC_WINDOWS, MM_SHOW_IMAGE}));
  EXPECT_TRUE(requests_.sent.empty());
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTITEMSHOPWND), nullptr);
  EXPECT_TRUE(g_session.m_vendingPurchaseList.empty());
}

}  // namespace
