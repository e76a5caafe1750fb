// The login states' boxes.
#include "windows/misc/ui_login_boxes.h"

#include "core/mode.h"
#include "core/mode_manager.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int32_t kBoxConnectTimeout = 10021;  // the login mode's MM_CONNECT_TIMEOUT

int SendToCurrentMode(int32_t message, intptr_t a1, intptr_t a2) {
  Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a1, a2, 0) : 0;
}

UIBitmapButton* MakeBoxButton(UIWindow* parent, int id, const std::string& base) {
  auto* b = new UIBitmapButton;
  b->SetBitmapName(uictl::UIName((base + ".bmp").c_str()).c_str(), 0);
  b->SetBitmapName(uictl::UIName((base + "_a.bmp").c_str()).c_str(), 1);
  b->SetBitmapName(uictl::UIName((base + "_b.bmp").c_str()).c_str(), 2);
  b->Create(b->m_bitmapMaxWidth > 0 ? b->m_bitmapMaxWidth : 40,
            b->m_bitmapMaxHeight > 0 ? b->m_bitmapMaxHeight : 20);
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

uint32_t TextColor() {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(2, 2, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

void DrawLines(UIWindow* w, const std::vector<std::string>& lines, int x, int y) {
  for (size_t i = 0; i < lines.size(); ++i)
    w->TextOutA(x, y + static_cast<int>(i) * 14, lines[i].c_str(), 0, 0, 12, 0);
}

}  // namespace

std::vector<std::string> WrapBoxText(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width < 1) width = 1;
  size_t start = 0;
  while (start < text.size()) {
    const char* base = text.c_str();
    const char* p = base + start;
    const char* lastBlank = nullptr;
    const char* end = p;
    while (*end && *end != '\n' && end - p < width) {
      const char* next = CharNextInCodePage(end, 0);
      if (next - p > width) break;
      if (*end == ' ') lastBlank = end;
      end = next;
    }
    if (*end && *end != '\n' && lastBlank && lastBlank > p) end = lastBlank + 1;
    lines.emplace_back(p, static_cast<size_t>(end - p));
    start = static_cast<size_t>(end - base) + (*end == '\n' ? 1 : 0);
  }
  return lines;
}

// ---- wait box ----

void UIWaitWnd::OnCreate(int w, int h) {
  (void)h;
  m_cancelButton = MakeBoxButton(this, ID_CANCEL, "btn_cancel");
  m_cancelButton->Move((w - m_cancelButton->m_w) / 2, 50);
  SetText(GetMsgStr(121));
}

void UIWaitWnd::SetText(const char* text) {
  m_lines = WrapBoxText(text ? text : "", 38);
  Invalidate();
}

void UIWaitWnd::OnDraw() {
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("win_msgbox.bmp")), false);
  for (size_t i = 0; i < m_lines.size(); ++i)
    TextOutA(10, 22 + static_cast<int>(i) * 14, m_lines[i].c_str(), 0, 0, 12, TextColor());
}

int UIWaitWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                       intptr_t a4) {
  if (message == UM_COMMAND && a1 == ID_CANCEL) {
    SendToCurrentMode(kBoxConnectTimeout, 0, 0);
    return 0;
  }
  if (message == UM_BOX_SHOW_CANCEL && m_cancelButton) {
    m_cancelButton->Move((m_w - m_cancelButton->m_w) / 2, m_h - m_cancelButton->m_h - 5);
    Invalidate();
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- text window ----

void UISayDialogWnd::OnDraw() {
  ClearDC(0x00FFFFFF);
  DrawBoxFrame(0, 0, m_w, m_h, 0x00808080);
  DrawLines(this, m_lines, 10, 10);
}

int UISayDialogWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_BOX_LONG_TEXT:
      m_lines = WrapBoxText(a1 ? reinterpret_cast<const char*>(a1) : "", static_cast<int>(a3));
      Invalidate();
      return 0;
    case UM_BOX_ANSWER_MESSAGE: m_answerMessage = static_cast<int32_t>(a1); return 0;
    case UM_BOX_ADD_BUTTON: {
      UIBitmapButton* b = MakeBoxButton(this, static_cast<int>(a1),
                                        a2 ? reinterpret_cast<const char*>(a2) : "btn_ok");
      // Buttons line up from the right edge of the bottom row, in the order they are given.
      b->Move(m_w - 10 - (m_buttonCount + 1) * (b->m_w + 5), m_h - b->m_h - 8);
      ++m_buttonCount;
      return 0;
    }
    case UM_COMMAND:
      SendToCurrentMode(m_answerMessage, 0, a1);
      windowMgr.PostDeleteWindow(this);
      return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- OK box of the warning ----

void UILoginOkCancelWnd::OnCreate(int w, int h) {
  UIBitmapButton* ok = MakeBoxButton(this, ID_OK, "btn_ok");
  ok->Move(w - ok->m_w - 8, h - ok->m_h - 6);
  m_defPushId = ID_OK;
}

void UILoginOkCancelWnd::OnDraw() {
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("win_msgbox.bmp")), false);
}

int UILoginOkCancelWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_BOX_ANSWER_MESSAGE: m_answerMessage = static_cast<int32_t>(a1); return 0;
    case UM_ENTER: a1 = ID_OK; [[fallthrough]];
    case UM_COMMAND:
      SendToCurrentMode(m_answerMessage, 0, a1);
      windowMgr.PostDeleteWindow(this);
      return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
