// The item choice dialogs: UIItemSelectWnd, the list of items the server offers to repair
// (window 107), refine (111) or make (79), one design whose title and answers depend on the
// window; and UIItemSelect3Wnd (80), the three material slots for the product chosen for making.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIListBox;

// The choice dialogs' messages (the arrows 18 and 19 move the list's selection).
enum : int32_t {
  UM_ADDCHOICE = 31,         // 107: the 13-byte record; 111: item id, value; 79: item id
  UM_SETPRODUCT = 40,        // to 80: the product's item id
  UM_MATERIAL_DROPPED = 75,  // to 80: a material dragged out was dropped (its id text)
};

namespace itemselect {

constexpr size_t kRepairRecordSize = 13;
using RepairRecord = std::array<uint8_t, kRepairRecordSize>;
// Products 994 to 1000 are made without materials: no slots are drawn, hit or filled.
bool TakesNoMaterials(int32_t productId);
// Whether a material of `itemId` may join the slots: only 1000 and 994 to 997, and no second of
// 994 to 997.
bool AcceptsMaterial(int32_t itemId, const std::array<ItemInfo, 3>& slots);
// The frame every choice dialog draws: boxes in the skin's colours, the title bar, the side
// lines and the second button bar along the bottom.
void DrawChoiceFrame(UIWindow* w);

}  // namespace itemselect

class UIItemSelectWnd : public UIFrameWnd {
 public:
  // `windowId`: 107 repair, 111 refine, 79 make.
  explicit UIItemSelectWnd(int32_t windowId) : m_windowId(windowId) {}
  ~UIItemSelectWnd() override = default;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_windowId;
  UIListBox* m_list = nullptr;
  std::vector<int32_t> m_itemIds;
  std::vector<itemselect::RepairRecord> m_records;  // 107: each entry's record, kept by value
  std::vector<int32_t> m_keys;                      // 107: the first 16-bit field of each
  std::vector<int32_t> m_values;                    // 111: sent back when chosen

 private:
  void Ok();
  // The decline of the dialog's kind.
  void Decline();
};

class UIItemSelect3Wnd : public UIFrameWnd {
 public:
  // Materials still held out of the inventory go back to it (a close that neither OK nor cancel
  // answered: the window manager's, a map change).
  ~UIItemSelect3Wnd() override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The slot under (x, y), or -1; none for products without materials.
  int GetSlotAt(int x, int y) const;
  // The slot's item under (x, y); an empty record elsewhere.
  ItemInfo GetSlotItemAt(int x, int y) const;

  int32_t m_productId = 0;
  std::array<ItemInfo, 3> m_slots;

 private:
  void ReturnMaterials();
};
