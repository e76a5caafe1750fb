// The item information windows: the toggle rule, the height with and without card slots, the
// saved place, the card slots' tool tip and carded window, the book buttons, the rental line and
// the pet lines of an egg.
#include <gtest/gtest.h>

#include <ctime>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_sprite_button.h"
#include "windows/misc/info_windows_fixture.h"
#include "windows/misc/ui_book_wnd.h"
#include "windows/misc/ui_item_collection_wnd.h"

namespace misctest {
namespace {

// SetUp gives kSword two slots, kFiveSlots five and kBook none; kCardA and kCardB are installed as
// cards, and kBook is the one id listed among the books.
constexpr int32_t kSword = 1101, kBook = 7001, kCardA = 4001, kCardB = 4002, kFiveSlots = 1102;

// The item's name is its id in decimal, so 4001 becomes "4001". No inventory index is set here;
// tests that need a carried item set one and add the item to g_session themselves.
ItemInfo Item(int32_t id, std::array<int32_t, 4> cards = {}, int32_t refine = 0,
              uint8_t identified = 1) {
  ItemInfo item;
  item.SetItemName(id);
  item.m_itemType = 4;
  item.m_cards = cards;
  item.m_refiningLevel = refine;
  item.m_isIdentified = identified;
  return item;
}

// Show is the way into the window for most tests: it makes the window, sends it the item, lets a
// pending close happen and then looks the window up by its id. The texts and cards come from the
// tables installed in SetUp, while the list of books and the inventory are globals that the window
// consults as well.
class ItemCollectionWndTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    tables.AddItem(kSword, {"Sword", "sword", {"A plain blade.", "Weight : 50"}, 2});
    tables.AddItem(kFiveSlots, {"Odd", "odd", {}, 5});
    tables.AddItem(kBook, {"Tale", "book", {"A story."}, 0});
    tables.AddCard(kCardA, "Hornet Card", "hornet");
    tables.AddCard(kCardB, "Fabre Card", "fabre");
    // Indexing the map creates an empty entry, and its presence alone makes the id a book.
    g_itemDb.m_books[kBook];
  }
  // g_itemDb is global, so the book entry has to go before the next test.
  void TearDown() override {
    g_itemDb.m_books.clear();
    InfoWindowTest::TearDown();
  }
  // With refresh 0, showing the same item again closes the window and the result is null; with
  // refresh 1 the window stays and is filled anew. The item travels by address. The pass before
  // the lookup matters because a closed window can still be found until then.
  UIItemCollectionWnd* Show(const ItemInfo& item, intptr_t refresh = 0,
                            int id = WID_ITEMCOLLECTIONWND) {
    if (UIWindow* w = windowMgr.MakeWindow(id))
      w->SendMsg(nullptr, UM_SHOW_ITEMINFO, reinterpret_cast<intptr_t>(&item), refresh, 0, 0);
    NextInputPass();
    return Window<UIItemCollectionWnd>(id);
  }
  // Works only while the window is open, as the result of the lookup is used unchecked.
  std::vector<std::string> Lines(int id = WID_ITEMCOLLECTIONWND) const {
    return Window<UIItemCollectionWnd>(id)->m_descList->m_items;
  }
};

// The steps run on one window and each depends on the state the step before left, so their order
// is part of the test. Refine level and cards count towards being the same item, not just the id.
TEST_F(ItemCollectionWndTest, SameItemClosesOtherRefineOrCardsReplaces) {
  struct Step {
    ItemInfo item;
    intptr_t refresh;
    // When this is false the step's refine value is not looked at, since there is no window to
    // ask.
    bool open;
    int32_t refine;
  };
  const Step steps[] = {
      {Item(kSword), 0, true, 0},
      {Item(kSword), 0, false, 0},                       // the same item again closes
      {Item(kSword), 0, true, 0},                        // and opens anew
      {Item(kSword, {}, 3), 0, true, 3},                 // another refine replaces
      {Item(kSword, {kCardA, 0, 0, 0}, 3), 0, true, 3},  // other cards replace
      {Item(kSword, {kCardA, 0, 0, 0}, 3), 1, true, 3},  // a refresh never closes
      {Item(kSword, {kCardA, 0, 0, 0}, 3), 1, true, 3},
      {Item(kSword, {kCardA, 0, 0, 0}, 3), 0, false, 3},
  };
  int n = 0;
  for (const Step& s : steps) {
    UIItemCollectionWnd* w = Show(s.item, s.refresh);
    // This stops the test at the first wrong step, because all later ones would start from the
    // wrong state.
    ASSERT_EQ(w != nullptr, s.open) << "step " << n;
    if (w) {
      EXPECT_EQ(w->m_item.m_refiningLevel, s.refine) << "step " << n;
      EXPECT_EQ(w->m_item.m_cards, s.item.m_cards) << "step " << n;
    }
    ++n;
  }
}

// Height and slot count are two separate answers. Room for the slots adds 29 pixels, 149 against
// 120, but the unidentified sword stays at 120 although it counts two slots, and the made item
// gets 149 although it counts none.
TEST_F(ItemCollectionWndTest, HeightShowsSlotsOnlyForAnIdentifiedUnforgedSlottedItem) {
  struct Case {
    const char* what;
    ItemInfo item;
    int height;
    int slotsDrawn;
  };
  const Case cases[] = {
      {"two slots", Item(kSword, {kCardA, 0, 0, 0}), 149, 2},
      {"forged", Item(kSword, {255, 0, 0, 0}), 120, 0},
      {"unidentified", Item(kSword, {}, 0, 0), 120, 2},
      {"no slots", Item(kBook), 120, 0},
      {"made item: first word no card", Item(kSword, {254, 0, 0, 0}), 149, 0},
      {"five slots clamp to four", Item(kFiveSlots), 149, 4},
  };
  for (const Case& c : cases) {
    // The refresh keeps one window open through all the cases, so its height must also shrink
    // again when a case without slots follows one with them.
    UIItemCollectionWnd* w = Show(c.item, 1);
    ASSERT_NE(w, nullptr) << c.what;
    EXPECT_EQ(w->m_h, c.height) << c.what;
    EXPECT_EQ(w->m_w, 280) << c.what;
    EXPECT_EQ(w->ShownSlotCount(), c.slotsDrawn) << c.what;
    w->OnDraw();  // draws with no pictures present
  }
}

TEST_F(ItemCollectionWndTest, OnlyAPlaceSavedWithoutTheSlotsIsKept) {
  // A wide screen: the default's y follows the screen's width (126 x 1280 / 640), not its height.
  windowMgr.SetScreenSize(1280, 720);
  struct Case {
    WndInfo saved;
    int x, y;
  };
  const Case cases[] = {
      {{40, 50, 280, 149}, 280 + 320, 252},  // saved while the slots showed: default place
      {{40, 50, 280, 120}, 40, 50},
      {{40, 50, 280, 121}, 280 + 320, 252},    // other height: default place
      {{1100, 50, 280, 120}, 280 + 320, 252},  // off-screen
  };
  for (const Case& c : cases) {
    // The record has to be in place before MakeWindow, because the window takes its position when
    // it is made. The fourth one fails on its right edge: 1100 + 280 = 1380 lies beyond the 1280
    // of the screen.
    windowMgr.ITEMCOLLECTIONWNDINFO = c.saved;
    UIWindow* w = windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(c.x, c.y)) << c.saved.h;
    // Deleting the window and running a pass makes the next round build a new one, which reads the
    // next record.
    windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
    NextInputPass();
  }
  // Window 82 has its own record and default.
  windowMgr.COMBINEDCARDITEMCOLLECTIONWNDINFO = WndInfo{-5, 0, 280, 120};
  UIWindow* card = windowMgr.MakeWindow(WID_COMBINEDCARDITEMCOLLECTIONWND);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(std::make_pair(card->m_x, card->m_y), std::make_pair(600, 278 * 1280 / 640));

  // Storing writes the current place and size back.
  UIItemCollectionWnd* w = Show(Item(kSword, {kCardA, 0, 0, 0}), 1);
  w->Move(12, 34);
  // The card makes the window 149 high and that height is stored as it is. A window made later
  // from this record would go to the default place, as in the first case above.
  w->StoreWndInfo();
  EXPECT_EQ(
      std::vector<int>({windowMgr.ITEMCOLLECTIONWNDINFO.x, windowMgr.ITEMCOLLECTIONWNDINFO.y,
                        windowMgr.ITEMCOLLECTIONWNDINFO.w, windowMgr.ITEMCOLLECTIONWNDINFO.h}),
      std::vector<int>({12, 34, 280, 149}));
}

TEST_F(ItemCollectionWndTest, FilledSlotAnswersHoverAndRightPressEmptySlotNeither) {
  UIItemCollectionWnd* w = Show(Item(kSword, {kCardA, 0, 0, 0}), 1);
  ASSERT_NE(w, nullptr);
  // Ten pixels above the lower edge lies inside the slot row, while 26 pixels above it, tested
  // below, is already outside.
  const int slotY = w->m_h - 10;
  // An empty slot answers -1 just like a point outside the row, so hovering and right presses need
  // no check of their own for it.
  EXPECT_EQ(w->SlotAt(10, slotY), 0);
  EXPECT_EQ(w->SlotAt(35, slotY), -1);  // slot 1 is empty
  EXPECT_EQ(w->SlotAt(10, w->m_h - 26), -1);

  w->OnMouseHover(35, slotY);
  EXPECT_TRUE(balloons.empty());
  w->OnRBtnDown(35, slotY);
  EXPECT_FALSE(Open(WID_COMBINEDCARDITEMCOLLECTIONWND));

  w->OnMouseHover(10, slotY);
  // A count of one also shows that the hover over the empty slot added nothing.
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(balloons[0], "Hornet Card");
  w->OnRBtnDown(10, slotY);
  auto* card = Window<UIItemCollectionWnd>(WID_COMBINEDCARDITEMCOLLECTIONWND);
  ASSERT_NE(card, nullptr);
  // The slot holds only the card's id, so the item for the second window is made up from it: the
  // name is the id as text and the type is 6.
  EXPECT_EQ(card->m_item.m_itemName, "4001");
  EXPECT_EQ(card->m_item.m_itemType, 6);
  // Both windows are of one class, and this id tells each which of the two its close button has to
  // close.
  EXPECT_EQ(card->m_ownWndId, WID_COMBINEDCARDITEMCOLLECTIONWND);
  // Both stay open side by side; the card's close button closes only its own window.
  card->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kIdClose, 0, 0, 0);
  NextInputPass();
  EXPECT_FALSE(Open(WID_COMBINEDCARDITEMCOLLECTIONWND));
  EXPECT_TRUE(Open(WID_ITEMCOLLECTIONWND));
}

TEST_F(ItemCollectionWndTest, ViewButtonShowsForCardsAndOpensTheIllustration) {
  UIItemCollectionWnd* w = Show(Item(kSword), 1);
  // The button is not removed for other items but moved above the window's upper edge; a card
  // brings it back to y 6.
  EXPECT_LT(w->m_viewButton->m_y, 0);
  w = Show(Item(kCardA), 1);
  EXPECT_EQ(w->m_viewButton->m_y, 6);
  w->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kIdView, 0, 0, 0);
  EXPECT_TRUE(Open(WID_CARDILLUSTWND));
}

TEST_F(ItemCollectionWndTest, ReadButtonsOnlyForACarriedBook) {
  // Not carried: out of sight from the start.
  UIItemCollectionWnd* w = Show(Item(kBook), 1);
  for (UISpriteButton* b : w->m_readButtons) EXPECT_LT(b->m_y, 0);
  // Zero means that no button animation is running.
  EXPECT_EQ(w->m_readAnimTime, 0u);

  ItemInfo carried = Item(kBook);
  carried.m_itemIndex = 5;
  carried.m_num = 1;
  // The item passed to Show is built the same way before and after this call, so it is the
  // inventory entry that brings the buttons into view.
  g_session.AddInventoryItem(carried);
  w = Show(Item(kBook), 1);
  for (UISpriteButton* b : w->m_readButtons) EXPECT_EQ(b->m_y, 6);
  // Of the read buttons, the one at index 1 is checked for animation, and a time other than 0 goes
  // with it.
  EXPECT_EQ(w->m_readButtons[1]->m_animate, 1);
  EXPECT_NE(w->m_readAnimTime, 0u);

  // Another carried item that is no book takes them away again.
  ItemInfo sword = Item(kSword);
  sword.m_itemIndex = 6;
  sword.m_num = 1;
  // The sword is carried as well, so what hides the buttons now is that it is no book.
  g_session.AddInventoryItem(sword);
  w = Show(Item(kSword), 1);
  for (UISpriteButton* b : w->m_readButtons) EXPECT_LT(b->m_y, 0);
  EXPECT_EQ(w->m_readAnimTime, 0u);
}

TEST_F(ItemCollectionWndTest, ReadingAPresentBookOpensTheReaderAMissingOneSaysSoInRed) {
  UIItemCollectionWnd* w = Show(Item(kBook), 1);
  // The button's command is sent directly, without the button being in sight, so this book need
  // not be carried.
  w->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kIdRead, 0, 0, 0);
  EXPECT_FALSE(Open(WID_BOOKWND));
  ASSERT_EQ(InfoChatLines().size(), 1u);
  EXPECT_EQ(InfoChatLines()[0].first, "There is no such book.");
  EXPECT_EQ(InfoChatLines()[0].second, 0x0000FFu);

  // The file appears while the window is open and the same command now succeeds, so the earlier
  // failure is not remembered.
  data.Write("book/7001.txt", "first line\r\nsecond line");
  w->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kIdRead, 0, 0, 0);
  auto* book = Window<UIBookWnd>(WID_BOOKWND);
  ASSERT_NE(book, nullptr);
  // The last line counts although no line end follows it.
  EXPECT_EQ(book->m_lineCount, 2);
  EXPECT_EQ(InfoChatLines().size(), 1u);

  // The file name is built from the id's number alone.
  EXPECT_EQ(UIItemCollectionWnd::BookFileName("7001"), "book\\7001.txt");
  // Each of these is empty or holds something other than a digit, and the answer is then an empty
  // name instead of a path.
  for (const char* bad : {"", "..\\7001", "7001.txt", "-1", "7001 "})
    EXPECT_EQ(UIItemCollectionWnd::BookFileName(bad), "") << bad;
}

TEST_F(ItemCollectionWndTest, RentedItemShowsItsEndFirst) {
  ItemInfo item = Item(kSword);
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so month 4 is May and prints as 05.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 3;
  local.tm_hour = 14;
  local.tm_min = 5;
  // With -1 mktime works out by itself whether daylight saving applies; a fixed value could shift
  // the expected hour.
  local.tm_isdst = -1;
  item.m_expireTime = uint32_t(std::mktime(&local));
  // The texts nest: 1260 turns the time into "05-03 14:05%n", and 1255 puts that in place of its
  // %s between the colour codes.
  qftest::LoadNumberedMsgTable(data, {{1260, "%m-%d %H:%M%n"}, {1255, "^ff0000End: %s^000000"}},
                               SERVICE_AMERICA);
  ASSERT_NE(Show(item, 1), nullptr);
  const std::vector<std::string> lines = Lines();
  // One line for the rental's end comes before the sword's two description lines.
  ASSERT_EQ(lines.size(), 3u);
  // A conversion the pattern is not meant to hold stays literal.
  EXPECT_EQ(lines[0], "^ff0000End: 05-03 14:05%n^000000");
  EXPECT_EQ(lines[1], "A plain blade.");
}

// The egg's lines are the service's own: Korean on the Korean service, English elsewhere (never
// code page 949 bytes in a Latin font).
TEST_F(ItemCollectionWndTest, PetLinesOfAnEgg) {
  // The service type is global and decides the language of the pet lines, so it is put back after
  // the loop.
  const int32_t saved = g_clientInfo.m_serviceType;
  const struct {
    int32_t service;
    std::string unrenamed, level, accessory;
  } cases[] = {
      {SERVICE_KOREA, Korean("이름 변경되지않음"), Korean("레벨 : "), Korean("악세사리 : 장착됨")},
      {SERVICE_AMERICA, "Not renamed", "Level : ", "Accessory : worn"},
  };
  UIItemCollectionWnd* w = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    g_clientInfo.m_serviceType = c.service;
    w = Show(Item(kSword), 1);
    PetEggInfo pet;
    pet.level = 5;
    pet.hunger = 80;
    pet.intimacy = 500;
    pet.accessory = 1;
    // Thirty characters go in and 24 come out in the first line.
    pet.name = std::string(30, 'N');  // longer than the record keeps
    w->SendMsg(nullptr, UM_SHOW_PET_INFO, reinterpret_cast<intptr_t>(&pet), 0, 0, 0);
    const std::vector<std::string> lines = Lines();
    // Six pet lines stand before the sword's two description lines, which is why the description
    // starts at index 6.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::string(24, 'N'));
    EXPECT_EQ(lines[1], c.unrenamed);
    EXPECT_EQ(lines[2], c.level + "5");
    EXPECT_EQ(lines[5], c.accessory);
    EXPECT_EQ(lines[6], "A plain blade.");
  }
  g_clientInfo.m_serviceType = saved;
  // A new item forgets the pet.
  w = Show(Item(kBook), 1);
  // A null record adds no pet lines, so the book's single line is all that is left.
  w->SendMsg(nullptr, UM_SHOW_PET_INFO, 0, 0, 0, 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"A story."});
}

}  // namespace
}  // namespace misctest
