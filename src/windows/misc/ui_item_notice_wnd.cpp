// The pickup notice: layout by the measured text, the five-second life, the drawing.
#include "windows/misc/ui_item_notice_wnd.h"

#include "platform/clock.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"

namespace {

// Shows a picked-up item in a small box sized to its text, and removes the box once more than five
// seconds have passed since the last item text. ShowItemNotice makes the window and fills it with
// three messages; the identified flag has to come before the item text, because the measured name
// is built with it. The measured text only sets the width, while drawing takes the name from the
// copied ItemInfo record.
constexpr int32_t kItemNoticeWnd = 58;
constexpr int32_t kMsgPickedUp = 153;  // "%s %d ..."
constexpr int kNoticeHeight = 32;
constexpr int kNoticeWidthStep = 28;
constexpr int kNoticeLineHeight = 12;

std::string NoticeFullName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize] = {};
  return item.GetFullName(name);
}

}  // namespace

void UIItemNoticeWnd::OnProcess() {
  if (plat::TimeMs() - m_lastUpdate > kShowMs) windowMgr.DeleteWindow(kItemNoticeWnd);
}

void UIItemNoticeWnd::OnDraw() {
  DrawSysBox(0, 0, 0, 0);
  if (!m_itemName.empty()) DrawItemBitmapByName(13, 5, m_itemName.c_str(), m_identified);
  // The coloured name runs and the record's count (message 696), as the item windows draw them.
  DrawItemTextFormatted(41, 10, m_w - 50, m_item, 0x00000000, kNoticeLineHeight);
}

int UIItemNoticeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  switch (message) {
    case UM_NOTICE_IDENTIFIED:
      m_identified = a1 != 0 ? 1 : 0;
      return 0;
    case UM_NOTICE_ITEM: {
      const char* id = reinterpret_cast<const char*>(a3);
      // A null id becomes the empty text, for which OnDraw leaves out the icon.
      m_itemName = id ? id : "";
      ItemInfo shown;
      shown.m_itemName = m_itemName;
      shown.m_isIdentified = m_identified;
      m_measureText = FillMessage(GetMsgStr(kMsgPickedUp), {NoticeFullName(shown)}, {a2});
      int width = GetTextWidth(m_measureText.c_str(), 0, 0, 12, 0) + 54;
      // Rounds up to a multiple of 28, so near-equal names share a width: a text of 100 gives 154,
      // then (154 + 27) / 28 = 6 steps, so 168.
      width = (width + kNoticeWidthStep - 1) / kNoticeWidthStep * kNoticeWidthStep;
      if (width != m_w) Resize(width, kNoticeHeight);
      Invalidate();
      m_lastUpdate = plat::TimeMs();
      return 0;
    }
    case UM_SET_ITEMINFO:
      // The record is copied, so the pointer need only hold during the call; a null one keeps the
      // previous item.
      if (const auto* item = reinterpret_cast<const ItemInfo*>(a1)) m_item = *item;
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void ShowItemNotice(const ItemInfo& item, int32_t count) {
  UIWindow* w = windowMgr.MakeWindow(kItemNoticeWnd);
  if (!w) return;
  w->SendMsg(nullptr, UM_NOTICE_IDENTIFIED, item.m_isIdentified, 0, 0, 0);
  w->SendMsg(nullptr, UM_NOTICE_ITEM, 0, count, reinterpret_cast<intptr_t>(item.m_itemName.c_str()),
             0);
  w->SendMsg(nullptr, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}
