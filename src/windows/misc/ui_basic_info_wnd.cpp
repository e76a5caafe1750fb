// The basic information window: layouts, menu commands, hover balloon and drawing.
#include "windows/misc/ui_basic_info_wnd.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "core/text_util.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/job_display_names.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Builds the status box's child controls once, then shifts them between a tall and a short layout,
// with the window height m_h as the only record of which layout is active. ChangeLayout places the
// children, while the text is painted on each draw from g_session by DrawFull or DrawMini, chosen
// by that same height. Commands reach OnCommand through SendMsg and mostly open or close other
// windows. UM_SETINFO hands over a placement record that is applied at once, and StoreWndInfo
// later writes the current rectangle back into it.
struct MenuButton {
  const char* name;
  const char* toolTip;
};
// Index i here pairs with kMenuIds[i], so both lists must keep the same order: "map" at index 5
// gets id 153 and "friend" at index 7 gets id 133.
const MenuButton kInfoMenu[8] = {{"status", "Alt+A"}, {"option", "Alt+O"}, {"items", "Alt+E"},
                                 {"equip", "Alt+Q"},  {"skill", "Alt+S"},  {"map", "Ctrl+Tab"},
                                 {"comm", "Alt+C"},   {"friend", "Alt+Z"}};

constexpr int32_t kJobSuperNovice = 23, kJobSuperBaby = 4045;
constexpr int32_t kJobLordKnight = 4008, kJobPaladinRiding = 4022;
constexpr int32_t kJobGunslinger = 24, kJobNinja = 25;
constexpr int32_t kJobTaekwonBoy = 4046, kJobSoulLinker = 4049;
// Text colours hold red in the lowest byte, so 0x0000FF is red; the mini map values below carry
// alpha in the top byte.
constexpr uint32_t kInfoBlack = 0x000000, kInfoWhite = 0xFFFFFF, kInfoRed = 0x0000FF;
constexpr uint32_t kOpaqueMiniMap = 0xFFFFFFFFu, kTranslucentMiniMap = 0xAAFFFFFFu;

std::string InfoCommas(int32_t value) {
  char buffer[kNumberWithCommasSize];
  return FormatNumberWithCommas(value, buffer);
}

std::string InfoJobName() { return GetJobDisplayNames().Get(g_session.GetJob()); }

}  // namespace

// ChangeLayout shows the job bar only while the level is below this value: with a cap of 50 it
// shows at 49 and is hidden at 50. Both ends of the 4008 to 4022 range count.
int32_t UIBasicInfoWnd::JobLevelCap(int32_t job) {
  if (job == kJobSuperNovice || job == kJobSuperBaby) return 99;
  if ((job >= kJobLordKnight && job <= kJobPaladinRiding) || job == kJobGunslinger ||
      job == kJobNinja)
    return 70;
  return 50;
}

// Works in 64 bits because exp * 100 would overflow 32 bits above 21,474,836. A negative exp
// counts as 0. Without a positive next value the divisor becomes exp + 1, which avoids a division
// by zero and stays below 100: 500 with next 0 gives 50000 / 501 = 99.
int32_t UIBasicInfoWnd::ExpPercent(int32_t exp, int32_t next, int32_t baseLevel) {
  if (baseLevel == 99) return 100;
  const int64_t e = std::max<int64_t>(exp, 0);
  const int64_t n = next <= 0 ? e + 1 : int64_t(next);
  // Bad data can give e > n: the line never shows more than 100 %.
  return int32_t(std::clamp<int64_t>(e * 100 / n, 0, 100));
}

// The division truncates, so 1999 of 4000 gives 49.
int32_t UIBasicInfoWnd::WeightPercent(int32_t weight, int32_t maxWeight) {
  return maxWeight == 0 ? 0 : int32_t(int64_t(weight) * 100 / maxWeight);
}

// The maximum is raised to at least 1 instead of returning early, so a weight of 1 with a maximum
// of 0 counts as 100 and is red, where WeightPercent gives 0.
bool UIBasicInfoWnd::IsWeightRed(int32_t weight, int32_t maxWeight) {
  return int64_t(weight) * 100 / std::max(maxWeight, 1) >= 50;
}

void UIBasicInfoWnd::OnCreate(int, int) {
  m_nameText = new UIStaticText;
  m_nameText->Create(84, 15);
  m_nameText->SetFont(0, 12);
  AddChild(m_nameText);
  for (size_t i = 0; i < std::size(kInfoMenu); ++i) {
    const std::string base = std::string("basic_interface\\btn_") + kInfoMenu[i].name;
    const std::string off = hud::UIPath((base + "_off.bmp").c_str());
    const std::string on = hud::UIPath((base + "_on.bmp").c_str());
    m_menuButtons[i] =
        hud::MakeButton(this, kMenuIds[i], off, on, on, 0, 0, kInfoMenu[i].toolTip, 34, 22);
  }
  m_hpGauge = new UIColorGauge;
  m_hpGauge->Create(85, 9);
  AddChild(m_hpGauge);
  m_spGauge = new UIColorGauge2;
  m_spGauge->Create(85, 9);
  AddChild(m_spGauge);
  m_baseExpGauge = new UIValueGauge;
  m_baseExpGauge->Create(102, 6);
  m_baseExpGauge->m_keepChipColor = 1;
  m_baseExpGauge->SetValues(&g_session.m_baseExp, &g_session.m_nextBaseExp);
  AddChild(m_baseExpGauge);
  m_jobExpGauge = new UIValueGauge;
  m_jobExpGauge->Create(102, 6);
  m_jobExpGauge->m_keepChipColor = 1;
  m_jobExpGauge->SetValues(&g_session.m_jobExp, &g_session.m_nextJobExp);
  AddChild(m_jobExpGauge);
  hud::MakeSysButton(this, 134, "base", 3, 3);
  hud::MakeSysButton(this, 136, "mini", 266, 3, "Alt+V, Ctrl+V");
  // Must come last: ChangeLayout uses the name text, gauges and menu buttons without null checks,
  // and the menu buttons have had no real position until now.
  ChangeLayout(kMiniHeight);
}

// Needs the children made by OnCreate. The name text is filled again on each accepted call, even
// when the height stays the same.
void UIBasicInfoWnd::ChangeLayout(int height) {
  if (height != kFullHeight && height != kMiniHeight) return;
  const bool full = height == kFullHeight;
  if (m_h != height) Resize(m_w > 0 ? m_w : kWidth, height);
  if (full) {
    m_nameText->Resize(84, 15);
    m_nameText->Move(9, 22);
    m_hpGauge->Move(110, 22);
    m_spGauge->Move(110, 43);
    // A level at its cap has no experience to show: the bar is hidden, not merely moved away.
    m_baseExpGauge->Move(85, 78);
    m_baseExpGauge->SetShow(g_session.m_baseLevel != 99);
    m_jobExpGauge->Move(85, 88);
    m_jobExpGauge->SetShow(g_session.m_jobLevel < JobLevelCap(g_session.GetJob()));
  } else {
    m_nameText->Resize(59, 15);
    m_nameText->Move(17, 3);
    // Both gauges land below the 34 pixel mini height, so they lie outside the window without
    // being hidden.
    m_hpGauge->Move(110, 62);
    m_spGauge->Move(110, 83);
  }
  for (size_t i = 0; i < m_menuButtons.size(); ++i) {
    // Two columns, even indexes on the left, with rows 24 pixels apart. Index 5 goes to x 243 and
    // y 22 + 48 = 70 in the full layout, or y 62 + 48 = 110 in the mini one, which is outside the
    // window.
    const int x = i % 2 == 0 ? 207 : 243;
    const int y = (full ? 22 : 62) + 24 * int(i / 2);
    m_menuButtons[i]->Move(x, y);
  }
  m_nameText->SetText(g_session.GetCharName(), 0);
  InvalidateTree();
}

int UIBasicInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                            intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_SETINFO: {
      // The pointer is kept for StoreWndInfo, so the record must stay valid as long as this window
      // may write to it. A null one clears it and leaves the placement alone.
      m_wndInfo = reinterpret_cast<WndInfo*>(a1);
      if (!m_wndInfo) return 0;
      // Runs before the height and position are read, so any correction made to the record takes
      // effect here. A height other than 120 or 34 keeps the current layout, but the move still
      // happens.
      windowMgr.CheckWndInfo(m_wndInfo);
      ChangeLayout(m_wndInfo->h);
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    }
    case UM_COMMAND:
      OnCommand(int32_t(a1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIBasicInfoWnd::OnCommand(int32_t id) {
  UIWindowMgr& m = windowMgr;
  switch (id) {
    case 126:
      hud::ToggleWindow(WID_STATUSWND);
      return;
    case 127:
      hud::ToggleWindow(WID_OPTIONWND);
      return;
    case 128:
      hud::ToggleWindow(WID_ITEMWND);
      return;
    case 129:
      hud::ToggleWindow(WID_EQUIPWND);
      return;
    case 130:
      hud::ToggleWindow(WID_SKILLLISTWND);
      return;
    case 133:
      hud::ToggleWindow(WID_MESSENGERGROUPTAB);
      return;
    case 136: {
      // The old height is needed after the switch to tell the dock group how far the window grew:
      // 120 - 34 = 86 when opening, -86 when folding.
      const int old = m_h;
      ChangeLayout(old == kMiniHeight ? kFullHeight : kMiniHeight);
      m.UpdateSnapRect(this);
      m.PutWindowOnTop(this);
      if (m_h != old) GetDockGroup().UpdateWindowRect(this, 0, m_h - old, 3);
      return;
    }
    case 153: {
      const HudServices& s = GetHudServices();
      if (!s.hasMiniMap || !s.hasMiniMap()) return;
      // While the value is opaque, a press only makes it translucent and leaves the window alone.
      // At another value the press toggles the zoom window, and a true result sets opaque again.
      if (m.M_MINIMAPARGB == kOpaqueMiniMap) {
        m.M_MINIMAPARGB = kTranslucentMiniMap;
        return;
      }
      if (hud::ToggleWindow(WID_MINIMAPZOOMWND)) m.M_MINIMAPARGB = kOpaqueMiniMap;
      return;
    }
    case 148:
      // Deletion is tried first, so an open window 27 can be closed even while a shop window would
      // block opening it.
      if (m.DeleteWindow(27) || m.WindowOf(WID_CHATROOMWND)) return;
      if (m.WindowOf(WID_MERCHANTSHOPMAKEWND) || m.WindowOf(WID_MERCHANTITEMMYSHOPWND)) {
        m.ErrorMsg(GetMsgStr(587));
        return;
      }
      m.MakeWindow(27);
      return;
    case 156:
      for (int w : {11, 13, 8, 141, 10, 69, 27, 30, 37, 38, 88, 86, 87, 40, 59}) m.DeleteWindow(w);
      // The shortcut window is hidden, whereas the windows in the list above are deleted.
      m.ShowWindow(WID_SHORTCUTWND, 0);
      ChangeLayout(kMiniHeight);
      m.UpdateSnapRect(this);
      return;
    case 181:
      // The cart is checked only when there was no window to delete, so closing works without one.
      if (!m.DeleteWindow(WID_MERCHANTITEMWND) && HasCart(g_session.m_optionBits))
        m.MakeWindow(WID_MERCHANTITEMWND);
      return;
    case 204:
      hud::ToggleWindow(WID_DETAILLEVELWND);
      return;
    case 295:
      hud::ToggleWindow(WID_QUESTWND);
      return;
    default:
      return;
  }
}

void UIBasicInfoWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

void UIBasicInfoWnd::OnLBtnDblClk(int, int y) {
  // Reuses command 136, so a double click on the top 17 rows (y 0 to 16) also updates the snap and
  // dock rectangles.
  if (y < 17) SendMsg(this, UM_COMMAND, 136, 0, 0, 0);
}

void UIBasicInfoWnd::OnMouseHover(int x, int y) {
  // The area surrounds the start of the weight line, which DrawFull puts at (5, 103); the mini
  // layout has no such line.
  if (m_h != kFullHeight || x < 0 || x >= 100 || y < 100 || y >= 120) return;
  char text[48];
  std::snprintf(text, sizeof text, "Weight %d%%",
                WeightPercent(g_session.m_weight, g_session.m_maxWeight));
  uictl::ShowBalloon(this, 0, 81, text, kInfoWhite);
}

void UIBasicInfoWnd::OnDraw() {
  if (m_h == kFullHeight)
    DrawFull();
  else
    DrawMini();
}

void UIBasicInfoWnd::DrawFull() {
  const Session& s = g_session;
  const int service = GetServiceType();
  char line[128];
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\basewin_bg.bmp");
  const std::string job = InfoJobName();
  if (service == 0)
    TextOutA(9, 36, job.c_str(), 0, 0, 12, kInfoBlack);
  else
    TextOutA(9, 36, job.c_str(), 0, 1, 14, kInfoBlack);
  const char* title = service == 1 ? "Basic Info" : GetMsgStr(238);
  // The white copy sits one pixel right and down and must be drawn first, so that the black text
  // covers it and leaves a light edge.
  TextOutA(18, 3, title, 0, 0, 12, kInfoWhite);
  TextOutA(17, 2, title, 0, 0, 12, kInfoBlack);
  std::snprintf(line, sizeof line, "HP      %3d  /  %3d", s.m_hp, s.m_maxHp);
  TextOutA(95, 30, line, 0, 1, 14, kInfoBlack);
  std::snprintf(line, sizeof line, "SP      %3d  /  %3d", s.m_sp, s.m_maxSp);
  TextOutA(95, 51, line, 0, 1, 14, kInfoBlack);
  const bool portuguese = service == 12;
  std::snprintf(line, sizeof line, portuguese ? "Base. %d" : "Base Lv. %d", s.m_baseLevel);
  TextOutA(17, 71, line, 0, 1, 14, kInfoBlack);
  std::snprintf(line, sizeof line, portuguese ? "Classe. %d" : "Job Lv. %d", s.m_jobLevel);
  TextOutA(17, 83, line, 0, 1, 14, kInfoBlack);
  std::snprintf(line, sizeof line, portuguese ? "Peso : %3d / %3d" : "Weight : %3d / %3d",
                s.m_weight, s.m_maxWeight);
  TextOutA(5, 103, line, 0, 1, 14, IsWeightRed(s.m_weight, s.m_maxWeight) ? kInfoRed : kInfoBlack);
  // The temporary string from InfoCommas lives until the end of this statement, so its c_str() is
  // valid only within the call.
  std::snprintf(line, sizeof line, "Zeny : %s", InfoCommas(s.m_zeny).c_str());
  TextOutA(107, 103, line, 0, 1, 14, kInfoBlack);
}

void UIBasicInfoWnd::DrawMini() {
  const Session& s = g_session;
  const int service = GetServiceType();
  const int32_t job = s.GetJob();
  char line[192];
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\basewin_mini.bmp");
  const int32_t percent = ExpPercent(s.m_baseExp, s.m_nextBaseExp, s.m_baseLevel);
  const std::string name = InfoJobName();
  // Jobs 4046 to 4049 under service 0 get a tighter format and a smaller font; the others share
  // one layout, with "Nv." replacing "Lv." for service 12.
  if (service == 0 && job >= kJobTaekwonBoy && job <= kJobSoulLinker) {
    std::snprintf(line, sizeof line, "Lv%2d / %s / Lv%2d / Exp%d%%", s.m_baseLevel, name.c_str(),
                  s.m_jobLevel, percent);
    // The x of 264 is just left of the button OnCreate puts at x 266; the second text line sits
    // lower and uses 275.
    TextOutRight(264, 4, line, 0, 0, 11, kInfoBlack);
  } else {
    std::snprintf(line, sizeof line,
                  service == 12 ? "Nv. %2d / %s / Nv. %2d / Exp. %d %%"
                                : "Lv. %2d / %s / Lv. %2d / Exp. %d %%",
                  s.m_baseLevel, name.c_str(), s.m_jobLevel, percent);
    TextOutRight(264, 2, line, 0, 1, 14, kInfoBlack);
  }
  std::snprintf(line, sizeof line, "HP  %3d / %3d  |  SP  %3d / %3d  |  %s Z", s.m_hp, s.m_maxHp,
                s.m_sp, s.m_maxSp, InfoCommas(s.m_zeny).c_str());
  TextOutRight(275, 18, line, 0, 1, 14, kInfoBlack);
}
