// The item windows' factories.
#include "windows/items/item_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/items/ui_auction_msg_wnd.h"
#include "windows/items/ui_auction_wnd.h"
#include "windows/items/ui_equip_wnd.h"
#include "windows/items/ui_exchange_wnd.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_param_change_display_wnd.h"
#include "windows/items/ui_item_purchase_wnd.h"
#include "windows/items/ui_item_shop_wnd.h"
#include "windows/items/ui_item_store_wnd.h"
#include "windows/items/ui_item_select_wnd.h"
#include "windows/items/ui_item_wnd.h"
#include "windows/items/ui_mail_read_wnd.h"
#include "windows/items/ui_mail_write_wnd.h"
#include "windows/items/ui_merchant_item_wnd.h"
#include "windows/items/ui_merchant_shop_make_wnd.h"
#include "windows/items/ui_merchant_shop_wnd.h"
#include "windows/items/ui_status_wnd.h"

namespace {

// Fits any window class with a default constructor to the factory signature. The id is ignored
// because each class registered through it serves a single window id. The new window is handed to
// the caller as a raw pointer.
template <typename T>
UIWindow* MakeItemWindowOf(int32_t) {
  return new T;
}

// The three list dialogs are one class that knows its window.
UIWindow* MakeItemSelectWindow(int32_t id) { return new UIItemSelectWnd(id); }

// The viewed player's window is the same class with its view flag set before it is made.
UIWindow* MakeEquipWindow(int32_t id) { return new UIEquipWnd(id == WID_VIEWEQUIPWND ? 1 : 0); }

}  // namespace

// Stores one factory per window id and creates no window itself; the id given to MakeWindow later
// picks the class. A new item window needs its line here, and its class must be complete at this
// point because the template calls its constructor.
void RegisterItemWindows() {
  SetWindowFactory(WID_ITEMWND, &MakeItemWindowOf<UIItemWnd>);
  // Both equipment ids share one factory, which tells them apart by the id it receives:
  // WID_VIEWEQUIPWND constructs the class with 1, WID_EQUIPWND with 0.
  SetWindowFactory(WID_EQUIPWND, &MakeEquipWindow);
  SetWindowFactory(WID_VIEWEQUIPWND, &MakeEquipWindow);
  SetWindowFactory(WID_STATUSWND, &MakeItemWindowOf<UIStatusWnd>);
  SetWindowFactory(WID_ITEMDROPCNTWND, &MakeItemWindowOf<UIItemDropCntWnd>);
  SetWindowFactory(WID_ITEMSHOPWND, &MakeItemWindowOf<UIItemShopWnd>);
  SetWindowFactory(WID_ITEMPURCHASEWND, &MakeItemWindowOf<UIItemPurchaseWnd>);
  SetWindowFactory(WID_ITEMSELLWND, &MakeItemWindowOf<UIItemSellWnd>);
  SetWindowFactory(WID_EXCHANGEWND, &MakeItemWindowOf<UIExchangeWnd>);
  SetWindowFactory(WID_ITEMSTOREWND, &MakeItemWindowOf<UIItemStoreWnd>);
  SetWindowFactory(WID_MERCHANTITEMWND, &MakeItemWindowOf<UIMerchantItemWnd>);
  SetWindowFactory(WID_MERCHANTSHOPMAKEWND, &MakeItemWindowOf<UIMerchantShopMakeWnd>);
  SetWindowFactory(WID_MERCHANTMIRRORITEMWND, &MakeItemWindowOf<UIMerchantMirrorItemWnd>);
  SetWindowFactory(WID_MERCHANTITEMSHOPWND, &MakeItemWindowOf<UIMerchantItemShopWnd>);
  SetWindowFactory(WID_MERCHANTITEMPURCHASEWND, &MakeItemWindowOf<UIMerchantItemPurchaseWnd>);
  SetWindowFactory(WID_MERCHANTITEMMYSHOPWND, &MakeItemWindowOf<UIMerchantItemMyShopWnd>);
  SetWindowFactory(WID_MAILWRITEWND, &MakeItemWindowOf<UIMailWriteWnd>);
  SetWindowFactory(WID_MAILREADWND, &MakeItemWindowOf<UIMailReadWnd>);
  // These three ids need the factory that passes the id on; the template would drop it, and
  // UIItemSelectWnd could not tell which dialog it is.
  SetWindowFactory(WID_ITEMSELECTWND, &MakeItemSelectWindow);
  SetWindowFactory(WID_ITEMSELECTWND107, &MakeItemSelectWindow);
  SetWindowFactory(WID_ITEMSELECTWND111, &MakeItemSelectWindow);
  // A class of its own despite the similar name, so the plain template serves it.
  SetWindowFactory(WID_ITEMSELECT3WND, &MakeItemWindowOf<UIItemSelect3Wnd>);
  // The auction window opens the next two itself through MakeWindow, and does nothing more with a
  // box or menu when that returns null.
  SetWindowFactory(WID_AUCTIONWND, &MakeItemWindowOf<UIAuctionWnd>);
  SetWindowFactory(WID_AUCTIONMSGWND, &MakeItemWindowOf<UIAuctionMsgWnd>);
  SetWindowFactory(WID_AUCTIONMENUWND, &MakeItemWindowOf<UIAuctionMenuWnd>);
  SetWindowFactory(WID_ITEMPARAMCHANGEDISPLAYWND, &MakeItemWindowOf<UIItemParamChangeDisplayWnd>);
}
