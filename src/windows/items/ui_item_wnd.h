// UIItemWnd (window 8): the inventory in three tabs (usable, equipment, other), folding to its
// title bar, the double-click use and wear of items, drags out to every item window and in from
// storage, the cart, the equipment, mail and the three-item choice; saved as ITEMWNDINFO.
#pragma once

#include "windows/items/ui_item_list_wnd.h"

class UIBitmapButton;
class UITabCtrl;
struct ItemWndInfo;

// What a double click on an inventory item asks for.
enum class InventoryUse : uint8_t { kNone, kUse, kUseCard, kWearArrow, kAskThenUse, kWear };
// The double-click rule by item type, wear state, location, identification, id and manner.
InventoryUse InventoryDoubleClickAction(const ItemInfo& item, int32_t manner);

class UIItemWnd : public UIItemListWnd {
 public:
  UIItemWnd() = default;
  ~UIItemWnd() override = default;

  bool IsStateWindow() override { return true; }
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void StoreWndInfo() override;
  void OnDestroy() override {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  ItemWndInfo* m_wndInfo = nullptr;
  UITabCtrl* m_tabCtrl = nullptr;
  UIBitmapButton* m_baseButton = nullptr;
  UIBitmapButton* m_miniButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  int32_t m_subFilters[3] = {3, 3, 4};
  int32_t m_curTab = 0;
  int32_t m_orgHeight = 0;

 private:
  void Fold();
  void Refresh();
  void CarryOutDrop();
  void PlaceTitleButtons();
};
