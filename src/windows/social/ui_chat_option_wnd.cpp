// The chat option window.
#include "windows/social/ui_chat_option_wnd.h"

#include <algorithm>
#include <string>

#include "core/device_settings.h"
#include "engine/formats/bitmap_res.h"
#include "platform/settings.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_util.h"

namespace {

// Shows the chat options as check rows and flips them directly in windowMgr.m_chatOptions, so the
// window holds no copy of the values. OnCreate fills the labels and works out how many rows fit.
// Scroll messages arrive in SendMsg, which moves m_firstRow freely and leaves it to UpdateScroll
// to bring it back into range. OptionAt turns a mouse position into an option for clicks and
// hovering, and OnDraw paints from the same m_firstRow. SaveChatOption runs on the close command,
// before the window is deleted.
constexpr int kOptionLabels[UIChatOptionWnd::kOptionCount] = {
    1277, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1331};
constexpr int kMsgOptionTitle = 1289;
constexpr int kRowTop = 17, kRowHeight = 20;
constexpr int kIdOptionBase = 134, kIdOptionClose = 135;

}  // namespace

UIChatOptionWnd::~UIChatOptionWnd() = default;

void UIChatOptionWnd::OnCreate(int w, int h) {
  m_labels.clear();
  for (int id : kOptionLabels) m_labels.emplace_back(GetMsgStr(id));
  // The 38 pixels are the title bar (17) and the bottom bar (21). A row that fits only partly is
  // dropped: a height of 198 gives 160 / 20 = 8 rows.
  m_visibleRows = (h - 38) / kRowHeight;
  m_scrollBar = new UIScrollBar;
  m_scrollBar->Create(w - 15, 14, 1, h - 38);
  AddChild(m_scrollBar);
  social::MakeButton(this, kIdOptionBase, "sys_base", "_off.bmp", "_on.bmp", "_on.bmp")->Move(3, 3);
  UIBitmapButton* close =
      social::MakeButton(this, kIdOptionClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  close->Move(w - 14, 3);
  close->SetToolTip("ESC");
  // Comes last because it reads m_visibleRows and uses m_scrollBar.
  UpdateScroll();
}

void UIChatOptionWnd::SaveChatOption() {
  std::optional<plat::SettingsKey> key =
      plat::SettingsKey::Create(std::string(kRegistryBaseKey) + "\\ChatOption");
  if (!key) return;
  for (int i = 0; i < kOptionCount; ++i)
    key->SetDword(std::to_string(i), windowMgr.m_chatOptions[size_t(i)]);
}

// The highest first row is r: with 8 visible rows it is 14 - 8 = 6, which puts the empty last row
// at the bottom.
void UIChatOptionWnd::UpdateScroll() {
  const int r = kListRows - m_visibleRows;
  if (r > 0) {
    m_scrollBar->SetRange(r, m_visibleRows, kListRows);
    m_firstRow = std::clamp(m_firstRow, 0, r);
    m_scrollBar->SetPos(m_firstRow);
  } else {
    m_firstRow = 0;
    m_scrollBar->SetRange(0, m_visibleRows, kListRows);
  }
  m_scrollBar->Invalidate();
}

int UIChatOptionWnd::OptionAt(int, int y) const {
  if (y < kRowTop || y > kRowTop + kRowHeight * m_visibleRows - 1) return -1;
  // With m_firstRow 2, y = 60 gives 2 + 43 / 20 = 4. The empty row 13 has no option and becomes -1
  // below.
  const int option = m_firstRow + (y - kRowTop) / kRowHeight;
  return option < kOptionCount ? option : -1;
}

void UIChatOptionWnd::OnLBtnDown(int x, int y) {
  if (y < kRowTop) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int option = OptionAt(x, y);
  m_hoverRow = option;
  if (option < 0) return;
  uint8_t& value = windowMgr.m_chatOptions[size_t(option)];
  value = value ? 0 : 1;
  Invalidate();
}

void UIChatOptionWnd::OnLBtnDblClk(int x, int y) {
  if (y < kRowTop) UIFrameWnd::OnLBtnDown(x, y);
}

void UIChatOptionWnd::OnMouseHover(int x, int y) {
  const int option = OptionAt(x, y);
  if (option == m_hoverRow) return;
  m_hoverRow = option;
  Invalidate();
}

void UIChatOptionWnd::OnWheel(int delta) {
  if (kListRows - m_visibleRows <= 0) return;
  // One row stays in view when the list is short: 8 visible rows scroll by 3, but 3 visible rows
  // by 2.
  const int rows = std::min(m_visibleRows - 1, 3);
  SendMsg(this, UM_SCROLL_V, delta < 0 ? rows : -rows, 0, 0, 0);
}

// Scroll messages return the rows really moved after clamping: with 8 visible rows, a request for
// 3 more from row 5 stops at 6 and returns 1.
int UIChatOptionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  const int before = m_firstRow;
  switch (message) {
    case UM_COMMAND:
      if (a1 == kIdOptionClose) {
        SaveChatOption();
        windowMgr.DeleteWindow(WID_CHATOPTIONWND);
      }
      return 0;
    case UM_SCROLL_V:
      m_firstRow += int(a1);
      break;
    case UM_PAGE_UP:
      m_firstRow = m_firstRow - m_visibleRows + 1;
      break;
    case UM_PAGE_DOWN:
      m_firstRow = m_firstRow + m_visibleRows - 1;
      break;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  UpdateScroll();
  if (m_firstRow != before) Invalidate();
  return m_firstRow - before;
}

void UIChatOptionWnd::OnDraw() {
  ClearDC(social::ChipColor(2, 2));
  social::DrawPictureBar(this, 0, "titlebar_left.bmp", "titlebar_mid.bmp", "titlebar_right.bmp",
                         12);
  const CBitmapRes* left = uictl::SkinBitmap(social::BasicPic("itemwin_left.bmp"));
  const CBitmapRes* right = uictl::SkinBitmap(social::BasicPic("itemwin_right.bmp"));
  for (int y = 17; y < m_h - 21; y += 8) {
    if (left) DrawBitmap(0, y, left, false);
    if (right) DrawBitmap(m_w - right->m_width, y, right, false);
  }
  social::DrawPictureBar(this, m_h - 21, "btnbar_left.bmp", "btnbar_mid.bmp", "btnbar_right.bmp",
                         21);
  TextOutWithShadow(17, 2, GetMsgStr(kMsgOptionTitle), 0, 0xFFFFFF, 0, 0, 12);
  const CBitmapRes* on = uictl::SkinBitmap(social::BasicPic("grp_online.bmp"));
  const CBitmapRes* off = uictl::SkinBitmap(social::BasicPic("grp_offline.bmp"));
  for (int k = 0; k < m_visibleRows; ++k) {
    const int option = m_firstRow + k;
    // At m_firstRow 6 the eighth row would be option 13, past the end of m_labels.
    if (option >= kOptionCount) break;
    const int y = 22 + kRowHeight * k;
    if (option == m_hoverRow) {
      // The white box is one pixel smaller on each side, which leaves the first box as a border.
      DrawBox(25, y - 3, m_w - 40, 20, social::ChipColor(6, 6));
      DrawBox(26, y - 2, m_w - 42, 18, 0xFFFFFF);
    }
    if (const CBitmapRes* check = windowMgr.m_chatOptions[size_t(option)] ? on : off)
      DrawBitmap(27, y, check, false);
    TextOutA(50, y, m_labels[size_t(option)].c_str(), 0, 0, 12, 0);
  }
}
