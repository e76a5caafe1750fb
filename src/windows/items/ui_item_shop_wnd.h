// The NPC shop windows: UIItemShopWnd (window 22, the goods or the sellable inventory, or the cash
// shop), and the one-column base they share with the purchase cart and the sell window (the row
// renderer, row selection, item information); the currency words and marks by service and
// payment channel, and the price texts every shop list prints.
#pragma once

#include <string>

#include "windows/items/ui_item_list_wnd.h"

class UICheckBox;
class UIStaticText;

namespace shoptext {

struct Currency {
  const char* word;  // balloons and totals
  const char* mark;  // after a row's price
};
// Zeny outside the cash shop; in it Belcash (service 6), Point (services other than 0 and 6),
// the payment-channel coin or the cash of message 1307 (service 0).
Currency CurrencyOf(bool cashMode, int32_t service, bool paymentChannel);
Currency CurrentCurrency(bool cashMode);
// " 1,234 Z" when both prices agree, else " 1500 -> 1,234 Z".
std::string RowPriceText(const ItemInfo& item, const char* unit);
// "Total : 12,345 Zeny".
std::string TotalText(int64_t total, const char* word);
// The hover balloon: name, then the count when `withCount`, then the price(s) and the word.
std::string BalloonText(const ItemInfo& item, bool withCount, const char* word);

}  // namespace shoptext

class UIShopColumnWnd : public UIItemListWnd {
 public:
  UIShopColumnWnd();
  void OnRBtnDown(int x, int y) override;
  void StoreWndInfo() override;

  WndInfo* m_wndInfo = nullptr;
  int32_t m_selected = -1;

 protected:
  // Row r's selection box, icon, name and right-aligned price (the list walked from m_firstRow).
  void DrawRows(const char* unit);
  // The text background of the rows and the slot column.
  void DrawRowBackground(int rows, bool cashCells);
  // Selection on a press; the item to drag (the one under the point, or the selected row's when
  // the press was on its text, which also opens the item information window); item index 0: none.
  ItemInfo SelectOnPress(int x, int y);
  void OpenItemInfo(const ItemInfo& item, intptr_t extra);
  void ShowBalloon(int x, int y, const std::string& text, const ItemInfo& item);
  // UM_SETINFO: check the record, resize by the grip direction, move.
  void ApplyLayout(WndInfo* record, int direction);
  // The carts' children: the total and title labels, the height grip, the scroll bar, the OK
  // button of `okButton` and the cancel button.
  void AddCartControls(int titleWidth, int32_t titleMsg, const char* okButton,
                       UIStaticText** total, UIStaticText** title);
  // The cart windows' resize (direction 3): true when the size changed.
  bool ResizeColumn(int w, int h);
  // A cart's total label and its two buttons along the bottom edge.
  void PlaceCartButtons(UIStaticText* total);
  // A cart's frame, rows and prices in `unit`; false when folded to its title bar.
  bool DrawCart(bool cashCells, const char* unit);
};

class UIItemShopWnd : public UIShopColumnWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIStaticText* m_titleLabel = nullptr;
  UICheckBox* m_countCheck = nullptr;
  int32_t m_sellMode = 0;
  int32_t m_bottomMargin = 29;
  int32_t m_cashArea = 0;
  int32_t m_cashMode = 0;

 private:
  int RowsHeight() const { return m_h - m_cashArea - m_bottomMargin - 17; }
  void PlaceChildren();
};
