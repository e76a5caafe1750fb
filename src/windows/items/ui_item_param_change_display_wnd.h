// UIItemParamChangeDisplayWnd (window 50): the strip beside the NPC purchase window that shows
// how the character's total attack and defence would change if a shop item were worn in place
// of the equipped item it would replace.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

struct ItemDbEntry;
struct WndInfo;

enum : int32_t {
  UM_PARAMCHANGE_REFRESH = 60,  // recompute against the worn equipment
  UM_PARAMCHANGE_SETITEM = 64,  // compare this item: id text, identified flag
};

namespace paramchange {

constexpr int kSlots = 8;  // the equipment slots looked at (0 to 7)
using Worn = std::array<ItemInfo, kSlots>;
using EntryOf = std::function<const ItemDbEntry&(int32_t itemId)>;

struct Values {
  int32_t attack = 0, defence = 0;
};
// An item's attack and defence: its parameter list when it holds exactly two values, else 0, 0.
Values ValuesOf(const ItemDbEntry& entry);
// The totals of the worn items, slots in order: an item whose database location mask shares a bit
// with the masks of the items before it counts nothing (so an item over several slots counts
// once); slots without an item, or with a count other than 1, count nothing.
Values SumEquipped(const Worn& worn, const EntryOf& entryOf);
// The slot of the first worn item whose location shares a bit with `mask`; -1 for none (and for
// the mask -1).
int FindReplaced(const Worn& worn, int32_t mask);
// The worn items of the session, slots 0 to 7.
Worn SessionEquipment();

}  // namespace paramchange

class UIItemParamChangeDisplayWnd : public UIFrameWnd {
 public:
  ~UIItemParamChangeDisplayWnd() override = default;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_equipAttack = 0, m_newAttack = 0;
  int32_t m_equipDefence = 0, m_newDefence = 0;
  int32_t m_itemAttack = 0, m_itemDefence = 0;
  int32_t m_replacedAttack = 0, m_replacedDefence = 0;
  std::string m_itemIdText = "512";
  int32_t m_identified = 0;
  WndInfo* m_wndInfo = nullptr;

 private:
  // Totals, the replaced item and the results for the held item, then a redraw.
  void Recompute();
  void DrawArrow(int left, int32_t now, int32_t then);
};
