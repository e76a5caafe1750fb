// The quest list and quest detail windows over the session's quest list and the quest display
// table.
#include "windows/misc/ui_quest_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/resource_manager.h"
#include "game/requests/request_writer.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace {

// Shows the session's quests in a scrolling list with three tabs, and one quest in a detail
// window. The list window stores the chosen quest's id, the filter and the first row, and walks
// the session list again for each drawing, click and scroll range. Opening a quest sends its id to
// the detail window, which copies the deadline and hunting targets from the session record and
// takes its texts from the display table. UM_REFRESHITEM makes either window catch up after the
// session has changed.
constexpr int32_t kQwMsgTitle = 1317;
constexpr int kQwTop = 17;
constexpr int kQwFirstRowY = 20;
constexpr int32_t kQwIgnored = 38;
constexpr int kQwTextBytes = 50;

// Display table texts may be null, and a std::string must not be built from a null pointer.
const char* QwText(const char* text) { return text ? text : ""; }

UIBitmapButton* QwButton(UIWindow* parent, int id, const char* name, int x, int y) {
  const std::string base = name;
  return hud::MakeButton(parent, id, hud::UIPath((base + ".bmp").c_str()),
                         hud::UIPath((base + "_a.bmp").c_str()),
                         hud::UIPath((base + "_b.bmp").c_str()), x, y);
}

// The result points into the session's list, so it is for immediate use and must not be kept
// across a change of that list. Null means the quest is not there.
const QuestRecord* QwFindQuest(int32_t id) {
  for (const QuestRecord& q : g_session.m_questList)
    if (q.m_questId == id) return &q;
  return nullptr;
}

}  // namespace

// ---- UIQuestWnd ----

UIQuestWnd::~UIQuestWnd() = default;

// Tab 0 shows quests with a nonzero active mark, tab 1 those with zero, and tab 2 shows both.
bool UIQuestWnd::IsListed(const QuestRecord& quest, int32_t filter) {
  // One rule for the rows and the scroll range, so both count the same quests.
  switch (filter) {
    case 0:
      return quest.m_isActive != 0;
    case 1:
      return quest.m_isActive == 0;
    default:
      return true;
  }
}

void UIQuestWnd::OnCreate(int w, int h) {
  m_btnBarStyle = 1;
  AddResizeGrip(UIPanel::kBottomRight);
  m_tabCtrl = new UITabCtrl;
  m_tabCtrl->Create(20, 94);
  m_tabCtrl->Move(0, kQwTop);
  m_tabCtrl->m_tabCount = 3;
  m_tabCtrl->m_tabSet = UITabCtrl::kQuestTabs;
  m_tabCtrl->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
  AddChild(m_tabCtrl);
  AddScrollBar(kQwTop, h - 46);
  m_titleButtons[0] = itemgrid::AddSysButton(this, kIdBase, "base", 3, nullptr);
  m_titleButtons[1] = itemgrid::AddSysButton(this, kIdMini, "mini", w - 28, "Ctrl+U");
  m_titleButtons[2] = itemgrid::AddSysButton(this, kIdClose, "close", w - 14, "Alt+U");
  m_viewButton = QwButton(this, kIdView, "btn_view", w - 107, h - 24);
  m_closeButton = QwButton(this, kIdClose, "btn_close", w - 61, h - 24);
  m_restoreHeight = h;
  // The division drops a partly visible row. The count has to be set before the refresh below,
  // which works out the scroll range from it.
  m_visibleRows = (h - 40) / kRowHeight;
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// Both the skipped and the taken rows count listed quests only. With first row 2 and three visible
// rows, the third, fourth and fifth quests that pass the filter are returned.
std::vector<int32_t> UIQuestWnd::ShownQuestIds() const {
  std::vector<int32_t> ids;
  int skip = m_firstRow;
  for (const QuestRecord& q : g_session.m_questList) {
    if (!IsListed(q, m_filter)) continue;
    if (skip-- > 0) continue;
    if (int(ids.size()) >= m_visibleRows) break;
    ids.push_back(q.m_questId);
  }
  return ids;
}

void UIQuestWnd::OnDraw() {
  DrawTitleBar();
  DrawTitleText(GetMsgStr(kQwMsgTitle));
  // Folded, the window is just its title bar, so nothing below it is drawn.
  if (m_h == kMinimisedHeight) return;
  DrawSideFrames(m_h - 38, 99, m_h > 120 ? m_h - 120 : 0);
  DrawBackground(m_h - 38);
  const uint32_t chip = dlg::Chip(2, 2);
  // Whole 32-pixel tiles only: a width of 248 gives (248 - 40) / 32 = 6 columns, which end at x
  // 232.
  for (int r = 0; r < (m_h - 38) / 32; ++r)
    for (int i = 0; i < (m_w - 40) / 32; ++i) DrawBox(40 + 32 * i, kQwTop + 32 * r, 32, 32, chip);
  DrawButtonBar(true);

  int k = 0;
  for (int32_t id : ShownQuestIds()) {
    // Looked up again by id; the null checks below then treat a quest that is not found as
    // inactive.
    const QuestRecord* q = QwFindQuest(id);
    const int y = kQwFirstRowY + kRowHeight * k++;
    const QuestDisplayEntry& entry = GetQuestInfo(id);
    std::string text;
    // A quest without a title in the display table still gets a row, with its id and state as text
    // and no icon.
    if (entry.m_title && *entry.m_title) {
      const std::string icon = hud::UIPath("item\\") + QwText(entry.m_picture1) + ".bmp";
      DrawBitmap(40, y, uictl::PlainBitmap(icon), true);
      text = entry.m_title;
    } else {
      char line[64];
      std::snprintf(line, sizeof line, "ID=%d , active=%d", id, q ? q->m_isActive : 0);
      text = line;
    }
    // The highlight is filled before the text is written, or it would cover it.
    if (id == m_selectedQuestId) DrawBox(88, y - 2, m_w - 110, kRowHeight, 0xC8C8C8);
    const bool active = q && q->m_isActive == 1;
    TextOutA(101, y + 1, text.c_str(), 0, 0, 12, active ? 0x969696 : 0xC8C8C8);
    TextOutA(100, y, text.c_str(), 0, 0, 12, active ? 0x000000 : 0x464646);
  }
}

// A point above the rows counts as the first row and one below them as the last visible row. The
// result is null when the filtered list ends before that row.
const QuestRecord* UIQuestWnd::QuestAt(int, int y) const {
  // With no visible rows the clamp below would get an upper bound under its lower one, which
  // std::clamp does not allow.
  if (m_visibleRows <= 0) return nullptr;
  const int row = std::clamp((y - kQwFirstRowY) / kRowHeight, 0, m_visibleRows - 1);
  int skip = row + m_firstRow;
  for (const QuestRecord& q : g_session.m_questList) {
    if (!IsListed(q, m_filter)) continue;
    if (skip-- == 0) return &q;
  }
  return nullptr;
}

void UIQuestWnd::OnLBtnDown(int x, int y) {
  if (y < kQwTop) UIFrameWnd::OnLBtnDown(x, y);
  if (const QuestRecord* q = QuestAt(x, y)) m_selectedQuestId = q->m_questId;
  Invalidate();
}

void UIQuestWnd::OnRBtnDown(int x, int y) {
  const QuestRecord* q = QuestAt(x, y);
  if (!q) return;
  // Asks for the opposite state: 1 becomes 0, anything else becomes 1. The session record is not
  // touched here, so the row keeps its look until the session's own mark changes.
  RequestWriter(kQuestActivePacket)
      .U32(2, uint32_t(q->m_questId))
      .U8(6, q->m_isActive != 1 ? 1 : 0)
      .Send();
  m_selectedQuestId = q->m_questId;
  Invalidate();
}

void UIQuestWnd::OnLBtnDblClk(int, int) { OpenDetail(); }

void UIQuestWnd::OpenDetail() {
  // Quest ids are positive here; zero or less means that no quest is selected.
  if (m_selectedQuestId <= 0) return;
  if (UIWindow* detail = windowMgr.MakeWindow(WID_QUESTDETAILWND))
    detail->SendMsg(this, UM_SHOW_DETAIL, m_selectedQuestId, 0, 0, 0);
}

// The range is the number of listed quests that do not fit: 12 quests in 8 rows give 4, so the
// first row may be 0 to 4. When all fit, the first row returns to 0, which also repairs a position
// left over from a longer tab.
void UIQuestWnd::UpdateQuestScrollBar() {
  int count = 0;
  for (const QuestRecord& q : g_session.m_questList)
    if (IsListed(q, m_filter)) ++count;
  const int range = count - m_visibleRows;
  m_scrollActive = range > 0 ? 1 : 0;
  if (range > 0)
    m_firstRow = std::clamp(m_firstRow, 0, range);
  else
    m_firstRow = 0;
  // The first row is already corrected at this point, so drawing stays in range even without a
  // bar.
  if (!m_scrollBar) return;
  m_scrollBar->SetRange(std::max(range, 0), m_visibleRows, count);
  if (range > 0) m_scrollBar->SetPos(m_firstRow);
  m_scrollBar->Invalidate();
}

// UpdateQuestScrollBar does the clamping, so the return value is the distance really moved. From
// row 3 with a range of 4, a delta of 5 moves to row 4 and returns 1.
int UIQuestWnd::ScrollRows(int delta) {
  const int before = m_firstRow;
  m_firstRow += delta;
  if (m_firstRow == before) return 0;
  UpdateQuestScrollBar();
  Invalidate();
  return m_firstRow - before;
}

// Rounding toward zero makes the middle width catch the widest span: 248 stays 248, 249 to 311
// become 280, and 312 to 320 become 312. Narrower requests also end at 248.
void UIQuestWnd::ResizeList(int w, int h) {
  w = std::min(w, 320);
  h = std::min(h, 380);
  // Widths 248, 280 or 312 (the division rounds toward zero); heights of whole rows.
  const int width = ((w < 232 ? -48 : w - 280) / 32) * 32 + 280;
  // At least 180 is taken, cut to a multiple of the row height, with 6 pixels added.
  const int height = (std::max(h, 180) / kRowHeight) * kRowHeight + 6;
  if (width != m_w || height != m_h) {
    Resize(width, height);
    // Must follow the resize and precede the scroll bar update, since it reads the new height and
    // feeds the range.
    m_visibleRows = (m_h - 40) / kRowHeight;
    PlaceGripAndBar(kQwTop, m_h - 46);
    UpdateQuestScrollBar();
    Invalidate();
    const int titleX[3] = {3, m_w - 28, m_w - 14};
    for (int i = 0; i < 3; ++i)
      if (m_titleButtons[i]) m_titleButtons[i]->Move(titleX[i], 3);
    if (m_viewButton) m_viewButton->Move(m_w - 107, m_h - 24);
    if (m_closeButton) m_closeButton->Move(m_w - 61, m_h - 24);
  }
  // The height just set is the one that unfolding returns to.
  m_restoreHeight = m_h;
  windowMgr.UpdateSnapRect(this);
}

void UIQuestWnd::TakeLayout(intptr_t record) {
  m_wndInfo = reinterpret_cast<QuestWndInfo*>(record);
  if (!m_wndInfo) return;
  // A record off the screen or with a tab outside the strip takes its default.
  windowMgr.CheckWndInfo(m_wndInfo);
  const QuestWndInfo r = *m_wndInfo;
  // The full height is applied first, even for a window stored folded, so that ResizeList records
  // it as the restore height before the fold below.
  SendMsg(this, UM_PANEL_RESIZE, UIPanel::kBottomRight, r.w, r.orgHeight, 0);
  m_filter = std::clamp(r.curTab, 0, 2);
  if (m_tabCtrl) m_tabCtrl->SendMsg(this, UM_SETSTATE, m_filter, 0, 0, 0);
  Invalidate();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  // Two different heights in the record mean that the window was folded when it was stored.
  if (r.h != r.orgHeight) SendMsg(this, UM_COMMAND, kIdMini, 0, 0, 0);
  Move(r.x, r.y);
}

// Stores the current height beside the restore height; TakeLayout recognises a folded window by
// their difference. Without a record from UM_SETINFO nothing is stored.
void UIQuestWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->orgHeight = m_restoreHeight;
  m_wndInfo->curTab = m_filter;
}

int UIQuestWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case kIdView:
          OpenDetail();
          return 0;
        case kIdClose:
          windowMgr.DeleteWindow(WID_QUESTWND);
          return 0;
        case kIdMini:
          itemgrid::ToggleFold(this, &m_restoreHeight, kMinimisedHeight);
          return 0;
        default:
          return 0;
      }
    case UM_SCROLL_V:
      return ScrollRows(int(a1));
    case UM_PAGE_UP:
      // A page is one row less than what is visible, so one row of the old page stays in view.
      return ScrollRows(-(m_visibleRows - 1));
    case UM_PAGE_DOWN:
      return ScrollRows(m_visibleRows - 1);
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottomRight) ResizeList(int(a2), int(a3));
      return 0;
    case UM_TAB_CHANGED:
      m_filter = std::clamp(int32_t(a1), 0, 2);
      Invalidate();
      // The first row is not reset on a tab change; the refresh pulls it into the new tab's range.
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      return 0;
    case UM_REFRESHITEM:
      Invalidate();
      UpdateQuestScrollBar();
      return 0;
    case UM_SETINFO:
      TakeLayout(a1);
      return 0;
    case kQwIgnored:
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- UIQuestDetailWnd ----

UIQuestDetailWnd::~UIQuestDetailWnd() = default;

void UIQuestDetailWnd::OnCreate(int w, int) {
  const uint32_t page = uictl::Rgb(250, 250, 250);
  m_textList = dlg::AddTextList(this, 21, 131, 307, 122, page);
  m_summaryList = dlg::AddTextList(this, 21, 281, 307, 42, page);
  const std::string close = "basic_interface\\que_close";
  hud::MakeButton(this, kIdClose, hud::UIPath((close + "_off.bmp").c_str()),
                  hud::UIPath((close + "_on.bmp").c_str()),
                  hud::UIPath((close + "_on.bmp").c_str()), w - 16, 3, "ESC");
  hud::MakeButton(this, kIdTargets, hud::UIPath("basic_interface\\que_btn_a.bmp"),
                  hud::UIPath("basic_interface\\que_btn_b.bmp"),
                  hud::UIPath("basic_interface\\que_btn_c.bmp"), 164, 340);
  // A single blank name stands in until ShowQuest fills the list, so that element 0 exists for the
  // label below.
  m_targetNames = {" "};
  m_selectedTarget = 0;
  m_targetText = new UIStaticText;
  m_targetText->Create(100, 14);
  m_targetText->Move(40, 343);
  m_targetText->m_opaque = 1;
  m_targetText->m_bgR = m_targetText->m_bgG = m_targetText->m_bgB = 242;
  m_targetText->SetText(m_targetNames[0].c_str(), 0);
  AddChild(m_targetText);
}

// An hour and minute that are both zero or less mean no deadline and give an empty text. Day 9 of
// month 3 at 17:45 reads "3/9 17:45"; the year is kept but not shown.
std::string UIQuestDetailWnd::EndTimeText() const {
  if (m_endHour <= 0 && m_endMinute <= 0) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d %2d:%2d", m_endMonth, m_endDay, m_endHour, m_endMinute);
  return text;
}

void UIQuestDetailWnd::OnDraw() {
  DrawBitmap(0, 0, uictl::SkinBitmap(hud::UIPath("basic_interface\\quest_window.bmp")), false);
  const QuestDisplayEntry& entry = GetQuestInfo(m_questId);
  if (entry.m_picture2 && *entry.m_picture2)
    DrawBitmap(20, 20, uictl::PlainBitmap(hud::UIPath("item\\") + entry.m_picture2 + ".bmp"),
               true);
  const char* title = QwText(entry.m_title);
  TextOutA(121, 61, title, 0, 0, 12, 0x969696);
  TextOutA(120, 60, title, 0, 0, 12, 0x000000);
  if (m_huntCount > 0) {
    // Shows the count of the target chosen in the drop-down; the index is held to 2, the last of
    // the three slots.
    const std::string count = std::to_string(m_huntCounts[std::min<size_t>(m_selectedTarget, 2)]);
    TextOutA(231, 345, count.c_str(), 0, 0, 12, 0x969696);
    TextOutA(230, 344, count.c_str(), 0, 0, 12, 0x000000);
  }
  const std::string end = EndTimeText();
  if (!end.empty()) {
    TextOutA(265, 345, end.c_str(), 0, 0, 12, 0x969696);
    TextOutA(264, 344, end.c_str(), 0, 0, 12, 0x000000);
  }
}

// Returns false and leaves the members alone when the session no longer has the quest. Names are
// appended, so withNames is for a caller that has just emptied the list; a refresh passes false,
// or each one would add the names again.
bool UIQuestDetailWnd::CopyRecord(bool withNames) {
  const QuestRecord* q = QwFindQuest(m_questId);
  if (!q) return false;
  m_endYear = int16_t(q->m_year);
  m_endMonth = int16_t(q->m_month);
  m_endDay = int16_t(q->m_day);
  m_endHour = int16_t(q->m_hour);
  m_endMinute = int16_t(q->m_minute);
  // The record keeps three targets; a longer list is cut there.
  m_huntCount = uint8_t(std::min<size_t>(q->m_missions.size(), kMaxTargets));
  // Cleared first, so a quest with fewer targets than before keeps no old ids or counts in the
  // unused slots.
  m_huntMobIds.fill(0);
  m_huntCounts.fill(0);
  for (size_t i = 0; i < m_huntCount; ++i) {
    const QuestRecord::Mission& m = q->m_missions[i];
    m_huntMobIds[i] = m.monsterId;
    m_huntCounts[i] = int16_t(m.count);
    // The length is bounded by the field and by kTargetNameBytes + 1, so a name without a
    // terminator is not read past its end.
    if (withNames)
      m_targetNames.emplace_back(m.name, strnlen(m.name, std::min(sizeof m.name, kTargetNameBytes + 1)));
  }
  return true;
}

void UIQuestDetailWnd::ShowQuest(int32_t questId) {
  m_questId = questId;
  const QuestDisplayEntry& entry = GetQuestInfo(questId);
  if (m_textList) {
    m_textList->ClearItems();
    // A named string keeps the text alive while the list box handles the message, which carries
    // only its address.
    const std::string text = QwText(entry.m_text1);
    m_textList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text.c_str()),
                        kQwTextBytes, 0, 0);
  }
  if (m_summaryList) {
    m_summaryList->ClearItems();
    const std::string text = QwText(entry.m_text2);
    m_summaryList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text.c_str()),
                           kQwTextBytes, 0, 0);
  }
  // Everything copied from the earlier quest is emptied before CopyRecord, because that call
  // changes nothing when the new quest is not in the session.
  m_targetNames.clear();
  m_selectedTarget = 0;
  m_huntCount = 0;
  m_huntMobIds.fill(0);
  m_huntCounts.fill(0);
  m_endYear = m_endMonth = m_endDay = m_endHour = m_endMinute = 0;
  CopyRecord(true);
  // A quest without targets has no names, so the label is blanked instead of reading element 0.
  if (m_targetText) m_targetText->SetText(m_targetNames.empty() ? "" : m_targetNames[0].c_str(), 0);
  Invalidate();
}

int UIQuestDetailWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kIdClose) {
        windowMgr.DeleteWindow(WID_QUESTDETAILWND);
      } else if (a1 == kIdTargets) {
        int sx = 20, sy = 340;
        GetGlobalCoor(&sx, &sy);
        const int lines = int(m_targetNames.size());
        // The height is 16 pixels for a name, up to 48: two names give 32, and three fill it.
        OpenTextList(m_targetNames, 0, WID_QUESTDETAILWND, 140, std::min(16 * lines, 48), sx + 1,
                     sy);
      }
      return 0;
    case UM_REFRESHITEM:
      // Updates deadline and counts but keeps the names and the chosen target, so the player's
      // selection survives a refresh.
      CopyRecord(false);
      Invalidate();
      return 0;
    case UM_SHOW_DETAIL:
      ShowQuest(int32_t(a1));
      return 0;
    case UM_COMBOBOX_SELECTED:
      // An answer outside the names (none chosen, or a stale list) changes nothing.
      if (a1 < 0 || size_t(a1) >= m_targetNames.size()) return 0;
      // The range check above comes before this cast, which would otherwise turn -1 into 255.
      m_selectedTarget = uint8_t(a1);
      if (m_targetText) m_targetText->SetText(m_targetNames[size_t(a1)].c_str(), 0);
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
