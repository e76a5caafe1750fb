// Another player's vending shop and the vending purchase cart.
#include "windows/items/ui_merchant_shop_wnd.h"

#include <algorithm>
#include <cstring>

#include "core/mode_manager.h"
#include "core/text_util.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"

namespace {

// Lets a player buy from another player's vending shop through two windows, the vendor's list and
// a purchase cart. Both show copies of session lists, taken anew on UM_REFRESHITEM, so a change
// goes to the session first and a refresh follows. Dragging from the list to the cart adds an item
// after the stock and zeny checks, and dragging back removes it. UM_SETNAID has to give each
// window the vendor's id, which the title and the buy request need. Buying or cancelling in the
// cart closes both windows and empties both lists.
constexpr int32_t kMsgVendorShop = 227;
constexpr int32_t kMsgVendingCart = 228;
constexpr int32_t kMsgSecondEquipment = 119;
constexpr int32_t kMsgNoZeny = 55;
constexpr int32_t kCountModeBack = 11;
constexpr int32_t kCountModeBuy = 12;
constexpr size_t kNameField = 24;  // the names the server sends

// The vendor's name as the game mode knows it (empty while unknown), within its field.
std::string VendorNameOf(int32_t vendorId) {
  GameMode* mode = g_modeMgr.GetGameMode();
  if (!mode || vendorId == 0) return {};
  const std::string& name = mode->GetActorName(uint32_t(vendorId)).texts[0];
  // Stops at the first zero byte or after 24 bytes, whichever comes first.
  return std::string(name.c_str(), strnlen(name.c_str(), kNameField));
}

// Sums in 64 bits because a single row can pass the 32-bit range: 30,000 pieces at 99,990,000 make
// 2,999,700,000,000. The discounted price is the one that counts.
int64_t VendingCartTotal() {
  int64_t total = 0;
  for (const ItemInfo& item : g_session.m_vendingPurchaseList)
    total += int64_t{item.m_num} * item.m_discountPrice;
  return total;
}

// Both windows go and both lists are emptied.
void CloseVendorShop() {
  // The cart calls this from its own SendMsg and is one of the windows deleted here, so the caller
  // must not touch its members afterwards.
  windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND);
  windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND);
  itemdrag::Send(MM_CLOSE_NPC_WINDOWS);
  g_session.ClearVendingLists();
}

void RefreshVendingWindow(int32_t id) {
  // Does nothing when the window is not open.
  if (UIWindow* w = windowMgr.WindowOf(id)) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

}  // namespace

namespace vendview {

// The limits are tested from the highest down, so the first match is the right band: 25,000 fails
// the first four tests and gets the colours for 10,000 and up. The last field selects two-colour
// drawing; where it is false the second colour goes unused. Anything below 10 takes the final
// line.
PriceColors PriceBand(int64_t p) {
  if (p >= 100000000) return {0x64C8C8, 0, true};
  if (p >= 10000000) return {0x0000FF, 0, false};
  if (p >= 1000000) return {0x00FF00, 0, true};
  if (p >= 100000) return {0xFF0000, 0, false};
  if (p >= 10000) return {0xFF1EFF, 0, false};
  if (p >= 1000) return {0x00FFFF, 0x0000FF, true};
  if (p >= 100) return {0xFFFF00, 0xFF0000, true};
  if (p >= 10) return {0xC800C8, 0xFF0000, true};
  return {0xFFFF00, 0, true};
}

std::string VendorPriceText(const ItemInfo& item) {
  std::string text = " ";
  // The old price is shown only if it differs, and without commas: 12000 discounted to 11400 gives
  // " 12000 -> 11,400 ".
  if (item.m_price != item.m_discountPrice) text += std::to_string(item.m_price) + " -> ";
  return text + NumberWithCommas(item.m_discountPrice) + " ";
}

// Limits an addition so that the cart does not exceed the stock. With 8 in the cart, a stock of 10
// and 5 wanted, it gives 2. If the stock has dropped to 6, asking for 1 gives -2, so callers must
// accept a negative result.
int64_t CountToAdd(int64_t n, int64_t inCart, int64_t stock) {
  if (stock < inCart + n) n = stock - inCart;
  return n;
}

std::string ShopTitle(const std::string& vendorName) {
  std::string title = GetMsgStr(kMsgVendorShop);
  if (!vendorName.empty()) title += " - " + vendorName;
  return title;
}

}  // namespace vendview

// ---- the vendor's list ----

void UIMerchantItemShopWnd::OnCreate(int, int) {
  AddResizeGrip(UIPanel::kBottom);
  AddScrollBar(14, m_h - 38);
  m_columns = 1;
  // The 38 pixels are the part of the height outside the rows, so a window 166 high shows 4 rows.
  // This has to be set before the refresh, which updates the scroll bar.
  m_visibleRows = (m_h - 38) / 32;
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantItemShopWnd::OnDraw() {
  DrawTitleBar();
  const std::string name = VendorNameOf(m_vendorId);
  // Built anew at each draw because the vendor's name may become known only after the window has
  // opened.
  m_title = vendview::ShopTitle(name);
  // Redrawn once a second until the server tells the name.
  if (name.empty()) windowMgr.AddRefreshWindow(this);
  TextOutA(17, 3, m_title.c_str(), 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 2, m_title.c_str(), 0, 0, 12, 0);
  // At title height the window is folded up and has no rows to draw.
  if (m_h == itemgrid::kTitleHeight) return;
  DrawSideFrames(m_h - 38);
  DrawBackground(m_h - 38);
  DrawButtonBar(true);
  DrawRowBackground((m_h - 38) / 32, false);
  const uint32_t selection = loginui::ChipColor(6, 2);
  const int markWidth = GetTextWidth("Z", 0, 0, 12, 0);
  for (int r = 0; r < m_visibleRows; ++r) {
    const int at = itemgrid::ListPositionOfShown(m_itemList, m_firstRow, 1, r);
    if (at < 0) break;
    const ItemInfo& item = m_itemList[size_t(at)];
    const int y = 29 + 32 * r;
    // m_selected is compared with the list position and not the shown row, so the mark follows its
    // item when the list scrolls.
    if (at == m_selected) DrawBox(72, 19 + 32 * r, 191, 28, selection);
    DrawItemIcon(44, 21 + 32 * r, item, 0, 0);
    TextOutRight(m_w - 18, y, "Z", 0, 0, 12, 0);
    const std::string price = vendview::VendorPriceText(item);
    const vendview::PriceColors c = vendview::PriceBand(item.m_price);
    const int priceRight = m_w - 18 - markWidth;
    // The two-colour call is given a left edge, so the text width is taken off first; TextOutRight
    // works from the right edge itself. Both end just left of the "Z".
    if (c.twoColor)
      TextOutDoubleStrike(priceRight - GetTextWidth(price.c_str(), 0, 0, 12, 0), y, price.c_str(),
                          c.first, c.second, 0, 0, 12);
    else
      TextOutRight(priceRight, y, price.c_str(), 0, 0, 12, c.first);
    // The name gets what the price and the "Z" leave over. In a window 300 wide, with 8 for the
    // mark and 60 for the price, that is 126.
    const int width = m_w - (markWidth + GetTextWidth(price.c_str(), 0, 0, 12, 0)) - 40 - 66;
    DrawItemTextLine(76, y, width, item, 0, 12);
  }
}

void UIMerchantItemShopWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = SelectOnPress(x, y);
  if (item.m_itemIndex != 0)
    itemdrag::Send(MM_DRAG_ITEM_RECORD2, reinterpret_cast<intptr_t>(&item));
}

// The icon is tried first and shows the balloon with the item. Otherwise the text part of a row,
// from x 72 on, shows a plain name balloon at a fixed place by the row: y 85 is row 2 and puts it
// at y 89.
void UIMerchantItemShopWnd::OnMouseHover(int x, int y) {
  char name[ItemInfo::kNameBufferSize];
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) {
    ShowBalloon(x, y, item.GetFullName(name), item);
    return;
  }
  // On the text of a row that holds an item.
  const ItemInfo row = GetItemAtIndex(GetListIndexAt(x, y));
  if (row.m_itemIndex == 0 || x < 72) return;
  const int r = (y - 17) / 32;
  uictl::ShowBalloon(this, 72 - 2, 1 + 32 * r + 24, row.GetFullName(name),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&row)));
}

// Only goods from the purchase cart may be dropped here, to take them out again. One piece is
// returned at once, more ask for a count.
void UIMerchantItemShopWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag || itemdrag::Kind() != DRAG_VENDING_PURCHASE) {
    itemdrag::Cancel();
    return;
  }
  if (drag->count == 1)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(kCountModeBack);
}

int UIMerchantItemShopWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                   intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottom) ResizeColumn(int(a2), int(a3));
      windowMgr.UpdateSnapRect(this);
      return 0;
    case UM_REFRESHITEM:
      // A copy of the session list, so later session changes stay unseen until the next refresh.
      m_itemList.assign(g_session.m_vendorItemList.begin(), g_session.m_vendorItemList.end());
      Invalidate();
      UpdateScrollBar();
      return 0;
    case UM_SETNAID:
      m_vendorId = int32_t(a1);
      Invalidate();
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1), UIPanel::kBottom);
      return 0;
    case UM_ITEMCOUNT:
      // An item back from the vending purchase cart.
      if (const DragInfo* drag = itemdrag::Record()) {
        // The session's cart has to change before the refreshes, because both windows copy from
        // the session. The cart's total is worked out again in its own refresh.
        g_session.RemoveVendingPurchaseItem(itemdrag::ItemFromDrag(*drag));
        RefreshVendingWindow(WID_MERCHANTITEMPURCHASEWND);
        SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      }
      itemdrag::Cancel();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- the vending purchase cart ----

void UIMerchantItemPurchaseWnd::OnCreate(int, int) {
  // The addresses of the label pointers are handed over here; the refresh and PlaceChildren use
  // m_totalLabel later.
  AddCartControls(160, kMsgVendingCart, "btn_buy", &m_totalLabel, &m_titleLabel);
}

void UIMerchantItemPurchaseWnd::PlaceChildren() { PlaceCartButtons(m_totalLabel); }

void UIMerchantItemPurchaseWnd::OnDraw() { DrawCart(false, "Zeny"); }

void UIMerchantItemPurchaseWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = SelectOnPress(x, y);
  if (item.m_itemIndex != 0)
    itemdrag::Send(MM_DRAG_VENDING_ITEM, reinterpret_cast<intptr_t>(item.m_itemName.c_str()),
                   item.m_price, item.m_itemIndex);
}

void UIMerchantItemPurchaseWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) ShowBalloon(x, y, shoptext::BalloonText(item, true, "Zeny"), item);
}

void UIMerchantItemPurchaseWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag || itemdrag::Kind() != DRAG_VENDOR) {
    itemdrag::Cancel();
    return;
  }
  // Goods that are not equipment ask for a count, even for a single piece. Equipment skips the
  // question, and a second one of the same index is refused with a chat message.
  if (!itemgrid::IsShopEquipType(drag->itemType)) {
    itemdrag::AskCount(kCountModeBuy);
    return;
  }
  if (g_session.GetVendingPurchaseItemNumByIndex(drag->index) > 0) {
    itemdrag::Cancel();
    itemdrag::ChatRefusal(kMsgSecondEquipment);
    return;
  }
  SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
}

void UIMerchantItemPurchaseWnd::AddVendorItem() {
  const DragInfo* drag = itemdrag::Record();
  if (drag) {
    ItemInfo item = itemdrag::ItemFromDrag(*drag);
    const int64_t n = vendview::CountToAdd(
        drag->count, g_session.GetVendingPurchaseItemNumByIndex(item.m_itemIndex),
        g_session.GetVendorItemNum(item.m_itemIndex));
    // The check uses the limited count and includes what is already in the cart. With 10,000 zeny
    // and 7,000 in the cart, two pieces at 1,500 still pass, since spending exactly everything is
    // allowed. A refusal leaves the cart as it was.
    if (int64_t{g_session.m_zeny} < VendingCartTotal() + int64_t{item.m_discountPrice} * n) {
      itemdrag::ChatRefusal(kMsgNoZeny);
    } else {
      // A stock that fell below the cart's count (another buyer) brings the count down to it.
      item.m_num = int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
      g_session.AddVendingPurchaseItem(item);
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
    }
  }
  // Reached on success, on refusal and without a drag record, so no drag is left pending.
  itemdrag::Cancel();
}

int UIMerchantItemPurchaseWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                       intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // The message carries only the vendor's id and not the goods, so it has to go out before
      // CloseVendorShop empties the lists.
      if (a1 == ID_OK) itemdrag::Send(MM_REQ_VENDING_BUY, m_vendorId);
      if (a1 == ID_OK || a1 == ID_CANCEL) CloseVendorShop();
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottom) ResizeColumn(int(a2), int(a3));
      // The buttons are placed again after the resize because their positions depend on the new
      // size.
      PlaceChildren();
      windowMgr.UpdateSnapRect(this);
      return 0;
    case UM_REFRESHITEM:
      m_itemList.assign(g_session.m_vendingPurchaseList.begin(),
                        g_session.m_vendingPurchaseList.end());
      if (m_totalLabel)
        m_totalLabel->SetTextFit(shoptext::TotalText(VendingCartTotal(), "Zeny").c_str());
      Invalidate();
      UpdateScrollBar();
      return 0;
    case UM_SETNAID:
      m_vendorId = int32_t(a1);
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1), UIPanel::kBottom);
      return 0;
    case UM_ITEMCOUNT:
      AddVendorItem();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
