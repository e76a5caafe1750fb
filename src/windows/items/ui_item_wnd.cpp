// The inventory window.
#include "windows/items/ui_item_wnd.h"

#include <string>

#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_name_text.h"

namespace {

// Shows the inventory as a grid of icons under category tabs and turns clicks and drops into item
// requests. Refresh copies the items of the current tab out of the session; presses, double clicks
// and hovers then look items up in that copy. InventoryDoubleClickAction decides what a double
// click means, and the window sends the matching request. Drops go through UM_ITEMCOUNT to
// CarryOutDrop, directly or after a count question. The window can fold to its title bar, so
// m_orgHeight carries the open height through folding, saving and restoring.
constexpr int32_t kMsgInventoryTitle = 106;
constexpr int32_t kMsgItemCount = 183;
constexpr int32_t kMsgAskOpen = 1226;
constexpr int32_t kItemSelectTakeId = 75;   // to the three-item choice window: an id text
constexpr int32_t kMailRemoveItem = 104;    // to the mail box window: index, count
constexpr int kFoldedHeight = 17;

}  // namespace

// Decides from the item and the manner value alone, without sending anything, so the rules stay
// apart from the requests. Types not listed do nothing.
InventoryUse InventoryDoubleClickAction(const ItemInfo& item, int32_t manner) {
  switch (item.m_itemType) {
    case 0:
    case 1:
    case 2:
      return InventoryUse::kUse;
    case 6:
      return InventoryUse::kUseCard;
    case 10:
    case 16:
    case 17:
      // A nonzero m_wearLocation means the item is already worn, and a second double click then
      // does nothing.
      return item.m_wearLocation == 0 ? InventoryUse::kWearArrow : InventoryUse::kNone;
    case 18:
      // A negative manner value blocks this type entirely, before any question is shown.
      return manner >= 0 ? InventoryUse::kAskThenUse : InventoryUse::kNone;
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: {
      if (!item.m_isIdentified) return InventoryUse::kNone;
      if (item.m_location != 0 && item.m_wearLocation == 0) return InventoryUse::kWear;
      const int32_t id = item.GetItemId();
      // Ids 10001 to 10020 are accepted even when the test above fails, that is with no wear
      // location or when already worn. So 10020 still gives kWear where 10021 gives kNone.
      return id >= 10001 && id <= 10020 ? InventoryUse::kWear : InventoryUse::kNone;
    }
    default:
      return InventoryUse::kNone;
  }
}

void UIItemWnd::OnCreate(int w, int h) {
  AddResizeGrip(UIPanel::kBottomRight);
  m_tabCtrl = new UITabCtrl;
  m_tabCtrl->Create(20, 82);
  m_tabCtrl->Move(0, 17);
  m_tabCtrl->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
  AddChild(m_tabCtrl);
  AddScrollBar(17, h - 38);
  m_baseButton = itemgrid::AddSysButton(this, 134, "base", 3, nullptr);
  m_miniButton = itemgrid::AddSysButton(this, 136, "mini", w - 28, "Ctrl+E");
  m_closeButton = itemgrid::AddSysButton(this, 135, "close", w - 14, "Alt+E");
  // The tab strip and the frames take 40 pixels of the width, so a window 280 wide has 240 / 32 =
  // 7 columns.
  m_columns = (w - 40) / 32;
  m_visibleRows = (h - 38) / 32;
  // Remembers the open height, which Fold needs once m_h has shrunk to the title bar.
  m_orgHeight = h;
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// Repeats the offsets used in OnCreate, so the two places must be changed together. The buttons
// hang on the right edge and would stay behind after a width change.
void UIItemWnd::PlaceTitleButtons() {
  if (m_baseButton) m_baseButton->Move(3, 3);
  if (m_miniButton) m_miniButton->Move(m_w - 28, 3);
  if (m_closeButton) m_closeButton->Move(m_w - 14, 3);
}

void UIItemWnd::OnDraw() {
  DrawTitleBar();
  DrawTitleText(GetMsgStr(kMsgInventoryTitle));
  // Folded, only the title bar and its text are drawn; the sizes below would be negative at this
  // height.
  if (m_h == kFoldedHeight) return;
  // The tab strip covers the left frame above y = 99.
  DrawSideFrames(m_h - 38, 99, m_h > 120 ? m_h - 120 : 0);
  DrawBackground(m_h - 38);
  DrawButtonBar(true);
  DrawSlotGrid((m_w - 40) / 32, (m_h - 38) / 32);
  DrawItems();
}

void UIItemWnd::Refresh() {
  m_itemList.clear();
  // Unlike the storage window, this one filters by tab alone, so every session entry of the tab is
  // kept.
  for (const ItemInfo& item : g_session.m_inventory)
    if (itemgrid::ItemTabOfType(item.m_itemType) == m_curTab) m_itemList.push_back(item);
  Invalidate();
  UpdateScrollBar();
}

void UIItemWnd::Fold() { itemgrid::ToggleFold(this, &m_orgHeight, kFoldedHeight); }

void UIItemWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  // The count sent is the whole stack; the window that receives the drop decides whether to ask
  // for less.
  if (item.m_itemIndex != 0) itemdrag::Send(MM_DRAG_INVENTORY_ITEM, item.m_itemIndex, item.m_num);
}

void UIItemWnd::OnLBtnDblClk(int x, int y) {
  // Covers the same rows of pixels as the title test in OnLBtnDown, so a double click there folds
  // or unfolds and never uses an item.
  if (y < 17) {
    Fold();
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  switch (InventoryDoubleClickAction(item, g_session.m_status4)) {
    case InventoryUse::kUse:
      itemdrag::Send(MM_USE_ITEM, item.m_itemIndex);
      break;
    case InventoryUse::kUseCard:
      // A card is not used up here: the request asks for the list of items it can go into.
      itemdrag::Send(MM_REQ_COMPOSITION_LIST, item.m_itemIndex);
      break;
    case InventoryUse::kWearArrow:
      itemdrag::Send(MM_WEAR_EQUIP_ARROW, item.m_itemIndex, intptr_t(item.m_location));
      break;
    case InventoryUse::kWear:
      itemdrag::Send(MM_WEAR_EQUIP, item.m_itemIndex, intptr_t(item.m_location));
      break;
    case InventoryUse::kAskThenUse: {
      char name[ItemInfo::kNameBufferSize];
      const std::string question = FormatMsgStr(kMsgAskOpen, {item.GetFullName(name)});
      // The request is sent only on a yes. The item is a local copy, so its index stays readable
      // whatever happens to the list while the question is open.
      if (windowMgr.ErrorMsg(question.c_str(), 2) == kBoxAnswerYes)
        itemdrag::Send(MM_USE_ITEM, item.m_itemIndex);
      break;
    }
    case InventoryUse::kNone:
      break;
  }
}

void UIItemWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  itemgrid::ShowItemInfo(this, item);
}

void UIItemWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  char name[ItemInfo::kNameBufferSize];
  const std::string text = FormatMsgStr(kMsgItemCount, {item.GetFullName(name), item.m_num});
  int bx = 0, by = 0;
  CellBalloonPoint(x, y, &bx, &by);
  uictl::ShowBalloon(this, bx, by, text.c_str(),
                     itemname::WindowColorOfArgb(Session::GetItemTextColor(&item)));
}

// Sorts drops by their source. Stacks from storage or cart ask for a count, while equipment and
// mail items go straight on with the count in the record. An open exchange window refuses
// everything.
void UIItemWnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (windowMgr.WindowOf(WID_EXCHANGEWND) || !drag) {
    itemdrag::Cancel();
    return;
  }
  switch (itemdrag::Kind()) {
    case DRAG_STORAGE:
    case DRAG_CART:
      if (drag->count == 1)
        SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
      else
        itemdrag::AskCount(6);
      return;
    case DRAG_EQUIPMENT:
    case DRAG_MAIL:
      SendMsg(this, UM_ITEMCOUNT, 0, 0, 0, 0);
      return;
    case DRAG_ITEMSELECT:
      // The message carries a pointer into the drag record, so it has to be sent before Cancel
      // ends the drag.
      if (UIWindow* choice = windowMgr.WindowOf(WID_ITEMSELECT3WND))
        choice->SendMsg(this, kItemSelectTakeId, reinterpret_cast<intptr_t>(drag->itemIdText.c_str()),
                        0, 0, 0);
      itemdrag::Cancel();
      return;
    default:
      itemdrag::Cancel();
      return;
  }
}

// Equipment is named by its slot, the other sources by index and count. The drag is cancelled in
// all cases, even when the kind is unknown or the record missing, so none stays live.
void UIItemWnd::CarryOutDrop() {
  const DragInfo* drag = itemdrag::Record();
  if (drag) {
    switch (itemdrag::Kind()) {
      case DRAG_EQUIPMENT:
        itemdrag::Send(MM_TAKEOFF_EQUIP, drag->slot);
        break;
      case DRAG_STORAGE:
        itemdrag::Send(MM_MOVE_FROM_STORAGE, drag->index, drag->count);
        break;
      case DRAG_CART:
        itemdrag::Send(MM_MOVE_FROM_CART, drag->index, drag->count);
        break;
      case DRAG_MAIL:
        // The mail window may have closed since the drag began, in which case the drop has no
        // effect.
        if (UIWindow* mail = windowMgr.WindowOf(WID_MAILWRITEWND))
          mail->SendMsg(this, kMailRemoveItem, drag->index, drag->count, 0, 0);
        break;
      default:
        break;
    }
  }
  itemdrag::Cancel();
}

void UIItemWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
  // Saved beside the current height so that a folded window can be recognised later: UM_SETINFO
  // folds again when the two differ.
  m_wndInfo->orgHeight = m_orgHeight;
  m_wndInfo->curTab = m_curTab;
  m_wndInfo->curRadio1 = m_subFilters[0];
  m_wndInfo->curRadio2 = m_subFilters[1];
  m_wndInfo->curRadio3 = m_subFilters[2];
}

int UIItemWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                       intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // After this call the case goes on with the parameter a1 alone and touches no member, so
      // deleting the window here leaves nothing dangling.
      if (a1 == 135) windowMgr.DeleteWindow(WID_ITEMWND);
      if (a1 == 136) Fold();
      return 0;
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottomRight && ResizeGrid(int(a2), int(a3))) {
        Invalidate();
        PlaceTitleButtons();
      }
      // Any size set through this message counts as the open height, even when the grid did not
      // change.
      m_orgHeight = m_h;
      windowMgr.UpdateSnapRect(this);
      return 0;
    case UM_TAB_CHANGED:
      m_curTab = std::clamp(int32_t(a1), 0, 2);
      Invalidate();
      Refresh();
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETINFO: {
      auto* info = reinterpret_cast<ItemWndInfo*>(a1);
      if (!info) return 0;
      m_wndInfo = info;
      windowMgr.CheckWndInfo(info);
      // The steps below send messages and resize the window, so they work from a copy that nothing
      // written back to the record can alter.
      const ItemWndInfo record = *info;
      // Restores the open height first, so the grid is laid out in full and m_orgHeight is right
      // before Fold runs. A record with h 17 and orgHeight 280 is opened at about 280, then
      // folded.
      SendMsg(this, UM_PANEL_RESIZE, UIPanel::kBottomRight, record.w, record.orgHeight, 0);
      m_curTab = std::clamp(record.curTab, 0, 2);
      m_subFilters[0] = 3, m_subFilters[1] = 3, m_subFilters[2] = 4;
      // The tab was set from the record and not by a click, so the control has to be told which
      // one to show.
      if (m_tabCtrl) m_tabCtrl->SendMsg(this, UM_SETSTATE, m_curTab, 0, 0, 0);
      Invalidate();
      Refresh();
      if (record.h != record.orgHeight) Fold();
      Move(record.x, record.y);
      return 0;
    }
    case UM_ITEMCOUNT:
      CarryOutDrop();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
