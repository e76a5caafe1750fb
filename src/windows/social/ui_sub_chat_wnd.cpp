// The secondary chat windows and their switch window.
#include "windows/social/ui_sub_chat_wnd.h"

#include <algorithm>

#include "engine/draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/chat_text_rules.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

// Keeps the lines of a detached chat log, wraps them to the window's width and shows them, and
// lets two switches turn the windows on and off. A line arrives by message, is stored with its
// colour, name and wrapped pieces, and goes to the list control; a new width wraps all stored
// lines again. The window manager must send the placement record after creation, as the window
// learns its kind there. The on and off flags live in the window manager, where the switch window
// flips and applies them.
constexpr uint32_t kSubWhite = 0xFFFFFF;
constexpr uint32_t kSubGrey = 0x8E8E8E;
constexpr uint32_t kSubBoxColor = 0x66000000u;
constexpr int kSubMaxW = 512, kSubMaxH = 384;
constexpr int kSubMinW = 280, kSubMinH = 74;
constexpr int kToggleApply = 205;
constexpr int kToggleMoveTo = 131;

}  // namespace

UISubChatWnd::UISubChatWnd() {
  m_lineTexts.reserve(kKeptLines);
  m_lineColors.reserve(kKeptLines);
  m_lineNames.reserve(kKeptLines);
  m_transBox.color = kSubBoxColor;
}

UISubChatWnd::~UISubChatWnd() = default;

void UISubChatWnd::OnCreate(int w, int h) {
  m_tabWidth = ChatTabWidth();
  m_stickButton =
      social::MakeButton(this, ID_CHAT_STICK_ON, "stickon", "_a.bmp", "_b.bmp", "_b.bmp");
  m_stickButton->Move(m_tabWidth + 1, 4);
  m_battleOptionButton = social::MakeButton(this, ID_CHAT_BATTLE_OPTION, "battle_option", "_a.bmp",
                                            "_b.bmp", "_b.bmp");
  m_battleOptionButton->Move(m_tabWidth + 15, 5);
  m_miniButton = social::MakeButton(this, ID_CHAT_MINI, "wnd_mini", "_a.bmp", "_b.bmp", "_b.bmp");
  m_log = new UIChatLogList;
  // The log leaves 20 rows above and 15 below: in a window 95 high it is 60 high.
  m_log->Create(5, 20, w - 8, h - 35, 1);
  AddChild(m_log);
  m_resizeGrip = social::MakeCornerGrip(this, 14);
  m_miniButton->Move(m_tabWidth + 1, 5);
  PlaceBox();
}

// The box is in screen coordinates, so it must be set again after each move or resize; Move and
// Resize both end with this call. It covers the part below the title strip.
void UISubChatWnd::PlaceBox() {
  int sx = 0, sy = 0;
  GetGlobalCoor(&sx, &sy);
  m_transBox.x = sx;
  m_transBox.y = sy + m_titleHeight;
  m_transBox.w = m_w;
  m_transBox.h = m_h - m_titleHeight;
}

void UISubChatWnd::ResetRecord() {
  if (!m_wndInfo) return;
  const int sh = windowMgr.ScreenHeight();
  // The two windows stand side by side: the normal one at x 0, the battle one at x 300. On a
  // screen 768 high y is 649, which leaves 24 pixels free below the window.
  m_wndInfo->SetDefault(m_subKind == 0 ? 0 : 300, sh - 119, 300, 95);
}

void UISubChatWnd::Resize(int w, int h) {
  const bool widthChanged = w != m_w;
  UIWindow::Resize(w, h);
  if (!m_log) return;
  m_log->Resize(w - 8, h - 35);
  m_resizeGrip->Move(w - 15, h - 15);
  m_miniButton->Move(m_subKind == 1 ? m_tabWidth + 26 : m_tabWidth + 1, 5);
  // The log already has its new width here, which RebuildLog needs to measure the lines. At an
  // unchanged width the rebuild is left to the caller.
  if (widthChanged) RebuildLog();
  PlaceBox();
}

void UISubChatWnd::Move(int x, int y) {
  UIFrameWnd::Move(x, y);
  PlaceBox();
}

void UISubChatWnd::StoreWndInfo() {
  if (m_wndInfo) *m_wndInfo = WndInfo{m_x, m_y, m_w, m_h};
}

void UISubChatWnd::RebuildLog() {
  m_log->ClearItems();
  // Kept lines keep their pieces while the width stays: only a new width measures them again.
  if (m_piecesWidth != m_log->m_w) {
    m_piecesWidth = m_log->m_w;
    // Needs one m_linePieces entry for each kept text, so the line vectors must grow and shrink
    // together.
    for (size_t i = 0; i < m_lineTexts.size(); ++i) m_linePieces[i] = WrapForLog(m_lineTexts[i]);
  }
  for (size_t i = 0; i < m_lineTexts.size(); ++i)
    for (const std::string& piece : m_linePieces[i])
      m_log->AddLine(piece.c_str(), m_lineColors[i], m_lineNames[i].c_str());
}

std::vector<std::string> UISubChatWnd::WrapForLog(const std::string& text) {
  std::vector<std::string> pieces;
  m_log->WrapText(text.c_str(), &pieces, m_log->m_w - 16);
  return pieces;
}

void UISubChatWnd::AddLine(const char* text, uint32_t color, const char* name) {
  if (!text) return;
  if (m_lineTexts.size() >= kKeptLines) {
    // At 240 lines the oldest 120 go at once, so this rebuild runs once per 120 new lines and not
    // for each one.
    const auto drop = std::ptrdiff_t(m_lineTexts.size() - kKeptLines / 2);
    m_lineTexts.erase(m_lineTexts.begin(), m_lineTexts.begin() + drop);
    m_lineColors.erase(m_lineColors.begin(), m_lineColors.begin() + drop);
    m_lineNames.erase(m_lineNames.begin(), m_lineNames.begin() + drop);
    m_linePieces.erase(m_linePieces.begin(), m_linePieces.begin() + drop);
    RebuildLog();
  }
  const std::string kept =
      name ? social::CutOnCharBoundary(name, social::kChatNameBytes, 0) : std::string();
  // Wraps the older lines for a changed log width before the new one is added, so m_piecesWidth
  // holds for every entry.
  if (m_piecesWidth != m_log->m_w) RebuildLog();
  m_lineTexts.emplace_back(text);
  m_lineColors.push_back(color);
  m_lineNames.push_back(kept);
  m_linePieces.push_back(WrapForLog(m_lineTexts.back()));
  for (const std::string& piece : m_linePieces.back())
    m_log->AddLine(piece.c_str(), color, kept.c_str());
}

int UISubChatWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  switch (message) {
    case UM_KEY_PAGEUP:
    case UM_KEY_PAGEDOWN:
      social::PageLog(this, m_log, message);
      return 0;
    case UM_COMMAND:
      switch (a1) {
        case ID_CHAT_BATTLE_OPTION:
          social::ToggleChatOptionWindow();
          return 0;
        case ID_CHAT_MINI:
          // Hides first, then lets the switch window flip the switch of this kind, so the shared
          // flag agrees with what is shown.
          SetShow(0);
          if (UIWindow* toggle = windowMgr.WindowOf(WID_SUBCHATTOGGLEWND))
            toggle->SendMsg(this, UM_COMMAND, ID_CHAT_MINI, m_subKind, 0, 0);
          return 0;
        case ID_CHAT_NAME_LINE:
          if (const char* name = reinterpret_cast<const char*>(a2); name && *name)
            windowMgr.AddWhisperName(name);
          return 0;
        case ID_CHAT_STICK_ON:
          if (UIWindow* chat = windowMgr.WindowOf(WID_CHATWND))
            chat->SendMsg(this, UM_COMMAND, ID_CHAT_STICK_ON, 0, 0, 0);
          return 0;
        default:
          return 0;
      }
    case UM_RESIZE: {
      if (a1 != UIPanel::kBottomRight) return 0;
      const int w = social::SnapToSteps(int(a2), kSubMinW, kSubMaxW);
      const int h = social::SnapToSteps(int(a3), kSubMinH, kSubMaxH);
      if (w == m_w && h == m_h) return 0;
      const bool widthChanged = w != m_w;
      Resize(w, h);
      // Resize rebuilds the log by itself when the width changes; this covers a change of height
      // alone, so the log is refilled once either way.
      if (!widthChanged) RebuildLog();
      windowMgr.UpdateSnapRect(this);
      return 0;
    }
    case UM_SETINFO: {
      m_wndInfo = reinterpret_cast<WndInfo*>(a1);
      if (!m_wndInfo) return 0;
      // The window manager gives the kind as the id right after creation.
      m_subKind = m_id == 1 ? 1 : 0;
      const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
      const WndInfo& r = *m_wndInfo;
      // The record is used only if the window lies wholly on the screen: with a screen 1024 wide
      // and a window of 300, x may be 0 to 724.
      if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x > sw - r.w || r.y > sh - r.h)
        ResetRecord();
      Move(m_wndInfo->x, m_wndInfo->y);
      // Needed even at the same size: it moves the mini button to the place for the kind, which
      // was not known in OnCreate.
      Resize(m_wndInfo->w, m_wndInfo->h);
      if (m_subKind == 0) {
        // Only the battle window offers the stick and option buttons.
        m_stickButton->Move(-100, -100);
        m_battleOptionButton->Move(-100, -100);
      }
      return 0;
    }
    case UM_CHAT_LINE:
      AddLine(reinterpret_cast<const char*>(a1), uint32_t(a2), reinterpret_cast<const char*>(a3));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UISubChatWnd::ClearTransArea() {
  if (m_h > m_titleHeight) ClearDCRect(uictl::kKeyColor, m_log->m_x, m_log->m_y, m_w - 3, m_h - 15);
}

void UISubChatWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  ClearTransArea();
  const char* label = GetMsgStr(m_subKind == 0 ? 1291 : 1292);
  // The dark copy, one pixel lower and to the right, gives the white label a shadow.
  TextOutA(5, 4, label, 0, 0, 12, 0);
  TextOutA(4, 3, label, 0, 0, 12, kSubWhite);
  const int tw = m_tabWidth;
  DrawBox(0, 0, tw, 1, kSubWhite);
  DrawBox(0, 0, 1, m_h, kSubWhite);
  DrawBox(tw, m_titleHeight, m_w - tw, 1, kSubWhite);
  DrawBox(tw - 1, 0, 1, m_titleHeight, kSubGrey);
  DrawBox(m_w - 1, m_titleHeight, 1, m_h - m_titleHeight, kSubGrey);
  DrawBox(0, m_h - 1, m_w, 1, kSubGrey);
}

bool UISubChatWnd::HasTransBoxes(TransBoxInfo* box) {
  if (box) *box = m_transBox;
  return true;
}

void UISubChatWnd::DrawTransBoxes() {
  int x = 0, y = 0;
  GetGlobalCoor(&x, &y);
  DrawSolidRect(x + 1, y + 1, m_tabWidth - 2, 16, kSubBoxColor);
  const TransBoxInfo& b = m_transBox;
  // One pixel is left on each side for the border lines that OnDraw paints.
  DrawSolidRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, b.color);
}

// ---- the switch window ----

UISubChatToggleWnd::~UISubChatToggleWnd() = default;

void UISubChatToggleWnd::OnCreate(int, int) {
  Resize(m_buttonCount * m_buttonWidth, m_buttonHeight);
}

void UISubChatToggleWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  const bool st = windowMgr.ONSTSUBCHAT != 0, bt = windowMgr.ONBTSUBCHAT != 0;
  if (const CBitmapRes* b = uictl::SkinBitmap(social::BasicPic(st ? "st_a.tga" : "st_b.tga")))
    DrawBitmap(0, 0, b, false);
  if (const CBitmapRes* b = uictl::SkinBitmap(social::BasicPic(bt ? "bt_a.tga" : "bt_b.tga")))
    DrawBitmap(m_buttonWidth, 0, b, false);
}

void UISubChatToggleWnd::OnLBtnDown(int x, int) {
  // With the default width, x 1 to 32 is the first switch and 33 onwards the second.
  if (x >= 1 && x <= m_buttonWidth)
    windowMgr.ONSTSUBCHAT = windowMgr.ONSTSUBCHAT ? 0 : 1;
  else
    windowMgr.ONBTSUBCHAT = windowMgr.ONBTSUBCHAT ? 0 : 1;
  SendMsg(this, UM_COMMAND, kToggleApply, 0, 0, 0);
  Invalidate();
}

void UISubChatToggleWnd::ApplySwitches() {
  // Applying while this window is hidden hides both chat windows, yet the flags keep the player's
  // choice for the next time.
  if (UIWindow* st = windowMgr.WindowOf(WID_SUBCHATWND_ST))
    st->SetShow(windowMgr.ONSTSUBCHAT && m_show ? 1 : 0);
  if (UIWindow* bt = windowMgr.WindowOf(WID_SUBCHATWND_BT))
    bt->SetShow(windowMgr.ONBTSUBCHAT && m_show ? 1 : 0);
}

int UISubChatToggleWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  switch (a1) {
    case kToggleMoveTo:
      m_x = int(a2);
      // a3 is the bottom edge: 600 gives y 568 at a height of 32.
      m_y = int(a3) - m_h;
      return 0;
    case ID_CHAT_MINI:
      // a2 is the kind of the chat window and becomes a click inside its switch: kind 0 gives x 1,
      // kind 1 gives x 33.
      OnLBtnDown(int(a2) * m_buttonWidth + 1, 0);
      return 0;
    case kToggleApply:
      ApplySwitches();
      return 0;
    default:
      return 0;
  }
}
