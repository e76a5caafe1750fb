// The NPC shop packets: the buy-or-sell choice, the goods on sale, the player's sellable items and
// the results of a purchase and a sale. They fill the session's store list and open the shop
// windows (the choice 25, the list 22, the purchase cart 23, the sell window 24).
//
// Layouts (little-endian):
//   0x00c4 deal type (6): NPC id 2.
//   0x00c6 buy list: records of 11 bytes from 4: price 0 (i32), discount price 4 (i32), type 8,
//     item id 9 (u16).
//   0x00c7 sell list: records of 10 bytes from 4: inventory index 0 (u16), price 2 (i32),
//     price the NPC pays 6 (i32).
//   0x00ca buy result (3) / 0x00cb sell result (3): result 2.
#include <cstdio>

#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/misc/ui_question_wnds.h"

namespace {

constexpr uint32_t kShopDoneColour = 0xffff00, kShopRefusedColour = 0xff;
constexpr uint32_t kShopBuyRecord = 11, kShopSellRecord = 10;

void TellShopWindow(UIWindow* window, int message, intptr_t a = 0) {
  if (window) window->SendMsg(nullptr, message, a, 0, 0, 0);
}

// Shows the shop list (in its sell form when `sell`) and reloads it.
void ShowShopList(bool sell) {
  UIWindow* list = windowMgr.MakeWindow(WID_ITEMSHOPWND);
  TellShopWindow(list, UM_SETSHOPMODE, sell ? 1 : 0);
  TellShopWindow(list, UM_REFRESHITEM);
}

StoreItemEntry MakeShopEntry(int32_t index, int32_t price, int32_t discount, int32_t type,
                             uint8_t identified, int32_t itemId) {
  StoreItemEntry e;
  e.index = index;
  e.price = price;
  e.discountPrice = discount;
  e.itemType = type;
  e.isIdentified = identified;
  std::snprintf(e.itemName, sizeof e.itemName, "%d", itemId);
  return e;
}

}  // namespace

void GameMode::OnShopDealType(PacketView packet) {
  uint32_t npcId = 0;
  if (!packet.U32(2, npcId)) return;
  m_isBusy = 1;
  TellShopWindow(windowMgr.MakeWindow(WID_CHOOSESELLBUYWND), UM_SETNAID, intptr_t(int32_t(npcId)));
  for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND, WID_ITEMSELLWND}) windowMgr.DeleteWindow(id);
}

void GameMode::OnShopBuyList(PacketView packet) {
  g_session.ClearShopLists();
  const uint32_t count = WholeRecordCount(packet, 4, kShopBuyRecord);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = 4 + kShopBuyRecord * i;
    int32_t price = 0, discount = 0;
    uint8_t type = 0;
    uint16_t itemId = 0;
    if (!packet.I32(at, price) || !packet.I32(at + 4, discount) || !packet.U8(at + 8, type) ||
        !packet.U16(at + 9, itemId))
      break;
    g_session.SetStoreItemList(MakeShopEntry(-1, price, discount, type, 1, itemId), false);
  }
  ShowShopList(false);
  UIWindow* cart = windowMgr.MakeWindow(WID_ITEMPURCHASEWND);
  TellShopWindow(cart, UM_SETSHOPMODE, 0);
  TellShopWindow(cart, UM_REFRESHITEM);
}

void GameMode::OnShopSellList(PacketView packet) {
  g_session.ClearShopLists();
  const uint32_t count = WholeRecordCount(packet, 4, kShopSellRecord);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = 4 + kShopSellRecord * i;
    uint16_t index = 0;
    int32_t price = 0, overcharge = 0;
    if (!packet.U16(at, index) || !packet.I32(at + 2, price) || !packet.I32(at + 6, overcharge))
      break;
    if (!g_session.HasInventoryItem(index)) continue;
    const ItemInfo held = g_session.GetInventoryItem(index);
    g_session.SetStoreItemList(MakeShopEntry(index, price, overcharge, held.m_itemType,
                                             held.m_isIdentified, held.GetItemId()),
                               true);
  }
  ShowShopList(true);
  TellShopWindow(windowMgr.MakeWindow(WID_ITEMSELLWND), UM_REFRESHITEM);
}

void GameMode::OnShopBuyAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  static constexpr int32_t kLines[] = {54, 55, 56, 221};
  if (result < 4)
    ShowChatLine(GetMsgStr(kLines[result]), result == 0 ? kShopDoneColour : kShopRefusedColour, 0,
                 0);
  windowMgr.DeleteWindow(WID_ITEMSHOPWND);
  windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
}

void GameMode::OnShopSellAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  if (result == 0) ShowChatLine(GetMsgStr(54), kShopDoneColour, 0, 0);
  if (result == 1) ShowChatLine(GetMsgStr(57), kShopRefusedColour, 0, 0);
  g_session.ClearShopLists();
  windowMgr.DeleteWindow(WID_ITEMSHOPWND);
  windowMgr.DeleteWindow(WID_ITEMSELLWND);
}
