// Session: the item lists (inventory, NPC shop and its carts, storage, cart and its mirror,
// vending shops, the trade offers), the equipment slots and the granted skills.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "session/session.h"
#include "session/session_services.h"
#include "session/session_tables.h"

namespace {

// Keeps the player's item records in separate lists of ItemInfo and answers lookups with copies,
// so editing a result leaves the list alone. Small templates share the work of finding, merging
// and reducing records; the lists differ in their key, item index or name, and in which window, if
// any, is told of a change. Equipping moves one piece from the inventory to the slots and
// unequipping puts it back, while MoveItemToTrade takes its pieces out of the inventory at once.
// The sell cart only claims pieces: they stay in the inventory, which AddSellItem and later
// IsSellListValid check the claim against.
constexpr int32_t kMsgParamsChanged = 60;
constexpr int32_t kExchangeWnd = 31;
constexpr int32_t kItemStoreWnd = 33;
constexpr int32_t kMerchantItemWnd = 40;
constexpr int32_t kMerchantShopMakeWnd = 41;
constexpr int32_t kMerchantMirrorItemWnd = 42;
constexpr int32_t kItemParamChangeDisplayWnd = 50;
// Bit 15, handled apart from the other locations: an equipped arrow is held as m_arrowIndex and
// has no record in m_equipSlots.
constexpr uint32_t kArrowLocation = 0x8000;
constexpr uint32_t kEquipColour = 0xC8FF00;
constexpr uint32_t kUnequipColour = 255;
constexpr int32_t kEquipLineKind = 6;

using ItemList = std::list<ItemInfo>;

struct ItemIndexIs {
  int32_t index;
  bool operator()(const ItemInfo& i) const { return i.m_itemIndex == index; }
};

// Holds a reference to the name, so it must not outlive the string; here it is built for a single
// call and dropped.
struct ByName {
  const std::string& name;
  bool operator()(const ItemInfo& i) const { return i.m_itemName == name; }
};

template <typename Pred>
ItemList::iterator Find(ItemList& list, Pred pred) {
  return std::find_if(list.begin(), list.end(), pred);
}

// Returns by value, and a default ItemInfo when nothing matches, so callers never hold a pointer
// into a list that may erase the record.
template <typename Pred>
ItemInfo GetCopy(const ItemList& list, Pred pred) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  return it != list.end() ? *it : ItemInfo();
}

// The answer 0 covers a missing record as well as one whose count is 0.
template <typename Pred>
int32_t GetNum(const ItemList& list, Pred pred) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  return it != list.end() ? it->m_num : 0;
}

ItemInfo CopyItemAt(const ItemList& list, int32_t position) {
  // The list is walked from its start and stepping past its end is undefined, so a position
  // outside 0 to size - 1 gets a default record instead.
  if (position < 0 || position >= static_cast<int32_t>(list.size())) return ItemInfo();
  return *std::next(list.begin(), position);
}

// Merges into the record of the same key or appends; true when appended.
template <typename Pred>
bool AddMerged(ItemList& list, const ItemInfo& item, Pred pred) {
  // Only the count is merged; price, name and the other fields of the held record stay as they
  // were. The sum is limited to the 32-bit range: 2147483000 held plus 1000 gives 2147483647.
  auto it = Find(list, pred);
  if (it != list.end()) {
    // Saturated: a hostile count must not wrap the held one.
    it->m_num = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{it->m_num} + item.m_num, INT32_MIN, INT32_MAX));
    return false;
  }
  list.push_back(item);
  return true;
}

// Takes the count off the record of the same key, removing it at 0 or less; true when found.
template <typename Pred>
bool RemoveCount(ItemList& list, const ItemInfo& item, Pred pred) {
  auto it = Find(list, pred);
  if (it == list.end()) return false;
  it->m_num -= item.m_num;
  // Taking more than is held also ends the record: 3 held less 5 leaves -2, so it is erased and no
  // negative count stays in the list.
  if (it->m_num <= 0) list.erase(it);
  return true;
}

// Σ count × charged price in 64 bits: 30000 pieces at a high price pass 32 bits on their own.
int64_t ExactTotal(const ItemList& list) {
  int64_t total = 0;
  // One factor is widened before the multiplication, because 30000 pieces at 100000 make
  // 3000000000, which is already above the 32-bit maximum of 2147483647.
  for (const ItemInfo& i : list) total += int64_t{i.m_discountPrice} * i.m_num;
  return total;
}

// The result can be lower than the real total once the cap is reached, which is why the
// affordability checks start from ExactTotal and not from this value.
int32_t CappedTotal(const ItemList& list) {
  return static_cast<int32_t>(std::min<int64_t>(ExactTotal(list), Session::kMaxItemTotal));
}

// Both limits are inclusive and must hold together. With a balance of 1000 and 600 in the cart, 8
// pieces at 50 bring the sum to exactly 1000 and pass; 9 pieces make 1050 and fail.
bool Affordable(int64_t balance, int64_t cartTotal, int32_t price, int32_t count) {
  const int64_t sum = cartTotal + int64_t{price} * count;
  return sum <= Session::kMaxItemTotal && balance - sum >= 0;
}

// The inventory's equipment half: the naming's equipment kinds without type 19.
bool IsInventoryEquipType(const ItemInfo& item) {
  // Type 19 therefore counts as a normal item: RemoveNormalItems drops it and RemoveEquipItems
  // keeps it.
  return item.IsEquipmentType() && item.m_itemType != 19;
}

// Call this after the list has changed, since the message makes the window read its list again.
void Refresh(int32_t windowId) { session_link::SendToWindow(windowId, kUmRefreshItem); }

}  // namespace

// ---- inventory ----

void Session::ClearInventory() {
  m_inventory.clear();
  session_link::RefreshItemWindows();
}

ItemInfo Session::GetInventoryItemAt(int32_t position) const {
  return CopyItemAt(m_inventory, position);
}
ItemInfo Session::GetInventoryItem(int32_t index) const {
  return GetCopy(m_inventory, ItemIndexIs{index});
}
bool Session::HasInventoryItem(int32_t index) const {
  return std::any_of(m_inventory.begin(), m_inventory.end(), ItemIndexIs{index});
}

// Returns false when the count went into an existing record, which is not a failure. The item
// windows are refreshed in both cases.
bool Session::AddInventoryItem(const ItemInfo& item) {
  const bool added = AddMerged(m_inventory, item, ItemIndexIs{item.m_itemIndex});
  session_link::RefreshItemWindows();
  return added;
}

// Sets where AddInventoryItem adds: for an index already held, a nonzero count replaces the
// record's contents and a count of 0 removes it.
void Session::UpdateInventoryItem(const ItemInfo& item) {
  auto it = Find(m_inventory, ItemIndexIs{item.m_itemIndex});
  if (it == m_inventory.end()) {
    m_inventory.push_back(item);
  } else if (item.m_num != 0) {
    it->CopyFrom(item);
  } else {
    m_inventory.erase(it);
  }
  session_link::RefreshItemWindows();
}

void Session::DecItem(int32_t index, int32_t count) {
  auto it = Find(m_inventory, ItemIndexIs{index});
  if (it != m_inventory.end()) {
    // The comparison is strict so that taking the whole count erases the record: 5 held less 3
    // leaves 2, while 5 less 5 removes it. An unknown index changes nothing but still refreshes
    // the windows.
    if (it->m_num > count) {
      it->m_num -= count;
    } else {
      m_inventory.erase(it);
    }
  }
  session_link::RefreshItemWindows();
}

// Uses the exact opposite of the test in RemoveEquipItems, so each record belongs to one of the
// two groups and calling both empties the inventory.
void Session::RemoveNormalItems() {
  m_inventory.remove_if([](const ItemInfo& i) { return !IsInventoryEquipType(i); });
  session_link::RefreshItemWindows();
}

void Session::RemoveEquipItems() {
  m_inventory.remove_if([](const ItemInfo& i) { return IsInventoryEquipType(i); });
  session_link::RefreshItemWindows();
}

// The inventory is keyed by index, so several records can share an item id; the first in list
// order is returned.
ItemInfo Session::GetInventoryItemById(int32_t itemId) const {
  return GetCopy(m_inventory, [itemId](const ItemInfo& i) { return i.GetItemId() == itemId; });
}

// ---- NPC shop ----

ItemInfo Session::GetStoreItemAt(int32_t position) const {
  return CopyItemAt(m_storeItemList, position);
}
int32_t Session::GetStoreItemNum(int32_t index) const {
  return GetNum(m_storeItemList, ItemIndexIs{index});
}
bool Session::HasStoreItem(int32_t index) const {
  return std::any_of(m_storeItemList.begin(), m_storeItemList.end(), ItemIndexIs{index});
}
bool Session::AddStoreItem(const ItemInfo& item) {
  return AddMerged(m_storeItemList, item, ItemIndexIs{item.m_itemIndex});
}
bool Session::RemoveStoreItem(const ItemInfo& item) {
  return RemoveCount(m_storeItemList, item, ItemIndexIs{item.m_itemIndex});
}

// Appends one shop entry. A sell entry starts from the inventory record of the same index, to keep
// what the entry doesn't carry, and is dropped when that index isn't held; a buy entry starts from
// a blank record.
void Session::SetStoreItemList(const StoreItemEntry& entry, bool sellList) {
  ItemInfo item;
  if (sellList) {
    auto it = Find(m_inventory, ItemIndexIs{entry.index});
    if (it == m_inventory.end()) return;
    item = *it;
    item.ApplyStoreEntry(entry);
  } else {
    item.ApplyStoreEntry(entry);
    // Reset after ApplyStoreEntry, so that goods offered for purchase end up with refining level 0
    // and undamaged whatever the entry left there.
    item.m_refiningLevel = 0;
    item.m_isDamaged = 0;
  }
  // The purchase cart finds its records by m_itemName, so the name has to be set before the record
  // can be added there.
  item.SetItemName(item.GetItemId());
  m_storeItemList.push_back(item);
}

// ---- purchase cart (keyed by the item id text) ----

ItemInfo Session::GetPurchaseItemAt(int32_t position) const {
  return CopyItemAt(m_purchaseList, position);
}
ItemInfo Session::GetPurchaseItem(const std::string& name) const {
  return GetCopy(m_purchaseList, ByName{name});
}
int32_t Session::GetPurchaseItemNum(const std::string& name) const {
  return GetNum(m_purchaseList, ByName{name});
}
bool Session::AddPurchaseItem(const ItemInfo& item) {
  return AddMerged(m_purchaseList, item, ByName{item.m_itemName});
}
bool Session::RemovePurchaseItem(const ItemInfo& item) {
  return RemoveCount(m_purchaseList, item, ByName{item.m_itemName});
}
int32_t Session::GetPurchaseTotal() const { return CappedTotal(m_purchaseList); }
// Without withCart only price times count is weighed against the balance, as if the cart were
// empty.
bool Session::CanAffordPurchase(int64_t balance, int32_t price, int32_t count,
                                bool withCart) const {
  return Affordable(balance, withCart ? ExactTotal(m_purchaseList) : 0, price, count);
}

// ---- sell cart ----

ItemInfo Session::GetSellItemAt(int32_t position) const { return CopyItemAt(m_sellList, position); }
ItemInfo Session::GetSellItem(int32_t index) const { return GetCopy(m_sellList, ItemIndexIs{index}); }
int32_t Session::GetSellItemNum(int32_t index) const { return GetNum(m_sellList, ItemIndexIs{index}); }
bool Session::RemoveSellItem(const ItemInfo& item) {
  return RemoveCount(m_sellList, item, ItemIndexIs{item.m_itemIndex});
}

// The cart may never claim more than the inventory holds. An index that isn't held, or an amount
// beyond the held count, leaves the cart unchanged and reports nothing.
void Session::AddSellItem(const ItemInfo& item) {
  auto held = Find(m_inventory, ItemIndexIs{item.m_itemIndex});
  if (held == m_inventory.end()) return;
  auto it = Find(m_sellList, ItemIndexIs{item.m_itemIndex});
  if (it != m_sellList.end()) {
    // Summed in 64 bits so that a large request can't wrap and pass the test. With 10 held and 7
    // in the cart, adding 4 gives 11 and is refused whole, leaving 7.
    const int64_t sum = static_cast<int64_t>(it->m_num) + item.m_num;
    if (held->m_num >= sum) it->m_num = static_cast<int32_t>(sum);
  } else if (held->m_num >= item.m_num) {
    m_sellList.push_back(item);
  }
}

// The inventory can shrink after AddSellItem has checked it, so every claim is compared again with
// what is held now. An empty cart is valid.
bool Session::IsSellListValid() const {
  for (const ItemInfo& sell : m_sellList) {
    auto held = std::find_if(m_inventory.begin(), m_inventory.end(), ItemIndexIs{sell.m_itemIndex});
    if (held == m_inventory.end() || held->m_num < sell.m_num) return false;
  }
  return true;
}

// ---- storage ----

ItemInfo Session::GetStorageItemAt(int32_t position) const {
  return CopyItemAt(m_storageList, position);
}
ItemInfo Session::GetStorageItem(int32_t index) const {
  return GetCopy(m_storageList, ItemIndexIs{index});
}
int32_t Session::GetStorageItemNum(int32_t index) const {
  return GetNum(m_storageList, ItemIndexIs{index});
}
bool Session::AddStorageItem(const ItemInfo& item) {
  const bool added = AddMerged(m_storageList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kItemStoreWnd);
  return added;
}
bool Session::RemoveStorageItem(const ItemInfo& item) {
  const bool found = RemoveCount(m_storageList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kItemStoreWnd);
  return found;
}
void Session::RefreshStorageWindow() { Refresh(kItemStoreWnd); }

// ---- cart and its mirror ----

ItemInfo Session::GetCartItemAt(int32_t position) const { return CopyItemAt(m_cartList, position); }
ItemInfo Session::GetCartItem(int32_t index) const { return GetCopy(m_cartList, ItemIndexIs{index}); }
int32_t Session::GetCartItemNum(int32_t index) const { return GetNum(m_cartList, ItemIndexIs{index}); }
bool Session::AddCartItem(const ItemInfo& item) {
  const bool added = AddMerged(m_cartList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kMerchantItemWnd);
  return added;
}
bool Session::RemoveCartItem(const ItemInfo& item) {
  const bool found = RemoveCount(m_cartList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kMerchantItemWnd);
  return found;
}
void Session::RefreshCartWindow() { Refresh(kMerchantItemWnd); }
// Replaces the whole mirror with copies. Later changes to the mirror don't reach the cart, nor the
// other way round, and no window is refreshed here.
void Session::CopyCartToMirror() { m_cartMirrorList = m_cartList; }

ItemInfo Session::GetShopMirrorItemAt(int32_t position) const {
  return CopyItemAt(m_cartMirrorList, position);
}
ItemInfo Session::GetShopMirrorItem(int32_t index) const {
  return GetCopy(m_cartMirrorList, ItemIndexIs{index});
}
int32_t Session::GetShopMirrorItemNum(int32_t index) const {
  return GetNum(m_cartMirrorList, ItemIndexIs{index});
}
bool Session::AddShopMirrorItem(const ItemInfo& item) {
  const bool added = AddMerged(m_cartMirrorList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kMerchantMirrorItemWnd);
  return added;
}
bool Session::RemoveShopMirrorItem(const ItemInfo& item) {
  const bool found = RemoveCount(m_cartMirrorList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kMerchantMirrorItemWnd);
  return found;
}

// ---- vending ----

ItemInfo Session::GetVendorItemAt(int32_t position) const {
  return CopyItemAt(m_vendorItemList, position);
}
bool Session::AddVendorItem(const ItemInfo& item) {
  return AddMerged(m_vendorItemList, item, ItemIndexIs{item.m_itemIndex});
}

ItemInfo Session::GetMyShopItemAt(int32_t position) const { return CopyItemAt(m_myShopList, position); }
bool Session::AddMyShopItem(const ItemInfo& item) {
  return AddMerged(m_myShopList, item, ItemIndexIs{item.m_itemIndex});
}

// Takes sold pieces off the player's own shop and returns a copy of the record with the sold
// count. An unknown index gives a default record; a count of 0 or less leaves the stock alone.
ItemInfo Session::SellOwnShopItem(int32_t index, int32_t count) {
  auto it = Find(m_myShopList, ItemIndexIs{index});
  if (it == m_myShopList.end()) return ItemInfo();
  // Copied before the stock is reduced, because erasing the record would invalidate the iterator.
  ItemInfo sold = *it;
  sold.m_num = count;
  if (count > 0) {
    // Limited to the stock so that it ends at 0 at the lowest: selling 3 of 5 leaves 2, and
    // selling 5 leaves 0 and erases the record.
    it->m_num -= std::min(count, it->m_num);
    if (it->m_num <= 0) m_myShopList.erase(it);
  }
  return sold;
}

void Session::RemoveSoldItem(ItemInfo& item) {
  const ItemInfo sold = SellOwnShopItem(item.m_itemIndex, item.m_num);
  // An empty name is what an unknown index gives, so the caller's own name is kept in that case.
  if (!sold.m_itemName.empty()) item.m_itemName = sold.m_itemName;
}

ItemInfo Session::GetVendingPurchaseItemAt(int32_t position) const {
  return CopyItemAt(m_vendingPurchaseList, position);
}
// This list merges by item index, so two entries can carry the same name; a lookup by name sees
// only the first of them.
ItemInfo Session::GetVendingPurchaseItem(const std::string& name) const {
  return GetCopy(m_vendingPurchaseList, ByName{name});
}
int32_t Session::GetVendingPurchaseItemNum(const std::string& name) const {
  return GetNum(m_vendingPurchaseList, ByName{name});
}
int32_t Session::GetVendingPurchaseItemNumByIndex(int32_t index) const {
  return GetNum(m_vendingPurchaseList, ItemIndexIs{index});
}
// Keyed by the vendor's item index, as the stock and the purchase request are: merged by item id,
// the pieces taken from a second entry of that id (another refine level or price) would be bought
// from the first.
bool Session::AddVendingPurchaseItem(const ItemInfo& item) {
  return AddMerged(m_vendingPurchaseList, item, ItemIndexIs{item.m_itemIndex});
}
bool Session::RemoveVendingPurchaseItem(const ItemInfo& item) {
  return RemoveCount(m_vendingPurchaseList, item, ItemIndexIs{item.m_itemIndex});
}
ItemInfo Session::GetVendingPurchaseItemByIndex(int32_t index) const {
  return GetCopy(m_vendingPurchaseList, ItemIndexIs{index});
}
int32_t Session::GetVendorItemNum(int32_t index) const {
  return GetNum(m_vendorItemList, ItemIndexIs{index});
}
int32_t Session::GetVendingPurchaseTotal() const { return CappedTotal(m_vendingPurchaseList); }
bool Session::CanAffordVendingPurchase(int64_t balance, int32_t price, int32_t count) const {
  return Affordable(balance, ExactTotal(m_vendingPurchaseList), price, count);
}
// Takes a snapshot that GetPendingVendingItem can still answer from after the cart changes.
// ClearVendingLists empties the cart but leaves this copy.
void Session::SavePendingVendingPurchase() { m_pendingVendingPurchaseList = m_vendingPurchaseList; }
ItemInfo Session::GetPendingVendingItem(int32_t index) const {
  return GetCopy(m_pendingVendingPurchaseList, ItemIndexIs{index});
}

ItemInfo Session::GetShopSaleItemAt(int32_t position) const {
  return CopyItemAt(m_shopSaleList, position);
}
ItemInfo Session::GetShopSaleItem(int32_t index) const {
  return GetCopy(m_shopSaleList, ItemIndexIs{index});
}
int32_t Session::GetShopSaleItemNum(int32_t index) const {
  return GetNum(m_shopSaleList, ItemIndexIs{index});
}
bool Session::AddShopSaleItem(const ItemInfo& item) {
  const bool added = AddMerged(m_shopSaleList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kMerchantShopMakeWnd);
  return added;
}
bool Session::RemoveShopSaleItem(const ItemInfo& item) {
  const bool found = RemoveCount(m_shopSaleList, item, ItemIndexIs{item.m_itemIndex});
  Refresh(kMerchantShopMakeWnd);
  return found;
}

void Session::SetShopSalePrice(int32_t position, int32_t price) {
  if (position < 0 || position >= static_cast<int32_t>(m_shopSaleList.size())) return;
  ItemInfo& item = *std::next(m_shopSaleList.begin(), position);
  // Both prices are set together because the totals are computed from m_discountPrice, not
  // m_price.
  item.m_price = item.m_discountPrice = price;
}

// Accepts digits, spaces and separating commas, and edits the caller's buffer in place: the commas
// are taken out even when the answer is false. An empty text is accepted.
bool Session::IsPriceText(char* text) {
  const size_t length = std::strlen(text);
  // Each comma is removed once; a comma that moves into its place is not looked at again.
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != ',') continue;
    // Closes the gap and pads the end with a space, so the length stays fixed for both loops:
    // "1,234" becomes "1234 ". In "1,,2" the second comma moves into the place just checked, stays
    // there and makes the text fail below.
    std::memmove(text + i, text + i + 1, length - i - 1);
    text[length - 1] = ' ';
  }
  for (size_t i = 0; i < length; ++i) {
    if ((text[i] < '0' || text[i] > '9') && text[i] != ' ') return false;
  }
  return true;
}

// ---- equipment ----

std::array<int32_t, 3> Session::GetSlotsOfLocation(uint32_t location) {
  std::array<int32_t, 3> slots = {-1, -1, -1};
  if (location == kArrowLocation) {
    slots[0] = 15;
    return slots;
  }
  size_t n = 0;
  for (int32_t bit = 0; bit < kSlotCount && n < slots.size(); ++bit) {
    if (location & (1u << bit)) slots[n++] = bit;
  }
  return slots;
}

// Writes a full copy of the item into each slot its location covers. An arrow location stores
// nothing here and only redraws the state windows.
void Session::SetEquipSlots(const ItemInfo& item) {
  if (item.m_wearLocation != kArrowLocation) {
    for (int32_t slot : GetSlotsOfLocation(item.m_wearLocation)) {
      // Skips the -1 entries that fill the unused places.
      if (slot < 0 || slot >= kSlotCount) continue;
      m_equipSlots[slot] = item;
      // A slot holds one piece whatever count the item came with. IsEquippedIndex relies on this 1
      // to recognise a filled slot, and UnequipItem returns this count to the inventory.
      m_equipSlots[slot].m_num = 1;
    }
  }
  session_link::InvalidateStateWindows();
}

void Session::ClearEquipSlots() {
  m_equipSlots.fill(ItemInfo());
  session_link::InvalidateStateWindows();
}

void Session::EquipItem(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize];
  item.GetFullName(name);
  session_link::AddChatLine(std::string(name) + GetMsgStr(170), kEquipColour, kEquipLineKind);
  // Works on a copy so that the change of equip state, 1 becoming 2, reaches the slots but not the
  // caller's record.
  ItemInfo worn = item;
  if (worn.m_equipState == 1) worn.m_equipState = 2;
  SetEquipSlots(worn);
  // The worn piece leaves the inventory here, which UnequipItem reverses; leaving out either half
  // would duplicate or lose a piece.
  DecItem(worn.m_itemIndex, 1);
  session_link::SendToWindow(kItemParamChangeDisplayWnd, kMsgParamsChanged);
}

void Session::UnequipItem(uint32_t location) {
  if (location == kArrowLocation) {
    // Index 0 stands for no arrow; IsEquippedIndex skips it for that reason.
    m_arrowIndex = 0;
    session_link::InvalidateStateWindows();
    session_link::SendToWindow(kItemParamChangeDisplayWnd, kMsgParamsChanged);
    return;
  }
  const std::array<int32_t, 3> slots = GetSlotsOfLocation(location);
  if (slots[0] >= 0) {
    // A piece that covers several slots has a copy in each, so only the first is read; returning
    // one per slot would multiply it. The copy is taken before the slots are cleared.
    ItemInfo item = m_equipSlots[slots[0]];
    char name[ItemInfo::kNameBufferSize];
    item.GetFullName(name);
    session_link::AddChatLine(std::string(name) + GetMsgStr(171), kUnequipColour, kEquipLineKind);
    item.m_wearLocation = 0;
    auto it = Find(m_inventory, ItemIndexIs{item.m_itemIndex});
    if (it != m_inventory.end()) {
      // The rest of a stack may still be in the inventory under the same index, since EquipItem
      // takes only one piece, so the count goes back into that record.
      it->m_num += item.m_num;
    } else {
      m_inventory.push_back(item);
    }
    session_link::RefreshItemWindows();
    // Every slot of the location is cleared, or a copy of the removed piece would still count as
    // equipped.
    for (int32_t slot : slots) {
      if (slot >= 0 && slot < kSlotCount) m_equipSlots[slot] = ItemInfo();
    }
    session_link::InvalidateStateWindows();
  }
  session_link::SendToWindow(kItemParamChangeDisplayWnd, kMsgParamsChanged);
}

bool Session::IsEquippedIndex(int32_t index) const {
  if (index != 0 && index == m_arrowIndex) return true;
  return std::any_of(m_equipSlots.begin(), m_equipSlots.end(),
                     [index](const ItemInfo& i) { return i.m_num == 1 && i.m_itemIndex == index; });
}

// Fills a separate set of slots by the same rules as SetEquipSlots, without touching the inventory
// or redrawing windows.
void Session::SetViewEquipSlots(const ItemInfo& item) {
  if (item.m_wearLocation == kArrowLocation) return;
  for (int32_t slot : GetSlotsOfLocation(item.m_wearLocation)) {
    if (slot < 0 || slot >= kSlotCount) continue;
    m_viewEquipSlots[slot] = item;
    m_viewEquipSlots[slot].m_num = 1;
  }
}

void Session::ClearViewEquipSlots() { m_viewEquipSlots.fill(ItemInfo()); }

ItemInfo Session::GetViewEquipItem(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? m_viewEquipSlots[slot] : ItemInfo();
}

// ---- trade ----

void Session::ClearTradeSendSlots() {
  m_tradeSendZeny = 0;
  // A count of 0 is what marks a slot as free; the rest of the old record stays in it, so readers
  // must check the count first.
  for (ItemInfo& slot : m_tradeSendSlots) slot.m_num = 0;
}

void Session::ClearTradeReceiveSlots() {
  m_tradeReceiveZeny = 0;
  for (ItemInfo& slot : m_tradeReceiveSlots) slot.m_num = 0;
}

bool Session::MoveItemToTrade(const ItemInfo& item) {
  // Tested before DecItem, so that pieces don't leave the inventory when there is no free slot to
  // put them in.
  if (IsTradeSendFull()) return false;
  DecItem(item.m_itemIndex, item.m_num);
  AddTradeSendItem(item);
  return true;
}

void Session::AddTradeSendItem(const ItemInfo& item) {
  // The count is tested along with the index because a cleared slot keeps its old index and would
  // otherwise match.
  auto same = std::find_if(
      m_tradeSendSlots.begin(), m_tradeSendSlots.end(),
      [&](const ItemInfo& s) { return s.m_num != 0 && s.m_itemIndex == item.m_itemIndex; });
  if (same != m_tradeSendSlots.end()) {
    same->m_num += item.m_num;
  } else {
    auto free = std::find_if(m_tradeSendSlots.begin(), m_tradeSendSlots.end(),
                             [](const ItemInfo& s) { return s.m_num == 0; });
    if (free != m_tradeSendSlots.end()) *free = item;
  }
  Refresh(kExchangeWnd);
}

void Session::AddTradeReceiveItem(const ItemInfo& item) {
  // Received items aren't merged by index as sent ones are; each call fills the first free slot.
  auto free = std::find_if(m_tradeReceiveSlots.begin(), m_tradeReceiveSlots.end(),
                           [](const ItemInfo& s) { return s.m_num == 0; });
  if (free != m_tradeReceiveSlots.end()) *free = item;
  Refresh(kExchangeWnd);
}

void Session::SetTradeSendZeny(int32_t zeny) {
  m_tradeSendZeny = zeny;
  Refresh(kExchangeWnd);
}

void Session::SetTradeReceiveZeny(int32_t zeny) {
  m_tradeReceiveZeny = zeny;
  Refresh(kExchangeWnd);
}

bool Session::IsTradeSendFull() const {
  return std::all_of(m_tradeSendSlots.begin(), m_tradeSendSlots.end(),
                     [](const ItemInfo& s) { return s.m_num != 0; });
}

bool Session::IsInTradeSend(int32_t index) const {
  return std::any_of(m_tradeSendSlots.begin(), m_tradeSendSlots.end(),
                     [index](const ItemInfo& s) { return s.m_num != 0 && s.m_itemIndex == index; });
}

ItemInfo Session::GetTradeSendItem(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? m_tradeSendSlots[slot] : ItemInfo();
}

ItemInfo Session::GetTradeReceiveItem(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? m_tradeReceiveSlots[slot] : ItemInfo();
}

// Pieces offered through MoveItemToTrade have already left the inventory, so emptying the offer is
// all that is done here.
void Session::TakeTradeItems() { ClearTradeSendSlots(); }
void Session::TakeTradeItemsNoRefresh() { ClearTradeSendSlots(); }

// ---- granted skills ----

bool Session::AddGrantedSkill(const SkillInfo& skill) {
  for (SkillInfo& s : m_grantedSkillList) {
    if (s.m_skillId != skill.m_skillId) continue;
    s.m_skillId = skill.m_skillId;
    s.m_level = skill.m_level;
    s.m_spCost = skill.m_spCost;
    s.m_upgradable = skill.m_upgradable;
    return false;
  }
  m_grantedSkillList.push_back(skill);
  return true;
}

SkillInfo Session::GetGrantedSkill(int32_t skillId) const {
  for (const SkillInfo& s : m_grantedSkillList) {
    if (s.m_skillId == skillId) return s;
  }
  // An id of -1 tells the caller that the skill isn't granted.
  SkillInfo placeholder;
  placeholder.m_skillId = -1;
  return placeholder;
}
