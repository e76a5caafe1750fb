// UIItemNoticeWnd (58): the box that shows the item just picked up, with its icon, name and
// count, for five seconds after the last pickup. It takes no input: the mouse passes through.
#pragma once

#include <cstdint>
#include <string>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

enum : int32_t {
  UM_NOTICE_ITEM = 36,        // a1 = 0, a2 = the count, a3 = the item id text
  UM_SET_ITEMINFO = 34,       // a1 = the ItemInfo record to draw
  UM_NOTICE_IDENTIFIED = 76,  // a1 = the identified flag
};

class UIItemNoticeWnd : public UIFrameWnd {
 public:
  static constexpr uint32_t kShowMs = 5000;

  bool IsHitTarget() override { return false; }
  void OnCreate(int, int) override {}
  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  std::string m_itemName;  // the item id text
  std::string m_measureText;
  uint32_t m_lastUpdate = 0;
  uint8_t m_identified = 0;
  ItemInfo m_item;
};

// Opens (or finds) the notice and shows `item` picked up `count` times.
void ShowItemNotice(const ItemInfo& item, int32_t count);
