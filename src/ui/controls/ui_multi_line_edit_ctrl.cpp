// The multi-line edit box: wrapping, the caret's line and column, vertical caret moves by pixel
// column, the keys that step over line breaks, scrolling and the scroll bar.
#include "ui/controls/ui_multi_line_edit_ctrl.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/window.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/language/language.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kMultiFontHeight = 12;

// On and off for half a second each: at 1200 ms the quotient is 2, which is on, and at 1700 ms it
// is 3, which is off.
bool MultiCaretPhaseOn() { return (plat::TimeMs() / 500) % 2 == 0; }

bool EndsWithBreak(const std::string& line) {
  return line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n';
}

}  // namespace

UIMultiLineEditCtrl::~UIMultiLineEditCtrl() = default;

void UIMultiLineEditCtrl::OnCreate(int w, int h) {
  m_scrollBar = new UIDialogScrollBar2;
  m_scrollBar->Create(w - 10, 0, 1, h);
  AddChild(m_scrollBar);
}

void UIMultiLineEditCtrl::Resize(int w, int h) {
  UIEditCtrl::Resize(w, h);
  // The bar is made in OnCreate, so a resize before that finds none.
  if (m_scrollBar) {
    m_scrollBar->Move(w - 10, 0);
    m_scrollBar->Resize(m_scrollBar->m_w, h);
  }
  UpdateScrollBar();
}

int UIMultiLineEditCtrl::LineStart(int line) const {
  int start = 0;
  for (int i = 0; i < line && i < static_cast<int>(m_lines.size()); ++i)
    start += static_cast<int>(m_lines[static_cast<size_t>(i)].size());
  return start;
}

int UIMultiLineEditCtrl::LineTextEnd(int line) const {
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return LineStart(line);
  const std::string& text = m_lines[static_cast<size_t>(line)];
  return LineStart(line) + static_cast<int>(text.size()) - (EndsWithBreak(text) ? 2 : 0);
}

// Rebuilds the lines, the caret's place and the first visible line. Drawing, vertical moves and
// keys run it first, because they index m_lines and rely on m_caretLine.
void UIMultiLineEditCtrl::Layout() {
  if (HasFocus()) SyncFromLanguage();
  const int barWidth = m_scrollBar ? m_scrollBar->m_w : 0;
  // m_scrollBarShown comes from the last UpdateScrollBar, so a bar that appears or goes changes
  // the wrapping at the next layout. A box 200 wide with a bar of 10 wraps at 187, without the bar
  // at 194.
  const int width = m_scrollBarShown ? m_w - barWidth - 3 : m_w - 6;
  // One mask character per byte keeps offsets in the shown text equal to those in m_text.
  const std::string shown =
      m_maskChar ? std::string(m_text.size(), static_cast<char>(m_maskChar)) : m_text;
  m_lines.clear();
  m_lineBreaks.clear();
  WrapTextWithBreaks(shown.c_str(), &m_lines, &m_lineBreaks, width);
  // At least one line has to exist, for back() below and for the caret to stand on.
  if (m_lines.empty()) {
    m_lines.emplace_back();
    m_lineBreaks.push_back(0);
  }
  // A text that ends in a line break has an empty line after it, where the caret goes.
  if (EndsWithBreak(m_lines.back())) {
    m_lines.emplace_back();
    m_lineBreaks.push_back(0);
  }
  // With m_enterToParent this is one more than m_lines holds, so it serves scrolling and must not
  // be used to index m_lines.
  m_lineCount = static_cast<int32_t>(m_lines.size()) + (m_enterToParent ? 1 : 0);
  // The caret's line: the first whose end lies beyond the caret (so a caret right after a line
  // break stands at the start of the next line).
  const int count = static_cast<int>(m_lines.size());
  // The last line stands when no line ends beyond the caret, as with the caret at the end of the
  // text.
  m_caretLine = count - 1;
  int start = 0;
  for (int i = 0; i < count; ++i) {
    const int end = start + static_cast<int>(m_lines[static_cast<size_t>(i)].size());
    if (end > m_caret) {
      m_caretLine = i;
      break;
    }
    start = end;
  }
  const int lineStart = LineStart(m_caretLine);
  m_caretColumn = m_caret - lineStart;
  m_caretX = Width(shown, lineStart, m_caretColumn);
  m_lineAbove = m_caretLine > 0 ? m_lines[static_cast<size_t>(m_caretLine - 1)] : std::string();
  m_lineBelow =
      m_caretLine + 1 < count ? m_lines[static_cast<size_t>(m_caretLine + 1)] : std::string();

  // The view follows the caret unless the player scrolled.
  const int visible = VisibleLines();
  if (!m_userScrolled) {
    // After an up or down move the view shifts just far enough to show the caret's line.
    if (m_movedUp || m_movedDown) {
      if (m_caretLine < m_firstLine) m_firstLine = m_caretLine;
      if (m_caretLine >= m_firstLine + visible) m_firstLine = m_caretLine - visible + 1;
    } else if (m_lineCount > visible) {
      m_firstLine = m_lineCount - visible - (m_enterToParent ? 1 : 0);
      if (m_caretLine < m_firstLine) m_firstLine = m_caretLine;
    } else {
      m_firstLine = 0;
    }
  }
  // A text that became shorter could leave the old first line past the end.
  m_firstLine = std::clamp(m_firstLine, 0, std::max(0, m_lineCount - visible));
}

void UIMultiLineEditCtrl::OnDraw() {
  ClearDC(uictl::Rgb(m_bgR, m_bgG, m_bgB));
  m_textY = 2;
  DrawEditText();
}

void UIMultiLineEditCtrl::DrawEditText() {
  Layout();
  UpdateScrollBar();
  const bool focused = HasFocus() && g_language;
  const std::string tag = focused && !m_maskChar ? g_language->GetCharsetTag(0) : std::string();
  const uint32_t color = uictl::Rgb(m_textR, m_textG, m_textB);
  int selFrom = std::min(m_anchor, m_caret), selTo = std::max(m_anchor, m_caret);
  const int compLength = focused ? g_language->CompStringLength() : 0;
  // Text being composed is marked like a selection, from the caret on.
  if (compLength > 0) selTo = std::max(selTo, m_caret + compLength);
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(6, 2, &r, &g, &b);
  const uint32_t markColor = uictl::Rgb(r, g, b);
  const int visible = VisibleLines();
  const int count = static_cast<int>(m_lines.size());
  // One line more than fits is drawn, to fill a partly visible row at the bottom.
  for (int i = m_firstLine; i < count && i < m_firstLine + visible + 1; ++i) {
    const std::string& line = m_lines[static_cast<size_t>(i)];
    const int y = m_textY + (i - m_firstLine) * m_lineHeight;
    const int start = LineStart(i);
    const int textEnd = start + static_cast<int>(line.size()) - (EndsWithBreak(line) ? 2 : 0);
    const std::string body = line.substr(0, static_cast<size_t>(textEnd - start));
    const auto xOf = [&](int offset) {
      return 3 + Width(body, 0, std::clamp(offset - start, 0, textEnd - start));
    };
    if (focused && selFrom != selTo && selFrom <= textEnd && selTo > start) {
      // With the anchor at the caret the range is composition text alone, and its mark blinks; a
      // real selection stays steady.
      const bool blinkOff = m_anchor == m_caret && !MultiCaretPhaseOn();
      const int left = xOf(std::max(selFrom, start));
      const int right = xOf(std::min(selTo, textEnd));
      // The minimum of 2 pixels keeps the mark visible on a line that holds nothing but a break.
      if (!blinkOff) DrawBox(left, y - 2, std::max(2, right - left), m_lineHeight, markColor);
    }
    const std::string out = tag + body;
    if (!out.empty())
      TextOutA(3, y, out.c_str(), static_cast<int>(out.size()), 0, kMultiFontHeight, color);
    if (focused && i == m_caretLine) {
      // During composition the input method's windows are placed at the text and no caret is
      // drawn.
      if (compLength > 0) {
        PlaceCandidateWindow(xOf(m_caret));
        PlaceCompositionWindow(xOf(m_caret + compLength));
      } else if (m_anchor == m_caret && MultiCaretPhaseOn()) {
        TextOutA(xOf(m_caret) - 2, y, "|", 1, 0, kMultiFontHeight, color);
      }
    }
  }
}

void UIMultiLineEditCtrl::ClampToLimit() {
  if (static_cast<int>(m_text.size()) <= m_limit) return;
  // The language object is given the cut text before it is padded to the limit.
  CutTo(&m_text, m_limit);
  if (HasFocus() && g_language) {
    g_language->CancelComposition();
    g_language->InsertText(m_text);
  }
  // Brings the text to exactly the limit; the max keeps a negative limit from becoming a huge
  // size_t.
  m_text.resize(static_cast<size_t>(std::max(m_limit, 0)), ' ');
}

void UIMultiLineEditCtrl::UpdateScrollBar() {
  const int visible = VisibleLines();
  const int c = m_lineCount - visible;
  bool show;
  // One line too many shows the bar only once the view has moved. This keeps it hidden when the
  // surplus is just the line counted for m_enterToParent: 5 lines in 5 rows count as 6, and Layout
  // leaves m_firstLine at 0.
  if (c == 1)
    show = m_firstLine != 0;
  else if (c < 0)
    show = false;
  else
    show = m_lineCount != visible;
  m_scrollBarShown = show ? 1 : 0;
  if (!m_scrollBar) return;
  m_scrollBar->SetShow(show ? 1 : 0);
  if (show) {
    m_scrollBar->SetRange(c, visible, m_lineCount);
    m_scrollBar->SetPos(m_firstLine);
  } else {
    m_scrollBar->SetRange(0, visible, m_lineCount);
    m_firstLine = 0;
  }
}

void UIMultiLineEditCtrl::Scroll(int lines) {
  m_firstLine = std::clamp(m_firstLine + lines, 0, std::max(0, m_lineCount - VisibleLines()));
  // Stops Layout from pulling the view back to the caret; the next key or vertical move clears it.
  m_userScrolled = 1;
  UpdateScrollBar();
  if (m_scrollBar) m_scrollBar->Invalidate();
  Invalidate();
  if (m_parent) m_parent->Invalidate();
}

void UIMultiLineEditCtrl::OnWheel(int delta) {
  if (!m_scrollBarShown) return;
  SendMsg(nullptr, 7, delta > 0 ? -3 : 3, 0, 0, 0);
}

// The language object holds the real caret, so the move is worked out as a distance in the text
// and handed to it. Nothing happens above the first line or below the last.
void UIMultiLineEditCtrl::MoveVertically(bool up) {
  CLanguage* lang = g_language;
  if (!lang || !HasFocus()) return;
  Layout();
  const int count = static_cast<int>(m_lines.size());
  if (up ? m_caretLine == 0 : m_caretLine >= count - 1) return;
  int distance = m_vertDistance;
  // While the caret is still where the last vertical move left it, the same distance is used
  // again: down by 12 from 14 to 26, then up by 12 back to 14.
  if (m_vertCaret != m_caret || distance == 0) {
    // The nearest character boundary of the target line to the caret's pixel x.
    const int target = m_caretLine + (up ? -1 : 1);
    const std::string& line = m_lines[static_cast<size_t>(target)];
    const int start = LineStart(target);
    int pos = 0, left = 0;
    const int32_t cp = StepCodePage();
    while (pos < static_cast<int>(line.size())) {
      const char c = line[static_cast<size_t>(pos)];
      if (c == '\r' || c == '\n') break;
      const int next = static_cast<int>(CharNextInCodePage(line.c_str() + pos, cp) - line.c_str());
      const int right = Width(line, 0, next);
      if (right <= m_caretX) {
        pos = next;
        left = right;
        continue;
      }
      // The nearer boundary wins, and a tie keeps the left one: between 18 and 24, a caret at x =
      // 22 goes to 24 and one at 21 to 18.
      if (right - m_caretX < m_caretX - left) pos = next;
      break;
    }
    distance = std::abs(m_caret - (start + pos));
  }
  if (up)
    lang->MoveCaretLeft(distance);
  else
    lang->MoveCaretRight(distance);
  m_vertDistance = distance;
  m_movedUp = up ? 1 : 0;
  m_movedDown = up ? 0 : 1;
  m_userScrolled = 0;
  // The new caret has to be fetched from the language object before it is remembered for the next
  // vertical move.
  SyncFromLanguage();
  m_vertCaret = m_caret;
  Invalidate();
}

int UIMultiLineEditCtrl::OnKey(uint32_t vk) {
  using namespace plat::win;
  CLanguage* lang = g_language;
  // A key forgets the remembered vertical distance, so the next up or down measures the column
  // again, and it lets the view follow the caret once more.
  m_vertDistance = 0;
  m_vertCaret = -1;
  m_userScrolled = 0;
  m_movedByKeys = 1;
  if (!lang) return kKeyUsed;
  Layout();
  const int start = LineStart(m_caretLine);
  // A break is two characters but one step for the user. In "ab", break, "cd", Left at 4 is sent
  // twice to reach 2, and Right at 2 twice to reach 4. A line that was merely wrapped has no break
  // flag and takes a single step.
  const bool afterBreak =
      m_caret == start && m_caretLine > 0 && m_lineBreaks[static_cast<size_t>(m_caretLine - 1)];
  const bool beforeBreak = m_caretLine < static_cast<int>(m_lineBreaks.size()) &&
                           m_lineBreaks[static_cast<size_t>(m_caretLine)] &&
                           m_caret == LineTextEnd(m_caretLine);
  switch (vk) {
    case kVkBack:
      // The typed backspace removes the CR; this removes the LF after it.
      if (afterBreak && m_anchor == m_caret) lang->OnChar(8, 0);
      break;
    case kVkHome:
      // Home and End work on the wrapped line, not the whole text, and End stops before the line's
      // CR LF.
      lang->MoveCaretLeft(m_caret - start);
      break;
    case kVkEnd:
      lang->MoveCaretRight(LineTextEnd(m_caretLine) - m_caret);
      break;
    case kVkLeft:
      lang->OnKeyDown(vk, 0);
      if (afterBreak) lang->OnKeyDown(vk, 0);
      break;
    case kVkRight:
      lang->OnKeyDown(vk, 0);
      if (beforeBreak) lang->OnKeyDown(vk, 0);
      break;
    case kVkInsert:
    case kVkDelete:
    case 'C':
    case 'V':
    case 'X':
      lang->OnKeyDown(vk, 0);
      break;
    default:
      break;
  }
  Invalidate();
  return kKeyUsed;
}

int UIMultiLineEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                 intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_ENTER:
      // When Enter belongs to the parent, Shift+Enter still inserts a break.
      if (m_enterToParent && !(g_language && g_language->m_isKeyDown(plat::win::kVkShift)))
        return UIEditCtrl::SendMsg(sender, message, a1, a2, a3, a4);
      if (g_language) g_language->InsertText("\r\n");
      Invalidate();
      return 0;
    case UM_ARROW_UP:
      MoveVertically(true);
      return 0;
    case UM_ARROW_DOWN:
      MoveVertically(false);
      return 0;
    case 256:
      return OnKey(static_cast<uint32_t>(a1));
    case UM_SCROLL_V:
      Scroll(static_cast<int>(a1));
      return 0;
    case UM_PAGE_UP:
      // A page is one line less than the view, so with 5 visible lines it moves 4 and one line
      // stays in sight.
      Scroll(-(VisibleLines() - 1));
      return 0;
    case UM_PAGE_DOWN:
      Scroll(VisibleLines() - 1);
      return 0;
    default:
      return UIEditCtrl::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
