/*
 * Keeps rows of text and shows those from m_vertViewOffset on, as a plain list and in three kinds
 * built on it: a drop-down that reports the chosen row to its owner, a list of wrapped message
 * lines, and one with a tip for each row that has a help text. Scroll messages and the wheel go
 * through SendMsg to ScrollRows or ScrollPixels, which clamp the offset, set the bar and redraw.
 * Create makes the scroll bars, so code that may run before it tests them for null.
 */
#include "ui/controls/ui_list_box.h"

#include <algorithm>

#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kListSelectionColor = 0xFBDFCA;  // GDI order
constexpr int kListHorzStep = 15;

uint32_t ListChipColor(int x, int y) { return g_skinMgr.GetChipColorRef(x, y); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// UIListBox

UIListBox::UIListBox() = default;
UIListBox::~UIListBox() = default;

void UIListBox::Create(int x, int y, int w, int h, int translucent) {
  m_isTranslucent = uint8_t(translucent != 0);
  // The size is set first because OnCreate places the scroll bars from m_w and m_h; on a new list
  // Resize meets no bars yet and skips them.
  Resize(w, h);
  Move(x, y);
  OnCreate(w, h);
  OnSize(w, h);
}

void UIListBox::AddScrollBars(UIScrollBar* vertical, UIScrollBar* horizontal, int inset) {
  m_vertScrollBar = vertical;
  m_vertScrollBar->Create(m_w - inset, 0, 1, m_h);
  AddChild(m_vertScrollBar);
  m_horzScrollBar = horizontal;
  m_horzScrollBar->Create(0, m_h - inset, 0, m_w - inset);
  AddChild(m_horzScrollBar);
}

void UIListBox::OnCreate(int, int) { AddScrollBars(new UIScrollBar, new UIScrollBar, 13); }

void UIListBox::ClearBackground(int r, int g, int b) {
  if (m_isTranslucent) {
    ClearDC(uictl::kKeyColor);
    // The parent has to be redrawn too, since it shows through the key colour.
    if (m_parent) m_parent->Invalidate();
  } else {
    ClearDC(uictl::Rgb(r, g, b));
  }
}

void UIListBox::Resize(int w, int h) {
  UIWindow::Resize(w, h);
  if (m_vertScrollBar) {
    m_vertScrollBar->Move(w - 13, 0);
    m_vertScrollBar->Resize(12, h);
  }
  if (m_horzScrollBar) {
    m_horzScrollBar->Move(0, h - 13);
    m_horzScrollBar->Resize(w - 13, 12);
  }
  UpdateScrollBars();
}

void UIListBox::AddItem(const char* text) {
  if (!text) text = "";
  m_items.emplace_back(text);
  m_maxTextWidth = std::max(m_maxTextWidth, GetTextWidth(text, 0, 0, 12, 0));
  UpdateScrollBars();
}

void UIListBox::ClearItems() {
  m_curItem = -1;
  m_vertViewOffset = 0;
  m_horzViewOffset = 0;
  m_maxTextWidth = 0;
  m_isVertScrEnabled = 0;
  m_bottomMargin = 0;
  m_items.clear();
  if (m_vertScrollBar) m_vertScrollBar->SetPos(0);
  UpdateScrollBars();
  Invalidate();
}

void UIListBox::UpdateScrollBars() {
  if (!m_vertScrollBar) return;
  const int visible = VisibleRows();
  const int rows = RowCount();
  const int c = rows - visible;
  if (c < 0) {
    m_isVertScrEnabled = 0;
    m_vertScrollBar->SetRange(0, visible, rows);
  } else {
    // Rows that just fill the view leave the bar disabled. With 12 rows, 5 visible and a bottom
    // margin of 1 the range is 8; with 3 rows it is 0 whatever the margin.
    m_isVertScrEnabled = visible != rows;
    m_vertScrollBar->SetRange(c + m_bottomMargin, visible, rows);
  }
  // Only the bar's position is brought into the new range; m_vertViewOffset is left alone here.
  m_vertScrollBar->SetPos(std::clamp(m_vertScrollBar->GetPos(), 0, m_vertScrollBar->m_range));
  m_vertScrollBar->Invalidate();
}

// Gives the row under a point, or -1 outside the box and below the last row. With rows 16 high and
// an offset of 3, y 40 is row 2 + 3 = 5.
int UIListBox::RowAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_w || y >= m_h || m_itemHeight <= 0) return -1;
  const int row = y / m_itemHeight + m_vertViewOffset;
  return row < RowCount() ? row : -1;
}

int UIListBox::LastDrawnRow() const {
  // Without a bottom margin this reaches one row more than VisibleRows counts: an offset of 3 with
  // 5 visible draws rows 3 to 8, if there are that many. An empty list yields no row to draw.
  return std::min(VisibleRows() + m_vertViewOffset - m_bottomMargin, RowCount() - 1);
}

void UIListBox::Redraw() {
  if (m_vertScrollBar) m_vertScrollBar->Invalidate();
  if (m_horzScrollBar) m_horzScrollBar->Invalidate();
  Invalidate();
  if (m_isTranslucent && m_parent) m_parent->Invalidate();
}

void UIListBox::OnDraw() {
  ClearBackground(m_bgR, m_bgG, m_bgB);
  // One colour variable serves all rows, so a colour code in one row can carry on into the rows
  // below.
  uint32_t color = 0;
  const int last = LastDrawnRow();
  for (int row = std::max(m_vertViewOffset, 0); row <= last; ++row) {
    const int y = (row - m_vertViewOffset) * m_itemHeight;
    if (row == m_curItem) DrawBox(0, y, m_w, m_itemHeight - 1, kListSelectionColor);
    TextOutWithColorCode(3 - m_horzViewOffset, y, m_items[size_t(row)].c_str(), 0, &color, 0, 12);
  }
}

void UIListBox::OnLBtnDown(int x, int y) {
  m_curItem = RowAt(x, y);
  Invalidate();
}

void UIListBox::OnLBtnDblClk(int, int) {
  // The selection counts, not the point: the press before has already set it, and after a press
  // below the last row it is -1 and the parent hears nothing.
  if (m_curItem >= 0 && m_curItem < RowCount())
    uictl::SendToParent(this, UM_COMMAND, m_id, m_curItem);
}

void UIListBox::OnWheel(int delta) {
  if (m_isVertScrEnabled) SendMsg(this, UM_SCROLL_V, delta > 0 ? -3 : 3, 0, 0, 0);
}

// Returns the rows really moved, which can be fewer than asked at the ends: 12 rows, 5 visible, no
// margin, offset 6 and delta 3 stop at 7 and give 1.
int UIListBox::ScrollRows(int delta) {
  const int old = m_vertViewOffset;
  const int top = std::max(RowCount() + m_bottomMargin - VisibleRows(), 0);
  m_vertViewOffset = std::clamp(m_vertViewOffset + delta, 0, top);
  if (m_vertScrollBar) m_vertScrollBar->SetPos(m_vertViewOffset);
  Redraw();
  return m_vertViewOffset - old;
}

int UIListBox::ScrollPixels(int delta) {
  const int old = m_horzViewOffset;
  // The vertical bar takes room from the text, so 16 pixels are added while it is enabled: text
  // 200 wide in a box of 150 then scrolls up to 66.
  const int top = std::max(m_maxTextWidth + (m_isVertScrEnabled ? 16 : 0) - m_w, 0);
  m_horzViewOffset = std::clamp(m_horzViewOffset + delta, 0, top);
  if (m_horzScrollBar) m_horzScrollBar->SetPos(m_horzViewOffset);
  Redraw();
  return m_horzViewOffset - old;
}

int UIListBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                       intptr_t a4) {
  // A page is one row short of the view, so one row of the old page stays visible.
  const int page = VisibleRows() - 1;
  switch (message) {
    case UM_SCROLL_V:
      return ScrollRows(int(a1));
    case UM_PAGE_UP:
      return ScrollRows(-page);
    case UM_PAGE_DOWN:
      return ScrollRows(page);
    case UM_SCROLL_H:
      return ScrollPixels(int(a1));
    case UM_PAGE_LEFT:
      return ScrollPixels(-kListHorzStep);
    case UM_PAGE_RIGHT:
      return ScrollPixels(kListHorzStep);
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
    case UM_LIST_SELECT: {
      // An empty list keeps no selection (-1) whatever it is told.
      const int rows = RowCount();
      if (rows == 0) {
        m_curItem = -1;
      } else if (message == UM_ARROW_UP) {
        // From no selection (-1) either arrow lands on row 0.
        m_curItem = std::max(m_curItem - 1, 0);
        if (m_curItem < m_vertViewOffset) ScrollRows(-1);
      } else if (message == UM_ARROW_DOWN) {
        m_curItem = std::min(m_curItem + 1, rows - 1);
      } else {
        m_curItem = int32_t(std::clamp<intptr_t>(a1, 0, rows - 1));
        if (m_curItem < m_vertViewOffset) ScrollRows(-1);
      }
      if (rows > 0 && message != UM_ARROW_UP && m_curItem > m_vertViewOffset + VisibleRows() - 1)
        ScrollRows(1);
      Invalidate();
      UpdateScrollBars();
      return 0;
    }
    default:
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---------------------------------------------------------------------------------------------
// UISysListBox

void UISysListBox::Resize(int w, int h) {
  UIListBox::Resize(w, h);
  m_vertViewOffset = 0;
  if (m_vertScrollBar) m_vertScrollBar->SetPos(0);
}

void UISysListBox::UpdateScrollBars() {
  // The selected row stays in view.
  if (m_curItem >= 0) {
    // Scrolls only as far as needed: with row 9 selected and 5 visible, an offset of 2 becomes 5,
    // showing rows 5 to 9. ScrollRows does not pass here, so the wheel may take the selected row
    // out of view until the next call.
    const int visible = VisibleRows();
    if (m_curItem < m_vertViewOffset) m_vertViewOffset = m_curItem;
    if (visible > 0 && m_curItem >= m_vertViewOffset + visible)
      m_vertViewOffset = m_curItem - visible + 1;
    m_vertViewOffset =
        std::clamp(m_vertViewOffset, 0, std::max(RowCount() + m_bottomMargin - visible, 0));
    if (m_vertScrollBar) m_vertScrollBar->SetPos(m_vertViewOffset);
  }
  UIListBox::UpdateScrollBars();
}

void UISysListBox::OnDraw() {
  ClearDC(ListChipColor(6, 6));
  const uint32_t frame = ListChipColor(2, 2);
  DrawBox(1, 1, m_w - 2, 1, frame);
  DrawBox(1, m_h - 2, m_w - 2, 1, frame);
  DrawBox(1, 1, 1, m_h - 2, frame);
  DrawBox(m_w - 2, 1, 1, m_h - 2, frame);
  uictl::DrawSysBoxCorners(this);
  const int last = LastDrawnRow();
  for (int row = std::max(m_vertViewOffset, 0); row <= last; ++row) {
    const int top = (row - m_vertViewOffset) * m_itemHeight;
    if (row == m_curItem) DrawBox(3, top + 1, m_w - 6, m_itemHeight - 2, ListChipColor(6, 2));
    TextOutA(3 - m_horzViewOffset, top + 2, m_items[size_t(row)].c_str(), 0, 0, 12, 0);
  }
  if (m_isVertScrEnabled) DrawBox(m_w - 16, 0, 16, m_h, frame);
}

void UISysListBox::OnMouseMove(int x, int y) {
  const int row = RowAt(x, y);
  // The selection follows the mouse without a press; off the rows the last one stays, so Enter
  // still has a row to choose.
  if (row >= 0 && row != m_curItem) {
    m_curItem = row;
    Invalidate();
  }
}

// The owner is looked up by its id each time, so one that is no longer found gets no message. The
// row may be -1, when the button is released off the rows or nothing is selected.
void UISysListBox::Choose(int row) {
  if (UIWindow* owner = windowMgr.GetWindow(m_ownerId))
    owner->SendMsg(this, UM_COMBOBOX_SELECTED, row, 0, 0, 0);
}

void UISysListBox::OnLBtnUp(int x, int y) {
  Choose(RowAt(x, y));
  // This list lives in window 26, which goes even when the owner is gone.
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
}

int UISysListBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  switch (message) {
    case UM_ENTER:
      Choose(m_curItem);
      // The owner may have closed the list's window while handling the choice, so it is looked up
      // again before it is deleted. No member may be read after Choose.
      if (windowMgr.WindowOf(WID_TEXTLISTWND)) windowMgr.DeleteWindow(WID_TEXTLISTWND);
      return 0;
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      if (RowCount() == 0) {
        m_curItem = -1;
      } else {
        m_curItem = message == UM_ARROW_UP ? std::max(m_curItem - 1, 0)
                                           : std::min(m_curItem + 1, RowCount() - 1);
      }
      UpdateScrollBars();
      Invalidate();
      return 0;
    case UM_LIST_SELECT:
      m_curItem = RowCount() == 0 ? -1 : int32_t(std::clamp<intptr_t>(a1, 0, RowCount() - 1));
      UpdateScrollBars();
      Invalidate();
      return 0;
    case UM_LIST_ADDITEM:
      // a1 carries a text pointer; AddItem takes null as an empty text.
      AddItem(reinterpret_cast<const char*>(a1));
      Invalidate();
      return 0;
    case UM_LIST_SETOWNER:
      m_ownerId = int32_t(a1);
      return 0;
    default:
      return UIListBox::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---------------------------------------------------------------------------------------------
// UIMessageTextList

UIMessageTextList::UIMessageTextList() {
  m_itemHeight = 18;
  g_skinMgr.GetChipColor(18, 2, &m_textBgR, &m_textBgG, &m_textBgB);
}

void UIMessageTextList::OnDraw() {
  ClearBackground(m_textBgR, m_textBgG, m_textBgB);
  // The colour in force at the first visible row: the last code of the rows above it.
  uint32_t color = m_textColor;
  // The rows above are not drawn but their codes are replayed in order, so the last one wins: a
  // code in row 2 still colours row 5 when the view starts there. Going on from p + 1 keeps the
  // search from finding the same code again.
  for (int row = 0; row < m_vertViewOffset && row < RowCount(); ++row) {
    const std::string& text = m_items[size_t(row)];
    const char* end = text.data() + text.size();
    for (const char* p = FindColorCode(text.data(), end); p < end; p = FindColorCode(p + 1, end))
      ParseColorCode(p, &color);
  }
  const int last = LastDrawnRow();
  for (int row = std::max(m_vertViewOffset, 0); row <= last; ++row) {
    const int y = (row - m_vertViewOffset) * m_itemHeight + 4;
    const char* text = m_items[size_t(row)].c_str();
    if (m_outline)
      TextOutWithOutline(3, y, text, 0, 0xFFFFFF, 0, 0, 12, 0);
    else
      TextOutWithColorCode(3, y, text, 0, &color, 0, 12);
  }
}

int UIMessageTextList::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  switch (message) {
    // Adds the wrapped text below the rows already there. Mode 138 is tested first and wins over
    // a4; otherwise a4 wraps to the list's width, and without it the mode itself is the wrapping
    // limit, with 0 meaning 35.
    case UM_SETMESSAGETEXT: {
      const char* text = reinterpret_cast<const char*>(a1);
      if (!text) return 0;
      const int mode = int(a2);
      std::vector<std::string> pieces;
      if (mode == 138) {
        WrapTextByWidth(text, &pieces, 38);
        // Holds for the whole list, so rows added earlier are outlined too at the next draw.
        m_outline = 1;
      } else if (a4) {
        WrapText(text, &pieces, m_w - 4);
      } else {
        WrapTextWithCodes(text, &pieces, mode == 0 ? 35 : mode, int(a3));
      }
      for (const std::string& piece : pieces) AddItem(piece.c_str());
      Invalidate();
      return 0;
    }
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      // Arrows move the view here, not a selection.
      if (m_isVertScrEnabled) ScrollRows(message == UM_ARROW_UP ? -1 : 1);
      return 0;
    default:
      return UIListBox::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---------------------------------------------------------------------------------------------
// UIServiceList

UIServiceList::~UIServiceList() { RemoveTip(); }

void UIServiceList::RemoveTip() {
  // The manager may have removed the tip itself (all windows cleared): only a listed tip is
  // queued for deletion.
  const auto& listed = windowMgr.GetWindows();
  // The pointer is only compared here, not followed, as the tip may already be destroyed.
  if (m_tip && std::find(listed.begin(), listed.end(), m_tip) != listed.end())
    windowMgr.PostDeleteWindow(m_tip);
  m_tip = nullptr;
}

void UIServiceList::OnMouseHover(int x, int y) {
  const int row = RowAt(x, y);
  // m_helpTexts runs parallel to the rows but may be shorter; a row without a text takes the old
  // tip away and shows none.
  if (row < 0 || size_t(row) >= m_helpTexts.size() || m_helpTexts[size_t(row)].empty()) {
    RemoveTip();
    return;
  }
  RemoveTip();
  int gx = 0, gy = 0;
  GetGlobalCoor(&gx, &gy);
  m_tip = new UITipTextBox;
  m_tip->Create(8, 8);
  m_tip->Move(gx + 80, gy + y - 6);
  // From here the window manager lists the tip, which is what RemoveTip checks before queuing it
  // for deletion.
  windowMgr.AddWindow(m_tip);
  m_tip->SetText(m_helpTexts[size_t(row)].c_str(), 40);
}
