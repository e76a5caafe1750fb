// The storage window: the snapping size and the saved layout, the tabs over the session's list
// (hidden pet eggs neither drawn nor hit), the drop rules (the equipped ammunition stack refused
// from the inventory only), a stack through the count window, the count text and the close.
#include <gtest/gtest.h>

#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_store_wnd.h"

namespace {

using itemtest::MakeItem;

TEST(StoreView, SizeSnapsToWholeCells) {
  struct Case {
    int w, h, ew, eh;
  } cases[] = {
      {280, 432, 280, 312},  // the default record: clamped to 336, snapped to 120 + 32 x 6
      {100, 50, 248, 120},  {320, 200, 312, 184}, {300, 151, 280, 120}, {280, 152, 280, 152},
  };
  for (const Case& c : cases) {
    const itemgrid::Size s = storeview::SnapStoreSize(c.w, c.h);
    EXPECT_EQ(s.w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(s.h, c.eh) << c.w << "x" << c.h;
  }
}

TEST(StoreView, DropRules) {
  using storeview::DropRule;
  struct Case {
    int32_t kind, count;
    bool exchange, ammunition;
    DropRule rule;
  } cases[] = {
      {DRAG_INVENTORY, 1, false, false, DropRule::kAtOnce},
      {DRAG_INVENTORY, 1, false, true, DropRule::kAtOnce},  // one equipped arrow is not refused
      {DRAG_INVENTORY, 9, false, false, DropRule::kAskCount},
      {DRAG_INVENTORY, 9, false, true, DropRule::kAmmunitionStack},
      {DRAG_CART, 9, false, true, DropRule::kAskCount},  // a cart index is not the ammunition
      {DRAG_CART, 1, false, false, DropRule::kAtOnce},
      {DRAG_STORAGE, 1, false, false, DropRule::kCancel},
      {DRAG_INVENTORY, 1, true, false, DropRule::kCancel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(storeview::StorageDropRule(c.kind, c.count, c.exchange, c.ammunition), c.rule)
        << c.kind << " " << c.count;
}

class StorageWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    ItemInfo egg = MakeItem(13, 9001, 1, 3);
    egg.m_isDamaged = 1;
    g_session.m_storageList = {
        MakeItem(10, 501, 5, 0),  MakeItem(11, 2301, 1, 4), egg,
        MakeItem(14, 909, 40, 3), MakeItem(15, 601, 2, 18), MakeItem(0, 502, 1, 0)};
    for (int i = 0; i < 8; ++i) g_session.m_storageList.push_back(MakeItem(20 + i, 2302, 1, 5));
    g_session.m_inventory = {MakeItem(3, 1750, 500, 10), MakeItem(4, 512, 20, 0)};
    g_session.m_cartList = {MakeItem(3, 513, 12, 0)};
    g_session.m_arrowIndex = 3;
    store_ = static_cast<UIItemStoreWnd*>(windowMgr.MakeWindow(WID_ITEMSTOREWND));
  }
  void TearDown() override {
    g_session.m_arrowIndex = 0;
    ItemWindowTest::TearDown();
  }
  std::vector<int32_t> Listed() const {
    std::vector<int32_t> ids;
    for (const ItemInfo& i : store_->m_itemList) ids.push_back(i.m_itemIndex);
    return ids;
  }
  UIItemStoreWnd* store_ = nullptr;
};

TEST_F(StorageWindow, MadeFromTheDefaultLayoutRecord) {
  ASSERT_NE(store_, nullptr);
  EXPECT_EQ(store_->m_w, 280);
  EXPECT_EQ(store_->m_h, 312);
  EXPECT_EQ(store_->m_visibleRows, 8);
  EXPECT_EQ(store_->m_x, 360);
  EXPECT_EQ(store_->m_y, 200);
}

TEST_F(StorageWindow, TabsRebuildTheListAndKeepTheScrollInRange) {
  EXPECT_EQ(Listed(), (std::vector<int32_t>{10, 15}));  // the record of index 0 is not listed
  store_->SendMsg(nullptr, UM_TAB_CHANGED, 1, 0, 0, 0);
  ASSERT_EQ(Listed().size(), 9u);
  store_->SendMsg(nullptr, UM_SCROLL_V, 5, 0, 0, 0);
  EXPECT_EQ(store_->m_firstRow, 1);  // nine rows, eight visible
  store_->SendMsg(nullptr, UM_TAB_CHANGED, 2, 0, 0, 0);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{13, 14}));
  EXPECT_EQ(store_->m_firstRow, 0);
  store_->SendMsg(nullptr, UM_TAB_CHANGED, 7, 0, 0, 0);
  EXPECT_EQ(store_->m_curTab, 2);
}

TEST_F(StorageWindow, HiddenPetEggsAreNotHit) {
  store_->SendMsg(nullptr, UM_TAB_CHANGED, 2, 0, 0, 0);
  // The egg of the pet that is out is listed first but not drawn: the first row is item 14.
  EXPECT_EQ(store_->GetItemAt(50, 30).m_itemIndex, 14);
  EXPECT_EQ(store_->GetItemAt(50, 60).m_itemIndex, 0);
  EXPECT_EQ(store_->GetItemAt(75, 30).m_itemIndex, 0);  // right of the icon column
  store_->OnLBtnDown(50, 30);
  EXPECT_EQ(mode_.m_dragType, DRAG_STORAGE);
  EXPECT_EQ(mode_.m_dragInfo.index, 14);
  EXPECT_EQ(mode_.m_dragInfo.count, 40);
}

TEST_F(StorageWindow, DropsAndTheCountWindow) {
  struct Case {
    const char* label;
    int32_t dragMessage;
    intptr_t a, b;
    int32_t request;  // sent at once (0: none)
    bool asks;        // the count window opens with mode 7
    bool box;         // message 657
  } cases[] = {
      {"one piece from the inventory", MM_DRAG_INVENTORY_ITEM, 4, 1, MM_MOVE_TO_STORAGE, false,
       false},
      {"one equipped arrow", MM_DRAG_INVENTORY_ITEM, 3, 1, MM_MOVE_TO_STORAGE, false, false},
      {"the equipped arrow stack", MM_DRAG_INVENTORY_ITEM, 3, 500, 0, false, true},
      {"a stack of the cart's index 3", MM_DRAG_CART_ITEM, 3, 0, 0, true, false},
      {"a stack from the inventory", MM_DRAG_INVENTORY_ITEM, 4, 20, 0, true, false},
      {"from storage itself", MM_DRAG_STORAGE_ITEM, 10, 5, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
    mode_.boxes.clear();
    Drag(c.dragMessage, c.a, c.b);
    ASSERT_NE(mode_.m_dragType, 0);
    mode_.sent.clear();
    store_->DragAndDrop(50, 30, &mode_.m_dragInfo);
    bool sent = false;
    for (const itemtest::SentMsg& m : mode_.sent)
      if (c.request && m.message == c.request) sent = m.a == c.a;
    EXPECT_EQ(sent, c.request != 0);
    UIWindow* count = windowMgr.WindowOf(WID_ITEMDROPCNTWND);
    EXPECT_EQ(count && count->m_show, c.asks);
    if (c.asks) EXPECT_EQ(count->m_state, 7);
    EXPECT_EQ(mode_.m_dragType != 0, c.asks);
    ASSERT_EQ(mode_.boxes.size(), c.box ? 1u : 0u);
    if (c.box) EXPECT_EQ(mode_.boxes[0], GetMsgStr(657));
  }
  // The last stack asked: 7 of the cart's 12 go to storage through the count window.
  Drag(MM_DRAG_CART_ITEM, 3);
  store_->DragAndDrop(50, 30, &mode_.m_dragInfo);
  auto* count = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  count->m_countEdit->SetText("7");
  mode_.sent.clear();
  count->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_GE(mode_.sent.size(), 1u);
  EXPECT_EQ(mode_.sent[0].message, MM_MOVE_CART_TO_STORAGE);
  EXPECT_EQ(mode_.sent[0].a, 3);
  EXPECT_EQ(mode_.sent[0].b, 7);
}

TEST_F(StorageWindow, CountTextAndClose) {
  EXPECT_EQ(store_->m_countText, "");
  store_->SendMsg(nullptr, UM_SETSTORAGECOUNT, 14, 600, 0, 0);
  EXPECT_EQ(store_->m_countText, "14/600");
  mode_.sent.clear();
  store_->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CLOSE_STORAGE}));
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSTOREWND), store_);  // gone with the server's answer
}

}  // namespace
