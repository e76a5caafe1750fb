// The item parameter change display.
#include "windows/items/ui_item_param_change_display_wnd.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"

namespace {

constexpr int32_t kMsgAttack = 269, kMsgDefence = 270;
constexpr uint32_t kArrowUp = 0x0000FF, kArrowSame = 0x505050, kArrowDown = 0xFF0000;
constexpr int kParamWidth = 280, kParamHeight = 34;

// Lets ItemInfo do the conversion, so the text gives the same id as an item record carrying that
// name.
int32_t IdOfText(const std::string& idText) {
  ItemInfo item;
  item.m_itemName = idText;
  return item.GetItemId();
}

}  // namespace

namespace paramchange {

// Only an entry with exactly two parameters counts, as attack then defence; any other number gives
// 0 and 0.
Values ValuesOf(const ItemDbEntry& entry) {
  if (entry.m_params.size() != 2) return {};
  return {entry.m_params[0], entry.m_params[1]};
}

Values SumEquipped(const Worn& worn, const EntryOf& entryOf) {
  Values total;
  int32_t mask = 0;
  for (const ItemInfo& item : worn) {
    // Empty slots and stacks of more than one add nothing.
    if (item.m_itemIndex == 0 || item.m_num != 1) continue;
    const ItemDbEntry& entry = entryOf(item.GetItemId());
    // An item whose location mask overlaps those already counted adds nothing: one item over
    // several slots counts once.
    const bool overlaps = (entry.m_equipLocation & mask) != 0;
    // Merged before the overlap test is acted on, so a skipped item still claims its other
    // locations. With 2 counted, an item of 34 (2 + 32) is skipped, and a later one of 32 is
    // skipped as well. The slot order therefore matters.
    mask |= entry.m_equipLocation;
    if (overlaps) continue;
    const Values v = ValuesOf(entry);
    total.attack += v.attack;
    total.defence += v.defence;
  }
  return total;
}

// Compares the mask with where each item is worn (m_location), not with where its entry allows it.
// The lowest matching slot wins, so at most one item is taken as replaced; a mask of 0 matches
// nothing.
int FindReplaced(const Worn& worn, int32_t mask) {
  // With all bits set, -1 would otherwise match the first worn item that has a location.
  if (mask == -1) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    const ItemInfo& item = worn[size_t(slot)];
    if (item.m_itemIndex != 0 && item.m_num == 1 && (int32_t(item.m_location) & mask) != 0)
      return slot;
  }
  return -1;
}

Worn SessionEquipment() {
  Worn worn;
  for (int slot = 0; slot < kSlots; ++slot) worn[size_t(slot)] = g_session.GetEquipItem(slot);
  return worn;
}

}  // namespace paramchange

void UIItemParamChangeDisplayWnd::OnCreate(int, int) {
  SendMsg(this, UM_PARAMCHANGE_REFRESH, 0, 0, 0, 0);
}

// Writes into the record received with UM_SETINFO, which therefore has to outlive this window's
// use of it.
void UIItemParamChangeDisplayWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

void UIItemParamChangeDisplayWnd::Recompute() {
  const paramchange::Worn worn = paramchange::SessionEquipment();
  // The written return type matters: without it the lambda would return a copy of the entry
  // instead of a reference to it.
  const paramchange::EntryOf entryOf = [](int32_t id) -> const ItemDbEntry& {
    return GetItemDbEntry(id);
  };
  const paramchange::Values equipped = paramchange::SumEquipped(worn, entryOf);
  m_equipAttack = equipped.attack;
  m_equipDefence = equipped.defence;
  const int32_t mask = GetItemDbEntry(IdOfText(m_itemIdText)).m_equipLocation;
  // Cleared first so that an item that replaces nothing does not keep the values of the previous
  // comparison.
  m_replacedAttack = m_replacedDefence = 0;
  const int slot = paramchange::FindReplaced(worn, mask);
  if (slot >= 0) {
    const paramchange::Values replaced =
        paramchange::ValuesOf(GetItemDbEntry(worn[size_t(slot)].GetItemId()));
    m_replacedAttack = replaced.attack;
    m_replacedDefence = replaced.defence;
  }
  // Worn total plus the new item minus the one it replaces: 50 worn, 30 new and 20 replaced give
  // 60.
  m_newAttack = m_equipAttack + m_itemAttack - m_replacedAttack;
  m_newDefence = m_equipDefence + m_itemDefence - m_replacedDefence;
  Invalidate();
}

void UIItemParamChangeDisplayWnd::DrawArrow(int left, int32_t now, int32_t then) {
  if (now < then) {
    DrawTriangle(left + 4, 11, left, 19, left + 8, 19, kArrowUp);
  } else if (now == then) {
    // Two triangles sharing a diagonal make a flat bar 8 wide and 4 high, the sign for no change.
    DrawTriangle(left, 13, left + 8, 13, left, 17, kArrowSame);
    DrawTriangle(left + 8, 13, left, 17, left + 8, 17, kArrowSame);
  } else {
    DrawTriangle(left, 11, left + 8, 11, left + 4, 19, kArrowDown);
  }
}

void UIItemParamChangeDisplayWnd::OnDraw() {
  DrawSysBox(0, 0, 0, 0);
  const auto number = [this](int x, int32_t value) {
    // Enough for every 32-bit value: the longest has 11 characters, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    TextOutA(x, 10, text, 0, 0, 12, 0);
  };
  TextOutA(20, 10, GetMsgStr(kMsgAttack), 0, 0, 12, 0);
  number(70, m_equipAttack);
  DrawArrow(90, m_equipAttack, m_newAttack);
  number(110, m_newAttack);
  // The defence half repeats the attack layout 132 pixels further right; move both together.
  TextOutA(152, 10, GetMsgStr(kMsgDefence), 0, 0, 12, 0);
  number(202, m_equipDefence);
  DrawArrow(222, m_equipDefence, m_newDefence);
  number(242, m_newDefence);
}

int UIItemParamChangeDisplayWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                         intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_SETINFO: {
      m_wndInfo = reinterpret_cast<WndInfo*>(a1);
      // Without a record the window keeps its position, and StoreWndInfo will store nothing.
      if (!m_wndInfo) return 0;
      const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
      // The size is fixed, so a record with another size, or one not valid for this screen, is
      // reset before its position is used.
      if (m_wndInfo->w != kParamWidth || m_wndInfo->h != kParamHeight || !m_wndInfo->IsValid(sw, sh))
        m_wndInfo->SetDefault(280, 246, kParamWidth, kParamHeight);
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    }
    case UM_PARAMCHANGE_REFRESH:
      Recompute();
      return 0;
    case UM_PARAMCHANGE_SETITEM: {
      const char* idText = reinterpret_cast<const char*>(a1);
      // The text is copied, so the sender's buffer is not needed after the call; null clears the
      // item.
      m_itemIdText = idText ? idText : "";
      m_identified = int32_t(a2);
      // An item without values compares as 0 and 0, not as the item before it.
      const paramchange::Values item =
          paramchange::ValuesOf(GetItemDbEntry(IdOfText(m_itemIdText)));
      m_itemAttack = item.attack;
      m_itemDefence = item.defence;
      // Must follow the two assignments above, since Recompute reads the item's values and its id
      // text from the members.
      Recompute();
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
