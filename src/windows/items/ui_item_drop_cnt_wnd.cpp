// The item count window and its table of destination modes.
#include "windows/items/ui_item_drop_cnt_wnd.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"

namespace dropcount {

namespace {

// Asks how many of a dragged item to move and hands the count to the window that is to receive it.
// UM_SETCOUNTMODE picks a row of kModes, which names where the available count comes from, how the
// typed one is limited and who is told. On OK the text passes through ReadCount, Available and
// Decide, and the result is written into the shared drag record before the target is notified. The
// drag is then cancelled and the window hidden, whether or not a count was accepted.
constexpr int32_t kChatFocusInput = 54;  // the chat window's message: focus its input line
// Decide reads the cap only for kNoLimit rows; the cap of 0 in the other rows does not mean that
// nothing may be moved.
constexpr int32_t kPurchaseCap = 10000;

using S = Source;
// mode, source, a count below 1 is one, cap, target window, UM_ITEMCOUNT argument
constexpr ModeRow kModes[] = {
    {0, S::kDragCount, false, 0, -1, 0},
    {1, S::kNoLimit, false, kPurchaseCap, WID_ITEMPURCHASEWND, 0},
    {2, S::kStoreByIndex, false, 0, WID_ITEMSELLWND, 0},
    {3, S::kPurchaseByName, false, 0, WID_ITEMSHOPWND, 0},
    {4, S::kSellByIndex, false, 0, WID_ITEMSHOPWND, 1},
    {5, S::kInventory, false, 0, WID_EXCHANGEWND, 0},
    {6, S::kStorageCartMail, false, 0, WID_ITEMWND, 0},
    {7, S::kInventoryCart, true, 0, WID_ITEMSTOREWND, 0},
    {8, S::kInventoryStorage, true, 0, WID_MERCHANTITEMWND, 0},
    {9, S::kMirror, true, 0, WID_MERCHANTSHOPMAKEWND, 0},
    {10, S::kSale, true, 0, WID_MERCHANTMIRRORITEMWND, 0},
    {11, S::kVendingByIndex, true, 0, WID_MERCHANTITEMSHOPWND, 0},
    {12, S::kNoLimit, false, kPurchaseCap, WID_MERCHANTITEMPURCHASEWND, 0},
    {13, S::kInventory, false, 0, WID_MAILWRITEWND, 0},
};

// A missing item gives -1, while a present one with count 0 gives 0. Decide refuses both.
int64_t InventoryCount(int32_t index) {
  return g_session.HasInventoryItem(index) ? g_session.GetInventoryItem(index).m_num : -1;
}

// A count of 0 (or a missing item) refuses.
int64_t Held(int64_t count) { return count > 0 ? count : -1; }

}  // namespace

// The pointer leads into the constant table and stays valid. An unknown mode gives null, and OnOk
// then closes without sending anything.
const ModeRow* FindMode(int32_t mode) {
  for (const ModeRow& row : kModes)
    if (row.mode == mode) return &row;
  return nullptr;
}

// No value means that nothing is sent. With 5 available, typing 8 gives 5 for most sources but is
// refused for kDragCount; typing 0 gives 1 where belowOneIsOne is set and is refused elsewhere.
std::optional<int32_t> Decide(const ModeRow& row, int64_t available, int64_t n) {
  if (n < 1) {
    if (!row.belowOneIsOne) return std::nullopt;
    n = 1;
  }
  // This has to come before the availability test, because Available returns 0 for kNoLimit and
  // every purchase would be refused.
  if (row.source == Source::kNoLimit) return int32_t(std::min<int64_t>(n, row.cap));
  if (available < 1) return std::nullopt;
  if (row.source == Source::kDragCount) {
    if (n > available) return std::nullopt;
    return int32_t(n);
  }
  return int32_t(std::min(n, available));
}

// A result below 1 makes Decide refuse, except for kNoLimit. Where a source depends on the drag's
// kind, a kind it does not list gives -1, so an index is never looked up in the wrong container.
int64_t Available(const ModeRow& row, int32_t kind, const DragInfo& drag) {
  switch (row.source) {
    case Source::kDragCount:
      return drag.count;
    case Source::kNoLimit:
      return 0;
    case Source::kStoreByIndex:
      return Held(g_session.GetStoreItemNum(drag.index));
    case Source::kPurchaseByName:
      return Held(g_session.GetPurchaseItemNum(drag.itemIdText));
    case Source::kSellByIndex:
      return Held(g_session.GetSellItemNum(drag.index));
    case Source::kInventory:
      return InventoryCount(drag.index);
    case Source::kStorageCartMail:
      if (kind == DRAG_STORAGE) return Held(g_session.GetStorageItemNum(drag.index));
      if (kind == DRAG_CART) return Held(g_session.GetCartItemNum(drag.index));
      if (kind == DRAG_MAIL) return Held(drag.count);
      return -1;
    case Source::kInventoryCart:
      if (kind == DRAG_INVENTORY) return Held(InventoryCount(drag.index));
      if (kind == DRAG_CART) return Held(g_session.GetCartItemNum(drag.index));
      return -1;
    case Source::kInventoryStorage:
      if (kind == DRAG_INVENTORY) return Held(InventoryCount(drag.index));
      if (kind == DRAG_STORAGE) return Held(g_session.GetStorageItemNum(drag.index));
      return -1;
    case Source::kMirror:
      return kind == DRAG_MIRROR ? Held(g_session.GetShopMirrorItemNum(drag.index)) : -1;
    case Source::kSale:
      return kind == DRAG_SALE ? Held(g_session.GetShopSaleItemNum(drag.index)) : -1;
    case Source::kVendingByIndex:
      return kind == DRAG_VENDING_PURCHASE
                 ? Held(g_session.GetVendingPurchaseItemNumByIndex(drag.index))
                 : -1;
  }
  return -1;
}

// Reads leading spaces, one sign and then digits up to the first other character: " -12x" gives
// -12, and "abc" or null gives 0.
int64_t ReadCount(const char* text) {
  constexpr int64_t kMost = 1000000000;
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int64_t value = 0;
  // Capping after each digit keeps the next step at 10,000,000,009 or less, so even a very long
  // text cannot overflow 64 bits.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) value = std::min(value * 10 + (*p - '0'), kMost);
  return negative ? -value : value;
}

}  // namespace dropcount

void UIItemDropCntWnd::OnCreate(int w, int h) {
  m_countEdit = new UIEditCtrl;
  m_countEdit->Create(80, 16);
  m_countEdit->Move(15, 22);
  m_countEdit->m_limit = 6;
  m_countEdit->SetTextColor(232, 232, 232);
  AddChild(m_countEdit);
  m_itemLabel = new UIStaticText;
  m_itemLabel->Create(w - 30, 15);
  m_itemLabel->Move(15, 6);
  AddChild(m_itemLabel);
  loginui::AddButton(this, ID_OK, "btn_ok", w - 55, h - 32);
  m_defPushId = ID_OK;
  // Mode 0 is the row without a target window, so it applies until UM_SETCOUNTMODE selects
  // another.
  m_state = 0;
  const DragInfo* drag = itemdrag::Record();
  char text[16];
  std::snprintf(text, sizeof text, "%d", drag ? drag->count : 0);
  m_countEdit->SetText(text);
  RefreshLabel();
}

void UIItemDropCntWnd::RefreshLabel() {
  if (!m_itemLabel) return;
  GameMode* mode = itemdrag::Mode();
  const char* id = mode ? mode->GetDraggedItemName() : nullptr;
  if (!id) {
    m_itemLabel->SetText("", 0);
    return;
  }
  // The name is composed from a temporary item holding only the dragged id and its identified
  // flag. The mode cannot be null here, since id would then be null too.
  ItemInfo item;
  item.m_itemName = id;
  item.m_isIdentified = mode->m_dragInfo.identified;
  char name[ItemInfo::kNameBufferSize];
  m_itemLabel->SetText(item.GetFullName(name), 0);
}

// Showing refills the field and label from the current drag, since the window may still hold those
// of an earlier one.
void UIItemDropCntWnd::SetShow(int flag) {
  m_show = flag;
  if (flag) {
    const DragInfo* drag = itemdrag::Record();
    char text[16];
    std::snprintf(text, sizeof text, "%d", drag ? drag->count : 0);
    if (m_countEdit) {
      m_countEdit->SetText(text);
      windowMgr.SetFocus(m_countEdit);
      m_countEdit->SelectAll();
    }
    RefreshLabel();
    Invalidate();
    windowMgr.UpdateSnapRect(this);
    return;
  }
  // Focus goes to the chat only if the count field held it, so hiding the window does not take it
  // from another control.
  if (m_countEdit && m_countEdit->HasFocus())
    if (UIWindow* chat = windowMgr.WindowOf(WID_CHATWND)) chat->SendMsg(this, dropcount::kChatFocusInput, 0, 0, 0, 0);
  windowMgr.RemoveSnapRect(this);
}

void UIItemDropCntWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

void UIItemDropCntWnd::OnOk() {
  const char* text = m_countEdit ? m_countEdit->GetText() : "";
  const dropcount::ModeRow* row = dropcount::FindMode(m_state);
  DragInfo* drag = itemdrag::Record();
  // An empty text, an unknown mode or a missing drag record sends nothing, but the drag is still
  // ended below.
  if (text[0] != '\0' && row && drag) {
    const int64_t available = dropcount::Available(*row, itemdrag::Kind(), *drag);
    const std::optional<int32_t> count = dropcount::Decide(*row, available, dropcount::ReadCount(text));
    if (count) {
      // Stored before the message goes out, because UM_ITEMCOUNT carries only the row's argument
      // and a target such as the exchange window reads the count from this record.
      drag->count = *count;
      if (row->target < 0) {
        itemdrag::Send(MM_DROP_DRAGGED_COUNT, *count);
      } else if (UIWindow* target = windowMgr.WindowOf(row->target)) {
        // The argument lets one window tell two modes apart: the item shop window gets 0 for mode
        // 3 and 1 for mode 4.
        target->SendMsg(this, UM_ITEMCOUNT, row->argument, 0, 0, 0);
      }
    }
  }
  // This has to follow the delivery, since the target still needs the drag record while it handles
  // the message.
  itemdrag::Cancel();
  windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0);
}

int UIItemDropCntWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  switch (message) {
    case UM_SETCOUNTMODE:
      m_state = int32_t(a1);
      return 0;
    case UM_COMMAND:
      if (a1 == ID_OK) OnOk();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
