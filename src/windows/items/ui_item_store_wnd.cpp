// The storage window.
#include "windows/items/ui_item_store_wnd.h"

#include <algorithm>
#include <cstdio>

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

namespace {

// Shows the session's storage one category at a time and turns drags into storage requests.
// Refresh copies the matching items into the list that drawing and hit tests use, so a change in
// the session appears only after UM_REFRESHITEM or a tab change. A drop is judged by
// StorageDropRule, then either runs through UM_ITEMCOUNT at once or waits for a count, and
// CarryOutDrop sends the move. The window never edits the storage list itself.
constexpr int32_t kMsgStorageTitle = 169;
constexpr int32_t kMsgUnequipAmmunition = 657;
constexpr int32_t kCountModeStorage = 7;
constexpr int kStoreCloseId = 135;

// Integer division drops the remainder towards zero, so values on either side of the base snap
// towards it. With 32-pixel cells and base 280, 300 gives 280 and 320 gives 312, while 232 gives
// 280 - 32 = 248.
int SnapStoreAround(int value, int base) {
  return base + itemgrid::kCell * ((value - base) / itemgrid::kCell);
}

}  // namespace

namespace storeview {

// Clamping comes first. Both bases lie inside their ranges and snapping only moves towards them,
// so the result cannot leave the limits.
itemgrid::Size SnapStoreSize(int w, int h) {
  return {SnapStoreAround(std::clamp(w, 232, 320), 280),
          SnapStoreAround(std::clamp(h, 120, 336), 120)};
}

// Within the allowed x range the first quotient is 0, so the row alone decides: y = 60 gives 43 /
// 32 = 1, the second row. The last valid y is 16 + 32 * visibleRows, the bottom pixel of the last
// row.
int ShownPositionAt(int x, int y, int visibleRows) {
  if (x < 40 || x > 71 || y < 17 || y > 16 + 32 * visibleRows) return -1;
  return (x - 40) / 32 + (y - 17) / 32;
}

// The order of the tests matters: an open exchange or a foreign drag kind wins over everything,
// and a single piece is passed before the ammunition test, which concerns stacks only.
DropRule StorageDropRule(int32_t kind, int32_t count, bool exchangeOpen, bool equippedAmmunition) {
  if (exchangeOpen || (kind != DRAG_INVENTORY && kind != DRAG_CART)) return DropRule::kCancel;
  if (count == 1) return DropRule::kAtOnce;
  // Only an inventory stack can be the equipped ammunition: a cart index that happens to equal
  // the ammunition's inventory index names another item.
  if (kind == DRAG_INVENTORY && equippedAmmunition) return DropRule::kAmmunitionStack;
  return DropRule::kAskCount;
}

}  // namespace storeview

void UIItemStoreWnd::OnCreate(int w, int h) {
  m_titleLabel = new UIStaticText;
  m_titleLabel->Create(70, 15);
  m_titleLabel->Move(16, 2);
  m_titleLabel->SetText(GetMsgStr(kMsgStorageTitle), 0);
  AddChild(m_titleLabel);
  AddResizeGrip(UIPanel::kBottom);
  m_tabCtrl = new UITabCtrl;
  m_tabCtrl->Create(20, 82);
  m_tabCtrl->Move(0, 17);
  m_tabCtrl->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
  AddChild(m_tabCtrl);
  AddScrollBar(14, h - 38);
  m_closeButton = loginui::AddButton(this, kStoreCloseId, "btn_close", w - 61, h - 24);
  m_countText.clear();
  // The row count and the column count have to be set before the first refresh, which updates the
  // scroll bar.
  m_visibleRows = (h - 38) / 32;
  m_columns = 1;
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

bool UIItemStoreWnd::IsInCategory(const ItemInfo& item) const {
  return itemgrid::ItemTabOfType(item.m_itemType) == m_curTab;
}

void UIItemStoreWnd::Refresh() {
  m_itemList.clear();
  // Index 0 marks an entry that holds no item, and such entries are left out whatever their type.
  for (const ItemInfo& item : g_session.m_storageList)
    if (item.m_itemIndex != 0 && IsInCategory(item)) m_itemList.push_back(item);
  Invalidate();
  UpdateScrollBar();
}

void UIItemStoreWnd::ResizeStore(int w, int h) {
  const itemgrid::Size s = storeview::SnapStoreSize(w, h);
  // Compares snapped sizes, so small grip movements cause no new layout. The row count is taken
  // from m_h after Resize, and the scroll bar is updated last because it follows that count.
  if (s.w != m_w || s.h != m_h) {
    Resize(s.w, s.h);
    m_columns = 1;
    m_visibleRows = (m_h - 38) / 32;
    PlaceGripAndBar(14, m_h - 38);
    if (m_closeButton) m_closeButton->Move(m_w - 61, m_h - 24);
    UpdateScrollBar();
  }
  windowMgr.UpdateSnapRect(this);
}

void UIItemStoreWnd::OnDraw() {
  DrawTitleBar();
  if (m_h == itemgrid::kTitleHeight) return;
  DrawSideFrames(m_h - 38);
  DrawBackground(m_h - 38);
  DrawButtonBar(true);
  const int rows = (m_h - 38) / 32;
  // Slots are drawn for every row that fits, filled or not; the loop below stops at the end of the
  // list.
  for (int r = 0; r < rows; ++r) DrawItemSlot(40, 17 + 32 * r);
  DrawBox(72, 17, 32 * ((m_w - 40) / 32) - 32, 32 * rows, loginui::ChipColor(2, 2));
  for (int p = 0; p < m_visibleRows * m_columns; ++p) {
    const int at = itemgrid::ListPositionOfShown(m_itemList, m_firstRow, m_columns, p);
    if (at < 0) break;
    const ItemInfo& item = m_itemList[size_t(at)];
    // Shown positions run left to right, then down. With the single column set here, c stays 0 and
    // r equals p.
    const int c = p % m_columns, r = p / m_columns;
    DrawItemIcon(44 + 32 * c, 21 + 32 * r, item, 0, 0);
    DrawItemTextLine(80 + 32 * c, 29 + 32 * r, 180, item, 0, 12);
  }
  TextOutA(16, m_h - 20, m_countText.c_str(), 0, 0, 12, 0);
}

// Only the icon column counts as a hit, so a press or hover over the name finds nothing. Callers
// tell an empty result by m_itemIndex being 0.
ItemInfo UIItemStoreWnd::GetItemAt(int x, int y) const {
  const int p = storeview::ShownPositionAt(x, y, m_visibleRows);
  const int at = itemgrid::ListPositionOfShown(m_itemList, m_firstRow, m_columns, p);
  return at >= 0 ? m_itemList[size_t(at)] : ItemInfo();
}

void UIItemStoreWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  // Sends the index and the whole stack's count; how much of it moves is settled where it is
  // dropped.
  if (item.m_itemIndex != 0) itemdrag::Send(MM_DRAG_STORAGE_ITEM, item.m_itemIndex, item.m_num);
}

void UIItemStoreWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  char name[ItemInfo::kNameBufferSize];
  // Rounds the pointer to its cell so the balloon stays still while the pointer moves within one
  // icon. At y = 60 the row is 1 and the balloon lies at 33, 16 pixels above the row's top edge at
  // 49.
  uictl::ShowBalloon(this, (x - 40) / 32 * 32 + 40, (y - 17) / 32 * 32 + 1, item.GetFullName(name),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&item)));
}

void UIItemStoreWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  itemgrid::ShowItemInfo(this, item);
}

void UIItemStoreWnd::DragAndDrop(int, int, const DragInfo* drag) {
  const int32_t kind = itemdrag::Kind();
  // A matching index is not enough: the inventory must still hold that item, otherwise a leftover
  // m_arrowIndex would block an ordinary stack.
  const bool ammunition = drag && kind == DRAG_INVENTORY && drag->index == g_session.m_arrowIndex &&
                          g_session.HasInventoryItem(drag->index);
  // A missing record is passed in as if the exchange were open, which makes the rule cancel, so
  // the cases below run with a valid drag.
  switch (storeview::StorageDropRule(kind, drag ? drag->count : 0,
                                     windowMgr.WindowOf(WID_EXCHANGEWND) != nullptr || !drag,
                                     ammunition)) {
    case storeview::DropRule::kCancel:
      itemdrag::Cancel();
      return;
    case storeview::DropRule::kAtOnce:
      SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
      return;
    case storeview::DropRule::kAmmunitionStack:
      itemdrag::Cancel();
      windowMgr.ErrorMsg(GetMsgStr(kMsgUnequipAmmunition));
      return;
    case storeview::DropRule::kAskCount:
      itemdrag::AskCount(kCountModeStorage);
      return;
  }
}

// Sends a request by the source of the drag and leaves both lists as they are. The drag is
// cancelled last, since index and count are read from its record, and also when there is no
// record.
void UIItemStoreWnd::CarryOutDrop() {
  if (const DragInfo* drag = itemdrag::Record()) {
    if (itemdrag::Kind() == DRAG_INVENTORY)
      itemdrag::Send(MM_MOVE_TO_STORAGE, drag->index, drag->count);
    if (itemdrag::Kind() == DRAG_CART)
      itemdrag::Send(MM_MOVE_CART_TO_STORAGE, drag->index, drag->count);
  }
  itemdrag::Cancel();
}

// Writes through the pointer taken from UM_SETINFO, so that record must outlive the last call.
// Without one the call does nothing.
void UIItemStoreWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

int UIItemStoreWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // The window goes when the server answers the close.
      if (a1 == kStoreCloseId) itemdrag::Send(MM_CLOSE_STORAGE);
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottom) ResizeStore(int(a2), int(a3));
      return 0;
    case UM_TAB_CHANGED:
      // Keeps the tab within the three categories, as IsInCategory compares it directly with the
      // item's tab.
      m_curTab = std::clamp(int32_t(a1), 0, 2);
      Invalidate();
      Refresh();
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETINFO: {
      auto* record = reinterpret_cast<WndInfo*>(a1);
      if (!record) return 0;
      m_wndInfo = record;
      windowMgr.CheckWndInfo(record);
      // Moved before the resize, so UpdateSnapRect at the end of ResizeStore runs with the window
      // already in place.
      Move(record->x, record->y);
      SendMsg(this, UM_PANEL_RESIZE, UIPanel::kBottom, record->w, record->h, 0);
      Invalidate();
      Refresh();
      return 0;
    }
    case UM_ITEMCOUNT:
      CarryOutDrop();
      return 0;
    case UM_SETSTORAGECOUNT: {
      // Large enough for any two ints: at most 11 characters each, the slash and the terminator
      // make 24.
      char text[32];
      std::snprintf(text, sizeof text, "%d/%d", int(a1), int(a2));
      m_countText = text;
      Invalidate();
      return 0;
    }
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
