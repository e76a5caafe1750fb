// The messenger group window.
#include "windows/social/ui_messenger_group_wnd.h"

#include <algorithm>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/non_player_actor.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_friend_option_wnd.h"
#include "windows/social/ui_whisper_wnd.h"

namespace {

// Shows the session's friend or party list and acts on its selected row. Refresh copies the valid
// records into m_members, sets the bars' values, drops the selection and ends in UpdateScrollRange
// and LayoutBars; drawing, hit tests and commands then work on those copies. Row j and m_hpBars[j]
// belong together, so code that reorders rows must refill the bars. SendMsg routes buttons and
// menu choices to Command, which calls the window manager or sends mode messages. OnCreate has to
// run before Refresh or Resize, because both use the child controls.
constexpr int kHiddenPlace = -100;
constexpr int kIdMessengerClose = 135;
constexpr int kIdMail = 165, kIdWhisper = 166, kIdInfo = 167, kIdSettings = 168, kIdRemove = 169,
              kIdLeave = 170;
constexpr int kMinW = 140, kMinH = 180;
constexpr int kUmSetNameForMail = 103;
constexpr int kWorldMapWnd = 147;
enum PopupKind : int32_t {
  kPopupExpel = 0,
  kPopupInfo = 3,
  kPopupInvite = 5,
  kPopupMail = 6,
  kPopupWhisper = 7,
  kPopupLeave = 9,
  kPopupRemove = 19
};

bool GameRuns() { return g_modeMgr.GetGameMode() != nullptr; }
bool IsMe(const PartyFriendInfo& r) { return r.m_name == g_session.GetCharName(); }
// State 0 means online; every other value counts as offline.
bool Online(const PartyFriendInfo& r) { return r.m_state == 0; }

GameActor* FindActor(uint32_t accountId) {
  const auto& find = GetActorServices().findActor;
  // An unset lookup service gives the same answer as an actor that is not in the world, so callers
  // need one null test.
  return find ? find(accountId) : nullptr;
}
bool LocalPlayerExists() {
  const auto& player = GetActorServices().localPlayer;
  return player && player() != nullptr;
}
// Whether the row's person is in sight: the local player for the own row, else the world's actor.
bool InSight(const PartyFriendInfo& r) {
  if (r.m_accountId == g_session.m_accountId) return LocalPlayerExists();
  return FindActor(uint32_t(r.m_accountId)) != nullptr;
}

// Message 1330 takes the friend's name at its first "%s" only; other specifiers stay as text.
std::string InviteText(const std::string& name) {
  std::string text = GetMsgStr(1330);
  const size_t at = text.find("%s");
  // A message without the marker is returned unchanged, without the name.
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

UIMessengerGroupWnd::~UIMessengerGroupWnd() = default;

void UIMessengerGroupWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIMessengerGroupWnd::OnCreate(int w, int h) {
  // All kMaxEntries bars are made once and parked at the hidden place; after that Refresh and
  // LayoutBars just move them.
  for (auto& bar : m_hpBars) {
    bar = new UIHpSpBar2;
    bar->Create(60, 5);
    bar->Move(kHiddenPlace, kHiddenPlace);
    AddChild(bar);
  }
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, 17, 1, h - 58);
  AddChild(m_scrollBar);
  m_tab = 1;
  const char* party = GetMsgStr(103);
  const int tabW[2] = {48, GetTextWidth(party, 0, 0, 12, 0) + 13};
  const int tabX[2] = {4, 64};
  for (int i = 0; i < 2; ++i) {
    m_tabButtons[i] = new UIRadioButton;
    m_tabButtons[i]->Create(tabW[i], 12);
    m_tabButtons[i]->Move(tabX[i], h - 16);
    m_tabButtons[i]->SetText(GetMsgStr(102 + i));
    m_tabButtons[i]->SendMsg(this, UM_SETSTATE, i == m_tab ? 1 : 0, 0, 0, 0);
    AddChild(m_tabButtons[i]);
  }
  m_title = new UIStaticText;
  m_title->Create(w - 32, 15);
  m_title->Move(16, 2);
  m_title->m_shadow = 1;
  AddChild(m_title);
  m_closeButton =
      social::MakeButton(this, kIdMessengerClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->Move(w - 14, 3);
  m_closeButton->SetToolTip("Alt+Z");
  for (int i = 0; i < 5; ++i) {
    const std::string base = "mesbtn_0" + std::to_string(i + 1);
    // Button i sends kIdMail + i, so the ids from kIdMail to kIdRemove must stay consecutive and
    // in picture order; m_buttons[id - kIdMail] relies on the same rule. kIdLeave has no button
    // and comes from the popup menu.
    m_buttons[i] = social::MakeButton(this, kIdMail + i, base.c_str(), ".bmp", "_a.bmp", "_b.bmp");
    m_buttons[i]->Move(5 + 26 * i, h - 40);
  }
  m_buttons[kIdInfo - kIdMail]->m_disabled = 1;
  m_resizeGrip = social::MakeCornerGrip(this, 16);
  // m_tab is already 1, so ChangeTab sees no change and does not refresh. It is called here for
  // the button states and tooltips, and the Refresh after it fills the rows.
  ChangeTab(m_tabButtons[1], 0);
  Refresh();
}

// ---- rows ----

bool UIMessengerGroupWnd::ShowsBars() const { return GameRuns() && m_tab == 1; }

void UIMessengerGroupWnd::PlaceBar(int index, int x, int y) {
  UIHpSpBar2* bar = m_hpBars[index];
  if (bar->m_x != x || bar->m_y != y) bar->Move(x, y);
}

void UIMessengerGroupWnd::HideBar(int index) { PlaceBar(index, kHiddenPlace, kHiddenPlace); }

// Comparing x alone is enough, because LayoutBars shows bars at x = 25 and HideBar parks them at x
// = -100.
bool UIMessengerGroupWnd::BarShown(int index) const {
  return index >= 0 && index < kMaxEntries && m_hpBars[index]->m_x != kHiddenPlace;
}

void UIMessengerGroupWnd::Refresh() {
  m_members.clear();
  // LayoutBars visits just the rows that exist, and none on the friends tab, so without this the
  // bars of a longer list or of the party tab would stay on screen.
  for (int i = 0; i < kMaxEntries; ++i) HideBar(i);
  const Session& s = g_session;
  const int count =
      std::min(m_tab == 0 ? s.GetFriendCount() : s.GetPartyMemberCount(), kMaxEntries);
  for (int i = 0; i < count; ++i) {
    PartyFriendInfo r = m_tab == 0 ? s.GetFriendAt(i) : s.GetPartyMemberAt(i);
    // Skipped records close the gap, so a row index is not a session index: with entry 1 invalid,
    // entry 2 becomes row 1.
    if (r.m_isValid) m_members.push_back(std::move(r));
  }
  if (ShowsBars()) {
    for (size_t j = 0; j < m_members.size(); ++j) {
      const PartyFriendInfo& r = m_members[j];
      if (!Online(r)) continue;
      // The own hit points come from the session; the other members' are read from the bar their
      // actor carries in the world.
      if (r.m_accountId == s.m_accountId) {
        if (LocalPlayerExists()) m_hpBars[j]->SetHp(s.m_hp, s.m_maxHp);
      } else if (GameActor* actor = FindActor(uint32_t(r.m_accountId))) {
        // An actor of another class, or one without a bar, gives 0/0 instead of old figures.
        const auto* npc = dynamic_cast<NonPlayerActor*>(actor);
        const UIHpSpBar2* own = npc ? npc->m_hpBar : nullptr;
        m_hpBars[j]->SetHp(own ? own->m_hp : 0, own ? own->m_maxHp : 0);
      }
    }
  }
  // The old index could now point at another person, so the selection is dropped rather than
  // carried over.
  m_curItem = -1;
  UpdateScrollRange();
  Invalidate();
  if (m_title) m_title->SetShortenText(TitleText().c_str());
  if (UIWindow* map = windowMgr.WindowOf(kWorldMapWnd)) map->SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

// The friends tab counts the rows shown, so 12 valid friends read "(12/40)" after the message. The
// party tab adds the party name in brackets, or nothing when the name is empty.
std::string UIMessengerGroupWnd::TitleText() const {
  if (m_tab == 0)
    return std::string(GetMsgStr(102)) + "(" + std::to_string(m_members.size()) + "/" +
           std::to_string(kMaxEntries) + ")";
  const std::string& party = g_session.m_partyName;
  return party.empty() ? GetMsgStr(103) : std::string(GetMsgStr(103)) + "(" + party + ")";
}

void UIMessengerGroupWnd::UpdateScrollRange() {
  // Rounds up so that a part-filled line still counts: 7 members at two per line need (7 + 1) / 2
  // = 4 lines.
  const int rows = (int(m_members.size()) + m_perLine - 1) / m_perLine;
  const int extra = rows - m_visibleLines;
  // With 12 lines and 5 visible, extra is 7 and the scroll position may run from 0 to 7. When
  // everything fits, the position goes back to 0.
  if (extra > 0) {
    m_scrollable = 1;
    m_scrollBar->SetRange(extra, m_visibleLines, rows);
    // Scroll adds its step without a check and the list may have shrunk since the last call, so
    // the position is brought back into range here.
    m_scrollPos = std::clamp(m_scrollPos, 0, rows - m_visibleLines);
    m_scrollBar->SetPos(m_scrollPos);
  } else {
    m_scrollable = 0;
    m_scrollPos = 0;
    m_scrollBar->SetRange(0, m_visibleLines, rows);
  }
  m_scrollBar->Invalidate();
  // The bars are child windows and do not move with the drawn rows, so every change of range or
  // position has to lay them out again.
  LayoutBars();
}

void UIMessengerGroupWnd::LayoutBars() {
  // No bars need hiding on this path after a tab change, since Refresh has already parked them
  // all.
  if (!ShowsBars()) return;
  const int first = m_perLine * m_scrollPos, shown = m_visibleLines * m_perLine;
  for (int j = 0; j < int(m_members.size()); ++j) {
    const PartyFriendInfo& r = m_members[size_t(j)];
    const int s = j - first;
    if (s < 0 || s >= shown) {
      HideBar(j);
    } else if (r.m_isValid) {
      // A shown bar lies 20 pixels below the top of its row: slot 2 starts at 2 * 23 + 17 = 63 and
      // its bar stands at 2 * 23 + 37 = 83. Offline members and those out of sight get none.
      if (Online(r) && InSight(r))
        PlaceBar(j, 25, (s / m_perLine) * m_rowHeight + 37);
      else
        HideBar(j);
    }
  }
}

// ---- drawing ----

void UIMessengerGroupWnd::OnDraw() {
  const int w = m_w, h = m_h;
  dlg::DrawTitleBar(this, false);
  if (const CBitmapRes* b = uictl::SkinBitmap(social::BasicPic("sys_base_off.bmp")))
    DrawBitmap(3, 3, b, true);
  DrawBox(0, 17, w, h - 38, dlg::Chip(2, 2));
  const CBitmapRes* bar = uictl::SkinBitmap(social::BasicPic("btnbar_left.bmp"));
  social::DrawPictureBar(this, h - (bar ? bar->m_height : 0), "btnbar_left.bmp", "btnbar_mid.bmp",
                         "btnbar_right.bmp", 21);
  social::DrawPictureBar(this, h - 40, "mesbtn_left.bmp", "mesbtn_mid.bmp", "mesbtn_right.bmp", 7);
  const int first = m_perLine * m_scrollPos, shown = m_visibleLines * m_perLine;
  for (int s = 0; s < shown && first + s < int(m_members.size()); ++s) {
    const int index = first + s;
    const PartyFriendInfo& r = m_members[size_t(index)];
    // Slots count from the first visible row, so with one per line slot 2 is drawn at x0 = 3, y0 =
    // 63, whatever the scroll position. LayoutBars and HitTest use the same 17-pixel top and row
    // height; change them together.
    const int x0 = (s % m_perLine) * 32 + 3, y0 = (s / m_perLine) * m_rowHeight + 17;
    if (index == m_curItem)
      DrawBox(x0 + 17, y0 + 3, GetTextWidth(r.m_name.c_str(), 0, 0, 12, 0) + 3, 16,
              dlg::Chip(6, 2));
    if (Online(r)) {
      // Role 0 marks the leader in party records; on the friends tab the role is ignored.
      const char* mark = m_tab == 1 && r.m_role == 0 ? "grp_leader.bmp" : "grp_online.bmp";
      if (const CBitmapRes* b = uictl::SkinBitmap(social::BasicPic(mark)))
        DrawBitmap(x0 + 1, y0 + 4, b, true);
    }
    std::string text = r.m_name;
    if (Online(r) && !r.m_mapName.empty())
      text += std::string("(") + g_session.GetMapDisplayName(r.m_mapName.c_str()) + ")";
    // Red, green and blue are taken from bits 16, 8 and 0, and the top byte is dropped: 0x00FF8000
    // gives 255, 128, 0.
    const uint32_t argb = r.m_color;
    TextOutA(x0 + 19, y0 + 6, text.c_str(), 0, 0, 12,
             uictl::Rgb(int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)));
    // The figures are read from the bar itself and appear just while it is shown, so number and
    // bar vanish together.
    if (m_tab == 1 && Online(r) && BarShown(index)) {
      const std::string figures =
          std::to_string(m_hpBars[index]->m_hp) + "/" + std::to_string(m_hpBars[index]->m_maxHp);
      TextOutA(90, y0 + 18, figures.c_str(), 0, 0, 10, 0);
    }
  }
}

// ---- mouse ----

PartyFriendInfo UIMessengerGroupWnd::HitTest(int x, int y) {
  // A point outside the list returns an empty record but leaves m_curItem as it was, unlike a miss
  // inside the list, which clears it below.
  if (x < 1 || x >= m_w - 20 || y < 17 || y >= m_visibleLines * m_rowHeight + 17) return {};
  // The scroll position is added to the line under the pointer: at position 3 and one per line, y
  // = 70 gives (70 - 17) / 23 = 2 and so index 5.
  const int index = m_perLine * (m_scrollPos + (y - 17) / m_rowHeight);
  if (index < int(m_members.size())) {
    const PartyFriendInfo& r = m_members[size_t(index)];
    // Just the name is hit, not the map name drawn after it: a 50-pixel name answers from x = 21
    // to 75.
    if (x > 20 && x < GetTextWidth(r.m_name.c_str(), 0, 0, 12, 0) + 26) {
      m_curItem = index;
      return r;
    }
  }
  m_curItem = -1;
  return {};
}

void UIMessengerGroupWnd::OnLBtnDown(int x, int y) {
  // The title strip goes to the base class; clicks below it are handled here and are not passed
  // on.
  if (y < 17) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int before = m_curItem;
  const PartyFriendInfo hit = HitTest(x, y);
  if (m_curItem != before) Invalidate();
  // A click on an online person selects the row and also offers the account to the running game;
  // without a game mode it merely selects.
  if (hit.m_isValid && Online(hit))
    if (GameMode* game = g_modeMgr.GetGameMode()) game->UseSkillOnAccount(hit.m_accountId);
}

// Acts on the row the preceding click selected, whatever the position; with no row selected
// Command returns without effect.
void UIMessengerGroupWnd::OnLBtnDblClk(int, int) { SendMsg(this, UM_COMMAND, kIdWhisper, 0, 0, 0); }

void UIMessengerGroupWnd::OnRBtnUp(int x, int y) {
  const int before = m_curItem;
  HitTest(x, y);
  if (m_curItem != before) Invalidate();
  if (m_curItem >= 0) SendMsg(this, UM_OPEN_POPUP, 0, 0, 0, 0);
}

void UIMessengerGroupWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  // Moves three lines at most and fewer than are visible, so some line stays in view: 5 visible
  // lines give min(4, 3) = 3. A positive delta scrolls up.
  const int rows = std::min(m_visibleLines - 1, 3);
  SendMsg(m_scrollBar, UM_SCROLL_V, delta > 0 ? -rows : rows, 0, 0, 0);
}

// Returns the lines really moved, since UpdateScrollRange may clamp the new position: from 6 with
// a limit of 7, a step of 4 ends at 7 and returns 1.
int UIMessengerGroupWnd::Scroll(int rows) {
  const int old = m_scrollPos;
  m_scrollPos += rows;
  if (m_scrollPos != old) {
    UpdateScrollRange();
    Invalidate();
  }
  return m_scrollPos - old;
}

// ---- size and tabs ----

void UIMessengerGroupWnd::Resize(int askedW, int askedH, bool force) {
  // The size is first limited to 140..255 by 180..249 at a row height of 23, then rounded down to
  // whole steps: a width of 200 becomes 140 + 60 / 23 * 23 = 186. The limits are themselves whole
  // steps, so rounding stays within them.
  int w = std::max(std::min(askedW, kMinW + 5 * m_rowHeight), kMinW);
  int h = std::max(std::min(askedH, kMinH + 3 * m_rowHeight), kMinH);
  w = kMinW + (w - kMinW) / m_rowHeight * m_rowHeight;
  h = kMinH + (h - kMinH) / m_rowHeight * m_rowHeight;
  if (force || w != m_w || h != m_h) {
    // The number of visible lines is about to change, so the list starts again at the top.
    m_scrollPos = 0;
    UIFrameWnd::Resize(w, h);
    m_resizeGrip->Move(w - 15, h - 15);
    m_scrollBar->Move(w - 15, 17);
    m_scrollBar->Resize(m_scrollBar->m_w, h - 58);
    m_tabButtons[0]->Move(4, h - 16);
    m_tabButtons[1]->Move(64, h - 16);
    m_closeButton->Move(w - 14, 3);
    for (int i = 0; i < 5; ++i) m_buttons[i]->Move(5 + 26 * i, h - 40);
    const int service = GetServiceType();
    const bool byBar = service == 10 || service == 12 || service == 15 || service == 18;
    // At a row height of 23 both forms agree on the stepped heights: 180 gives 122 / 23 = 5 and 0
    // + 5 = 5, 249 gives 191 / 23 = 8 and 3 + 5 = 8. A change to kMinH or the row height can make
    // them differ.
    m_visibleLines = byBar ? (h - 58) / m_rowHeight : (h - kMinH) / m_rowHeight + 5;
    m_title->Resize(w - 32, 12);
    m_title->SetShortenText(TitleText().c_str());
    m_title->Move(16, 3);
    // Has to follow the new m_visibleLines, from which the range and the bar places are worked
    // out.
    UpdateScrollRange();
  }
  windowMgr.UpdateSnapRect(this);
}

void UIMessengerGroupWnd::ChangeTab(UIWindow* sender, int position) {
  const int old = m_tab;
  for (int i = 0; i < 2; ++i) {
    // Position 1 or 2 names the tab directly, while 0 leaves the choice to the sender. If neither
    // matches, m_tab stays as it is and the loop below restores the button states.
    const bool chosen = position ? position == i + 1 : sender == m_tabButtons[i];
    if (chosen) m_tab = i;
  }
  for (int i = 0; i < 2; ++i) {
    m_tabButtons[i]->SendMsg(this, UM_SETSTATE, i == m_tab ? 1 : 0, 0, 0, 0);
    m_tabButtons[i]->Invalidate();
  }
  m_buttons[kIdSettings - kIdMail]->SetToolTip(GetMsgStr(m_tab == 0 ? 355 : 101));
  m_buttons[kIdRemove - kIdMail]->SetToolTip(GetMsgStr(m_tab == 0 ? 351 : 97));
  for (int i : {0, 1, 2}) m_buttons[i]->SetToolTip(GetMsgStr(98 + i));
  // Rows are rebuilt on a real change alone, so a click on the current tab keeps the selection and
  // scroll position.
  if (m_tab != old) Refresh();
}

// ---- commands ----

PartyFriendInfo UIMessengerGroupWnd::Selected() const {
  // m_curItem is -1 when nothing is selected; the empty record returned then has to be tested
  // through m_isValid.
  if (m_curItem < 0 || m_curItem >= int(m_members.size())) return {};
  return m_members[size_t(m_curItem)];
}

void UIMessengerGroupWnd::Command(int id) {
  // A copy: a refresh while a confirmation box runs rebuilds the rows and drops the selection.
  const PartyFriendInfo person = Selected();
  const int tab = m_tab;
  switch (id) {
    case kIdMessengerClose:
      windowMgr.DeleteWindow(WID_MESSENGERGROUPTAB);
      return;
    case kIdSettings:
      if (tab == 0) {
        // Works as a toggle: DeleteWindow reports whether the window was open, and a new one is
        // made when it was not. The party settings open this way just for a player who has a
        // party.
        if (!windowMgr.DeleteWindow(WID_FRIENDOPTIONWND)) windowMgr.MakeWindow(WID_FRIENDOPTIONWND);
      } else if (!windowMgr.DeleteWindow(WID_PARTYSETTINGWND) &&
                 g_session.GetPartyMemberCount() != 0) {
        windowMgr.MakeWindow(WID_PARTYSETTINGWND);
      }
      return;
    default:
      break;
  }
  // Closing and the settings need no selected row and are done above; what follows acts on a
  // person.
  if (!person.m_isValid) return;
  switch (id) {
    case kIdMail: {
      UIWindow* mail = windowMgr.WindowOf(WID_MAILWRITEWND);
      if (!mail) mail = windowMgr.MakeWindow(WID_MAILWRITEWND);
      // The name pointer belongs to the local copy, which lives until this function returns.
      if (mail)
        mail->SendMsg(this, kUmSetNameForMail, reinterpret_cast<intptr_t>(person.m_name.c_str()), 0,
                      0, 0);
      return;
    }
    case kIdWhisper: {
      if (IsMe(person)) return;
      // Friendship is tested first, so a friend who is also in the guild gets the friend tag;
      // someone who is neither gets a null tag.
      const char* tag = g_session.IsFriendName(person.m_name)        ? GetMsgStr(102)
                        : g_session.IsGuildMemberName(person.m_name) ? "GuildMember"
                                                                     : nullptr;
      windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<intptr_t>(person.m_name.c_str()),
                        reinterpret_cast<intptr_t>(tag), 0, 0);
      return;
    }
    case kIdInfo:
      windowMgr.ErrorMsg(GetMsgStr(191), 0, 1);
      return;
    case kIdRemove:
      // A friend is removed by account and character id, a party member by name. The own party row
      // does nothing here, as leaving has its own command.
      if (tab == 0) {
        if (windowMgr.ErrorMsg(GetMsgStr(356), 2, 1) == ID_YES)
          social::SendMode(MM_REQ_REMOVE_FRIEND, person.m_accountId, person.m_charId);
      } else if (!IsMe(person)) {
        if (windowMgr.ErrorMsg(GetMsgStr(363), 2, 1) == ID_YES)
          social::SendMode(MM_REQ_EXPEL_PARTY_MEMBER,
                           reinterpret_cast<intptr_t>(person.m_name.c_str()));
      }
      return;
    case kIdLeave:
      // The name test comes first, so the confirmation box appears for the own row alone.
      if (IsMe(person) && windowMgr.ErrorMsg(GetMsgStr(357), 2, 1) == ID_YES)
        social::SendMode(MM_REQ_LEAVE_PARTY);
      return;
    default:
      return;
  }
}

void UIMessengerGroupWnd::OpenPopup() {
  // Emptied before the early return, so no entry of an earlier menu can be chosen when nobody is
  // selected.
  m_popupEntries.clear();
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  const PartyFriendInfo person = Selected();
  if (!person.m_isValid) return;
  const Session& s = g_session;
  if (m_tab == 0) {
    m_popupEntries.push_back({GetMsgStr(360), kPopupWhisper});
    m_popupEntries.push_back({GetMsgStr(351), kPopupRemove});
    // An invitation is offered when the friend is online, the player leads the party and the
    // friend is not already in it.
    if (Online(person) && s.m_isPartyLeader && !s.GetPartyMemberByName(person.m_name).m_isValid)
      m_popupEntries.push_back({InviteText(person.m_name), kPopupInvite});
  } else {
    m_popupEntries.push_back({GetMsgStr(129), kPopupInfo});
    if (!IsMe(person)) m_popupEntries.push_back({GetMsgStr(360), kPopupWhisper});
    // The own row offers leaving and no whisper; expelling is offered to the leader, on other
    // members' rows.
    if (IsMe(person))
      m_popupEntries.push_back({GetMsgStr(96), kPopupLeave});
    else if (s.m_isPartyLeader)
      m_popupEntries.push_back({GetMsgStr(97), kPopupExpel});
  }
  std::vector<social::MenuItem> items;
  // The items keep the order of m_popupEntries, because PopupChosen uses the reported number as an
  // index into that list.
  for (const PopupEntry& e : m_popupEntries) items.push_back({e.text, e.kind});
  social::OpenPopupMenu(items, WID_MESSENGERGROUPWND);
}

void UIMessengerGroupWnd::PopupChosen(int entry) {
  // A Refresh while the menu is open clears the selection, and the choice is then dropped rather
  // than applied to another row.
  if (entry < 0 || entry >= int(m_popupEntries.size()) || !Selected().m_isValid) return;
  switch (m_popupEntries[size_t(entry)].kind) {
    // Both kinds share one command, which takes the tab to decide between removing a friend and
    // expelling a member.
    case kPopupExpel:
    case kPopupRemove:
      Command(kIdRemove);
      return;
    case kPopupInfo:
      Command(kIdInfo);
      return;
    case kPopupInvite:
      // The temporary record lives until the end of this full expression, so its name stays valid
      // during the call but must not be kept in a pointer beyond it.
      social::SendMode(MM_REQ_PARTY_INVITE_BY_NAME,
                       reinterpret_cast<intptr_t>(Selected().m_name.c_str()));
      return;
    case kPopupMail:
      Command(kIdMail);
      return;
    case kPopupWhisper:
      Command(kIdWhisper);
      return;
    case kPopupLeave:
      Command(kIdLeave);
      return;
    default:
      return;
  }
}

// Returns 1 when an online row with this account was found, else 0. The own row ignores the passed
// figures and takes the session's; a member without an actor keeps the old ones, and LayoutBars
// hides that bar.
int UIMessengerGroupWnd::MemberHp(int32_t accountId, int32_t hp, int32_t maxHp) {
  if (!ShowsBars()) return 0;
  for (size_t j = 0; j < m_members.size(); ++j) {
    const PartyFriendInfo& r = m_members[j];
    if (!r.m_isValid || !Online(r) || r.m_accountId != accountId) continue;
    if (accountId == g_session.m_accountId)
      m_hpBars[j]->SetHp(g_session.m_hp, g_session.m_maxHp);
    else if (FindActor(uint32_t(accountId)))
      m_hpBars[j]->SetHp(hp, maxHp);
    LayoutBars();
    Invalidate();
    return 1;
  }
  return 0;
}

int UIMessengerGroupWnd::MemberOutOfSight(int32_t accountId) {
  if (!ShowsBars()) return 0;
  for (size_t j = 0; j < m_members.size(); ++j) {
    const PartyFriendInfo& r = m_members[j];
    if (!r.m_isValid || !Online(r) || r.m_accountId != accountId) continue;
    // Hidden directly, without asking InSight; the next LayoutBars decides again from the actors
    // then present.
    HideBar(int(j));
    Invalidate();
    return 1;
  }
  return 0;
}

int UIMessengerGroupWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                 intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_RADIOBUTTON) {
        ChangeTab(sender, int(a2));
        return 0;
      }
      // These two ids are taken out before Command so that their result reaches the sender.
      if (a1 == kMemberHpCommand) return MemberHp(int32_t(a2), int32_t(a3), int32_t(a4));
      if (a1 == kMemberOutOfSightCommand) return MemberOutOfSight(int32_t(a2));
      Command(int(a1));
      return 0;
    case UM_SCROLL_V:
      return Scroll(int(a1));
    case UM_PAGE_UP:
      // A page is one line less than the view, so one line carries over: 5 visible lines move by
      // 4.
      return Scroll(-(m_visibleLines - 1));
    case UM_PAGE_DOWN:
      return Scroll(m_visibleLines - 1);
    case UM_RESIZE:
      if (a1 == UIPanel::kBottomRight) Resize(int(a2), int(a3), false);
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETINFO:
      m_wndInfo = reinterpret_cast<MessengerGroupWndInfo*>(a1);
      if (!m_wndInfo) return 0;
      // Runs before the size and place are read, so changes it makes to the record take effect. A
      // null record leaves the window where it is.
      windowMgr.CheckWndInfo(m_wndInfo);
      Resize(m_wndInfo->w, m_wndInfo->h, false);
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_POPUP_SELECTED:
      PopupChosen(int(a1));
      return 0;
    case UM_OPEN_POPUP:
      OpenPopup();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
