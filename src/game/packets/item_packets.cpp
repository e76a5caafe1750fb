// The game packets of ground items and the inventory: items lying or falling on the ground and
// their removal, the pick-up result, the inventory and equipment lists, and the results of using,
// wearing, taking off, dropping and binding items.
//
// Layouts (little-endian):
//   0x009d item entry (17): object id 2, item id 6, identified 8, x 9, y 11, count 13, sub-cell
//     x 15, sub-cell y 16.   0x009e item fall (17): as 0x009d with sub-cells 13, 14, count 15.
//   0x00a1 item gone (6): object id 2.
//   0x00a0 pick-up (23): index 2, count 4, item id 6, identified 8, attribute 9, refine 10,
//     four card words 11, location 19, type 21, result 22.   0x029a (27) / 0x02d4 (29): then the
//     expiry time 23 [extra word 27].
//   0x00a3 / 0x01ee / 0x02e8 inventory lists: records of 10 / 18 / 22 bytes from 4: index 0,
//     item id 2, type 4, identified 5, count 6, wear state 8 [cards 10] [extra value 18].
//   0x00a4 equipment list: records of 20 bytes from 4: index 0, item id 2, type 4, identified 5,
//     location 6, wear state 8, attribute 10, refine 11, cards 12.   0x0295 / 0x02d0: records of
//     24 / 26 bytes, then the expiry time 20 [extra word 24].
//   0x00a8 use (7): index 2, remaining count 4, result 6.  0x00aa wear / 0x00ac take off (7):
//     index 2, wear state 4, result 6.  0x00af drop (6): index 2, count 4.  0x02d3 bound (4):
//     index 2.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/world_object.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_item_notice_wnd.h"
#include "world/world.h"

namespace {

constexpr uint32_t kPickupColour = 0xffff00, kRefusedColour = 0xff, kBoundColour = 0x6effff;
constexpr int kKindPickup = 5, kKindEquip = 6;
constexpr int kParamDisplayRefresh = 60;

// The parameter display beside the NPC purchase window recomputes for the new equipment.
void RefreshParamDisplay() {
  if (UIWindow* w = windowMgr.WindowOf(WID_ITEMPARAMCHANGEDISPLAYWND))
    w->SendMsg(nullptr, kParamDisplayRefresh, 0, 0, 0, 0);
}
constexpr uint32_t kArrowWearState = 0x8000;
constexpr int32_t kItemOf607Flag = 607;
constexpr uint32_t kWearAnswerBackdateMs = 2000;

std::string FullName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize] = {};
  return item.GetFullName(name);
}

bool IsArrowType(int32_t type) { return type == 10 || type == 16 || type == 17; }

}  // namespace

// ---- the item records of the inventory, storage and cart lists ----

bool ReadItemRecord(const PacketView& p, uint32_t at, uint32_t size, ItemInfo* item) {
  uint16_t index = 0, itemId = 0, wear = 0;
  uint8_t type = 0, identified = 0;
  int16_t count = 0;
  if (!p.Has(at, size) || !p.U16(at, index) || !p.U16(at + 2, itemId) || !p.U8(at + 4, type) ||
      !p.U8(at + 5, identified) || !p.I16(at + 6, count) || !p.U16(at + 8, wear))
    return false;
  item->m_itemIndex = index;
  item->SetItemName(itemId);
  item->m_itemType = type;
  item->m_isIdentified = identified;
  item->m_num = count;
  item->m_wearLocation = wear;
  if (size >= 18) {
    for (uint32_t i = 0; i < 4; ++i) {
      uint16_t card = 0;
      p.U16(at + 10 + 2 * i, card);
      item->m_cards[i] = card;
    }
  }
  if (size >= 22) {
    uint32_t extra = 0;
    p.U32(at + 18, extra);
    item->m_expireTime = extra;
  }
  return true;
}

bool ReadEquipRecord(const PacketView& p, uint32_t at, uint32_t size, ItemInfo* item) {
  if (!IsEquipRecordSize(size) || !p.Has(at, size)) return false;
  uint16_t index = 0, itemId = 0, location = 0, wear = 0;
  uint8_t type = 0, identified = 0, attribute = 0, refine = 0;
  uint16_t cards[4] = {};
  if (!p.U16(at, index) || !p.U16(at + 2, itemId) || !p.U8(at + 4, type) ||
      !p.U8(at + 5, identified) || !p.U16(at + 6, location) || !p.U16(at + 8, wear) ||
      !p.U8(at + 10, attribute) || !p.U8(at + 11, refine) || !p.U16(at + 12, cards[0]) ||
      !p.U16(at + 14, cards[1]) || !p.U16(at + 16, cards[2]) || !p.U16(at + 18, cards[3]))
    return false;
  item->m_itemIndex = index;
  item->SetItemName(itemId);
  item->m_itemType = type;
  item->m_isIdentified = identified;
  item->m_location = location;
  item->m_wearLocation = wear;
  item->m_isDamaged = attribute;
  item->m_refiningLevel = refine;
  item->m_num = 1;
  for (int c = 0; c < 4; ++c) item->m_cards[size_t(c)] = cards[c];
  if (size >= 24) {
    uint32_t expire = 0;
    p.U32(at + 20, expire);
    item->m_expireTime = expire;
  }
  uint16_t extra = 0;
  if (size >= 26) p.U16(at + 24, extra);
  item->m_extraValue2 = extra;
  return true;
}

uint32_t WholeRecordCount(const PacketView& p, uint32_t header, uint32_t size) {
  return size != 0 && p.Size() >= header ? (p.Size() - header) / size : 0;
}

void ForEachListedItem(const PacketView& p, uint32_t size,
                       const std::function<void(const ItemInfo&)>& add) {
  const uint32_t count = WholeRecordCount(p, 4, size);
  for (uint32_t i = 0; i < count; ++i) {
    ItemInfo item;
    const uint32_t at = 4 + size * i;
    if (!(IsEquipRecordSize(size) ? ReadEquipRecord(p, at, size, &item)
                                  : ReadItemRecord(p, at, size, &item)))
      return;
    if (item.m_num > 0) add(item);
  }
}

// ---- ground items ----

void GameMode::AddFallingItem(uint32_t itemId, uint16_t itemType, uint8_t identified,
                              int16_t count, int16_t x, int16_t y, uint8_t subX, uint8_t subY) {
  PlaceGroundItem(itemId, itemType, identified, static_cast<uint16_t>(count), x, y, subX, subY,
                  true);
}

void GameMode::PlaceGroundItem(uint32_t objectId, uint16_t itemId, uint8_t identified,
                               uint16_t count, int16_t x, int16_t y, uint8_t subX, uint8_t subY,
                               bool falling) {
  if (!m_world) return;
  GroundItemRecord r;
  std::snprintf(r.itemName, sizeof r.itemName, "%u", static_cast<unsigned>(itemId));
  r.objectId = static_cast<int32_t>(objectId);
  r.cellX = x;
  r.cellY = y;
  // A cell off the loaded grid would index it: the item lies at the nearest cell on it.
  if (const C3dAttr* attr = m_world->m_attr; attr && attr->m_width > 0 && attr->m_height > 0) {
    r.cellX = std::clamp<int32_t>(r.cellX, 0, attr->m_width - 1);
    r.cellY = std::clamp<int32_t>(r.cellY, 0, attr->m_height - 1);
  }
  r.subX = subX;
  r.subY = subY;
  r.falling = falling ? 1 : 0;
  r.count = count;
  r.identified = identified;
  GroundItem* item = m_world->FindGroundItem(objectId);
  if (!item) {
    item = MakeGroundItem();
    if (!item) return;
    item->m_itemId = objectId;
    m_world->m_objectList.push_back(item);
    m_world->m_itemList.push_back(item);
  }
  item->SendMsg(nullptr, OM_SETUP_AT_CELL, reinterpret_cast<intptr_t>(&r), 0, 0);
}

GroundItem* GameMode::MakeGroundItem() {
  if (m_groundItemFactory) return m_groundItemFactory();
  // The ground item's own class joins here when it exists.
  return new GroundItem();
}

void GameMode::OnItemEntry(PacketView packet) { ReadGroundItem(packet, false); }
void GameMode::OnItemFallEntry(PacketView packet) { ReadGroundItem(packet, true); }

void GameMode::ReadGroundItem(PacketView packet, bool falling) {
  // The two layouts differ only in where the count and the sub-cells stand.
  const uint32_t countAt = falling ? 15 : 13, subAt = falling ? 13 : 15;
  uint32_t objectId = 0;
  uint16_t itemId = 0, count = 0;
  uint8_t identified = 0, subX = 0, subY = 0;
  int16_t x = 0, y = 0;
  if (!packet.U32(2, objectId) || !packet.U16(6, itemId) || !packet.U8(8, identified) ||
      !packet.I16(9, x) || !packet.I16(11, y) || !packet.U16(countAt, count) ||
      !packet.U8(subAt, subX) || !packet.U8(subAt + 1, subY))
    return;
  PlaceGroundItem(objectId, itemId, identified, count, x, y, subX, subY, falling);
}

void GameMode::OnItemDisappear(PacketView packet) {
  uint32_t objectId = 0;
  if (!packet.U32(2, objectId)) return;
  if (m_world) m_world->RemoveGroundItem(objectId);
  RemovePickupRequest(objectId);
}

// ---- pick-up and the lists ----

void GameMode::OnItemPickupAck(PacketView packet) { ReadItemPickup(packet, 0); }
void GameMode::OnItemPickupAck2(PacketView packet) { ReadItemPickup(packet, 1); }
void GameMode::OnItemPickupAck3(PacketView packet) { ReadItemPickup(packet, 2); }

void GameMode::ReadItemPickup(PacketView packet, int layout) {
  uint16_t index = 0, count = 0, itemId = 0, location = 0, extra = 0;
  uint8_t identified = 0, attribute = 0, refine = 0, type = 0, result = 0;
  uint32_t expire = 0;
  uint16_t cards[4] = {};
  if (!packet.U16(2, index) || !packet.U16(4, count) || !packet.U16(6, itemId) ||
      !packet.U8(8, identified) || !packet.U8(9, attribute) || !packet.U8(10, refine) ||
      !packet.U16(11, cards[0]) || !packet.U16(13, cards[1]) || !packet.U16(15, cards[2]) ||
      !packet.U16(17, cards[3]) || !packet.U16(19, location) || !packet.U8(21, type) ||
      !packet.U8(22, result) || (layout >= 1 && !packet.U32(23, expire)) ||
      (layout >= 2 && !packet.U16(27, extra)))
    return;
  m_pickupRequests.clear();
  if (result > 6) return;
  if (result == 0 || result == 3) {
    ItemInfo item;
    item.m_itemIndex = index;
    item.SetItemName(itemId);
    item.m_isIdentified = identified;
    item.m_isDamaged = attribute;
    item.m_refiningLevel = refine;
    for (int i = 0; i < 4; ++i) item.m_cards[size_t(i)] = cards[i];
    item.m_itemType = type;
    item.m_num = count;
    item.m_location = location;
    item.m_wearLocation = IsArrowType(type) ? kArrowWearState : 0;
    item.m_expireTime = expire;
    item.m_extraValue2 = extra;
    if (itemId == kItemOf607Flag) m_item607Flag = 0;
    int32_t shown = count;
    if (result == 3) {
      const bool keepsLocation = type == 4 || type == 5 || type == 8 || type == 9 ||
                                 (type >= 11 && type <= 15);
      if (!keepsLocation) item.m_location = 0;
      // A total below the held count (a stale answer) shows no negative number.
      if (g_session.HasInventoryItem(index))
        shown = std::max(0, count - g_session.GetInventoryItem(index).m_num);
    }
    const std::string name = FullName(item);
    SendChatMsg(UIMGR_CHATLINE, FillMessage(GetMsgStr(153), {name}, {shown}), kPickupColour,
                kKindPickup, 0);
    if (result == 0) {
      g_session.AddInventoryItem(item);
    } else {
      if (m_isExchanging) {
        m_isExchanging = 0;
        g_session.TakeTradeItems();
      }
      g_session.UpdateInventoryItem(item);
    }
    ShowItemNotice(item, shown);
    return;
  }
  const int32_t msgId = result == 2 ? 52 : result == 4 ? 220 : result == 5 ? 279 : 53;
  ShowChatLine(GetMsgStr(msgId), kRefusedColour, 0, 0);
}

void GameMode::ReadInventoryList(PacketView packet, uint32_t recordSize) {
  g_session.RemoveNormalItems();
  const uint32_t count = WholeRecordCount(packet, 4, recordSize);
  for (uint32_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (!ReadItemRecord(packet, 4 + recordSize * i, recordSize, &item)) return;
    g_session.UpdateInventoryItem(item);
  }
}

void GameMode::OnInventoryItemList(PacketView packet) { ReadInventoryList(packet, 10); }
void GameMode::OnInventoryItemList2(PacketView packet) { ReadInventoryList(packet, 18); }
void GameMode::OnInventoryItemList3(PacketView packet) { ReadInventoryList(packet, 22); }

void GameMode::OnInventoryEquipList(PacketView packet) { ReadInventoryEquipList(packet, 20); }
void GameMode::OnInventoryEquipList2(PacketView packet) { ReadInventoryEquipList(packet, 24); }
void GameMode::OnInventoryEquipList3(PacketView packet) { ReadInventoryEquipList(packet, 26); }

void GameMode::ReadInventoryEquipList(PacketView packet, uint32_t recordSize) {
  g_session.RemoveEquipItems();
  g_session.ClearEquipSlots();
  const uint32_t count = WholeRecordCount(packet, 4, recordSize);
  for (uint32_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (!ReadEquipRecord(packet, 4 + recordSize * i, recordSize, &item)) return;
    if (IsPetEggItem(item.GetItemId()) && item.m_isDamaged != 0)
      g_session.m_petEggIndex = item.m_itemIndex;
    if (item.m_wearLocation != 0) {
      g_session.SetEquipSlots(item);
    } else {
      g_session.AddInventoryItem(item);
      g_session.UpdateInventoryItem(item);
    }
  }
}

// ---- item results ----

void GameMode::OnUseItemAck(PacketView packet) {
  uint16_t index = 0;
  int16_t count = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.I16(4, count) || !packet.U8(6, result)) return;
  m_isUseItemPending = 0;
  if (!result || !g_session.HasInventoryItem(index)) return;
  const ItemInfo held = g_session.GetInventoryItem(index);
  // A remaining amount at or above the held one removes nothing.
  const int32_t used = held.m_num - count;
  if (used > 0) g_session.DecItem(index, used);
  if (held.IsId501To599() && m_world && m_world->m_player)
    m_world->m_player->SendMsg(nullptr, OM_ITEM_USED, 0, 0, 0);
}

void GameMode::OnWearEquipAck(PacketView packet) {
  uint16_t index = 0, wear = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.U16(4, wear) || !packet.U8(6, result)) return;
  m_lastWearEquipTime = plat::TimeMs() - kWearAnswerBackdateMs;
  if (result == 1) {
    if (!g_session.HasInventoryItem(index)) return;
    ItemInfo item = g_session.GetInventoryItem(index);
    item.m_wearLocation = wear;
    g_session.UpdateInventoryItem(item);
    RefreshParamDisplay();
  } else if (result == 0 || result == 2) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(372), kRefusedColour, kKindEquip, 0);
  }
}

void GameMode::OnTakeOffEquipAck(PacketView packet) {
  uint16_t index = 0, wear = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.U16(4, wear) || !packet.U8(6, result)) return;
  m_lastTakeOffEquipTime = plat::TimeMs() - kWearAnswerBackdateMs;
  // The session puts the freed slots' items back into the inventory (arrows: the arrow slot
  // alone) and tells the player.
  if (result && wear != 0) {
    g_session.UnequipItem(wear);
    RefreshParamDisplay();
  }
}

void GameMode::OnItemThrowAck(PacketView packet) {
  uint16_t index = 0, count = 0;
  if (!packet.U16(2, index) || !packet.U16(4, count)) return;
  if (m_isExchanging) {
    m_isExchanging = 0;
    g_session.TakeTradeItems();
  }
  // A count of 0 changes nothing; one above the held amount removes the entry.
  if (count > 0) g_session.DecItem(index, count);
  m_isDropItemPending = 0;
}

void GameMode::OnItemBound(PacketView packet) {
  uint16_t index = 0;
  if (!packet.U16(2, index) || !g_session.HasInventoryItem(index)) return;
  const std::string name = FullName(g_session.GetInventoryItem(index));
  SendChatMsg(UIMGR_CHATLINE, FillMessage(GetMsgStr(1328), {name}, {}), kBoundColour, 0, 0);
}
