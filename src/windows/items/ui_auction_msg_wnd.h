// The auction window's helpers: UIAuctionMsgWnd (window 121), the box that confirms a bid, an
// immediate purchase, the end of an own auction or a raised bid; and UIAuctionMenuWnd (122), the
// two-entry pop-up menu (bid, buy now) of a listed item.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

class UIEditCtrlEx;
class UIMultiFrameBitmap;

enum : int32_t {
  UM_AUCTIONMSG_SETKIND = 13,  // 0 bid, 1 buy now, 2 end the auction, 3 raise a bid
  UM_AUCTIONMSG_SETITEM = 34,  // auction id, item name, the price shown
};

namespace auctionmsg {

// The item name as the box keeps it: at most 27 bytes, cut on a character boundary.
constexpr size_t kMaxNameBytes = 27;
std::string KeptName(const char* name);

}  // namespace auctionmsg

class UIAuctionMsgWnd : public UIFrameWnd {
 public:
  ~UIAuctionMsgWnd() override = default;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrlEx* m_valueEdit = nullptr;
  int32_t m_kind = 0;
  int32_t m_value = 0;
  int32_t m_auctionId = 0;
  std::string m_itemName;

 private:
  void Ok();
};

class UIAuctionMenuWnd : public UIFrameWnd {
 public:
  ~UIAuctionMenuWnd() override = default;
  void Resize(int w, int h) override;
  void Move(int x, int y) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  // Every message goes to the menu control, which answers it.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIMultiFrameBitmap* m_menu = nullptr;
};
