// The skill list window: list and tree layouts, raising on the window's copy, Apply and Reset,
// use levels, use and drag, and drawing.
#include "windows/misc/ui_skill_list_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "engine/formats/act_res.h"
#include "game/requests/request_messages.h"
#include "login/slot_sprite_drawing.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_grid_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_message_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

constexpr int32_t kSkUmScroll = 7, kSkUmPageUp = 9, kSkUmPageDown = 10;
constexpr int32_t kSkUmResize = 14, kSkUmTabChanged = 22, kSkUmUseSkill = 58;
constexpr int32_t kSkUmShowDetail = 61;
constexpr int32_t kSkRaiseFirst = 173, kSkApply = 205, kSkReset = 297;
// Buttons not in use are parked at this x, left of the window. They are created there, and
// PlaceControls brings back the ones the layout needs.
constexpr int kSkOff = -200;
constexpr int kSkFrameLeft = 17;  // the tab strip's thickness: the content starts here
constexpr uint32_t kSkTabColour = 0xC3C3C3, kSkWhite = 0xFFFFFF, kSkBlack = 0x000000;
// Colours are written with blue in the high byte, so 0xFF0000 is blue and 0x0000FF is red.
constexpr uint32_t kSkBlue = 0xFF0000, kSkRed = 0x0000FF;
constexpr uint32_t kSkLinkColour = 0x9314FF, kSkRaisable = 0xCCC0FF, kSkRaisableEdge = 0xC1B6FF;

uint32_t ChipColour(int column, int row) { return g_skinMgr.GetChipColorRef(column, row); }

UIBitmapButton* SkillButton(UIWindow* parent, int id, const char* a, const char* b, const char* c,
                            int w, int h) {
  return hud::MakeButton(parent, id, hud::UIPath(a), hud::UIPath(b), hud::UIPath(c), kSkOff, 0,
                         nullptr, w, h);
}

}  // namespace

// The flag in the session chooses the layout, so it outlives this window; 0 means the tree.
bool UISkillListWnd::IsTreeMode() const { return g_session.m_isSimpleSkillWnd == 0; }

bool UISkillListWnd::HasUseLevels(int32_t skillId) const { return HasSkillDescription(skillId); }

void UISkillListWnd::OnCreate(int w, int h) {
  m_tabCtrl = new UIGridCtrl;
  m_tabCtrl->Create(18, 179);
  m_tabCtrl->Setup(1, 90, 17, kSkTabColour, kSkTabColour, 0xFFFFFF, kSkTabColour);
  m_tabCtrl->AddItem(GetMsgStr(1378));
  m_tabCtrl->AddItem(GetMsgStr(1379));
  m_tabCtrl->Move(0, 6);
  AddChild(m_tabCtrl);
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, 20, 1, std::max(h - 52, 20));
  AddChild(m_scrollBar);
  hud::MakeSysButton(this, 134, "base", kSkFrameLeft + 3, 4);
  m_miniButton = hud::MakeSysButton(this, 136, "mini", w - 30, 5);
  m_closeButton = hud::MakeSysButton(this, 135, "close", w - 16, 5, "Alt+S");
  // The ids of the raise and arrow buttons encode the visible entry they stand for, and OnCommand
  // turns them back by range: down arrows start at 0, up arrows at kArrowPairs, raise buttons at
  // kSkRaiseFirst.
  for (int i = 0; i < kRaiseButtons; ++i)
    m_raiseButtons[size_t(i)] =
        SkillButton(this, kSkRaiseFirst + i, "basic_interface\\skill_up_a.bmp",
                    "basic_interface\\skill_up_b.bmp", "basic_interface\\skill_up_c.bmp", 24, 14);
  for (int i = 0; i < kArrowPairs; ++i) {
    m_levelDownButtons[size_t(i)] =
        SkillButton(this, i, "basic_interface\\arw_left.bmp", "basic_interface\\arw_left.bmp",
                    "basic_interface\\arw_left.bmp", 9, 11);
    m_levelUpButtons[size_t(i)] =
        SkillButton(this, kArrowPairs + i, "basic_interface\\arw_right.bmp",
                    "basic_interface\\arw_right.bmp", "basic_interface\\arw_right.bmp", 9, 11);
  }
  m_applyButton =
      SkillButton(this, kSkApply, "btn_apply.bmp", "btn_apply_a.bmp", "btn_apply_b.bmp", 42, 20);
  m_resetButton =
      SkillButton(this, kSkReset, "btn_reset.bmp", "btn_reset_a.bmp", "btn_reset_b.bmp", 42, 20);
  m_applyButton->m_disabled = m_resetButton->m_disabled = 1;
  m_descCheck = new UICheckBox;
  m_descCheck->Create(90, 12);
  m_descCheck->SetBitmapsAndText(hud::UIPath("checkbox_1.bmp").c_str(),
                                 hud::UIPath("checkbox_0.bmp").c_str(), GetMsgStr(1376));
  m_descCheck->SetCheck(g_session.m_bShowSkillDescript);
  AddChild(m_descCheck);
  m_resizeGrip = new UIPanel;
  m_resizeGrip->Create(16, 16);
  m_resizeGrip->SetBitmap(hud::UIPath("btn_resize.bmp").c_str());
  m_resizeGrip->SetEdge(UIPanel::kBottom);
  AddChild(m_resizeGrip);
  m_animStart = plat::TimeMs();
  // This must follow the creation of all controls: Refresh runs Relayout and PlaceControls, which
  // use them without null checks.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  // The second-class tab is shown whenever it has entries.
  for (int tab : {1, 0})
    if (!m_lists[size_t(tab)].empty()) {
      // SelectTab does not mark the tab itself; it only puts the mark back when a tab is refused,
      // so the mark is set here first.
      m_tabCtrl->m_selected = tab;
      SendMsg(this, kSkUmTabChanged, tab, 0, 0, 0);
      break;
    }
}

// Snaps a height so that it lies a whole number of 32-pixel rows below kMaxHeight. The rounding
// goes upwards: a height 70 below the maximum becomes 64 below it, so the result never falls under
// the least height that holds the tab strip.
int UISkillListWnd::ListHeightFor(int height) const {
  const int least = (m_tabCtrl ? m_tabCtrl->m_h : 179) + 12;
  height = std::min(std::max(height, least), kMaxHeight);
  return kMaxHeight - (kMaxHeight - height) / 32 * 32;
}

void UISkillListWnd::Resize3(int width, int height) {
  const bool tree = IsTreeMode();
  if (!tree) height = ListHeightFor(height);
  // Only a changed size needs a new layout; the window is put in its place below either way.
  if (width != m_w || height != m_h) {
    // Resize comes first because Relayout and PlaceControls compute from m_w and m_h.
    Resize(width, height);
    m_scrollBar->Resize(m_scrollBar->m_w, std::max(height - 52, 20));
    Relayout();
    PlaceControls();
    InvalidateTree();
  }
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  if (!tree) {
    // The list returns to its stored position, while the tree has a fixed one: on a 1024 x 768
    // screen it stands at x = 192 + 50 = 242, y = 128.
    if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
    windowMgr.UpdateSnapRect(this);
  } else {
    Move((sw - 640) / 2 + 50, sh * 80 / 480);
  }
}

// Derives columns, visible rows and the scroll range from the mode, the height and the current
// list. Run it after a change to any of these; PlaceControls comes after it, since it reads the
// rows computed here.
void UISkillListWnd::Relayout() {
  const bool tree = IsTreeMode();
  m_columns = tree ? kTreeColumns : 1;
  // In the list, a height of 240 leaves (240 - 62) / 32 = 5 whole rows; the maximum with 0 guards
  // very small heights.
  m_visibleRows = tree ? kTreeRows : std::max((m_h - 32 - 30) / 32, 0);
  m_scrollBar->Move(m_w - 15, 20);
  const int count = int(CurrentList().size());
  // Rounded up, so a partly filled last row counts as a row.
  const int rows = (count + m_columns - 1) / m_columns;
  const int extra = rows - m_visibleRows;
  if (extra > 0) {
    m_canScroll = 1;
    m_scrollBar->SetRange(extra, m_visibleRows, rows);
    // Scroll and a shrunken list both rely on this clamp. With 12 rows and 5 visible, the first
    // row stays between 0 and 7.
    m_firstRow = std::clamp(m_firstRow, 0, rows - m_visibleRows);
    m_scrollBar->SetPos(m_firstRow);
  } else {
    m_canScroll = 0;
    m_firstRow = 0;
    m_scrollBar->SetRange(0, m_visibleRows, rows);
  }
  // Without this flag, OnDraw in the tree would repaint only the character.
  m_fullRedraw = 1;
  m_scrollBar->Invalidate();
}

// Parks every per-skill button and then brings back those that fit the rows in view, so nothing is
// left from an earlier page, tab or mode. Call it whenever m_firstRow, m_pending or the lists
// change.
void UISkillListWnd::PlaceControls() {
  const bool tree = IsTreeMode();
  // In list mode the two bottom buttons move 15 pixels left to leave room for the resize grip,
  // which the tree keeps out of sight.
  const int g = tree ? 0 : 15;
  m_resizeGrip->Move(tree ? -100 : m_w - 15, tree ? -100 : m_h - 15);
  m_miniButton->Move(m_w - 30, 5);
  m_closeButton->Move(m_w - 16, 5);
  m_applyButton->Move(m_w - g - 100, m_h - 27);
  m_resetButton->Move(m_w - g - 50, m_h - 27);
  m_applyButton->m_disabled = m_resetButton->m_disabled = m_pending ? 0 : 1;
  m_descCheck->Move(m_w - 130, 5);
  for (UIBitmapButton* b : m_raiseButtons) b->Move(kSkOff, 0);
  for (UIBitmapButton* b : m_levelDownButtons) b->Move(kSkOff, 0);
  for (UIBitmapButton* b : m_levelUpButtons) b->Move(kSkOff, 0);
  const std::list<SkillInfo>& list = CurrentList();
  if (!tree) {
    auto it = list.begin();
    // The step count is limited to the list's size, because advancing past the end is undefined.
    std::advance(it, std::min<size_t>(size_t(m_firstRow), list.size()));
    for (int i = 0; i < kRaiseButtons && i < m_visibleRows && it != list.end(); ++i, ++it) {
      const SkillInfo& r = *it;
      // Row i is drawn from 30 + 32 * i, so the arrows lie 18 pixels below its top and the raise
      // button 4 pixels.
      const int y = 48 + 32 * i;
      if (r.m_isValid && r.m_upgradable && r.m_level < r.m_maxLevel && m_skillPoints > 0)
        m_raiseButtons[size_t(i)]->Move(78, y - 14);
      // The use-level arrows show only while no raise is pending, in the tree as well as here.
      if (!m_pending && r.m_isValid && r.m_level != 0 && HasUseLevels(r.m_skillId)) {
        m_levelDownButtons[size_t(i)]->Move(112, y);
        m_levelUpButtons[size_t(i)]->Move(192, y);
      }
    }
  } else if (!m_pending) {
    for (const SkillInfo& r : list) {
      if (r.m_treePosition < 0) continue;
      // m_treePosition counts cells from the top of the whole tree; subtracting the scrolled rows
      // gives the visible cell, negative when it lies above the view.
      const int i = r.m_treePosition - kTreeColumns * m_firstRow;
      if (i < 0 || i >= kArrowPairs) continue;
      if (!r.m_isValid || r.m_level == 0 || !HasUseLevels(r.m_skillId)) continue;
      const int y = i / kTreeColumns * 56 + 70;
      // In column 0 the arrows stand at 62 and 105, on either side of the 24-pixel icon that
      // starts at 76.
      m_levelDownButtons[size_t(i)]->Move(i % kTreeColumns * 68 + 62, y);
      m_levelUpButtons[size_t(i)]->Move(i % kTreeColumns * 68 + 105, y);
    }
  }
  Invalidate();
}

// Replaces the window's copy with the session's lists and points. Raises not yet applied are
// dropped, which is how Reset works, and also what a UM_REFRESHITEM does to them.
void UISkillListWnd::Refresh() {
  m_pending = 0;
  m_skillPoints = g_session.m_skillPoints;
  m_lists = g_session.m_skillTreeLists;
  Relayout();
  PlaceControls();
}

void UISkillListWnd::SelectTab(int tab) {
  if (tab < 0 || tab > 1) return;
  // An empty tab cannot be opened: the tab control's mark goes back to the tab still shown.
  if (m_lists[size_t(tab)].empty()) {
    m_tabCtrl->m_selected = m_curTab;
    m_tabCtrl->Invalidate();
    return;
  }
  if (tab != m_curTab) m_fullRedraw = 1;
  m_curTab = tab;
  // The scroll position is not reset on a tab change; Relayout clamps it to the new list.
  Relayout();
  PlaceControls();
}

// Returns the rows really moved, which may be fewer than asked: from row 6 with a last first row
// of 7, a request for 3 moves 1. Relayout does the clamping.
int UISkillListWnd::Scroll(int rows) {
  const int before = m_firstRow;
  m_firstRow += rows;
  Relayout();
  const int applied = m_firstRow - before;
  if (applied != 0) {
    PlaceControls();
    Invalidate();
  } else {
    m_firstRow = before;
  }
  return applied;
}

int UISkillListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_SETINFO: {
      m_wndInfo = reinterpret_cast<WndInfo*>(a1);
      if (!m_wndInfo) return 0;
      windowMgr.CheckWndInfo(m_wndInfo);
      if (IsTreeMode())
        Resize3(kTreeWidth, kTreeHeight);
      else
        Resize3(kListWidth, m_wndInfo->h);
      return 0;
    }
    case kSkUmResize:
      // Only the bottom edge resizes. The width is fixed for each mode, and a3 is the wanted
      // height.
      if (a1 == UIPanel::kBottom) Resize3(IsTreeMode() ? kTreeWidth : kListWidth, int(a3));
      return 0;
    case kSkUmTabChanged:
      SelectTab(int(a1));
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case kSkUmScroll:
      return Scroll(int(a1));
    case kSkUmPageUp:
      // A page moves one row less than is visible, so one row stays in view as a guide: 5 visible
      // rows move by 4.
      return Scroll(-(m_visibleRows - 1));
    case kSkUmPageDown:
      return Scroll(m_visibleRows - 1);
    case kSkUmUseSkill: {
      // a1 is a pointer to a SkillInfo and is passed on as it is; it need only be valid for the
      // length of the call.
      const auto* record = reinterpret_cast<const SkillInfo*>(a1);
      if (record && record->m_level != 0)
        hud::SendModeMsg(MM_USE_SKILL_FROM_LIST, a1, g_session.GetSkillUseLevel(record->m_skillId),
                         0);
      return 0;
    }
    case UM_COMMAND:
      OnCommand(int32_t(a1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UISkillListWnd::ChangeUseLevel(int entry, int delta) {
  // `entry` counts from the first visible cell, so the scrolled rows are added to reach the
  // absolute index RecordAt expects.
  const SkillInfo r = RecordAt(entry + m_firstRow * m_columns);
  // This also keeps the clamp below valid: its upper bound, the learned level, must not be less
  // than 1.
  if (!r.m_isValid || r.m_level <= 0) return;
  // At level 5 with use level 5, the up arrow leaves 5; the down arrow stops at 1.
  const int32_t level = std::clamp(g_session.GetSkillUseLevel(r.m_skillId) + delta, 1, r.m_level);
  g_session.SetSkillUseLevel(r.m_skillId, level);
  m_fullRedraw = 1;
  Invalidate();
}

void UISkillListWnd::OnCommand(int32_t id) {
  // The ranges are tested before the switch, so an id inside one never reaches it. 2 * kArrowPairs
  // must stay at or below 134, and the raise buttons must end before kSkApply, or they would
  // swallow the fixed ids.
  if (id >= 0 && id < kArrowPairs) return ChangeUseLevel(id, -1);
  if (id >= kArrowPairs && id < 2 * kArrowPairs) return ChangeUseLevel(id - kArrowPairs, +1);
  if (id >= kSkRaiseFirst && id < kSkRaiseFirst + kRaiseButtons)
    return Raise(RecordAt(id - kSkRaiseFirst + m_firstRow * m_columns));
  switch (id) {
    case 135:
      windowMgr.DeleteWindow(WID_SKILLLISTWND);
      return;
    case 136:
      // Must run before the flag flips: StoreWndInfo does nothing in tree mode, so the list's
      // rectangle is saved only while the list is still the current mode.
      StoreWndInfo();
      m_fullRedraw = 1;
      g_session.m_isSimpleSkillWnd = !g_session.m_isSimpleSkillWnd;
      if (IsTreeMode())
        Resize3(kTreeWidth, kTreeHeight);
      else
        Resize3(kListWidth, m_wndInfo ? m_wndInfo->h : 240);
      // Resize3 lays out only when the size changes, but the mode alone changes columns and
      // controls, so the layout is run here in any case.
      Relayout();
      PlaceControls();
      return;
    case 147:
      // Read by OnMouseHover, which opens the description only while this is set.
      g_session.m_bShowSkillDescript = !g_session.m_bShowSkillDescript;
      return;
    case kSkApply:
      Apply();
      return;
    case kSkReset:
      Refresh();
      return;
    default:
      return;
  }
}

// Compares the session's list with the window's copy and gives one id for each level raised:
// session level 2 against window level 5 yields the id three times. The lists are walked in step,
// so an entry whose ids differ at the same place is skipped.
std::list<int32_t> UISkillListWnd::PendingRaises() const {
  std::list<int32_t> raises;
  const std::list<SkillInfo>& session = g_session.m_skillTreeLists[size_t(m_curTab & 1)];
  auto s = session.begin();
  auto w = CurrentList().begin();
  for (; s != session.end() && w != CurrentList().end(); ++s, ++w) {
    if (!s->m_isValid || s->m_skillId != w->m_skillId || s->m_level >= w->m_level) continue;
    // The window raises at most to the maximum level, one point each.
    const int64_t levels = std::min<int64_t>(int64_t(w->m_level) - s->m_level, w->m_maxLevel);
    for (int64_t i = 0; i < levels; ++i) raises.push_back(w->m_skillId);
  }
  return raises;
}

void UISkillListWnd::Apply() {
  if (windowMgr.ErrorMsg(GetMsgStr(1377), 2) != ID_YES) return;
  // Frames ran while the box was open: the window may be gone, and a refresh from the server may
  // have replaced both lists, so the raises are counted now, from the current copies.
  if (windowMgr.WindowOf(WID_SKILLLISTWND) != this) return;
  // One request goes out for each level, not one for each skill.
  for (int32_t id : PendingRaises()) hud::SendModeMsg(MM_REQ_SKILL_UP, id);
  m_pending = 0;
  PlaceControls();
  // The window's copy is thrown away after sending, so levels and points are again those the
  // session holds at this moment.
  Refresh();
}

// Raises by one level on the window's copy only. The session and the server hear nothing until
// Apply, and Reset can still undo it.
void UISkillListWnd::Raise(const SkillInfo& record) {
  if (!record.m_isValid || !record.m_upgradable || m_skillPoints <= 0) return;
  auto& list = m_lists[size_t(m_curTab & 1)];
  // RecordAt hands out copies, so the entry to change is looked up by id in m_lists itself.
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const SkillInfo& s) { return s.m_skillId == record.m_skillId; });
  // The limit is checked on the stored entry, whose level may already include earlier pending
  // raises.
  if (it == list.end() || it->m_level >= it->m_maxLevel) return;
  ++it->m_level;
  --m_skillPoints;
  m_pending = 1;
  m_fullRedraw = 1;
  PlaceControls();
  Invalidate();
}

// Gives the absolute index under a point: a place in the list, or in the tree a cell number
// comparable with m_treePosition. It is -1 outside the rows and in the gaps, and RecordAt turns
// that into an empty record.
int UISkillListWnd::HitIndex(int x, int y) const {
  const bool tree = IsTreeMode();
  const int rowHeight = tree ? 56 : 32;
  if (y < m_topMargin || y >= m_visibleRows * rowHeight + (tree ? 44 : 34)) return -1;
  if (!tree) {
    if (x < 40) return -1;
    // With the view scrolled by 2 rows, y = 100 gives (100 - 34) / 32 = 2, so index 4.
    return ((y - 34) / 32 + m_firstRow) * m_columns;
  }
  if (x < 76 || x > 504) return -1;
  const int column = (x - 76) / 68;
  // Columns are 68 apart but only their first 25 pixels hit: x = 90 is column 0, x = 120 falls in
  // the gap, and x = 150 is column 1.
  if (x > column * 68 + 100) return -1;
  const int row = (y - 44) / 56;
  if (y > row * 56 + 58) return -1;
  return column + (row + m_firstRow) * kTreeColumns;
}

// Returns a copy, so changes to it do not reach m_lists. Callers test m_isValid, or go through a
// method that does, instead of checking the index first.
SkillInfo UISkillListWnd::RecordAt(int index) const {
  if (index < 0) return SkillInfo{};
  const std::list<SkillInfo>& list = CurrentList();
  if (!IsTreeMode()) {
    if (size_t(index) < list.size()) return *std::next(list.begin(), index);
  } else {
    // Tree cells may be empty, so a cell number is no place in the list and has to be searched
    // for.
    for (const SkillInfo& s : list)
      if (s.m_treePosition == index) return s;
  }
  return SkillInfo{};
}

void UISkillListWnd::StoreWndInfo() {
  // The tree's size and place are fixed; storing them would overwrite the rectangle the list
  // returns to.
  if (IsTreeMode() || !m_wndInfo) return;
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
}

void UISkillListWnd::OnLBtnDown(int x, int y) {
  if (y < m_topMargin) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int index = HitIndex(x, y);
  // No skill can be dragged while raises are pending, since the window's levels then differ from
  // the session's.
  if (index < 0 || m_pending) return;
  const SkillInfo r = RecordAt(index);
  // Skills of type 0, for which DrawList shows message 286 instead of an SP cost, cannot be
  // dragged, nor can unlearned ones.
  if (r.m_isValid && r.m_type != 0 && r.m_level != 0)
    hud::SendModeMsg(MM_DRAG_SKILL, r.m_skillId, reinterpret_cast<intptr_t>(r.m_idName),
                     g_session.GetSkillUseLevel(r.m_skillId));
}

void UISkillListWnd::OnLBtnUp(int x, int y) {
  // While this window holds the mouse capture, the release belongs to the base window and must not
  // raise a skill.
  if (windowMgr.GetCapture() == this) {
    UIFrameWnd::OnLBtnUp(x, y);
    return;
  }
  // In the tree a click on the icon raises the skill; the list has its raise buttons for that.
  if (!IsTreeMode() || x < 76 || x > 504 || y >= m_visibleRows * 56 + 44) return;
  Raise(RecordAt(HitIndex(x, y)));
}

void UISkillListWnd::OnLBtnDblClk(int x, int y) {
  if (y < m_topMargin) return;
  const SkillInfo r = RecordAt(HitIndex(x, y));
  // Skills without an SP cost are not used by a double click, the same condition the shortcut bar
  // sets.
  if (r.m_isValid && r.m_level != 0 && r.m_spCost != 0)
    SendMsg(this, kSkUmUseSkill, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
}

void UISkillListWnd::OnMouseMove(int x, int y) { UIFrameWnd::OnMouseMove(x, y); }

void UISkillListWnd::OnMouseHover(int x, int y) {
  const int index = HitIndex(x, y);
  if (index < 0) {
    windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
    return;
  }
  // The mouse can rest on one skill for many calls, so the whole window is redrawn only when the
  // index changes.
  if (index != m_hoverIndex) {
    m_hoverIndex = index;
    m_fullRedraw = 1;
    Invalidate();
  }
  const SkillInfo r = RecordAt(index);
  if (r.m_isValid && g_session.m_bShowSkillDescript) {
    if (UIWindow* detail = windowMgr.MakeWindow(WID_SKILLDESCRIBEWND)) {
      // The final 1 selects the hover form. The description window would otherwise close when
      // asked for the same skill again, and this call repeats while the mouse rests.
      detail->SendMsg(this, kSkUmShowDetail, r.m_skillId, r.m_upgradable, r.m_level, 1);
      int sx = x + 24, sy = y;
      GetGlobalCoor(&sx, &sy);
      detail->Move(sx, sy);
    }
  } else {
    windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
  }
}

void UISkillListWnd::OnWheel(int delta) {
  if (!m_canScroll) return;
  // The wheel moves three rows, or fewer when little is visible, so that one row of the old view
  // remains: 3 visible rows move by 2.
  const int rows = std::min(m_visibleRows - 1, 3);
  Scroll(delta > 0 ? -rows : rows);
}

void UISkillListWnd::OnDraw() {
  const bool tree = IsTreeMode();
  const int a = kSkFrameLeft;
  // The animation invalidates the window at each new frame. Without m_fullRedraw only the strip
  // behind the character is wiped and drawn, and the rest of the surface keeps its earlier
  // picture.
  if (tree && !m_fullRedraw) {
    DrawBox(a + 5, 200, 42, m_h - 32 - 200, kSkWhite);
    DrawCharacter();
    return;
  }
  ClearDCRect(uictl::kKeyColor, m_tabCtrl->m_x, m_tabCtrl->m_y, m_tabCtrl->m_x + m_tabCtrl->m_w,
              m_tabCtrl->m_y + m_tabCtrl->m_h);
  DrawBox(a, 20, m_w - a, m_h - 52, kSkWhite);
  DrawBoxFrame(a, 0, m_w - a, m_h, kSkTabColour);
  DrawBoxFrame(a + 2, 2, m_w - a - 4, m_h - 4, kSkTabColour);
  // Both middle pieces step by 5 pixels; the bottom one counts its tiles by its own width.
  const int tiles = (m_w - a - 24 + 4) / 5;
  for (int i = 0; i < tiles; ++i)
    hud::DrawUIBitmap(this, a + 12 + 5 * i, 0, "basic_interface\\skill_upbar_mid.bmp");
  const int bottomWidth = hud::UIBitmapWidth("basic_interface\\skill_botbar_mid.bmp");
  // The width is 0 or less when the bitmap gives none; the test avoids a division by zero.
  const int bottomTiles =
      bottomWidth > 0 ? (m_w - a - 24 + bottomWidth - 1) / bottomWidth : 0;
  for (int i = 0; i < bottomTiles; ++i)
    hud::DrawUIBitmap(this, a + 12 + 5 * i, m_h - 32, "basic_interface\\skill_botbar_mid.bmp");
  // The end pieces are drawn after the middle tiles and cover any overhang of the last one.
  hud::DrawUIBitmap(this, a, 0, "basic_interface\\skill_upbar_left.bmp");
  hud::DrawUIBitmap(this, m_w - hud::UIBitmapWidth("basic_interface\\skill_upbar_right.bmp"), 0,
                    "basic_interface\\skill_upbar_right.bmp");
  hud::DrawUIBitmap(this, a, m_h - 32, "basic_interface\\skill_botbar_left.bmp");
  hud::DrawUIBitmap(this, m_w - hud::UIBitmapWidth("basic_interface\\skill_botbar_right.bmp"),
                    m_h - 32, "basic_interface\\skill_botbar_right.bmp");
  TextOutA(41, 6, GetMsgStr(283), 0, 0, 12, kSkWhite);
  TextOutA(40, 5, GetMsgStr(283), 0, 0, 12, kSkBlack);
  char points[96];
  std::snprintf(points, sizeof points, GetMsgStr(284), m_skillPoints);
  TextOutA(tree ? 80 : 30, m_h - 23, points, 0, 0, 12, kSkBlack);
  if (tree) {
    DrawTree();
    DrawCharacter();
  } else {
    DrawList();
  }
  // Cleared only after a complete drawing, so the next tree repaint may take the short way above.
  m_fullRedraw = 0;
}

void UISkillListWnd::DrawSkillIcon(const SkillInfo& r, int x, int y) {
  const std::string icon = std::string("item\\") + (r.m_idName ? r.m_idName : "") + ".bmp";
  // The level is that of the window's copy, so a pending first raise shows the icon in full colour
  // at once.
  if (r.m_level == 0)
    hud::DrawUIBitmapGreyed(this, x, y, icon.c_str());
  else
    hud::DrawUIBitmap(this, x, y, icon.c_str());
}

void UISkillListWnd::DrawList() {
  const std::list<SkillInfo>& list = CurrentList();
  // The session's list is walked beside the window's copy to tell raised levels from learned ones;
  // both must keep the same order.
  const std::list<SkillInfo>& session = g_session.m_skillTreeLists[size_t(m_curTab & 1)];
  auto it = list.begin();
  auto sit = session.begin();
  const size_t first = std::min<size_t>(size_t(m_firstRow), list.size());
  std::advance(it, first);
  std::advance(sit, std::min(first, session.size()));
  const bool portuguese = GetServiceType() == 12;
  for (int i = 0; i < m_visibleRows && it != list.end(); ++i, ++it) {
    const SkillInfo& r = *it;
    // If the session's list is shorter, the window's own level stands in, and the entry is not
    // marked as raised.
    const int32_t sessionLevel = sit != session.end() ? sit->m_level : r.m_level;
    if (sit != session.end()) ++sit;
    const int x = 40, y = 30 + 32 * i;
    // m_hoverIndex is absolute, so the scrolled rows are added to the visible row.
    if (m_hoverIndex == int(first) + i) {
      const uint32_t box = r.m_level == 0    ? ChipColour(10, 2)
                           : r.m_spCost == 0 ? ChipColour(14, 2)
                                             : ChipColour(6, 2);
      DrawBox(104, y + 2, 164, 28, box);
    }
    DrawSkillIcon(r, x + 4, y + 4);
    const int n = x + 72;
    TextOutA(n, y + 5, GetSkillDisplayName(r.m_skillId), 0, 0, 12, kSkBlack);
    if (r.m_level != 0) {
      const bool choosable = HasUseLevels(r.m_skillId);
      const int32_t use = g_session.GetSkillUseLevel(r.m_skillId);
      // Blue marks a level raised here but not yet applied.
      const uint32_t levelColour = sessionLevel < r.m_level ? kSkBlue : kSkBlack;
      // The down arrow stands at n and is 9 pixels wide, so the label moves from n + 1 to n + 12
      // whenever the arrows are shown.
      TextOutA(!m_pending && choosable ? n + 12 : n + 1, y + 17, portuguese ? "Nv :" : "Lv :", 0, 0,
               12, kSkBlack);
      char text[32];
      if (choosable) {
        std::snprintf(text, sizeof text, "%2d", use);
        const int ux = m_pending ? n + 25 : n + 37;
        TextOutA(ux, y + 17, text, 0, 0, 12, use < r.m_level ? kSkRed : kSkBlack);
        // The slash and the level follow the measured width of the use level, so the parts do not
        // overlap when it has more digits.
        const int sx = ux + GetTextWidth(text, 0, 0, 12, 0) + 7;
        TextOutA(sx, y + 17, "/ ", 0, 0, 12, kSkBlack);
        std::snprintf(text, sizeof text, "%2d", r.m_level);
        TextOutA(sx + GetTextWidth("/ ", 0, 0, 12, 0), y + 17, text, 0, 0, 12, levelColour);
      } else {
        std::snprintf(text, sizeof text, "%d", r.m_level);
        TextOutA(n + 25, y + 17, text, 0, 0, 12, levelColour);
      }
      if (r.m_type == 0) {
        TextOutA(n + 100, y + 17, GetMsgStr(286), 0, 0, 12, kSkBlack);
      } else {
        int32_t sp = r.m_spCost;
        const std::vector<int32_t>& amounts = GetSkillTableEntry(r.m_skillId).m_spAmounts;
        // The table is indexed by level from 1, so level 3 reads amounts[2]. When the table is too
        // short for the level, the record's own m_spCost stays.
        if (choosable && r.m_level >= 1 && amounts.size() >= size_t(r.m_level) && use <= r.m_level)
          sp = amounts[size_t(r.m_level) - 1];
        std::snprintf(text, sizeof text, "Sp : %d", sp);
        TextOutA(n + 100, y + 17, text, 0, 0, 12, kSkBlack);
      }
    }
  }
}

void UISkillListWnd::DrawTree() {
  const std::list<SkillInfo>& list = CurrentList();
  const int firstCell = kTreeColumns * m_firstRow;
  auto cellOf = [&](int position) { return position - firstCell; };
  // Marks the visible cells that hold a skill; the remaining ones get the empty frame below.
  std::array<bool, kArrowPairs> used{};
  for (const SkillInfo& r : list) {
    const int i = cellOf(r.m_treePosition);
    if (r.m_treePosition >= 0 && i >= 0 && i < kArrowPairs) used[size_t(i)] = true;
  }
  for (int i = 0; i < kArrowPairs; ++i)
    if (!used[size_t(i)])
      hud::DrawUIBitmap(this, i % kTreeColumns * 68 + 76, i / kTreeColumns * 56 + 44,
                        "basic_interface\\no_skill.bmp");
  const SkillInfo hovered = RecordAt(m_hoverIndex);
  bool linksShown = false;
  if (hovered.m_isValid)
    for (int32_t p : hovered.m_linkedPositions) {
      // Linked positions are absolute cells too, and those scrolled out of view are skipped.
      const int i = cellOf(p);
      if (i < 0 || i >= kArrowPairs) continue;
      const int c = i % kTreeColumns * 68, r = i / kTreeColumns * 56;
      DrawBox(c + 75, r + 43, 26, 26, kSkLinkColour);
      DrawBoxFrame(c + 74, r + 42, 28, 28, kSkLinkColour);
      linksShown = true;
    }
  for (const SkillInfo& r : list) {
    const int i = cellOf(r.m_treePosition);
    if (r.m_treePosition < 0 || i < 0 || i >= kArrowPairs) continue;
    const int x = i % kTreeColumns * 68 + 72, y = i / kTreeColumns * 56 + 40;
    // The raisable highlight gives way while the hovered skill shows its links, so the two
    // markings are never mixed.
    if (!linksShown && m_skillPoints > 0 && r.m_isValid && r.m_upgradable) {
      DrawBox(x + 3, y + 3, 26, 26, kSkRaisable);
      DrawBoxFrame(x + 2, y + 2, 28, 28, kSkRaisableEdge);
    }
    DrawSkillIcon(r, x + 4, y + 4);
    if (r.m_level != 0) {
      char text[32];
      if (HasUseLevels(r.m_skillId)) {
        // Three parts centred together over the icon's 24 pixels; only the use level is red.
        const int32_t use = g_session.GetSkillUseLevel(r.m_skillId);
        char level[16];
        std::snprintf(text, sizeof text, "%d", use);
        std::snprintf(level, sizeof level, "%d", r.m_level);
        const int useWidth = GetTextWidth(text, 0, 0, 11, 0);
        const int slashWidth = GetTextWidth("/", 0, 0, 11, 0);
        const int total = useWidth + slashWidth + GetTextWidth(level, 0, 0, 11, 0);
        // Parts 20 pixels wide in total start at x + 4 + 2, which centres them under the icon.
        const int left = x + 4 + (24 - total) / 2;
        TextOutA(left, y + 30, text, 0, 0, 11, use < r.m_level ? kSkRed : kSkBlack);
        TextOutA(left + useWidth, y + 30, "/", 0, 0, 11, kSkBlack);
        TextOutA(left + useWidth + slashWidth, y + 30, level, 0, 0, 11, kSkBlack);
      } else {
        std::snprintf(text, sizeof text, "%d", r.m_level);
        TextOutA(x + 4 + (24 - GetTextWidth(text, 0, 0, 11, 0)) / 2, y + 30, text, 0, 0, 11,
                 kSkBlack);
      }
    }
    const std::string name = GetShortenText(GetSkillDisplayName(r.m_skillId), 48, 0, 11, 0);
    const int width = GetTextWidth(name.c_str(), 0, 0, 11, 0);
    // A 48-pixel field from x - 8 has its middle at x + 16, the middle of the icon; a name that
    // fills it starts at its left edge.
    TextOutA(width >= 48 ? x - 8 : x - 8 + (48 - width) / 2, y - 10, name.c_str(), 0, 0, 11,
             kSkBlack);
  }
}

namespace {

constexpr int kSkCharacterAction = 23;
constexpr uint32_t kSkCharacterStepMs = 300;

// The own character's body and head as the actors name them.
SelectCharSlot SkillListCharacter(int h) {
  Session& s = g_session;
  SelectCharSlot v;
  const int32_t job = s.GetJob(), sex = s.GetSex();
  // A local copy: the two head-name calls take its address, so the session's value cannot be
  // changed through them.
  int32_t head = s.m_spriteParts[0];
  v.actNames[0] = s.GetBodyActName(job, sex);
  v.sprNames[0] = s.GetBodySprName(job, sex);
  v.actNames[1] = s.GetHeadActName(job, &head, sex);
  v.sprNames[1] = s.GetHeadSprName(job, &head, sex);
  v.action = kSkCharacterAction;
  v.x = 48;
  v.y = h - 25;
  return v;
}

}  // namespace

// Each of the three frames lasts 300 ms times `count`: with a count of 4, 2500 ms gives 8 / 4 =
// frame 2, and at 3600 ms the cycle starts over. A restart writes m_animStart, so even the call
// from OnProcess can change state.
int UISkillListWnd::CharacterFrame() {
  const SelectCharSlot v = SkillListCharacter(m_h);
  const SlotSprites sprites = LoadSlotSprites(v, g_session.GetSex(), 2);
  // At least 1, because the count is a divisor below and an action may have no entries.
  const int count =
      sprites.acts[0] ? std::max<int>(1, int(sprites.acts[0]->GetAction(kSkCharacterAction).size()))
                      : 1;
  const uint32_t now = plat::TimeMs();
  int frame = int((now - m_animStart) / kSkCharacterStepMs) / count;
  if (frame >= 3) {
    frame = 0;
    m_animStart = now;
  }
  return frame;
}

void UISkillListWnd::OnProcess() {
  // The picture animates in the tree: a new frame repaints only its corner.
  if (IsTreeMode() && CharacterFrame() != m_drawnFrame) Invalidate();
}

void UISkillListWnd::DrawCharacter() {
  SelectCharSlot v = SkillListCharacter(m_h);
  const SlotSprites sprites = LoadSlotSprites(v, g_session.GetSex(), 2);
  // Must come before the drawing call: it sets the frame to draw, records it for OnProcess, and
  // may restart m_animStart, from which the elapsed time below is taken.
  v.frame = m_drawnFrame = CharacterFrame();
  DrawSlotBlits(m_surface, m_w, m_h, v, sprites,
                PlaceSlotCharacter(v, sprites, 0, 0, plat::TimeMs() - m_animStart));
}
