// The command list window: the session's command and hot-key lists in two-column cells, their
// help balloons and lamps, and the click that runs a command or a hot key.
#include "windows/misc/ui_command_list_wnd.h"

#include <algorithm>
#include <string>

#include "core/client_info.h"
#include "game/command_processor.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

constexpr int kClTop = 17;         // below the title bar
constexpr int kClCellLeft = 25;    // the first column's cell
constexpr int kClCellTop = 19;
constexpr int32_t kClCursorOverEntry = 2;

// The help message of a command id (the option commands' and the other commands').
struct HelpRow {
  int32_t command, msg;
};
// Searched from the top by ClCommandHelp, which handles 53, 107 and 137 itself because their text
// depends on an option's state or the service type.
constexpr HelpRow kClHelp[] = {
    {134, 787}, {135, 804}, {105, 700}, {108, 716}, {112, 729},  {113, 732},  {147, 907},
    {60, 736},  {106, 710}, {140, 849}, {114, 735}, {119, 767},  {120, 770},  {121, 771},
    {8, 37},    {7, 35},    {11, 36},   {42, 177},  {164, 1043}, {166, 1107}, {150, 918},
    {145, 923}, {146, 924}, {14, 33},   {6, 34},    {22, 132},   {21, 133},   {24, 135},
    {27, 138},  {9, 38},    {43, 217},  {23, 134},  {51, 313},   {109, 724},  {111, 728},
    {110, 727}, {15, 349},  {17, 60},   {16, 58},   {141, 852},  {160, 952},
};

// A command without an option word counts as off.
bool ClOptionOn(int32_t command) {
  const int32_t* word = CommandOptionWord(command);
  return word && *word != 0;
}

// An empty result means the command has no help, and OnMouseHover then shows no balloon.
std::string ClCommandHelp(int32_t command) {
  switch (command) {
    case 53:
      return GetMsgStr(ClOptionOn(53) ? 318 : 317);
    case 107:
      return GetMsgStr(ClOptionOn(107) ? 722 : 723);
    case 137:
      return GetServiceType() == SERVICE_AMERICA ? "/set2 : /set1 + /q3" : GetMsgStr(735);
    default:
      for (const HelpRow& row : kClHelp)
        if (row.command == command) return GetMsgStr(row.msg);
      return "";
  }
}

// Null means the command has no recorded state, so OnDraw gives its entry no lamp.
const CommandState* ClState(int32_t command) {
  for (const CommandState& s : g_session.m_commandStates)
    if (s.msgId == command) return &s;
  return nullptr;
}

}  // namespace

UICommandListWnd::~UICommandListWnd() = default;

void UICommandListWnd::OnCreate(int w, int h) {
  m_tabCtrl = new UITabCtrl;
  m_tabCtrl->Create(20, 132);
  m_tabCtrl->Move(0, kClTop);
  m_tabCtrl->m_tabCount = 3;
  m_tabCtrl->m_tabSet = UITabCtrl::kCommandTabs;
  m_tabCtrl->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
  AddChild(m_tabCtrl);
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, 14, 1, h - 38);
  AddChild(m_scrollBar);
  itemgrid::AddSysButton(this, kIdBase, "base", 3, "");
  itemgrid::AddSysButton(this, kIdClose, "close", w - 14, "Alt+Y");
  // Whole rows only: a height of 138 gives (138 - 38) / 20 = 5. Must be set before
  // UpdateScrollBar, which compares it with the number of rows in the list.
  m_visibleRows = (h - 38) / kRowHeight;
  UpdateScrollBar();
}

// Falls back to tab 0 before the tab control exists, and clamps its state so callers get 0 to 2.
int UICommandListWnd::ShownTab() const {
  return m_tabCtrl ? std::clamp(m_tabCtrl->m_state, 0, 2) : 0;
}

// Returns the session's own list, not a copy. A tab other than 0 or 1 gives the hot keys.
const std::vector<std::pair<const char*, int32_t>>& UICommandListWnd::Entries(int tab) {
  switch (tab) {
    case 0:
      return g_session.m_optionCommandList;
    case 1:
      return g_session.m_otherCommandList;
    default:
      return g_session.m_windowHotKeyList;
  }
}

std::string UICommandListWnd::HelpText(int tab, int index) {
  const auto& list = Entries(tab);
  if (index < 0 || size_t(index) >= list.size()) return "";
  if (tab == 2) {
    // The labels are a separate list matched by index. It may be shorter than the hot key list or
    // hold null entries, and both cases give no balloon.
    const auto& labels = g_session.m_hotKeyLabelList;
    return size_t(index) < labels.size() && labels[size_t(index)] ? labels[size_t(index)] : "";
  }
  return ClCommandHelp(list[size_t(index)].second);
}

void UICommandListWnd::OnDraw() {
  using itemgrid::BasicBitmap;
  using itemgrid::CeilDiv;
  dlg::DrawTitleBar(this, true);
  DrawBox(0, kClTop, m_w, m_h - kClTop, dlg::Chip(14, 6));
  DrawBox(1, kClTop, m_w - 2, m_h - kClTop, dlg::Chip(2, 2));
  // The side borders are tiled in steps of 8 pixels, rounded up so that the last tile covers any
  // remainder. A bitmap that can't be found is left out.
  if (const CBitmapRes* left = BasicBitmap("itemwin_left.bmp"))
    for (int k = 0; k < CeilDiv(m_h - 42, 8); ++k) DrawBitmap(0, 19 + 8 * k, left, false);
  if (const CBitmapRes* right = BasicBitmap("itemwin_right.bmp"))
    for (int k = 0; k < CeilDiv(m_h - 38, 8); ++k)
      DrawBitmap(m_w - right->m_width, kClTop + 8 * k, right, false);
  DrawBox(18, kClTop, 1, m_h - 21, dlg::Chip(14, 6));
  if (const CBitmapRes* mid = BasicBitmap("btnbar_mid.bmp"))
    for (int k = 0; k < CeilDiv(m_w - 42, 21); ++k)
      DrawBitmap(21 + 21 * k, m_h - mid->m_height, mid, false);
  if (const CBitmapRes* left = BasicBitmap("btnbar_left.bmp"))
    DrawBitmap(0, m_h - left->m_height, left, false);
  if (const CBitmapRes* right = BasicBitmap("btnbar_right.bmp"))
    DrawBitmap(m_w - right->m_width, m_h - 21, right, false);
  const char* title = GetServiceType() == SERVICE_BRAZIL ? "Lista de Comandos" : "Command List";
  TextOutWithShadow(17, 2, title, 0, 0x000000, 0xFFFFFF, 0, 12);

  const int tab = ShownTab();
  const auto& list = Entries(tab);
  const int b = CellWidth();
  for (int k = 0; k < m_visibleRows * m_columns; ++k) {
    // Entries fill the cells from left to right, then down. With two columns and m_firstRow 2, k =
    // 3 is entry 7, drawn in column 1 of row 1.
    const int index = m_firstRow * m_columns + k;
    if (index < 0 || size_t(index) >= list.size()) break;
    const int column = k % m_columns, row = k / m_columns;
    const int cx = kClCellLeft + b * column, cy = kClCellTop + kRowHeight * row;
    // The hovered cell is a filled box with a white one inside it, one pixel smaller on each side,
    // which leaves a thin frame. It's drawn before the text so as not to cover it.
    if (index == m_hoverIndex) {
      DrawBox(cx, cy, b, kRowHeight, dlg::Chip(6, 2));
      DrawBox(cx + 1, cy + 1, b - 2, kRowHeight - 2, 0xFFFFFF);
    }
    const char* text = list[size_t(index)].first ? list[size_t(index)].first : "";
    TextOutA((tab == 0 ? 50 : 40) + b * column, 22 + kRowHeight * row, text, 0, 0, 12, 0x000000);
    // In tab 2 the second value is a hot key, not a command id, so looking it up could match an
    // unrelated command's state.
    if (tab == 2) continue;
    if (const CommandState* state = ClState(list[size_t(index)].second))
      DrawBitmap(27 + b * column, 22 + kRowHeight * row,
                 BasicBitmap(state->value ? "grp_online.bmp" : "grp_offline.bmp"), true);
  }
}

int UICommandListWnd::EntryAt(int x, int y) const {
  if (x < 0 || y <= 16 || y >= m_visibleRows * kRowHeight + kClTop) return -1;
  // The columns are the drawn cells, B wide from x = 25.
  const int b = CellWidth();
  // The width test keeps the division below from dividing by zero in a window narrower than 42
  // pixels.
  if (b <= 0 || x < kClCellLeft || x >= kClCellLeft + m_columns * b) return -1;
  const int column = (x - kClCellLeft) / b;
  // In a window 280 wide the cells are 120 wide. Unscrolled, the point (150, 40) gives column (150
  // - 25) / 120 = 1 and row (40 - 17) / 20 = 1, so entry 3.
  const int index = m_columns * m_firstRow + column + m_columns * ((y - kClTop) / kRowHeight);
  // The last row may have an unused cell, and a short list unused rows; both count as no entry.
  return size_t(index) < Entries(ShownTab()).size() ? index : -1;
}

void UICommandListWnd::SetHover(int index) {
  // Mouse moves within one cell end here and cause no redraw.
  if (index == m_hoverIndex) return;
  m_hoverIndex = index;
  Invalidate();
}

void UICommandListWnd::OnMouseHover(int x, int y) {
  const int index = EntryAt(x, y);
  // Runs before the return below so that leaving the entries clears the highlight.
  SetHover(index);
  if (index < 0) return;
  uictl::SetCursorAction(kClCursorOverEntry);
  const std::string text = HelpText(ShownTab(), index);
  // The balloon's position snaps to a 20-pixel grid so it doesn't follow each small move: the
  // point (75, 50) puts it at (60, 21).
  if (!text.empty())
    uictl::ShowBalloon(this, (x - 40) / 20 * 20 + 40, (y - kClTop) / 20 * 20 + 1, text.c_str(),
                       0xFFFFFF);
}

void UICommandListWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int index = EntryAt(x, y);
  SetHover(index);
  if (index >= 0) {
    const int tab = ShownTab();
    const int32_t value = Entries(tab)[size_t(index)].second;
    if (tab == 2) {
      windowMgr.ProcessHotKey(uint32_t(value), kHotKeyFromCommandList);
    } else {
      // Static because only the array's address goes into the message. Just kHiCommand gets these
      // three empty words; other commands get 0.
      static const char* const kNoWords[3] = {"", "", ""};
      hud::SendModeMsg(MM_PROCESS_COMMAND, value,
                       value == kHiCommand ? reinterpret_cast<intptr_t>(kNoWords) : 0);
    }
  }
  Invalidate();
}

// Below the title bar a double click does nothing, so it doesn't run the entry again.
void UICommandListWnd::OnLBtnDblClk(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UICommandListWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  // Moves three rows at most, and fewer in a small window so that one row stays in view. A
  // negative delta scrolls down.
  const int n = std::min(m_visibleRows - 1, 3);
  SendMsg(this, UM_SCROLL_V, delta < 0 ? n : -n, 0, 0, 0);
}

void UICommandListWnd::UpdateScrollBar() {
  // The shown tab's own count: the three lists differ in length.
  const int total = int(Entries(ShownTab()).size());
  // Rounds up so that an odd last entry gets its own row: 7 entries in two columns make 4 rows.
  // With 3 rows visible the range is 1, and m_firstRow is held to 0 or 1.
  const int rows = (total + m_columns - 1) / m_columns;
  const int range = rows - m_visibleRows;
  if (range > 0) {
    m_scrollable = 1;
    m_firstRow = std::clamp(m_firstRow, 0, range);
    // The bar may not exist yet; m_scrollable and m_firstRow are still brought up to date.
    if (m_scrollBar) {
      m_scrollBar->SetRange(range, m_visibleRows, rows);
      m_scrollBar->SetPos(m_firstRow);
    }
  } else {
    m_scrollable = 0;
    m_firstRow = 0;
    if (m_scrollBar) m_scrollBar->SetRange(0, m_visibleRows, rows);
  }
  if (m_scrollBar) m_scrollBar->Invalidate();
}

// Adds first and lets UpdateScrollBar clamp, then returns the rows really moved. From row 2 with a
// range of 3, a delta of 3 returns 1.
int UICommandListWnd::ScrollBy(int delta) {
  const int before = m_firstRow;
  m_firstRow += delta;
  UpdateScrollBar();
  if (m_firstRow != before) Invalidate();
  return m_firstRow - before;
}

int UICommandListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kIdClose) windowMgr.DeleteWindow(WID_COMMANDLISTWND);
      return 0;
    case UM_SCROLL_V:
      return ScrollBy(int(a1));
    case UM_PAGE_UP:
      // A page is one row less than the view, so one row stays visible as a point of reference.
      return ScrollBy(-(m_visibleRows - 1));
    case UM_PAGE_DOWN:
      return ScrollBy(m_visibleRows - 1);
    case UM_TAB_CHANGED:
      // The index belongs to the tab just left and would highlight an unrelated entry in the new
      // one. m_firstRow is kept but clamped to the new list's length.
      m_hoverIndex = -1;
      UpdateScrollBar();
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
