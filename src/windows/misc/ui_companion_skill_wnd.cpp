// The companion skill list: refresh, rows, raising, use levels, use, drag, the context menu,
// resizing and drawing.
#include "windows/misc/ui_companion_skill_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "game/requests/request_messages.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/social/social_util.h"

namespace {

constexpr int32_t kCsUmScroll = 7, kCsUmPageUp = 9, kCsUmPageDown = 10;
constexpr int32_t kCsUmPopupSelected = 48, kCsUmOpenPopup = 49;
constexpr int32_t kCsUmUseSkill = 58, kCsUmShowDetail = 61;
constexpr int32_t kCsUse = 118, kCsClose = 135, kCsBase = 134;
// A row button's id is the first id of its group plus its row on screen. The down and up groups
// start 7 apart, so more than 7 buttons in each would make their ids overlap.
constexpr int32_t kCsRaiseFirst = 173, kCsDownFirst = 187, kCsUpFirst = 194;
constexpr int32_t kCsDetailItem = 3;
constexpr int32_t kCsMsgTitleHomun = 937, kCsMsgTitleMerc = 1262, kCsMsgPoints = 284;
constexpr int32_t kCsMsgPassive = 286, kCsMsgShowDetail = 322;
// The x position, left of the window's edge, where controls that don't apply are parked instead of
// being destroyed.
constexpr int kCsOff = -200;
constexpr int kCsTop = 17, kCsRow = 32;
constexpr int kCsIconLeft = 40, kCsIconRight = 71;
// Colours carry red in the low byte.
constexpr uint32_t kCsWhite = 0xFFFFFF, kCsBlack = 0x000000, kCsGrey = 0x787878;
constexpr uint32_t kCsRed = 0x0000FF;

// The button starts parked at kCsOff and appears only when PlaceControls or PlaceRowButtons moves
// it into view.
UIBitmapButton* CsButton(UIWindow* parent, int id, const char* normal, const char* over,
                         const char* pressed, int w, int h) {
  return hud::MakeButton(parent, id, hud::UIPath(normal), hud::UIPath(over), hud::UIPath(pressed),
                         kCsOff, 0, nullptr, w, h);
}

}  // namespace

UICompanionSkillListWnd::~UICompanionSkillListWnd() = default;

// Like the four methods after it, treats an m_kind other than kHomun as the mercenary, so one
// class serves both windows.
int UICompanionSkillListWnd::WindowId() const {
  return m_kind == kHomun ? WID_HOMUNSKILLLISTWND : WID_MERCENARYSKILLLISTWND;
}

const std::list<SkillInfo>& UICompanionSkillListWnd::SessionList() const {
  return m_kind == kHomun ? g_session.m_homunSkillList : g_session.m_mercSkillList;
}

int32_t UICompanionSkillListWnd::SkillPoints() const {
  return m_kind == kHomun ? g_session.m_homunSkillPoints : g_session.m_mercSkillPoints;
}

int32_t UICompanionSkillListWnd::UseLevel(int32_t skillId) const {
  return m_kind == kHomun ? g_session.GetHomunSkillUseLevel(skillId)
                          : g_session.GetMercSkillUseLevel(skillId);
}

void UICompanionSkillListWnd::SetUseLevel(int32_t skillId, int32_t level) {
  if (m_kind == kHomun)
    g_session.SetHomunSkillUseLevel(skillId, level);
  else
    g_session.SetMercSkillUseLevel(skillId, level);
}

void UICompanionSkillListWnd::OnCreate(int w, int h) {
  m_resizeGrip = new UIPanel;
  m_resizeGrip->Create(16, 16);
  m_resizeGrip->SetBitmap(hud::UIPath("btn_resize.bmp").c_str());
  m_resizeGrip->SetEdge(UIPanel::kBottom);
  AddChild(m_resizeGrip);
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, 14, 1, std::max(h - 38, 20));
  AddChild(m_scrollBar);
  m_useButton = CsButton(this, kCsUse, "btn_use.bmp", "btn_use_a.bmp", "btn_use_b.bmp", 42, 20);
  m_closeButton =
      CsButton(this, kCsClose, "btn_close.bmp", "btn_close_a.bmp", "btn_close_b.bmp", 42, 20);
  hud::MakeSysButton(this, kCsBase, "base", 3, 3);
  m_titleCloseButton = hud::MakeSysButton(this, kCsClose, "close", w - 14, 3, "Alt+S");
  // One set of buttons per screen row, made once. Scrolling doesn't move them with the skills:
  // PlaceRowButtons decides again which of them show.
  for (int k = 0; k < kRowButtons; ++k) {
    m_raiseButtons[size_t(k)] =
        CsButton(this, kCsRaiseFirst + k, "basic_interface\\skill_up_a.bmp",
                 "basic_interface\\skill_up_b.bmp", "basic_interface\\skill_up_c.bmp", 24, 14);
    m_levelDownButtons[size_t(k)] =
        CsButton(this, kCsDownFirst + k, "basic_interface\\arw_left.bmp",
                 "basic_interface\\arw_left.bmp", "basic_interface\\arw_left.bmp", 9, 11);
    m_levelUpButtons[size_t(k)] =
        CsButton(this, kCsUpFirst + k, "basic_interface\\arw_right.bmp",
                 "basic_interface\\arw_right.bmp", "basic_interface\\arw_right.bmp", 9, 11);
  }
  // Must be known before Refresh, which uses it for the scroll range and the row buttons.
  // PlaceControls, in turn, needs the controls created above.
  m_visibleRows = (h - 38) / kCsRow;
  PlaceControls();
  Refresh();
}

void UICompanionSkillListWnd::PlaceControls() {
  // Every control here is placed from the right or bottom edge, so this must run again after each
  // change of size.
  m_resizeGrip->Move(m_w - 15, m_h - 15);
  m_scrollBar->Move(m_w - 15, 14);
  // The 20-pixel minimum, also used in OnCreate, keeps the bar from getting a zero or negative
  // height in a very low window.
  m_scrollBar->Resize(m_scrollBar->m_w, std::max(m_h - 38, 20));
  m_useButton->Move(m_w - 107, m_h - 24);
  m_closeButton->Move(m_w - 61, m_h - 24);
  m_titleCloseButton->Move(m_w - 14, 3);
}

SkillInfo UICompanionSkillListWnd::RecordAt(int index) const {
  // Any index is accepted, including HitIndex's -1 and rows below the last skill. Callers check
  // m_isValid instead of the range.
  if (index < 0 || size_t(index) >= m_skills.size()) return SkillInfo{};
  // Returns a copy, so the caller's record stays usable even if Refresh rebuilds m_skills
  // meanwhile.
  return *std::next(m_skills.begin(), index);
}

// Gives an index into m_skills, not a screen row: with m_firstRow 2, y = 90 gives (90 - 17) / 32 +
// 2 = 4. The result may lie past the last skill, which RecordAt handles.
int UICompanionSkillListWnd::HitIndex(int x, int y) const {
  if (x < kCsIconLeft || y <= 16 || y >= kCsTop + kCsRow * m_visibleRows) return -1;
  return (y - kCsTop) / kCsRow + m_firstRow;
}

void UICompanionSkillListWnd::Refresh() {
  m_skills.clear();
  for (const SkillInfo& r : SessionList()) {
    if (!r.m_isValid) continue;
    // A skill not yet learnt is listed only if it can be raised now.
    if (r.m_upgradable || r.m_level != 0) m_skills.push_back(r);
    if (r.m_level != 0 && HasSkillDescription(r.m_skillId)) {
      const int32_t use = UseLevel(r.m_skillId);
      // A use level outside 1 to the learnt level, such as one never chosen or one left above a
      // lowered skill, is reset to the learnt level.
      if (use < 1 || use > r.m_level) SetUseLevel(r.m_skillId, r.m_level);
    }
  }
  // Only a change in the number of rows starts the flash; raising a skill already listed doesn't.
  // A window's first refresh records the count without flashing.
  if (m_skills.size() != s_shownCount) {
    s_shownCount = m_skills.size();
    s_changeTime = plat::TimeMs();
    if (m_refreshedOnce) s_flash = true;
  }
  m_refreshedOnce = true;
  Invalidate();
  // Must precede PlaceRowButtons: a shorter list can pull m_firstRow back, and the buttons are
  // matched to skills through it.
  UpdateScrollRange();
  PlaceRowButtons();
}

void UICompanionSkillListWnd::UpdateScrollRange() {
  const int total = dlg::CeilDiv(int(m_skills.size()), m_columns);
  const int spare = total - m_visibleRows;
  if (spare > 0) {
    m_canScroll = 1;
    // If 9 rows exist and 7 fit, spare is 2 and m_firstRow is held between 0 and 2. When
    // everything fits it returns to 0.
    m_firstRow = std::clamp(m_firstRow, 0, spare);
    m_scrollBar->SetRange(spare, m_visibleRows, total);
    m_scrollBar->SetPos(m_firstRow);
  } else {
    m_canScroll = 0;
    m_firstRow = 0;
    m_scrollBar->SetRange(0, m_visibleRows, total);
  }
  m_scrollBar->Invalidate();
}

// Depends on the points, the first visible row and the skill records, so it must run after any of
// them changes.
void UICompanionSkillListWnd::PlaceRowButtons() {
  const int32_t points = SkillPoints();
  for (int k = 0; k < kRowButtons; ++k) {
    const int y = kCsTop + kCsRow * k;
    // Buttons for rows below the visible area get an empty record, which parks them with the rest.
    const SkillInfo r = k < m_visibleRows ? RecordAt(m_firstRow + k) : SkillInfo{};
    const bool raisable = points != 0 && r.m_isValid && r.m_upgradable;
    m_raiseButtons[size_t(k)]->Move(raisable ? 78 : kCsOff, raisable ? y + 4 : y);
    // Arrows need a learnt skill for which HasSkillDescription holds, the same test OnDraw uses to
    // show a use level next to the learnt one.
    const bool arrows = r.m_isValid && r.m_level != 0 && HasSkillDescription(r.m_skillId);
    m_levelDownButtons[size_t(k)]->Move(arrows ? 112 : kCsOff, y + 17);
    m_levelUpButtons[size_t(k)]->Move(arrows ? 192 : kCsOff, y + 17);
  }
}

int UICompanionSkillListWnd::Scroll(int rows) {
  const int before = m_firstRow;
  m_firstRow += rows;
  UpdateScrollRange();
  // What is left after clamping: zero at either end of the list, where the buttons and the picture
  // are left as they are.
  const int applied = m_firstRow - before;
  if (applied != 0) {
    PlaceRowButtons();
    Invalidate();
  }
  return applied;
}

void UICompanionSkillListWnd::Resize3(int w, int h) {
  w = std::min(w, 320);
  h = std::min(h, 288);
  // Widths snap to 248, 280 or 312. Division truncates toward zero, so 249 to 311 all give 280,
  // while 248 and below give 248.
  const int width = ((w < 232 ? -48 : w - 280) / kCsRow) * kCsRow + 280;
  // Heights run from 120 to 280 in steps of 32, which makes 2 to 7 visible rows: (120 - 38) / 32 =
  // 2 and (280 - 38) / 32 = 7.
  const int height = ((h < 120 ? 0 : h - 120) / kCsRow) * kCsRow + 120;
  if (width != m_w || height != m_h) {
    Resize(width, height);
    // Follows the new height and must be set before the scroll range and the row buttons, which
    // both read it.
    m_visibleRows = (height - 38) / kCsRow;
    PlaceControls();
    UpdateScrollRange();
    PlaceRowButtons();
    Invalidate();
  }
  windowMgr.UpdateSnapRect(this);
}

void UICompanionSkillListWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UICompanionSkillListWnd::ResetSharedState() {
  s_shownCount = 0, s_changeTime = 0, s_flash = false, s_lastRaised = 0;
}

// No timer is involved: SendMsg calls this first, so the flash ends with the first message to
// arrive after kFlashMs has passed. Until then Raise and OnDraw still see it.
void UICompanionSkillListWnd::EndOldFlash() {
  if (s_flash && plat::TimeMs() - s_changeTime > kFlashMs) {
    s_flash = false;
    Invalidate();
  }
}

int UICompanionSkillListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                     intptr_t a3, intptr_t a4) {
  EndOldFlash();
  switch (message) {
    case UM_COMMAND:
      OnCommand(int32_t(a1));
      return 0;
    case kCsUmScroll:
      return Scroll(int(a1));
    case kCsUmPageUp:
      return Scroll(-(m_visibleRows - 1));
    case kCsUmPageDown:
      return Scroll(m_visibleRows - 1);
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottom) Resize3(int(a2), int(a3));
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      // Goes through the same snapping as dragging the grip, so a stored size that doesn't fit the
      // steps is adjusted.
      if (m_wndInfo) Resize3(m_wndInfo->w, m_wndInfo->h);
      return 0;
    case kCsUmPopupSelected: {
      // Looked up again because the list may have changed while the menu was open. The menu's
      // answer is an index into m_popupItems, which OpenPopup filled.
      const SkillInfo r = RecordAt(m_selected);
      if (a1 < 0 || size_t(a1) >= m_popupItems.size() || !r.m_isValid) return 0;
      if (m_popupItems[size_t(a1)].kind != kCsDetailItem) return 0;
      if (UIWindow* detail = windowMgr.MakeWindow(WID_SKILLDESCRIBEWND))
        detail->SendMsg(this, kCsUmShowDetail, r.m_skillId, 0, 0, 0);
      return 0;
    }
    case kCsUmOpenPopup:
      OpenPopup();
      return 0;
    case kCsUmUseSkill: {
      // The message carries a pointer to the record, and the same pointer is passed on with the
      // use level. UseSelected passes the address of a local, so it must not be kept after the
      // call.
      const auto* record = reinterpret_cast<const SkillInfo*>(a1);
      if (record && record->m_level != 0)
        hud::SendModeMsg(MM_USE_SKILL_FROM_LIST, a1, UseLevel(record->m_skillId), 0);
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UICompanionSkillListWnd::OnCommand(int32_t id) {
  // The offset from the group's first id is the row on screen, which the handlers add to
  // m_firstRow: id 189 is the down arrow of row 2.
  if (id >= kCsRaiseFirst && id < kCsRaiseFirst + kRowButtons) return Raise(id - kCsRaiseFirst);
  if (id >= kCsDownFirst && id < kCsDownFirst + kRowButtons)
    return ChangeUseLevel(id - kCsDownFirst, false);
  if (id >= kCsUpFirst && id < kCsUpFirst + kRowButtons)
    return ChangeUseLevel(id - kCsUpFirst, true);
  if (id == kCsUse) return UseSelected();
  // The manager deletes this window: nothing may follow.
  if (id == kCsClose) windowMgr.DeleteWindow(WindowId());
}

void UICompanionSkillListWnd::Raise(int row) {
  if (SkillPoints() == 0) return;
  const SkillInfo r = RecordAt(m_firstRow + row);
  if (!r.m_isValid) return;
  // Just after the list changed its rows may have moved under the cursor: only the skill raised
  // last may be raised again until the flash is over.
  if (s_flash) {
    if (r.m_skillId != s_lastRaised) return;
  } else {
    // Recorded only outside a flash, so the skill raised just before the list changed stays the
    // one that may be raised again.
    s_lastRaised = r.m_skillId;
  }
  // Only asks for the raise. The rows and points shown here don't change until a later refresh.
  hud::SendModeMsg(MM_REQ_SKILL_UP, r.m_skillId);
}

void UICompanionSkillListWnd::ChangeUseLevel(int row, bool up) {
  const SkillInfo r = RecordAt(m_firstRow + row);
  if (!r.m_isValid || r.m_level == 0) return;
  const int32_t c = UseLevel(r.m_skillId);
  // Down stops at 1, and a negative current level goes to 1 either way. Up may go one too far,
  // which the next line corrects: with 5 learnt and 5 in use, 6 becomes 5 again.
  int32_t level = up ? (c < 0 ? 1 : c + 1) : (c >= 2 ? c - 1 : 1);
  level = std::min(level, r.m_level);
  SetUseLevel(r.m_skillId, level);
  Invalidate();
}

void UICompanionSkillListWnd::UseSelected() {
  const SkillInfo r = RecordAt(m_selected);
  // A skill with no SP cost in its record isn't used from here, nor is one not yet learnt.
  if (r.m_isValid && r.m_level != 0 && r.m_spCost != 0)
    SendMsg(this, kCsUmUseSkill, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

void UICompanionSkillListWnd::OpenPopup() {
  m_popupItems.clear();
  // Removes a menu left from an earlier click before the new one opens, since its choices would be
  // looked up in the list just cleared.
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  if (RecordAt(m_selected).m_isValid)
    m_popupItems.push_back({GetMsgStr(kCsMsgShowDetail), kCsDetailItem});
  std::vector<social::MenuItem> items;
  // The menu gets its own copy of the entries. m_popupItems stays in the window so that the chosen
  // index can be resolved when the answer comes.
  for (const PopupItem& item : m_popupItems) items.push_back({item.text, item.kind});
  social::OpenPopupMenu(items, WindowId());
}

void UICompanionSkillListWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int index = HitIndex(x, y);
  if (index < 0) return;
  if (index != m_selected) {
    // A click below the last skill is stored as well; RecordAt then gives an invalid record, so
    // using or dragging it does nothing.
    m_selected = index;
    Invalidate();
  }
  const SkillInfo r = RecordAt(index);
  // A drag starts only on the icon, x from 40 to 71, and only for a learnt skill that isn't
  // passive. A press further right just selects the row.
  if (x <= kCsIconRight && r.m_isValid && r.m_level != 0 && r.m_type != 0)
    hud::SendModeMsg(m_kind == kHomun ? MM_DRAG_SKILL2 : MM_DRAG_SKILL3, r.m_skillId,
                     reinterpret_cast<intptr_t>(r.m_idName), UseLevel(r.m_skillId));
}

void UICompanionSkillListWnd::OnLBtnDblClk(int, int y) {
  // Uses the current selection, not the row under the pointer, so it relies on an earlier press
  // having selected that row.
  if (y > 16) UseSelected();
}

void UICompanionSkillListWnd::OnRBtnDown(int x, int y) {
  const int index = HitIndex(x, y);
  // Selects on the press so that the menu opened on release is about the row under the pointer.
  if (index >= 0 && index != m_selected) {
    m_selected = index;
    Invalidate();
  }
}

void UICompanionSkillListWnd::OnRBtnUp(int, int) { SendMsg(this, kCsUmOpenPopup, 0, 0, 0, 0); }

void UICompanionSkillListWnd::OnWheel(int delta) {
  if (!m_canScroll) return;
  // Three rows at most, fewer when little fits, so that one row stays in view. A positive delta
  // scrolls up.
  const int rows = std::min(m_visibleRows - 1, 3);
  Scroll(delta > 0 ? -rows : rows);
}

void UICompanionSkillListWnd::OnDraw() {
  dlg::DrawTitleBar(this, false, s_flash);
  const int body = m_h - 38;
  // A negative width from the lookup is treated as zero, so the body's fill doesn't grow past the
  // window.
  const int leftW = std::max(hud::UIBitmapWidth("basic_interface\\itemwin_left.bmp"), 0);
  const int rightW = std::max(hud::UIBitmapWidth("basic_interface\\itemwin_right.bmp"), 0);
  DrawBox(leftW, kCsTop, m_w - leftW - rightW, body, dlg::Chip(2, 2));
  for (int y = kCsTop; y < kCsTop + body; y += 8) {
    hud::DrawUIBitmap(this, 0, y, "basic_interface\\itemwin_left.bmp");
    hud::DrawUIBitmap(this, m_w - rightW, y, "basic_interface\\itemwin_right.bmp");
  }
  dlg::DrawButtonBar(this);
  for (int r = 0; r < m_visibleRows; ++r) DrawItemSlot(kCsIconLeft, kCsTop + kCsRow * r);
  DrawBox(72, kCsTop, ((m_w - 40) / kCsRow) * kCsRow - kCsRow, kCsRow * m_visibleRows,
          dlg::Chip(2, 2));
  const char* title = GetMsgStr(m_kind == kHomun ? kCsMsgTitleHomun : kCsMsgTitleMerc);
  TextOutA(17, 4, title, 0, 0, 12, kCsWhite);
  TextOutA(16, 3, title, 0, 0, 12, kCsBlack);
  char text[96];
  // The format comes from the message table, so the message must contain exactly one integer
  // field.
  std::snprintf(text, sizeof text, GetMsgStr(kCsMsgPoints), SkillPoints());
  TextOutA(16, m_h - 20, text, 0, 0, 12, kCsBlack);

  const bool portuguese = GetServiceType() == 12;
  auto it = m_skills.begin();
  // Limited to the list's size because advancing past the end is undefined.
  std::advance(it, std::min<size_t>(size_t(m_firstRow), m_skills.size()));
  // Walks the list alongside the rows, which avoids starting from the head for each row as
  // RecordAt does.
  for (int row = 0; row < m_visibleRows && it != m_skills.end(); ++row, ++it) {
    const SkillInfo& r = *it;
    const int y = kCsTop + kCsRow * row;
    if (m_firstRow + row == m_selected) {
      // The selection colour shows what can be done with the skill: one for not learnt, one for no
      // SP cost and one for the rest, tested in that order.
      const uint32_t box = r.m_level == 0    ? dlg::Chip(10, 2)
                           : r.m_spCost == 0 ? dlg::Chip(14, 2)
                                             : dlg::Chip(6, 2);
      DrawBox(104, y + 2, 164, 28, box);
    }
    const std::string icon = std::string("item\\") + (r.m_idName ? r.m_idName : "") + ".bmp";
    hud::DrawUIBitmap(this, 44, y + 4, icon.c_str());
    TextOutA(112, y + 5, GetSkillDisplayName(r.m_skillId), 0, 0, 12,
             r.m_level != 0 ? kCsBlack : kCsGrey);
    // A skill not yet learnt shows just its icon and a grey name; level, cost and use level have
    // no meaning for it.
    if (r.m_level == 0) continue;
    const bool choosable = HasSkillDescription(r.m_skillId);
    const int32_t use = UseLevel(r.m_skillId);
    if (choosable) {
      TextOutA(124, y + 17, portuguese ? "Nv :" : "Lv :", 0, 0, 12, kCsBlack);
      std::snprintf(text, sizeof text, "%2d", use);
      // Red marks a use level that differs from the learnt one.
      TextOutA(149, y + 17, text, 0, 0, 12, use == r.m_level ? kCsBlack : kCsRed);
      std::snprintf(text, sizeof text, "/ %2d", r.m_level);
      TextOutA(168, y + 17, text, 0, 0, 12, kCsBlack);
    } else {
      std::snprintf(text, sizeof text, portuguese ? "Nv : %d" : "Lv : %d", r.m_level);
      TextOutA(113, y + 17, text, 0, 0, 12, kCsBlack);
    }
    if (r.m_type == 0) {
      TextOutA(212, y + 17, GetMsgStr(kCsMsgPassive), 0, 0, 12, kCsBlack);
      continue;
    }
    // Starts from the record's cost and replaces it when the table has an amount for each learnt
    // level. Level 3 in use with 5 learnt reads amounts[2]; a shorter table or a use level out of
    // range keeps the record's cost.
    int32_t sp = r.m_spCost;
    const std::vector<int32_t>& amounts = GetSkillTableEntry(r.m_skillId).m_spAmounts;
    if (amounts.size() >= size_t(r.m_level) && use >= 1 && use <= r.m_level)
      sp = amounts[size_t(use) - 1];
    std::snprintf(text, sizeof text, "Sp : %d", sp);
    TextOutA(212, y + 17, text, 0, 0, 12, kCsBlack);
  }
}
