// The guild position tab.
#include "windows/social/guild/ui_guild_position_wnd.h"

#include <cstdio>
#include <cstring>

#include "game/requests/request_messages.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"

namespace guild {

// The limit is tested before each digit is added, so the result cannot overflow: the largest value
// that still takes a digit is 99999, giving at most 999999. "12a" gives 12, "1234567" stops at
// 123456, and a null pointer gives 0.
int32_t ParseTax(const char* text) {
  int32_t value = 0;
  for (const char* p = text; p && *p >= '0' && *p <= '9' && value < 100000; ++p)
    value = value * 10 + (*p - '0');
  return value;
}

// Four 32-bit fields fill bytes 0 to 15 and the title has the remaining 24. The array starts out
// zeroed and the title is cut to 23 bytes, so at least one zero always follows it.
std::array<uint8_t, 40> PositionRecord(const GuildPositionInfo& p) {
  std::array<uint8_t, 40> r{};
  auto put = [&r](size_t at, uint32_t v) {
    // Writing the lowest byte first fixes the byte order whatever the machine's own is. A position
    // with both rights has 0x11 in its second field, stored as 11 00 00 00.
    for (int i = 0; i < 4; ++i) r[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put(0, uint32_t(p.m_positionId));
  put(4, (p.m_canInvite ? 0x01u : 0u) | (p.m_canPunish ? 0x10u : 0u));
  put(8, uint32_t(p.m_rank));
  put(12, uint32_t(p.m_tributePercent));
  const std::string title = CutOnCharacter(p.m_title, 23);
  std::memcpy(r.data() + 16, title.data(), title.size());
  return r;
}

// The id and rank always come from the argument, as no field bit covers them. With fields equal to
// 12 (title and tax), the two rights also stay as the argument has them, even if `values` holds
// others.
GuildPositionInfo PositionEdit::ApplyTo(GuildPositionInfo p) const {
  if (fields & kInvite) p.m_canInvite = values.m_canInvite;
  if (fields & kExpel) p.m_canPunish = values.m_canPunish;
  if (fields & kTitle) p.m_title = values.m_title;
  if (fields & kTax) p.m_tributePercent = values.m_tributePercent;
  return p;
}

}  // namespace guild

namespace {

constexpr int kPositionLineHeight = 19;
// Columns sit one pixel apart, for example 56 + 142 = 198 and then 199. DrawTable places the
// controls at fixed x values inside these columns, such as 59 for the title and 324 for the tax,
// so both must change together.
constexpr int kColumnX[5] = {5, 56, 199, 260, 321};
constexpr int kPositionColumnWidths[5] = {50, 142, 60, 60, 60};
constexpr int kPositionHeaderMsgs[5] = {510, 511, 512, 513, 514};

// The box gets no id and no place here. LineOf later finds its row by comparing pointers, and
// DrawTable moves it to its row.
UICheckBox* MakeCheckBox(UIWindow* parent) {
  auto* box = new UICheckBox;
  box->Create(12, 12);
  box->SetBitmaps(uictl::UIName("checkbox_1.bmp").c_str(), uictl::UIName("checkbox_0.bmp").c_str());
  parent->AddChild(box);
  return box;
}

UIGuildListCtrl* MakeBox(UIWindow* parent, int id, int w, int x, int y, int limit) {
  auto* box = new UIGuildListCtrl;
  box->Create(w, 16);
  box->Move(x, y);
  box->m_limit = limit;
  box->SetTextColor(242, 242, 242);
  box->SetId(id);
  parent->AddChild(box);
  return box;
}

}  // namespace

UIGuildPositionWnd::~UIGuildPositionWnd() = default;

void UIGuildPositionWnd::Invalidate() {
  UIGuildWnd::Invalidate();
  // Drawing refills the boxes, and a box's new text asks its parent to redraw: that is no
  // reason to end the typing.
  if (!m_drawing) windowMgr.SetFocus(nullptr);
}

void UIGuildPositionWnd::RedrawTree() { InvalidateTree(); }

// The positions already held are shown at once, and the newer ones arrive through UM_REFRESH.
// Whether a row gets editable controls or labels is settled here, once: the arrays of the other
// kind stay null, which is what DrawTable and LineOf test for.
void UIGuildPositionWnd::OnCreate(int w, int h) {
  BuildTabStrip();
  CopyPositions();
  RequestPages({2});
  m_table.m_scrollPos = 0, m_table.m_selected = 0, m_table.m_perLine = 1;
  m_table.m_visibleLines = kLines, m_table.m_scrollable = 0;
  // The band covers the eleven rows below the header: 19 * 12 + 46 = 274, the same as 65 + 19 *
  // 11.
  m_table.m_bandTop = 65, m_table.m_bandBottom = kPositionLineHeight * 12 + 46;
  m_table.m_lineHeight = kPositionLineHeight;
  m_table.MakeBar(this);
  for (int i = 0; i < kLines; ++i) {
    const int y = 66 + kPositionLineHeight * i;
    if (guild::IsMaster()) {
      m_inviteBoxes[i] = MakeCheckBox(this);
      m_expelBoxes[i] = MakeCheckBox(this);
      m_titleEdits[i] = MakeBox(this, kTitleEditId, 138, 59, y, 30);
      m_taxEdits[i] = MakeBox(this, kTaxEditId, 26, 324, y, 2);
    } else {
      m_titleLabels[i] = guild::MakeLabel(this, 138, 59, y);
      m_taxLabels[i] = guild::MakeLabel(this, 26, 324, y);
    }
  }
  m_okButton = guild::MakeUiButton(this, ID_OK, "btn_ok");
  PlaceOkButton();
  m_defPushId = ID_OK;
  m_table.Update(int(m_positions.size()));
  (void)w, (void)h;
}

void UIGuildPositionWnd::CopyPositions() {
  m_positions.assign(g_guildInfo.m_positions.begin(), g_guildInfo.m_positions.end());
  // Edits not sent yet stay on the lines they were made on.
  for (GuildPositionInfo& p : m_positions) {
    // Edits are looked up by position id and not by row, so they follow their position if the new
    // list has another order. An edit whose id is no longer in the list is not shown but remains
    // pending.
    const auto it = m_pendingEdits.find(p.m_positionId);
    if (it != m_pendingEdits.end()) p = it->second.ApplyTo(p);
  }
}

// Must be called whenever m_pendingEdits may have gone from empty to filled or back, since the
// button's position is the only sign that there is something to send.
void UIGuildPositionWnd::PlaceOkButton() {
  if (guild::IsMaster() && !m_pendingEdits.empty())
    m_okButton->Move(m_w - 61, m_h - 23);
  else
    guild::Hide(m_okButton);
}

// ---- drawing ----

void UIGuildPositionWnd::OnDraw() {
  // Held for the whole of DrawTable, because setting text in the boxes there can lead back into
  // Invalidate, which would otherwise take the focus from the box in use.
  m_drawing = true;
  DrawTable();
  m_drawing = false;
}

void UIGuildPositionWnd::DrawTable() {
  UIGuildWnd::OnDraw();
  const int w = m_w, h = m_h;
  UIWindow* focus = windowMgr.GetFocus();
  // Everything but the focused control is hidden first, then the rows in use are moved back into
  // view. Rows past the last position therefore show no leftover controls.
  for (int i = 0; i < kLines; ++i) {
    for (UIWindow* c :
         {static_cast<UIWindow*>(m_inviteBoxes[i]), static_cast<UIWindow*>(m_expelBoxes[i]),
          static_cast<UIWindow*>(m_taxEdits[i]), static_cast<UIWindow*>(m_titleEdits[i]),
          static_cast<UIWindow*>(m_taxLabels[i]), static_cast<UIWindow*>(m_titleLabels[i])})
      if (c != focus) guild::Hide(c);
  }
  DrawBox(4, 45, w - 22, h - 88, dlg::Chip(14, 6));
  for (int j = 0; j < 12; ++j)
    for (int c = 0; c < 5; ++c)
      DrawBox(kColumnX[c], 46 + kPositionLineHeight * j, kPositionColumnWidths[c], 18,
              dlg::Chip(2, 2));
  for (int c = 0; c < 5; ++c)
    TextOutA(kColumnX[c] + 3, 49, GetMsgStr(kPositionHeaderMsgs[c]), 0, 0, 12, 0);
  const int first = m_table.m_scrollPos * m_table.m_perLine;
  // With m_perLine at 1 this is m_visibleLines, which OnCreate sets to kLines. The control arrays
  // have kLines elements and are indexed by r below, so a larger value would read past their ends.
  const int shown = m_table.m_visibleLines * m_table.m_perLine;
  char text[64];
  for (int r = 0; r < shown && first + r < int(m_positions.size()); ++r) {
    const GuildPositionInfo& p = m_positions[size_t(first + r)];
    const int y = kPositionLineHeight * (r / m_table.m_perLine);
    if (first + r == m_table.m_selected) DrawBox(5, y + 65, w - 24, 18, dlg::Chip(6, 2));
    std::snprintf(text, sizeof text, "%d", p.m_rank);
    TextOutA(8, y + 68, text, 0, 0, 12, 0);
    // A box being typed in keeps its text: the stored value would overwrite the typing.
    if (UIGuildListCtrl* title = m_titleEdits[r]) {
      if (title != focus) title->SetText(p.m_title.c_str());
      title->Move(59, y + 66);
    } else if (m_titleLabels[r]) {
      m_titleLabels[r]->SetShortenText(p.m_title.c_str());
      m_titleLabels[r]->Move(59, y + 66);
    }
    // Both rights are drawn by the same loop; a null `box` marks a window made for someone other
    // than the master, who gets a plain bitmap instead of a control.
    const struct {
      UICheckBox* box;
      uint32_t value;
      int x;
    } rights[2] = {{m_inviteBoxes[r], p.m_canInvite, 202}, {m_expelBoxes[r], p.m_canPunish, 263}};
    for (const auto& right : rights) {
      if (right.box) {
        right.box->m_state = right.value ? 1 : 0;  // set without telling this window
        // Writing m_state directly bypasses the box's own handling, so it has to be told to
        // redraw.
        right.box->Invalidate();
        right.box->Move(right.x, y + 68);
      } else {
        std::snprintf(text, sizeof text, "checkbox_%d.bmp", right.value ? 1 : 0);
        if (const CBitmapRes* b = uictl::SkinBitmap(uictl::UIName(text)))
          DrawBitmap(right.x, y + 68, b, true);
      }
    }
    std::snprintf(text, sizeof text, "%d", p.m_tributePercent);
    if (UIGuildListCtrl* tax = m_taxEdits[r]) {
      if (tax != focus) tax->SetText(text);
      tax->Move(324, y + 66);
      // The sign stands outside the 26-pixel box, which ends at 324 + 26 = 350, so it never
      // becomes part of the typed text. The label version has no such concern and includes it.
      TextOutA(354, y + 68, "%", 0, 0, 12, 0);
    } else if (m_taxLabels[r]) {
      std::snprintf(text, sizeof text, "%d %s", p.m_tributePercent, "%");
      m_taxLabels[r]->SetShortenText(text);
      m_taxLabels[r]->Move(324, y + 66);
    }
  }
}

// ---- edits ----

template <typename T>
int UIGuildPositionWnd::LineOf(T* const (&column)[kLines], const UIWindow* sender) {
  // Columns left null in a window without edit controls are skipped, so even a null sender cannot
  // match an empty slot.
  for (int i = 0; i < kLines; ++i)
    if (column[i] && column[i] == sender) return i;
  return -1;
}

// The change is stored twice: in m_positions so the row shows it at once, and in m_pendingEdits so
// that it survives a refresh and can be sent. A line of -1, which LineOf returns for an unknown
// sender, does nothing.
void UIGuildPositionWnd::Edit(int line, guild::PositionEdit::Field field, int32_t value,
                              const char* title) {
  if (line < 0 || !guild::IsMaster()) return;
  // Translates the line on screen into an index in the whole list, as the table may be scrolled. A
  // negative result means that no position is there.
  const int index = m_table.IndexOfLine(line, int(m_positions.size()));
  if (index < 0) return;
  GuildPositionInfo& p = m_positions[size_t(index)];
  switch (field) {
    case guild::PositionEdit::kInvite:
      p.m_canInvite = value ? 1 : 0;
      break;
    case guild::PositionEdit::kExpel:
      p.m_canPunish = value ? 1 : 0;
      break;
    case guild::PositionEdit::kTitle:
      p.m_title = title ? title : "";
      break;
    case guild::PositionEdit::kTax:
      p.m_tributePercent = value;
      break;
  }
  guild::PositionEdit& edit = m_pendingEdits[p.m_positionId];
  // Bits add up over several edits: a title change (4) followed by a tax change (8) leaves 12.
  // Setting a field back to its old value still keeps its bit, so it is sent all the same.
  edit.fields |= field;
  edit.values = p;
  PlaceOkButton();
  // Redrawing without Invalidate keeps the keyboard focus where it is.
  RedrawTree();
}

void UIGuildPositionWnd::SendEdits() {
  if (m_pendingEdits.empty()) return;
  // Each edited position goes out as the refreshed record with the edited fields on it.
  auto& out = g_guildInfo.m_pendingPositionEdits;
  out.clear();
  for (const auto& [id, edit] : m_pendingEdits) {
    // The values from the last edit serve as the base only when the position is no longer in
    // g_guildInfo; otherwise the loop replaces them with the current record.
    GuildPositionInfo base = edit.values;
    for (const GuildPositionInfo& p : g_guildInfo.m_positions)
      if (p.m_positionId == id) base = p;
    out[id] = guild::PositionRecord(edit.ApplyTo(base));
  }
  // The request has no arguments: its data is what was just put in
  // g_guildInfo.m_pendingPositionEdits, so the map must be filled before this call. Clearing it
  // above keeps records of an earlier send out of this one.
  guild::SendMode(MM_REQ_CHANGE_POSITION_INFO);
  m_pendingEdits.clear();
  PlaceOkButton();
  RedrawTree();
}

// ---- mouse and messages ----

void UIGuildPositionWnd::OnLBtnDown(int x, int y) {
  UIGuildWnd::OnLBtnDown(x, y);
  SelectRow(m_table, x, y, int(m_positions.size()));
}

void UIGuildPositionWnd::OnRBtnDown(int x, int y) {
  SelectRow(m_table, x, y, int(m_positions.size()));
}

void UIGuildPositionWnd::OnWheel(int delta) { WheelTable(m_table, delta); }

int UIGuildPositionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  int scrolled = 0;
  if (ScrollMessage(m_table, message, a1, int(m_positions.size()), &scrolled)) return scrolled;
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case ID_OK:
          SendEdits();
          return 0;
        case guild::kCloseId:
          windowMgr.DeleteWindow(WID_GUILDWND);
          return 0;
        // Both kinds of check box send the same id, with the new state in a2. The invite column is
        // searched first; if the sender is in neither column, Edit receives -1 and ignores the
        // call.
        case ID_CHECKBOX:
          if (const int line = LineOf(m_inviteBoxes, sender); line >= 0)
            Edit(line, guild::PositionEdit::kInvite, int32_t(a2), nullptr);
          else
            Edit(LineOf(m_expelBoxes, sender), guild::PositionEdit::kExpel, int32_t(a2), nullptr);
          return 0;
        case kTitleEditId:
          if (const int line = LineOf(m_titleEdits, sender); line >= 0)
            Edit(line, guild::PositionEdit::kTitle, 0, m_titleEdits[line]->GetText());
          return 0;
        case kTaxEditId:
          if (const int line = LineOf(m_taxEdits, sender); line >= 0)
            Edit(line, guild::PositionEdit::kTax, guild::ParseTax(m_taxEdits[line]->GetText()),
                 nullptr);
          return 0;
        default:
          break;
      }
      break;
    case UM_REFRESH:
      // The copy comes first because the table's count below is taken from m_positions, and the
      // redraw should show the new rows with pending edits laid over them.
      CopyPositions();
      RedrawTree();
      PlaceOkButton();
      m_table.Update(int(m_positions.size()));
      return 0;
    default:
      break;
  }
  return UIGuildWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
