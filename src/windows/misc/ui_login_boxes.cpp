// The login states' boxes.
#include "windows/misc/ui_login_boxes.h"

#include "core/mode.h"
#include "core/mode_manager.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int32_t kBoxConnectTimeout = 10021;  // the login mode's MM_CONNECT_TIMEOUT
constexpr int32_t kBoxQuit = 2;                 // MM_QUIT
constexpr int32_t kMsgPleaseWait = 121, kMsgDoYouAgree = 0;
constexpr int kBoxTextBytes = 38;

int SendToCurrentMode(int32_t message, intptr_t a1, intptr_t a2) {
  Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a1, a2, 0) : 0;
}

uint32_t TextColor() {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(2, 2, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

// The text list of the message-box windows: (10, 22), (w - 20) x (h - 55), text colour chip (2, 2).
UIMessageTextList* AddBoxTextList(UIWindow* parent, int w, int h) {
  auto* list = new UIMessageTextList;
  list->Create(10, 22, w - 20, h - 55, 1);  // see-through over the box picture
  list->m_textColor = TextColor();
  parent->AddChild(list);
  return list;
}

void SetBoxText(UIMessageTextList* list, const char* text) {
  if (!list) return;
  list->ClearItems();
  list->SendMsg(nullptr, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text ? text : ""),
                kBoxTextBytes, 0, 0);
}

void DrawMsgBoxPicture(UIWindow* w) {
  if (const CBitmapRes* b = uictl::SkinBitmap(uictl::UIName("win_msgbox.bmp")))
    w->DrawBitmap(0, 0, b, false);
  else
    w->ClearDC(0x00F0F0F0);
}

const std::vector<std::string> kNoBoxLines;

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
  m_cancelButton = AddSkinButton(this, "btn_cancel", ID_CANCEL, 0, 50);
  m_cancelButton->SetToolTip("");
  m_cancelButton->Move((w - m_cancelButton->m_w) / 2, 50);
  m_textList = AddBoxTextList(this, w, h);
  SetText(GetMsgStr(kMsgPleaseWait));
}

void UIWaitWnd::SetText(const char* text) {
  SetBoxText(m_textList, text);
  Invalidate();
}

const std::vector<std::string>& UIWaitWnd::Lines() const {
  return m_textList ? m_textList->m_items : kNoBoxLines;
}

void UIWaitWnd::OnDraw() { DrawMsgBoxPicture(this); }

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
      UIBitmapButton* b = AddSkinButton(this, a2 ? reinterpret_cast<const char*>(a2) : "btn_ok",
                                        static_cast<int>(a1), 0, 0);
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

// ---- the agreement question of the warning ----

void UILoginOkCancelWnd::OnCreate(int w, int h) {
  AddSkinButton(this, "btn_ok", ID_OK, 189, 96);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_OK;
  m_textList = AddBoxTextList(this, w, h);
  SetBoxText(m_textList, GetMsgStr(kMsgDoYouAgree));
}

void UILoginOkCancelWnd::OnDraw() { DrawMsgBoxPicture(this); }

int UILoginOkCancelWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_BOX_ANSWER_MESSAGE: m_answerMessage = static_cast<int32_t>(a1); return 0;
    case UM_COMMAND:
      if (a1 == ID_OK) SendToCurrentMode(m_answerMessage, 0, 0);
      if (a1 == ID_CANCEL) SendToCurrentMode(kBoxQuit, 0, 0);
      return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
