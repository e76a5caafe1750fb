// The storage packets: the lists that fill the account's storage (they add to what is held), a
// single item put in or taken out, the count and capacity, and the end of the visit. They keep the
// session's storage list and the storage window (33).
//
// Layouts (little-endian):
//   0x00a5 / 0x01f0 / 0x02ea item lists: the inventory's 10 / 18 / 22-byte records from 4.
//   0x00a6 / 0x0296 / 0x02d1 equipment lists: the inventory's 20 / 24 / 26-byte equipment records
//     from 4.
//   0x00f4 add (21): index 2, count 4 (i32), item id 8, identified 10, attribute 11, refine 12,
//     four card words 13.   0x01c4 add (22): index 2, count 4 (u32), item id 8, type 10, then as
//     0x00f4 one byte later.
//   0x00f6 remove (8): index 2, count 4 (i32).   0x00f8 close (2).
//   0x00f2 count (6): items stored 2 (u16), capacity 4 (u16).
#include <algorithm>
#include <cstdint>

#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "session/item_info.h"
#include "session/session.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

// The storage window's count and capacity ("%d/%d").
constexpr int kSetStorageCount = 55;

// The lists add to the storage; they never empty it first.
void AddStorageList(PacketView packet, uint32_t recordSize) {
  windowMgr.MakeWindow(WID_ITEMSTOREWND);
  ForEachListedItem(packet, recordSize,
                    [](const ItemInfo& item) { g_session.AddStorageItem(item); });
  g_session.RefreshStorageWindow();
}

}  // namespace

bool ReadAddedItem(const PacketView& p, bool withType, bool signedCount, ItemInfo* item) {
  uint16_t index = 0, itemId = 0;
  uint32_t count = 0;
  uint8_t type = 0, identified = 0, attribute = 0, refine = 0;
  uint16_t cards[4] = {};
  const uint32_t at = withType ? 11 : 10;
  if (!p.U16(2, index) || !p.U32(4, count) || !p.U16(8, itemId) || (withType && !p.U8(10, type)) ||
      !p.U8(at, identified) || !p.U8(at + 1, attribute) || !p.U8(at + 2, refine) ||
      !p.U16(at + 3, cards[0]) || !p.U16(at + 5, cards[1]) || !p.U16(at + 7, cards[2]) ||
      !p.U16(at + 9, cards[3]))
    return false;
  item->m_itemIndex = index;
  item->m_num = signedCount ? int32_t(count) : int32_t(std::min<uint32_t>(count, INT32_MAX));
  item->SetItemName(itemId);
  item->m_isIdentified = identified;
  item->m_isDamaged = attribute;
  item->m_refiningLevel = refine;
  for (int i = 0; i < 4; ++i) item->m_cards[size_t(i)] = cards[i];
  if (withType)
    item->m_itemType = type;
  else
    item->SetTypeFromId();
  return true;
}

void GameMode::OnStorageItemList(PacketView packet) { AddStorageList(packet, 10); }
void GameMode::OnStorageItemList2(PacketView packet) { AddStorageList(packet, 18); }
void GameMode::OnStorageItemList3(PacketView packet) { AddStorageList(packet, 22); }
void GameMode::OnStorageEquipList(PacketView packet) { AddStorageList(packet, 20); }
void GameMode::OnStorageEquipList2(PacketView packet) { AddStorageList(packet, 24); }
void GameMode::OnStorageEquipList3(PacketView packet) { AddStorageList(packet, 26); }

void GameMode::OnStorageAddItem(PacketView packet) {
  ItemInfo item;
  if (ReadAddedItem(packet, false, true, &item) && item.m_num > 0) g_session.AddStorageItem(item);
}

void GameMode::OnStorageAddItem2(PacketView packet) {
  ItemInfo item;
  if (ReadAddedItem(packet, true, false, &item) && item.m_num > 0) g_session.AddStorageItem(item);
}

void GameMode::OnStorageRemoveItem(PacketView packet) {
  uint16_t index = 0;
  int32_t count = 0;
  if (!packet.U16(2, index) || !packet.I32(4, count)) return;
  // A removal of no pieces (or fewer) would add to the stored entry.
  if (count <= 0) return;
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_num = count;
  g_session.RemoveStorageItem(item);
}

void GameMode::OnStorageClose(PacketView packet) {
  (void)packet;
  windowMgr.DeleteWindow(WID_ITEMSTOREWND);
  g_session.ClearStorageItems();
}

void GameMode::OnStorageCount(PacketView packet) {
  uint16_t count = 0, capacity = 0;
  if (!packet.U16(2, count) || !packet.U16(4, capacity)) return;
  if (UIWindow* w = windowMgr.MakeWindow(WID_ITEMSTOREWND))
    w->SendMsg(nullptr, kSetStorageCount, count, capacity, 0, 0);
}
