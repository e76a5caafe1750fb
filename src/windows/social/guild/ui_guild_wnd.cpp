// The guild tabs' base: strip, frame drawing, tab switching, layout record and scrolling table.
#include "windows/social/guild/ui_guild_wnd.h"

#include <algorithm>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/requests/request_messages.h"
#include "session/guild_info.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/social/social_util.h"

namespace guild {

// Runs what the guild tab windows have in common: tab strip, frame, remembered place and scrolling
// lists. A press on the strip becomes a tab number through TabAt, goes as UM_SELECT_TAB to
// SendMsg, and is checked by TabAllowed before one window is deleted and the next made. The menu
// rights and the master's name are read from the shared g_guildInfo, and requests go out while
// they are unknown. In a list, scroll messages end in ScrollTable::Scroll, where Update clamps the
// position that RowAt and IndexOfLine build their indexes on.
int TabAt(int x) { return std::clamp(x / kTabWidth, 0, 6); }

// The range check comes before the table lookup, so a negative or too large tab never indexes
// kBits. With rights 0x11, tabs 1 and 4 open besides 0 and 3, while 2 and 5 stay shut.
bool TabAllowed(int tab, int32_t rights) {
  static constexpr int32_t kBits[7] = {0, 0x01, 0x02, 0, 0x10, 0x80, 0};
  if (tab == 0 || tab == 3) return true;
  if (tab < 0 || tab >= 6) return false;
  return rights == -1 || (rights & kBits[tab]) != 0;
}

bool IsMaster() { return g_guildInfo.m_canEditGuild != 0; }

int SendMode(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  return social::SendMode(message, a, b, c);
}

std::string UiPic(const char* rest) { return uictl::UIName(rest); }

void Hide(UIWindow* w) {
  if (w) w->Move(kHiddenPlace, kHiddenPlace);
}

UIStaticText* MakeLabel(UIWindow* parent, int w, int x, int y) {
  auto* label = new UIStaticText;
  label->Create(w, 15);
  label->Move(x, y);
  parent->AddChild(label);
  return label;
}

UIBitmapButton* MakeUiButton(UIWindow* parent, int id, const char* base) {
  auto* b = new UIBitmapButton;
  const char* suffix[3] = {".bmp", "_a.bmp", "_b.bmp"};
  for (int k = 0; k < 3; ++k)
    b->SetBitmapName(UiPic((std::string(base) + suffix[k]).c_str()).c_str(), k);
  b->Create(std::max(b->m_bitmapMaxWidth, 1), std::max(b->m_bitmapMaxHeight, 1));
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

std::string CutOnCharacter(const std::string& text, size_t maxBytes) {
  return CutOnCharBoundary(text, maxBytes, g_codePage);
}

// ---- the scrolling table ----

void ScrollTable::MakeBar(UIWindow* owner) {
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(owner->m_w - 15, 63, 1, owner->m_h - 87);
  owner->AddChild(m_scrollBar);
}

void ScrollTable::Update(int entries) {
  // Rounds up so that a partly filled last line counts: 7 entries at 2 per line give (7 + 1) / 2 =
  // 4 lines. m_perLine must not be 0.
  const int lines = (std::max(entries, 0) + m_perLine - 1) / m_perLine;
  if (lines > m_visibleLines) {
    m_scrollable = 1;
    // Ten lines with seven visible allow positions 0 to 3, so a list that shrank cannot leave the
    // view past its end.
    m_scrollPos = std::clamp(m_scrollPos, 0, lines - m_visibleLines);
    if (m_scrollBar) {
      m_scrollBar->SetRange(lines - m_visibleLines, m_visibleLines, lines);
      m_scrollBar->SetPos(m_scrollPos);
    }
  } else {
    m_scrollable = 0;
    m_scrollPos = 0;
    if (m_scrollBar) m_scrollBar->SetRange(0, m_visibleLines, lines);
  }
  if (m_scrollBar) m_scrollBar->Invalidate();
}

// Adds delta unchecked, lets Update clamp the sum, and returns the part of the move that remains.
// From position 2 of 10 lines with 7 visible, a delta of 6 gives 8, is clamped to 3 and returns 1.
int ScrollTable::Scroll(int delta, int entries) {
  const int old = m_scrollPos;
  m_scrollPos += delta;
  if (m_scrollPos != old) Update(entries);
  return m_scrollPos - old;
}

int ScrollTable::RowAt(int x, int y, int w, int entries) const {
  const bool inX = m_xInclusive ? x >= m_xMin : (x > m_xMin && x <= w - m_xRightMargin);
  if (!inX || y < m_bandTop || y >= m_bandBottom) return -1;
  const int row = (y - m_bandTop) / m_lineHeight;
  // The result is the first entry of the line: position 2, two per line and row 1 give 4 + 2 = 6.
  const int index = m_scrollPos * m_perLine + row * m_perLine;
  return index < entries ? index : -1;
}

int ScrollTable::WheelStep(int delta) const {
  if (!m_scrollable || delta == 0) return 0;
  const int step = std::min(m_visibleLines - 1, 3);
  return delta < 0 ? step : -step;
}

int ScrollTable::IndexOfLine(int line, int entries) const {
  const int index = (m_scrollPos + line) * m_perLine;
  return line >= 0 && index < entries ? index : -1;
}

}  // namespace guild

// ---- UIGuildListCtrl ----

UIGuildListCtrl::~UIGuildListCtrl() = default;

// Calls UIEditCtrl directly, passing over the immediate base UIGuildEditCtrl, so that class's own
// focus handling does not run.
void UIGuildListCtrl::OnKillFocus() { UIEditCtrl::OnKillFocus(); }

// ---- UIGuildWnd ----

UIGuildWnd::~UIGuildWnd() = default;

void UIGuildWnd::BuildTabStrip() {
  if (m_tabLabels[0]) return;
  if (g_guildInfo.m_tabAccess == -1) guild::SendMode(MM_REQ_GUILD_MENU);
  for (int i = 0; i < 6; ++i) {
    auto* label = new UIStaticText;
    label->Create(62, 15);
    label->SetShortenText(GetMsgStr(340 + i));
    label->Move(3 + guild::kTabWidth * i, 22);
    AddChild(label);
    m_tabLabels[i] = label;
  }
  UIBitmapButton* close =
      social::MakeButton(this, guild::kCloseId, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  close->Move(m_w - 14, 3);
  close->SetToolTip("Alt+G");
}

void UIGuildWnd::OnDraw() {
  const int w = m_w, h = m_h;
  DrawBox(0, 17, w, 24, dlg::Chip(10, 2));
  for (int i = 0; i < 6; ++i)
    DrawBox(1 + guild::kTabWidth * i, 18, 64, 23,
            i == GetTabIndex() ? dlg::Chip(2, 2) : dlg::Chip(14, 6));
  dlg::DrawTitleBar(this, false);
  DrawBox(0, 41, w, h - 41, dlg::Chip(14, 6));
  DrawBox(1, 41, w - 2, h - 41, dlg::Chip(2, 2));
  dlg::DrawButtonBar(this);
}

void UIGuildWnd::OnLBtnDown(int x, int y) {
  if (y < 17) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (y > 41) return;
  const int tab = guild::TabAt(x);
  if (tab != GetTabIndex()) SendMsg(this, UM_SELECT_TAB, tab, 0, 0, 0);
}

void UIGuildWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
  m_wndInfo->curTab = GetTabIndex();
}

int UIGuildWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  switch (message) {
    case UM_SETINFO:
      // The window keeps this pointer and writes its place back through it in StoreWndInfo, so the
      // record must outlive the window.
      m_wndInfo = reinterpret_cast<GuildWndInfo*>(a1);
      if (!m_wndInfo) return 0;
      if (!m_wndInfo->IsUsable(windowMgr.ScreenWidth(), windowMgr.ScreenHeight()))
        m_wndInfo->SetGuildDefault();
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_REFRESH:
      InvalidateTree();
      return 0;
    case UM_SELECT_TAB: {
      const int tab = int(a1);
      // Checked before the deletion, so a refused tab leaves the current window open.
      if (!guild::TabAllowed(tab, g_guildInfo.m_tabAccess)) return 0;
      // The deletion stores this tab's place; the window itself goes at the next input pass.
      windowMgr.DeleteWindow(WID_GUILDWND);
      windowMgr.MakeWindow(WID_GUILDINFOWND + tab);
      return 0;
    }
    default:
      UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
      return 0;
  }
}

void UIGuildWnd::RequestPages(std::initializer_list<int> pages) {
  if (g_guildInfo.m_masterName.empty()) guild::SendMode(MM_REQ_GUILD_INFO, 0);
  for (int page : pages) {
    g_guildInfo.MarkPageRequested(page);
    guild::SendMode(MM_REQ_GUILD_INFO, page);
  }
}

bool UIGuildWnd::ScrollMessage(guild::ScrollTable& table, int message, intptr_t a1, int entries,
                               int* result) {
  int delta = 0;
  switch (message) {
    case UM_SCROLL_V:
      delta = int(a1);
      break;
    case UM_PAGE_UP:
      // One line less than the view, so a line of the old page stays visible.
      delta = -(table.m_visibleLines - 1);
      break;
    case UM_PAGE_DOWN:
      delta = table.m_visibleLines - 1;
      break;
    default:
      // *result is not written here, so the caller's own starting value stands.
      return false;
  }
  *result = table.Scroll(delta, entries);
  if (*result != 0) Invalidate();
  return true;
}

void UIGuildWnd::WheelTable(const guild::ScrollTable& table, int delta) {
  // Goes through the virtual SendMsg so that a tab's override can supply the entry count
  // ScrollMessage needs.
  if (const int step = table.WheelStep(delta))
    SendMsg(table.m_scrollBar, UM_SCROLL_V, step, 0, 0, 0);
}

bool UIGuildWnd::SelectRow(guild::ScrollTable& table, int x, int y, int entries) {
  // A point outside the rows gives -1, which clears the selection and counts as a change if a row
  // was selected.
  const int row = table.RowAt(x, y, m_w, entries);
  if (row == table.m_selected) return false;
  table.m_selected = row;
  Invalidate();
  return true;
}

void UIGuildWnd::OpenMenu(const std::vector<std::pair<std::string, int32_t>>& entries) {
  // Runs even for an empty list, so an old menu closes although no new one opens.
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  std::vector<social::MenuItem> items;
  for (const auto& [text, command] : entries) items.push_back({text, command});
  social::OpenPopupMenu(items, GetTabIndex() + WID_GUILDINFOWND);
}
