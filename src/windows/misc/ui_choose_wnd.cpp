// The NPC menu window.
#include "windows/misc/ui_choose_wnd.h"

#include <algorithm>
#include <cstring>

#include "game/requests/request_messages.h"
#include "session/item_info.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_say_dialog_wnd.h"

namespace {

constexpr int32_t kMsgEmptySlot = 666;  // an equipment slot with nothing in it: not offered

// Lets Rows() return a reference even while m_list is still null.
const std::vector<std::string> kNoMenuRows;

}  // namespace

UIChooseWnd::~UIChooseWnd() = default;

void UIChooseWnd::OnCreate(int w, int h) {
  m_list = dlg::AddChoiceList(this, w, h);
  m_defPushId = ID_OK;
  m_defCancelPushId = ID_DEFAULT;
}

void UIChooseWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIChooseWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

const std::vector<std::string>& UIChooseWnd::Rows() const {
  return m_list ? m_list->m_items : kNoMenuRows;
}

void UIChooseWnd::AddEntry(const char* text) {
  if (!text || !m_list) return;
  // Counts before either filter below, so a dropped entry still uses up its number. The count
  // starts at -1: the first entry is 0, and the last one offered is 252, answered as 253.
  const int32_t number = ++m_entryCount;
  if (number >= kMaxEntries) return;
  // A hidden entry keeps its number: the entries after it answer what the server numbered.
  if (std::strstr(text, GetMsgStr(kMsgEmptySlot))) return;
  std::string row = text;
  const char* end = text + std::strlen(text);
  int linkLength = 0;
  int32_t itemId = 0;
  // "^nItemID^" and a decimal digit: the row shows that item's name, the rest is dropped.
  constexpr size_t kLinkPrefix = 9;
  if (ParseItemLink(text, end, &linkLength, &itemId) && text[kLinkPrefix] >= '0' &&
      text[kLinkPrefix] <= '9') {
    row.clear();
    // Item id 0 leaves the row blank, but the row is still added and can be chosen.
    if (itemId != 0) {
      ItemInfo item;
      item.SetItemName(itemId);
      item.m_isIdentified = 1;
      char name[ItemInfo::kNameBufferSize] = {};
      item.PrintDisplayName(name, sizeof name);
      row = name;
    }
  }
  m_list->AddItem(row.c_str());
  // Runs parallel to the list rows. If the second of three entries is hidden, this holds {0, 2},
  // and choosing row 1 answers 3.
  m_entryNumbers.push_back(number);
  Invalidate();
}

void UIChooseWnd::Ok() {
  if (!AcceptNpcDialogClick()) return;
  // A menu with no rows has nothing to choose, so OK acts as Cancel. Past this test m_list can't
  // be null, because AddEntry adds numbers only when the list exists.
  if (m_entryNumbers.empty()) {
    SendMsg(this, UM_COMMAND, ID_CANCEL, 0, 0, 0);
    return;
  }
  const int32_t row = m_list->m_curItem;
  // With no valid row selected the click is ignored and the menu stays open.
  if (row < 0 || size_t(row) >= m_entryNumbers.size()) return;
  // Must come before DeleteWindow, since it reads members of this window.
  hud::SendModeMsg(MM_CHOOSE_MENU, m_entryNumbers[size_t(row)] + 1, m_npcId);
  windowMgr.DeleteWindow(WID_CHOOSEWND);
}

void UIChooseWnd::Cancel() {
  // Only the answer and the close request are sent here; this method doesn't delete the window
  // itself.
  hud::SendModeMsg(MM_CHOOSE_MENU, -1, m_npcId);
  hud::SendModeMsg(MM_CLOSE_NPC_WINDOWS, 0, 0);
}

int UIChooseWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // Ok() may have deleted this window, so nothing after it may touch a member; a1 is a
      // parameter.
      if (a1 == ID_OK) Ok();
      if (a1 == ID_CANCEL) Cancel();
      return 0;
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      if (m_list) m_list->SendMsg(this, message, 0, 0, 0, 0);
      return 0;
    case UM_ADD_ENTRY:
      AddEntry(reinterpret_cast<const char*>(a1));
      return 0;
    case UM_SETNAID:
      m_npcId = int32_t(a1);
      return 0;
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
