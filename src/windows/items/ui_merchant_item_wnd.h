// The merchant's grid windows: UIMerchantItemWnd (window 40, the cart with its fill state, which
// takes items from the inventory and from storage), UIMerchantMirrorItemWnd (window 42, the cart
// items still free while a vending shop is set up) and UIMerchantItemMyShopWnd (window 45, the
// goods of the own open vending shop, which closes it).
#pragma once

#include <list>
#include <string>

#include "windows/items/ui_item_list_wnd.h"

class UIBitmapButton;
class UIStaticText;

// The cart window's message: the cart's fill values changed.
enum : int32_t { UM_REFRESHCARTINFO = 55 };

namespace cartview {

// The grid windows' resize: width as the item grid's, height 120 ... 240 in whole cells.
itemgrid::Size SnapCartSize(int w, int h);
// "Num: %d/%d Weight: %d/%d" with the cart's count, most count, weight and most weight.
std::string CartStatusText(int32_t count, int32_t maxCount, int32_t weight, int32_t maxWeight);

}  // namespace cartview

// The three windows' shared grid behaviour: the layout record, the snapping resize and the
// item information on the right button.
class UIMerchantGridWnd : public UIItemListWnd {
 public:
  void OnRBtnDown(int x, int y) override;
  void StoreWndInfo() override;

  WndInfo* m_wndInfo = nullptr;

 protected:
  // The grip (bottom right), the scroll bar and the grid measures of a new window.
  void AddGridControls();
  // Resize by the snapping rule; true when the size changed.
  bool ResizeCart(int w, int h);
  void ApplyLayout(WndInfo* record);
  void ShowItemBalloon(int x, int y, const std::string& text, const ItemInfo& item);
  // Rebuilds the shown list from a session list.
  void RefreshFrom(const std::list<ItemInfo>& list);
};

class UIMerchantItemWnd : public UIMerchantGridWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIBitmapButton* m_closeButton = nullptr;
  UIStaticText* m_statusLabel = nullptr;

 private:
  void RefreshStatus();
};

class UIMerchantMirrorItemWnd : public UIMerchantGridWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
};

class UIMerchantItemMyShopWnd : public UIMerchantGridWnd {
 public:
  UIMerchantItemMyShopWnd() { m_btnBarStyle = 1; }
  void OnCreate(int w, int h) override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIStaticText* m_titleLabel = nullptr;
};
