// The status window.
#include "windows/items/ui_status_wnd.h"

#include <cstdio>
#include <string>

#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

// Draws the session's status values and turns clicks into stat raise requests, page changes and
// folding. OnCreate adds the buttons; later UM_REFRESHSTATUS places the raise buttons again and
// asks for a redraw, and OnDraw reads the session afresh, so no status value is cached in the
// window. The two pages share one window: m_page picks what is drawn and whether the raise buttons
// are in view. A double click on the title bar sends the same command as the mini button.
constexpr int32_t kMsgStatusTitle = 105;
constexpr int kStatusFolded = 17;
constexpr int32_t kFirstRaiseId = 139;
constexpr int32_t kFirstStatId = 13;
// Raise buttons are hidden by moving them this far left, not by deleting them: 88 - 340 = -252,
// the x that SetPage uses too.
constexpr int kOffPage = 340;

// The combat values by status id 41 to 54, as the session keeps them.
int32_t Combat(int32_t id) {
  // The place of an id in this list is its index in m_combatValues, so both must keep the same
  // order: id 41 stands second and reads m_combatValues[1]. An id outside the list gives 0.
  static constexpr int32_t kOrder[] = {53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51};
  for (size_t i = 0; i < std::size(kOrder); ++i)
    if (kOrder[i] == id) return g_session.m_combatValues[i];
  return 0;
}

struct HelpArea {
  int x, y;
  int32_t msg;
};
constexpr HelpArea kHelpAreas[] = {
    {25, 22, 248},  {25, 38, 249},  {25, 54, 250},  {25, 70, 251},  {25, 86, 252},  {25, 102, 253},
    {118, 22, 254}, {118, 38, 260}, {118, 54, 256}, {118, 70, 257}, {118, 86, 259}, {118, 102, 258},
    {199, 22, 255}, {199, 38, 261}, {199, 54, 262}, {199, 70, 263},
};

}  // namespace

namespace statusview {

bool RaiseShown(int32_t value, int32_t cost, int32_t points) {
  // With a cost of 11 and 11 points, a stat of 98 still gets its button and a stat of 99 does not.
  return cost != 0 && cost <= points && value < 99;
}

// The division cuts off the remainder: 500 shows as 150, 505 as 149.
int32_t ShownAttackSpeed(int32_t aspd) { return (2000 - aspd) / 10; }

int32_t HelpAt(int x, int y, int* bx, int* by) {
  for (const HelpArea& a : kHelpAreas) {
    // The right and bottom edges are outside: the area at (25, 22) takes x 25 to 52 and y 22 to
    // 34, and its balloon goes to (25, 3). The two outputs are written only on a hit.
    if (x < a.x || x >= a.x + 28 || y < a.y || y >= a.y + 13) continue;
    *bx = a.x;
    *by = a.y - 19;
    return a.msg;
  }
  return 0;
}

}  // namespace statusview

void UIStatusWnd::OnCreate(int, int h) {
  itemgrid::AddSysButton(this, 134, "base", 3, "");
  itemgrid::AddSysButton(this, 136, "mini", 252, "Ctrl+A");
  itemgrid::AddSysButton(this, 135, "close", 266, "Alt+A");
  const std::string arrow = "basic_interface\\arw_right";
  for (int k = 0; k < 6; ++k)
    m_raiseButtons[size_t(k)] =
        loginui::AddButton(this, kFirstRaiseId + k, arrow, 88, 23 + 16 * k, arrow, arrow);
  m_orgHeight = h;
}

void UIStatusWnd::PlaceRaiseButtons() {
  const Session& s = g_session;
  for (int k = 0; k < 6; ++k) {
    // Call this on the first page only, since it moves buttons into view whatever m_page says.
    const bool shown =
        statusview::RaiseShown(s.m_stats[size_t(k)], s.m_statCosts[size_t(k)], s.m_statusPoints);
    if (m_raiseButtons[size_t(k)])
      m_raiseButtons[size_t(k)]->Move(shown ? 88 : 88 - kOffPage, 23 + 16 * k);
  }
}

void UIStatusWnd::SetPage(int page) {
  Invalidate();
  m_page = page;
  // Showing the first page puts all six buttons in view, and the refresh below then moves out
  // those that cannot be raised. For the second page the refresh leaves the buttons alone, so this
  // move is what hides them.
  for (int k = 0; k < 6; ++k)
    if (m_raiseButtons[size_t(k)])
      m_raiseButtons[size_t(k)]->Move(page == 0 ? 88 : -252, 23 + 16 * k);
  SendMsg(this, UM_REFRESHSTATUS, 0, 0, 0, 0);
}

void UIStatusWnd::Fold() { itemgrid::ToggleFold(this, &m_orgHeight, kStatusFolded); }

void UIStatusWnd::OnDraw() {
  if (const CBitmapRes* bar = itemgrid::BasicBitmap("titlebar_fix.bmp"))
    DrawBitmap(0, 0, bar, false);
  TextOutA(17, 4, GetMsgStr(kMsgStatusTitle), 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 3, GetMsgStr(kMsgStatusTitle), 0, 0, 12, 0);
  // Folded, the window is just the 17 pixel title bar, so nothing below it is drawn.
  if (m_h == kStatusFolded) return;
  const Session& s = g_session;
  if (m_page == 1) {
    if (const CBitmapRes* bg = itemgrid::BasicBitmap("statwin2_bg.bmp"))
      DrawBitmap(0, 17, bg, false);
    if (!s.m_statusPageTexts[0].empty())
      TextOutA(117, 59, s.m_statusPageTexts[0].c_str(), 0, 0, 12, 0);
    if (!s.m_statusPageTexts[1].empty())
      TextOutA(117, 84, s.m_statusPageTexts[1].c_str(), 0, 0, 12, 0);
    return;
  }
  if (const CBitmapRes* bg = itemgrid::BasicBitmap("statwin0_bg.bmp")) DrawBitmap(0, 17, bg, false);
  char text[64];
  // Formats into the shared buffer and draws at once, so the next call may overwrite it. Formats
  // with a single %d ignore b.
  const auto number = [&](int x, int y, bool right, const char* format, int32_t a, int32_t b = 0) {
    std::snprintf(text, sizeof text, format, a, b);
    right ? TextOutRight(x, y, text, 0, 1, 14, 0) : TextOutA(x, y, text, 0, 1, 14, 0);
  };
  for (int k = 0; k < 6; ++k) {
    const int y = 22 + 16 * k;
    number(54, y, false, "%d", s.m_stats[size_t(k)]);
    if (s.m_statBonus[size_t(k)] != 0) {
      TextOutA(67, y, "+", 0, 1, 14, 0);
      number(74, y, false, "%d", s.m_statBonus[size_t(k)]);
    }
    number(114, y, true, "%d", s.m_statCosts[size_t(k)]);
  }
  number(192, 21, true, "%d + %d", Combat(41), Combat(42));
  number(192, 37, true, "%d ~ %d", Combat(44), Combat(43));
  number(192, 53, true, "%d", Combat(49));
  number(192, 69, true, "%d", Combat(52));
  number(273, 21, true, "%d + %d", Combat(45), Combat(46));
  number(273, 37, true, "%d + %d", Combat(47), Combat(48));
  number(273, 53, true, "%d + %d", Combat(50), Combat(51));
  number(273, 69, true, "%d", statusview::ShownAttackSpeed(Combat(53)));
  number(273, 85, true, "%d", s.m_statusPoints);
  if (!g_guildInfo.m_guildName.empty())
    TextOutRight(273, 101, g_guildInfo.m_guildName.c_str(), 0, 0, 12, 0);
}

void UIStatusWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (x >= 20) return;
  // The page tabs are the left 20 pixels: y 17 to 42 is page 0, 43 to 66 is page 1. Lower down the
  // result is -1, which changes nothing.
  const int page = y >= 17 && y <= 42 ? 0 : y >= 43 && y <= 66 ? 1 : -1;
  if (page >= 0 && page != m_page) SetPage(page);
}

void UIStatusWnd::OnLBtnDblClk(int x, int y) {
  if (y <= 16) SendMsg(this, UM_COMMAND, 136, 0, 0, 0);
  (void)x;
}

void UIStatusWnd::OnMouseHover(int x, int y) {
  if (m_page != 0) return;
  int bx = 0, by = 0;
  if (const int32_t msg = statusview::HelpAt(x, y, &bx, &by))
    uictl::ShowBalloon(this, bx, by, GetMsgStr(msg), 0);
}

void UIStatusWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
  // While folded, h is 17 and orgHeight the full height. UM_SETINFO reads that difference as the
  // sign to fold again.
  m_wndInfo->orgHeight = m_orgHeight;
}

int UIStatusWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4) {
  switch (message) {
    case UM_COMMAND: {
      const Session& s = g_session;
      if (a1 >= kFirstRaiseId && a1 < kFirstRaiseId + 6) {
        const size_t k = size_t(a1 - kFirstRaiseId);
        if (s.m_statCosts[k] <= s.m_statusPoints) {
          // The stat id follows the button's place: button 141 is k = 2 and asks for stat 15, one
          // step at a time.
          loginui::SendToMode(MM_REQ_STATUS_UP, kFirstStatId + int32_t(k), 1);
          SendMsg(this, UM_REFRESHSTATUS, 0, 0, 0, 0);
        }
      } else if (a1 == 135) {
        windowMgr.DeleteWindow(WID_STATUSWND);
      } else if (a1 == 136) {
        Fold();
      }
      return 0;
    }
    case UM_SETINFO: {
      auto* record = reinterpret_cast<FoldWndInfo*>(a1);
      if (!record) return 0;
      m_wndInfo = record;
      // The record is checked before its height and position are used below.
      windowMgr.CheckWndInfo(record);
      if (record->h != record->orgHeight) SendMsg(this, UM_COMMAND, 136, 0, 0, 0);
      SendMsg(this, UM_REFRESHSTATUS, 0, 0, 0, 0);
      Move(record->x, record->y);
      return 0;
    }
    case UM_REFRESHSTATUS:
      // Without this test a refresh on the second page would bring the raise buttons back over it.
      if (m_page == 0) PlaceRaiseButtons();
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
