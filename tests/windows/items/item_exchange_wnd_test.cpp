// The exchange window: the five flags as one state table, the zeny offers (over the balance,
// negative, not a number, a second offer, no wrap past 32 bits), the letter code and the partner
// label, both hit tests (hidden pet eggs skipped as drawing skips them, rows past the list
// empty), the drops and the buttons; and the item record's copy.
#include <gtest/gtest.h>

#include <climits>

#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_exchange_wnd.h"

namespace {

using exchangeview::ExchangeState;
using itemtest::MakeItem;

TEST(ItemRecord, CopyAssignmentCopiesEveryField) {
  ItemInfo a = MakeItem(7, 1201, 3, 4);
  a.m_location = 0x22;
  a.m_wearLocation = 0x2;
  a.m_price = 100;
  a.m_discountPrice = 90;
  a.m_cards = {254, 5, 0x1234, 0x0001};
  a.m_isDamaged = 1;
  a.m_refiningLevel = 7;
  a.m_equipState = 1;
  a.m_expireTime = 99;
  ItemInfo b = MakeItem(1, 501, 1);
  ItemInfo& r = (b = a);
  EXPECT_EQ(&r, &b);
  const auto fields = [](const ItemInfo& i) {
    return std::make_tuple(i.m_itemType, i.m_location, i.m_itemIndex, i.m_wearLocation, i.m_num,
                           i.m_price, i.m_discountPrice, i.m_cards, i.m_itemName, i.m_isIdentified,
                           i.m_isDamaged, i.m_refiningLevel, i.m_equipState, i.m_expireTime);
  };
  EXPECT_EQ(fields(b), fields(a));
  a.m_itemName = "1202";  // the text is the target's own
  EXPECT_EQ(b.m_itemName, "1201");
  const auto before = fields(b);
  ItemInfo& self = b;
  b = self;
  EXPECT_EQ(fields(b), before);
}

TEST(ExchangeView, StateTable) {
  enum Event { kOk, kLocked, kPartnerLocked, kExchange, kCancel };
  struct Step {
    Event event;
    bool taken, okShown, exchangeShown, drops;
  } steps[] = {
      {kOk, true, true, false, true},   // lock requested; OK stays until confirmed
      {kOk, false, true, false, true},  // a second press is not taken
      {kPartnerLocked, true, true, false, true},
      {kLocked, true, false, true, false},     // both locked: exchange shown
      {kExchange, true, false, false, false},  // hidden after one press
      {kExchange, false, false, false, false},
      {kCancel, true, false, false, false},
      {kCancel, false, false, false, false},
  };
  ExchangeState s;
  EXPECT_TRUE(s.OkShown());
  EXPECT_FALSE(s.ExchangeShown());
  for (const Step& step : steps) {
    bool taken = true;
    switch (step.event) {
      case kOk:
        taken = s.PressOk();
        break;
      case kLocked:
        s.OwnLocked();
        break;
      case kPartnerLocked:
        s.PartnerLocked();
        break;
      case kExchange:
        taken = s.PressExchange();
        break;
      case kCancel:
        taken = s.PressCancel();
        break;
    }
    SCOPED_TRACE(int(&step - steps));
    EXPECT_EQ(taken, step.taken);
    EXPECT_EQ(s.OkShown(), step.okShown);
    EXPECT_EQ(s.ExchangeShown(), step.exchangeShown);
    EXPECT_EQ(s.TakesDrops(), step.drops);
  }
}

TEST(ExchangeView, ZenyOffers) {
  struct Case {
    int64_t offered;
    const char* typed;
    int64_t zeny, total;
  } cases[] = {
      {0, "500", 1000, 500},
      {0, "5000", 1000, 1000},  // more than the character has
      {0, "-5", 1000, 0},
      {0, "abc", 1000, 0},
      {300, "abc", 1000, 300},
      {600, "600", 1000, 1200},  // only the typed amount is kept within the zeny
      {600, "5000", 1000, 1600},
      {INT32_MAX - 5, "999999999", INT32_MAX, int64_t(INT32_MAX) - 5 + 999999999},  // no wrap
      {0, "", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exchangeview::ZenyOffer(c.offered, c.typed, c.zeny), c.total)
        << c.offered << " + " << c.typed;
}

TEST(ExchangeView, LetterCodeAndPartnerLabel) {
  EXPECT_EQ(exchangeview::LetterCode(1), "W");
  EXPECT_EQ(exchangeview::LetterCode(1023456789), "ERTYUIOP");  // the billions place dropped
  EXPECT_EQ(exchangeview::LetterCode(100000000), "WQQQQQQQQ");
  EXPECT_EQ(exchangeview::LetterCode(1000000000), "");  // only the places up to hundred millions
  EXPECT_EQ(exchangeview::PartnerLabel("Ann", 0, 50, 0), "Ann");
  EXPECT_EQ(exchangeview::PartnerLabel("Ann", 12, 50, 0), "Ann  Lv50 (WE)");
  EXPECT_EQ(exchangeview::PartnerLabel("Ann", 12, 50, 6), "Ann  Lv50");
}

TEST(ExchangeView, HitTests) {
  struct Case {
    bool large;
    int x, y;
    int side, shown, bx, by;
  } cases[] = {
      {true, 50, 25, 0, 0, 42, 4},     {true, 300, 80, 1, 2, 321, 64},
      {true, 3, 25, -1, -1, 0, 0},     {true, 50, 337, -1, -1, 0, 0},  // below the rows
      {false, 4, 20, 0, 0, 4, 4},      {false, 138, 73, 0, 9, 112, 31},
      {false, 144, 47, 1, 5, 144, 31}, {false, 140, 30, -1, -1, 0, 0},
      {false, 50, 74, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    const exchangeview::Hit h =
        exchangeview::HitAt(c.large, c.x, c.y, c.large ? 560 : 280, c.large ? 377 : 120);
    EXPECT_EQ(h.side, c.side) << c.x << "," << c.y;
    EXPECT_EQ(h.shown, c.shown) << c.x << "," << c.y;
    if (c.side >= 0) {
      EXPECT_EQ(h.bx, c.bx) << c.x << "," << c.y;
      EXPECT_EQ(h.by, c.by) << c.x << "," << c.y;
    }
  }
}

class ExchangeWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    g_session.m_zeny = 1000;
    g_session.m_tradeSendZeny = 0;
    g_session.m_inventory = {MakeItem(3, 501, 1), MakeItem(4, 512, 20)};
    ItemInfo egg = MakeItem(30, 9001, 1, 3);
    egg.m_isDamaged = 1;
    g_session.m_tradeReceiveSlots[0] = egg;
    g_session.m_tradeReceiveSlots[1] = MakeItem(31, 1201, 1, 4);
    g_session.m_tradeSendSlots[0] = MakeItem(4, 512, 2);
    trade_ = static_cast<UIExchangeWnd*>(windowMgr.MakeWindow(WID_EXCHANGEWND));
    trade_->SendMsg(nullptr, UM_SETEXCHANGEPARTNER, reinterpret_cast<intptr_t>("Bo"), 7, 40, 0);
  }
  void TearDown() override {
    g_session.ClearTradeSendSlots();
    g_session.ClearTradeReceiveSlots();
    g_session.m_tradeSendZeny = 0;
    ItemWindowTest::TearDown();
  }
  UIExchangeWnd* trade_ = nullptr;
};

TEST_F(ExchangeWindow, LargeLayoutListsAndHits) {
  ASSERT_NE(trade_, nullptr);
  EXPECT_EQ(trade_->m_w, 560);
  EXPECT_EQ(trade_->m_h, 377);
  ASSERT_EQ(trade_->m_partnerList.size(), 2u);
  // The hidden egg is listed but not drawn, so the first row is the sword.
  EXPECT_EQ(trade_->GetItemAt(300, 25).m_itemIndex, 31);
  EXPECT_EQ(trade_->GetItemAt(300, 55).m_itemIndex, 0);
  EXPECT_EQ(trade_->GetItemAt(300, 300).m_itemIndex, 0);  // a row past the list
  EXPECT_EQ(trade_->GetItemAt(50, 25).m_itemIndex, 4);
  EXPECT_EQ(trade_->m_partnerName, "Bo");
  EXPECT_EQ(windowMgr.GetFocus(), trade_->m_zenyEdit);
}

TEST_F(ExchangeWindow, DropsOfferItems) {
  Drag(MM_DRAG_INVENTORY_ITEM, 3, 1);
  mode_.sent.clear();
  trade_->DragAndDrop(50, 50, &mode_.m_dragInfo);
  ASSERT_FALSE(mode_.sent.empty());
  EXPECT_EQ(mode_.sent[0].message, MM_EXCHANGE_ADD_ITEM);  // one piece: no count asked
  EXPECT_EQ(mode_.sent[0].a, 3);
  EXPECT_EQ(mode_.sent[0].b, 1);
  Drag(MM_DRAG_INVENTORY_ITEM, 4, 20);
  trade_->DragAndDrop(50, 50, &mode_.m_dragInfo);
  UIWindow* count = windowMgr.WindowOf(WID_ITEMDROPCNTWND);
  ASSERT_TRUE(count && count->m_show);
  EXPECT_EQ(count->m_state, 5);
  // After the own lock a drop only ends the drag.
  trade_->SendMsg(nullptr, UM_EXCHANGE_LOCKED, 0, 0, 0, 0);
  Drag(MM_DRAG_INVENTORY_ITEM, 3, 1);
  mode_.sent.clear();
  trade_->DragAndDrop(50, 50, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CANCEL_DRAG}));
}

TEST_F(ExchangeWindow, OkOffersZenyAndLocksOnce) {
  trade_->m_zenyEdit->SetText("5000");
  mode_.sent.clear();
  trade_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_EXCHANGE_ADD_ITEM, MM_EXCHANGE_OK}));
  EXPECT_EQ(mode_.sent[0].a, 0);
  EXPECT_EQ(mode_.sent[0].b, 1000);
  mode_.sent.clear();
  trade_->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(mode_.sent.empty());
  // The server confirms: the edit goes, the chat input takes the keys, OK hides.
  const int focus = chat_->focusRequests;
  UIEditCtrl* edit = trade_->m_zenyEdit;
  trade_->SendMsg(nullptr, UM_EXCHANGE_LOCKED, 0, 0, 0, 0);
  EXPECT_EQ(trade_->m_zenyEdit, nullptr);
  EXPECT_EQ(edit->m_y, 500);
  EXPECT_EQ(chat_->focusRequests, focus + 1);
  EXPECT_EQ(trade_->m_okButton->m_y, trade_->m_h - 23 + 120);
  EXPECT_EQ(trade_->m_exchangeButton->m_y, trade_->m_h - 23 + 120);
  // The partner's lock shows the exchange button; one press commits and hides it.
  trade_->SendMsg(nullptr, UM_EXCHANGE_PARTNERLOCKED, 0, 0, 0, 0);
  EXPECT_EQ(trade_->m_exchangeButton->m_y, trade_->m_h - 23);
  mode_.sent.clear();
  trade_->SendMsg(nullptr, UM_COMMAND, 164, 0, 0, 0);
  trade_->SendMsg(nullptr, UM_COMMAND, 164, 0, 0, 0);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_COMMIT_EXCHANGE}));
  EXPECT_EQ(trade_->m_exchangeButton->m_y, trade_->m_h - 23 + 120);
  mode_.sent.clear();
  trade_->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  trade_->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CANCEL_EXCHANGE}));
  EXPECT_EQ(windowMgr.WindowOf(WID_EXCHANGEWND), trade_);
}

TEST_F(ExchangeWindow, ASecondOfferAddsToTheFirst) {
  g_session.m_tradeSendZeny = 400;  // the server took the first offer
  trade_->m_zenyEdit->SetText("300");
  mode_.sent.clear();
  trade_->SendMsg(nullptr, UM_COMMAND, ID_RIGHT, 0, 0, 0);
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_EXCHANGE_ADD_ITEM}));
  EXPECT_EQ(mode_.sent[0].b, 700);
  // Only the typed amount is held within the own zeny (1000); the game mode refuses the sum.
  trade_->m_zenyEdit->SetText("1900");
  trade_->SendMsg(nullptr, UM_COMMAND, ID_RIGHT, 0, 0, 0);
  EXPECT_EQ(mode_.sent[1].b, 1400);
}

TEST_F(ExchangeWindow, SmallLayoutForOtherServices) {
  windowMgr.DeleteWindow(WID_EXCHANGEWND);
  windowMgr.OnProcess();
  g_clientInfo.m_serviceType = 1;
  auto* small = static_cast<UIExchangeWnd*>(windowMgr.MakeWindow(WID_EXCHANGEWND));
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  ASSERT_NE(small, trade_);
  EXPECT_EQ(small->m_w, 280);
  EXPECT_EQ(small->m_h, 120);
  EXPECT_EQ(small->m_zenyEdit->m_x, 40);
  EXPECT_EQ(small->GetItemAt(150, 25).m_itemIndex, 31);
  EXPECT_EQ(small->GetItemAt(180, 25).m_itemIndex, 0);
  EXPECT_EQ(small->m_cancelButton->m_x, 235);
}

}  // namespace
