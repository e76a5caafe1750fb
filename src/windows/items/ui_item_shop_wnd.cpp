// The NPC shop list window and the one-column base of the shop windows.
#include "windows/items/ui_item_shop_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "core/text_util.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"

namespace shoptext {

// Supplies the price and currency texts of the shop lists, the drawing and selection of one-column
// rows, and the list window where goods are browsed or sellable items handed over. The list shows
// a copy of the session's store items, reloaded on UM_REFRESHITEM, and UM_SETSHOPMODE decides
// whether it buys, sells or runs as the cash shop. A press selects a row and starts a drag; a cart
// item dropped back here passes through DragAndDrop to UM_ITEMCOUNT, which edits the session lists
// and then refreshes both windows. RowsHeight depends on the height and the cash strip, so
// m_visibleRows, the children and the scroll bar must be updated whenever either changes.
Currency CurrencyOf(bool cashMode, int32_t service, bool paymentChannel) {
  if (!cashMode) return {"Zeny", "Z"};
  if (service == 6) return {"Belcash", "B"};
  // Service 6 has to be tested before this line, which takes every other service except 0. The
  // payment channel matters only for service 0.
  if (service != 0) return {"Point", "P"};
  if (paymentChannel) return {Korean("벨코인"), "K"};
  return {GetMsgStr(1307), "C"};
}

Currency CurrentCurrency(bool cashMode) {
  return CurrencyOf(cashMode, GetServiceType(), g_session.m_paymentChannelFlag != 0);
}

// The leading space lets BalloonText append the result directly to a name or count. Only the
// discounted price gets thousands separators, and the plain price appears only when the two
// differ.
std::string RowPriceText(const ItemInfo& item, const char* unit) {
  std::string text = " ";
  if (item.m_price != item.m_discountPrice) text += std::to_string(item.m_price) + " -> ";
  return text + NumberWithCommas(item.m_discountPrice) + " " + unit;
}

std::string TotalText(int64_t total, const char* word) {
  return "Total : " + NumberWithCommas(total) + " " + word;
}

// GetFullName works with the local buffer, and its result is copied into a string at once, so
// nothing returned here points into the buffer.
std::string BalloonText(const ItemInfo& item, bool withCount, const char* word) {
  char name[ItemInfo::kNameBufferSize];
  std::string text = item.GetFullName(name);
  if (withCount) text += " " + std::to_string(item.m_num) + " " + GetMsgStr(588);
  return text + RowPriceText(item, word);
}

}  // namespace shoptext

namespace {

constexpr int32_t kMsgShopTitle = 167;
constexpr int32_t kMsgSellable = 185;
constexpr int32_t kMsgOnSale = 186;
constexpr int32_t kMsgDontAskCount = 295;
constexpr int32_t kCheckBoxId = 147;

}  // namespace

// ---- the one-column base ----

UIShopColumnWnd::UIShopColumnWnd() {
  m_columns = 1;
  m_btnBarStyle = 1;
}

// With cashCells the first row alone gets the slot picture, and the other rows get plain white
// boxes.
void UIShopColumnWnd::DrawRowBackground(int rows, bool cashCells) {
  for (int r = 0; r < rows; ++r) {
    if (cashCells) {
      DrawBox(40, 17 + 32 * r, 32, 32, 0xFFFFFF);
      if (r == 0) DrawItemSlot(40, 17);
    } else {
      DrawItemSlot(40, 17 + 32 * r);
    }
  }
  // The text area starts right of the 32-pixel icon column, hence the cell subtracted from the
  // width. A window 280 wide has 240 / 32 = 7 cells, 224 pixels, which leaves 192 for the text.
  DrawBox(72, 17, 32 * ((m_w - 40) / 32) - 32, 32 * rows, loginui::ChipColor(2, 2));
}

void UIShopColumnWnd::DrawRows(const char* unit) {
  const uint32_t selection = loginui::ChipColor(6, 2);
  for (int r = 0; r < m_visibleRows; ++r) {
    // The row is turned into a position in the whole list, so the comparison with m_selected keeps
    // the highlight on its item while the list scrolls. The first row without an item ends the
    // drawing.
    const int at = itemgrid::ListPositionOfShown(m_itemList, m_firstRow, 1, r);
    if (at < 0) break;
    const ItemInfo& item = m_itemList[size_t(at)];
    // Drawn before the icon and the text so that they stay on top. Its 28 pixels leave a gap of 2
    // above and below within the 32-pixel row.
    if (at == m_selected) DrawBox(72, 19 + 32 * r, 191, 28, selection);
    DrawItemIcon(44, 21 + 32 * r, item, 0, 0);
    DrawItemText(76, 29 + 32 * r, item, 0, false);
    const std::string price = shoptext::RowPriceText(item, unit);
    TextOutRight(m_w - 18, 29 + 32 * r, price.c_str(), 0, 0, 12, 0);
  }
}

// The selection is updated before anything is looked up, because the fallback for a press on the
// row's text reads the item through m_selected. The caller must test m_itemIndex, as a press on
// nothing still returns an item.
ItemInfo UIShopColumnWnd::SelectOnPress(int x, int y) {
  const int selected = GetListIndexAt(x, y);
  if (selected != m_selected) {
    m_selected = selected;
    Invalidate();
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) return item;
  const ItemInfo row = GetItemAtIndex(m_selected);
  if (row.m_itemIndex != 0) OpenItemInfo(row, 1);
  return row;
}

void UIShopColumnWnd::OpenItemInfo(const ItemInfo& item, intptr_t extra) {
  itemgrid::ShowItemInfo(this, item, extra);
}

void UIShopColumnWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) OpenItemInfo(item, 0);
}

void UIShopColumnWnd::ShowBalloon(int x, int y, const std::string& text, const ItemInfo& item) {
  int bx = 0, by = 0;
  CellBalloonPoint(x, y, &bx, &by);
  uictl::ShowBalloon(this, bx, by, text.c_str(),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&item)));
}

// The record belongs to the caller of ApplyLayout and is written through the kept pointer, so it
// must stay valid as long as this can run. Before a layout has been applied there is nothing to
// write to.
void UIShopColumnWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

// The size goes through UM_PANEL_RESIZE, not straight to Resize, so that the derived window snaps
// it and rearranges its rows and children. The record is checked before its values are read.
void UIShopColumnWnd::ApplyLayout(WndInfo* record, int direction) {
  if (!record) return;
  m_wndInfo = record;
  windowMgr.CheckWndInfo(record);
  SendMsg(this, UM_PANEL_RESIZE, direction, record->w, record->h, 0);
  Move(record->x, record->y);
}

// Positions are counted from the right and bottom edges, so this has to run after a size change.
// Missing children are skipped.
void UIShopColumnWnd::PlaceCartButtons(UIStaticText* total) {
  if (total) total->Move(12, m_h - 20);
  if (m_child1) m_child1->Move(m_w - 106, m_h - 24);
  if (m_child2) m_child2->Move(m_w - 61, m_h - 24);
}

// The 38 pixels taken off the height are 17 above the rows and 21 below. The backgrounds go first
// because the rows are painted over them.
bool UIShopColumnWnd::DrawCart(bool cashCells, const char* unit) {
  DrawTitleBar();
  if (m_h == itemgrid::kTitleHeight) return false;
  DrawSideFrames(m_h - 38);
  DrawBackground(m_h - 38);
  DrawButtonBar(true);
  DrawRowBackground((m_h - 38) / 32, cashCells);
  DrawRows(unit);
  return true;
}

// Sizes are snapped before they are compared, so a grip movement within one step changes nothing
// and returns false. The row count comes from the new m_h, hence after Resize: a height of 166
// gives 128 / 32 = 4 rows.
bool UIShopColumnWnd::ResizeColumn(int w, int h) {
  const int width = itemgrid::SnapGridWidth(w), height = itemgrid::SnapShopHeight(h);
  if (width == m_w && height == m_h) return false;
  Resize(width, height);
  m_columns = 1;
  m_visibleRows = (m_h - 38) / 32;
  PlaceGripAndBar(14, m_h - 38);
  UpdateScrollBar();
  return true;
}

// ---- the shop list ----

void UIItemShopWnd::OnCreate(int w, int h) {
  m_titleLabel = new UIStaticText;
  m_titleLabel->Create(70, 15);
  m_titleLabel->Move(16, 2);
  m_titleLabel->SetText(GetMsgStr(kMsgShopTitle), 1);
  AddChild(m_titleLabel);
  AddResizeGrip(UIPanel::kBottomRight);
  m_countCheck = new UICheckBox;
  m_countCheck->Create(200, 12);
  m_countCheck->Move(12, h - 20);
  m_countCheck->SetBitmapsAndText(uictl::UIName("checkbox_0.bmp").c_str(),
                                  uictl::UIName("checkbox_1.bmp").c_str(),
                                  GetMsgStr(kMsgDontAskCount));
  // The box mirrors a flag held by the window manager, so the choice outlasts this window.
  m_countCheck->m_state = windowMgr.M_ISDRAGALL ? 1 : 0;
  m_countCheck->m_disabled = 1;  // enabled in sell mode
  AddChild(m_countCheck);
  AddScrollBar(14, RowsHeight());
  m_columns = 1;
  m_visibleRows = RowsHeight() / 32;
  (void)w;
  // Loads the list last, once the scroll bar and the row count that go with it are set.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// Needed after a change of mode as well as of size, because the cash strip shortens the scroll bar
// through RowsHeight.
void UIItemShopWnd::PlaceChildren() {
  if (m_resizeGrip) m_resizeGrip->Move(m_w - 15, m_h - 15);
  if (m_scrollBar) {
    m_scrollBar->Move(m_w - 15, 14);
    m_scrollBar->Resize(m_scrollBar->m_w, RowsHeight());
  }
  if (m_countCheck) m_countCheck->Move(12, m_h - 20);
}

void UIItemShopWnd::OnDraw() {
  DrawTitleBar();
  if (m_h == itemgrid::kTitleHeight) return;
  const int framed = m_h - m_bottomMargin - 17;
  DrawSideFrames(framed);
  DrawBackground(framed);
  DrawButtonBar(true);
  const int rows = RowsHeight() / 32;
  if (m_cashMode) {
    const int allRows = (m_h - m_bottomMargin - 17) / 32;
    // Fills the icon column of the last row that would fit without the cash strip. At height 174
    // four rows fit and the box lies at 32 * 4 - 15 = 113, the top of the fourth, while RowsHeight
    // is 108 and leaves only three for goods.
    DrawBox(40, 32 * allRows - 15, 32, 32, loginui::ChipColor(2, 2));
  }
  DrawRowBackground(rows, false);
  DrawRows(shoptext::CurrentCurrency(m_cashMode != 0).mark);
  if (!m_cashMode) return;
  const std::string name = GetShortenText(g_session.GetCharName(), 100, 0, 12, 0);
  // The same condition under which CurrencyOf picks the payment-channel coin, so the balance line
  // and the row prices name the same currency.
  const bool coin = GetServiceType() == 0 && g_session.m_paymentChannelFlag;
  const std::string cash =
      FormatMsgStr(coin ? 1290 : 1210, {name.c_str(), int64_t{g_session.m_cashPoint}});
  const std::string freeCash = FormatMsgStr(1305, {name.c_str(), int64_t{g_session.m_freeCashPoint}});
  TextOutA(12, m_h - 21, cash.c_str(), 0, 0, 12, 0);
  TextOutA(12, m_h - m_bottomMargin - 21, freeCash.c_str(), 0, 0, 12, 0);
}

void UIItemShopWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = SelectOnPress(x, y);
  // The record is a local whose address is sent, so the receiver has to copy it before Send
  // returns.
  if (item.m_itemIndex != 0) itemdrag::Send(MM_DRAG_ITEM_RECORD, reinterpret_cast<intptr_t>(&item));
}

// A shortcut for selling without a count question: it repeats the press to start a drag, then
// hands that drag to the sell window as if it had been dropped there. It needs sell mode, the flag
// behind the check box and an open sell window.
void UIItemShopWnd::OnLBtnDblClk(int x, int y) {
  UIWindow* sell = windowMgr.WindowOf(WID_ITEMSELLWND);
  if (!m_sellMode || !windowMgr.M_ISDRAGALL || !sell) return;
  OnLBtnDown(x, y);
  // The press may have hit the title bar or an empty place, so the drag kind is checked before the
  // record is used.
  if (itemdrag::Kind() == DRAG_SHOP) sell->DragAndDrop(x, y, itemdrag::Record());
}

void UIItemShopWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  ShowBalloon(x, y, shoptext::BalloonText(item, m_sellMode != 0,
                                          shoptext::CurrentCurrency(m_cashMode != 0).word),
              item);
}

// Takes items back from the two carts. A single piece needs no question and goes to UM_ITEMCOUNT
// at once, where a1 is 0 for the purchase cart and 1 for the sell window. An open exchange window
// or a missing record cancels the drag.
void UIItemShopWnd::DragAndDrop(int, int, const DragInfo* drag) {
  const int32_t kind = itemdrag::Kind();
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag) {
    itemdrag::Cancel();
  } else if (kind == DRAG_PURCHASE) {
    // A cart item dropped on the list of the other mode is ignored: the drag stays live.
    if (m_sellMode) return;
    if (drag->count == 1)
      SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
    else
      itemdrag::AskCount(3);
  } else if (kind == DRAG_SELL) {
    if (!m_sellMode) return;
    // The flag that skips the count question is honoured for sell items only; a purchase stack is
    // asked about regardless.
    if (drag->count == 1 || windowMgr.M_ISDRAGALL)
      SendMsg(this, UM_ITEMCOUNT, 1, 0, 0, 0);
    else
      itemdrag::AskCount(4);
  } else {
    itemdrag::Cancel();
  }
}

int UIItemShopWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kCheckBoxId) windowMgr.M_ISDRAGALL = int32_t(a2);
      return 0;
    case UM_PANEL_RESIZE: {
      if (a1 != UIPanel::kBottomRight) return 0;
      const int width = itemgrid::SnapGridWidth(int(a2)), height = itemgrid::SnapShopHeight(int(a3));
      if (width != m_w || height != m_h) {
        Resize(width, height);
        m_columns = 1;
        m_visibleRows = RowsHeight() / 32;
        PlaceChildren();
        UpdateScrollBar();
      }
      // Runs even when the snapped size is unchanged.
      windowMgr.UpdateSnapRect(this);
      return 0;
    }
    case UM_REFRESHITEM:
      m_itemList.assign(g_session.m_storeItemList.begin(), g_session.m_storeItemList.end());
      Invalidate();
      UpdateScrollBar();
      return 0;
    case UM_SETINFO:
      ApplyLayout(reinterpret_cast<WndInfo*>(a1), UIPanel::kBottomRight);
      return 0;
    case UM_SETSHOPMODE:
      // Both flags are set first because the title, the check box and m_cashArea below are derived
      // from them, and RowsHeight in turn from m_cashArea.
      m_cashMode = a2 != 0;
      m_sellMode = a1 != 0;
      if (m_titleLabel) m_titleLabel->SetTextFit(GetMsgStr(m_sellMode ? kMsgSellable : kMsgOnSale));
      if (m_countCheck) {
        m_countCheck->m_disabled = m_sellMode ? 0 : 1;
        m_countCheck->m_state = windowMgr.M_ISDRAGALL ? 1 : 0;
        m_countCheck->Invalidate();
      }
      // Makes room for the free cash line, which OnDraw prints only in cash mode.
      m_cashArea = m_cashMode ? 20 : 0;
      m_visibleRows = RowsHeight() / 32;
      PlaceChildren();
      UpdateScrollBar();
      Invalidate();
      return 0;
    case UM_ITEMCOUNT: {
      const DragInfo* drag = itemdrag::Record();
      if (drag) {
        // Converted to an item of its own while the drag record still exists; Cancel comes only
        // after the lists are updated.
        const ItemInfo item = itemdrag::ItemFromDrag(*drag);
        if (a1 == 0) {
          g_session.RemovePurchaseItem(item);
          if (UIWindow* cart = windowMgr.WindowOf(WID_ITEMPURCHASEWND))
            cart->SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
        } else {
          // A sell item moves from one session list to the other, so both windows need a refresh.
          // A purchase item is only taken out of the cart, since this branch alone adds to the
          // store list.
          g_session.AddStoreItem(item);
          g_session.RemoveSellItem(item);
          if (UIWindow* sell = windowMgr.WindowOf(WID_ITEMSELLWND))
            sell->SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
        }
        SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      }
      itemdrag::Cancel();
      return 0;
    }
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
