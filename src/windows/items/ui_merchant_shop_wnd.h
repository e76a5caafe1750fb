// Another player's vending shop: UIMerchantItemShopWnd (window 43, the vendor's goods with their
// prices, coloured by price band, under the vendor's name) and UIMerchantItemPurchaseWnd (window
// 44, what the player wants to buy with its total; the purchase goes with the vendor's id). Both
// are one-column shop lists; items move between them by dragging.
#pragma once

#include <string>

#include "windows/items/ui_item_shop_wnd.h"
#include "windows/misc/ui_question_wnds.h"

namespace vendview {

// How a vending price is drawn: in one colour, or in the first and again one pixel to the left
// in the second (colours 0x00BBGGRR).
struct PriceColors {
  uint32_t first = 0, second = 0;
  bool twoColor = false;
  bool operator==(const PriceColors&) const = default;
};
// The nine bands of the first price word.
PriceColors PriceBand(int64_t price);
// " 1,234 " when both price words agree, else " 1500 -> 1,234 ".
std::string VendorPriceText(const ItemInfo& item);
// The count a drop of `n` adds when the cart holds `inCart` of the vendor's `stock`: cut to what
// is left, below 0 when the stock fell under the cart's count.
int64_t CountToAdd(int64_t n, int64_t inCart, int64_t stock);
// The window title: message 227, then " - " and the vendor's name once it is known.
std::string ShopTitle(const std::string& vendorName);

}  // namespace vendview

class UIMerchantItemShopWnd : public UIShopColumnWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_vendorId = 0;
  // The title drawn last (for the tests and the refresh rule).
  std::string m_title;
};

class UIMerchantItemPurchaseWnd : public UIShopColumnWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_vendorId = 0;
  UIStaticText* m_totalLabel = nullptr;
  UIStaticText* m_titleLabel = nullptr;

 private:
  void AddVendorItem();
  void PlaceChildren();
};
