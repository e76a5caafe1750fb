// The item dialog packets: the lists a service offers to choose from (appraisal, card
// combination, item making, repair, weapon refining, list selections, auto-spells) and the
// results of those services, the item-use answer that names its user, the equipped ammunition and
// the refused actions. Every window message carries a copy of what it points at, never the
// packet itself (the pump reuses its buffer).
//
// Layouts (little-endian; lists: the length at 2, entries from 4, whole entries only):
//   0x0177 appraisal / 0x017b combination lists: inventory indexes (u16).
//   0x018d making list: entries of 8 bytes, the item id first.
//   0x01fc repair / 0x0221 weapon refine lists: entries of 13 bytes (0x0221: i16 at 0, u16 at 2).
//   0x01ad / 0x025a selection lists: values (u16).   0x01cd auto-spells (30): seven skill ids.
//   0x0179 appraisal (5): index 2, result 4.   0x017d combination (7): target 2, card 4, result 6.
//   0x0188 refine (8): result 2 (i16), index 4, level 6 (i16).
//   0x0223 weapon refine (8): result 2 (u32), item id 6.   0x018f making (6): result 2, item id 4.
//   0x01fe repair (5): index 2, result 4.
//   0x01c8 item use (13): index 2, item id 4, user 6, remaining 10 (i16), result 12.
//   0x013c ammunition (4): index 2.   0x013b refused (4): kind 2.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Messages of the selection windows.
constexpr int kListStart = 75, kListAdd = 31, kListAddSecond = 34, kListDone = 60;
constexpr int kListChosenCard = 77;
constexpr uint32_t kResultDoneColour = 0xffff00, kResultFailColour = 0xff;
constexpr uint32_t kRefusedActionColour = 0xffff64;
constexpr int32_t kEmptyListBox = 424;
constexpr uint32_t kRepairEntry = 13, kMakeEntry = 8;
constexpr uint32_t kAmmoBackdateMs = 2000;
constexpr int32_t kEffectRefineDone = 154, kEffectRefineFailed = 155;
constexpr int32_t kEffectMakeDone = 305, kEffectMakeFailed = 306;

void TellListWindow(UIWindow* window, int message, intptr_t a = 0, intptr_t b = 0) {
  if (window) window->SendMsg(nullptr, message, a, b, 0, 0);
}

std::string ResultItemName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize] = {};
  return item.GetFullName(name);
}

// The appraisal and combination lists: the inventory items of the indexes, each with its id text.
void FillIndexList(PacketView packet, UIWindow* window) {
  const uint32_t count = WholeRecordCount(packet, 4, 2);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t index = 0;
    if (!packet.U16(4 + 2 * i, index) || !g_session.HasInventoryItem(index)) continue;
    const std::string name = g_session.GetInventoryItem(index).m_itemName;
    TellListWindow(window, kListAdd, reinterpret_cast<intptr_t>(name.c_str()), index);
  }
  TellListWindow(window, kListDone);
}

}  // namespace

// ---- the lists ----

void GameMode::OnIdentifyList(PacketView packet) {
  UIWindow* w = windowMgr.MakeWindow(WID_ITEMIDENTIFYWND);
  TellListWindow(w, kListStart);
  FillIndexList(packet, w);
}

void GameMode::OnItemCompositionList(PacketView packet) {
  UIWindow* w = windowMgr.MakeWindow(WID_ITEMCOMPOSITIONWND);
  TellListWindow(w, kListStart);
  TellListWindow(w, kListChosenCard, m_compositionCardIndex);
  FillIndexList(packet, w);
}

void GameMode::OnMakableItemList(PacketView packet) {
  const uint32_t count = WholeRecordCount(packet, 4, kMakeEntry);
  if (count == 0) {
    ShowRequestBox(kEmptyListBox);
    return;
  }
  windowMgr.DeleteWindow(WID_ITEMSELECTWND);
  UIWindow* w = windowMgr.MakeWindow(WID_ITEMSELECTWND);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t itemId = 0;
    if (packet.U16(4 + kMakeEntry * i, itemId)) TellListWindow(w, kListAdd, itemId);
  }
}

void GameMode::OnRepairItemList(PacketView packet) {
  const uint32_t count = WholeRecordCount(packet, 4, kRepairEntry);
  if (count == 0) {
    ShowRequestBox(kEmptyListBox);
    return;
  }
  windowMgr.DeleteWindow(WID_ITEMSELECTWND107);
  UIWindow* w = windowMgr.MakeWindow(WID_ITEMSELECTWND107);
  for (uint32_t i = 0; i < count; ++i) {
    std::string entry;
    if (!packet.Bytes(4 + kRepairEntry * i, kRepairEntry, entry)) break;
    std::array<uint8_t, kRepairEntry> copy{};
    std::copy(entry.begin(), entry.end(), copy.begin());
    TellListWindow(w, kListAdd, reinterpret_cast<intptr_t>(copy.data()));
  }
}

void GameMode::OnRefineItemList(PacketView packet) {
  const uint32_t count = WholeRecordCount(packet, 4, kRepairEntry);
  if (count == 0) {
    ShowRequestBox(kEmptyListBox);
    return;
  }
  UIWindow* w = windowMgr.MakeWindow(WID_ITEMSELECTWND111);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = 4 + kRepairEntry * i;
    int16_t value = 0;
    uint16_t itemId = 0;
    if (!packet.I16(at, value) || !packet.U16(at + 2, itemId)) break;
    TellListWindow(w, kListAdd, itemId, value);
  }
}

void GameMode::OnItemIdList(PacketView packet) {
  UIWindow* w = windowMgr.MakeWindow(WID_LISTSELECTWND94);
  TellListWindow(w, kListStart);
  const uint32_t count = WholeRecordCount(packet, 4, 2);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t value = 0;
    if (packet.U16(4 + 2 * i, value))
      TellListWindow(w, kListAdd, reinterpret_cast<intptr_t>(&value));
  }
  TellListWindow(w, kListAddSecond, 2);
}

void GameMode::OnItemIdList2(PacketView packet) {
  UIWindow* w = windowMgr.MakeWindow(WID_LISTSELECTWND94);
  TellListWindow(w, kListStart);
  const uint32_t count = WholeRecordCount(packet, 4, 2);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t value = 0;
    if (!packet.U16(4 + 2 * i, value)) break;
    if (i == 0)
      TellListWindow(w, kListAddSecond, value);
    else
      TellListWindow(w, kListAdd, reinterpret_cast<intptr_t>(&value));
  }
}

void GameMode::OnAutoSpellList(PacketView packet) {
  uint32_t ids[7] = {};
  for (uint32_t i = 0; i < 7; ++i)
    if (!packet.U32(2 + 4 * i, ids[i])) return;
  if (std::all_of(std::begin(ids), std::end(ids), [](uint32_t id) { return id == 0; })) return;
  UIWindow* w = windowMgr.MakeWindow(WID_LISTSELECTWND99);
  for (uint32_t id : ids)
    if (id != 0) TellListWindow(w, kListAdd, intptr_t(int32_t(id)));
}

// ---- the results ----

void GameMode::OnIdentifyAck(PacketView packet) {
  uint16_t index = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.U8(4, result)) return;
  if (result == 1) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(492), kResultFailColour, 0, 0);
  if (result != 0) return;
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(491), kResultDoneColour, 0, 0);
  if (!g_session.HasInventoryItem(index)) return;
  ItemInfo item = g_session.GetInventoryItem(index);
  item.m_isIdentified = 1;
  g_session.UpdateInventoryItem(item);
  windowMgr.RefreshItemWindows();
}

void GameMode::OnItemCompositionAck(PacketView packet) {
  uint16_t targetIndex = 0, cardIndex = 0;
  uint8_t result = 0;
  if (!packet.U16(2, targetIndex) || !packet.U16(4, cardIndex) || !packet.U8(6, result)) return;
  if (result == 1) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(494), kResultFailColour, 0, 0);
  if (result != 0) return;
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(493), kResultDoneColour, 0, 0);
  if (!g_session.HasInventoryItem(cardIndex) || !g_session.HasInventoryItem(targetIndex)) return;
  const int32_t cardId = g_session.GetInventoryItem(cardIndex).GetItemId();
  ItemInfo target = g_session.GetInventoryItem(targetIndex);
  // The first free card word takes the card; a target without one keeps its cards.
  auto free = std::find(target.m_cards.begin(), target.m_cards.end(), 0);
  if (free != target.m_cards.end()) *free = cardId;
  g_session.DecItem(cardIndex, 1);
  g_session.UpdateInventoryItem(target);
}

void GameMode::OnRefineAck(PacketView packet) {
  int16_t result = 0, level = 0;
  uint16_t index = 0;
  if (!packet.I16(2, result) || !packet.U16(4, index) || !packet.I16(6, level)) return;
  if (result == 0 || result == 1) {
    LaunchOnPlayer(result == 0 ? kEffectRefineDone : kEffectRefineFailed);
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(result == 0 ? 498 : 499), kResultDoneColour, 0, 0);
  }
  if (!g_session.HasInventoryItem(index)) return;
  ItemInfo item = g_session.GetInventoryItem(index);
  item.m_refiningLevel = level;
  g_session.UpdateInventoryItem(item);
}

void GameMode::OnWeaponRefineAck(PacketView packet) {
  uint32_t result = 0;
  uint16_t itemId = 0;
  if (!packet.U32(2, result) || !packet.U16(6, itemId) || result > 3) return;
  static constexpr struct {
    int32_t msgId;
    uint32_t colour;
  } kLines[] = {{911, 0xffff00}, {912, 0xcdcd00}, {913, 0xc8c8ff}, {914, 0xc8c8ff}};
  ItemInfo item;
  item.SetItemName(itemId);
  item.m_isIdentified = 1;
  const std::string name = ResultItemName(item);
  SendChatMsg(UIMGR_CHATLINE, FormatMsgStr(kLines[result].msgId, {name.c_str()}),
              kLines[result].colour, 0, 0);
}

void GameMode::OnMakeItemAck(PacketView packet) {
  int16_t result = 0;
  uint16_t itemId = 0;
  if (!packet.I16(2, result) || !packet.U16(4, itemId)) return;
  LocalPlayer* player = m_world ? m_world->m_player : nullptr;
  if (result == 0 || result == 1) {
    LaunchOnPlayer(result == 0 ? kEffectRefineDone : kEffectRefineFailed);
  } else if (player) {
    // The potion effects are shown once: a running one starts again.
    const int32_t effect = result == 2 ? kEffectMakeDone : kEffectMakeFailed;
    if (player->HasEffect(effect)) player->SendMsg(nullptr, OM_STOP_EFFECT, effect, 0, 0);
    LaunchOnPlayer(effect);
  }
  // The made item's line beside the effect: 431 for a success, 430 for a failure.
  const bool made = result == 0 || result == 2;
  ItemInfo item;
  item.SetItemName(itemId);
  item.m_isIdentified = 1;
  SendChatMsg(UIMGR_CHATLINE, FormatMsgStr(made ? 431 : 430, {ResultItemName(item).c_str()}),
              made ? kResultDoneColour : kResultFailColour, 0, 0);
}

void GameMode::OnRepairAck(PacketView packet) {
  uint16_t index = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.U8(4, result) || result > 1) return;
  SendChatMsg(UIMGR_CHATLINE, GetMsgStr(result == 0 ? 813 : 814),
              result == 0 ? kResultDoneColour : kResultFailColour, 0, 0);
}

void GameMode::OnUseItemAck2(PacketView packet) {
  uint16_t index = 0, itemId = 0;
  uint32_t userId = 0;
  int16_t remaining = 0;
  uint8_t result = 0;
  if (!packet.U16(2, index) || !packet.U16(4, itemId) || !packet.U32(6, userId) ||
      !packet.I16(10, remaining) || !packet.U8(12, result))
    return;
  if (userId == uint32_t(g_session.m_accountId)) {
    m_isUseItemPending = 0;
    if (result != 0 && g_session.HasInventoryItem(index)) {
      const int32_t held = g_session.GetInventoryItem(index).m_num;
      // Within 0 and the held count: a remaining count above it never adds pieces.
      const int32_t used = std::clamp<int32_t>(held - remaining, 0, std::max(held, 0));
      if (used > 0) g_session.DecItem(index, used);
    }
  }
  if (result != 0) PlayItemUseFeedback(itemId, userId);
}

void GameMode::OnArrowEquipped(PacketView packet) {
  uint16_t index = 0;
  if (!packet.U16(2, index)) return;
  g_session.SetArrowIndex(index);
  m_lastWearEquipTime = plat::TimeMs() - kAmmoBackdateMs;
}

void GameMode::OnActionFailure(PacketView packet) {
  uint16_t kind = 0;
  if (!packet.U16(2, kind)) return;
  int32_t msgId = 0;
  uint32_t colour = kRefusedActionColour;
  switch (kind) {
    case 0:
      msgId = 242;
      colour = kResultFailColour;
      break;
    case 1:
      msgId = 243;
      break;
    case 2:
      msgId = 244;
      break;
    case 3: {
      // No projectile equipped: the line names the projectile of the job.
      const int32_t job = g_session.GetJob();
      if (job == 25) return;
      msgId = job == 12 || job == 4013 || job == 4035 ? 1040 : job == 24 ? 1175 : 245;
      break;
    }
    default:
      return;
  }
  ShowChatLine(GetMsgStr(msgId), colour, 0, 0);
}
