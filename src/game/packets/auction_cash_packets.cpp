// The auction house and the cash shop: auction results (0x0250), the auction list (0x0252), the
// answers to adding an item (0x0256) and closing an auction (0x025d), opening or closing the
// auction window (0x025f), the cash shop's goods (0x0287) and a purchase's result (0x0289).
//
//   0x0250 (3): 2 result          0x0252 (variable): 2 len, 4 pages, 8 count, 12 records of 83
//   0x0256 (5): 2 index, 4 result 0x025d (6): 2 result (int16)     0x025f (6): 2 action
//   0x0287 (variable): 2 len, 4 cash, 8 free cash, 12 goods of 11: price, discounted price,
//                      type, item id
//   0x0289 (12): 2 cash, 6 free cash, 10 result (uint16)
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/game_mode.h"
#include "game/packets/notice_lines.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_auction_wnd.h"

namespace {

constexpr uint32_t kAuctionListAt = 12, kGoodsAt = 12, kGoodsRecord = 11;
constexpr int kWndShopList = 36;
constexpr int32_t kTextSearchKind = 4;

void ShowShopWindow(int id, intptr_t a, intptr_t b) {
  if (UIWindow* w = windowMgr.MakeWindow(id)) {
    w->SendMsg(nullptr, kWndShopList, a, b, 0, 0);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  }
}

}  // namespace

void GameMode::OnAuctionResult(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  Session& s = g_session;
  s.m_auctionState = 0;
  static constexpr struct {
    int32_t msg;
    uint32_t colour;
  } kResults[] = {{1034, notice::kRed},   {1035, notice::kWhite}, {1036, notice::kRed},
                  {1037, notice::kRed},   {1103, notice::kRed},   {1111, notice::kRed},
                  {1088, notice::kWhite}, {1089, notice::kRed},   {1090, notice::kRed},
                  {1104, notice::kRed}};
  if (result < std::size(kResults))
    notice::Line(*this, kResults[result].msg, kResults[result].colour);
  if (result == 6) {
    // The last search again, from its first page (a text search with its whole text).
    const intptr_t value = s.m_auctionValueA == kTextSearchKind
                               ? reinterpret_cast<intptr_t>(s.m_auctionSearchText.c_str())
                               : s.m_auctionValueB;
    SendMsg(MM_REQ_AUCTION_SEARCH, s.m_auctionValueA, value, 1);
  }
  if (UIWindow* w = windowMgr.WindowOf(WID_AUCTIONWND)) w->Invalidate();
}

void GameMode::OnAuctionList(PacketView packet) {
  int32_t pages = 0, count = 0;
  if (!packet.I32(4, pages) || !packet.I32(8, count)) return;
  auto& list = g_session.m_auctionList;
  list.clear();
  if (count != 0 && packet.Size() == kAuctionListAt) return;
  // Only the records the packet holds.
  const uint32_t n = std::min(uint32_t(std::max(count, 0)),
                              (packet.Size() - kAuctionListAt) / uint32_t(kAuctionRecordSize));
  for (uint32_t i = 0; i < n; ++i) {
    std::string bytes;
    packet.Bytes(kAuctionListAt + uint32_t(kAuctionRecordSize) * i, kAuctionRecordSize, bytes);
    std::array<uint8_t, kAuctionRecordSize> record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    list.push_back(record);
  }
  if (UIWindow* w = windowMgr.WindowOf(WID_AUCTIONWND))
    w->SendMsg(nullptr, notice::kWndRefreshList, 1, pages, 0, 0);
}

void GameMode::OnAuctionAddItemAck(PacketView packet) {
  int16_t index = 0;
  uint8_t result = 0;
  if (!packet.I16(2, index) || !packet.U8(4, result)) return;
  if (result == 1) {
    // Refused: the item the window shows as placed goes from its slot.
    if (UIWindow* w = windowMgr.WindowOf(WID_AUCTIONWND)) {
      if (auto* auction = dynamic_cast<UIAuctionWnd*>(w)) auction->m_regItem = ItemInfo();
      w->SendMsg(nullptr, notice::kWndRefreshList, 0, 0, 0, 0);
    }
  } else if (result == 0) {
    g_session.DecItem(index, 1);
  }
}

void GameMode::OnAuctionCloseAck(PacketView packet) {
  int16_t result = 0;
  if (!packet.I16(2, result)) return;
  if (result == 0) notice::Line(*this, 1096, notice::kWhite);
  if (result == 1) notice::Line(*this, 1097, notice::kRed);
  if (result == 2) notice::Line(*this, 1098, notice::kRed);
}

void GameMode::OnAuctionWindow(PacketView packet) {
  uint32_t action = 0;
  if (!packet.U32(2, action)) return;
  if (action == 0) {
    SendMsg(MM_REQ_AUCTION_SEARCH, 0, 0, 1);
    windowMgr.MakeWindow(WID_AUCTIONWND);
  } else if (action == 1) {
    windowMgr.DeleteWindow(WID_AUCTIONWND);
  }
}

void GameMode::OnCashShopList(PacketView packet) {
  uint32_t cash = 0, freeCash = 0;
  if (!packet.U32(4, cash) || !packet.U32(8, freeCash)) return;
  Session& s = g_session;
  s.ClearShopLists();
  for (uint32_t at = kGoodsAt; packet.Has(at, kGoodsRecord); at += kGoodsRecord) {
    StoreItemEntry goods;
    uint8_t type = 0;
    uint16_t itemId = 0;
    packet.I32(at, goods.price);
    packet.I32(at + 4, goods.discountPrice);
    packet.U8(at + 8, type);
    packet.U16(at + 9, itemId);
    goods.index = -1;
    goods.itemType = type;
    goods.isIdentified = 1;
    std::snprintf(goods.itemName, sizeof goods.itemName, "%u", unsigned(itemId));
    s.SetStoreItemList(goods, false);
  }
  s.m_cashPoint = int32_t(cash);
  s.m_freeCashPoint = int32_t(freeCash);
  m_isBusy = 1;
  ShowShopWindow(WID_ITEMSHOPWND, 0, 1);
  ShowShopWindow(WID_ITEMPURCHASEWND, 1, 0);
}

void GameMode::OnCashShopBuyAck(PacketView packet) {
  uint32_t cash = 0, freeCash = 0;
  uint16_t result = 0;
  if (!packet.U32(2, cash) || !packet.U32(6, freeCash) || !packet.U16(10, result)) return;
  Session& s = g_session;
  switch (result) {
    case 0:
      s.m_cashPoint = int32_t(cash);
      s.m_freeCashPoint = int32_t(freeCash);
      if (UIWindow* w = windowMgr.WindowOf(WID_ITEMSHOPWND)) w->Invalidate();
      ShowChatLine(GetMsgStr(54), notice::kYellow, 0, 0);
      break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6: {
      static constexpr int32_t kMsgs[] = {0, 1227, 1228, 56, 1229, 0, 1254};
      ShowChatLine(GetMsgStr(kMsgs[result]), notice::kRed, 0, 0);
      break;
    }
    case 5:
      notice::Line(*this, 1230, notice::kRed);
      break;
    default:
      break;
  }
}
