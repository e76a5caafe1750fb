// The list-selection dialogs: the base's rows, scrolling, hit test and drawing, and what each
// member's rows hold and answer.
#include "windows/misc/ui_item_identify_wnd.h"

#include <algorithm>
#include <cstring>

#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Lets the player pick one row from a list that is filled by messages. UM_ADD_ITEM appends a row
// to m_items, and UpdateScrollRange must follow a change of the rows so that the first visible row
// and the scroll bar fit them. Drawing and hit testing both go from m_firstRow to an index into
// m_items, which m_selected keeps. OK and Cancel arrive as commands and run the virtual Ok and
// Cancel, where a derived dialog sends its own answer and closes by its window id.
constexpr int kListRowTop = 34, kListRowHeight = 32;
constexpr int32_t kListMsgIdentify = 521, kListMsgComposition = 522, kListMsgEggs = 599,
                  kListMsgSpells = 697;
constexpr int32_t kListInventoryWnd = 8;
constexpr int16_t kListItemIdKind = 2;

void RedrawListInventory() {
  if (UIWindow* w = windowMgr.WindowOf(kListInventoryWnd)) w->Invalidate();
}

}  // namespace

// ---- the base (window 73) ----

UIItemIdentifyWnd::UIItemIdentifyWnd() = default;
UIItemIdentifyWnd::~UIItemIdentifyWnd() = default;

void UIItemIdentifyWnd::OnCreate(int w, int h) {
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, kListRowTop, 1, h - 55);
  AddChild(m_scrollBar);
  AddSkinButton(this, "btn_ok", ID_OK, w - 92, h - 24);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, w - 46, h - 24);
  m_defPushId = ID_OK;
  // A derived dialog sets its title in its constructor, so only a dialog without one gets the
  // appraisal title.
  if (m_title.empty()) m_title = GetMsgStr(kListMsgIdentify);
  // Rows can be added while m_scrollBar is still null, so the new bar is given the current range
  // here.
  UpdateScrollRange();
}

void UIItemIdentifyWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIItemIdentifyWnd::Close() { windowMgr.DeleteWindow(m_windowId); }

// Turns the position in m_items into the inventory index stored in that row. The bounds check also
// covers a selection left over from a longer list.
int32_t UIItemIdentifyWnd::SelectedIndex() const {
  if (m_selected < 0 || m_selected >= RowCount()) return -1;
  return m_items[size_t(m_selected)].m_itemIndex;
}

// With four visible rows the list covers y from 34 to 161. For y = 100 and a first row of 3, (100
// - 34) / 32 = 2 and the index is 5; with five items or fewer that is past the end and gives -1.
int UIItemIdentifyWnd::HitTest(int x, int y) const {
  if (x > m_w - 14 || x <= 3 || y <= kListRowTop - 1 ||
      y >= kListRowTop + kListRowHeight * m_visibleRows)
    return -1;
  const int index = ((y - kListRowTop) / kListRowHeight + m_firstRow) * m_columns;
  return index < RowCount() ? index : -1;
}

// Brings m_firstRow back into range and passes the same numbers to the bar. Ten items in one
// column with four visible rows leave spare = 6, so the first row may be 0 to 6; a list that fits
// is held at 0.
void UIItemIdentifyWnd::UpdateScrollRange() {
  const int total = dlg::CeilDiv(RowCount(), m_columns);
  const int spare = total - m_visibleRows;
  if (spare > 0) {
    m_canScroll = true;
    if (m_scrollBar) m_scrollBar->SetRange(spare, m_visibleRows, total);
    m_firstRow = std::clamp(m_firstRow, 0, spare);
  } else {
    m_canScroll = false;
    m_firstRow = 0;
    if (m_scrollBar) m_scrollBar->SetRange(0, m_visibleRows, total);
  }
  if (m_scrollBar) {
    m_scrollBar->SetPos(m_firstRow);
    m_scrollBar->Invalidate();
  }
}

// Relies on UpdateScrollRange for the clamping and returns the distance really moved. With a limit
// of 6, a first row of 5 and a delta of 3, the row becomes 6 and the result is 1.
int UIItemIdentifyWnd::Scroll(int delta) {
  const int old = m_firstRow;
  m_firstRow += delta;
  UpdateScrollRange();
  if (m_firstRow != old) Invalidate();
  return m_firstRow - old;
}

void UIItemIdentifyWnd::OnLBtnDown(int x, int y) {
  // Presses in the title strip go to the frame and leave the selection as it is.
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  // A press that hits no row gives -1 and so clears the selection.
  const int hit = HitTest(x, y);
  if (hit != m_selected) {
    m_selected = hit;
    Invalidate();
  }
}

void UIItemIdentifyWnd::OnLBtnDblClk(int x, int y) {
  // Selects first, so that Ok answers for the row under the pointer. On an empty place the
  // selection becomes -1 and Ok returns without closing.
  OnLBtnDown(x, y);
  // The title strip is left out; a double click there would otherwise confirm the row selected
  // earlier.
  if (y > 16) Ok();
}

void UIItemIdentifyWnd::OnWheel(int delta) {
  if (!m_canScroll) return;
  // With four visible rows the step is 3, so one row of the former view stays in sight. A negative
  // delta moves down the list.
  const int step = std::min(m_visibleRows - 1, 3);
  Scroll(delta < 0 ? step : -step);
}

void UIItemIdentifyWnd::AddInventoryRow(int32_t index) {
  const ItemInfo item = g_session.GetInventoryItem(index);
  if (item.m_itemIndex == 0) return;
  // The row is a copy, so later changes to the inventory do not show in it.
  m_items.push_back(item);
}

void UIItemIdentifyWnd::Ok() {
  const int32_t index = SelectedIndex();
  // Without a valid selection OK does nothing and the dialog stays open.
  if (index < 0) return;
  hud::SendModeMsg(MM_REQ_IDENTIFY, index);
  Close();
}

void UIItemIdentifyWnd::Cancel() {
  // Cancelling is an answer too: -1 goes out in place of an index.
  hud::SendModeMsg(MM_REQ_IDENTIFY, -1);
  Close();
}

// Returns true when the message is dealt with, even if nothing came of it, such as a command with
// another id. False leaves the choice to the caller: the base passes the message on, the dialogs
// 90, 94 and 99 drop it and answer 0.
bool UIItemIdentifyWnd::HandleListMessage(int message, intptr_t a1, intptr_t a2, int* result) {
  *result = 0;
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_OK) Ok();
      if (a1 == ID_CANCEL) Cancel();
      return true;
    case UM_SCROLL_V:
      *result = Scroll(int(a1));
      return true;
    case UM_PAGE_UP:
      *result = Scroll(-(m_visibleRows - 1));
      return true;
    case UM_PAGE_DOWN:
      *result = Scroll(m_visibleRows - 1);
      return true;
    case UM_ADD_ITEM:
      AddInventoryRow(int32_t(a2));
      UpdateScrollRange();
      Invalidate();
      return true;
    case UM_REFRESH:
      UpdateScrollRange();
      Invalidate();
      return true;
    case UM_CLEAR:
      // The old selection would pick another item of the new rows.
      m_items.clear();
      m_selected = -1;
      UpdateScrollRange();
      Invalidate();
      return true;
    default:
      return false;
  }
}

int UIItemIdentifyWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  int result = 0;
  // The list messages come first; the layout record and the frame see only what HandleListMessage
  // leaves alone.
  if (HandleListMessage(message, a1, a2, &result)) return result;
  if (message == UM_SETINFO) {
    dlg::TakeWndInfo(this, &m_wndInfo, a1);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

void UIItemIdentifyWnd::DrawRow(int row, int y, const ItemInfo& item) {
  (void)row;
  DrawItemBitmap(8, y, item, item.m_isIdentified);
  DrawItemText(40, y, item, 0x00000000, true);
}

// Shared by the derived dialogs, whose rows differ only through the virtual DrawRow.
void UIItemIdentifyWnd::DrawList() {
  dlg::DrawTitleBar(this, false);
  dlg::DrawTitle(this, m_title.c_str());
  DrawBox(0, 17, m_w, m_h - 17, dlg::Chip(14, 6));
  DrawBox(1, 17, m_w - 2, m_h - 17, dlg::Chip(2, 2));
  dlg::DrawButtonBar(this);
  for (int r = 0; r < m_visibleRows; ++r) {
    // The same row arithmetic as in HitTest; the two must agree, or a press would select another
    // row than the one seen.
    const int index = (m_firstRow + r) * m_columns;
    if (index >= RowCount()) break;
    const int y = kListRowTop + kListRowHeight * r;
    // Drawn before the row, so that the highlight lies behind the icon and the text.
    if (index == m_selected) DrawBox(5, y - 3, m_w - 24, 30, dlg::Chip(6, 2));
    DrawRow(index, y, m_items[size_t(index)]);
  }
}

void UIItemIdentifyWnd::OnDraw() { DrawList(); }

// ---- 74: card compounding ----

UIItemCompositionWnd::UIItemCompositionWnd() {
  // Close deletes the window by this id, so a derived dialog that kept the base's 73 would not
  // close itself.
  m_windowId = 74;
  m_title = GetMsgStr(kListMsgComposition);
}
UIItemCompositionWnd::~UIItemCompositionWnd() = default;

void UIItemCompositionWnd::OnCreate(int w, int h) { UIItemIdentifyWnd::OnCreate(w, h); }

// Saves to this dialog's own record, the one its SendMsg takes, so the place is kept apart from
// that of the base dialog.
void UIItemCompositionWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_compositionWndInfo); }

void UIItemCompositionWnd::OnDraw() { DrawList(); }

void UIItemCompositionWnd::Ok() {
  const int32_t index = SelectedIndex();
  if (index < 0) return;
  // Sends the chosen item together with the card. UM_SET_CARD must have come before, otherwise the
  // card index is still 0.
  hud::SendModeMsg(MM_REQ_ITEM_COMPOSITION, index, m_cardIndex);
  Close();
}

void UIItemCompositionWnd::Cancel() {
  // Both values are -1 here, so the card set earlier is not sent on a cancel.
  hud::SendModeMsg(MM_REQ_ITEM_COMPOSITION, -1, -1);
  Close();
}

int UIItemCompositionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                  intptr_t a3, intptr_t a4) {
  if (message == UM_SETINFO) {
    dlg::TakeWndInfo(this, &m_compositionWndInfo, a1);
    return 0;
  }
  if (message == UM_SET_CARD) {
    m_cardIndex = int16_t(a1);
    // The title is built anew from the message, so a second card replaces the first name instead
    // of being added behind it. Index 0, or a card the inventory lacks, leaves the plain title.
    m_title = GetMsgStr(kListMsgComposition);
    const ItemInfo card = g_session.GetInventoryItem(m_cardIndex);
    if (m_cardIndex != 0 && card.m_itemIndex != 0) {
      char name[ItemInfo::kNameBufferSize] = {};
      card.GetFullName(name);
      m_title += " (";
      m_title += name;
      m_title += ")";
    }
    Invalidate();
    return 0;
  }
  return UIItemIdentifyWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- 90: pet eggs ----

UIListSelectWnd90::UIListSelectWnd90() {
  m_windowId = 90;
  m_title = GetMsgStr(kListMsgEggs);
}
UIListSelectWnd90::~UIListSelectWnd90() = default;

void UIListSelectWnd90::OnDraw() { DrawList(); }

void UIListSelectWnd90::Ok() {
  const int32_t index = SelectedIndex();
  if (index < 0) return;
  // The row is the copy the list was made from: only the inventory's own record is current, and
  // an egg that left the inventory since is not offered.
  if (g_session.GetInventoryItem(index).m_itemIndex != index) return;
  // The chosen index is stored before the item windows are refreshed, so whatever they read from
  // the session while redrawing is already the new egg.
  g_session.m_petEggIndex = index;
  windowMgr.RefreshItemWindows();
  RedrawListInventory();
  hud::SendModeMsg(MM_LISTSELECT90_ANSWER, index);
  Close();
}

// Closes without sending an answer, unlike the appraisal and compounding dialogs.
void UIListSelectWnd90::Cancel() { Close(); }

// Messages that HandleListMessage does not know end here with 0; they reach neither the base's
// SendMsg nor the frame.
int UIListSelectWnd90::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t,
                               intptr_t) {
  int result = 0;
  HandleListMessage(message, a1, a2, &result);
  return result;
}

// ---- 94: item kinds ----

UIListSelectWnd94::UIListSelectWnd94() {
  m_windowId = 94;
  m_title = "LIST";
}
UIListSelectWnd94::~UIListSelectWnd94() = default;

void UIListSelectWnd94::OnDraw() { DrawList(); }

void UIListSelectWnd94::Ok() {
  if (m_selected < 0 || m_selected >= RowCount()) return;
  // The answer is the item id, not SelectedIndex: these rows are made from a bare id and hold no
  // inventory index.
  const int32_t itemId = m_items[size_t(m_selected)].GetItemId();
  // Kind 2 has a message of its own that carries just the id. Other kinds share the second
  // message, which also names the kind so that the receiver can tell them apart. Cancel makes the
  // same choice with -1 as the id.
  if (m_listKind == kListItemIdKind)
    hud::SendModeMsg(MM_LISTSELECT94_ANSWER, itemId);
  else
    hud::SendModeMsg(MM_LISTSELECT94_ANSWER2, itemId, m_listKind);
  Close();
}

void UIListSelectWnd94::Cancel() {
  if (m_listKind == kListItemIdKind)
    hud::SendModeMsg(MM_LISTSELECT94_ANSWER, -1);
  else
    hud::SendModeMsg(MM_LISTSELECT94_ANSWER2, -1, m_listKind);
  Close();
}

int UIListSelectWnd94::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t,
                               intptr_t) {
  // Must be tested before the shared handling, because this dialog gives the number 34 its own
  // meaning, the list kind, and so takes no layout record.
  if (message == UM_LIST_KIND) {
    m_listKind = int16_t(a1);
    return 0;
  }
  if (message == UM_ADD_ITEM) {
    // a1 points at a 16-bit item id; the row is a record holding only that id.
    if (a1) {
      uint16_t id = 0;
      // Copies two bytes, so the sender's id need not be aligned for a 16-bit read.
      std::memcpy(&id, reinterpret_cast<const void*>(a1), sizeof id);
      ItemInfo item;
      item.SetItemName(id);
      item.m_isIdentified = 1;
      m_items.push_back(item);
    }
    UpdateScrollRange();
    Invalidate();
    return 0;
  }
  int result = 0;
  HandleListMessage(message, a1, a2, &result);
  return result;
}

// ---- 99: spells ----

UIListSelectWnd99::UIListSelectWnd99() {
  m_windowId = 99;
  m_title = GetMsgStr(kListMsgSpells);
}
UIListSelectWnd99::~UIListSelectWnd99() = default;

void UIListSelectWnd99::OnDraw() { DrawList(); }

// Ignores the record, which is blank in this dialog; the row number leads to the skill id, and
// that gives both icon and name.
void UIListSelectWnd99::DrawRow(int row, int y, const ItemInfo&) {
  const int32_t skillId = m_skillIds[size_t(row)];
  const std::string icon = std::string("item\\") + GetSkillIdName(skillId) + ".bmp";
  hud::DrawUIBitmap(this, 8, y, icon.c_str());
  TextOutA(40, y + 4, GetSkillDisplayName(skillId), 0, 0, 12, 0x00000000);
}

void UIListSelectWnd99::Ok() {
  // Checks against m_skillIds, since the id that is sent comes from there and not from the
  // records.
  if (m_selected < 0 || size_t(m_selected) >= m_skillIds.size()) return;
  hud::SendModeMsg(MM_LISTSELECT99_ANSWER, m_skillIds[size_t(m_selected)]);
  Close();
}

void UIListSelectWnd99::Cancel() { Close(); }

int UIListSelectWnd99::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t,
                               intptr_t) {
  if (message == UM_ADD_ITEM) {
    // m_skillIds and m_items must grow together: row n of one belongs to row n of the other.
    m_skillIds.push_back(int32_t(a1));
    m_items.emplace_back();  // the base counts rows by its records
    UpdateScrollRange();
    Invalidate();
    return 0;
  }
  // Answered without effect. The shared handling would empty m_items but leave m_skillIds, and
  // rows added afterwards would show the old ids.
  if (message == UM_CLEAR) return 0;
  int result = 0;
  HandleListMessage(message, a1, a2, &result);
  return result;
}
