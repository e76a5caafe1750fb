// The item windows' factories.
#include "windows/items/item_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_purchase_wnd.h"
#include "windows/items/ui_item_shop_wnd.h"
#include "windows/items/ui_item_wnd.h"

namespace {

template <typename T>
UIWindow* MakeItemWindowOf(int32_t) {
  return new T;
}

}  // namespace

void RegisterItemWindows() {
  SetWindowFactory(WID_ITEMWND, &MakeItemWindowOf<UIItemWnd>);
  SetWindowFactory(WID_ITEMDROPCNTWND, &MakeItemWindowOf<UIItemDropCntWnd>);
  SetWindowFactory(WID_ITEMSHOPWND, &MakeItemWindowOf<UIItemShopWnd>);
  SetWindowFactory(WID_ITEMPURCHASEWND, &MakeItemWindowOf<UIItemPurchaseWnd>);
  SetWindowFactory(WID_ITEMSELLWND, &MakeItemWindowOf<UIItemSellWnd>);
}
