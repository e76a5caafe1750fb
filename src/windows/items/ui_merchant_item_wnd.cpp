// The cart window, the cart mirror list and the own open vending shop window.
#include "windows/items/ui_merchant_item_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/text_util.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"
#include "windows/items/ui_item_shop_wnd.h"

namespace {

// Holds three item grids of a merchant: the cart, the mirror of the cart used while a shop is set
// up, and the shop that is open. They share UIMerchantGridWnd, which snaps the size, keeps the
// saved layout, shows balloons and copies a session list into the grid. Each window fills itself
// on UM_REFRESHITEM, so a change in the session shows once that message arrives. The cart and the
// mirror take drops in two steps: DragAndDrop checks the source and UM_ITEMCOUNT carries out the
// move, then ends the drag.
constexpr int32_t kMsgCartTitle = 222;
constexpr int32_t kMsgMirrorTitle = 232;
constexpr int32_t kMsgMyShopTitle = 226;
constexpr int32_t kMsgPieces = 588;
constexpr int32_t kCountModeCart = 8;
constexpr int32_t kCountModeMirror = 10;
constexpr int kCartCloseId = 135;

UIStaticText* AddMerchantLabel(UIWindow* parent, int w, int x, int y) {
  auto* label = new UIStaticText;
  label->Create(w, 15);
  label->Move(x, y);
  parent->AddChild(label);
  return label;
}

// "%s %d %s": the full name, the count and the pieces word.
std::string CartNameAndCount(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize];
  return std::string(item.GetFullName(name)) + " " + std::to_string(item.m_num) + " " +
         GetMsgStr(kMsgPieces);
}

}  // namespace

namespace cartview {

// The height is held within 120 and 240 and rounded down to whole steps of 32: 200 gives (200 -
// 120) / 32 = 2 cells above the minimum, and 240 gives 3.
itemgrid::Size SnapCartSize(int w, int h) {
  return {itemgrid::SnapGridWidth(w),
          120 + itemgrid::kCell * ((std::clamp(h, 120, 240) - 120) / 32)};
}

std::string CartStatusText(int32_t count, int32_t maxCount, int32_t weight, int32_t maxWeight) {
  char text[96];
  // The fixed text takes 16 characters and four 32-bit numbers take at most 11 each, so 60
  // characters and the terminator fit into 96.
  std::snprintf(text, sizeof text, "Num: %d/%d Weight: %d/%d", count, maxCount, weight, maxWeight);
  return text;
}

}  // namespace cartview

// ---- the shared grid ----

void UIMerchantGridWnd::AddGridControls() {
  AddResizeGrip(UIPanel::kBottomRight);
  AddScrollBar(14, m_h - 38);
  // 40 pixels of the width and 38 of the height are not cells: a width of 280 gives 240 / 32 = 7
  // columns, and a height of 120 gives 82 / 32 = 2 rows. ResizeCart repeats both formulas and must
  // keep to them.
  m_columns = (m_w - 40) / 32;
  m_visibleRows = (m_h - 38) / 32;
}

// Snaps the wanted size and lays the grid out again if it differs from the present one. The result
// tells the caller whether its own controls have to follow.
bool UIMerchantGridWnd::ResizeCart(int w, int h) {
  const itemgrid::Size s = cartview::SnapCartSize(w, h);
  const bool changed = s.w != m_w || s.h != m_h;
  if (changed) {
    Resize(s.w, s.h);
    m_columns = (m_w - 40) / 32;
    m_visibleRows = (m_h - 38) / 32;
    // The scroll bar is placed after the new row count is known and updated last, since its range
    // depends on rows and columns.
    PlaceGripAndBar(14, m_h - 38);
    UpdateScrollBar();
  }
  windowMgr.UpdateSnapRect(this);
  return changed;
}

// Keeps the pointer to the record, which StoreWndInfo writes to later, so the record has to
// outlive the window. Null leaves the window as it is.
void UIMerchantGridWnd::ApplyLayout(WndInfo* record) {
  if (!record) return;
  m_wndInfo = record;
  // Comes first, because the size and position applied below are read from the record after this
  // check.
  windowMgr.CheckWndInfo(record);
  // Sent as a message instead of calling ResizeCart, so that the derived window moves its label or
  // button too.
  SendMsg(this, UM_PANEL_RESIZE, UIPanel::kBottomRight, record->w, record->h, 0);
  Move(record->x, record->y);
}

void UIMerchantGridWnd::StoreWndInfo() {
  // Until UM_SETINFO has brought a record there is nowhere to store the layout.
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

void UIMerchantGridWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  // An index of 0 marks a spot without an item, here and in the other mouse handlers.
  if (item.m_itemIndex == 0) return;
  itemgrid::ShowItemInfo(this, item);
}

void UIMerchantGridWnd::ShowItemBalloon(int x, int y, const std::string& text,
                                        const ItemInfo& item) {
  int bx = 0, by = 0;
  CellBalloonPoint(x, y, &bx, &by);
  uictl::ShowBalloon(this, bx, by, text.c_str(),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&item)));
}

// The grid holds copies, so later changes to the session's list do not reach it by themselves. The
// scroll bar is updated after the new list is in.
void UIMerchantGridWnd::RefreshFrom(const std::list<ItemInfo>& list) {
  m_itemList.assign(list.begin(), list.end());
  Invalidate();
  UpdateScrollBar();
}

// ---- the cart ----

void UIMerchantItemWnd::OnCreate(int w, int h) {
  AddMerchantLabel(this, 90, 16, 2)->SetText(GetMsgStr(kMsgCartTitle), 1);
  m_statusLabel = AddMerchantLabel(this, 180, 16, h - 19);
  RefreshStatus();
  AddGridControls();
  const std::string sys = "basic_interface\\sys_close";
  m_closeButton =
      loginui::AddButton(this, kCartCloseId, sys + "_off", w - 14, 3, sys + "_on", sys + "_on");
  m_closeButton->SetToolTip("Alt+W");
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantItemWnd::RefreshStatus() {
  // A status message may arrive before OnCreate has made the label.
  if (!m_statusLabel) return;
  const Session& s = g_session;
  m_statusLabel->SetText(cartview::CartStatusText(s.m_cartItemCount, s.m_cartCapacity,
                                                  s.m_cartWeight, s.m_cartMaxWeight)
                             .c_str(),
                         0);
}

// The top 16 pixels belong to the title bar. Below them a press on an item starts its drag by
// index, and a press on an empty cell does nothing.
void UIMerchantItemWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) itemdrag::Send(MM_DRAG_CART_ITEM, item.m_itemIndex);
}

void UIMerchantItemWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) ShowItemBalloon(x, y, CartNameAndCount(item), item);
}

void UIMerchantItemWnd::DragAndDrop(int, int, const DragInfo* drag) {
  const int32_t kind = itemdrag::Kind();
  // No goods move into the cart while an exchange, a dialog or a choice is open; such a drop is
  // cancelled like one from a wrong source.
  const bool busy = windowMgr.WindowOf(WID_EXCHANGEWND) || windowMgr.WindowOf(WID_SAYDIALOGWND) ||
                    windowMgr.WindowOf(WID_CHOOSEWND);
  if (busy || !drag || (kind != DRAG_INVENTORY && kind != DRAG_STORAGE)) {
    itemdrag::Cancel();
    return;
  }
  // One piece needs no question, so the count step is called directly. For a stack the player is
  // asked first.
  if (drag->count == 1)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(kCountModeCart);
}

int UIMerchantItemWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kCartCloseId) windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 != UIPanel::kBottomRight) return 0;
      ResizeCart(int(a2), int(a3));
      // Moved even when the snapped size is unchanged, which does no harm as the places follow
      // from m_w and m_h. The pointers are tested because the message can come before OnCreate.
      if (m_statusLabel) m_statusLabel->Move(16, m_h - 19);
      if (m_closeButton) m_closeButton->Move(m_w - 14, 3);
      return 0;
    case UM_REFRESHITEM:
      RefreshFrom(g_session.m_cartList);
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1));
      return 0;
    case UM_ITEMCOUNT:
      if (const DragInfo* drag = itemdrag::Record()) {
        // The source of the drag picks the request. The grid is not changed here; it follows with
        // the next UM_REFRESHITEM.
        if (itemdrag::Kind() == DRAG_INVENTORY)
          itemdrag::Send(MM_MOVE_TO_CART, drag->index, drag->count);
        if (itemdrag::Kind() == DRAG_STORAGE)
          itemdrag::Send(MM_MOVE_STORAGE_TO_CART, drag->index, drag->count);
      }
      // Ends the drag in every case, also when there was no record, and after the record has been
      // read.
      itemdrag::Cancel();
      return 0;
    case UM_REFRESHCARTINFO:
      RefreshStatus();
      Invalidate();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- the cart mirror ----

void UIMerchantMirrorItemWnd::OnCreate(int, int) {
  AddMerchantLabel(this, 150, 16, 2)->SetText(GetMsgStr(kMsgMirrorTitle), 1);
  AddGridControls();
  // The mirror starts as a fresh copy of the cart, made before the refresh that reads it.
  g_session.CopyCartToMirror();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantMirrorItemWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) itemdrag::Send(MM_DRAG_SHOP_MIRROR_ITEM, item.m_itemIndex);
}

void UIMerchantMirrorItemWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) ShowItemBalloon(x, y, CartNameAndCount(item), item);
}

// Takes back goods from the sale list and nothing else.
void UIMerchantMirrorItemWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag || itemdrag::Kind() != DRAG_SALE) {
    itemdrag::Cancel();
    return;
  }
  if (drag->count == 1)
    SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
  else
    itemdrag::AskCount(kCountModeMirror);
}

int UIMerchantMirrorItemWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                     intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottomRight) ResizeCart(int(a2), int(a3));
      return 0;
    case UM_REFRESHITEM:
      RefreshFrom(g_session.m_cartMirrorList);
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1));
      return 0;
    case UM_ITEMCOUNT:
      // The item must still be on sale when the count is confirmed; if it has gone in the
      // meantime, the drop just ends.
      if (const DragInfo* drag = itemdrag::Record();
          drag && itemdrag::Kind() == DRAG_SALE && g_session.GetShopSaleItemNum(drag->index) != 0) {
        // The same record is added here and removed there, so the pieces move between two session
        // lists; no request is sent.
        const ItemInfo item = itemdrag::ItemFromDrag(*drag);
        g_session.AddShopMirrorItem(item);   // refreshes this window
        g_session.RemoveShopSaleItem(item);  // and the set-up window
      }
      itemdrag::Cancel();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- the own open shop ----

void UIMerchantItemMyShopWnd::OnCreate(int w, int h) {
  m_titleLabel = AddMerchantLabel(this, 240, 16, 2);
  m_titleLabel->SetText(GetMsgStr(kMsgMyShopTitle), 1);
  AddGridControls();
  // 61 from the right and 24 from the bottom; the resize message repeats these distances.
  m_child1 = loginui::AddButton(this, kCartCloseId, "btn_close", w - 61, h - 24);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// A press on the goods does nothing, since the open shop lets no item be dragged out.
void UIMerchantItemMyShopWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIMerchantItemMyShopWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  char name[ItemInfo::kNameBufferSize];
  // Shows the asking price in place of the count: a price of 12000 reads "12,000 Zeny" after the
  // name.
  ShowItemBalloon(
      x, y,
      std::string(item.GetFullName(name)) + " " + NumberWithCommas(item.m_discountPrice) + " Zeny",
      item);
}

int UIMerchantItemMyShopWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                     intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 != kCartCloseId) return 0;
      // The shop closes at once, without waiting for the server's answer.
      itemdrag::Send(MM_REQ_CLOSE_STORE);
      itemdrag::Send(MM_CLOSE_NPC_WINDOWS);
      windowMgr.DeleteWindow(WID_MERCHANTITEMMYSHOPWND);
      // Clears session data and no member, which matters because the window has already been given
      // up for deletion.
      g_session.m_myShopList.clear();
      return 0;
    case UM_PANEL_RESIZE:
      // ResizeCart reports a change only when the snapped size differs, so the button stays put
      // during small drags of the grip.
      if (a1 == UIPanel::kBottomRight && ResizeCart(int(a2), int(a3)) && m_child1)
        m_child1->Move(m_w - 61, m_h - 24);
      return 0;
    case UM_REFRESHITEM:
      RefreshFrom(g_session.m_myShopList);
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1));
      return 0;
    case UM_SETSHOPMODE:
      if (m_titleLabel) {
        const std::string title =
            std::string(GetMsgStr(kMsgMyShopTitle)) + " : " + g_session.m_shopTitle;
        // The caption and the shop's own title are joined by " : " and shortened as one text,
        // since the label is 240 pixels wide.
        m_titleLabel->SetShortenText(title.c_str());
        Invalidate();
      }
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
