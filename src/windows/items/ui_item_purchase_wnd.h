// The carts beside the NPC shop list: UIItemPurchaseWnd (window 23: the goods to buy, their total
// and, in the cash shop, the free cash to spend with its confirmation) and UIItemSellWnd (window
// 24: the items to sell and their total). Both edit the session's carts; the purchase and the
// sale are game-mode requests.
#pragma once

#include <optional>
#include <string>

#include "windows/items/ui_item_shop_wnd.h"

class UIEditCtrl;

namespace shopcart {

// Why an item dragged to the purchase cart was refused (the chat message), or accepted.
enum class AddResult : uint8_t {
  kAdded,
  kSecondEquipment,  // message 119
  kOver30000,        // message 807
  kNoCash,           // message 1254
  kNoZeny,           // message 55
};
// The purchase cart's add rule: a second piece of one equipment, 30001 or more of one item id
// (`held` already in the cart window's list), or a cost the balance does not cover.
AddResult CheckPurchaseAdd(bool cashMode, bool equipment, bool inCart, int64_t held, int64_t count,
                           bool affordable);
// The free cash the edit may hold: clamped to 0 ... balance, cut down to whole hundreds, and at
// most `limit` (below 0: no limit).
int64_t FreeCashToUse(int64_t typed, int64_t balance, int64_t limit = -1);

}  // namespace shopcart

class UIItemPurchaseWnd : public UIShopColumnWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIStaticText* m_totalLabel = nullptr;
  UIStaticText* m_titleLabel = nullptr;
  UIEditCtrl* m_freeCashEdit = nullptr;
  int32_t m_cashMode = 0;

 private:
  void AddDraggedItem();
  void Buy();
  void PlaceChildren();
  void SetTotal(int64_t total);
};

class UIItemSellWnd : public UIShopColumnWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIStaticText* m_totalLabel = nullptr;
  UIStaticText* m_titleLabel = nullptr;

 private:
  void PlaceChildren();
};
