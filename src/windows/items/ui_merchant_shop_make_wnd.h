// UIMerchantShopMakeWnd (window 41): the vending shop's set-up. The shop's name, the items to
// sell (dragged from the cart mirror list, window 42) with a price edit each, the checks before
// the open-store request, and the sale list written into the chat window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/item_info.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_frame_wnd.h"

class UIScrollBar;

// A price edit: its wheel turns scroll the set-up window.
class UIItemCountEditCtrl : public UIEditCtrl {
 public:
  void OnWheel(int delta) override;
};

namespace shopmake {

constexpr int32_t kMaxPriceEdits = 13;
// The highest price a shop sells at (what message 920 tells the player).
constexpr int64_t kMaxPrice = 99990000;

// A typed price: commas removed, digits and blanks only; none for any other character. The value
// is the text read as an integer (it ends at the first blank after a digit) and is sent as it is,
// above kMaxPrice too; an edit of blanks reads 0 and is `empty`.
struct Price {
  int64_t value = 0;
  bool empty = true;
};
std::optional<Price> ParsePrice(const char* typed);
// The price as the chat summary writes it.
std::string SummaryPrice(int64_t typed);
// The item's name as the summary composes it: refine, then cards or forge words, the display name
// and the slot count.
std::string SummaryName(const ItemInfo& item);
// The chat lines of the summary, each with its colour (0x00BBGGRR).
std::vector<std::pair<std::string, uint32_t>> SummaryLines(
    const std::vector<std::pair<ItemInfo, int64_t>>& items, int32_t zeny);
// The price edit a new sale-list row focuses: row count - 1 within the edits made; -1 for none.
int FocusedEdit(int rowCount, int editCount);

}  // namespace shopmake

class UIMerchantShopMakeWnd : public UIFrameWnd {
 public:
  ~UIMerchantShopMakeWnd() override = default;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  ItemInfo GetItemAt(int x, int y) const;
  void UpdateScrollBar();

  UIEditCtrl* m_shopNameEdit = nullptr;
  std::vector<UIItemCountEditCtrl*> m_numItemCountEdit;
  int32_t m_numEdits = 0;
  UIScrollBar* m_scrollBar = nullptr;
  int32_t m_firstRow = 0;
  int32_t m_columns = 1;
  int32_t m_visibleRows = 4;
  int32_t m_scrollActive = 0;
  std::vector<ItemInfo> m_saleList;
  WndInfo* m_wndInfo = nullptr;

 private:
  void Open();
  void PlaceEdits();
  int ScrollBy(int delta);
  void CarryOutDrop();
};
