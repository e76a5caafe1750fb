// The session's item lists: merging and removal by key, inventory updates and halves, the shop
// carts, equipping and unequipping, the trade offers, price texts and granted skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "session_fixture.h"

namespace {

using SessionItemsTest = SessionTest;

// Drives the Session's item lists through their life: inventory, shop carts, storage, equipment,
// trade offers and granted skills. Lists share the ItemInfo record but differ in the key they
// merge by, the inventory using the item index and the purchase cart the item id. Several
// operations move or check items across lists, so the inventory usually has to be filled first.
// Lookups that find nothing return a blank record instead of failing. Window refreshes and chat
// lines are checked through the recording services.
TEST_F(SessionItemsTest, InventoryMergesByIndexAndRefreshes) {
  EXPECT_TRUE(session->AddInventoryItem(MakeItem(2, 501, 3)));
  EXPECT_FALSE(session->AddInventoryItem(MakeItem(2, 501, 4)));
  EXPECT_EQ(session->GetInventoryItem(2).m_num, 7);
  EXPECT_TRUE(session->HasInventoryItem(2));
  EXPECT_FALSE(session->HasInventoryItem(3));
  EXPECT_EQ(session->GetInventoryItem(3).m_itemName, "");
  EXPECT_EQ(session->GetInventoryItemById(501).m_itemIndex, 2);
  EXPECT_EQ(session->GetInventoryItemAt(1).m_num, 0);
  EXPECT_EQ(services.itemRefreshes, 2);
}

// An update carries the new state, not a difference: 3 held and 9 sent gives 9, not 12. A count of
// 0 for a held index removes the item.
TEST_F(SessionItemsTest, UpdateReplacesRemovesOrAppends) {
  session->AddInventoryItem(MakeItem(2, 501, 3));
  ItemInfo changed = MakeItem(2, 502, 9);
  session->UpdateInventoryItem(changed);
  EXPECT_EQ(session->GetInventoryItem(2).m_itemName, "502");
  EXPECT_EQ(session->GetInventoryItem(2).m_num, 9);
  session->UpdateInventoryItem(MakeItem(2, 502, 0));
  EXPECT_FALSE(session->HasInventoryItem(2));
  session->UpdateInventoryItem(MakeItem(5, 503, 0));  // unknown index with count 0: appended
  EXPECT_TRUE(session->HasInventoryItem(5));
  EXPECT_EQ(session->GetInventoryItem(5).m_num, 0);
}

TEST_F(SessionItemsTest, DecItemLowersOrRemoves) {
  struct Case {
    int32_t count;
    int32_t left;  // -1: removed
  } cases[] = {{1, 4}, {5, -1}, {6, -1}};
  // From 5 held, taking 1 leaves 4, while taking 5 or 6 removes the row, so the count never
  // reaches zero or below. The inventory is refilled for each case because the previous one
  // changed it.
  for (Case c : cases) {
    session->ClearInventory();
    session->AddInventoryItem(MakeItem(2, 501, 5));
    session->DecItem(2, c.count);
    if (c.left < 0) {
      EXPECT_FALSE(session->HasInventoryItem(2)) << c.count;
    } else {
      EXPECT_EQ(session->GetInventoryItem(2).m_num, c.left);
    }
  }
  // The loop has already caused refreshes, so the count is taken here. An unknown index changes no
  // item but still refreshes the windows once.
  const int before = services.itemRefreshes;
  session->DecItem(99, 1);
  EXPECT_EQ(services.itemRefreshes, before + 1);
}

TEST_F(SessionItemsTest, EquipmentAndPlainHalvesReplaceOnlyThemselves) {
  session->AddInventoryItem(MakeItem(1, 501, 5, 0));
  session->AddInventoryItem(MakeItem(2, 1201, 1, 5));
  session->AddInventoryItem(MakeItem(3, 9001, 1, 19));  // type 19 counts as plain here
  // Only the item of type 5 goes; types 0 and 19 belong to the other half. After the item is put
  // back, the opposite call must leave it alone.
  session->RemoveEquipItems();
  EXPECT_TRUE(session->HasInventoryItem(1));
  EXPECT_FALSE(session->HasInventoryItem(2));
  EXPECT_TRUE(session->HasInventoryItem(3));
  session->AddInventoryItem(MakeItem(2, 1201, 1, 5));
  session->RemoveNormalItems();
  EXPECT_EQ(session->GetInventoryCount(), 1);
  EXPECT_TRUE(session->HasInventoryItem(2));
}

TEST_F(SessionItemsTest, PurchaseCartMergesByItemId) {
  session->AddPurchaseItem(MakeItem(10, 501, 2));
  // The index differs from the first row, 11 against 10, but the item id is the same, so the
  // counts join to 2 + 3 = 5 in one row.
  session->AddPurchaseItem(MakeItem(11, 501, 3));
  ASSERT_EQ(session->GetPurchaseCount(), 1);
  EXPECT_EQ(session->GetPurchaseItemNum("501"), 5);
  // Totals are built from the discount price, set here directly on the merged row: 5 x 40 + 7 =
  // 207.
  session->m_purchaseList.front().m_discountPrice = 40;
  session->AddPurchaseItem(MakeItem(12, 502, 1));
  session->m_purchaseList.back().m_discountPrice = 7;
  EXPECT_EQ(session->GetPurchaseTotal(), 5 * 40 + 7);
  // Removal also goes by item id, since index 0 matches neither row. Taking all 5 drops the row
  // and leaves only item 502.
  EXPECT_TRUE(session->RemovePurchaseItem(MakeItem(0, 501, 5)));
  EXPECT_EQ(session->GetPurchaseCount(), 1);
}

// Carts that pass 32 bits: the totals never wrap to a negative amount, and the purchase checks
// refuse what no balance or request can hold.
TEST_F(SessionItemsTest, CartTotalsAreExactOrCappedAndTheChecksRefuseTheCap) {
  const int32_t kMax = Session::kMaxItemTotal;
  struct Line {
    int32_t itemId, count, price;
  };
  // 3 x 1,000,000,000 and 30000 x 100000 both pass the limit and are cut to it. 2,000,000,000 +
  // 147,483,647 and 21474 x 100000 + 83647 reach it exactly, and one more is capped to the same
  // number. So a returned kMax alone doesn't tell an exact total from a capped one.
  struct Case {
    std::vector<Line> cart;
    int32_t total;
  } cases[] = {
      {{{501, 3, 1000000000}}, kMax},
      {{{501, 30000, 100000}}, kMax},
      {{{501, 1, kMax}}, kMax},
      {{{501, 2, 1000000000}, {502, 1, 147483647}}, kMax},
      {{{501, 2, 1000000000}, {502, 1, 147483648}}, kMax},
      {{{501, 21474, 100000}, {502, 1, 83647}}, kMax},
      {{{501, 30000, 1000}}, 30000000},
  };
  for (const Case& c : cases) {
    // Both carts are emptied because they would otherwise merge with rows of the previous case.
    session->ClearPurchaseItems();
    session->ClearVendingLists();
    // The index rises per line, so the rows stay apart in a list that goes by index as well as in
    // one that goes by item id.
    int32_t index = 1;
    for (const Line& l : c.cart) {
      ItemInfo item = MakeItem(index++, l.itemId, l.count);
      // The price must be set before the item is added, as the same record then goes into both
      // carts.
      item.m_discountPrice = l.price;
      session->AddPurchaseItem(item);
      session->AddVendingPurchaseItem(item);
    }
    EXPECT_EQ(session->GetPurchaseTotal(), c.total) << c.cart.front().count;
    EXPECT_EQ(session->GetVendingPurchaseTotal(), c.total) << c.cart.front().count;
  }

  session->ClearPurchaseItems();
  ItemInfo held = MakeItem(1, 501, 2);
  held.m_discountPrice = 1000000000;
  session->AddPurchaseItem(held);  // 2,000,000,000 in the cart
  // The balance is 64 bits wide so that it can exceed any total. With 2,000,000,000 in the cart,
  // 100 more needs a balance of 2,000,000,100, and 2,000,000,099 is refused. Four times kMax would
  // cover the 5,000,000,000 of the third row, yet it is refused because the total itself is too
  // large. Without the cart, 30 x 100000 needs just 3,000,000.
  struct Check {
    int64_t balance;
    int32_t price, count;
    bool withCart, affordable;
  } checks[] = {
      {kMax, 147483647, 1, true, true},                 // exactly the largest total
      {kMax, 147483648, 1, true, false},                // one more: refused, not wrapped
      {int64_t{kMax} * 4, 1000000000, 3, true, false},  // beyond any request, whatever the balance
      {2000000100, 100, 1, true, true},
      {2000000099, 100, 1, true, false},
      {3000000, 100000, 30, false, true},  // the cash shop ignores the cart
      {2999999, 100000, 30, false, false},
  };
  for (const Check& k : checks) {
    EXPECT_EQ(session->CanAffordPurchase(k.balance, k.price, k.count, k.withCart), k.affordable)
        << k.balance << " " << k.price << " x " << k.count;
  }
  // The last case of the first loop left its row in the vending cart, so it is cleared before the
  // known 2,000,000,000 goes in.
  session->ClearVendingLists();
  session->AddVendingPurchaseItem(held);
  EXPECT_TRUE(session->CanAffordVendingPurchase(kMax, 147483647, 1));
  EXPECT_FALSE(session->CanAffordVendingPurchase(kMax, 147483648, 1));
  // The balance would cover the 5,000,000,000, so only the limit on the total can refuse this one.
  EXPECT_FALSE(session->CanAffordVendingPurchase(int64_t{kMax} * 4, 1000000000, 3));
}

TEST_F(SessionItemsTest, SellCartNeverAsksForMoreThanTheInventoryHolds) {
  session->AddInventoryItem(MakeItem(2, 501, 5));
  session->AddSellItem(MakeItem(3, 501, 1));  // not in the inventory
  EXPECT_EQ(session->GetSellCount(), 0);
  // More than the 5 held is refused outright, not cut down to 5, so the sell list stays empty.
  session->AddSellItem(MakeItem(2, 501, 6));
  EXPECT_EQ(session->GetSellCount(), 0);
  session->AddSellItem(MakeItem(2, 501, 3));
  session->AddSellItem(MakeItem(2, 501, 3));  // 6 > 5: unchanged
  EXPECT_EQ(session->GetSellItemNum(2), 3);
  // The limit applies to the sum of the row: 3 + 2 = 5 just fits, where 3 + 3 did not.
  session->AddSellItem(MakeItem(2, 501, 2));
  EXPECT_EQ(session->GetSellItemNum(2), 5);
  EXPECT_TRUE(session->IsSellListValid());
  // Lowering the inventory to 4 does not shrink the sell row of 5. The list therefore has to be
  // validated again after the inventory changes.
  session->DecItem(2, 1);
  EXPECT_FALSE(session->IsSellListValid());
}

TEST_F(SessionItemsTest, StoreListFromShopEntries) {
  ItemInfo held = MakeItem(4, 1201, 1, 5);
  // The shop entry has no refining level set, so finding 7 in the store list later shows that it
  // was taken from the inventory item with the same index.
  held.m_refiningLevel = 7;
  held.m_itemName = "01201";
  session->AddInventoryItem(held);
  StoreItemEntry sell;
  sell.index = 4;
  sell.price = 100;
  sell.discountPrice = 90;
  sell.itemType = 5;
  sell.isIdentified = 1;
  std::strcpy(sell.itemName, "01201");
  // With true the entry stands for something the player holds and is looked up by index. The price
  // comes from the entry, and the leading zero of the name is dropped.
  session->SetStoreItemList(sell, true);
  sell.index = 99;  // not held: nothing added
  session->SetStoreItemList(sell, true);
  ASSERT_EQ(session->GetStoreItemCount(), 1);
  const ItemInfo s = session->GetStoreItemAt(0);
  EXPECT_EQ(s.m_refiningLevel, 7);
  EXPECT_EQ(s.m_price, 100);
  EXPECT_EQ(s.m_itemName, "1201");

  StoreItemEntry goods = sell;
  goods.index = -1;
  std::strcpy(goods.itemName, "0501");
  // With false no held item is needed, so index -1 is accepted and the refining level stays 0. The
  // name is still reduced, from 0501 to 501.
  session->SetStoreItemList(goods, false);
  EXPECT_EQ(session->GetStoreItemAt(1).m_itemName, "501");
  EXPECT_EQ(session->GetStoreItemAt(1).m_refiningLevel, 0);
  EXPECT_EQ(session->GetStoreItemAt(1).m_itemIndex, -1);
}

TEST_F(SessionItemsTest, StorageCartAndSaleListsRefreshTheirWindows) {
  // The recorder drops messages to closed windows, so the four involved must be open from the
  // start.
  services.open = {33, 40, 41, 42};
  EXPECT_TRUE(session->AddStorageItem(MakeItem(1, 501, 1)));
  EXPECT_FALSE(session->RemoveStorageItem(MakeItem(2, 501, 1)));
  EXPECT_TRUE(session->AddCartItem(MakeItem(1, 501, 2)));
  // The mirror is a separate copy: removing its only item leaves the cart with its one.
  session->CopyCartToMirror();
  EXPECT_EQ(session->GetShopMirrorItemNum(1), 2);
  EXPECT_TRUE(session->RemoveShopMirrorItem(MakeItem(1, 501, 2)));
  EXPECT_EQ(session->GetShopMirrorCount(), 0);
  EXPECT_EQ(session->GetCartCount(), 1);
  EXPECT_TRUE(session->AddShopSaleItem(MakeItem(1, 501, 1)));
  // The price is set by list position 0, whereas the lookup below goes by item index 1. Both price
  // fields receive the value.
  session->SetShopSalePrice(0, 1234);
  EXPECT_EQ(session->GetShopSaleItem(1).m_price, 1234);
  EXPECT_EQ(session->GetShopSaleItem(1).m_discountPrice, 1234);
  // Window 33 appears twice because a storage removal that finds nothing still refreshes. The
  // order follows the calls.
  const std::vector<std::pair<int32_t, int32_t>> want = {
      {33, 23}, {33, 23}, {40, 23}, {42, 23}, {41, 23}};
  EXPECT_EQ(services.windowMsgs, want);
}

TEST_F(SessionItemsTest, SoldItemTellsItsName) {
  session->AddMyShopItem(MakeItem(3, 607, 5));
  ItemInfo sold;
  // Only the index and the count are filled in; the call writes the name into this record from the
  // matching shop row.
  sold.m_itemIndex = 3;
  sold.m_num = 2;
  session->RemoveSoldItem(sold);
  EXPECT_EQ(sold.m_itemName, "607");
  EXPECT_EQ(session->GetMyShopItemAt(0).m_num, 3);
  // The first sale left 5 - 2 = 3, so selling 3 more empties the row and removes it.
  sold.m_num = 3;
  session->RemoveSoldItem(sold);
  EXPECT_EQ(session->GetMyShopCount(), 0);
}

TEST_F(SessionItemsTest, VendingPurchaseIsSavedForTheResult) {
  ItemInfo a = MakeItem(8, 501, 2);
  a.m_discountPrice = 10;
  session->AddVendingPurchaseItem(a);
  session->AddVendingPurchaseItem(a);
  EXPECT_EQ(session->GetVendingPurchaseItemNum("501"), 4);
  EXPECT_EQ(session->GetVendingPurchaseItemNumByIndex(8), 4);
  EXPECT_EQ(session->GetVendingPurchaseTotal(), 40);
  // The save has to come before the clear: it keeps a copy of the bought rows that can still be
  // asked for by index once the lists are empty.
  session->SavePendingVendingPurchase();
  session->ClearVendingLists();
  EXPECT_EQ(session->GetPendingVendingItem(8).m_num, 4);
}

TEST_F(SessionItemsTest, PriceTexts) {
  // Commas are removed in place and the end is filled with blanks, so the length stays the same:
  // 1,000 becomes 1000 and one blank. The character after a removed comma is not examined again,
  // so in 1,,0 the second comma survives and the text is refused. Trailing blanks and an empty
  // text pass.
  struct Case {
    const char* in;
    const char* after;
    bool price;
  } cases[] = {{"1,000", "1000 ", true},         {"1a", "1a", false},  {"1,,0", "1,0 ", false},
               {"1,000,000", "1000000  ", true}, {"12 ", "12 ", true}, {"", "", true}};
  for (const Case& c : cases) {
    char text[32];
    // The check edits its argument, so it needs a writable copy and not the literal.
    std::strcpy(text, c.in);
    EXPECT_EQ(Session::IsPriceText(text), c.price) << c.in;
    EXPECT_STREQ(text, c.after) << c.in;
  }
}

TEST_F(SessionItemsTest, SlotsOfLocation) {
  using Slots = std::array<int32_t, 3>;
  // A slot number is the position of a set bit: 0x8000 is bit 15. Unused places in the result hold
  // -1.
  EXPECT_EQ(Session::GetSlotsOfLocation(0x8000), (Slots{15, -1, -1}));
  // 0x22 has bits 1 and 5 set, and the lower slot comes first.
  EXPECT_EQ(Session::GetSlotsOfLocation(0x22), (Slots{1, 5, -1}));
  // Ten bits are set but the result has room for three, so only the lowest three slots are
  // returned.
  EXPECT_EQ(Session::GetSlotsOfLocation(0x3FF), (Slots{0, 1, 2}));
  // Bit 10 belongs to no slot, so the result is empty.
  EXPECT_EQ(Session::GetSlotsOfLocation(0x400), (Slots{-1, -1, -1}));
}

TEST_F(SessionItemsTest, TwoSlotWeaponGoesBackToTheInventoryOnce) {
  services.open = {50};
  ItemInfo weapon = MakeItem(6, 1151, 1, 4);
  weapon.m_wearLocation = 0x22;
  weapon.m_equipState = 1;
  session->AddInventoryItem(weapon);
  // Equipping moves the item: it leaves the inventory and the same record fills slots 1 and 5, the
  // two bits of 0x22.
  session->EquipItem(weapon);
  EXPECT_FALSE(session->HasInventoryItem(6));
  EXPECT_EQ(session->m_equipSlots[1].m_itemIndex, 6);
  EXPECT_EQ(session->m_equipSlots[5].m_itemIndex, 6);
  // The state in the slot is 2, not the 1 that was passed in, so equipping sets it.
  EXPECT_EQ(session->m_equipSlots[5].m_equipState, 2);
  EXPECT_TRUE(session->IsEquippedIndex(6));
  ASSERT_EQ(services.chat.size(), 1u);
  EXPECT_EQ(services.chat[0].colour, 0xC8FF00u);
  EXPECT_EQ(services.chat[0].kind, 6);
  // The expected Korean text is converted to code page 949 to match the bytes in the chat line.
  EXPECT_NE(services.chat[0].text.find(K(" 장비가 장착 되었습니다.")), std::string::npos);

  // Both slots hold the same item, so it must return only once: a count of 1 and a single row.
  // Adding it per slot would merge to 2 under index 6.
  session->UnequipItem(0x22);
  EXPECT_EQ(session->GetInventoryItem(6).m_num, 1);
  EXPECT_EQ(session->GetInventoryItem(6).m_wearLocation, 0u);
  EXPECT_EQ(session->GetInventoryCount(), 1);
  EXPECT_EQ(session->m_equipSlots[1].m_num, 0);
  EXPECT_EQ(session->m_equipSlots[5].m_num, 0);
  EXPECT_FALSE(session->IsEquippedIndex(6));
  EXPECT_EQ(services.chat.back().colour, 255u);
  // The recorder covers both calls, and window 50 gets message 60 twice in total.
  EXPECT_EQ(
      std::count(services.windowMsgs.begin(), services.windowMsgs.end(), std::make_pair(50, 60)),
      2);
}

TEST_F(SessionItemsTest, ArrowsLiveInTheInventory) {
  ItemInfo arrows = MakeItem(9, 1750, 200, 10);
  arrows.m_wearLocation = 0x8000;
  // Location 0x8000 fills no slot, because arrows are tracked through m_arrowIndex while the item
  // stays in the inventory.
  session->SetEquipSlots(arrows);
  for (const ItemInfo& slot : session->m_equipSlots) EXPECT_EQ(slot.m_num, 0);
  session->m_arrowIndex = 9;
  EXPECT_TRUE(session->IsEquippedIndex(9));
  // Index 0 also stands for no arrow, so it must not count as equipped.
  EXPECT_FALSE(session->IsEquippedIndex(0));
  session->UnequipItem(0x8000);
  EXPECT_EQ(session->m_arrowIndex, 0);
  // The slots for viewing equipment treat arrows the same way, leaving slot 15 blank.
  session->SetViewEquipSlots(arrows);
  EXPECT_EQ(session->GetViewEquipItem(15).m_num, 0);
}

TEST_F(SessionItemsTest, TradeOfferOfTenSlots) {
  services.open = {31};
  for (int i = 0; i < 10; ++i) {
    session->AddInventoryItem(MakeItem(i + 1, 501 + i, 5));
    // Each move takes 2 of the 5 out of the inventory, leaving 3, and uses up one of the ten trade
    // slots.
    EXPECT_TRUE(session->MoveItemToTrade(MakeItem(i + 1, 501 + i, 2)));
  }
  EXPECT_TRUE(session->IsTradeSendFull());
  session->AddInventoryItem(MakeItem(20, 700, 5));
  // With the slots full the move must fail before it touches the inventory, or the 5 items would
  // be lost.
  EXPECT_FALSE(session->MoveItemToTrade(MakeItem(20, 700, 5)));
  EXPECT_EQ(session->GetInventoryItem(20).m_num, 5);
  EXPECT_EQ(session->GetInventoryItem(1).m_num, 3);
  EXPECT_TRUE(session->IsInTradeSend(10));

  // Frees the slots, so that the merging below starts from an empty offer.
  session->ClearTradeSendSlots();
  session->AddTradeSendItem(MakeItem(1, 501, 1));
  // The player's own side merges by index, giving 1 + 2 = 3 in slot 0.
  session->AddTradeSendItem(MakeItem(1, 501, 2));
  EXPECT_EQ(session->GetTradeSendItem(0).m_num, 3);
  session->AddTradeReceiveItem(MakeItem(1, 501, 1));
  session->AddTradeReceiveItem(MakeItem(1, 501, 1));  // no merging on the partner's side
  EXPECT_EQ(session->GetTradeReceiveItem(1).m_num, 1);
  session->SetTradeSendZeny(500);
  // Finishing the trade resets the offered zeny and empties the send slots, then refreshes window
  // 31.
  session->TakeTradeItems();
  EXPECT_EQ(session->m_tradeSendZeny, 0);
  EXPECT_FALSE(session->IsInTradeSend(1));
  EXPECT_EQ(services.windowMsgs.back(), std::make_pair(31, 23));
}

TEST_F(SessionItemsTest, GrantedSkills) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = 28;
  s.m_level = 1;
  s.m_type = 4;
  EXPECT_TRUE(session->AddGrantedSkill(s));
  s.m_level = 5;
  s.m_type = 9;
  // A second grant of the same id returns false but still raises the level from 1 to 5. The type
  // keeps its first value, 4, although 9 was sent.
  EXPECT_FALSE(session->AddGrantedSkill(s));
  EXPECT_EQ(session->GetGrantedSkill(28).m_level, 5);
  EXPECT_EQ(session->GetGrantedSkill(28).m_type, 4);
  // An id that was never granted gives a record with id -1 and the valid flag at 0, so callers can
  // tell it from a real skill.
  EXPECT_EQ(session->GetGrantedSkill(29).m_skillId, -1);
  EXPECT_EQ(session->GetGrantedSkill(29).m_isValid, 0);
}

}  // namespace
