// The shortcut bar: slots, drops, uses, drags and drawing.
#include "windows/misc/ui_shortcut_wnd.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

constexpr int32_t kBarUmUseShortcut = 41;
constexpr int kBarCloseId = 135;
constexpr int32_t kBarUmShowDetail = 61;
constexpr int32_t kBarUmShowItemInfo = 24;
constexpr uint8_t kKindItem = 0, kKindSkill = 1;
constexpr int kSlotWidth = 29, kSlotLeft = 4, kSlotsWidth = 261;
constexpr uint32_t kBarHoverBox = 0xB4FFB4;
constexpr uint32_t kArrowLocation = 0x8000;
constexpr int32_t kArrowSlot = 15;

// Both ends belong to the range; FindShortcutSkill and the drag message in OnLBtnDown depend on
// the same two tests.
bool IsHomunSkillId(int32_t id) { return id >= 8000 && id <= 8016; }
bool IsMercSkillId(int32_t id) { return id >= 8200 && id <= 8240; }

// A skill the bar can hold and use: valid, learned and with an SP cost.
bool IsBarUsableSkill(const SkillInfo& s) { return s.m_isValid && s.m_level != 0 && s.m_spCost != 0; }

// The item id the decimal name holds; false for any text that is not a whole positive number.
bool ParseBarItemId(const std::string& name, uint32_t* id) {
  // from_chars accepts neither a leading space nor a plus sign, and it reports overflow as an
  // error. "501" gives 501, while "501a" stops before the end and is refused, as are "0" and an
  // empty name.
  uint32_t value = 0;
  const char* first = name.data();
  const char* last = first + name.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || value == 0) return false;
  *id = value;
  return true;
}

// The inventory item the slot's id names, when it is in the inventory with an index.
bool FindBarItem(uint32_t itemId, ItemInfo* item) {
  // The lookup takes a signed id, so a larger value would turn negative in the cast.
  if (itemId == 0 || itemId > uint32_t(INT32_MAX)) return false;
  *item = g_session.GetInventoryItemById(int32_t(itemId));
  // The result is checked against the wanted id and for a non-zero index, because the index is
  // what the use, wear and drag messages carry.
  return item->m_itemIndex != 0 && item->GetItemId() == int32_t(itemId);
}

const char* BarKeyName(int position) {
  static const char* kKeys[9] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
  return position >= 0 && position < 9 ? kKeys[position] : "";
}

}  // namespace

SkillInfo FindShortcutSkill(int32_t skillId) {
  if (IsHomunSkillId(skillId)) return g_session.GetHomunSkill(skillId);
  if (IsMercSkillId(skillId)) return g_session.GetMercSkill(skillId);
  return g_session.GetSkill(skillId);
}

int UIShortCutWnd::HitPosition(int x, int y) {
  // Nine slots of 29 pixels make the 261: x = 4 gives position 0, x = 33 gives 1, x = 264 gives 8,
  // and x = 265 is outside.
  if (y < 0 || y > 23 || x < kSlotLeft || x - kSlotLeft >= kSlotsWidth) return -1;
  return (x - kSlotLeft) / kSlotWidth;
}

bool UIShortCutWnd::IsDroppableItem(int32_t itemType, uint32_t location) {
  // The first group may sit on the bar whatever its location; the second only when it has an equip
  // location. Other types are refused.
  switch (itemType) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 16:
    case 17:
      return true;
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return location != 0;
    default:
      return false;
  }
}

void UIShortCutWnd::OnCreate(int w, int) {
  hud::MakeSysButton(this, kBarCloseId, "close", w - 14, 3, "F12");
  m_slots.fill(ShortcutSlot());
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// The remainder wraps the session's page counter onto three pages, so a counter of 4 shows page 1.
int UIShortCutWnd::CurrentPage() const { return g_session.m_shortcutPage % 3; }

// m_slots is a filtered view of the session's slots. A slot whose item or skill is not at hand is
// blank here but stays in the session, so it shows again on a later refresh once the item or skill
// is back.
void UIShortCutWnd::Refresh() {
  const Session& s = g_session;
  for (int i = 0; i < kSlotCount; ++i) {
    const ShortcutSlot& slot = s.m_shortcutSlots[size_t(i)];
    ShortcutSlot& shown = m_slots[size_t(i)];
    shown = ShortcutSlot();
    if (slot.kind == kKindSkill) {
      const int32_t id = int32_t(slot.id);
      // All three lists are asked, and the first one with a usable record wins; the count, which
      // is the chosen skill level, is carried over.
      for (const SkillInfo& skill : {s.GetSkill(id), s.GetHomunSkill(id), s.GetMercSkill(id)})
        if (skill.m_isValid && skill.m_level != 0 && skill.m_spCost != 0) {
          shown = ShortcutSlot{kKindSkill, slot.id, slot.count};
          break;
        }
    } else if (slot.kind == kKindItem) {
      ItemInfo item;
      if (FindBarItem(slot.id, &item) && item.m_isIdentified)
        shown = ShortcutSlot{kKindItem, slot.id, 0};
    }
  }
  Invalidate();
}

int UIShortCutWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_SETINFO:
      // The pointer is kept, not a copy: StoreWndInfo writes the rectangle back through it, so the
      // record must outlive its use by this window.
      m_wndInfo = reinterpret_cast<ShowWndInfo*>(a1);
      if (!m_wndInfo) return 0;
      windowMgr.CheckWndInfo(m_wndInfo);
      Refresh();
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_COMMAND:
      if (a1 == kBarCloseId) windowMgr.ShowWindow(WID_SHORTCUTWND, 0);
      return 0;
    case kBarUmUseShortcut:
      // In battle mode the caller's a2 names the page, so keys can reach a page that is not shown;
      // otherwise the shown page is used.
      UseSlot(int(a1), g_session.m_isBattleMode ? int(a2) : CurrentPage());
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIShortCutWnd::UseSlot(int position, int page) {
  // Position and page come straight from a message, so both are checked before they form an index.
  // Page 1, position 2 is slot 1 * 9 + 2 = 11.
  if (position < 0 || position >= kSlotsPerPage || page < 0 || page > 2) return;
  const ShortcutSlot& slot = m_slots[size_t(page * kSlotsPerPage + position)];
  if (slot.id == 0) return;
  if (slot.kind == kKindSkill) {
    const SkillInfo skill = FindShortcutSkill(int32_t(slot.id));
    if (skill.m_isValid && skill.m_level != 0)
      hud::SendModeMsg(MM_USE_SKILL_FROM_LIST, reinterpret_cast<intptr_t>(&skill), slot.count);
    return;
  }
  ItemInfo item;
  if (!FindBarItem(slot.id, &item)) return;
  const int32_t index = item.m_itemIndex;
  switch (item.m_itemType) {
    case 0:
    case 1:
    case 2:
      hud::SendModeMsg(MM_USE_ITEM, index);
      return;
    case 18: {
      // A box that opens once: asked first, and never while the player is under a ban.
      if (g_session.m_status4 < 0) return;
      char name[ItemInfo::kNameBufferSize];
      item.GetFullName(name);
      char text[1024];
      // Message 1226 serves as the format string and must take exactly one string, the item name.
      std::snprintf(text, sizeof text, GetMsgStr(1226), name);
      if (windowMgr.ErrorMsg(text, 2) == ID_YES) hud::SendModeMsg(MM_USE_ITEM, index);
      return;
    }
    case 10:
    case 16:
    case 17:
      // The arrow slot is emptied before the new arrows are put on, so the order of the two
      // messages matters. Items of these types with any other location do nothing.
      if (item.m_location == kArrowLocation) {
        hud::SendModeMsg(MM_TAKEOFF_EQUIP, kArrowSlot);
        hud::SendModeMsg(MM_WEAR_EQUIP_ARROW, index, item.m_location);
      }
      return;
    default:
      // Everything else is worn, provided it has an equip location, is not worn already and is
      // identified.
      if (item.m_location != 0 && item.m_wearLocation == 0 && item.m_isIdentified)
        hud::SendModeMsg(MM_WEAR_EQUIP, index, item.m_location);
      return;
  }
}

void UIShortCutWnd::DragAndDrop(int x, int y, const DragInfo* drag) {
  const HudServices& services = GetHudServices();
  const int32_t kind = services.dragKind ? services.dragKind() : 0;
  const int position = HitPosition(x, y);
  // With position -1 this is a wrong but plausible slot: on page 1 it gives 8, the last slot of
  // page 0. Both branches below therefore test the position before they store anything.
  const int32_t slot = CurrentPage() * kSlotsPerPage + position;
  // Kinds 1 and 7 carry an inventory index; kinds 8, 15 and 17 carry a skill id from the
  // character's, homunculus' and mercenary's list in that order.
  if (drag && (kind == 1 || kind == 7)) {
    const ItemInfo item = g_session.GetInventoryItem(drag->index);
    uint32_t itemId = 0;
    if (g_session.HasInventoryItem(drag->index) &&
        IsDroppableItem(item.m_itemType, item.m_location) && ParseBarItemId(item.m_itemName, &itemId) &&
        position >= 0) {
      // The drop is written to the session, and Refresh then rebuilds m_slots from it; a write to
      // m_slots alone would be lost at the next refresh.
      g_session.SetShortcutSlot(kKindItem, itemId, 0, slot);
      Refresh();
    }
  } else if (drag && (kind == 8 || kind == 15 || kind == 17)) {
    const int32_t id = drag->index;
    const SkillInfo skill = kind == 15   ? g_session.GetHomunSkill(id)
                            : kind == 17 ? g_session.GetMercSkill(id)
                                         : g_session.GetSkill(id);
    if (IsBarUsableSkill(skill) && position >= 0) {
      g_session.SetShortcutSlot(kKindSkill, uint32_t(id), uint16_t(drag->skillLevel), slot);
      Refresh();
    }
  }
  // Sent for refused drops too, so the drag ends in every case.
  hud::SendModeMsg(MM_CANCEL_DRAG);
}

void UIShortCutWnd::OnLBtnDown(int x, int y) {
  // HitPosition also accepts the top four rows of pixels, but here they go to the base window's
  // own mouse handling.
  const int position = y < 4 ? -1 : HitPosition(x, y);
  if (position < 0) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ShortcutSlot& slot = m_slots[size_t(CurrentPage() * kSlotsPerPage + position)];
  if (slot.id == 0) return;
  if (slot.kind == kKindSkill) {
    const int32_t id = int32_t(slot.id);
    const SkillInfo skill = FindShortcutSkill(id);
    if (!IsBarUsableSkill(skill)) return;
    // The message has to match the list the id belongs to, by the same ranges FindShortcutSkill
    // uses.
    const int32_t message =
        IsHomunSkillId(id) ? MM_DRAG_SKILL2 : IsMercSkillId(id) ? MM_DRAG_SKILL3 : MM_DRAG_SKILL;
    hud::SendModeMsg(message, id, reinterpret_cast<intptr_t>(skill.m_idName), slot.count);
    return;
  }
  ItemInfo item;
  if (FindBarItem(slot.id, &item)) hud::SendModeMsg(MM_DRAG_INVENTORY_ITEM2, item.m_itemIndex);
}

void UIShortCutWnd::OnLBtnDblClk(int x, int y) {
  const int position = HitPosition(x, y);
  if (position >= 0) UseSlot(position, CurrentPage());
}

void UIShortCutWnd::OnRBtnDown(int x, int y) {
  const int position = HitPosition(x, y);
  if (position < 0) return;
  const ShortcutSlot& slot = m_slots[size_t(CurrentPage() * kSlotsPerPage + position)];
  if (slot.id == 0) return;
  if (slot.kind == kKindSkill) {
    UIWindow* detail = windowMgr.MakeWindow(WID_SKILLDESCRIBEWND);
    if (!detail) return;
    detail->SendMsg(this, kBarUmShowDetail, intptr_t(slot.id), 0, 0, 0);
    // The window goes 24 pixels right of the mouse; the point is turned from window into screen
    // coordinates before the move.
    int sx = x + 24, sy = y;
    GetGlobalCoor(&sx, &sy);
    detail->Move(sx, sy);
    return;
  }
  ItemInfo item;
  if (!FindBarItem(slot.id, &item)) return;
  if (UIWindow* info = windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND))
    info->SendMsg(this, kBarUmShowItemInfo, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIShortCutWnd::SetHover(int position) {
  // Called on every mouse move, so an unchanged position must not cause a repaint.
  if (position == m_hoverSlot) return;
  m_hoverSlot = position;
  Invalidate();
}

void UIShortCutWnd::OnProcess() {
  // The hover box goes once the mouse has left the bar.
  if (m_hoverSlot >= 0 && windowMgr.GetLastHitWindow() != this) SetHover(-1);
}

void UIShortCutWnd::OnMouseMove(int x, int y) {
  UIFrameWnd::OnMouseMove(x, y);
  SetHover(HitPosition(x, y));
}

void UIShortCutWnd::OnMouseHover(int x, int y) {
  const int position = HitPosition(x, y);
  SetHover(position);
  if (position < 0) return;
  const ShortcutSlot& slot = m_slots[size_t(CurrentPage() * kSlotsPerPage + position)];
  const char* key = BarKeyName(position);
  char text[512];
  // The key name alone is the fallback: it stays for an empty slot and for an item no longer in
  // the inventory.
  std::snprintf(text, sizeof text, "%s", key);
  if (slot.id != 0 && slot.kind == kKindSkill) {
    const SkillInfo skill = FindShortcutSkill(int32_t(slot.id));
    const char* name = GetSkillDisplayName(int32_t(slot.id));
    if (slot.count != 0) {
      const std::vector<int32_t>& sp = GetSkillTableEntry(int32_t(slot.id)).m_spAmounts;
      // The count is a level counted from 1, so level 3 reads sp[2]. A level beyond the table
      // shows a cost of 0 instead of reading past its end.
      const int32_t cost = slot.count <= sp.size() ? sp[slot.count - 1u] : 0;
      std::snprintf(text, sizeof text, "%s %s Use Lv %d (Sp : %d)", key, name, int(slot.count),
                    cost);
    } else {
      std::snprintf(text, sizeof text, "%s %s (Sp : %d)", key, name, skill.m_spCost);
    }
  } else if (slot.id != 0) {
    ItemInfo item;
    if (FindBarItem(slot.id, &item)) {
      char name[ItemInfo::kNameBufferSize];
      item.GetFullName(name);
      // Message 184 is the format string and must take the key, the item name and the amount, in
      // that order.
      std::snprintf(text, sizeof text, GetMsgStr(184), key, name, item.m_num);
    }
  }
  // The division snaps the balloon to the slot's left edge: x = 70 gives 66 / 29 = 2, then 2 * 29
  // + 4 = 62.
  uictl::ShowBalloon(this, (x - kSlotLeft) / kSlotWidth * kSlotWidth + kSlotLeft, -17, text,
                     0xFFFFFF);
}

void UIShortCutWnd::SetShow(int flag) {
  UIFrameWnd::SetShow(flag);
  if (flag) {
    // Slots may have changed in the session while the bar was hidden, so they are read again
    // before it shows.
    Refresh();
    windowMgr.UpdateSnapRect(this);
  } else {
    windowMgr.RemoveSnapRect(this);
  }
}

void UIShortCutWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

void UIShortCutWnd::OnDraw() {
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\shortitem_bg.bmp");
  if (m_hoverSlot >= 0) DrawBox(m_hoverSlot * kSlotWidth + 5, 5, 24, 24, kBarHoverBox);
  const int page = CurrentPage();
  for (int k = 0; k < kSlotsPerPage; ++k) {
    const ShortcutSlot& slot = m_slots[size_t(page * kSlotsPerPage + k)];
    if (slot.id == 0) continue;
    // Slot k's icon starts at c - 14 = 5 + 29k, the same left edge as the hover box.
    const int c = 19 + kSlotWidth * k;
    if (slot.kind == kKindSkill) {
      const SkillInfo skill = FindShortcutSkill(int32_t(slot.id));
      if (!skill.m_isValid) continue;
      const std::string icon = std::string("item\\") + (skill.m_idName ? skill.m_idName : "") +
                               ".bmp";
      hud::DrawUIBitmap(this, c - 14, 4, icon.c_str());
      if (slot.count != 0) {
        char level[8];
        std::snprintf(level, sizeof level, "%d", int(slot.count));
        // Four white copies, each one pixel off, form an outline; the black number must come last
        // to lie on top of them.
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
          TextOutA(c + dx, 19 + dy, level, 0, 0, 11, 0xFFFFFF);
        TextOutA(c, 19, level, 0, 0, 11, 0x000000);
      }
    } else {
      ItemInfo item;
      if (FindBarItem(slot.id, &item)) DrawItemIcon(c - 15, 3, item, item.m_isIdentified, 0);
    }
  }
  char number[4];
  // Pages count from 0 inside and from 1 on screen.
  std::snprintf(number, sizeof number, "%d", page + 1);
  TextOutA(m_w - 13, m_h - 16, number, 0, 0, 12, 0x000000);
}
