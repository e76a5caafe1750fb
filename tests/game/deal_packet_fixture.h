// The fixture of the dealing packets (shops, trade, storage, cart and vending, item dialogs): the
// packet handlers' world and pump, a game mode that keeps its chat messages and boxes instead of
// showing them, recording windows for every window these packets open (with copies of the texts,
// records and values their pointer arguments carry), the numbered message table and the session's
// item lists emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/packet_handler_fixture.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "support/packet_builder.h"
#include "support/recording_windows.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_question_wnds.h"

namespace qftest {

struct ChatMsg {
  int message = 0;  // UIMGR_SHOWCHAT or UIMGR_CHATLINE
  std::string text;
  uint32_t colour = 0;
  int kind = 0;
};

class DealMode : public RecordingGameMode {
 public:
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int kind,
                   intptr_t) override {
    chat.push_back({message, text, colour, kind});
  }
  void ShowRequestBox(int32_t msgId) override { boxes.push_back(msgId); }
  // The chat lines (without the requests to show the chat window), as "text/colour".
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const ChatMsg& m : chat)
      if (m.message == UIMGR_CHATLINE) out.push_back(m.text + "/" + Hex(m.colour));
    return out;
  }
  bool ShowedChat() const {
    for (const ChatMsg& m : chat)
      if (m.message == UIMGR_SHOWCHAT) return true;
    return false;
  }
  // Mode messages of that id sent so far.
  int Sent(int32_t message) const {
    int n = 0;
    for (const auto& m : messages) n += m.first == message;
    return n;
  }
  static std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", v);
    return text;
  }
  std::vector<ChatMsg> chat;
  std::vector<int32_t> boxes;
};

// An identified item record of the inventory index, item id, count and type.
inline ItemInfo IdentifiedItem(int32_t index, int32_t itemId, int32_t count, int32_t type = 3) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemName(itemId);
  item.m_num = count;
  item.m_itemType = type;
  item.m_isIdentified = 1;
  return item;
}

// The windows the dealing packets open, and how the test reads their pointer arguments.
inline const std::vector<int> kDealWindows = {
    WID_ITEMSHOPWND,           WID_ITEMPURCHASEWND,
    WID_ITEMSELLWND,           WID_CHOOSESELLBUYWND,
    WID_EXCHANGEWND,           WID_ITEMSTOREWND,
    WID_MERCHANTITEMWND,       WID_MERCHANTSHOPMAKEWND,
    WID_MERCHANTITEMSHOPWND,   WID_MERCHANTITEMPURCHASEWND,
    WID_MERCHANTITEMMYSHOPWND, WID_ITEMIDENTIFYWND,
    WID_ITEMCOMPOSITIONWND,    WID_ITEMSELECTWND,
    WID_LISTSELECTWND94,       WID_LISTSELECTWND99,
    WID_ITEMSELECTWND107,      WID_ITEMSELECTWND111,
};

inline std::string DecodeDealArgs(int id, int message, const intptr_t* a) {
  if (id == WID_EXCHANGEWND && message == 50) return RecordingWindows::Text(a[0]);
  if ((id == WID_ITEMIDENTIFYWND || id == WID_ITEMCOMPOSITIONWND) && message == 31)
    return RecordingWindows::Text(a[0]);
  if (id == WID_ITEMSELECTWND107 && message == 31) return RecordingWindows::Bytes(a[0], 13);
  if (id == WID_LISTSELECTWND94 && message == 31 && a[0])
    return std::to_string(*reinterpret_cast<const uint16_t*>(a[0]));
  return "";
}

class DealPacketTest : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA + 1);
    deal_.m_world = &world_;
    deal_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &deal_;
    ClearItems();
  }
  void TearDown() override {
    ClearItems();
    deal_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  static void ClearItems() {
    g_session.m_inventory.clear();
    g_session.ClearShopLists();
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearShopSaleItems();
    g_session.ClearVendorItems();
    g_session.ClearMyShopItems();
    g_session.ClearVendingLists();
    g_session.m_vendingPurchaseList.clear();
    g_session.m_pendingVendingPurchaseList.clear();
    g_session.ClearTradeSendSlots();
    g_session.ClearTradeReceiveSlots();
    g_session.m_zeny = 0;
  }
  void Feed(const std::vector<uint8_t>& bytes) {
    connection_.Feed(bytes);
    deal_.PollPackets();
  }
  static ItemInfo Item(int32_t index, int32_t itemId, int32_t count, int32_t type = 3) {
    return IdentifiedItem(index, itemId, count, type);
  }
  static void Give(int32_t index, int32_t itemId, int32_t count, int32_t type = 3) {
    g_session.AddInventoryItem(Item(index, itemId, count, type));
  }
  static int32_t Held(int32_t index) {
    return g_session.HasInventoryItem(index) ? g_session.GetInventoryItem(index).m_num : -1;
  }
  static bool Open(int id) { return windowMgr.WindowOf(id) != nullptr; }
  static std::string Msg(int id) { return GetMsgStr(id); }

  DealMode deal_;
  RecordingWindows windows_{kDealWindows, &DecodeDealArgs};
};

}  // namespace qftest
