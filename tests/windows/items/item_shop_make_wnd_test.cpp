// The vending set-up window: the typed prices (commas, a decimal point, empty edits, twelve
// digits that do not fit an int), the price limit and its warning, the sale list filled from the
// mirror up to the edits made, the focused edit, the checks before opening, the request and the
// exact chat summary, and the cancel.
#include <gtest/gtest.h>

#include "session/tables/msg_string_table.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_merchant_item_wnd.h"
#include "windows/items/ui_merchant_shop_make_wnd.h"

namespace {

using itemtest::MakeItem;

TEST(ShopMake, TypedPrices) {
  struct Case {
    const char* typed;
    bool valid;
    int64_t value;
    bool empty;
  } cases[] = {
      {"1,000,000", true, 1000000, false},
      {"1.5", false, 0, false},
      {"", true, 0, true},
      {"  ", true, 0, true},
      // Read as an integer: leading blanks skipped, the first blank after a digit ends it.
      {"1 000", true, 1, false},
      {"5 5", true, 5, false},
      {"  7", true, 7, false},
      {"1 ,000", true, 1, false},
      {"99,990,000", true, 99990000, false},
      // Above the limit the price stays as typed; past the int range it saturates.
      {"99990001", true, 99990001, false},
      {"999999999999", true, 2147483647, false},
      {"12a", false, 0, false},
  };
  for (const Case& c : cases) {
    const std::optional<shopmake::Price> p = shopmake::ParsePrice(c.typed);
    ASSERT_EQ(p.has_value(), c.valid) << c.typed;
    if (!p) continue;
    EXPECT_EQ(p->value, c.value) << c.typed;
    EXPECT_EQ(p->empty, c.empty) << c.typed;
  }
  EXPECT_EQ(shopmake::SummaryPrice(99990000), "99,990,000");
  EXPECT_EQ(shopmake::SummaryPrice(999999999999), "99,990,000");
  EXPECT_EQ(shopmake::SummaryPrice(1500), "1,500");
}

TEST(ShopMake, FocusedEdit) {
  struct Case {
    int rows, edits, focused;
  } cases[] = {{1, 13, 0}, {0, 13, 0}, {5, 3, 2}, {20, 13, 12}, {3, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(shopmake::FocusedEdit(c.rows, c.edits), c.focused) << c.rows << " " << c.edits;
}

class ShopMakeWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    g_session.m_zeny = 1234567;
    g_session.m_vendingSlotCount = 3;
    g_session.m_cartList = {MakeItem(7, 501, 5), MakeItem(8, 502, 2), MakeItem(9, 503, 1),
                            MakeItem(10, 504, 1)};
    make_ = static_cast<UIMerchantShopMakeWnd*>(windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND));
  }
  void TearDown() override {
    g_session.m_vendingSlotCount = 13;
    ItemWindowTest::TearDown();
  }
  // One piece (or `count`) of a mirror item into the sale list.
  void Offer(int32_t index, int32_t count = 1) {
    Drag(MM_DRAG_SHOP_MIRROR_ITEM, index);
    mode_.m_dragInfo.count = count;
    make_->SendMsg(nullptr, UM_ITEMCOUNT, 0, 0, 0, 0);
  }
  UIMerchantShopMakeWnd* make_ = nullptr;
};

TEST_F(ShopMakeWindow, MakesTheMirrorAndTheEdits) {
  ASSERT_NE(make_, nullptr);
  EXPECT_NE(windowMgr.WindowOf(WID_MERCHANTMIRRORITEMWND), nullptr);
  EXPECT_EQ(make_->m_numItemCountEdit.size(), 3u);
  EXPECT_STREQ(make_->m_numItemCountEdit[0]->GetText(), "0,000");
  EXPECT_EQ(windowMgr.GetFocus(), make_->m_shopNameEdit);
  windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
  windowMgr.OnProcess();
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTMIRRORITEMWND), nullptr);
  g_session.m_vendingSlotCount = 15;
  make_ = static_cast<UIMerchantShopMakeWnd*>(windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND));
  EXPECT_EQ(make_->m_numItemCountEdit.size(), 13u);
}

TEST_F(ShopMakeWindow, TheSaleListFillsUpToTheEdits) {
  Offer(7, 2);
  EXPECT_EQ(g_session.GetShopSaleItemNum(7), 2);
  EXPECT_EQ(g_session.GetShopMirrorItemNum(7), 3);
  EXPECT_EQ(windowMgr.GetFocus(), make_->m_numItemCountEdit[0]);
  Offer(8);
  Offer(9);
  EXPECT_EQ(make_->m_saleList.size(), 3u);
  Offer(10);  // full: a new item is not added
  EXPECT_EQ(g_session.GetShopSaleItemNum(10), 0);
  EXPECT_EQ(g_session.GetShopMirrorItemNum(10), 1);
  Offer(7);  // but more of a listed one is
  EXPECT_EQ(g_session.GetShopSaleItemNum(7), 3);
  EXPECT_EQ(windowMgr.GetFocus(), make_->m_numItemCountEdit[2]);
  EXPECT_EQ(mode_.m_dragType, 0);
  // A press on the icon column starts the sale-list drag.
  make_->OnLBtnDown(10, 50);
  EXPECT_EQ(mode_.m_dragType, DRAG_SALE);
  EXPECT_EQ(mode_.m_dragInfo.index, 7);
}

TEST_F(ShopMakeWindow, OpenChecksSendsAndWritesTheSummary) {
  Offer(7, 2);
  Offer(8);
  make_->m_shopNameEdit->SetText("Bargains");
  make_->m_numItemCountEdit[0]->SetText("1,000,000");
  make_->m_numItemCountEdit[1]->SetText("1.5");
  make_->m_numItemCountEdit[2]->SetText("5");  // an edit without an item
  mode_.sent.clear();
  make_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode_.boxes, (std::vector<std::string>{GetMsgStr(602)}));
  EXPECT_TRUE(mode_.sent.empty());
  // Twelve digits warn with message 920 and are sent as typed (the read saturates at the int
  // range); the summary shows 99,990,000.
  make_->m_numItemCountEdit[1]->SetText("999999999999");
  mode_.boxes.clear();
  mode_.answers = {kBoxAnswerYes};
  TakeChat();
  make_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode_.boxes, (std::vector<std::string>{GetMsgStr(920)}));
  ASSERT_EQ(requests_.sent.size(), 1u);
  const std::vector<uint8_t>& r = requests_.sent[0];
  ASSERT_EQ(r.size(), 85u + 16u);
  EXPECT_EQ(r[0], 0xB2);
  EXPECT_EQ(r[1], 0x01);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[4])), "Bargains");
  EXPECT_EQ(r[84], 1);
  const auto u32 = [&](size_t at) {
    return uint32_t(r[at]) | uint32_t(r[at + 1]) << 8 | uint32_t(r[at + 2]) << 16 |
           uint32_t(r[at + 3]) << 24;
  };
  EXPECT_EQ(u32(85 + 4), 1000000u);
  EXPECT_EQ(u32(93 + 4), 2147483647u);
  EXPECT_EQ(g_session.m_shopTitle, "Bargains");
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND), nullptr);
  std::vector<std::string> texts;
  for (const auto& [text, colour] : TakeChat()) texts.push_back(text);
  char name0[ItemInfo::kNameBufferSize] = {}, name1[ItemInfo::kNameBufferSize] = {};
  MakeItem(7, 501, 2).PrintDisplayName(name0, sizeof name0);
  MakeItem(8, 502, 1).PrintDisplayName(name1, sizeof name1);
  const std::vector<std::string> expected = {
      "======================  SALE LIST  ======================",
      std::string("    ") + name0 + "  :  1,000,000  Zeny",
      std::string("    ") + name1 + "  :  99,990,000  Zeny",
      "                                          Current Zeny : 1,234,567 Z",
      "============================ ============================",
  };
  EXPECT_EQ(texts, expected);
}

TEST_F(ShopMakeWindow, RefusalsKeepTheWindow) {
  Offer(7);
  ItemInfo& listed = g_session.m_shopSaleList.front();
  make_->m_numItemCountEdit[0]->SetText("100");
  // No shop name.
  make_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode_.boxes, (std::vector<std::string>{GetMsgStr(225)}));
  make_->m_shopNameEdit->SetText("Shop");
  // A zero price asks first; the refusal ends the command.
  make_->m_numItemCountEdit[0]->SetText("0");
  mode_.boxes.clear();
  make_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode_.boxes, (std::vector<std::string>{GetMsgStr(604)}));
  // 99,990,000 asks nothing; an unidentified item blocks opening.
  make_->m_numItemCountEdit[0]->SetText("99990000");
  make_->m_saleList.front().m_isIdentified = 0;
  mode_.boxes.clear();
  make_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode_.boxes, (std::vector<std::string>{GetMsgStr(603)}));
  EXPECT_TRUE(requests_.sent.empty());
  EXPECT_NE(windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND), nullptr);
  (void)listed;
}

TEST_F(ShopMakeWindow, AnEmptyEditOnTheJapaneseService) {
  Offer(7);
  make_->m_shopNameEdit->SetText("Shop");
  make_->m_numItemCountEdit[0]->SetText("100");
  make_->m_numItemCountEdit[1]->SetText("");
  g_clientInfo.m_serviceType = 2;
  make_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  EXPECT_EQ(mode_.boxes, (std::vector<std::string>{GetMsgStr(602)}));
  EXPECT_TRUE(requests_.sent.empty());
}

TEST_F(ShopMakeWindow, CancelTellsTheServer) {
  make_->m_shopNameEdit->SetText("Shop");
  make_->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(requests_.sent[0].size(), 85u);
  EXPECT_EQ(requests_.sent[0][4], 0);  // no name when not opening
  EXPECT_EQ(requests_.sent[0][84], 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND), nullptr);
}

}  // namespace
