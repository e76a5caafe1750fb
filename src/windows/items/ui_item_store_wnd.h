// UIItemStoreWnd (window 33): the character's storage as one column of rows (icon, count, name)
// under three category tabs, with the stored count out of the capacity; items come in from the
// inventory and the cart and go out by dragging; saved as ITEMSTOREWNDINFO.
#pragma once

#include <string>

#include "windows/items/ui_item_list_wnd.h"

class UIBitmapButton;
class UIStaticText;
class UITabCtrl;

// The window messages of the storage window beside the base's.
enum : int32_t {
  UM_SETSTORAGECOUNT = 55,  // count, capacity
};

namespace storeview {

// The storage window's resize: width 232 ... 320 and height 120 ... 336, snapped to whole cells
// around 280 x 120.
itemgrid::Size SnapStoreSize(int w, int h);
// The shown position of a point of the icon column (x 40 to 71), or -1.
int ShownPositionAt(int x, int y, int visibleRows);
// Why a drop is refused before the count is asked, or carried on.
enum class DropRule : uint8_t { kCancel, kAtOnce, kAskCount, kAmmunitionStack };
// The drop rule by the drag's kind and count, whether the exchange window is open and whether
// the dragged inventory item is the equipped ammunition that the inventory still holds.
DropRule StorageDropRule(int32_t kind, int32_t count, bool exchangeOpen, bool equippedAmmunition);

}  // namespace storeview

class UIItemStoreWnd : public UIItemListWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void StoreWndInfo() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  ItemInfo GetItemAt(int x, int y) const;
  // Whether the item's type belongs to the current tab.
  bool IsInCategory(const ItemInfo& item) const;

  WndInfo* m_wndInfo = nullptr;
  UIStaticText* m_titleLabel = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  UITabCtrl* m_tabCtrl = nullptr;
  std::string m_countText;
  int32_t m_curTab = 0;

 private:
  void Refresh();
  void ResizeStore(int w, int h);
  void CarryOutDrop();
};
