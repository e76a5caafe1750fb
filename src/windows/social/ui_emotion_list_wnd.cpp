// The emotion list window.
#include "windows/social/ui_emotion_list_wnd.h"

#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_macro_wnd.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

// Shows a grid of animated emotion sprites and puts the text of a clicked one into the chat macro
// window if that is open, otherwise into the chat window's input line. One index ties a cell's
// sprite action, its text and its grid place together. Mouse moves and presses turn a point into
// that index through CellAt, and OnDraw turns it back into a place to mark the cell.
constexpr int kIdEmotionClose = 135;
constexpr int kIdEmotionCell = 217;
constexpr int kEmotionTitleMsg = 542;
constexpr size_t kEmotionTextLimit = 31;

// The message of cell i: 544-573, 772-783 and 945-951 in the order of the sprite's actions.
int32_t EmotionMsg(int i) {
  if (i < 30) return 544 + i;
  if (i < 42) return 772 + (i - 30);
  return 945 + (i - 42);
}

}  // namespace

UIEmotionListWnd::~UIEmotionListWnd() = default;

void UIEmotionListWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIEmotionListWnd::OnCreate(int w, int) {
  m_closeButton =
      social::MakeButton(this, kIdEmotionClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->Move(w - 14, 3);
  m_closeButton->SetToolTip("Alt+L");
  int x = kGridLeft, y = kGridTop;
  for (int i = 0; i < kCellCount; ++i) {
    auto* cell = new UISpriteButton;
    cell->SetSprName(Korean("이팩트\\emotion.spr"));
    cell->SetActName(Korean("이팩트\\emotion_index3.act"));
    cell->m_actionIndex = i;
    cell->m_frameIndex = 0;
    cell->Create(kCellSize, kCellSize);
    cell->Move(x, y);
    cell->SetId(kIdEmotionCell);
    AddChild(cell);
    m_cells[size_t(i)] = cell;
    // This wrap has to yield as many cells per row as Columns(), or the marked cell and the
    // inserted text would not match the sprite under the mouse.
    if (x + 87 < w) {
      x += kCellStep;
    } else {
      y += kCellStep;
      x = kGridLeft;
    }
    m_texts[size_t(i)] = std::string(GetMsgStr(EmotionMsg(i))).substr(0, kEmotionTextLimit);
  }
}

int UIEmotionListWnd::Columns() const { return (m_w - kGridLeft) / kCellStep; }

int UIEmotionListWnd::CellAt(int x, int y) const {
  // The grid formula alone: a point in a gap or a margin takes a neighbouring index (truncated
  // toward zero), and past the last column the next row's first.
  return Columns() * ((y - kGridTop) / kCellStep) + (x - kGridLeft) / kCellStep;
}

// Redraws only when the index changes. The index may lie outside the cells, so its users check the
// range first.
void UIEmotionListWnd::UpdateHover(int x, int y) {
  m_hoverIndex = CellAt(x, y);
  if (m_hoverIndex != m_lastHoverIndex) {
    Invalidate();
    m_lastHoverIndex = m_hoverIndex;
  }
}

void UIEmotionListWnd::OnMouseMove(int x, int y) {
  UIFrameWnd::OnMouseMove(x, y);
  UpdateHover(x, y);
}

void UIEmotionListWnd::OnLBtnDown(int x, int y) {
  // The top strip is left to the base class and never picks a cell.
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  // The index is taken from the press itself, so it does not depend on an earlier mouse move.
  UpdateHover(x, y);
  if (m_hoverIndex < 0 || m_hoverIndex >= kCellCount) return;
  const std::string& text = m_texts[size_t(m_hoverIndex)];
  if (auto* macros = dynamic_cast<UIChatMacroWnd*>(windowMgr.WindowOf(WID_CHATMACROWND))) {
    macros->InsertText(text.c_str(), -1);
    return;
  }
  auto* chat = dynamic_cast<UIChatWnd*>(windowMgr.WindowOf(WID_CHATWND));
  if (!chat || !chat->m_inputEdit) return;
  // SetText replaces what was typed in the input line; nothing is sent yet.
  chat->m_inputEdit->SetText(text.c_str());
  chat->m_inputEdit->Invalidate();
}

void UIEmotionListWnd::OnProcess() {
  // Only cells that are animating are redrawn.
  for (UISpriteButton* cell : m_cells)
    if (cell && cell->m_animate) cell->Invalidate();
}

void UIEmotionListWnd::OnDraw() {
  dlg::DrawPanelFrame(this, GetMsgStr(kEmotionTitleMsg));
  if (m_hoverIndex < 0 || m_hoverIndex >= kCellCount) return;
  const int columns = Columns();
  // The reverse of CellAt: with five columns, index 11 is column 1 of row 2.
  const int column = m_hoverIndex % columns, row = m_hoverIndex / columns;
  const int x = kCellStep * column + kGridLeft, y = kCellStep * row + kGridTop;
  DrawBox(x, y, kCellSize, kCellSize, dlg::Chip(14, 6));
  // Drawn over the first box and one pixel smaller on each side, so the first remains as a thin
  // border.
  DrawBox(x + 1, y + 1, kCellSize - 2, kCellSize - 2, dlg::Chip(2, 2));
}

int UIEmotionListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  if (message == UM_SETINFO) {
    // The record taken here is the one StoreWndInfo later writes the window's rectangle to.
    dlg::TakeWndInfo(this, &m_wndInfo, a1);
    return 0;
  }
  if (message == UM_COMMAND && a1 == kIdEmotionClose) {
    // This removes the window whose method is running, so it returns at once without touching its
    // members.
    windowMgr.DeleteWindow(WID_EMOTIONLISTWND);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
