// The item requests and drag and drop: the drag record filled by the windows' drag messages, the
// drop over a window or over the world, and the requests of use, wear, take-off, drop, storage and
// cart moves, identification, cards, making, repairing and refining items.
#include <cstdlib>
#include <string>

#include "actor/actor_predicates.h"
#include "core/byte_order.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Turns item messages from the windows into local drag state or into packets built with
// RequestWriter at fixed byte offsets. A drag message fills m_dragInfo and sets m_dragType, where
// 0 means no drag. MM_DROP_DRAGGED then checks that state again, offers the record to the window
// under the cursor and otherwise considers a drop on the ground, which may first go through a
// count window. The final request goes back through SendMsg as a message of its own, so its checks
// apply however it was started. Pending flags and time stamps in GameMode are shared between the
// cases and hold back requests that come too soon.
constexpr uint16_t PACKET_CZ_USE_ITEM = 0x009F;
constexpr uint16_t PACKET_CZ_ITEM_THROW = 0x0116;
constexpr uint16_t PACKET_CZ_REQ_WEAR_EQUIP = 0x00A9;
constexpr uint16_t PACKET_CZ_REQ_TAKEOFF_EQUIP = 0x00AB;
constexpr uint16_t PACKET_CZ_MOVE_TO_STORAGE = 0x0094;
constexpr uint16_t PACKET_CZ_MOVE_FROM_STORAGE = 0x00F7;
constexpr uint16_t PACKET_CZ_CLOSE_STORAGE = 0x0193;
constexpr uint16_t PACKET_CZ_MOVE_TO_CART = 0x0126;
constexpr uint16_t PACKET_CZ_MOVE_FROM_CART = 0x0127;
constexpr uint16_t PACKET_CZ_MOVE_STORAGE_TO_CART = 0x0128;
constexpr uint16_t PACKET_CZ_MOVE_CART_TO_STORAGE = 0x0129;
constexpr uint16_t PACKET_CZ_REQ_CART_OFF = 0x012A;
constexpr uint16_t PACKET_CZ_CHANGE_CART = 0x01AF;
constexpr uint16_t PACKET_CZ_IDENTIFY = 0x0178;
constexpr uint16_t PACKET_CZ_REQ_COMPOSITION_LIST = 0x017A;
constexpr uint16_t PACKET_CZ_REQ_ITEM_COMPOSITION = 0x017C;
constexpr uint16_t PACKET_CZ_REQ_MAKE_ITEM = 0x018E;
constexpr uint16_t PACKET_CZ_REQ_REPAIR_ITEM = 0x01FD;
constexpr uint16_t PACKET_CZ_REQ_WEAPON_REFINE = 0x0222;
constexpr uint16_t PACKET_CZ_LISTSELECT94_ANSWER = 0x01AE;
constexpr uint16_t PACKET_CZ_LISTSELECT94_ANSWER2 = 0x025B;

constexpr int32_t kAskCountWndMsg = 13;
constexpr int32_t kAskWearWndMsg = 91;

// Shortest gap between two wear requests or two take-off requests, each with its own time stamp.
// The wear stamp also holds back dropping an item.
constexpr uint32_t kEquipIntervalMs = 2000;
// Accepted by the take-off request in addition to the range 0 to kSlotCount - 1.
constexpr int32_t kArrowSlot = 15;

bool WindowOpen(int32_t windowId) { return windowMgr.WindowOf(windowId) != nullptr; }

// The record of an item of a list, when the list has that index.
void FillFromItem(DragInfo* d, const ItemInfo& item) {
  // Copies nearly the whole record, but not the slot: m_dragInfo.slot keeps its cleared value
  // unless the caller sets it. Callers also overwrite single fields afterwards, such as count, so
  // those changes must come after this call.
  d->index = item.m_itemIndex;
  d->value1 = int32_t(item.m_location);
  d->value2 = int32_t(item.m_wearLocation);
  d->count = item.m_num;
  d->itemType = item.m_itemType;
  d->value3 = item.m_refiningLevel;
  d->identified = item.m_isIdentified;
  d->itemIdText = item.m_itemName;
  // The icon depends on the identified state as well as on the id text, so both must come from the
  // same item.
  d->iconName = g_session.GetItemIconName(item.m_itemName.c_str(), item.m_isIdentified != 0);
  for (size_t i = 0; i < 4; ++i) d->cards[i] = item.m_cards[i];
  d->price = item.m_price;
  d->discountPrice = item.m_discountPrice;
}

// An empty record is recognised by its id text, which is either empty or "0". The getters return a
// record in any case, so callers test it with this before starting a drag.
bool IsItem(const ItemInfo& item) { return !item.m_itemName.empty() && item.m_itemName != "0"; }

}  // namespace

void GameMode::ClearDragInfo() {
  m_dragType = 0;
  m_dragInfo = DragInfo{};
}

// Returns true when the message belongs to this group, even if the request was refused, and false
// only for unknown messages. A refusal is therefore not visible in the return value; *result stays
// 0 except when a take-off request has been sent.
bool GameMode::SendItemRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c, int* result) {
  *result = 0;
  // Elapsed times are taken as unsigned differences, so they survive the wrap of the 32-bit clock:
  // a stamp of 0xFFFFFF00 and a now of 0x00000100 give 512 ms, which is still inside the 2000 ms
  // interval.
  const uint32_t now = plat::TimeMs();
  LocalPlayer* player = m_world ? m_world->m_player : nullptr;
  // Hides a count window left from an earlier drag, since its answer would be applied to the new
  // record. The kind is set last because ClearDragInfo resets it to 0.
  const auto startDrag = [this](int32_t kind) {
    windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
    ClearDragInfo();
    m_dragType = kind;
  };
  const auto skillDrag = [&](int32_t kind) {
    startDrag(kind);
    m_dragInfo.index = int32_t(a);
    // Here b is a pointer to the skill's name, read up to 256 bytes and copied into the record, so
    // the caller's buffer need not outlive the message.
    m_dragInfo.skillName = RequestWriter::BoundedText(reinterpret_cast<const char*>(b), 256);
    m_dragInfo.skillLevel = int32_t(c);
    m_dragInfo.iconName = Session::GetSkillIconName(m_dragInfo.skillName.c_str());
    m_dragInfo.identified = 0;
  };
  // A list drag: the record when the list has an item at the index, else an empty drag.
  const auto listDrag = [&](int32_t kind, bool has, const ItemInfo& item) {
    // The old drag is wiped before the item is looked at, so a failed start never leaves the
    // previous item being dragged. Callers test m_dragType afterwards to learn whether the record
    // was filled.
    startDrag(kind);
    if (has)
      FillFromItem(&m_dragInfo, item);
    else
      m_dragType = 0;
  };
  switch (message) {
    // ---- starting a drag ----
    case MM_DRAG_INVENTORY_ITEM: {
      const int32_t index = int32_t(a);
      listDrag(1, g_session.HasInventoryItem(index), g_session.GetInventoryItem(index));
      // The window passes the amount to drag in b, which replaces the full stack size copied from
      // the item. MM_DRAG_INVENTORY_ITEM2 reads the same list but keeps the stack size.
      if (m_dragType) m_dragInfo.count = int32_t(b);
      return true;
    }
    case MM_DRAG_EQUIPPED_ITEM: {
      // The message carries a location mask, and the first slot belonging to it is used. A
      // negative slot means that the mask has none, and then no drag starts.
      const int32_t slot = Session::GetSlotsOfLocation(uint32_t(a))[0];
      const ItemInfo item = g_session.GetEquipItem(slot);
      listDrag(2, slot >= 0 && IsItem(item), item);
      // Kept so that MM_DROP_DRAGGED can check that the slot is still filled.
      if (m_dragType) m_dragInfo.slot = slot;
      return true;
    }
    case MM_DRAG_ITEM_RECORD: {
      const auto* item = reinterpret_cast<const ItemInfo*>(a);
      listDrag(3, item != nullptr, item ? *item : ItemInfo());
      // m_dragType is nonzero only if item was not null, so the dereference is guarded. A record
      // whose index is not in the inventory is dragged as a single piece.
      if (m_dragType && !g_session.HasInventoryItem(item->m_itemIndex)) m_dragInfo.count = 1;
      return true;
    }
    case MM_DRAG_PURCHASE_ITEM: {
      // (item-id text, price, index): the cart holds goods of index -1, keyed by their id text.
      const std::string name(RequestWriter::BoundedText(reinterpret_cast<const char*>(a), 64));
      const ItemInfo item = g_session.GetPurchaseItem(name);
      listDrag(4, !name.empty() && IsItem(item), item);
      return true;
    }
    case MM_DRAG_SELL_ITEM: {
      const int32_t index = int32_t(c);
      const ItemInfo item = g_session.GetSellItem(index);
      // The lookup returns a record even when nothing matches, so the index is compared as well.
      // Without that, another entry or an empty record could be dragged in place of the one asked
      // for.
      listDrag(5, item.m_itemIndex == index && IsItem(item), item);
      if (m_dragType) {
        // The id text and the number come from the message and replace the values copied from the
        // list; value1 held the item's location until here.
        m_dragInfo.itemIdText = RequestWriter::BoundedText(reinterpret_cast<const char*>(a), 64);
        m_dragInfo.value1 = int32_t(b);
      }
      return true;
    }
    case MM_DRAG_STORAGE_ITEM: {
      const int32_t index = int32_t(a);
      const ItemInfo item = g_session.GetStorageItem(index);
      listDrag(6, item.m_itemIndex == index && IsItem(item), item);
      if (m_dragType) m_dragInfo.count = int32_t(b);
      return true;
    }
    case MM_DRAG_INVENTORY_ITEM2: {
      const int32_t index = int32_t(a);
      listDrag(7, g_session.HasInventoryItem(index), g_session.GetInventoryItem(index));
      return true;
    }
    case MM_DRAG_SKILL:
      skillDrag(8);
      return true;
    case MM_DRAG_SKILL2:
      skillDrag(15);
      return true;
    case MM_DRAG_SKILL3:
      skillDrag(17);
      return true;
    case MM_DRAG_CART_ITEM: {
      const ItemInfo item = g_session.GetCartItem(int32_t(a));
      listDrag(9, item.m_itemIndex == int32_t(a) && IsItem(item), item);
      return true;
    }
    case MM_DRAG_SHOP_SALE_ITEM: {
      const ItemInfo item = g_session.GetShopSaleItem(int32_t(a));
      listDrag(10, item.m_itemIndex == int32_t(a) && IsItem(item), item);
      return true;
    }
    case MM_DRAG_SHOP_MIRROR_ITEM: {
      const ItemInfo item = g_session.GetShopMirrorItem(int32_t(a));
      listDrag(11, item.m_itemIndex == int32_t(a) && IsItem(item), item);
      return true;
    }
    case MM_DRAG_ITEM_RECORD2: {
      const auto* item = reinterpret_cast<const ItemInfo*>(a);
      listDrag(12, item && IsItem(*item), item ? *item : ItemInfo());
      if (m_dragType) m_dragInfo.count = 1;
      return true;
    }
    case MM_DRAG_VENDING_ITEM: {
      // (item-id text, price, index): the cart's entry of the vendor's item index.
      const int32_t index = int32_t(c);
      const ItemInfo item = g_session.GetVendingPurchaseItemByIndex(index);
      listDrag(13, item.m_itemIndex == index && IsItem(item), item);
      return true;
    }
    case MM_DRAG_ITEM_BY_ID: {
      startDrag(14);
      m_dragInfo.itemIdText = RequestWriter::BoundedText(reinterpret_cast<const char*>(a), 64);
      m_dragInfo.identified = 1;
      m_dragInfo.iconName = g_session.GetItemIconName(m_dragInfo.itemIdText.c_str(), true);
      return true;
    }
    case MM_DRAG_MAIL_ITEM: {
      const ItemInfo& item = g_session.m_mailAttachItem;
      listDrag(16, IsItem(item), item);
      return true;
    }
    case MM_CANCEL_DRAG:
      m_dragType = 0;
      // Clears just the index and the count; the other fields keep their old values until the next
      // drag starts. Code that reads the record must therefore look at m_dragType first.
      m_dragInfo.index = m_dragInfo.count = 0;
      windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
      return true;

    // ---- the drop ----
    case MM_DROP_DRAGGED: {
      if (m_dragType == 0) return true;
      // The item may have left the inventory or the slot since the drag began, so the source is
      // checked again. An inventory drag is also given up within 2000 ms of a wear request, the
      // same interval in which MM_REQ_DROP_ITEM would refuse it.
      if (m_dragType == 1 && (!g_session.HasInventoryItem(m_dragInfo.index) ||
                              now - m_lastWearEquipTime < kEquipIntervalMs))
        m_dragType = 0;
      if (m_dragType == 2 && !IsItem(g_session.GetEquipItem(m_dragInfo.slot))) m_dragType = 0;
      if (m_dragType == 0) return true;
      // Windows come first: when one takes the record, nothing below runs and no ground drop can
      // follow.
      if (windowMgr.DropOnWindow(int32_t(a), int32_t(b), &m_dragInfo)) return true;
      if (m_dragType == 1 && !WindowOpen(WID_ITEMWND)) {
        windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(690)), 0xFF, 0, 0);
        SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
        return true;
      }
      const bool equipOpen = WindowOpen(WID_EQUIPWND);
      // Any of these windows being open rules out a ground drop, so an item that misses its target
      // in a trade or a mail is not thrown away.
      const bool anyOpen = WindowOpen(WID_EXCHANGEWND) || equipOpen ||
                           WindowOpen(WID_ITEMSTOREWND) || WindowOpen(WID_MAILWRITEWND) ||
                           WindowOpen(WID_MAILREADWND) || WindowOpen(WID_AUCTIONWND);
      if (!anyOpen && m_isBusy == 0) {
        // Over the world.
        if (m_dragType != 1) {
          SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
        } else if (m_dragInfo.index == g_session.m_arrowIndex &&
                   g_session.HasInventoryItem(g_session.m_arrowIndex)) {
          SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
          ShowRequestBox(657);
        } else if (m_dragInfo.count == 1) {
          SendMsg(MM_REQ_DROP_ITEM, m_dragInfo.index, 1, 0);
        } else {
          // With more than one piece the drag is not cancelled here, because MM_DROP_DRAGGED_COUNT
          // still needs m_dragInfo.index when the typed count arrives.
          windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 1);
          if (UIWindow* w = windowMgr.WindowOf(WID_ITEMDROPCNTWND))
            w->SendMsg(nullptr, kAskCountWndMsg, 0, 0, 0, 0);
        }
        return true;
      }
      SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
      // The chat line appears only if the equipment window is the one window of the group that is
      // open. In the other cases, including a busy state with no such window, the drag ends
      // silently.
      if (equipOpen && !WindowOpen(WID_EXCHANGEWND) && !WindowOpen(WID_ITEMSTOREWND) &&
          !WindowOpen(WID_MAILWRITEWND) && !WindowOpen(WID_MAILREADWND) &&
          !WindowOpen(WID_AUCTIONWND))
        AddRequestChatLine(189, 0xFF, 0);
      return true;
    }
    case MM_DROP_DRAGGED_COUNT: {
      // A typed count outside 1..the count held would wrap in the request's 16-bit field.
      const int64_t count = int64_t(int32_t(a));
      // The limit is the stack as it is now, not the count stored when the drag began. For a stack
      // of 30, typing 30 sends the request, while 0 or 31 cancels the drag.
      const int32_t held = g_session.GetInventoryItem(m_dragInfo.index).m_num;
      if (count >= 1 && count <= held)
        SendMsg(MM_REQ_DROP_ITEM, m_dragInfo.index, a, 0);
      else
        SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
      return true;
    }

    // ---- item requests ----
    case MM_REQ_DROP_ITEM:
      // Dropping and using an item exclude each other through the two pending flags. The count
      // must fit the 16-bit field: 65537 would be written as 1.
      if (now - m_lastWearEquipTime >= kEquipIntervalMs && !m_isUseItemPending &&
          !m_isDropItemPending && a != 0 && !m_blockRequests && int32_t(b) >= 1 &&
          int32_t(b) <= 0xFFFF) {
        m_isDropItemPending = 1;
        RequestWriter(PACKET_CZ_ITEM_THROW)
            .Padding(2, 3)
            .U16(5, uint16_t(a))
            .Padding(7, 1)
            .U16(8, uint16_t(b))
            .Send();
      }
      // Runs whether or not the request was sent, so the drag ends either way. The index has
      // already been passed by value in a, so clearing the record cannot affect the packet.
      SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
      return true;
    case MM_USE_ITEM: {
      // Refusals return before the pending flag is set below, so a refused use does not block the
      // next one.
      if (m_isUseItemPending || m_isDropItemPending || a == 0 || m_blockRequests) return true;
      if (player) {
        if (IsOptHide(player->m_option)) return true;
        if (player->m_bodyState >= 1 && player->m_bodyState <= 4) return true;
        if (player->m_state == AS_SIT) {
          const int32_t id = g_session.GetInventoryItem(int32_t(a)).GetItemId();
          // These item ids are refused while the player sits, with a chat line as the answer;
          // other items can be used sitting.
          if (id == 601 || id == 602 || id == 611 || id == 605 || id == 606) {
            windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(663)), 0xFF, 0,
                              0);
            return true;
          }
        }
      }
      m_isUseItemPending = 1;
      RequestWriter(PACKET_CZ_USE_ITEM)
          .Padding(2, 2)
          .U16(4, uint16_t(a))
          .Padding(6, 4)
          .U32(10, uint32_t(g_session.m_accountId))
          .Send();
      return true;
    }
    case MM_WEAR_EQUIP: {
      if (now - m_lastWearEquipTime < kEquipIntervalMs || m_blockRequests) return true;
      const int32_t slot = Session::GetSlotsOfLocation(uint32_t(b))[0];
      // A damaged item in the target slot blocks the change, and this is tested before the time
      // stamp is taken, so the refusal does not start a new interval.
      if (slot >= 0 && g_session.GetEquipItem(slot).m_isDamaged) {
        windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(699)), 0xFF, 0, 0);
        return true;
      }
      // Set before the question below, so opening the confirmation window starts the 2000 ms
      // interval just as a sent request does.
      m_lastWearEquipTime = now;
      if (g_session.GetInventoryItem(int32_t(a)).m_equipState == 1) {
        // The window asks first and sends the request when the player agrees.
        if (UIWindow* w = windowMgr.MakeWindow(WID_REQUESTWND145))
          w->SendMsg(nullptr, kAskWearWndMsg, a, b, 0, 0);
        return true;
      }
      RequestWriter(PACKET_CZ_REQ_WEAR_EQUIP).U16(2, uint16_t(a)).U16(4, uint16_t(b)).Send();
      return true;
    }
    case MM_WEAR_EQUIP_ARROW:
      if (now - m_lastWearEquipTime < kEquipIntervalMs || m_blockRequests) return true;
      m_lastWearEquipTime = now;
      RequestWriter(PACKET_CZ_REQ_WEAR_EQUIP).U16(2, uint16_t(a)).U16(4, uint16_t(b)).Send();
      return true;
    case MM_TAKEOFF_EQUIP: {
      if (now - m_lastTakeOffEquipTime < kEquipIntervalMs || m_blockRequests) return true;
      const int32_t slot = int32_t(a);
      if ((slot < 0 || slot >= Session::kSlotCount) && slot != kArrowSlot) return true;
      const ItemInfo item = g_session.GetEquipItem(slot);
      // The request names the item by its inventory index, not by its slot, so an empty slot has
      // nothing to send.
      if (!IsItem(item) || item.m_num <= 0) return true;
      m_lastTakeOffEquipTime = now;
      RequestWriter(PACKET_CZ_REQ_TAKEOFF_EQUIP).U16(2, uint16_t(item.m_itemIndex)).Send();
      *result = 1;
      return true;
    }
    case MM_MOVE_TO_STORAGE:
    case MM_MOVE_FROM_STORAGE:
    case MM_MOVE_TO_CART:
    case MM_MOVE_FROM_CART:
    case MM_MOVE_STORAGE_TO_CART:
    case MM_MOVE_CART_TO_STORAGE: {
      // A count below 1 asks for nothing (a negative one would wrap in the 32-bit field); the
      // server answers for one past the stack.
      const int32_t index = int32_t(a), count = int32_t(b);
      if (count < 1) return true;
      if (message == MM_MOVE_TO_STORAGE) {
        // Fields sit at fixed offsets with padding between them: bytes 2-6 are padding, the index
        // is at 7-8, byte 9 is padding and the count is at 10-13. Moving a field means changing
        // the paddings around it too.
        RequestWriter(PACKET_CZ_MOVE_TO_STORAGE)
            .Padding(2, 5)
            .U16(7, uint16_t(index))
            .Padding(9, 1)
            .U32(10, uint32_t(count))
            .Send();
      } else if (message == MM_MOVE_FROM_STORAGE) {
        RequestWriter(PACKET_CZ_MOVE_FROM_STORAGE)
            .Padding(2, 12)
            .U16(14, uint16_t(index))
            .Padding(16, 2)
            .U32(18, uint32_t(count))
            .Send();
      } else {
        const uint16_t id = message == MM_MOVE_TO_CART           ? PACKET_CZ_MOVE_TO_CART
                            : message == MM_MOVE_FROM_CART       ? PACKET_CZ_MOVE_FROM_CART
                            : message == MM_MOVE_STORAGE_TO_CART ? PACKET_CZ_MOVE_STORAGE_TO_CART
                                                                 : PACKET_CZ_MOVE_CART_TO_STORAGE;
        RequestWriter(id).U16(2, uint16_t(index)).U32(4, uint32_t(count)).Send();
      }
      return true;
    }
    case MM_CLOSE_STORAGE:
      RequestWriter(PACKET_CZ_CLOSE_STORAGE).Send();
      return true;
    case MM_REQ_CART_OFF:
    case MM_REQ_CART_OFF2:
    case MM_REQ_CART_OFF3:
      RequestWriter(PACKET_CZ_REQ_CART_OFF).Send();
      return true;
    case MM_REQ_CHANGE_CART:
      RequestWriter(PACKET_CZ_CHANGE_CART).U16(2, uint16_t(a)).Send();
      return true;
    case MM_REQ_IDENTIFY:
      RequestWriter(PACKET_CZ_IDENTIFY).U16(2, uint16_t(a)).Send();
      return true;
    case MM_REQ_COMPOSITION_LIST:
      // Remembers which card the list was asked for, so that the choice made from the list can be
      // joined with it later.
      m_compositionCardIndex = int32_t(a);
      RequestWriter(PACKET_CZ_REQ_COMPOSITION_LIST).U16(2, uint16_t(a)).Send();
      return true;
    case MM_REQ_ITEM_COMPOSITION:
      // The arguments are swapped on the wire: b goes to offset 2 and a to offset 4.
      // MM_LISTSELECT94_ANSWER2 does the same.
      RequestWriter(PACKET_CZ_REQ_ITEM_COMPOSITION).U16(2, uint16_t(b)).U16(4, uint16_t(a)).Send();
      return true;
    case MM_REQ_MAKE_ITEM: {
      // Three material records; their id texts are read as numbers.
      const auto* materials = reinterpret_cast<const ItemInfo*>(b);
      RequestWriter w(PACKET_CZ_REQ_MAKE_ITEM);
      w.U16(2, uint16_t(a));
      for (int i = 0; i < 3; ++i)
        w.U16(size_t(4 + 2 * i),
              materials ? uint16_t(std::atoi(materials[i].m_itemName.c_str())) : 0);
      w.Send();
      return true;
    }
    case MM_REQ_REPAIR_ITEM: {
      RequestWriter w(PACKET_CZ_REQ_REPAIR_ITEM);
      // Both 0 and -1 mean that nothing was chosen. They must be caught here, because any other
      // value is used as a pointer to the record.
      if (a == -1 || a == 0) {
        w.U16(2, 0xFFFF);
      } else {
        // The 13-byte repair record, read byte by byte: nothing past its end.
        const auto* record = reinterpret_cast<const uint8_t*>(a);
        w.U32(2, ReadU32(record)).U32(6, ReadU32(record + 4)).U32(10, ReadU32(record + 8));
        w.U8(14, record[12]);
      }
      w.Send();
      return true;
    }
    case MM_REQ_WEAPON_REFINE:
      RequestWriter(PACKET_CZ_REQ_WEAPON_REFINE).U32(2, uint32_t(a)).Send();
      return true;
    case MM_LISTSELECT94_ANSWER:
      RequestWriter(PACKET_CZ_LISTSELECT94_ANSWER).U16(2, uint16_t(a)).Send();
      return true;
    case MM_LISTSELECT94_ANSWER2:
      RequestWriter(PACKET_CZ_LISTSELECT94_ANSWER2).U16(2, uint16_t(b)).U16(4, uint16_t(a)).Send();
      return true;
    default:
      return false;
  }
}
