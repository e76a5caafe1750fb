// The guild information tab.
#include "windows/social/guild/ui_guild_info_wnd.h"

#include <algorithm>
#include <cstdio>

#include "core/client_info.h"
#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/ebm_res.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"
#include "windows/social/guild/guild_emblem_upload.h"
#include "windows/social/social_util.h"

namespace guild {

// Shows the guild's figures, emblem, tendency chart and relations, and turns the master's choices
// into requests. Drawing reads g_guildInfo afresh each time, while the guild id and emblem version
// are copies that name the emblem file and are renewed by UM_REFRESH. Lists and menus answer
// through SendMsg with an index, so m_emblemFiles and m_popupEntries must keep the order in which
// they were offered. A right click stores the selected relation row first, and the popup's command
// later resolves that row to a guild id.
Point TendencyDot(int32_t a, int32_t b) {
  return {67 - int(float(a) * -0.42f), 232 - int(float(b) * 0.42f)};
}

}  // namespace guild

namespace {

constexpr int kRowHeight = 16;
// Three rows of 16 pixels fill the 48-pixel relation box, so NthRelationId stops at the same row
// as DrawRelations.
constexpr int kMaxShownRelations = 3;

// `format` must take exactly two strings, the label and then the value. Text beyond 511 bytes is
// cut by snprintf.
std::string Labelled(int label, const char* format, const std::string& value) {
  char text[512];
  std::snprintf(text, sizeof text, format, GetMsgStr(label), value.c_str());
  return text;
}

std::string Labelled(int label, int32_t value) {
  char text[512];
  std::snprintf(text, sizeof text, "%s : %d", GetMsgStr(label), value);
  return text;
}

// The guild id of the n-th relation of that kind among the first three, 0 when there is none.
int32_t NthRelationId(int relation, int n) {
  int seen = 0;
  for (const GuildRelationInfo& r : g_guildInfo.m_relatedGuilds) {
    if (r.m_relation != relation) continue;
    if (seen >= kMaxShownRelations) break;
    // `seen` counts only relations of the wanted kind, so n is the row within one box and not an
    // index into m_relatedGuilds. With kinds 1, 0, 1 in the list, relation 1 and n 1 give the
    // third entry.
    if (seen++ == n) return r.m_guildId;
  }
  return 0;
}

}  // namespace

UIGuildInfoWnd::UIGuildInfoWnd()
    : m_guildId(g_guildInfo.m_guildId), m_emblemVersion(g_guildInfo.m_emblemVersion) {}

UIGuildInfoWnd::~UIGuildInfoWnd() = default;

void UIGuildInfoWnd::OnCreate(int, int) {
  BuildTabStrip();
  m_selectedAlly = m_selectedHostile = -1;
  RequestPages({0, 1});
  g_session.GetEmblemFileName(&m_emblemFileName, m_guildId, m_emblemVersion);
  // The file name depends on the guild id and the emblem version, so a new version can name a file
  // that does not exist yet; the emblem is then requested.
  if (!GetResourceManager()->Exists(m_emblemFileName.c_str()))
    guild::SendMode(MM_REQ_GUILD_EMBLEM, m_guildId);
  m_editEmblemButton = guild::MakeUiButton(this, kEmblemButtonId, "btn_edit");
  PlaceEmblemButton();
}

// For anyone but the master the button is moved out of sight, not deleted, so a refresh can bring
// it back when the master changes.
void UIGuildInfoWnd::PlaceEmblemButton() {
  if (guild::IsMaster())
    m_editEmblemButton->Move(m_w - m_editEmblemButton->m_w - 8, 69);
  else
    m_editEmblemButton->Move(guild::kHiddenPlace, guild::kHiddenPlace);
}

// ---- drawing ----

void UIGuildInfoWnd::OnDraw() {
  UIGuildWnd::OnDraw();
  const GuildInfo& g = g_guildInfo;
  auto text = [this](int x, int y, const std::string& s) {
    TextOutA(x, y, s.c_str(), 0, 0, 12, 0);
  };
  text(8, 49, Labelled(328, "%s : %s", g.m_guildName));
  text(8, 65, Labelled(329, g.m_guildLevel));
  text(8, 81, Labelled(330, "%s : %s", g.m_masterName));
  char members[512];
  std::snprintf(members, sizeof members, "%s : %d / %d", GetMsgStr(331), g.m_memberCount,
                g.m_maxMemberCount);
  text(8, 97, members);
  text(8, 113, Labelled(332, g.m_averageLevel));
  text(8, 129, Labelled(333, "%s : %s", g.m_territoryName));
  text(8, 161, GetMsgStr(334));
  text(200, 49, Labelled(335, g.m_exp));
  text(200, 73, GetMsgStr(336));
  text(200, 97, Labelled(337, g.m_tributePoints));
  text(200, 139, GetMsgStr(338));
  text(200, 213, GetMsgStr(339));

  // The online count after the member line.
  const CBitmapRes* online = uictl::SkinBitmap(social::BasicPic("grp_online.bmp"));
  char count[32];
  if (GetServiceType() == SERVICE_KOREA) {
    if (online) DrawBitmap(128, 95, online, true);
    std::snprintf(count, sizeof count, "   %d", g.m_onlineCount);
    text(138, 97, count);
  } else {
    // The member text starts at x 8. If it is 100 wide it ends at 108, the icon goes to 116, and
    // the count starts at 116 plus the icon's width, or at 116 without an icon.
    const int tw = GetTextWidth(members, 0, 0, 12, 0);
    if (online) DrawBitmap(tw + 16, 95, online, true);
    std::snprintf(count, sizeof count, " %d", g.m_onlineCount);
    text(tw + (online ? online->m_width : 0) + 16, 97, count);
  }

  // The 26-pixel box leaves a one-pixel border around the 24-pixel emblem. It stays empty while
  // the emblem cannot be had.
  DrawBox(299, 64, 26, 26, dlg::Chip(6, 2));
  if (const CEmblemRes* emblem = uictl::Emblem(m_emblemFileName))
    DrawBitmap(300, 65, &emblem->m_bitmap, true);

  // The tendency chart.
  DrawBox(23, 188, 90, 90, dlg::Chip(14, 6));
  DrawBox(24, 189, 88, 88, dlg::Chip(6, 2));
  DrawBox(67, 189, 2, 88, dlg::Chip(22, 2));
  DrawBox(24, 232, 88, 2, dlg::Chip(22, 2));
  // A positive first value moves the dot right towards "F", a positive second one up towards "R".
  // Values 100 and 100 give 67 + 42 = 109 and 232 - 42 = 190; 0 and 0 put it on the crossing of
  // the two axes.
  const guild::Point dot = guild::TendencyDot(g.m_disposition1, g.m_disposition2);
  DrawBox(dot.x, dot.y, 2, 2, dlg::Chip(2, 2));
  text(63, 176, "R");
  text(11, 227, "V");
  text(64, 281, "W");
  text(116, 227, "F");

  DrawRelations(0, 155, m_selectedAlly);
  DrawRelations(1, 229, m_selectedHostile);
}

void UIGuildInfoWnd::DrawRelations(int relation, int boxY, int selected) {
  DrawBox(200, boxY, 168, 48, dlg::Chip(14, 6));
  int y = boxY + 2, row = 0;
  for (const GuildRelationInfo& r : g_guildInfo.m_relatedGuilds) {
    if (r.m_relation != relation) continue;
    // Rows are drawn at boxY + 2, + 18 and + 34; the fourth would start at + 50 and ends the loop.
    // OnRBtnUp repeats these places as 157 and 231, so the boxes and the hit test must move
    // together.
    if (y >= boxY + 50) break;
    if (row == selected) DrawBox(204, y, 80, 16, dlg::Chip(6, 2));
    TextOutA(204, y, r.m_guildName.c_str(), 0, 0, 12, 0);
    y += kRowHeight;
    ++row;
  }
}

// ---- the emblem ----

void UIGuildInfoWnd::OfferEmblemFiles() {
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
  // Kept in a member because the list reports only a line number, which EmblemChosen looks up
  // here.
  m_emblemFiles = guild::ListEmblemFiles();
  if (m_emblemFiles.empty()) return;
  int x = m_w - 163, y = 86;
  GetGlobalCoor(&x, &y);
  const int count = int(m_emblemFiles.size());
  // The list is 16 pixels high per file up to 160: 3 files give 48, 12 files give 160 and not 192.
  OpenTextList(m_emblemFiles, 0, WID_GUILDINFOWND, 160, std::min(16 * count, 160), x + 1, y + 1);
}

void UIGuildInfoWnd::EmblemChosen(int line) {
  if (line < 0 || line >= int(m_emblemFiles.size()) || m_emblemFiles[size_t(line)].empty()) return;
  m_emblemData.clear();
  m_emblemDataSize = 0;
  if (guild::LoadEmblemUpload(m_emblemFiles[size_t(line)], &m_emblemData))
    m_emblemDataSize = uint32_t(m_emblemData.size());
  if (m_emblemDataSize != 0)
    guild::SendMode(MM_REQ_UPLOAD_EMBLEM, reinterpret_cast<intptr_t>(m_emblemData.data()),
                    intptr_t(m_emblemDataSize), m_guildId);
  guild::SendMode(MM_REQ_GUILD_EMBLEM, m_guildId);
}

// ---- relations ----

void UIGuildInfoWnd::OnRBtnUp(int x, int y) {
  if (x <= 200 || x >= 288) return;
  const bool allies = y > 157 && y<205, hostiles = y> 231 && y < 279;
  if (!allies && !hostiles) return;
  const int relation = allies ? 0 : 1;
  const int n = g_guildInfo.CountRelatedGuilds(relation);
  // Both are cleared before one is set, so at most one box has a selection. PopupChosen relies on
  // this to tell the relation kind.
  m_selectedAlly = m_selectedHostile = -1;
  if (n != 0) {
    // For an ally click at y 180, (180 - 157) / 16 gives row 1. The limits above keep the row
    // between 0 and 2.
    const int row = (y - (allies ? 157 : 231)) / kRowHeight;
    (allies ? m_selectedAlly : m_selectedHostile) = row;
    // A click below the last guild stores a row that matches no entry: nothing is highlighted and
    // no menu opens.
    if (row < n) SendMsg(this, UM_GUILD_OPEN_POPUP, 0, 0, 0, 0);
  }
  Invalidate();
}

void UIGuildInfoWnd::OpenPopup() {
  m_popupEntries.clear();
  windowMgr.DeleteWindow(WID_POPUPMENUWND);
  // Only the master gets an entry; for others the list handed to OpenMenu is empty.
  if (guild::IsMaster()) m_popupEntries.emplace_back(GetMsgStr(351), kDeleteRelation);
  OpenMenu(m_popupEntries);
}

void UIGuildInfoWnd::PopupChosen(int entry) {
  if (entry < 0 || entry >= int(m_popupEntries.size()) ||
      m_popupEntries[size_t(entry)].second != kDeleteRelation)
    return;
  const int relation = m_selectedAlly != -1 ? 0 : m_selectedHostile != -1 ? 1 : -1;
  if (relation < 0) return;
  // The row is resolved against the current relation list, which may have changed while the menu
  // was open. An id of 0 means the row no longer holds a guild, and no request is sent.
  const int32_t id = NthRelationId(relation, relation == 0 ? m_selectedAlly : m_selectedHostile);
  if (id != 0) guild::SendMode(MM_REQ_GUILD_ALLY_REMOVE, id, relation);
}

int UIGuildInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == guild::kCloseId) {
        // Closes the window WID_GUILDWND, not this tab itself.
        windowMgr.DeleteWindow(WID_GUILDWND);
        return 0;
      }
      if (a1 == kEmblemButtonId) {
        OfferEmblemFiles();
        return 0;
      }
      break;
    case UM_COMBOBOX_SELECTED:
      EmblemChosen(int(a1));
      return 0;
    case UM_POPUP_SELECTED:
      PopupChosen(int(a1));
      return 0;
    case UM_GUILD_OPEN_POPUP:
      OpenPopup();
      return 0;
    case UM_REFRESH:
      // The id and version must be renewed before the file name is built from them, or the tab
      // would go on showing the former emblem.
      m_guildId = g_guildInfo.m_guildId;
      m_emblemVersion = g_guildInfo.m_emblemVersion;
      g_session.GetEmblemFileName(&m_emblemFileName, m_guildId, m_emblemVersion);
      PlaceEmblemButton();
      InvalidateTree();
      return 0;
    default:
      break;
  }
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
