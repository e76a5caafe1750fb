// The expulsion, notice and guild list tabs.
#include "windows/social/guild/ui_guild_other_tabs.h"

#include <cstdio>
#include <iterator>

#include "game/requests/request_messages.h"
#include "session/guild_info.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"

namespace guild {

// The trailing blank stays, so {"Raid", "", "Friday"} becomes "Raid Friday ". A vector holding
// only empty lines, or nothing at all, gives an empty string, which Send passes on like any other
// body.
std::string NoticeBody(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines)
    if (!line.empty()) body += line + " ";
  return body;
}

}  // namespace guild

namespace {

// SetUpList and the grids of the expulsion and guild list tabs share this step, so the drawn rows
// stay aligned with the band the table uses.
constexpr int kListLineHeight = 19;

// Labels start off at guild::kHiddenPlace; the OnDraw of the owning tab moves one into view for
// each row it fills and hides the rest again.
UIStaticText* MakeHiddenLabel(UIWindow* parent, int w) {
  auto* label = new UIStaticText;
  label->Create(w, 15);
  label->Move(guild::kHiddenPlace, guild::kHiddenPlace);
  parent->AddChild(label);
  return label;
}

// The 19-pixel list of tabs 64 and 66: rows from y 65, `lines` shown, the first selected.
void SetUpList(guild::ScrollTable& t, UIWindow* owner, int lines) {
  t.m_scrollPos = 0, t.m_selected = 0, t.m_perLine = 1, t.m_visibleLines = lines;
  t.m_scrollable = 0;
  // The bottom works out to exactly `lines` rows below the top: for 11 lines, 19 * 12 + 46 = 274,
  // which is 65 + 11 * 19. The header row occupies the 19 pixels from y 46 to 65 and stays outside
  // the band.
  t.m_bandTop = 65, t.m_bandBottom = kListLineHeight * (lines + 1) + 46,
  t.m_lineHeight = kListLineHeight;
  t.MakeBar(owner);
}

// True means the message was the close command and the manager has been told to delete the guild
// window. Callers return 0 straight after that and touch no member, since the window being deleted
// may be their own.
bool Close(int message, intptr_t a1) {
  if (message != UM_COMMAND || a1 != guild::kCloseId) return false;
  windowMgr.DeleteWindow(WID_GUILDWND);
  return true;
}

}  // namespace

// ---- expulsions ----

UIGuildBanWnd::~UIGuildBanWnd() = default;

// The rows are never copied into the window. Drawing, selecting and scrolling each read
// g_guildInfo.m_expelled afresh, so the only thing to bring up to date when the list changes is
// the entry count in m_table, which SendMsg does on UM_REFRESH.
void UIGuildBanWnd::OnCreate(int, int) {
  BuildTabStrip();
  RequestPages({4});
  SetUpList(m_table, this, kLines);
  for (int i = 0; i < kLines; ++i) {
    m_nameLabels[i] = MakeHiddenLabel(this, 78);
    m_reasonLabels[i] = MakeHiddenLabel(this, 288);
  }
  m_table.Update(int(g_guildInfo.m_expelled.size()));
}

void UIGuildBanWnd::OnDraw() {
  UIGuildWnd::OnDraw();
  // Every label is hidden first because the loop further down moves only those with an entry.
  // Without this, a list that got shorter would leave old names standing below its last row.
  for (int i = 0; i < kLines; ++i) guild::Hide(m_nameLabels[i]), guild::Hide(m_reasonLabels[i]);
  DrawBox(4, 45, m_w - 22, m_h - 88, dlg::Chip(14, 6));
  // Twelve rows of cells are one header row at y 46 plus the eleven entry rows, the first of which
  // starts at 46 + 19 = 65.
  for (int j = 0; j < 12; ++j) {
    DrawBox(5, 46 + kListLineHeight * j, 82, 18, dlg::Chip(2, 2));
    DrawBox(88, 46 + kListLineHeight * j, 292, 18, dlg::Chip(2, 2));
  }
  TextOutA(8, 49, GetMsgStr(407), 0, 0, 12, 0);
  TextOutA(91, 49, GetMsgStr(462), 0, 0, 12, 0);
  const auto& bans = g_guildInfo.m_expelled;
  const int first = m_table.m_scrollPos * m_table.m_perLine;
  auto it = bans.begin();
  // Advancing past the end is undefined, so the start is capped at the list's size. If the scroll
  // position lies beyond a list that has shrunk, `it` becomes end() and no row is drawn.
  std::advance(it, std::min<size_t>(size_t(first), bans.size()));
  for (int r = 0; r < kLines && it != bans.end(); ++r, ++it) {
    const int y = kListLineHeight * r;
    // m_selected is an index into the whole list, not a line on screen: with the list scrolled by
    // 3 and entry 5 selected, the bar appears on r = 2. It scrolls out of view with its entry.
    if (first + r == m_table.m_selected) DrawBox(5, y + 65, m_w - 24, 18, dlg::Chip(6, 2));
    m_nameLabels[r]->SetShortenText(it->m_name.c_str());
    m_nameLabels[r]->Move(8, y + 68);
    m_reasonLabels[r]->SetShortenText(it->m_reason.c_str());
    m_reasonLabels[r]->Move(91, y + 68);
  }
}

void UIGuildBanWnd::OnLBtnDown(int x, int y) {
  UIGuildWnd::OnLBtnDown(x, y);
  // The current list size goes along with each click, so the selection is judged against the
  // entries that exist now and not against those present when the tab was opened.
  SelectRow(m_table, x, y, int(g_guildInfo.m_expelled.size()));
}

void UIGuildBanWnd::OnWheel(int delta) { WheelTable(m_table, delta); }

int UIGuildBanWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  const int entries = int(g_guildInfo.m_expelled.size());
  int scrolled = 0;
  // Scroll messages are taken first, and `scrolled` carries the value to return for them. Anything
  // not taken here falls through to the close test, the refresh and at last the base class.
  if (ScrollMessage(m_table, message, a1, entries, &scrolled)) return scrolled;
  if (Close(message, a1)) return 0;
  if (message == UM_REFRESH) {
    InvalidateTree();
    m_table.Update(entries);
    return 0;
  }
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- the notice ----

UIGuildNoticeWnd::~UIGuildNoticeWnd() = default;

// The send button must exist before PlaceSendButton runs, so that call comes last. Both flags are
// 0 at that point, which means the button starts hidden even for the master, although the boxes
// already hold the stored notice.
void UIGuildNoticeWnd::OnCreate(int w, int h) {
  BuildTabStrip();
  m_subjectEntered = m_bodyEntered = 0;
  RequestPages({});
  auto box = [this](int id, int bw, int x, int y, int limit) {
    auto* edit = new UIGuildListCtrl;
    edit->Create(bw, 16);
    edit->Move(x, y);
    edit->m_limit = limit;
    edit->SetTextColor(242, 242, 242);
    edit->SetId(id);
    AddChild(edit);
    return edit;
  };
  m_subjectEdit = box(kSubjectId, w - 60, 50, 66, 60);
  windowMgr.SetFocus(m_subjectEdit);
  // All nine body lines share one id, so a command from any of them counts as the body being
  // entered. They run from y 104 to 104 + 19 * 8 = 256.
  for (int i = 0; i < kBodyLines; ++i) m_lineEdits[i] = box(kBodyId, w - 10, 5, 104 + 19 * i, 120);
  m_subjectEdit->SetText(g_guildInfo.m_noticeSubject.c_str());
  // The stored text is one string without line divisions, so all of it goes into the first body
  // line and the other eight start empty.
  m_lineEdits[0]->SetText(g_guildInfo.m_noticeText.c_str());
  m_sendButton = guild::MakeUiButton(this, kSendId, "btn_send");
  PlaceSendButton();
  (void)h;
}

// The button's position is worked out from the two flags and the master check each time, so this
// has to be called after any change to them. Send, SendMsg and OnCreate all do so.
void UIGuildNoticeWnd::PlaceSendButton() {
  if (guild::IsMaster() && m_subjectEntered && m_bodyEntered)
    m_sendButton->Move(m_w - 46, m_h - 24);
  else
    guild::Hide(m_sendButton);
}

void UIGuildNoticeWnd::OnDraw() {
  UIGuildWnd::OnDraw();
  char text[256];
  std::snprintf(text, sizeof text, "%s:", GetMsgStr(515));
  TextOutA(5, 67, text, 0, 0, 12, 0);
  TextOutA(5, 86, GetMsgStr(516), 0, 0, 12, 0);
}

void UIGuildNoticeWnd::Send() {
  std::vector<std::string> lines;
  for (UIGuildListCtrl* line : m_lineEdits) lines.emplace_back(line->GetText());
  const std::string body = guild::NoticeBody(lines);
  // The subject is held in a local string, as is the body, because the request carries bare
  // pointers to their characters. Those pointers are good only until Send returns.
  const std::string subject = m_subjectEdit->GetText();
  if (guild::IsMaster())
    guild::SendMode(MM_REQ_GUILD_NOTICE, g_guildInfo.m_guildId,
                    reinterpret_cast<intptr_t>(subject.c_str()),
                    reinterpret_cast<intptr_t>(body.c_str()));
  // Clearing both flags hides the button, so another send needs a command from the subject and one
  // from a body line again. This happens even if the master check above kept the request from
  // going out.
  m_subjectEntered = m_bodyEntered = 0;
  PlaceSendButton();
  Invalidate();
}

int UIGuildNoticeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  if (Close(message, a1)) return 0;
  if (message == UM_COMMAND && (a1 == kSubjectId || a1 == kBodyId || a1 == kSendId)) {
    if (a1 == kSendId) {
      Send();
      return 0;
    }
    (a1 == kSubjectId ? m_subjectEntered : m_bodyEntered) = 1;
    // While one flag is still 0 the button is already hidden, so there is nothing to move or
    // redraw until both are set.
    if (m_subjectEntered && m_bodyEntered && guild::IsMaster()) {
      PlaceSendButton();
      Invalidate();
    }
    return 0;
  }
  // A refresh decides anew whether the button shows, as the player may have gained or lost the
  // master's place, but leaves the boxes alone so that a notice being typed is not overwritten.
  if (message == UM_REFRESH) {
    PlaceSendButton();
    InvalidateTree();
    return 0;
  }
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- the guild list ----

UIGuildRelationWnd::~UIGuildRelationWnd() = default;

void UIGuildRelationWnd::OnCreate(int, int) {
  BuildTabStrip();
  RequestPages({5});
  SetUpList(m_table, this, kLines);
  for (auto& label : m_nameLabels) label = MakeHiddenLabel(this, 78);
  m_table.Update(int(g_guildInfo.m_rankedGuilds.size()));
}

void UIGuildRelationWnd::OnDraw() {
  UIGuildWnd::OnDraw();
  for (UIStaticText* label : m_nameLabels) guild::Hide(label);
  DrawBox(4, 45, m_w - 22, m_h - 69, dlg::Chip(14, 6));
  // Each column begins one pixel after the previous one ends, for example 5 + 151 = 156 and then
  // 157. The rows below write their text at 8, 160, 243 and 314, which are these x values plus 3,
  // so a moved column needs both changed.
  constexpr int kX[4] = {5, 157, 240, 311}, kW[4] = {151, 82, 70, 70};
  for (int j = 0; j < 12; ++j)
    for (int c = 0; c < 4; ++c)
      DrawBox(kX[c], 46 + kListLineHeight * j, kW[c], 18, dlg::Chip(2, 2));
  // The four headings are consecutive messages, 517 to 520, in the order of the columns.
  for (int c = 0; c < 4; ++c) TextOutA(kX[c] + 3, 49, GetMsgStr(517 + c), 0, 0, 12, 0);
  const auto& rows = g_guildInfo.m_rankedGuilds;
  const int first = m_table.m_scrollPos * m_table.m_perLine;
  auto it = rows.begin();
  // The start is capped as in the expulsion tab, so a scroll position past the end of a shortened
  // list draws no rows.
  std::advance(it, std::min<size_t>(size_t(first), rows.size()));
  char text[64];
  for (int r = 0; r < kLines && it != rows.end(); ++r, ++it) {
    const int y = kListLineHeight * r;
    if (first + r == m_table.m_selected) DrawBox(5, y + 65, m_w - 24, 18, dlg::Chip(6, 2));
    // Only the name uses a label, which can shorten a text too long for its 78 pixels; level,
    // members and rank are written straight onto the window.
    m_nameLabels[r]->SetShortenText(it->m_name.c_str());
    m_nameLabels[r]->Move(8, y + 68);
    std::snprintf(text, sizeof text, "%d", it->m_level);
    TextOutA(160, y + 68, text, 0, 0, 12, 0);
    std::snprintf(text, sizeof text, "%d/%d", it->m_memberCount, it->m_maxMemberCount);
    TextOutA(243, y + 68, text, 0, 0, 12, 0);
    std::snprintf(text, sizeof text, "%d", it->m_rank);
    TextOutA(314, y + 68, text, 0, 0, 12, 0);
  }
}

void UIGuildRelationWnd::OnLBtnDown(int x, int y) {
  UIGuildWnd::OnLBtnDown(x, y);
  SelectRow(m_table, x, y, int(g_guildInfo.m_rankedGuilds.size()));
}

void UIGuildRelationWnd::OnWheel(int delta) { WheelTable(m_table, delta); }

int UIGuildRelationWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  int scrolled = 0;
  if (ScrollMessage(m_table, message, a1, int(g_guildInfo.m_rankedGuilds.size()), &scrolled))
    return scrolled;
  if (Close(message, a1)) return 0;
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
