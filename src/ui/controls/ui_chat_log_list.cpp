/*
 * Keeps chat lines as list box rows, with two parallel vectors holding each row's colour and the
 * text a double click sends. Added text is wrapped to the list's width, each piece becomes a row,
 * and a list at its line limit first drops the older half from all three containers. AddLine
 * follows the newest line only if the view was already there, while the mail list goes by its
 * m_follow flag. The draw methods read rows from the view offset to the last drawn row, and mouse
 * presses set m_curItem, which the double click and the selection box rely on.
 */
#include "ui/controls/ui_chat_log_list.h"

#include <algorithm>
#include <cstring>

#include "core/client_info.h"
#include "ui/controls/saved_chat_log.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/language/language.h"

namespace {

// The low byte is red, so this is red 50, green 200 and blue 200.
constexpr uint32_t kChatSelectionColor = 0xC8C832;  // GDI order

// Each piece of a wrapped text without a CR LF (or either alone) at its end.
std::string WithoutLineEnd(std::string piece) {
  while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.pop_back();
  return piece;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// UIChatLogList

UIChatLogList::UIChatLogList() {
  m_itemHeight = 14;
  // The limit's member initialiser has run by now, so both vectors get room for 240 entries before
  // the first line arrives.
  m_lineTexts.reserve(size_t(m_lineLimit));
  m_lineColors.reserve(size_t(m_lineLimit));
}

void UIChatLogList::Create(int x, int y, int w, int h, int) { UIListBox::Create(x, y, w, h, 1); }

void UIChatLogList::OnCreate(int, int) {
  AddScrollBars(new UIDialogScrollBar, new UIDialogScrollBar, 13);
}

// The row at the top when the last one is in view: 100 rows with no margin and 10 visible give 90.
// Fewer rows than fit would go negative, hence the floor of 0.
int UIChatLogList::NewestFirstRow() const {
  return std::max(RowCount() + m_bottomMargin - VisibleRows(), 0);
}

// With no bar enabled there is nothing to scroll, so the list counts as being at its newest line
// and the next line is followed.
bool UIChatLogList::AtNewest() const {
  return !m_isVertScrEnabled || m_vertViewOffset == RowCount() + m_bottomMargin - VisibleRows();
}

void UIChatLogList::ShowNewest() {
  m_vertViewOffset = NewestFirstRow();
  if (m_vertScrollBar) m_vertScrollBar->SetPos(m_vertViewOffset);
}

// A resize gives up a scrolled-back position and jumps to the newest line. The base call comes
// first because the bar flag and the row count in view are read after it.
void UIChatLogList::Resize(int w, int h) {
  UIListBox::Resize(w, h);
  if (m_isVertScrEnabled) {
    ShowNewest();
  } else {
    m_vertViewOffset = 0;
    if (m_vertScrollBar) m_vertScrollBar->SetPos(0);
  }
}

void UIChatLogList::SetShow(int flag) {
  m_show = flag;
  if (flag) Invalidate();
}

void UIChatLogList::ClearItems() {
  UIListBox::ClearItems();
  m_lineTexts.clear();
  m_lineColors.clear();
}

// A list 300 wide wraps at 284. The line limit is checked for each piece, so a long text can cause
// a drop between two of its own pieces.
void UIChatLogList::AddText(const char* text, uint32_t color, const char* lineText) {
  std::vector<std::string> pieces;
  WrapText(text, &pieces, m_w - 16);
  for (const std::string& piece : pieces) AddLine(piece.c_str(), color, lineText);
}

// With 240 rows 120 stay and 120 go; with 241 it is 120 and 121, so an odd row goes too and even a
// single row is dropped.
void UIChatLogList::DropOlderHalf() {
  const size_t keep = m_items.size() / 2;
  const size_t dropped = m_items.size() - keep;
  m_items.erase(m_items.begin(), m_items.begin() + std::ptrdiff_t(dropped));
  // The base AddItem can add rows without a colour or line text, so the count erased here is held
  // to what the vector has.
  m_lineColors.erase(m_lineColors.begin(),
                     m_lineColors.begin() + std::ptrdiff_t(std::min(dropped, m_lineColors.size())));
  m_lineTexts.erase(m_lineTexts.begin(),
                    m_lineTexts.begin() + std::ptrdiff_t(std::min(dropped, m_lineTexts.size())));
  // A player scrolled back keeps the same lines in view while they remain.
  m_vertViewOffset = std::max(m_vertViewOffset - int(dropped), 0);
  // After dropping 120 rows a selection at 130 becomes 10, while one at 50 was dropped with its
  // row and becomes -1.
  if (m_curItem >= 0) m_curItem = m_curItem >= int(dropped) ? m_curItem - int(dropped) : -1;
  if (m_vertScrollBar) m_vertScrollBar->SetPos(m_vertViewOffset);
  UpdateScrollBars();
}

void UIChatLogList::AddLine(const char* text, uint32_t color, const char* lineText) {
  // This must be read before the row count changes: with one more row the same offset would no
  // longer match the newest position, and the list would stop following.
  const bool follow = AtNewest();
  if (RowCount() >= m_lineLimit) DropOlderHalf();
  m_lineTexts.emplace_back(lineText ? lineText : "");
  m_lineColors.push_back(color);
  UIListBox::AddItem(text);
  if (m_isVertScrEnabled && follow) ShowNewest();
  Invalidate();
}

// A negative row becomes a huge size_t and fails the same test, so it gets 0 (black) like a row
// without a colour.
uint32_t UIChatLogList::LineColor(int row) const {
  return size_t(row) < m_lineColors.size() ? m_lineColors[size_t(row)] : 0;
}

bool UIChatLogList::RightAligned() { return GetServiceType() == SERVICE_UAE && g_rightToLeft; }

void UIChatLogList::OnDraw() {
  ClearDC(uictl::kKeyColor);
  if (m_parent && m_x >= 0 && m_y >= 0) m_parent->ClearTransArea();
  const bool right = RightAligned();
  const int last = LastDrawnRow();
  // The floor of 0 keeps a negative offset from indexing before the first row. With offset 90, row
  // 92 is drawn at y 28.
  for (int row = std::max(m_vertViewOffset, 0); row <= last; ++row) {
    const int y = (row - m_vertViewOffset) * m_itemHeight;
    const char* text = m_items[size_t(row)].c_str();
    int shadowX = 3, textX = 2;
    if (right) {
      const int width = GetTextWidth(text, 0, 0, 12, 0);
      shadowX = m_w - width - 18;
      textX = m_w - width - 19;
    }
    // The black shadow goes first, one pixel right and down, so that the coloured text lies over
    // it. Right-aligned text 100 wide in a list 300 wide starts at 181, leaving 19 pixels for the
    // bar side.
    TextOutA(shadowX, y + 4, text, 0, 0, 12, 0);
    TextOutA(textX, y + 3, text, 0, 0, 12, LineColor(row));
  }
}

// Right alignment relies on a font height of 12, the height at which the width is measured and the
// one UIChatLogList2 passes.
void UIChatLogList::DrawPlainLines(int fontHeight, bool rightAligned) {
  const int last = LastDrawnRow();
  for (int row = std::max(m_vertViewOffset, 0); row <= last; ++row) {
    const int y = (row - m_vertViewOffset) * m_itemHeight;
    const char* text = m_items[size_t(row)].c_str();
    const int x = rightAligned ? m_w - GetTextWidth(text, 0, 0, 12, 0) - 19 : 2;
    TextOutA(x, y + 3, text, 0, 0, fontHeight, LineColor(row));
  }
}

void UIChatLogList::OnLBtnDown(int x, int y) { m_curItem = RowAt(x, y); }

// Uses the row stored by the last press, not the position given here. The parent receives a
// pointer into m_lineTexts, which holds only until that vector changes, so a receiver that keeps
// the text must copy it.
void UIChatLogList::OnLBtnDblClk(int, int) {
  if (m_curItem < 0 || size_t(m_curItem) >= m_lineTexts.size()) return;
  const std::string& lineText = m_lineTexts[size_t(m_curItem)];
  if (lineText.empty()) return;
  uictl::SendToParent(this, UM_COMMAND, CHATLOG_CMD_LINE,
                      reinterpret_cast<intptr_t>(lineText.c_str()));
}

int UIChatLogList::SaveText(const char* fileName) {
  if (!fileName) return 0;
  return chatlog::WriteSavedLog(fileName, chatlog::PlainLogBytes(m_items)) ? 1 : 0;
}

int UIChatLogList::SaveTextWithKey(const char* fileName) {
  if (!fileName) return 0;
  return chatlog::WriteSavedLog(fileName, chatlog::KeyedLogBytes(m_items)) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// UIChatLogList2 and UIChatLogList3

void UIChatLogList2::Create(int x, int y, int w, int h, int) { UIListBox::Create(x, y, w, h, 0); }

void UIChatLogList2::OnCreate(int, int) {
  auto* vertical = new UIScrollBar;
  vertical->m_arrowSize = 13;
  auto* horizontal = new UIDialogScrollBar;
  horizontal->m_arrowSize = 10;
  AddScrollBars(vertical, horizontal, 13);
}

void UIChatLogList2::OnDraw() {
  ClearDC(uictl::Rgb(m_bgR2, m_bgG2, m_bgB2));
  DrawPlainLines(12, RightAligned());
}

// Adding the list's own position turns the point into the parent's coordinates: (5, 7) in a list
// at (10, 20) becomes (15, 27).
void UIChatLogList2::OnRBtnUp(int x, int y) {
  if (m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}

void UIChatLogList3::OnDraw() {
  ClearDC(uictl::Rgb(m_bgR2, m_bgG2, m_bgB2));
  // The box is drawn before the lines so that it stays behind the text, and is skipped when the
  // selected row is scrolled out of view.
  if (m_curItem >= m_vertViewOffset && m_curItem <= LastDrawnRow())
    DrawBox(0, (m_curItem - m_vertViewOffset) * m_itemHeight + 1, m_w, 14, kChatSelectionColor);
  DrawPlainLines(12, false);
}

void UIChatLogList3::OnLBtnDown(int x, int y) {
  m_curItem = RowAt(x, y);
  Invalidate();
}

void UIChatLogList3::OnRBtnDown(int x, int y) {
  m_curItem = RowAt(x, y);
  Invalidate();
}

// OnRBtnDown has already selected the row, so the parent can read it from m_curItem.
void UIChatLogList3::OnRBtnUp(int, int) {
  if (m_parent) m_parent->SendMsg(this, UM_CHATLOG_RBUTTONUP, 0, 0, 0, 0);
}

void UIChatLogList3::OnMouseHover(int x, int y) {
  const int row = RowAt(x, y);
  if (row < 0) return;
  const char* text = m_items[size_t(row)].c_str();
  const int room = m_w - (m_isVertScrEnabled ? 15 : 0);
  if (GetTextWidth(text, 0, 0, 12, 0) > room)
    uictl::ShowBalloon(this, -4, (row - m_vertViewOffset) * m_itemHeight, text, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------------------------
// UIMailTextList

void UIMailTextList::Create(int x, int y, int w, int h, int) { UIListBox::Create(x, y, w, h, 0); }

void UIMailTextList::OnCreate(int, int) {
  auto* vertical = new UIDialogScrollBar2;
  vertical->m_thickness = 9;
  auto* horizontal = new UIDialogScrollBar2;
  horizontal->m_thickness = 9;
  AddScrollBars(vertical, horizontal, 10);
}

// The bars are 9 thick in strips of 10, and the horizontal one stops before the corner: at width
// 200 the vertical bar stands at x 190 and the horizontal one is 190 long.
void UIMailTextList::Resize(int w, int h) {
  UIChatLogList::Resize(w, h);
  if (m_vertScrollBar) {
    m_vertScrollBar->Move(w - 10, 0);
    m_vertScrollBar->Resize(9, h);
  }
  if (m_horzScrollBar) {
    m_horzScrollBar->Move(0, h - 10);
    m_horzScrollBar->Resize(w - 10, 9);
  }
}

void UIMailTextList::OnDraw() {
  ClearBackground(m_mailBgR, m_mailBgG, m_mailBgB);
  DrawPlainLines(m_fontHeight, false);
}

void UIMailTextList::OnRBtnUp(int x, int y) {
  if (m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}

// The empty line text keeps the vectors in step and makes a double click do nothing. While
// m_follow is set, a new line moves the view to the end even if the reader had scrolled back.
void UIMailTextList::AddColoredLine(const char* text, uint32_t color) {
  if (RowCount() >= m_lineLimit) DropOlderHalf();
  m_lineTexts.emplace_back();
  m_lineColors.push_back(color);
  UIListBox::AddItem(text);
  if (m_isVertScrEnabled && m_follow) ShowNewest();
  Invalidate();
}

void UIMailTextList::AddItem(const char* text, uint32_t color, const char* prefix) {
  if (!text) return;
  if (!prefix) prefix = "";
  std::vector<std::string> pieces;
  std::vector<int> breaks;
  // The prefix is not measured but estimated from its bytes: two bytes at font height 12 take 48
  // pixels off the wrapping width.
  const int prefixRoom = int(std::strlen(prefix)) * m_fontHeight * 2;
  WrapTextWithBreaks(text, &pieces, &breaks, m_w - prefixRoom);
  for (const std::string& piece : pieces)
    AddColoredLine((prefix + WithoutLineEnd(piece)).c_str(), color);
}

// Does nothing without an enabled bar. The offset is read back from the bar after its update, so
// that list and bar agree on the position.
void UIMailTextList::SetScrollPos(int pos) {
  if (!m_isVertScrEnabled || !m_vertScrollBar) return;
  m_vertScrollBar->SetPos(pos);
  UpdateScrollBars();
  m_vertViewOffset = m_vertScrollBar->GetPos();
  Invalidate();
}
