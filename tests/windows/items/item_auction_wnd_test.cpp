// The auction window, its message box and its menu: the layout per mode and page (first, last,
// no pages, a negative page count), the registration rewrites and refusals, drops of unidentified
// and consumable items, the selection kept by auction id across a new list, searches by name
// (the whole text repeated by the pages) and by number, the box kinds and the menu's place and
// choice.
#include <gtest/gtest.h>

#include "net/packet_view.h"
#include "core/client_info.h"
#include "core/file.h"
#include "core/text_util.h"
#include "datakit/skin_writer.h"
#include "engine/dib_draw_surface.h"
#include "support/mail_auction_builder.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_frame_bitmap.h"
#include "ui/controls/ui_panel.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_auction_msg_wnd.h"
#include "windows/items/ui_auction_wnd.h"

namespace {

using itemtest::MakeItem;
using qftest::AuctionFixture;

// Drives the auction window through the messages its buttons, rows, drops and list packets
// produce, then checks its controls, the chat lines and the exact request bytes. AuctionWndTest
// makes a new window per test and resets the auction session fields before and after. Record
// builds one entry, SetList stores entries in the session and tells the window, and Command stands
// for a button press. Rows, the menu and the message box refer to an auction by its id, not by its
// row. A window being deleted is no longer found by WindowOf, but its object lives until the next
// ProcessInput.
AuctionFixture Record(uint32_t id, uint32_t price = 100, uint32_t buyNow = 200) {
  AuctionFixture r;
  r.auctionId = id;
  r.seller = "Seller" + std::to_string(id);
  r.itemId = 1201;
  r.itemType = 4;
  r.count = 1;
  r.identified = 1;
  r.price = price;
  r.buyNowPrice = buyNow;
  return r;
}

class AuctionWndTest : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    // Reset before the window is made, so it cannot start from a list or pending flag left by an
    // earlier test.
    ResetAuctionState();
    wnd_ = static_cast<UIAuctionWnd*>(windowMgr.MakeWindow(WID_AUCTIONWND));
    ASSERT_NE(wnd_, nullptr);
  }
  void TearDown() override {
    ResetAuctionState();
    ItemWindowTest::TearDown();
  }
  static void ResetAuctionState() {
    Session& s = g_session;
    s.m_auctionList.clear();
    s.m_auctionState = 0;
    s.m_auctionValueA = s.m_auctionValueB = 0;
    s.m_auctionSearchText.clear();
  }
  // The list as the auction-list packet leaves it, and the window told.
  void SetList(const std::vector<AuctionFixture>& records, int32_t pages) {
    g_session.m_auctionList.clear();
    const std::vector<uint8_t> bytes = qftest::AuctionRecordBytes(records);
    for (size_t i = 0; i < records.size(); ++i) {
      std::array<uint8_t, kAuctionRecordSize> raw{};
      // 83 is the size of one record in the byte stream, so record 2 covers bytes 166 to 248. It
      // must not exceed kAuctionRecordSize, or the copy would run past raw.
      std::copy(bytes.begin() + long(83 * i), bytes.begin() + long(83 * (i + 1)), raw.begin());
      g_session.m_auctionList.push_back(raw);
    }
    // The 1 says that a page count comes along in the next argument; a refresh with 0 there leaves
    // the window's count as it is.
    wnd_->SendMsg(nullptr, UM_AUCTION_REFRESH, 1, pages, 0, 0);
  }
  // The sender matters for radio buttons, which share one command id and are told apart by the
  // window pointer.
  void Command(int id, UIWindow* sender = nullptr) {
    wnd_->SendMsg(sender, UM_COMMAND, id, 0, 0, 0);
  }
  // The window hides a control by moving it to a negative position, so m_show would not tell.
  static bool Shown(const UIWindow* w) { return w->m_x >= 0 && w->m_y >= 0; }

  UIAuctionWnd* wnd_ = nullptr;
};

TEST_F(AuctionWndTest, BrowsePageButtons) {
  // In these cases Previous shows from page 2 on and Next shows unless the page equals the count.
  // A count of -1 is kept as it is and differs from page 1, so Next stays available.
  struct Case {
    int32_t page, pages;
    bool prev, next;
    int32_t pagesKept;
  } cases[] = {
      {1, 3, false, true, 3}, {2, 3, true, true, 3}, {3, 3, true, false, 3},
      {1, 1, false, false, 1}, {1, -1, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.pages));
    // Cleared so that the count checked below must come from this refresh and not from the case
    // before.
    wnd_->m_pageCount = 0;
    wnd_->m_page = c.page;
    SetList({Record(1)}, c.pages);
    EXPECT_EQ(wnd_->m_pageCount, c.pagesKept);
    EXPECT_EQ(Shown(wnd_->m_prevBtn), c.prev);
    // Position and disabled flag are checked separately, because a button moved out of sight could
    // still be enabled.
    EXPECT_EQ(wnd_->m_prevBtn->m_disabled == 0, c.prev);
    EXPECT_EQ(Shown(wnd_->m_nextBtn), c.next);
    EXPECT_EQ(wnd_->m_nextBtn->m_disabled == 0, c.next);
  }
  // A refresh without a page count keeps the one there.
  wnd_->SendMsg(nullptr, UM_AUCTION_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(wnd_->m_pageCount, -1);
  // The row's text and icon carry the auction id 1, which is how a click on a row can name its
  // auction.
  EXPECT_EQ(wnd_->m_rowText[0][0]->m_value, 1);
  EXPECT_EQ(wnd_->m_rowIcon[0]->m_id, 1);
  EXPECT_TRUE(Shown(wnd_->m_searchEdit));
  EXPECT_FALSE(Shown(wnd_->m_priceEdit));
}

TEST_F(AuctionWndTest, ModeLayouts) {
  SetList({Record(7)}, 1);
  Command(246);
  EXPECT_EQ(wnd_->m_mode, 1);
  // The casts give the list one common element type; the controls are of different classes, so the
  // loop could not deduce it otherwise.
  for (const UIWindow* w : {static_cast<const UIWindow*>(wnd_->m_priceEdit),
                            static_cast<const UIWindow*>(wnd_->m_buyNowEdit),
                            static_cast<const UIWindow*>(wnd_->m_hoursEdit),
                            static_cast<const UIWindow*>(wnd_->m_addBtn),
                            static_cast<const UIWindow*>(wnd_->m_cancelBtn)})
    EXPECT_TRUE(Shown(w));
  EXPECT_FALSE(Shown(wnd_->m_searchEdit));
  EXPECT_FALSE(Shown(wnd_->m_rowText[0][0])) << "no rows on the register page";
  Command(247);
  SetList({Record(7)}, 1);
  EXPECT_FALSE(Shown(wnd_->m_finishBtn));
  EXPECT_TRUE(wnd_->m_finishBtn->m_disabled);
  // 249 is the command of a row and 7 the auction id in it. This selects the auction, which brings
  // the finish button out and enables it.
  wnd_->SendMsg(nullptr, UM_BTNEX_CLICK, 249, 7, 0, 0);
  EXPECT_TRUE(Shown(wnd_->m_finishBtn));
  EXPECT_FALSE(wnd_->m_finishBtn->m_disabled);
  EXPECT_FALSE(wnd_->m_cancelBtn->m_disabled);
  // Changing the page does not drop the selection, so the buy button is enabled at once.
  Command(248);
  EXPECT_TRUE(Shown(wnd_->m_buyBtn));
  EXPECT_FALSE(wnd_->m_buyBtn->m_disabled) << "the selection is still there";
  wnd_->OnRBtnUp(5, 5);
  EXPECT_TRUE(wnd_->m_buyBtn->m_disabled) << "a release over the window clears it";
}

TEST_F(AuctionWndTest, RegistrationRewrites) {
  using auctionview::RewriteRegistration;
  // Worked cases: 72 hours are cut to 48 and -5 is raised to 0. A buy-now price of 1,000 under a
  // price of 5,000,000 becomes 5,000,001, one above the price. 99999999999 is capped at
  // 999,999,999, and the buy-now price beside it stops at the same cap instead of going one above.
  struct Case {
    const char *price, *buyNow, *hours;
    // A price box that has the focus is left as typed, so text does not change under the player's
    // caret: the last case keeps 1000 and 50, although 50 is below the price.
    bool priceFocus, buyFocus;
    std::string wantPrice, wantBuy, wantHours;
    // The fee is 12,000 for each hour after the hours are limited: 48 hours give 576,000, 3 hours
    // give 36,000, and blank or negative hours give 0.
    int64_t fee;
  } cases[] = {
      {"10,000,000", "10,000,001", "72", false, false, "10,000,000", "10,000,001", "48", 576000},
      {"5,000,000", "1,000", "1", false, false, "5,000,000", "5,000,001", "1", 12000},
      {"99999999999", "5", "", false, false, "999,999,999", "999,999,999", "", 0},
      {"1000", "50", "-5", false, false, "1,000", "1,001", "0", 0},
      {"1000", "50", "3", true, true, "1000", "50", "3", 36000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " " + c.buyNow + " " + c.hours);
    const auctionview::Registration r =
        RewriteRegistration(c.price, c.buyNow, c.hours, c.priceFocus, c.buyFocus);
    EXPECT_EQ(r.price, c.wantPrice);
    EXPECT_EQ(r.buyNow, c.wantBuy);
    EXPECT_EQ(r.hours, c.wantHours);
    EXPECT_EQ(r.fee, c.fee);
  }
  // The register page rewrites its boxes when it draws.
  Command(246);
  wnd_->m_hoursEdit->SetText("72");
  wnd_->m_priceEdit->SetText("5,000,000");
  wnd_->m_buyNowEdit->SetText("1,000");
  // With the focus still in a price box, that box would be skipped by the rewrite.
  windowMgr.SetFocus(nullptr);
  wnd_->OnDraw();
  EXPECT_STREQ(wnd_->m_hoursEdit->GetText(), "48");
  EXPECT_STREQ(wnd_->m_buyNowEdit->GetText(), "5,000,001");
}

TEST_F(AuctionWndTest, RegisterRefusalsAndTheRequest) {
  g_session.AddInventoryItem(MakeItem(5, 1201, 1, 4));
  Command(246);
  // Takes away the lines written so far, so the next call returns just what the command adds.
  TakeChat();
  Command(252);
  EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{GetMsgStr(1073), 0xFFFFFF}}));
  // With a registration pending and no item placed, the missing item is still reported first
  // (1073); the pending flag gives 1074 once an item is in the slot.
  g_session.m_auctionState = 1;
  Command(252);
  EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{GetMsgStr(1073), 0xFFFFFF}}));
  g_session.m_auctionState = 0;
  Drag(MM_DRAG_INVENTORY_ITEM, 5, 1);
  wnd_->DragAndDrop(100, 100, &mode_.m_dragInfo);
  ASSERT_EQ(wnd_->m_regItem.m_itemIndex, 5);
  g_session.m_auctionState = 1;
  Command(252);
  EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{GetMsgStr(1074), 0xFFFFFF}}));
  g_session.m_auctionState = 0;
  // Price, buy-now price and hours are checked in that order, and the focus goes to the first box
  // that fails. A price of 0 is refused like a blank one.
  struct Case {
    const char *price, *buyNow, *hours;
    int focus;  // 0 price, 1 buy-now, 2 hours
  } refusals[] = {{"0", "5", "1", 0}, {"5", "", "1", 1}, {"5", "6", "", 2}};
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.focus);
    wnd_->m_priceEdit->SetText(c.price);
    wnd_->m_buyNowEdit->SetText(c.buyNow);
    wnd_->m_hoursEdit->SetText(c.hours);
    // Placing the item sent requests of its own; they are dropped so that the refusal can be shown
    // to send none.
    requests_.sent.clear();
    Command(252);
    EXPECT_EQ(TakeChat(),
              (std::vector<std::pair<std::string, uint32_t>>{{GetMsgStr(1072), 0xFFFFFF}}));
    const UIWindow* boxes[3] = {wnd_->m_priceEdit, wnd_->m_buyNowEdit, wnd_->m_hoursEdit};
    EXPECT_EQ(windowMgr.GetFocus(), boxes[c.focus]);
    EXPECT_TRUE(requests_.sent.empty());
  }
  wnd_->m_priceEdit->SetText("5,000,000");
  wnd_->m_buyNowEdit->SetText("6,000,000");
  wnd_->m_hoursEdit->SetText("24");
  requests_.sent.clear();
  Command(252);
  // The commas are stripped and the numbers sent in little-endian order: 5,000,000 is 0x4C4B40,
  // 6,000,000 is 0x5B8D80, and the 24 hours follow as the 16-bit 18 00.
  qftest::ExpectOneRequest(requests_, "4D 02 40 4B 4C 00 80 8D 5B 00 18 00", "register");
  // The flag stays at 1 after the request and makes a second registration fail with message 1074,
  // as shown above.
  EXPECT_EQ(g_session.m_auctionState, 1);
  EXPECT_TRUE(wnd_->m_addBtn->m_disabled);
  // Cancel on the register page clears the pending flag and closes the window.
  Command(ID_CANCEL);
  qftest::ExpectOneRequest(requests_, "4B 02 01 00", "registration cancelled");
  EXPECT_EQ(g_session.m_auctionState, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONWND), nullptr);
}

// The server refusing the placed item empties the window's slot.
TEST_F(AuctionWndTest, ARefusedItemLeavesTheSlot) {
  g_session.AddInventoryItem(MakeItem(5, 1201, 1, 4));
  Command(246);
  Drag(MM_DRAG_INVENTORY_ITEM, 5, 1);
  wnd_->DragAndDrop(100, 100, &mode_.m_dragInfo);
  ASSERT_EQ(wnd_->m_regItem.m_itemIndex, 5);
  // The bytes are packet id 0x0256, inventory index 5 as a 16-bit number and a result byte of 1,
  // which means refused.
  const uint8_t refused[5] = {0x56, 0x02, 5, 0, 1};
  mode_.OnAuctionAddItemAck(PacketView(refused, sizeof refused));
  EXPECT_EQ(wnd_->m_regItem.m_itemIndex, 0);
  // Placing an item does not take it out of the inventory, so after the refusal its count is still
  // 1.
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 1);
}

TEST_F(AuctionWndTest, DropsOfUnidentifiedAndConsumableItems) {
  ItemInfo unidentified = MakeItem(3, 1201, 1, 4);
  unidentified.m_isIdentified = 0;
  g_session.AddInventoryItem(unidentified);
  g_session.AddInventoryItem(MakeItem(4, 501, 5, 0));
  g_session.AddInventoryItem(MakeItem(5, 1201, 1, 4));
  g_session.AddInventoryItem(MakeItem(6, 1202, 1, 4));
  Command(246);
  // The order of the cases matters, because the placed item carries over. Item 5 goes into an
  // empty slot, so no reset is sent. Item 6 finds 5 there and resets first. Item 3 also resets but
  // is then refused, which leaves the slot empty, so item 4 is refused without a reset. All four
  // end the drag.
  struct Case {
    int32_t index;
    int32_t chat;  // 0 none
    int32_t placed;
    std::vector<int32_t> sent;
  } cases[] = {
      {5, 0, 5, {MM_REQ_AUCTION_ADD_ITEM, MM_CANCEL_DRAG}},
      {6, 0, 6, {MM_REQ_AUCTION_RESET, MM_REQ_AUCTION_ADD_ITEM, MM_CANCEL_DRAG}},
      {3, 1171, 0, {MM_REQ_AUCTION_RESET, MM_CANCEL_DRAG}},
      {4, 1172, 0, {MM_CANCEL_DRAG}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TakeChat();
    Drag(MM_DRAG_INVENTORY_ITEM, c.index, 1);
    // Cleared after the drag has begun, so the comparison covers the messages of the drop alone.
    mode_.sent.clear();
    wnd_->DragAndDrop(100, 100, &mode_.m_dragInfo);
    EXPECT_EQ(mode_.Ids(), c.sent);
    EXPECT_EQ(wnd_->m_regItem.m_itemIndex, c.placed);
    EXPECT_EQ(mode_.m_dragType, 0) << "the drag ends";
    const auto chat = TakeChat();
    if (c.chat)
      EXPECT_EQ(chat, (std::vector<std::pair<std::string, uint32_t>>{{GetMsgStr(c.chat), 0xFF}}));
    else
      EXPECT_TRUE(chat.empty());
  }
}

TEST_F(AuctionWndTest, SelectionIsKeptByAuctionIdAcrossANewList) {
  Command(247);
  SetList({Record(10), Record(11), Record(12)}, 1);
  wnd_->SendMsg(nullptr, UM_BTNEX_CLICK, 249, 11, 0, 0);
  // Auction 11 is the second entry, hence row index 1.
  EXPECT_EQ(wnd_->m_selRow, 1);
  // The same auction now stands last; a selection kept by row would point to auction 13 instead.
  SetList({Record(12), Record(13), Record(14), Record(11)}, 1);
  AuctionRecord r;
  ASSERT_TRUE(wnd_->SelectedRecord(&r));
  EXPECT_EQ(r.auctionId, 11u);
  EXPECT_EQ(wnd_->m_selRow, 3);
  g_session.m_auctionValueA = 2;
  requests_.sent.clear();
  Command(ID_CANCEL);
  // Two requests, in this order: the cancellation of auction 11 (0B 00 00 00), then a new search
  // with 2 in its kind field, starting at page 1.
  ASSERT_EQ(requests_.sent.size(), 2u);
  EXPECT_EQ(qftest::MatchBytes(requests_.sent[0], "4E 02 0B 00 00 00"), "");
  EXPECT_EQ(qftest::MatchBytes(requests_.sent[1], "51 02 02 00 ??*28 01 00"), "");
  // Auction 11 is missing from this list, so the selection lapses and a further Cancel has nothing
  // to send.
  SetList({Record(12)}, 1);
  EXPECT_FALSE(wnd_->SelectedRecord(&r)) << "gone with the list";
  requests_.sent.clear();
  Command(ID_CANCEL);
  EXPECT_TRUE(requests_.sent.empty());
}

TEST_F(AuctionWndTest, SearchesByNameAndNumber) {
  const std::string name = "\xB0\xA1\xB0\xA1\xB0\xA1";  // three double-byte characters
  wnd_->m_searchEdit->SetText(name.c_str());
  SetList({Record(1)}, 0);
  requests_.sent.clear();
  Command(255);
  // The old rows go as soon as the search is sent, and m_searching stays 1 until a refresh brings
  // the answer.
  EXPECT_TRUE(g_session.m_auctionList.empty());
  EXPECT_EQ(wnd_->m_searching, 1);
  // The search is 34 bytes: the id, a 16-bit kind (4 for a name), a 32-bit number left at zero, 24
  // bytes of text and a 16-bit page. The name takes 6 text bytes and zeros fill the other 18.
  qftest::ExpectOneRequest(requests_, "51 02 04 00 00*4 B0 A1 B0 A1 B0 A1 00*18 01 00", "search");
  // The answer's count of 3 pages leaves room for the next-page button that is used below.
  SetList({Record(1)}, 3);
  EXPECT_EQ(wnd_->m_searching, 0);
  wnd_->SendMsg(nullptr, UM_BTNEX_CLICK, 251, 0, 0, 0);
  qftest::ExpectOneRequest(requests_, "51 02 04 00 00*4 B0 A1 B0 A1 B0 A1 00*18 02 00",
                           "the next page repeats the whole text");
  wnd_->SendMsg(nullptr, UM_BTNEX_CLICK, 250, 0, 0, 0);
  qftest::ExpectOneRequest(requests_, "51 02 04 00 00*4 B0 A1 B0 A1 B0 A1 00*18 01 00", "back");
  // Going back from page 1 sends the search again but holds the page at 1 instead of asking for
  // page 0.
  wnd_->SendMsg(nullptr, UM_BTNEX_CLICK, 250, 0, 0, 0);
  qftest::ExpectOneRequest(requests_, "51 02 04 00 00*4 B0 A1 B0 A1 B0 A1 00*18 01 00",
                           "not below page 1");

  wnd_->m_searchEdit->SetText("");
  Command(255);
  qftest::ExpectOneRequest(requests_, "", "an empty name sends nothing");
  // The second radio button switches from name to number, which changes the kind field from 4 to 5
  // and sends the typed value in the number field.
  Command(ID_RADIOBUTTON, wnd_->m_byRadio[1]);
  EXPECT_EQ(wnd_->m_byIndex, 1);
  EXPECT_EQ(wnd_->m_byRadio[1]->m_state, 1);
  EXPECT_EQ(wnd_->m_byRadio[0]->m_state, 0);
  // 12345 is 0x3039, sent as 39 30 00 00. 99999999999 does not fit in 32 bits and is held at
  // 0x7FFFFFFF instead of wrapping. The text field is not compared here.
  for (auto [typed, pattern] : {std::pair{"12345", "51 02 05 00 39 30 00 00 ??*24 01 00"},
                                std::pair{"99999999999", "51 02 05 00 FF FF FF 7F ??*24 01 00"}}) {
    wnd_->m_searchEdit->SetText(typed);
    Command(255);
    qftest::ExpectOneRequest(requests_, pattern, typed);
  }
  // A kind button searches that kind from page 1.
  Command(ID_RADIOBUTTON, wnd_->m_kindRadio[2]);
  qftest::ExpectOneRequest(requests_, "51 02 02 00 ??*28 01 00", "kind 2");
  EXPECT_EQ(wnd_->m_kindIndex, 2);
  EXPECT_EQ(wnd_->m_kindRadio[2]->m_state, 1);
  EXPECT_EQ(wnd_->m_kindRadio[0]->m_state, 0);
  // The count of the previous search no longer applies, so it is 0 until the new list arrives.
  EXPECT_EQ(wnd_->m_pageCount, 0);
}

TEST_F(AuctionWndTest, MessageBoxKinds) {
  // Kinds 0 and 3 send the typed number: 12,500 is 0x30D4, blank counts as 0, and too large a
  // number is held at 999,999,999. Kind 1 ignores the typed 5 and sends the 200 given with the
  // item (C8). Kind 2 sends just the auction id.
  struct Case {
    int32_t kind;
    const char* typed;
    std::string request;
    const char* shown;
  } cases[] = {
      {0, "12,500", "4F 02 07 00 00 00 D4 30 00 00", "12,500"},
      {3, "", "4F 02 07 00 00 00 00 00 00 00", "0"},
      {0, "99999999999", "4F 02 07 00 00 00 FF C9 9A 3B", "999,999,999"},
      {1, "5", "4F 02 07 00 00 00 C8 00 00 00", "5"},
      {2, "5", "5D 02 07 00 00 00", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* box = static_cast<UIAuctionMsgWnd*>(windowMgr.MakeWindow(WID_AUCTIONMSGWND));
    box->SendMsg(nullptr, UM_AUCTIONMSG_SETKIND, c.kind, 0, 0, 0);
    box->SendMsg(nullptr, UM_AUCTIONMSG_SETITEM, 7, reinterpret_cast<intptr_t>("Sword"), 200, 0);
    box->OnDraw();
    EXPECT_EQ(Shown(box->m_valueEdit), c.kind == 0 || c.kind == 3);
    // The text is set even when the box is hidden, which shows that a hidden entry does not reach
    // the request for kinds 1 and 2.
    box->m_valueEdit->SetText(c.typed);
    requests_.sent.clear();
    box->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    qftest::ExpectOneRequest(requests_, c.request, std::to_string(c.kind));
    // The command has already closed the box, but its object remains until ProcessInput below, so
    // the edit can still be read.
    EXPECT_STREQ(box->m_valueEdit->GetText(), c.shown);
    EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONMSGWND), nullptr);
    windowMgr.ProcessInput();  // runs the deletion
  }
  // The kept name is cut on a character boundary.
  const int32_t savedCodePage = g_codePage;
  // The cut has to know double-byte characters, so the code page is set to 949, where B0 A1 is one
  // character. The 28-byte name must come back as 26 letters, without a lone B0 at the end.
  g_codePage = 949;
  std::string longName(26, 'a');
  longName += "\xB0\xA1";
  EXPECT_EQ(auctionmsg::KeptName(longName.c_str()), std::string(26, 'a'));
  EXPECT_EQ(auctionmsg::KeptName(nullptr), "");
  g_codePage = savedCodePage;
}

TEST_F(AuctionWndTest, MenuPlaceAndChoice) {
  SetList({Record(7, 300, 900), Record(8, 400, 1000)}, 1);
  // At the origin, the menu's position below equals its offset inside the auction window.
  wnd_->Move(0, 0);
  wnd_->SendMsg(nullptr, UM_BTNEX_RCLICK, 249, 8, 0, 0);
  auto* menu = static_cast<UIAuctionMenuWnd*>(windowMgr.WindowOf(WID_AUCTIONMENUWND));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_w, 58);
  EXPECT_EQ(menu->m_h, 43);
  EXPECT_EQ(menu->m_x, 140);
  EXPECT_EQ(menu->m_y, 40 + 72);
  // The second entry (buy now) opens the box at the buy-now price.
  menu->m_menu->OnLBtnUp(20, 30);
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONMENUWND), nullptr);
  auto* box = static_cast<UIAuctionMsgWnd*>(windowMgr.WindowOf(WID_AUCTIONMSGWND));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_kind, 1);
  EXPECT_EQ(box->m_auctionId, 8);
  // 1000 is the buy-now price of auction 8, the row that was clicked, and not the 900 of the first
  // row.
  EXPECT_EQ(box->m_value, 1000);

  // Kept on the screen.
  wnd_->SendMsg(nullptr, UM_BTNEX_RCLICK, 249, 7, 0, 0);
  menu = static_cast<UIAuctionMenuWnd*>(windowMgr.WindowOf(WID_AUCTIONMENUWND));
  ASSERT_NE(menu, nullptr);
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  // Pulled in to 10 pixels from the edge; the frame's snap to the screen edge may then close
  // that gap.
  menu->Move(sw - 20, 10);
  EXPECT_GE(menu->m_x, sw - 58 - 10);
  EXPECT_LE(menu->m_x + menu->m_w, sw);
  menu->Move(10, sh - 5);
  EXPECT_GE(menu->m_y, sh - 43 - 10);
  EXPECT_LE(menu->m_y + menu->m_h, sh);
  // Away from the edges the position must not be adjusted, which rules out a correction applied on
  // every move.
  menu->Move(200, 150);
  EXPECT_EQ(menu->m_x, 200) << "inside the screen it stays where it is put";
  menu->m_menu->OnLBtnUp(20, 5);
  box = static_cast<UIAuctionMsgWnd*>(windowMgr.WindowOf(WID_AUCTIONMSGWND));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_kind, 0);
  EXPECT_EQ(box->m_value, 300);
  // A right click on a row of another page does nothing but in browse mode.
  Command(247);
  // Removed first, so a menu found after the click could only have been opened by that click.
  windowMgr.DeleteWindow(WID_AUCTIONMENUWND);
  wnd_->SendMsg(nullptr, UM_BTNEX_RCLICK, 249, 7, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONMENUWND), nullptr);
}

// Closing the auction window leaves its menu; a choice then reaches no window and only closes it.
TEST_F(AuctionWndTest, AMenuLeftByItsWindowClosesWithoutAnAnswer) {
  SetList({Record(7, 300, 900)}, 1);
  wnd_->SendMsg(nullptr, UM_BTNEX_RCLICK, 249, 7, 0, 0);
  ASSERT_NE(windowMgr.WindowOf(WID_AUCTIONMENUWND), nullptr);
  windowMgr.DeleteWindow(WID_AUCTIONWND);
  // The auction window's object must be gone before the choice is made, since the point is that
  // the menu does not depend on it.
  windowMgr.ProcessInput();  // runs the deletion
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONWND), nullptr);
  auto* menu = static_cast<UIAuctionMenuWnd*>(windowMgr.WindowOf(WID_AUCTIONMENUWND));
  ASSERT_NE(menu, nullptr) << "the manager deletes the auction window alone";
  menu->m_menu->OnLBtnUp(20, 30);
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONMENUWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONMSGWND), nullptr);
}

// The demo's menu picture names both entries (a blank box told the player nothing).
TEST_F(AuctionWndTest, TheMenuPictureNamesBothEntries) {
  std::vector<datakit::SampleFile> files;
  datakit::SkinWriter::AddAuctionPictures(&files);
  // The pictures are written to the test's folder before the menu is opened, and g_readFolder lets
  // the loader find them there.
  for (const datakit::SampleFile& f : files) root_.Write(f.name, f.bytes);
  g_readFolder = true;
  SetList({Record(7, 300, 900)}, 1);
  wnd_->SendMsg(nullptr, UM_BTNEX_RCLICK, 249, 7, 0, 0);
  auto* menu = static_cast<UIAuctionMenuWnd*>(windowMgr.WindowOf(WID_AUCTIONMENUWND));
  ASSERT_NE(menu, nullptr);
  menu->m_menu->OnDraw();
  // The pixels can be read directly because the menu draws on a memory bitmap; the cast relies on
  // that surface class.
  auto* surface = static_cast<CDibDrawSurface*>(menu->m_menu->m_surface);
  ASSERT_NE(surface, nullptr);
  // Dark writing in each 20-pixel entry, away from the frame lines.
  for (int entry = 0; entry < 2; ++entry) {
    int ink = 0;
    // Three pixels are left out at the top and bottom of an entry, giving rows 4 to 17 for the
    // first and 24 to 37 for the second.
    for (int y = 1 + 20 * entry + 3; y < 1 + 20 * entry + 17; ++y)
      for (int x = 4; x < 52; ++x) {
        const uint32_t p = surface->GetBits()[size_t(y) * surface->GetWidth() + size_t(x)];
        // A pixel counts as writing when its three colour bytes are all below 0x60, so the order
        // of the channels does not matter.
        if ((p & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 && (p >> 16 & 0xFF) < 0x60) ++ink;
      }
    // More than 10 of the 672 sampled pixels must be dark: enough to reject a blank entry without
    // fixing the letter shapes.
    EXPECT_GT(ink, 10) << "entry " << entry;
  }
  // The switch is global, so it is set back for the tests that follow.
  g_readFolder = false;
}

TEST_F(AuctionWndTest, FinishOpensTheEndBoxAtTheCurrentPrice) {
  Command(247);
  SetList({Record(21, 4500, 9000)}, 1);
  // Finish works on the selected auction, so the row has to be clicked before command 253.
  wnd_->SendMsg(nullptr, UM_BTNEX_CLICK, 249, 21, 0, 0);
  Command(253);
  auto* box = static_cast<UIAuctionMsgWnd*>(windowMgr.WindowOf(WID_AUCTIONMSGWND));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_kind, 2);
  // The end box takes the current price of 4500 and not the buy-now price of 9000.
  EXPECT_EQ(box->m_value, 4500);
  EXPECT_EQ(box->m_auctionId, 21);
}

}  // namespace
