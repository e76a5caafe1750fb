// The chat macro window.
#include "windows/social/ui_chat_macro_wnd.h"

#include <cstdio>
#include <string>
#include <vector>

#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/misc/dialog_frame.h"
#include "windows/social/social_util.h"

namespace {

// Shows the chat macros as a column of edit boxes, each labelled with its Alt key, and writes them
// back to the session. OnCreate fills the boxes from g_session.m_chatShortcuts; from then on the
// boxes hold the working copy, which InsertText can also change. SaveMacros hands the lines to the
// session, both on Enter and when the window's place is stored. The two buttons close the window
// and toggle the emotion list.
constexpr int kIdMacroClose = 135;
constexpr int kIdMacroView = 217;
constexpr int kMacroTitleMsg = 574;

}  // namespace

UIChatMacroWnd::~UIChatMacroWnd() = default;

void UIChatMacroWnd::StoreWndInfo() {
  dlg::StoreWndRect(this, m_wndInfo);
  // Saving here as well keeps edits that were never confirmed with Enter.
  SaveMacros();
}

void UIChatMacroWnd::OnCreate(int w, int h) {
  const std::vector<std::string>& macros = g_session.m_chatShortcuts;
  for (int i = 0; i < kLineCount; ++i) {
    auto* line = new UIEditCtrlEx;
    line->Create(302, 16);
    line->Move(53, 20 + 21 * i);
    line->m_limit = kLineLimit;
    line->SetTextColor(232, 232, 232);
    // Boxes beyond the saved list start empty, so a short or empty list needs no padding.
    line->SetText(size_t(i) < macros.size() ? macros[size_t(i)].c_str() : "");
    AddChild(line);
    m_lines[size_t(i)] = line;

    auto* label = new UIStaticText;
    label->Create(40, 16);
    label->Move(5, 23 + 21 * i);
    char text[16];
    // The remainder puts the digit 0 on the tenth line: index 0 gives Alt + 1, index 9 gives Alt +
    // 0.
    std::snprintf(text, sizeof text, "Alt + %d", (i + 1) % 10);
    label->SetText(text, 0);
    AddChild(label);
    m_labels[size_t(i)] = label;
  }
  m_closeButton =
      social::MakeButton(this, kIdMacroClose, "sys_close", "_off.bmp", "_on.bmp", "_on.bmp");
  m_closeButton->Move(w - 14, 3);
  m_closeButton->SetToolTip("Alt+M");

  m_viewButton = new UIBitmapButton;
  const char* const kViewPictures[3] = {"btn_view.bmp", "btn_view_a.bmp", "btn_view_b.bmp"};
  for (int k = 0; k < 3; ++k) m_viewButton->SetBitmapName(uictl::UIName(kViewPictures[k]).c_str(), k);
  m_viewButton->Create(m_viewButton->m_bitmapMaxWidth > 0 ? m_viewButton->m_bitmapMaxWidth : 40,
                       m_viewButton->m_bitmapMaxHeight > 0 ? m_viewButton->m_bitmapMaxHeight : 20);
  m_viewButton->Move(w - 50, h - 25);
  m_viewButton->SetId(kIdMacroView);
  AddChild(m_viewButton);

  // The caret goes to the end of the first line before it takes the focus, which hands the
  // caret to the language object.
  m_lines[0]->SetCaretPos(255);
  windowMgr.SetFocus(m_lines[0]);
}

void UIChatMacroWnd::OnDraw() {
  dlg::DrawTitleBar(this, false);
  TextOutA(5, 2, GetMsgStr(kMacroTitleMsg), 0, 0, 12, 0);
  DrawBox(0, 17, m_w, m_h - 17, dlg::Chip(14, 6));
  DrawBox(1, 17, m_w - 2, m_h - 17, dlg::Chip(2, 2));
  dlg::DrawButtonBar(this);
}

void UIChatMacroWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIChatMacroWnd::InsertText(const char* text, int index) {
  UIEditCtrlEx* line = nullptr;
  // -1 means the box that has the focus. With no box focused, or with another index out of range,
  // line stays null and nothing changes.
  if (index == -1) {
    for (UIEditCtrlEx* l : m_lines)
      if (l && windowMgr.GetFocus() == l) line = l;
  } else if (index >= 0 && index < kLineCount) {
    line = m_lines[size_t(index)];
  }
  if (!line) return;
  // Replaces the whole line, whatever the caret position; null empties it.
  line->SetText(text ? text : "");
  line->Invalidate();
}

void UIChatMacroWnd::SaveMacros() {
  std::vector<std::string> lines;
  // A missing box still adds an empty string, so each text keeps the position that matches its Alt
  // digit.
  for (UIEditCtrlEx* line : m_lines) lines.emplace_back(line ? line->GetText() : "");
  g_session.SaveChatShortcuts(lines);
}

int UIChatMacroWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  if (message == UM_ENTER) {
    SaveMacros();
    return 0;
  }
  if (message == UM_SETINFO) {
    dlg::TakeWndInfo(this, &m_wndInfo, a1);
    return 0;
  }
  if (message == UM_COMMAND && a1 == kIdMacroClose) {
    windowMgr.DeleteWindow(WID_CHATMACROWND);
    return 0;
  }
  if (message == UM_COMMAND && a1 == kIdMacroView) {
    // DeleteWindow returns false when the list is not open, and only then is it made.
    if (!windowMgr.DeleteWindow(WID_EMOTIONLISTWND)) windowMgr.MakeWindow(WID_EMOTIONLISTWND);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
