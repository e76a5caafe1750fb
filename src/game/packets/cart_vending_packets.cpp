// The cart and vending packets: the merchant's cart (its lists, single items in and out, its
// totals and its drop), the vending set-up, the shop signs over vendors, another player's shop
// and the own open shop, and the results of buying from a vendor and of the own sales.
//
// Layouts (little-endian):
//   0x0123 / 0x01ef / 0x02e9 cart lists: the inventory's 10 / 18 / 22-byte records from 4.
//   0x0122 cart equipment list: the inventory's 20-byte equipment records from 4.
//   0x0124 add (21): index 2, count 4 (u32), item id 8, identified 10, attribute 11, refine 12,
//     four card words 13.   0x01c5 add (22): as 0x0124 with the type at 10, the rest one later.
//   0x0125 remove (8): index 2, count 4 (u32).
//   0x0121 totals (14): item count 2 (i16), most items 4 (i16), weight 6, weight limit 10.
//   0x012b cart dropped (2).   0x012c add refused (3): result 2.
//   0x012d open the set-up (4): slots 2 (i16).
//   0x0131 sign (86): actor id 2, title 6 (80 bytes).   0x0132 sign off (6): actor id 2.
//   0x0133 another player's shop: owner id 4, then records of 22 bytes from 8: price 0 (u32),
//     count 4 (i16), index 6 (i16), type 8, item id 9, identified 11, attribute 12, refine 13,
//     four card words 14.   0x0136 own shop: the same with index 4 and count 6 swapped.
//   0x0135 purchase result (7): index 2, count 4 (i16), result 6.
//   0x0137 sold (6): index 2, count 4 (i16).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "game/requests/request_messages.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/misc/ui_question_wnds.h"
#include "windows/social/social_util.h"

namespace {

// The cart window's totals line is refilled from the session.
constexpr int kRefreshCartInfo = 55;
constexpr int kCloseOwnShop = 135;  // the own-shop window's close button
constexpr uint32_t kCartRefusedColour = 0xff;
constexpr uint32_t kPurchaseColour = 0x6464ff, kSoldColour = 0xffff64, kShopEmptyColour = 0xff00;
constexpr uint32_t kShopRecord = 22;
constexpr size_t kSignTitleBytes = 80;

void TellVendingWindow(UIWindow* window, int message, intptr_t a = 0) {
  if (window) window->SendMsg(nullptr, message, a, 0, 0, 0);
}

std::string ShownName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize] = {};
  return item.GetFullName(name);
}

// The cart lists add to the cart; they never empty it first.
void AddCartList(PacketView packet, uint32_t recordSize) {
  ForEachListedItem(packet, recordSize, [](const ItemInfo& item) { g_session.AddCartItem(item); });
  g_session.RefreshCartWindow();
}

// A shop record of another player's shop (0x0133) or the own (0x0136, index and count swapped).
bool ReadShopRecord(PacketView packet, uint32_t at, bool own, ItemInfo* item) {
  uint32_t price = 0;
  int16_t count = 0, index = 0;
  uint8_t type = 0, identified = 0, attribute = 0, refine = 0;
  uint16_t itemId = 0;
  uint16_t cards[4] = {};
  if (!packet.U32(at, price) || !packet.I16(at + (own ? 6 : 4), count) ||
      !packet.I16(at + (own ? 4 : 6), index) || !packet.U8(at + 8, type) ||
      !packet.U16(at + 9, itemId) || !packet.U8(at + 11, identified) ||
      !packet.U8(at + 12, attribute) || !packet.U8(at + 13, refine) ||
      !packet.U16(at + 14, cards[0]) || !packet.U16(at + 16, cards[1]) ||
      !packet.U16(at + 18, cards[2]) || !packet.U16(at + 20, cards[3]))
    return false;
  item->m_price = item->m_discountPrice = int32_t(price);
  item->m_num = count;  // widened with its sign: -1 stays -1
  item->m_itemIndex = index;
  item->m_itemType = type;
  item->SetItemName(itemId);
  item->m_isIdentified = identified;
  item->m_isDamaged = attribute;
  item->m_refiningLevel = refine;
  for (int i = 0; i < 4; ++i) item->m_cards[size_t(i)] = cards[i];
  return true;
}

}  // namespace

void GameMode::OnCartItemList(PacketView packet) { AddCartList(packet, 10); }
void GameMode::OnCartItemList2(PacketView packet) { AddCartList(packet, 18); }
void GameMode::OnCartItemList3(PacketView packet) { AddCartList(packet, 22); }
void GameMode::OnCartEquipList(PacketView packet) { AddCartList(packet, 20); }
void GameMode::OnCartEquipList2(PacketView packet) { AddCartList(packet, 24); }
void GameMode::OnCartEquipList3(PacketView packet) { AddCartList(packet, 26); }

void GameMode::OnCartAddItem(PacketView packet) {
  ItemInfo item;
  if (ReadAddedItem(packet, false, false, &item) && item.m_num > 0) g_session.AddCartItem(item);
}

void GameMode::OnCartAddItem2(PacketView packet) {
  ItemInfo item;
  if (ReadAddedItem(packet, true, false, &item) && item.m_num > 0) g_session.AddCartItem(item);
}

void GameMode::OnCartRemoveItem(PacketView packet) {
  uint16_t index = 0;
  uint32_t count = 0;
  if (!packet.U16(2, index) || !packet.U32(4, count) || count == 0) return;
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_num = int32_t(std::min<uint32_t>(count, INT32_MAX));
  g_session.RemoveCartItem(item);
}

void GameMode::OnCartInfo(PacketView packet) {
  int16_t count = 0, capacity = 0;
  int32_t weight = 0, maxWeight = 0;
  if (!packet.I16(2, count) || !packet.I16(4, capacity) || !packet.I32(6, weight) ||
      !packet.I32(10, maxWeight))
    return;
  g_session.m_cartItemCount = count;
  g_session.m_cartCapacity = capacity;
  g_session.m_cartWeight = weight / 10;
  g_session.m_cartMaxWeight = maxWeight / 10;
  TellVendingWindow(windowMgr.WindowOf(WID_MERCHANTITEMWND), kRefreshCartInfo);
}

void GameMode::OnCartOff(PacketView packet) {
  (void)packet;
  g_session.ClearCartItems();
  windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
}

void GameMode::OnCartAddFail(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result) || result > 1) return;
  ShowChatLine(GetMsgStr(result == 0 ? 56 : 221), kCartRefusedColour, 0, 0);
}

void GameMode::OnOpenStore(PacketView packet) {
  int16_t slots = 0;
  if (!packet.I16(2, slots)) return;
  g_session.m_vendingSlotCount = std::clamp<int32_t>(slots, 3, 13);
  g_session.ClearShopSaleItems();
  // A shop cannot open beside a chat room: the server is told to close it again.
  if (windowMgr.WindowOf(WID_CHATROOMWND) || windowMgr.WindowOf(WID_CHATROOMMAKEWND)) {
    ShowRequestBox(587);
    SendMsg(MM_REQ_CLOSE_STORE, 0, 0, 0);
    return;
  }
  windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND);
}

void GameMode::OnStoreSign(PacketView packet) {
  uint32_t actorId = 0;
  std::string title;
  if (!packet.U32(2, actorId) || !packet.Text(6, kSignTitleBytes, title)) return;
  // The title ends within its 80 bytes even when the packet's has no end mark.
  char text[kSignTitleBytes + 4] = {};
  std::memcpy(text, title.data(), std::min(title.size(), kSignTitleBytes));
  if (GameActor* actor = FindWorldActor(actorId))
    actor->SendMsg(nullptr, OM_STORE_SIGN_ON, reinterpret_cast<intptr_t>(text), 0, 0);
}

void GameMode::OnStoreSignOff(PacketView packet) {
  uint32_t actorId = 0;
  if (!packet.U32(2, actorId)) return;
  if (GameActor* actor = FindWorldActor(actorId))
    actor->SendMsg(nullptr, OM_STORE_SIGN_OFF, 0, 0, 0);
}

void GameMode::OnStoreItemList(PacketView packet) {
  uint32_t ownerId = 0;
  if (!packet.U32(4, ownerId)) return;
  g_session.ClearVendorItems();
  const uint32_t count = WholeRecordCount(packet, 8, kShopRecord);
  for (uint32_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (!ReadShopRecord(packet, 8 + kShopRecord * i, false, &item)) break;
    g_session.AddVendorItem(item);
  }
  for (int id : {WID_MERCHANTITEMSHOPWND, WID_MERCHANTITEMPURCHASEWND}) {
    UIWindow* w = windowMgr.MakeWindow(id);
    TellVendingWindow(w, UM_REFRESHITEM);
    TellVendingWindow(w, UM_SETNAID, intptr_t(int32_t(ownerId)));
  }
  m_isBusy = 1;
}

void GameMode::OnMyStoreItemList(PacketView packet) {
  if (!packet.Has(0, 8)) return;
  g_session.ClearMyShopItems();
  const uint32_t count = WholeRecordCount(packet, 8, kShopRecord);
  for (uint32_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (!ReadShopRecord(packet, 8 + kShopRecord * i, true, &item)) break;
    g_session.AddMyShopItem(item);
  }
  UIWindow* w = windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND);
  TellVendingWindow(w, UM_REFRESHITEM);
  TellVendingWindow(w, UM_SETSHOPMODE);
  m_isBusy = 1;
}

void GameMode::OnPcPurchaseResultFromMc(PacketView packet) {
  uint16_t index = 0;
  int16_t count = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.I16(4, count) || !packet.U8(6, result)) return;
  // The purchase cart as it was sent: an index it did not hold prints nothing.
  const ItemInfo item = g_session.GetPendingVendingItem(index);
  if (item.m_itemName.empty()) return;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  const std::string name = ShownName(item);
  std::string line;
  switch (result) {
    case 1:
      line = FormatMsgStr(229, {name.c_str(), GetMsgStr(55)});
      break;
    case 2:
      line = FormatMsgStr(229, {name.c_str(), GetMsgStr(56)});
      break;
    case 4:
      line = FormatMsgStr(240, {name.c_str(), int32_t(count)});
      break;
    case 5:
      line = FormatMsgStr(281, {name.c_str(), int32_t(count)});
      break;
    default:
      return;
  }
  SendChatMsg(UIMGR_CHATLINE, line, kPurchaseColour, 0, 0);
}

void GameMode::OnStoreItemSold(PacketView packet) {
  uint16_t index = 0;
  int16_t count = 0;
  if (!packet.U16(2, index) || !packet.I16(4, count)) return;
  const ItemInfo sold = g_session.SellOwnShopItem(index, count);
  // A sale of an item the shop does not hold has nothing to name.
  if (sold.m_itemName.empty()) return;
  ShowChatLine(FormatMsgStr(231, {ShownName(sold).c_str(), int32_t(count)}), kSoldColour, 0, 0);
  TellVendingWindow(windowMgr.WindowOf(WID_MERCHANTITEMWND), UM_REFRESHITEM);
  UIWindow* shop = windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND);
  if (g_session.GetMyShopCount() > 0) {
    TellVendingWindow(shop, UM_REFRESHITEM);
    return;
  }
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(311), kShopEmptyColour, 0, 0);
  TellVendingWindow(shop, UM_REFRESHITEM);
  TellVendingWindow(shop, UM_COMMAND, kCloseOwnShop);
}
