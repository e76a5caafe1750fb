// The requests of dealings with NPCs and other players: NPC dialogue, NPC shops, trade, the own
// vending shop, another player's shop and the cash shop; and closing the NPC and shop windows.
#include <initializer_list>
#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/clock.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Turns the player's dealings with NPCs, shops, trade and vending into outgoing requests.
// GameMode's dispatcher offers a message, and one switch checks its conditions, builds the bytes
// with a RequestWriter and sends them. The carts, sale list and trade offers are read from
// g_session, so the windows must have filled them before the message arrives. A message that is
// refused by a lock, a limit or a missing actor still counts as handled, which keeps the later
// handlers from seeing it.
constexpr uint16_t PACKET_CZ_CONTACTNPC = 0x0090;
constexpr uint16_t PACKET_CZ_REQ_NEXT_SCRIPT = 0x00B9;
constexpr uint16_t PACKET_CZ_CHOOSE_MENU = 0x00B8;
constexpr uint16_t PACKET_CZ_CLOSE_DIALOG = 0x0146;
constexpr uint16_t PACKET_CZ_NPC_INPUT_NUMBER = 0x0143;
constexpr uint16_t PACKET_CZ_NPC_INPUT_STRING = 0x01D5;
constexpr uint16_t PACKET_CZ_SHOP_DEALTYPE = 0x00C5;
constexpr uint16_t PACKET_CZ_SHOP_BUY = 0x00C8;
constexpr uint16_t PACKET_CZ_SHOP_SELL = 0x00C9;
constexpr uint16_t PACKET_CZ_REQ_EXCHANGE = 0x00E4;
constexpr uint16_t PACKET_CZ_EXCHANGE_ANSWER = 0x00E6;
constexpr uint16_t PACKET_CZ_EXCHANGE_ADD_ITEM = 0x00E8;
constexpr uint16_t PACKET_CZ_EXCHANGE_OK = 0x00EB;
constexpr uint16_t PACKET_CZ_EXCHANGE_CANCEL = 0x00ED;
constexpr uint16_t PACKET_CZ_EXCHANGE_COMMIT = 0x00EF;
constexpr uint16_t PACKET_CZ_REQ_CLOSESTORE = 0x012E;
constexpr uint16_t PACKET_CZ_REQ_OPENSTORE = 0x01B2;
constexpr uint16_t PACKET_CZ_VENDING_BUY = 0x0134;
constexpr uint16_t PACKET_CZ_REQ_VENDING_LIST = 0x0130;
constexpr uint16_t PACKET_CZ_CASHSHOP_BUY = 0x0288;

constexpr int32_t kOmStand = 8;
constexpr int32_t kWarpPortalJob = 45;
constexpr uint32_t kVendingListIntervalMs = 1000;

// Whether the world knows an actor of that id.
bool IsInSight(const World* world, int32_t id) {
  // A null world counts as not in sight, so callers need no check of their own.
  return world && world->FindActor(uint32_t(id)) != nullptr;
}

// The NPC-shop cart request: count and item id per bought item, index and count per sold one.
// False (nothing sent, the lists kept) when it would pass 2048 bytes.
bool SendShopCart(uint16_t id, const std::list<ItemInfo>& cart, bool blocked) {
  // Each record takes 4 bytes after the 4-byte header: 511 items give exactly 2048 and pass, 512
  // give 2052 and are refused.
  if (4 + 4 * cart.size() > RequestWriter::kMaxRequest) return false;
  // An empty or blocked cart skips the sending but still falls through to the clearing below.
  if (!cart.empty() && !blocked) {
    RequestWriter w(id);
    size_t at = 4;
    for (const ItemInfo& item : cart) {
      // A bought item is named by its item id with the count first, a sold one by its index with
      // the count second. Buying 3 of item 501 writes 03 00 F5 01.
      if (id == PACKET_CZ_SHOP_BUY)
        w.U16(at, uint16_t(item.m_num)).U16(at + 2, uint16_t(item.GetItemId()));
      else
        w.U16(at, uint16_t(item.m_itemIndex)).U16(at + 2, uint16_t(item.m_num));
      at += 4;
    }
    w.Send();
  }
  // This has to follow the loop, because cart is a reference to one of the session's own lists.
  g_session.ClearShopLists();
  return true;
}

}  // namespace

// Returns true once the message belongs to this subject, whether or not anything was sent. The
// meaning of a and b changes with the message: an id, a count, or a pointer to a record or text.
// The result stays 0 in every case.
bool GameMode::SendNpcShopRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c,
                                  int* result) {
  (void)c;
  *result = 0;
  const uint32_t now = plat::TimeMs();
  switch (message) {
    case MM_CONTACTNPC: {
      const auto* npc = reinterpret_cast<const NpcContactRecord*>(a);
      if (!npc) return true;
      if (m_world && m_world->m_player) m_world->m_player->SendMsg(nullptr, kOmStand, 0, 0, 0);
      // Only warp portals take the lock; other NPCs can be contacted again at once.
      if (npc->job == kWarpPortalJob) {
        // One warp click until the lock is released.
        if (m_actionLock == 1) return true;
        m_actionLock = 1;
        m_actionLockTime = now;
      }
      RequestWriter(PACKET_CZ_CONTACTNPC).U32(2, uint32_t(npc->npcId)).U8(6, uint8_t(npc->kind)).Send();
      return true;
    }
    case MM_REQ_NEXT_DIALOG:
      RequestWriter(PACKET_CZ_REQ_NEXT_SCRIPT).U32(2, uint32_t(a)).Send();
      return true;
    case MM_CHOOSE_MENU:
      // The arguments arrive as choice, then NPC id, but the request carries the id first. The
      // choice is cut to one byte.
      RequestWriter(PACKET_CZ_CHOOSE_MENU).U32(2, uint32_t(b)).U8(6, uint8_t(a)).Send();
      return true;
    case MM_CLOSE_DIALOG:
      m_isBusy = 0;
      windowMgr.DeleteWindow(WID_SAYDIALOGWND);
      windowMgr.DeleteWindow(WID_CHOOSEWND);
      RequestWriter(PACKET_CZ_CLOSE_DIALOG).U32(2, uint32_t(a)).Send();
      return true;
    case MM_INPUT_NUMBER:
      // The number is dropped silently when the NPC has left the world's actors since the dialogue
      // opened.
      if (IsInSight(m_world, int32_t(a)))
        RequestWriter(PACKET_CZ_NPC_INPUT_NUMBER).U32(2, uint32_t(a)).U32(6, uint32_t(b)).Send();
      return true;
    case MM_INPUT_STRING: {
      // Id 0 skips the sight check; any other id must belong to a known actor.
      if (a != 0 && !IsInSight(m_world, int32_t(a))) return true;
      // The text whole with its end mark; one that passes 2048 bytes is not sent.
      const std::string_view text =
          RequestWriter::BoundedText(reinterpret_cast<const char*>(b), RequestWriter::kMaxRequest);
      RequestWriter w(PACKET_CZ_NPC_INPUT_STRING);
      // The id must be written before the text, since Append adds at the end of the buffer and the
      // text has to start at offset 8. With the end mark, 2039 bytes of text are the most that
      // fit: 8 + 2039 + 1 = 2048.
      w.U32(4, uint32_t(a));
      w.Append(text.data(), text.size());
      w.Append("", 1);
      w.Send();
      return true;
    }
    case MM_CLOSE_NPC_WINDOWS:
      m_isBusy = 0;
      for (int32_t id : std::initializer_list<int32_t>{WID_SAYDIALOGWND, WID_CHOOSEWND, WID_CHOOSESELLBUYWND, WID_ITEMSHOPWND,
                         WID_ITEMPURCHASEWND, WID_ITEMSELLWND, WID_MERCHANTITEMSHOPWND,
                         WID_MERCHANTITEMPURCHASEWND, WID_ITEMCOLLECTIONWND,
                         WID_ITEMPARAMCHANGEDISPLAYWND})
        windowMgr.DeleteWindow(id);
      SendMsg(MM_SHOW_IMAGE, reinterpret_cast<intptr_t>(""), -1, 0);
      return true;
    case MM_CLOSE_SHOP_WINDOWS:
      m_isBusy = 0;
      for (int32_t id : std::initializer_list<int32_t>{WID_MERCHANTITEMSHOPWND, WID_MERCHANTITEMPURCHASEWND,
                                                       WID_ITEMCOLLECTIONWND})
        windowMgr.DeleteWindow(id);
      return true;
    case MM_SELECT_BUY:
    case MM_SELECT_SELL:
      // While requests are blocked the choice is dropped, yet the message is still reported as
      // handled.
      if (!m_blockRequests)
        RequestWriter(PACKET_CZ_SHOP_DEALTYPE)
            .U32(2, uint32_t(a))
            .U8(6, message == MM_SELECT_SELL ? 1 : 0)
            .Send();
      return true;
    case MM_REQ_BUY:
      // The windows close first, whatever becomes of the cart.
      windowMgr.DeleteWindow(WID_ITEMSHOPWND);
      windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
      SendShopCart(PACKET_CZ_SHOP_BUY, g_session.m_purchaseList, m_blockRequests != 0);
      return true;
    case MM_REQ_SELL:
      windowMgr.DeleteWindow(WID_ITEMSHOPWND);
      windowMgr.DeleteWindow(WID_ITEMSELLWND);
      SendShopCart(PACKET_CZ_SHOP_SELL, g_session.m_sellList, m_blockRequests != 0);
      return true;
    case MM_REQ_EXCHANGE: {
      if (GetServiceType() == SERVICE_INDONESIA && windowMgr.WindowOf(WID_EXCHANGEACCEPTWND)) {
        AddRequestChatLine(72, 0xFF, 0);
        return true;
      }
      // The windows and shop lists are cleared before the name lookup, so they are gone even when
      // no request follows.
      SendMsg(MM_CLOSE_NPC_WINDOWS, 0, 0, 0);
      g_session.ClearShopLists();
      auto it = m_actorNameCache.find(uint32_t(a));
      // The partner's name must already be cached, because the trade keeps it from here; without
      // it nothing is sent.
      if (it == m_actorNameCache.end()) return true;
      m_exchangePartnerName = it->second.texts[0];
      RequestWriter(PACKET_CZ_REQ_EXCHANGE).U32(2, uint32_t(a)).Send();
      return true;
    }
    case MM_ANSWER_EXCHANGE:
      SendMsg(MM_CLOSE_NPC_WINDOWS, 0, 0, 0);
      g_session.ClearShopLists();
      RequestWriter(PACKET_CZ_EXCHANGE_ANSWER).U8(2, uint8_t(a)).Send();
      return true;
    case MM_EXCHANGE_ADD_ITEM: {
      const int32_t index = int32_t(a);
      // The zeny stand in the list as index 0: a second offer of them is refused as well.
      const bool listed =
          index == 0 ? g_session.m_tradeSendZeny != 0 : g_session.IsInTradeSend(index);
      if (listed) {
        AddRequestChatLine(51, 0xFF, 0);
        return true;
      }
      // Zeny take no item place, so they can still be offered when the item list is full.
      if (index != 0 && g_session.IsTradeSendFull()) {
        AddRequestChatLine(297, 0xFF, 0);
        return true;
      }
      // A count the stack does not hold (or a negative amount) would wrap on the way.
      const int32_t count = int32_t(b);
      // With 5 in the stack, counts 1 to 5 pass and 0 or 6 are refused. For zeny only a negative
      // amount is refused here.
      if (count < 0 || (index != 0 && (count < 1 || count > g_session.GetInventoryItem(index).m_num)))
        return true;
      // One offer may be outstanding at a time; the flag and the count are set before sending so
      // that they describe the offer under way.
      if (m_exchangeItemPending) return true;
      m_exchangeItemPending = 1;
      m_exchangeAddCount = int32_t(b);
      RequestWriter(PACKET_CZ_EXCHANGE_ADD_ITEM).U16(2, uint16_t(index)).U32(4, uint32_t(b)).Send();
      return true;
    }
    case MM_EXCHANGE_OK:
      RequestWriter(PACKET_CZ_EXCHANGE_OK).Send();
      return true;
    case MM_CANCEL_EXCHANGE:
      RequestWriter(PACKET_CZ_EXCHANGE_CANCEL).Send();
      return true;
    case MM_COMMIT_EXCHANGE:
      RequestWriter(PACKET_CZ_EXCHANGE_COMMIT).Send();
      return true;
    case MM_REQ_CLOSE_STORE:
      RequestWriter(PACKET_CZ_REQ_CLOSESTORE).Send();
      return true;
    case MM_REQ_OPENSTORE: {
      // Only the records that hold an item are written, and the length counts those alone: the
      // server reads every record it is given, and an empty one would make it refuse the shop.
      const bool open = b == 1;
      // The argument is read as a text only when opening; otherwise the title stays null and its
      // field is filled with zeros.
      const char* title = open ? reinterpret_cast<const char*>(a) : nullptr;
      RequestWriter w(PACKET_CZ_REQ_OPENSTORE);
      w.CText(4, title, 80);
      // The title fills bytes 4 to 83 and the open flag byte 84, so the 8-byte records start at
      // 85. 245 records end at 2045 and fit; 246 would reach 2053.
      size_t at = 85, written = 0;
      for (const ItemInfo& item : g_session.m_shopSaleList) {
        if (item.m_itemName.empty() || item.m_num == 0) continue;
        w.U16(at, uint16_t(item.m_itemIndex)).U16(at + 2, uint16_t(item.m_num));
        w.U32(at + 4, uint32_t(item.m_price));
        at += 8;
        ++written;
      }
      // Written after the loop because it depends on the count: asking to open with no usable
      // record sends 0.
      w.U8(84, open && written > 0 ? 1 : 0);
      // A list past 2048 bytes is kept for the player to shorten.
      if (w.Size() > RequestWriter::kMaxRequest) return true;
      // 79 bytes match what CText keeps of its 80-byte field, so the stored title equals the one
      // sent.
      g_session.m_shopTitle = RequestWriter::BoundedText(title, 79);
      w.Send();
      g_session.ClearShopSaleItems();
      return true;
    }
    case MM_REQ_VENDING_BUY: {
      // Runs before the checks, so the purchase is saved even when the cart turns out empty or too
      // long.
      g_session.SavePendingVendingPurchase();
      const std::list<ItemInfo>& cart = g_session.m_vendingPurchaseList;
      // The vendor id makes the fixed part 8 bytes, which leaves room for 510 records.
      if (cart.empty() || 8 + 4 * cart.size() > RequestWriter::kMaxRequest) return true;
      RequestWriter w(PACKET_CZ_VENDING_BUY);
      w.U32(4, uint32_t(a));
      size_t at = 8;
      for (const ItemInfo& item : cart) {
        w.U16(at, uint16_t(item.m_num)).U16(at + 2, uint16_t(item.m_itemIndex));
        at += 4;
      }
      w.Send();
      return true;
    }
    case MM_REQ_VENDING_LIST:
      // Refused while a vending window is open, for the player's own shop, and within a second of
      // the last request: 999 ms later is dropped, 1000 ms passes. The time is stored only when a
      // request goes out, so refused clicks do not lengthen the wait.
      if (windowMgr.WindowOf(WID_MERCHANTITEMSHOPWND) || int32_t(a) == g_session.m_accountId ||
          now - m_lastVendingListTime < kVendingListIntervalMs)
        return true;
      m_lastVendingListTime = now;
      RequestWriter(PACKET_CZ_REQ_VENDING_LIST).U32(2, uint32_t(a)).Send();
      return true;
    case MM_REQ_CASHSHOP_BUY:
      // Only the first item of the purchase list is bought, and the list is cleared afterwards
      // even if nothing was sent.
      if (!g_session.m_purchaseList.empty() && !m_blockRequests) {
        const ItemInfo& item = g_session.m_purchaseList.front();
        RequestWriter(PACKET_CZ_CASHSHOP_BUY)
            .U16(2, uint16_t(item.GetItemId()))
            .U16(4, uint16_t(item.m_num))
            .U32(6, uint32_t(a))
            .Send();
      }
      g_session.ClearShopLists();
      return true;
    default:
      // Lets the dispatcher try the next handler.
      return false;
  }
}
