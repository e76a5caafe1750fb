// The trade packets after the request (which the question packets take): the partner's answer,
// the items and money each side puts in, the confirmations, the cancel and the result. They keep
// the session's two trade sides and the game mode's trade state, and feed the trade window (31).
//
// Layouts (little-endian):
//   0x00e7 answer (3): result 2.   0x01f5 answer (9): result 2, character id 3, level 7 (u16).
//   0x00e9 partner's item (19): amount 2 (i32; money when the item id is 0, negative cancels),
//     item id 6, identified 8, attribute 9, refine 10, four card words 11.
//   0x00ea own item accepted (5): inventory index 2 (0 for money), result 4.
//   0x00ec confirmed (3): side 2.   0x00ee cancelled (2).   0x00f0 result (3): result 2.
//   0x00f1 items taken (2).
#include <algorithm>
#include <cstdint>

#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

// Messages of the trade window.
constexpr int kTradeSetPartner = 50, kTradeOwnSideLocked = 51, kTradePartnerLocked = 52;
constexpr uint32_t kTradeDoneColour = 0xffff00, kTradeRefusedColour = 0xff;

int32_t SaturatedZeny(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void GameMode::OnExchangeAnswer(PacketView packet) {
  uint8_t result = 0;
  uint32_t charId = 0;
  uint16_t level = 0;
  if (!packet.U8(2, result)) return;
  // The second layout adds the partner's character id and level.
  if (packet.Id() == 0x01f5 && (!packet.U32(3, charId) || !packet.U16(7, level))) return;
  switch (result) {
    case 3: {
      SendMsg(MM_CLOSE_NPC_WINDOWS, 0, 0, 0);
      m_isExchanging = 1;
      g_session.ClearTradeReceiveSlots();
      g_session.ClearTradeSendSlots();
      windowMgr.DeleteWindow(WID_EXCHANGEWND);
      if (UIWindow* w = windowMgr.MakeWindow(WID_EXCHANGEWND))
        w->SendMsg(nullptr, kTradeSetPartner,
                   reinterpret_cast<intptr_t>(m_exchangePartnerName.c_str()),
                   intptr_t(int32_t(charId)), intptr_t(level), 0);
      return;
    }
    case 0:
    case 1:
    case 2:
    case 4: {
      static constexpr int32_t kLines[] = {70, 71, 72, 0, 69};
      ShowChatLine(GetMsgStr(kLines[result]), kTradeRefusedColour, 0, 0);
      return;
    }
    default:
      return;
  }
}

void GameMode::OnExchangeAnswer2(PacketView packet) { OnExchangeAnswer(packet); }

void GameMode::OnExchangeItem(PacketView packet) {
  int32_t amount = 0;
  uint16_t itemId = 0;
  uint8_t identified = 0, attribute = 0, refine = 0;
  uint16_t cards[4] = {};
  if (!packet.I32(2, amount) || !packet.U16(6, itemId) || !packet.U8(8, identified) ||
      !packet.U8(9, attribute) || !packet.U8(10, refine) || !packet.U16(11, cards[0]) ||
      !packet.U16(13, cards[1]) || !packet.U16(15, cards[2]) || !packet.U16(17, cards[3]))
    return;
  if (amount < 0) {
    SendMsg(MM_CANCEL_EXCHANGE, 0, 0, 0);
    return;
  }
  if (itemId == 0) {
    g_session.SetTradeReceiveZeny(amount);
    return;
  }
  ItemInfo item;
  item.m_itemIndex = -1;
  item.m_num = amount;
  item.SetItemName(itemId);
  item.m_isIdentified = identified;
  item.m_refiningLevel = refine;
  item.m_isDamaged = attribute;
  for (int i = 0; i < 4; ++i) item.m_cards[size_t(i)] = cards[i];
  item.SetTypeFromId();
  g_session.AddTradeReceiveItem(item);
}

void GameMode::OnExchangeAddItemAck(PacketView packet) {
  uint16_t index = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.U8(4, result)) return;
  m_exchangeItemPending = 0;
  if (result == 1) {
    ShowChatLine(GetMsgStr(73), kTradeRefusedColour, 0, 0);
    return;
  }
  if (result != 0) return;
  if (index != 0) {
    // An index the inventory lacks has nothing to put on the trade side.
    if (!g_session.HasInventoryItem(index)) return;
    ItemInfo item = g_session.GetInventoryItem(index);
    item.m_num = m_exchangeAddCount;
    g_session.AddTradeSendItem(item);
    return;
  }
  g_session.m_zeny = SaturatedZeny(int64_t{g_session.m_zeny} - m_exchangeAddCount);
  g_session.InvalidateAllWindows();
  g_session.SetTradeSendZeny(
      SaturatedZeny(int64_t{g_session.m_tradeSendZeny} + m_exchangeAddCount));
}

void GameMode::OnExchangeConclude(PacketView packet) {
  uint8_t side = 0;
  if (!packet.U8(2, side) || side > 1) return;
  if (UIWindow* w = windowMgr.WindowOf(WID_EXCHANGEWND))
    w->SendMsg(nullptr, side == 0 ? kTradeOwnSideLocked : kTradePartnerLocked, 0, 0, 0, 0);
}

void GameMode::OnExchangeCancel(PacketView packet) {
  (void)packet;
  m_exchangeItemPending = 0;
  SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  windowMgr.DeleteWindow(WID_EXCHANGEWND);
  m_isExchanging = 0;
  g_session.TakeTradeItemsNoRefresh();
  ShowChatLine(GetMsgStr(74), kTradeRefusedColour, 0, 0);
}

void GameMode::OnExchangeResult(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  windowMgr.DeleteWindow(WID_EXCHANGEWND);
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  if (result == 0) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(75), kTradeDoneColour, 0, 0);
  } else if (result == 1) {
    m_isExchanging = 0;
    g_session.TakeTradeItemsNoRefresh();
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(76), kTradeRefusedColour, 0, 0);
  }
}

void GameMode::OnExchangeTakeItems(PacketView packet) {
  (void)packet;
  m_isExchanging = 0;
  g_session.TakeTradeItems();
}
