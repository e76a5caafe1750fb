// The guild member tab.
#include "windows/social/guild/ui_guild_member_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "core/resource_manager.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_reason_wnds.h"
#include "windows/misc/ui_text_list_wnd.h"
#include "windows/social/social_util.h"

namespace guild {

namespace {

// Jobs first to last, with the message of the first for each sex (-1: that sex is not
// compared); `step` 0 gives every job of the row the same text.
struct JobTextRow {
  int32_t first, last, male, female, step;
};
// A male with job 4003 matches the row from 4002 and gets message 971 + 1 * (4003 - 4002) = 972, a
// female 979. In the row for 4047 and 4048 the step is 0, so both jobs give 1119 or 1120.
constexpr JobTextRow kJobTexts[] = {
    {0, 0, 861, 874, 1},         {1, 12, 862, 875, 1},        {14, 18, 958, 964, 1},
    {19, 19, 963, -1, 1},        {20, 20, -1, 969, 1},        {23, 23, 1115, 1116, 1},
    {4001, 4001, 970, 977, 1},   {4002, 4007, 971, 978, 1},   {4008, 4013, 984, 990, 1},
    {4015, 4019, 996, 1002, 1},  {4020, 4020, 1001, -1, 1},   {4021, 4021, -1, 1007, 1},
    {4046, 4046, 1117, 1118, 1}, {4047, 4048, 1119, 1120, 0}, {4049, 4049, 1121, 1122, 1},
};

}  // namespace

// Compares class names, not job ids, so a job missing from the table still gets a message when its
// name equals that of a listed job. Rows are tried in table order and the first match wins. A
// nonzero `sex` picks the male column.
std::string MemberJobText(int32_t job, int32_t sex) {
  const std::string name = g_session.GetJobName(job);
  for (const JobTextRow& row : kJobTexts) {
    const int32_t first = sex != 0 ? row.male : row.female;
    if (first < 0) continue;
    for (int32_t j = row.first; j <= row.last; ++j)
      if (name == g_session.GetJobName(j)) return GetMsgStr(first + row.step * (j - row.first));
  }
  return name;
}

}  // namespace guild

namespace {

constexpr int kMemberLineHeight = 35;
// Cells start at x 5 with one pixel between them, so their left edges are 5, 91, 160, 204, 235,
// 276 and 319. OnDraw places most of the row texts at fixed positions three pixels inside these
// edges (94, 163, 207 and so on), so a changed width means changing those too.
constexpr int kMemberColumnWidths[7] = {85, 68, 43, 30, 40, 42, 62};
constexpr int kMemberHeaderMsgs[7] = {407, 503, 504, 408, 505, 506, 507};
constexpr uint32_t kOnlineColor = 0xE4FFE2;
constexpr int kConfirmLeaveWnd = 75, kConfirmExpelWnd = 76;

// For these service types the job column goes through MemberJobText; the others show the class
// name directly.
bool ServiceNamesJobs() {
  const int s = GetServiceType();
  return s == 5 || s == 6 || s == 12;
}

}  // namespace

UIGuildMemberWnd::~UIGuildMemberWnd() = default;

// Copies the members and creates one set of labels per visible line, not per member; OnDraw later
// fills these with the members scrolled into view. The table's fields are set before its bar is
// made, and Update comes last because it needs the member count.
void UIGuildMemberWnd::OnCreate(int w, int h) {
  BuildTabStrip();
  RequestPages({1});
  CopyMembers();
  m_table.m_scrollPos = 0, m_table.m_selected = 10, m_table.m_perLine = 1;
  m_table.m_visibleLines = kLines, m_table.m_scrollable = 0;
  // Five lines of 35 pixels cover y 81 to 256, the same area as the member cells in OnDraw.
  m_table.m_bandTop = 81, m_table.m_bandBottom = 81 + kMemberLineHeight * kLines;
  m_table.m_lineHeight = kMemberLineHeight;
  for (int k = 0; k < kLines; ++k) {
    const int y = 63 + kMemberLineHeight * k;
    m_nameLabels[k] = guild::MakeLabel(this, 44, 8, y);
    m_positionLabels[k] = guild::MakeLabel(this, 52, 93, y);
    m_jobLabels[k] = guild::MakeLabel(this, 39, 143, y);
    m_memoLabels[k] = guild::MakeLabel(this, 39, 186, y);
  }
  // Position buttons exist only if the player is master when the tab is created; otherwise the
  // pointers stay null, which is why OnDraw tests them before moving one.
  if (guild::IsMaster())
    for (int k = 0; k < kLines; ++k) {
      m_positionButtons[k] =
          social::MakeButton(this, kPositionButtonId, "txtbox_btn", "_a.bmp", "_b.bmp", "_c.bmp");
      m_positionButtons[k]->Move(142, 81 + kMemberLineHeight * k);
    }
  m_table.MakeBar(this);
  m_okButton = guild::MakeUiButton(this, ID_OK, "btn_ok");
  PlaceOkButton();
  m_defPushId = ID_OK;
  m_table.Update(int(m_members.size()));
  (void)w, (void)h;
}

// The tab works on its own copy, so a newly chosen position can be shown at once without touching
// g_guildInfo. Copying again discards such edits and invalidates pointers obtained from Selected.
void UIGuildMemberWnd::CopyMembers() {
  m_members.assign(g_guildInfo.m_members.begin(), g_guildInfo.m_members.end());
}

// The button is visible only to the master and only while assignments wait to be sent, so this
// must follow changes to m_pendingPositions.
void UIGuildMemberWnd::PlaceOkButton() {
  if (guild::IsMaster() && !m_pendingPositions.empty())
    m_okButton->Move(m_w - 61, m_h - 23);
  else
    guild::Hide(m_okButton);
}

GuildMemberInfo* UIGuildMemberWnd::Selected() {
  const int i = m_table.m_selected;
  // The selection may lie past the end, as after a refresh with fewer members, so it is checked on
  // each use.
  return i >= 0 && i < int(m_members.size()) ? &m_members[size_t(i)] : nullptr;
}

// ---- drawing ----

void UIGuildMemberWnd::OnDraw() {
  UIGuildWnd::OnDraw();
  const int w = m_w, h = m_h;
  // Everything is hidden first and only lines that hold a member are placed again below. Without
  // this, labels of a longer list or an earlier scroll position would remain on empty lines.
  for (int k = 0; k < kLines; ++k) {
    guild::Hide(m_nameLabels[k]), guild::Hide(m_positionLabels[k]), guild::Hide(m_jobLabels[k]),
        guild::Hide(m_memoLabels[k]);
    guild::Hide(m_positionButtons[k]);
  }
  DrawBox(4, 45, w - 22, h - 106, dlg::Chip(14, 6));
  // Draws six rows: the header at 46 and the member lines at 81, 116, 151, 186 and 221.
  for (int y = 46; y < 256; y += kMemberLineHeight) {
    int x = 5;
    for (int c = 0; c < 7; ++c) {
      DrawBox(x, y, kMemberColumnWidths[c], 34, dlg::Chip(2, 2));
      x += kMemberColumnWidths[c] + 1;
    }
  }
  int x = 8;
  for (int c = 0; c < 7; ++c) {
    TextOutA(x, 49, GetMsgStr(kMemberHeaderMsgs[c]), 0, 0, 12, 0);
    x += kMemberColumnWidths[c] + 1;
  }
  // With one member per line, scroll position 3 shows members 3 to 7, or fewer when the list ends
  // sooner.
  const int first = m_table.m_scrollPos * m_table.m_perLine;
  const int shown = m_table.m_visibleLines * m_table.m_perLine;
  for (int r = 0; r < shown && first + r < int(m_members.size()); ++r) {
    const GuildMemberInfo& m = m_members[size_t(first + r)];
    const int line = r / m_table.m_perLine;
    const int y = 84 + kMemberLineHeight * line;
    if (m.m_isOnline) DrawBox(5, y - 3, w - 24, 34, kOnlineColor);
    // Drawn after the online colour so that the selection also shows on members who are online.
    if (first + r == m_table.m_selected) DrawBox(5, y - 3, w - 24, 34, dlg::Chip(6, 2));
    if (m_positionButtons[line]) m_positionButtons[line]->Move(142, 81 + kMemberLineHeight * line);
    m_nameLabels[line]->SetShortenText(m.m_name.c_str());
    m_nameLabels[line]->Move(44, y);
    m_positionLabels[line]->SetShortenText(m.m_positionTitle.c_str());
    m_positionLabels[line]->Move(94, y);
    if (m.m_isOnline) DrawHead(m, 8, y);
    const std::string job =
        ServiceNamesJobs() ? guild::MemberJobText(m.m_job, m.m_sex) : g_session.GetJobName(m.m_job);
    m_jobLabels[line]->SetShortenText(job.c_str());
    m_jobLabels[line]->Move(163, y);
    char text[64];
    std::snprintf(text, sizeof text, "%d", m.m_level);
    TextOutA(207, y, text, 0, 0, 12, 0);
    m_memoLabels[line]->SetShortenText(m.m_memo.c_str());
    m_memoLabels[line]->Move(238, y);
    // The share is rounded to a whole number, and the percent sign is passed as a string: 12.6
    // prints as "13 %".
    std::snprintf(text, sizeof text, "%0.0f %s", double(m.m_expShare), "%");
    TextOutA(279, y, text, 0, 0, 12, 0);
    std::snprintf(text, sizeof text, "%d", m.m_contributedExp);
    TextOutA(322, y, text, 0, 0, 12, 0);
  }
}

// Takes one layer from the first frame of the head's first action and draws it alone, with the
// hair palette if there is one. If the action, sprite or image cannot be had, it draws nothing and
// the rest of the row is unaffected.
void UIGuildMemberWnd::DrawHead(const GuildMemberInfo& m, int x, int y) {
  if (!m_surface) return;
  // A copy, because both name lookups take its address and may change it; the palette name below
  // uses the value they leave.
  int32_t head = m.m_headStyle;
  const std::string actName = g_session.GetHeadActName(m.m_job, &head, m.m_sex);
  const std::string sprName = g_session.GetHeadSprName(m.m_job, &head, m.m_sex);
  ResourceManager* rm = GetResourceManager();
  const auto* act = dynamic_cast<const CActRes*>(rm->GetRes(actName.c_str()));
  const auto* spr = dynamic_cast<const CSprRes*>(rm->GetRes(sprName.c_str()));
  if (!act || !spr || act->GetActionCount() == 0 || act->GetFrameCount(0) == 0) return;
  const CActFrame& frame = act->GetFrame(0, 0);
  // The head is taken from layer 1, so the frame needs at least two layers.
  if (frame.m_layers.size() < 2) return;
  const CActLayer& layer = frame.GetLayer(1);
  const SprImg* image = spr->GetImage(layer.kind, layer.imageIndex);
  if (!image) return;
  // The sprite's own palette stays in use when the member has no hair palette or its file does not
  // load.
  const uint32_t* palette = spr->m_pal;
  if (m.m_headPalette != 0) {
    const std::string palName =
        g_session.GetHairPaletteName(head, m.m_job, m.m_sex, m.m_headPalette);
    if (const auto* pal = dynamic_cast<const CPaletteRes*>(rm->GetRes(palName.c_str())))
      palette = pal->m_pal;
  }
  CActFrame one;
  one.m_layers = {layer};
  one.m_numLayers = 1;
  // The surface centres a frame on the point given: the image's corner goes to (x, y).
  m_surface->DrawActFrame(x + image->width / 2, y + image->height / 2, spr, &one, palette);
}

// ---- positions ----

void UIGuildMemberWnd::OfferPositions(UIWindow* button) {
  // All position buttons share one command id, so the line is found by comparing the sender with
  // the stored pointers.
  int k = 0;
  while (k < kLines && m_positionButtons[k] != button) ++k;
  if (k == kLines) return;
  // The row is selected now because the list returns only the position's line; PositionChosen
  // finds the member through this selection.
  m_table.m_selected = m_table.m_scrollPos + k;
  Invalidate();
  // Line i offers position id i, for as many ids as there are titles.
  const auto& titles = g_guildInfo.m_positionTitles;
  std::vector<std::string> lines;
  for (int id = 0; id < int(titles.size()); ++id) {
    const auto it = titles.find(id);
    // An id without a title still gets an empty line; skipping it would shift later lines away
    // from their ids.
    lines.push_back(it == titles.end() ? "" : it->second);
  }
  int x = 88, y = 100 + kMemberLineHeight * k;
  GetGlobalCoor(&x, &y);
  const int count = int(lines.size());
  // The height is 16 pixels per title, capped at 80, which is five lines.
  OpenTextList(lines, 0, WID_GUILDMEMBERWND, 150, std::min(16 * count, 80), x + 1, y + 1);
}

void UIGuildMemberWnd::PositionChosen(int line) {
  const auto& titles = g_guildInfo.m_positionTitles;
  if (line < 0 || line >= int(titles.size())) return;
  GuildMemberInfo* m = Selected();
  const int32_t p = line;
  // Position 0 can be neither given nor taken away here, and choosing the position a member
  // already has records nothing.
  if (m && p != 0 && m->m_positionId != 0 && m->m_positionId != p) {
    m->m_positionId = p;
    const auto it = titles.find(p);
    m->m_positionTitle = it == titles.end() ? "" : it->second;
    // Keyed by character id, so a second choice for the same member replaces the first: position 3
    // and then 2 leaves one entry with 2.
    m_pendingPositions[m->m_charId] = {m->m_accountId, m->m_charId, p};
  }
  PlaceOkButton();
  Invalidate();
}

void UIGuildMemberWnd::SendPending() {
  if (m_pendingPositions.empty()) return;
  // The message carries no arguments, so the assignments must be in g_guildInfo before it is sent.
  g_guildInfo.m_pendingMemberPositions = m_pendingPositions;
  guild::SendMode(MM_REQ_CHANGE_MEMBER_POSITIONS);
  m_pendingPositions.clear();
}

// ---- the menu ----

void UIGuildMemberWnd::OpenPopup() {
  m_popupEntries.clear();
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  const GuildMemberInfo* m = Selected();
  if (!m) return;
  const GuildInfo& g = g_guildInfo;
  // The master is recognised by name, both for the member here and for the player below.
  const bool memberIsMaster = m->m_name == g.m_masterName;
  m_popupEntries.emplace_back(GetMsgStr(129), kInfo);
  // On their own row players may leave unless they are the master. On another row expelling is
  // offered to the master, or to a player with m_canPunish as long as the target is not the
  // master.
  if (m->m_charId == g_session.m_charId) {
    if (!memberIsMaster) m_popupEntries.emplace_back(GetMsgStr(508), kLeave);
  } else if (g_session.GetCharName() == g.m_masterName || (g.m_canPunish && !memberIsMaster)) {
    m_popupEntries.emplace_back(GetMsgStr(509), kExpel);
  }
  // Inviting needs a member who is online and not yet in the party, and a player who leads one.
  if (m->m_isOnline && g_session.m_isPartyLeader &&
      !g_session.GetPartyMemberByName(m->m_name).m_isValid)
    m_popupEntries.emplace_back(GetMsgStr(1330), kInvite);
  OpenMenu(m_popupEntries);
}

void UIGuildMemberWnd::PopupChosen(int entry) {
  if (entry < 0 || entry >= int(m_popupEntries.size())) return;
  const GuildMemberInfo* m = Selected();
  if (!m) return;
  // `entry` is only a place in the menu, and the entries vary with the member and the player's
  // rights, so the stored command decides.
  switch (m_popupEntries[size_t(entry)].second) {
    case kExpel:
      if (UIWindow* w = windowMgr.MakeWindow(kConfirmExpelWnd)) {
        // The array lives on the stack, so its address is valid only during the SendMsg call; the
        // receiver must copy the three ids.
        const int32_t target[3] = {g_guildInfo.m_guildId, m->m_accountId, m->m_charId};
        w->SendMsg(this, UM_SET_EXPEL_TARGET, reinterpret_cast<intptr_t>(target), 0, 0, 0);
      }
      return;
    case kLeave:
      if (m->m_accountId == g_session.m_accountId) windowMgr.MakeWindow(kConfirmLeaveWnd);
      return;
    case kInfo:
      guild::SendMode(MM_REQ_GUILD_MEMBER_INFO, m->m_accountId);
      return;
    case kInvite:
      guild::SendMode(MM_REQ_PARTY_INVITE_BY_NAME, reinterpret_cast<intptr_t>(m->m_name.c_str()));
      return;
    default:
      return;
  }
}

// ---- mouse and messages ----

void UIGuildMemberWnd::OnLBtnDown(int x, int y) {
  UIGuildWnd::OnLBtnDown(x, y);
  SelectRow(m_table, x, y, int(m_members.size()));
}

// Pressing selects the row and releasing opens the menu, so the menu built in OpenPopup is for the
// member under the pointer at the press.
void UIGuildMemberWnd::OnRBtnDown(int x, int y) { SelectRow(m_table, x, y, int(m_members.size())); }

void UIGuildMemberWnd::OnRBtnUp(int, int) { SendMsg(this, UM_GUILD_OPEN_POPUP, 0, 0, 0, 0); }

void UIGuildMemberWnd::OnWheel(int delta) { WheelTable(m_table, delta); }

int UIGuildMemberWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  int scrolled = 0;
  // The table sees each message first; one it handles returns its own result and never reaches the
  // switch.
  if (ScrollMessage(m_table, message, a1, int(m_members.size()), &scrolled)) return scrolled;
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_OK) {
        SendPending();
        return 0;
      }
      if (a1 == guild::kCloseId) {
        windowMgr.DeleteWindow(WID_GUILDWND);
        return 0;
      }
      if (a1 == kPositionButtonId) {
        OfferPositions(sender);
        return 0;
      }
      break;
    case UM_COMBOBOX_SELECTED:
      PositionChosen(int(a1));
      return 0;
    case UM_POPUP_SELECTED:
      PopupChosen(int(a1));
      return 0;
    case UM_GUILD_OPEN_POPUP:
      OpenPopup();
      return 0;
    case UM_REFRESH: {
      // A guild packet drops the unsent assignments with the list they were made on.
      m_pendingPositions.clear();
      // The list is copied before Update so that the table gets the new count, and the OK button
      // is placed after the clearing above, which hides it.
      CopyMembers();
      InvalidateTree();
      PlaceOkButton();
      m_table.Update(int(m_members.size()));
      return 0;
    }
    default:
      break;
  }
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
