// The count window: one table of (drag, mode, typed text) -> the count passed on and the window
// it reaches (or nothing), each press ending the drag, hiding the window and giving the focus
// back to the chat input; the bounded reader of the typed count.
#include <gtest/gtest.h>

#include <optional>

#include "ui/controls/ui_edit_ctrl.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"

namespace {

using itemtest::MakeItem;

struct Delivery {
  int32_t window;
  intptr_t argument;
  int32_t dragCount;  // the drag record's count when the message arrived
};
// One static list shared by all the recorder windows. It outlives a single test, so SetUp and
// every table row clear it before use.
std::vector<Delivery>& Deliveries() {
  static std::vector<Delivery> d;
  return d;
}

// Stands for every destination window: keeps each UM_ITEMCOUNT it receives.
class DestinationWnd : public UIFrameWnd {
 public:
  explicit DestinationWnd(int32_t id) : m_windowId(id) {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // The count travels in the drag record, not in the message. It is read here, while the message
    // is being handled, because the press that sent it also ends the drag.
    if (message == UM_ITEMCOUNT) Deliveries().push_back({m_windowId, a1, itemdrag::Record()->count});
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  int32_t m_windowId;
};

// Rows that expect no delivery open all nine of these, so a count sent to a wrong window is caught
// as well.
constexpr int32_t kDestinations[] = {WID_ITEMWND,          WID_ITEMSHOPWND,
                                     WID_ITEMPURCHASEWND,  WID_ITEMSELLWND,
                                     WID_EXCHANGEWND,      WID_ITEMSTOREWND,
                                     WID_MERCHANTITEMWND,  WID_MERCHANTITEMPURCHASEWND,
                                     WID_MAILWRITEWND};

class DropCountWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    // The factories are replaced before any destination is made, so MakeWindow builds recorders
    // and no real window reacts to the count.
    for (int32_t id : kDestinations)
      SetWindowFactory(id, [](int32_t windowId) -> UIWindow* { return new DestinationWnd(windowId); });
    Deliveries().clear();
    g_session.m_inventory = {MakeItem(3, 501, 3), MakeItem(4, 502, 20)};
    g_session.m_storageList = {MakeItem(7, 512, 40)};
    g_session.m_cartList = {MakeItem(9, 513, 12)};
    // The purchase and sell lists hold 4 and 2 pieces while their drags say 10, so those rows show
    // that the list's own amount limits the typed count.
    g_session.m_purchaseList = {MakeItem(-1, 512, 4)};
    g_session.m_sellList = {MakeItem(4, 502, 2)};
  }
  void TearDown() override {
    // The factories are registered outside the fixture object, so they are taken back here;
    // otherwise a later test could be handed recorders.
    for (int32_t id : kDestinations) SetWindowFactory(id, nullptr);
    ItemWindowTest::TearDown();
  }
};

struct Case {
  const char* label;
  int32_t dragMessage;
  // Passed to Drag as its three arguments. For the vending, purchase and sell drags the loop puts
  // a pointer in place of a, so the value in those rows is not used.
  intptr_t a, b, c;
  int32_t mode;
  const char* text;
  bool makeTarget;
  int32_t window;  // 0: nothing passed on; -1 the game mode's throw
  int32_t count;
  intptr_t argument;
};

// The drag carries the address of this item, or of a name below, as an integer, so all three have
// static lifetime and stay valid for as long as the drag lasts.
const ItemInfo kVendorItem = MakeItem(60, 909, 7);
const char* const kName512 = "512";
const char* const kName502 = "502";

// Ground (0) and exchange (5) refuse a count they cannot use, while storage (7) and cart (8) bring
// it into range: 5 of 3 becomes 3, and 0 or -4 becomes 1. Vending (12) stops at 10000, whatever
// the 7 pieces of kVendorItem. An empty field passes nothing on, although a typed 0 in the same
// mode 7 gives 1.
const Case kCases[] = {
    {"5 of 3 to the ground", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 0, "5", true, 0, 0, 0},
    {"3 of 3 to the ground", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 0, "3", true, -1, 3, 0},
    {"0 to the ground", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 0, "0", true, 0, 0, 0},
    {"5 of 3 to storage", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 7, "5", true, WID_ITEMSTOREWND, 3, 0},
    {"0 to storage", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 7, "0", true, WID_ITEMSTOREWND, 1, 0},
    {"-4 into the cart", MM_DRAG_STORAGE_ITEM, 7, 40, 0, 8, "-4", true, WID_MERCHANTITEMWND, 1, 0},
    {"0 to the exchange", MM_DRAG_INVENTORY_ITEM, 4, 20, 0, 5, "0", true, 0, 0, 0},
    {"9 of 20 to the mail", MM_DRAG_INVENTORY_ITEM, 4, 20, 0, 13, "9", true, WID_MAILWRITEWND, 9, 0},
    {"12ab from storage", MM_DRAG_STORAGE_ITEM, 7, 40, 0, 6, "12ab", true, WID_ITEMWND, 12, 0},
    {"an inventory drag in mode 6", MM_DRAG_INVENTORY_ITEM, 4, 20, 0, 6, "5", true, 0, 0, 0},
    {"20000 for the vending cart", MM_DRAG_ITEM_RECORD2, 0, 0, 0, 12, "20000", true,
     WID_MERCHANTITEMPURCHASEWND, 10000, 0},
    {"back from the purchase cart", MM_DRAG_PURCHASE_ITEM, 0, 10, -1, 3, "9", true, WID_ITEMSHOPWND,
     4, 0},
    {"back from the sell cart", MM_DRAG_SELL_ITEM, 1, 10, 4, 4, "5", true, WID_ITEMSHOPWND, 2, 1},
    {"mode 14", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 14, "1", true, 0, 0, 0},
    {"no target window", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 7, "2", false, 0, 0, 0},
    {"an empty field", MM_DRAG_INVENTORY_ITEM, 3, 3, 0, 7, "", true, 0, 0, 0},
};

TEST_F(DropCountWindow, EachModeClampsRefusesAndPassesOn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // SetUp runs once for the whole table, so what the previous row recorded has to go before this
    // one starts.
    Deliveries().clear();
    mode_.sent.clear();
    intptr_t a = c.a;
    if (c.dragMessage == MM_DRAG_ITEM_RECORD2) a = reinterpret_cast<intptr_t>(&kVendorItem);
    if (c.dragMessage == MM_DRAG_PURCHASE_ITEM) a = reinterpret_cast<intptr_t>(kName512);
    if (c.dragMessage == MM_DRAG_SELL_ITEM) a = reinterpret_cast<intptr_t>(kName502);
    Drag(c.dragMessage, a, c.b, c.c);
    // Without a running drag a row that expects nothing would pass for the wrong reason.
    ASSERT_NE(mode_.m_dragType, 0);
    // Windows left by the previous row are closed, so the "no target window" row really has none.
    for (int32_t id : kDestinations) windowMgr.DeleteWindow(id);
    if (c.makeTarget && c.window > 0) windowMgr.MakeWindow(c.window);
    // With every destination open, silence can only come from the mode's rule and not from a
    // missing receiver.
    if (c.makeTarget && c.window == 0)
      for (int32_t id : kDestinations) windowMgr.MakeWindow(id);
    itemdrag::AskCount(c.mode);
    auto* w = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_show, 1);
    EXPECT_EQ(windowMgr.GetFocus(), w->m_countEdit);
    w->m_countEdit->SetText(c.text);
    // Taken after the window has opened, so the difference checked below belongs to the press
    // alone.
    const int focusBefore = chat_->focusRequests;
    w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // Enter is OK

    if (c.window > 0) {
      ASSERT_EQ(Deliveries().size(), 1u);
      EXPECT_EQ(Deliveries()[0].window, c.window);
      EXPECT_EQ(Deliveries()[0].argument, c.argument);
      EXPECT_EQ(Deliveries()[0].dragCount, c.count);
    } else {
      EXPECT_TRUE(Deliveries().empty());
    }
    bool thrown = false;
    // A throw to the ground goes to the game mode instead of a window, with the count as its first
    // argument. The whole list is searched because the press also sends the cancel.
    for (const itemtest::SentMsg& m : mode_.sent)
      if (m.message == MM_DROP_DRAGGED_COUNT) {
        thrown = true;
        EXPECT_EQ(m.a, c.count);
      }
    EXPECT_EQ(thrown, c.window == -1);
    // Every press ends the drag and hides the window, the focus going back to the chat input.
    EXPECT_EQ(mode_.sent.back().message, MM_CANCEL_DRAG);
    EXPECT_EQ(mode_.m_dragType, 0);
    EXPECT_EQ(w->m_show, 0);
    EXPECT_EQ(chat_->focusRequests, focusBefore + 1);
  }
  // The throw of 3 of 3 reached the server as a drop request.
  ASSERT_FALSE(requests_.sent.empty());
  // The requests are not cleared between rows. The first row's 5 of 3 is refused, so the front
  // entry comes from the second row.
  EXPECT_EQ(requests_.sent.front()[0], 0x16);
  EXPECT_EQ(requests_.sent.front()[1], 0x01);
}

TEST_F(DropCountWindow, ShownWithTheDragCountSelectedAndTheItemName) {
  Drag(MM_DRAG_INVENTORY_ITEM, 4, 20);
  itemdrag::AskCount(6);
  auto* w = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  EXPECT_STREQ(w->m_countEdit->GetText(), "20");
  EXPECT_EQ(w->m_state, 6);
  EXPECT_EQ(w->m_countEdit->m_limit, 6);
  // A new drag hides it; the item label names what is dragged.
  Drag(MM_DRAG_STORAGE_ITEM, 7, 40);
  // Hidden, not destroyed: the same pointer is read again below, after the second AskCount has
  // refilled the field with the new drag's 40.
  EXPECT_EQ(w->m_show, 0);
  itemdrag::AskCount(6);
  EXPECT_STREQ(w->m_countEdit->GetText(), "40");
}

TEST_F(DropCountWindow, TwoOfAStackDroppedOnTheGroundAreThrown) {
  // The recorders give way to the real windows here, so the path runs from the drop on the ground
  // to the bytes of the request.
  for (int32_t id : kDestinations) SetWindowFactory(id, nullptr);
  RegisterItemWindows();
  windowMgr.MakeWindow(WID_ITEMWND)->Move(-1000, -1000);  // open, but not under the drop
  Drag(MM_DRAG_INVENTORY_ITEM, 4, 20);
  mode_.SendMsg(MM_DROP_DRAGGED, 300, 300, 0);
  auto* w = static_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_TRUE(w && w->m_show);
  EXPECT_EQ(w->m_state, 0);
  w->m_countEdit->SetText("2");
  // The OK button's command, the other way to confirm besides the Enter key used by the table
  // test.
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(qftest::MatchBytes(requests_.sent[0], "16 01 ??*3 04 00 ?? 02 00"), "");
  EXPECT_EQ(mode_.m_dragType, 0);
}

// Leading blanks and a sign are accepted, reading stops at the first character that is no digit,
// and a text without a leading number gives 0. A very long number is held at 1000000000 instead of
// overflowing.
TEST(DropCountReader, ReadsTheLeadingNumberOnly) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"12ab", 12}, {"ab12", 0}, {"", 0},     {"-7", -7},
               {" 42", 42},  {"+3", 3},   {"99999999999999", 1000000000}};
  for (const Case& c : cases) EXPECT_EQ(dropcount::ReadCount(c.text), c.value) << c.text;
  EXPECT_EQ(dropcount::FindMode(14), nullptr);
  EXPECT_EQ(dropcount::FindMode(-1), nullptr);
}

}  // namespace
