// The item choice dialogs.
#include "windows/items/ui_item_select_wnd.h"

#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

// Lets the player answer the server's offers to repair, refine or make an item, and collects the
// materials for making. Offers arrive one by one through UM_ADDCHOICE and are stored in vectors
// that run parallel to the list's rows, so the selected row finds the data to send back. Repair
// and refine are answered straight from the list, while a chosen product opens the material
// dialog, which sends the make request itself. A material placed in a slot has left the session's
// inventory, so each way of closing that dialog must either send the slots off or put their items
// back.
constexpr int32_t kMsgRepairTitle = 812, kMsgRefineTitle = 910, kMsgMakeTitle = 425;
constexpr int32_t kMsgMakeSuffix = 426, kMsgMaterialsSuffix = 427;
// With the width of 30 and both ends counted, the slots cover x 4 to 34, 36 to 66 and 68 to 98; x
// 35 and 67 hit none.
constexpr int kSlotXs[3] = {4, 36, 68};
constexpr int kSlotWidth = 30;

void AddChoiceButtons(UIFrameWnd* w) {
  loginui::AddButton(w, ID_OK, "btn_ok", w->m_w - 91, w->m_h - 24);
  loginui::AddButton(w, ID_CANCEL, "btn_cancel", w->m_w - 46, w->m_h - 24);
  w->m_defPushId = ID_OK;
}

// The button bar's height, from its picture (the slots sit above it).
int ButtonBarHeight() {
  const CBitmapRes* mid = itemgrid::BasicBitmap("btnbar_mid2.bmp");
  return mid ? mid->m_height : 21;
}

void RefreshInventory() {
  // The session's inventory is already changed when this is called; a closed inventory window just
  // needs no redraw.
  if (UIWindow* w = windowMgr.WindowOf(WID_ITEMWND)) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

}  // namespace

namespace itemselect {

bool TakesNoMaterials(int32_t productId) { return productId >= 994 && productId <= 1000; }

bool AcceptsMaterial(int32_t itemId, const std::array<ItemInfo, 3>& slots) {
  const bool elemental = itemId >= 994 && itemId <= 997;
  if (!elemental && itemId != 1000) return false;
  if (!elemental) return true;
  // Only one of 994 to 997 may be in the slots, while 1000 may repeat: with 995 placed, 996 is
  // refused and 1000 still fits.
  for (const ItemInfo& slot : slots)
    if (slot.m_itemIndex != 0 && slot.IsId994To997()) return false;
  return true;
}

void DrawChoiceFrame(UIWindow* w) {
  const int width = w->m_w, height = w->m_h;
  w->DrawBox(0, 17, width, height - 17, loginui::ChipColor(14, 6));
  // Drawn over the first box and one pixel narrower on each side, which leaves that box visible as
  // the side border.
  w->DrawBox(1, 17, width - 2, height - 17, loginui::ChipColor(2, 2));
  itemgrid::DrawTitleTiles(w);
  const uint32_t side = loginui::ChipColor(20, 6);
  // Starts at 17 and is height - 38 long, so it ends 21 pixels above the bottom, where the button
  // bar begins at its default height.
  w->DrawBox(0, 17, 1, height - 38, side);
  w->DrawBox(width - 1, 17, 1, height - 38, side);
  itemgrid::DrawButtonBarTiles(w, true, true);
}

}  // namespace itemselect

// ---- the list dialogs ----

void UIItemSelectWnd::OnCreate(int w, int h) {
  m_list = new UIListBox;
  m_list->m_bgR = m_list->m_bgG = m_list->m_bgB = 240;
  m_list->Create(12, 22, w - 24, h - 55, 0);
  m_list->SetId(ID_OK);  // choosing a row acts as OK
  AddChild(m_list);
  AddChoiceButtons(this);
}

void UIItemSelectWnd::OnDraw() {
  itemselect::DrawChoiceFrame(this);
  const int32_t title = m_windowId == WID_ITEMSELECTWND107   ? kMsgRepairTitle
                        : m_windowId == WID_ITEMSELECTWND111 ? kMsgRefineTitle
                                                             : kMsgMakeTitle;
  TextOutWithShadow(16, 2, GetMsgStr(title), 0, 0, 0xFFFFFF, 0, 12);
}

// Repair and refine are declined with -1, making with product 0 and three empty slots. The request
// gets a pointer to the local array, which lives until Send returns.
void UIItemSelectWnd::Decline() {
  if (m_windowId == WID_ITEMSELECTWND107) {
    itemdrag::Send(MM_REQ_REPAIR_ITEM, -1);
  } else if (m_windowId == WID_ITEMSELECTWND111) {
    itemdrag::Send(MM_REQ_WEAPON_REFINE, -1);
  } else {
    const std::array<ItemInfo, 3> none{};
    itemdrag::Send(MM_REQ_MAKE_ITEM, 0, reinterpret_cast<intptr_t>(none.data()));
  }
}

void UIItemSelectWnd::Ok() {
  // With no rows, OK declines a repair or refine just as cancel does. The make list differs:
  // cancel still sends its decline.
  if (m_itemIds.empty()) {
    // An empty make list closes without an answer.
    if (m_windowId != WID_ITEMSELECTWND) Decline();
    windowMgr.DeleteWindow(m_windowId);
    return;
  }
  const int row = m_list->m_curItem;
  // Without a valid selection the dialog stays open and nothing is sent.
  if (row < 0 || row >= int(m_itemIds.size())) return;
  if (m_windowId == WID_ITEMSELECTWND107) {
    // The record is found by its key, the first match winning, and sent as a pointer into
    // m_records, so the window may only be deleted afterwards.
    const int32_t key = m_keys[size_t(row)];
    size_t match = 0;
    while (match < m_records.size() && ReadU16(m_records[match].data()) != key) ++match;
    if (match < m_records.size())
      itemdrag::Send(MM_REQ_REPAIR_ITEM, reinterpret_cast<intptr_t>(m_records[match].data()));
  } else if (m_windowId == WID_ITEMSELECTWND111) {
    itemdrag::Send(MM_REQ_WEAPON_REFINE, m_values[size_t(row)]);
  } else {
    // The material dialog takes this one's place on the screen. No request is sent here; that
    // dialog sends it.
    const int x = m_x, y = m_y;
    const int32_t product = m_itemIds[size_t(row)];
    if (UIWindow* materials = windowMgr.MakeWindow(WID_ITEMSELECT3WND)) {
      materials->SendMsg(this, UM_SETPRODUCT, product, 0, 0, 0);
      materials->Move(x, y);
    }
  }
  // Kept as the last step, since no member may be used once the window is deleted.
  windowMgr.DeleteWindow(m_windowId);
}

int UIItemSelectWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                             intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_ADDCHOICE: {
      int32_t itemId = int32_t(a1);
      if (m_windowId == WID_ITEMSELECTWND107) {
        // For repair a1 is a pointer, so null is turned away before the copy.
        if (!a1) return 0;
        itemselect::RepairRecord record{};
        // Copied by value, so the sender's buffer need not outlive this message.
        std::memcpy(record.data(), reinterpret_cast<const void*>(a1), record.size());
        m_records.push_back(record);
        m_keys.push_back(ReadU16(record.data()));
        // The key is in bytes 0 and 1 of the record, the item id in bytes 2 and 3.
        itemId = ReadU16(record.data() + 2);
      } else if (m_windowId == WID_ITEMSELECTWND111) {
        m_values.push_back(int32_t(a2));
      }
      // One id is stored for each row added to the list, and m_keys, m_records or m_values grow in
      // the same step. Adding to one without the others would make Ok send the wrong entry.
      m_itemIds.push_back(itemId);
      ItemInfo item;
      item.SetItemName(itemId);
      item.m_isIdentified = 1;
      char name[ItemInfo::kNameBufferSize];
      m_list->AddItem(item.GetFullName(name));
      Invalidate();
      return 0;
    }
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      return m_list->SendMsg(this, message, a1, a2, a3, a4);
    case UM_COMMAND:
      if (a1 == ID_OK) {
        Ok();
      } else if (a1 == ID_CANCEL) {
        Decline();
        windowMgr.DeleteWindow(m_windowId);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- the material dialog ----

UIItemSelect3Wnd::~UIItemSelect3Wnd() {
  // OK and cancel empty m_slots before deleting the window, so an item sent off or already
  // returned is not added to the inventory a second time.
  bool returned = false;
  for (ItemInfo& slot : m_slots) {
    if (slot.m_itemIndex == 0) continue;
    g_session.AddInventoryItem(slot);
    slot = ItemInfo();
    returned = true;
  }
  if (returned) RefreshInventory();
}

void UIItemSelect3Wnd::OnCreate(int, int) { AddChoiceButtons(this); }

void UIItemSelect3Wnd::OnDraw() {
  itemselect::DrawChoiceFrame(this);
  const int bar = ButtonBarHeight();
  if (!itemselect::TakesNoMaterials(m_productId)) {
    for (int i = 0; i < 3; ++i) {
      DrawItemSlot(kSlotXs[i], m_h - bar - 32);
      if (m_slots[size_t(i)].m_itemIndex != 0)
        DrawItemBitmap(kSlotXs[i] + 4, m_h - bar - 28, m_slots[size_t(i)], 0);
    }
  }
  ItemInfo product;
  product.SetItemName(m_productId);
  product.m_isIdentified = 1;
  // The returned width places the suffix right behind the name: a name 80 wide puts it at x 96.
  const int w1 = DrawItemText(16, 2, product, 0, false);
  TextOutWithShadow(16 + w1, 2, GetMsgStr(kMsgMakeSuffix), 0, 0, 0xFFFFFF, 0, 12);
  const int w2 = DrawItemText(16, 22, product, 0, false);
  TextOutWithShadow(16 + w2, 22, GetMsgStr(kMsgMaterialsSuffix), 0, 0, 0xFFFFFF, 0, 12);
  int y = 42;
  for (const char* line : product.GetDescription()) {
    TextOutA(16, y, line, 0, 0, 12, 0);
    y += 20;
  }
}

int UIItemSelect3Wnd::GetSlotAt(int x, int y) const {
  if (itemselect::TakesNoMaterials(m_productId)) return -1;
  // Both bounds are excluded: at a height of 200 the slots answer to y 145 to 167. They are fixed
  // offsets, whereas OnDraw places the slots by ButtonBarHeight(), so a change to one needs the
  // other checked.
  if (y <= m_h - 56 || y >= m_h - 32) return -1;
  for (int i = 0; i < 3; ++i)
    if (x >= kSlotXs[i] && x <= kSlotXs[i] + kSlotWidth) return i;
  return -1;
}

ItemInfo UIItemSelect3Wnd::GetSlotItemAt(int x, int y) const {
  const int slot = GetSlotAt(x, y);
  return slot < 0 ? ItemInfo() : m_slots[size_t(slot)];
}

void UIItemSelect3Wnd::OnLBtnDown(int x, int y) {
  const ItemInfo item = GetSlotItemAt(x, y);
  if (item.m_itemIndex != 0) {
    // Only the id text is sent and the slot keeps its item; it is emptied when UM_MATERIAL_DROPPED
    // arrives.
    itemdrag::Send(MM_DRAG_ITEM_BY_ID, reinterpret_cast<intptr_t>(item.m_itemName.c_str()));
    return;
  }
  UIFrameWnd::OnLBtnDown(x, y);
}

void UIItemSelect3Wnd::DragAndDrop(int, int, const DragInfo* drag) {
  if (itemselect::TakesNoMaterials(m_productId)) return;
  if (drag && itemdrag::Kind() == DRAG_INVENTORY) {
    for (ItemInfo& slot : m_slots) {
      if (slot.m_itemIndex != 0) continue;
      ItemInfo item = g_session.GetInventoryItem(drag->index);
      if (item.m_itemIndex != 0 && itemselect::AcceptsMaterial(item.GetItemId(), m_slots)) {
        // One piece goes into the slot and one is taken from the inventory, so the total held
        // stays the same. The rest of the stack remains there.
        item.m_num = 1;
        slot = item;
        g_session.DecItem(drag->index, 1);
        RefreshInventory();
        Invalidate();
      }
      // Only the first empty slot is tried, as a refusal depends on what all slots hold, not on
      // the position. With three full slots nothing changes.
      break;
    }
  }
  itemdrag::Cancel();
}

void UIItemSelect3Wnd::ReturnMaterials() {
  for (ItemInfo& slot : m_slots) {
    if (slot.m_itemIndex == 0) continue;
    g_session.AddInventoryItem(slot);
    slot = ItemInfo();
  }
  RefreshInventory();
}

int UIItemSelect3Wnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_SETPRODUCT:
      m_productId = int32_t(a1);
      Invalidate();
      return 0;
    case UM_MATERIAL_DROPPED: {
      const char* idText = reinterpret_cast<const char*>(a1);
      if (!idText) return 0;
      // The message names an item id, not a slot, so the search runs from the last slot. With
      // 1000, 1000, 995 placed, dropping a 1000 empties the middle slot, which the next material
      // then fills.
      for (int i = 2; i >= 0; --i) {
        ItemInfo& slot = m_slots[size_t(i)];
        if (slot.m_itemIndex == 0 || slot.m_itemName != idText) continue;
        g_session.AddInventoryItem(slot);
        slot = ItemInfo();
        RefreshInventory();
        break;
      }
      Invalidate();
      return 0;
    }
    case UM_COMMAND:
      if (a1 == ID_OK) {
        itemdrag::Send(MM_REQ_MAKE_ITEM, m_productId, reinterpret_cast<intptr_t>(m_slots.data()));
        // Sent with the request: the server takes them.
        m_slots = {};
        windowMgr.DeleteWindow(WID_ITEMSELECT3WND);
      } else if (a1 == ID_CANCEL) {
        // Product 0 is the decline. The slots are still filled when it is sent, and
        // ReturnMaterials then gives the items back.
        itemdrag::Send(MM_REQ_MAKE_ITEM, 0, reinterpret_cast<intptr_t>(m_slots.data()));
        ReturnMaterials();
        windowMgr.DeleteWindow(WID_ITEMSELECT3WND);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
