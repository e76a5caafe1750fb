// The NPC purchase cart and sell windows.
#include "windows/items/ui_item_purchase_wnd.h"

#include <algorithm>
#include <string>

#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"

namespace shopcart {

// Keeps the NPC buy and sell carts: goods dropped on a window become entries in the session's
// lists, and the lists become requests. A drop is checked in DragAndDrop, and UM_ITEMCOUNT then
// reads the shared drag record and adds the item to the session's list. UM_REFRESHITEM copies that
// list into m_itemList and rewrites the total, so a change to the session's cart shows only after
// that message. OK sends the request while the cart is still filled; a zeny purchase or a sale
// then closes the deal, while a cash purchase first asks for confirmation and leaves the window
// open.
AddResult CheckPurchaseAdd(bool cashMode, bool equipment, bool inCart, int64_t held, int64_t count,
                           bool affordable) {
  if (equipment && inCart) return AddResult::kSecondEquipment;
  // The sum is 64-bit and 30000 itself still passes: 29990 held plus 10 is accepted, plus 11 is
  // refused.
  if (held + count >= 30001) return AddResult::kOver30000;
  if (!affordable) return cashMode ? AddResult::kNoCash : AddResult::kNoZeny;
  return AddResult::kAdded;
}

int64_t FreeCashToUse(int64_t typed, int64_t balance, int64_t limit) {
  // The upper bound is raised to at least 0 because std::clamp needs its low bound not to exceed
  // its high one, which a negative balance would break.
  int64_t n = std::clamp<int64_t>(typed, 0, std::max<int64_t>(balance, 0));
  n -= n % 100;
  // The limit is applied after the rounding, so the result need not be a whole hundred: typed 480
  // with balance 1000 gives 400, and a limit of 350 then makes it 350.
  if (limit >= 0) n = std::min(n, limit);
  return n;
}

}  // namespace shopcart

namespace {

// The command id that tidies the typed free cash; OnCreate makes it the purchase window's default
// id.
constexpr int32_t kFreeCashEnter = 205;
using itemdrag::ChatRefusal;

// Cancel on either cart: all three shop windows go and the carts are emptied.
void CloseDeal(int32_t cartId) {
  windowMgr.DeleteWindow(WID_ITEMSHOPWND);
  windowMgr.DeleteWindow(cartId);
  itemdrag::Send(MM_CLOSE_NPC_WINDOWS);
  g_session.ClearShopLists();
}

int64_t SellTotal() {
  int64_t total = 0;
  // One factor is widened first so that the product is computed in 64 bits: 30000 pieces at 100000
  // make 3000000000, more than an int32_t holds.
  for (const ItemInfo& item : g_session.m_sellList) total += int64_t{item.m_num} * item.m_discountPrice;
  return total;
}

int64_t PurchaseTotal() {
  int64_t total = 0;
  for (const ItemInfo& item : g_session.m_purchaseList)
    total += int64_t{item.m_num} * item.m_discountPrice;
  return total;
}

// The begin-drag of a cart row: (item-id text, NPC price, index).
void BeginCartDrag(int32_t message, const ItemInfo& item) {
  // The id text is a pointer into the caller's item, which is a local copy in both OnLBtnDown
  // methods, so it is valid only until they return.
  itemdrag::Send(message, reinterpret_cast<intptr_t>(item.m_itemName.c_str()), item.m_price,
                 item.m_itemIndex);
}

}  // namespace

// ---- both carts ----

void UIShopColumnWnd::AddCartControls(int titleWidth, int32_t titleMsg, const char* okButton,
                                      UIStaticText** total, UIStaticText** title) {
  const auto label = [this](int w, int x, int y) {
    auto* l = new UIStaticText;
    l->Create(w, 15);
    l->Move(x, y);
    AddChild(l);
    return l;
  };
  *total = label(160, 12, m_h - 21);
  *title = label(titleWidth, 16, 2);
  (*title)->SetText(GetMsgStr(titleMsg), 1);
  AddResizeGrip(UIPanel::kBottom);
  AddScrollBar(14, m_h - 38);
  m_child1 = loginui::AddButton(this, ID_OK, okButton, m_w - 106, m_h - 24);
  m_child2 = loginui::AddButton(this, ID_CANCEL, "btn_cancel", m_w - 61, m_h - 24);
  // Rows are 32 pixels high and 38 pixels go to the title and the bottom area; a partial row is
  // dropped. A height of 210 gives 172 / 32 = 5 rows.
  m_visibleRows = (m_h - 38) / 32;
  m_columns = 1;
  // This comes last because the refresh handlers write the total into the label stored through
  // `total` above and update the scroll bar for the rows just computed.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// ---- purchase cart ----

void UIItemPurchaseWnd::OnCreate(int w, int h) {
  m_freeCashEdit = new UIEditCtrl;
  m_freeCashEdit->Create(64, 16);
  m_freeCashEdit->m_limit = 9;
  m_freeCashEdit->SetTextColor(232, 232, 232);
  m_freeCashEdit->SetText("0");
  // Parked outside the window until PlaceChildren brings it into view for the cash shop.
  m_freeCashEdit->Move(-100, -100);
  AddChild(m_freeCashEdit);
  windowMgr.SetFocus(m_freeCashEdit);
  // With this id instead of ID_OK, the default command rounds the typed amount and does not start
  // a purchase.
  m_defPushId = kFreeCashEnter;
  AddCartControls(160, 166, "btn_buy", &m_totalLabel, &m_titleLabel);
  (void)w, (void)h;
}

void UIItemPurchaseWnd::PlaceChildren() {
  PlaceCartButtons(m_totalLabel);
  // Outside cash mode the edit stays alive but sits above the window's top edge, so switching
  // modes only moves it.
  if (m_freeCashEdit) m_freeCashEdit->Move(m_cashMode ? 110 : 156, m_cashMode ? m_h - 50 : -100);
}

void UIItemPurchaseWnd::SetTotal(int64_t total) {
  if (!m_totalLabel) return;
  m_totalLabel->SetTextFit(
      shoptext::TotalText(total, shoptext::CurrentCurrency(m_cashMode != 0).word).c_str());
}

void UIItemPurchaseWnd::OnDraw() {
  if (!DrawCart(m_cashMode != 0, shoptext::CurrentCurrency(m_cashMode != 0).word) || !m_cashMode)
    return;
  // One pixel larger on each side than the 64 by 16 edit, which PlaceChildren puts at 110, m_h -
  // 50, so the box shows as its border.
  DrawBox(109, m_h - 51, 66, 18, 0x8E8E8E);
  TextOutA(12, m_h - 48, GetMsgStr(1306), 0, 0, 12, 0);
  TextOutA(179, m_h - 48, GetMsgStr(1307), 0, 0, 12, 0);
}

void UIItemPurchaseWnd::OnLBtnDown(int x, int y) {
  // Presses on the title strip go to the frame class; only those below it can select a row.
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = SelectOnPress(x, y);
  // Index 0 marks an empty record, so a press beside the rows starts no drag.
  if (item.m_itemIndex != 0) BeginCartDrag(MM_DRAG_PURCHASE_ITEM, item);
}

void UIItemPurchaseWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  ShowBalloon(x, y,
              shoptext::BalloonText(item, true, shoptext::CurrentCurrency(m_cashMode != 0).word),
              item);
}

void UIItemPurchaseWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag || itemdrag::Kind() != DRAG_SHOP) {
    itemdrag::Cancel();
    return;
  }
  if (itemgrid::IsShopEquipType(drag->itemType)) {
    // The count is written to the shared record because AddDraggedItem builds the item from there,
    // not from `drag`. Equipment is thus added one piece at a time, without a count question.
    itemdrag::Record()->count = 1;
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  } else {
    itemdrag::AskCount(1);
  }
}

// Checks the dragged item and adds it to the session's cart. Once a drag record exists, every path
// ends in itemdrag::Cancel(), so the item is copied out of the record first.
void UIItemPurchaseWnd::AddDraggedItem() {
  const DragInfo* drag = itemdrag::Record();
  if (!drag) return;
  const ItemInfo item = itemdrag::ItemFromDrag(*drag);
  const bool equipment = itemgrid::IsShopEquipType(item.m_itemType);
  const bool inCart = g_session.GetPurchaseItemNum(item.m_itemName) > 0;
  // Tested before the cash shop empties the cart below; otherwise dropping the same equipment
  // again would clear the cart and then be accepted.
  if (equipment && inCart) {
    itemdrag::Cancel();
    ChatRefusal(119);
    return;
  }
  // The cash shop sells one kind at a time: a new item empties the cart as it arrives, whether
  // or not it is then accepted. The list is rebuilt at once, so it never shows a dropped item.
  if (m_cashMode && !g_session.m_purchaseList.empty()) {
    ChatRefusal(1216);
    g_session.ClearPurchaseItems();
    SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  }
  int64_t held = 0;
  // Counts from the window's own list, which the refresh above has already emptied if the cash
  // cart was cleared, so `held` is then 0.
  for (const ItemInfo& listed : m_itemList)
    if (listed.m_itemName == item.m_itemName) held += listed.m_num;
  const int64_t balance = m_cashMode ? int64_t{g_session.m_cashPoint} + g_session.m_freeCashPoint
                                     : int64_t{g_session.m_zeny};
  const bool affordable =
      g_session.CanAffordPurchase(balance, item.m_discountPrice, item.m_num, !m_cashMode);
  switch (shopcart::CheckPurchaseAdd(m_cashMode != 0, equipment, inCart, held, item.m_num,
                                     affordable)) {
    case shopcart::AddResult::kAdded:
      g_session.AddPurchaseItem(item);
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      break;
    case shopcart::AddResult::kOver30000:
      ChatRefusal(807);
      break;
    case shopcart::AddResult::kNoCash:
      ChatRefusal(1254);
      break;
    case shopcart::AddResult::kNoZeny:
      ChatRefusal(55);
      break;
    // Not reached from here, since the early return above has already handled a second piece of
    // equipment.
    case shopcart::AddResult::kSecondEquipment:
      break;
  }
  itemdrag::Cancel();
}

// The zeny purchase is sent at once and ends the deal; the cash purchase settles the free cash
// share, asks, and sends that share with the request.
void UIItemPurchaseWnd::Buy() {
  if (!m_cashMode) {
    // The request carries no goods as arguments, so it goes out before ClearShopLists empties the
    // cart.
    itemdrag::Send(MM_REQ_BUY);
    itemdrag::Send(MM_CLOSE_NPC_WINDOWS);
    g_session.ClearShopLists();
    return;
  }
  if (g_session.m_purchaseList.empty()) return;
  // AddDraggedItem keeps the cash cart to one kind, so the first entry is the whole purchase.
  const ItemInfo item = g_session.m_purchaseList.front();
  const int64_t cost = int64_t{item.m_num} * item.m_discountPrice;
  // Limited to the cost, so cost - n is never negative. For a cost of 350 with enough free cash,
  // typing 270 gives 200 free and 150 from the other balance; typing 400 gives 350 and 0.
  const int64_t n = shopcart::FreeCashToUse(dropcount::ReadCount(m_freeCashEdit->GetText()),
                                            g_session.m_freeCashPoint, cost);
  m_freeCashEdit->SetText(std::to_string(n).c_str());
  char name[ItemInfo::kNameBufferSize];
  item.GetFullName(name);
  std::string question;
  if (n > 0) {
    question = FormatMsgStr(1312, {name, cost - n, n});
  } else if (g_session.m_cashPoint < cost && g_session.m_freeCashPoint >= cost) {
    windowMgr.ErrorMsg(GetMsgStr(1329));
    return;
  } else {
    question = FormatMsgStr(1253, {name, cost});
  }
  // Any answer but yes leaves the cart and the rounded amount as they are.
  if (windowMgr.ErrorMsg(question.c_str(), 2) != kBoxAnswerYes) return;
  m_freeCashEdit->SetText("0");
  itemdrag::Send(MM_REQ_CASHSHOP_BUY, intptr_t(n));
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

int UIItemPurchaseWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                               intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_OK) Buy();
      if (a1 == ID_CANCEL) CloseDeal(WID_ITEMPURCHASEWND);
      if (a1 == kFreeCashEnter && m_cashMode && m_freeCashEdit) {
        // No cost limit is passed here, so the amount may exceed the cart's cost until Buy cuts it
        // down.
        const int64_t n = shopcart::FreeCashToUse(dropcount::ReadCount(m_freeCashEdit->GetText()),
                                                  g_session.m_freeCashPoint);
        m_freeCashEdit->SetText(std::to_string(n).c_str());
        windowMgr.SetFocus(nullptr);
      }
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottom) ResizeColumn(int(a2), int(a3));
      // Runs after the resize because the children are placed from the window's bottom edge.
      PlaceChildren();
      windowMgr.UpdateSnapRect(this);
      return 0;
    case UM_REFRESHITEM:
      m_itemList.assign(g_session.m_purchaseList.begin(), g_session.m_purchaseList.end());
      SetTotal(PurchaseTotal());
      Invalidate();
      UpdateScrollBar();
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1), UIPanel::kBottom);
      return 0;
    case UM_SETSHOPMODE:
      m_cashMode = a1 != 0;
      PlaceChildren();
      // Rewrites the label with the new mode's currency word. The cart is not read, so the label
      // shows 0 until the next UM_REFRESHITEM.
      SetTotal(0);
      Invalidate();
      return 0;
    case UM_ITEMCOUNT:
      AddDraggedItem();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- sell window ----

void UIItemSellWnd::OnCreate(int w, int h) {
  AddCartControls(90, 168, "btn_sell", &m_totalLabel, &m_titleLabel);
  (void)w, (void)h;
}

void UIItemSellWnd::PlaceChildren() { PlaceCartButtons(m_totalLabel); }

void UIItemSellWnd::OnDraw() { DrawCart(false, "Zeny"); }

void UIItemSellWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = SelectOnPress(x, y);
  if (item.m_itemIndex != 0) BeginCartDrag(MM_DRAG_SELL_ITEM, item);
}

// Moves a row back to the shop list without a real drag: the press selects the row and starts the
// drag, whose record is then dropped on the shop window. If the press started no sell drag, as on
// the title strip, nothing is dropped.
void UIItemSellWnd::OnLBtnDblClk(int x, int y) {
  UIWindow* shop = windowMgr.WindowOf(WID_ITEMSHOPWND);
  if (!windowMgr.M_ISDRAGALL || !shop) return;
  OnLBtnDown(x, y);
  if (itemdrag::Kind() == DRAG_SELL) shop->DragAndDrop(x, y, itemdrag::Record());
}

void UIItemSellWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) ShowBalloon(x, y, shoptext::BalloonText(item, true, "Zeny"), item);
}

void UIItemSellWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag || itemdrag::Kind() != DRAG_SHOP) {
    itemdrag::Cancel();
    return;
  }
  // A single piece, or the drag-all setting, skips the count question and takes the count already
  // in the record.
  if (drag->count == 1 || windowMgr.M_ISDRAGALL)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(2);
}

int UIItemSellWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // Sent before CloseDeal empties the lists. With an invalid list OK sends nothing but still
      // closes the deal.
      if (a1 == ID_OK && g_session.IsSellListValid()) itemdrag::Send(MM_REQ_SELL);
      if (a1 == ID_OK || a1 == ID_CANCEL) CloseDeal(WID_ITEMSELLWND);
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottom) ResizeColumn(int(a2), int(a3));
      PlaceChildren();
      windowMgr.UpdateSnapRect(this);
      return 0;
    case UM_REFRESHITEM:
      m_itemList.assign(g_session.m_sellList.begin(), g_session.m_sellList.end());
      if (m_totalLabel) m_totalLabel->SetTextFit(shoptext::TotalText(SellTotal(), "Zeny").c_str());
      Invalidate();
      UpdateScrollBar();
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1), UIPanel::kBottom);
      return 0;
    case UM_ITEMCOUNT: {
      const DragInfo* drag = itemdrag::Record();
      if (drag && g_session.HasStoreItem(drag->index)) {
        const ItemInfo item = itemdrag::ItemFromDrag(*drag);
        // The count before and after is how a refusal is noticed: going from 3 to 8 means the add
        // was accepted, staying at 3 means it was not.
        const int32_t before = g_session.GetSellItemNum(item.m_itemIndex);
        g_session.AddSellItem(item);
        // Only an accepted add leaves the store list; a refused one keeps the item listed there.
        if (g_session.GetSellItemNum(item.m_itemIndex) != before) g_session.RemoveStoreItem(item);
        if (UIWindow* shop = windowMgr.WindowOf(WID_ITEMSHOPWND))
          shop->SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
        SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      }
      // Outside the condition, so the drag also ends when the item is no longer in the store list.
      itemdrag::Cancel();
      return 0;
    }
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
