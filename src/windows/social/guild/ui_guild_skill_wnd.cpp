// The guild skill tab.
#include "windows/social/guild/ui_guild_skill_wnd.h"

#include <cstdio>

#include "core/client_info.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_popup_menu_wnd.h"

namespace guild {

// A skill that is neither learned nor open to raising is left out: level 0 with m_upgradable unset
// gives false, while level 3 with it unset is still listed.
bool ListsGuildSkill(const SkillInfo& skill) {
  return skill.m_isValid && (skill.m_upgradable || skill.m_level > 0);
}

// `entry` is null for a line below the last skill, and the test for it must come before its fields
// are read. `line` counts from the top of the screen, not from the start of the list.
bool ShowsRaiseButton(bool master, int line, int visibleLines, const SkillInfo* entry,
                      int32_t pointsLeft) {
  return master && line < visibleLines && entry && pointsLeft > 0 && entry->m_isValid &&
         entry->m_upgradable;
}

}  // namespace guild

namespace {

constexpr int kSkillLineHeight = 32;
constexpr int kShowDetailMsg = 61;

// The three bitmaps are loaded before Create because the button takes its size from the largest of
// them. The lower limit of 1 keeps the size above zero when no bitmap gives one.
UIBitmapButton* MakeBasicButton(UIWindow* parent, int id, const char* normal, const char* over,
                                const char* pressed) {
  auto* b = new UIBitmapButton;
  const char* names[3] = {normal, over, pressed};
  for (int k = 0; k < 3; ++k)
    b->SetBitmapName(uictl::UIName((std::string("basic_interface\\") + names[k]).c_str()).c_str(),
                     k);
  b->Create(std::max(b->m_bitmapMaxWidth, 1), std::max(b->m_bitmapMaxHeight, 1));
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

}  // namespace

UIGuildSkillWnd::~UIGuildSkillWnd() = default;

void UIGuildSkillWnd::OnCreate(int w, int h) {
  BuildTabStrip();
  RequestPages({3});
  m_table.MakeBar(this);
  m_table.m_perLine = 1;
  // Only whole rows count: a height of 254 gives (254 - 62) / 32 = 6 lines and a band from 41 to
  // 32 * 6 + 41 = 233, and a height of 285 still gives 6.
  m_table.m_visibleLines = (h - 62) / kSkillLineHeight;
  // Nothing is selected at first. EntryAt(-1) returns null, so the use button and the menu have no
  // skill to act on until a row is clicked.
  m_table.m_selected = -1;
  m_table.m_bandTop = 41, m_table.m_lineHeight = kSkillLineHeight;
  m_table.m_bandBottom = kSkillLineHeight * m_table.m_visibleLines + 41;
  m_table.m_xMin = 40, m_table.m_xInclusive = true;
  // Buttons are made for all kLines rows whatever the height allows; PlaceRaiseButtons later keeps
  // those beyond the visible lines out of sight.
  for (int i = 0; i < kLines; ++i) {
    m_raiseButtons[i] = MakeBasicButton(this, kRaiseFirst + i, "skill_up_a.bmp", "skill_up_b.bmp",
                                        "skill_up_c.bmp");
    m_raiseButtons[i]->Move(78, 45 + kSkillLineHeight * i);
    m_levelDownArrows[i] =
        MakeBasicButton(this, kDownFirst + i, "arw_left.bmp", "arw_left.bmp", "arw_left.bmp");
    m_levelDownArrows[i]->Move(112, 58 + kSkillLineHeight * i);
    m_levelUpArrows[i] =
        MakeBasicButton(this, kUpFirst + i, "arw_right.bmp", "arw_right.bmp", "arw_right.bmp");
    m_levelUpArrows[i]->Move(192, 58 + kSkillLineHeight * i);
  }
  m_useButton = guild::MakeUiButton(this, ID_OK, "btn_use");
  m_useButton->Move(46, h - 24);
  m_closeButton = guild::MakeUiButton(this, guild::kCloseId, "btn_close");
  m_closeButton->Move(92, h - 24);
  (void)w;
  // The first filling takes the same path as a later refresh. It has to be the last step, because
  // Rebuild ends by moving the buttons created above.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// The listed skills are copies, so any pointer obtained from EntryAt is dead once this has run.
// The order matters too: the table needs the new count, and the buttons are placed by the scroll
// position the table holds after its update.
void UIGuildSkillWnd::Rebuild() {
  m_skills.clear();
  for (const SkillInfo& s : g_session.m_guildSkillList)
    if (guild::ListsGuildSkill(s)) m_skills.push_back(s);
  Invalidate();
  m_table.Update(int(m_skills.size()));
  PlaceRaiseButtons();
}

// An index outside the list gives null, which lets callers pass an empty selection or a line below
// the last skill without checking first. The pointer is good only until the next Rebuild.
const SkillInfo* UIGuildSkillWnd::EntryAt(int index) const {
  return index >= 0 && index < int(m_skills.size()) ? &m_skills[size_t(index)] : nullptr;
}

// Raise buttons belong to lines on screen, not to skills, so they must be placed again after each
// scroll or rebuild. For a shown line the y is 34 + 11 = 45 plus 32 per line, the same as in
// OnCreate; both arrows are moved out of sight on every line.
void UIGuildSkillWnd::PlaceRaiseButtons() {
  for (int i = 0; i < kLines; ++i) {
    const int y0 = 34 + kSkillLineHeight * i;
    const SkillInfo* entry = EntryAt(m_table.m_scrollPos + i);
    if (guild::ShowsRaiseButton(guild::IsMaster(), i, m_table.m_visibleLines, entry,
                                g_session.m_guildSkillPoints))
      m_raiseButtons[i]->Move(78, y0 + 11);
    else
      m_raiseButtons[i]->Move(guild::kHiddenPlace, y0 - 17);
    m_levelDownArrows[i]->Move(guild::kHiddenPlace, y0);
    m_levelUpArrows[i]->Move(guild::kHiddenPlace, y0);
  }
}

// ---- drawing ----

void UIGuildSkillWnd::OnDraw() {
  UIGuildWnd::OnDraw();
  const int first = m_table.m_scrollPos * m_table.m_perLine;
  const int shown = m_table.m_visibleLines * m_table.m_perLine;
  char text[64];
  for (int r = 0; r < shown && first + r < int(m_skills.size()); ++r) {
    const SkillInfo& s = m_skills[size_t(first + r)];
    // With one entry per line, c is always 0 and y is 32 * r: the third visible skill has r = 2
    // and y = 64, which puts its icon at y 109.
    const int c = r % m_table.m_perLine, y = kSkillLineHeight * (r / m_table.m_perLine);
    if (first + r == m_table.m_selected) {
      // The bar's colour depends on the skill: one for a level of 0, another for a learned skill
      // that costs no SP, and a third for the rest. The level is tested first, so an unlearned
      // skill gets its own colour whatever its cost.
      const uint32_t fill = s.m_level == 0    ? dlg::Chip(10, 2)
                            : s.m_spCost == 0 ? dlg::Chip(14, 2)
                                              : dlg::Chip(6, 2);
      DrawBox(104 + 32 * c, y + 43, 164, 28, fill);
    }
    // Adding a null pointer to a std::string is undefined, so a skill without m_idName falls back
    // to an empty name here.
    const std::string icon = std::string("item\\") + (s.m_idName ? s.m_idName : "") + ".bmp";
    if (const CBitmapRes* b = uictl::SkinBitmap(uictl::UIName(icon.c_str())))
      DrawBitmap(44 + 32 * c, y + 45, b, true);
    if (s.m_level > 0) {
      std::snprintf(text, sizeof text, GetServiceType() == 12 ? "Nv : %d" : "Lv : %d", s.m_level);
      TextOutA(113 + 32 * c, y + 58, text, 0, 0, 12, 0);
      // Type 0 shows message 286 where other learned skills show their SP cost. Skills at level 0
      // show neither, only their name in grey.
      if (s.m_type == 0) {
        TextOutA(212 + 32 * c, y + 58, GetMsgStr(286), 0, 0, 12, 0);
      } else {
        std::snprintf(text, sizeof text, "Sp : %d", s.m_spCost);
        TextOutA(212 + 32 * c, y + 58, text, 0, 0, 12, 0);
      }
    }
    TextOutA(112 + 32 * c, y + 46, GetSkillDisplayName(s.m_skillId), 0, 0, 12,
             s.m_level == 0 ? uictl::Rgb(120, 120, 120) : 0);
  }
  std::snprintf(text, sizeof text, "SkillPoint : %d", g_session.m_guildSkillPoints);
  TextOutA(m_w - 100, m_h - 20, text, 0, 0, 12, 0);
}

// ---- use and menu ----

void UIGuildSkillWnd::Use(const SkillInfo& skill) {
  if (skill.m_level <= 0) return;
  // The session keeps use levels for character skills only; a guild skill's 0 would reach the
  // server as level 0, so the learned level goes instead.
  int32_t level = g_session.GetSkillUseLevel(skill.m_skillId);
  if (level <= 0) level = skill.m_level;
  // The request carries the address of the caller's record, so that record must stay alive until
  // the call returns.
  guild::SendMode(MM_USE_SKILL_FROM_LIST, reinterpret_cast<intptr_t>(&skill), level);
}

// The menu later reports only the index of the chosen line, so m_popupEntries must keep the same
// order as the menu and is rebuilt each time one opens. An empty row or an invalid skill leaves it
// without entries.
void UIGuildSkillWnd::OpenPopup() {
  m_popupEntries.clear();
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  const SkillInfo* s = EntryAt(m_table.m_selected);
  if (s && s->m_isValid) m_popupEntries.emplace_back(GetMsgStr(322), kSkillInfo);
  OpenMenu(m_popupEntries);
}

// ---- mouse and messages ----

void UIGuildSkillWnd::OnLBtnDown(int x, int y) {
  SelectRow(m_table, x, y, int(m_skills.size()));
  UIGuildWnd::OnLBtnDown(x, y);
}

void UIGuildSkillWnd::OnRBtnDown(int x, int y) { SelectRow(m_table, x, y, int(m_skills.size())); }

// The press has already selected the row under the cursor, so on release the menu is built for
// that selection.
void UIGuildSkillWnd::OnRBtnUp(int, int) { SendMsg(this, UM_GUILD_OPEN_POPUP, 0, 0, 0, 0); }

void UIGuildSkillWnd::OnWheel(int delta) { WheelTable(m_table, delta); }

int UIGuildSkillWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  int scrolled = 0;
  if (ScrollMessage(m_table, message, a1, int(m_skills.size()), &scrolled)) {
    // The same button now stands beside a different skill, which may not be open to raising, so
    // visibility is decided again for each line.
    PlaceRaiseButtons();
    return scrolled;
  }
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_OK) {
        if (const SkillInfo* s = EntryAt(m_table.m_selected); s && s->m_level > 0) {
          // The copy keeps the skill's data intact while the message is handled, even if m_skills
          // is rebuilt in the meantime, which would leave `s` pointing at a destroyed element.
          const SkillInfo copy = *s;
          SendMsg(this, kUseSkillMsg, reinterpret_cast<intptr_t>(&copy), 0, 0, 0);
        }
        return 0;
      }
      if (a1 == guild::kCloseId) {
        windowMgr.DeleteWindow(WID_GUILDWND);
        return 0;
      }
      if (a1 >= kRaiseFirst && a1 < kRaiseFirst + kLines) {
        // The button's number is a line on screen, so the scroll position is added to reach the
        // skill: button 1 with the list scrolled by 2 means entry 3. A line without a skill gives
        // null and sends nothing.
        const SkillInfo* s = EntryAt(m_table.m_scrollPos + int(a1 - kRaiseFirst));
        if (g_session.m_guildSkillPoints > 0 && s && s->m_isValid)
          guild::SendMode(MM_REQ_SKILL_UP, s->m_skillId);
        return 0;
      }
      if (a1 >= kDownFirst && a1 < kUpFirst + kLines) {
        Invalidate();  // use levels are the character skills' only
        return 0;
      }
      break;
    case kUseSkillMsg:
      // a1 is read as the address of a SkillInfo, so a sender must pass one that lives for the
      // length of the call, or 0 to do nothing.
      if (const auto* s = reinterpret_cast<const SkillInfo*>(a1)) Use(*s);
      return 0;
    case UM_REFRESHITEM:
      Rebuild();
      return 0;
    case UM_GUILD_OPEN_POPUP:
      OpenPopup();
      return 0;
    case UM_POPUP_SELECTED:
      // The index is checked against the entries before it is used, and the code stored beside the
      // text decides the action, not the position in the menu.
      if (a1 >= 0 && a1 < intptr_t(m_popupEntries.size()) &&
          m_popupEntries[size_t(a1)].second == kSkillInfo) {
        // The skill is looked up again here instead of being kept from the time the menu opened,
        // since a rebuild in between would have invalidated a stored pointer. A selection that no
        // longer exists opens no window.
        const SkillInfo* s = EntryAt(m_table.m_selected);
        if (s && s->m_isValid)
          if (UIWindow* w = windowMgr.MakeWindow(WID_SKILLDESCRIBEWND))
            w->SendMsg(this, kShowDetailMsg, s->m_skillId, 0, 0, 0);
      }
      return 0;
    default:
      break;
  }
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
