// The one-value input windows.
#include "windows/misc/ui_input_wnds.h"

#include <cctype>
#include <climits>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "session/tables/word_filter.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"

namespace {

// Asks the player for one number or text and passes it on when OK is pressed. OnCreate builds the
// edit box and button, later messages supply the context such as an NPC id, a skill or a mode
// message, and the OK command reads the edit box. Most windows send the result to the current
// mode, while the away reply is stored in the session. Texts travel as raw pointers that are valid
// only during the call, so the sending comes before the window is closed.
constexpr int32_t kMsgInputNumberVietnam = 928;
constexpr int32_t kMsgFilteredWord = 14;
constexpr int32_t kMsgAutoReplyOn = 942;
constexpr int32_t kMsgAutoReplyPrompt = 944;
constexpr int32_t kMsgTalkieTitle = 435, kMsgTalkiePrompt = 436;
constexpr uint32_t kFilteredWordColour = 0x0000FF;
constexpr uint32_t kAutoReplyColour = 0x0064FFFF;

void ChatLine(const char* text, uint32_t colour) {
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text), colour, 0, 0);
}

}  // namespace

// Never fails: null, blank or non-numeric text gives 0, and "  -12ab" gives -12.
int32_t ParseInputNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // The sign is consumed whether it is plus or minus. A second sign stops the digit loop, so "+-5"
  // reads as 0.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Holding the value at 2147483648 keeps a long digit string from overflowing 64 bits, yet
    // still lets "-2147483648" reach INT32_MIN. Without the minus sign the same digits come out as
    // 2147483647.
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;  // clamped below
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

// ---- the skeleton ----

void UIInputWndBase::BuildEdit(int editW, int limit, const char* text, bool focus) {
  // Must run before anything that uses m_edit, which is null until then.
  m_edit = new UIEditCtrl;
  m_edit->Create(editW, 16);
  m_edit->Move(15, 22);
  m_edit->m_limit = limit;
  m_edit->SetTextColor(232, 232, 232);
  m_edit->SetText(text);
  AddChild(m_edit);
  if (focus) windowMgr.SetFocus(m_edit);
  // With the whole text selected, typing replaces the starting value.
  m_edit->SelectAll();
}

void UIInputWndBase::BuildOk(int w, int h) {
  // For a 182 x 46 window this puts OK at (127, 14).
  AddSkinButton(this, "btn_ok", ID_OK, w - 55, h - 32);
  m_defPushId = ID_OK;
}

void UIInputWndBase::OnDraw() {
  DrawSysBox(0, 0, 0, 0);
  if (!m_label.empty()) TextOutA(15, 6, m_label.c_str(), 0, 0, 12, 0x00000000);
}

// ---- 56: the NPC's number ----

void UINumberInputWnd::OnCreate(int w, int h) {
  // The width leaves room for OK: in a window 200 wide the edit box spans 15 to 138 and the button
  // starts at 145.
  BuildEdit(w - 77, 12, "0", true);
  BuildOk(w, h);
  const int32_t service = GetServiceType();
  m_label = service == SERVICE_BRAZIL    ? "Insira o Numero"
            : service == SERVICE_VIETNAM ? GetMsgStr(kMsgInputNumberVietnam)
                                         : "Input number ";
}

// Virtual so that the text window can reuse this class's SendMsg and NPC id and change only what
// OK does.
void UINumberInputWnd::OnOk() {
  const char* text = m_edit->GetText();
  // An empty box keeps the window open, but text without digits is sent as 0.
  if (!*text) return;
  g_modeMgr.SendMsgToCurMode(MM_INPUT_NUMBER, m_npcId, ParseInputNumber(text));
  // Deleting comes last, because the text and m_npcId belong to this window.
  windowMgr.DeleteWindow(WID_NUMBERINPUTWND);
}

int UINumberInputWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  if (message == UM_SETNAID) {
    // Has to arrive before OK is pressed; until then the id is -1 and would be sent as such.
    m_npcId = int32_t(a1);
    return 0;
  }
  if (message == UM_COMMAND) {
    if (a1 == ID_OK && m_edit) OnOk();
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- 100: the NPC's text ----

void UIStringInputWnd::OnCreate(int w, int h) {
  BuildEdit(w - 77, 70, "", true);
  BuildOk(w, h);
}

void UIStringInputWnd::OnOk() {
  // Copied into a local string, so the pointer sent below does not depend on the edit box.
  const std::string text = m_edit->GetText();
  if (text.empty()) return;
  // A filtered text turns the box red, prints a chat line and leaves the window open, so the
  // player can change the words and press OK again.
  if (!g_wordFilter.IsClean(text.c_str())) {
    m_edit->SetBackColor(255, 0, 0);
    ChatLine(GetMsgStr(kMsgFilteredWord), kFilteredWordColour);
    return;
  }
  g_modeMgr.SendMsgToCurMode(MM_INPUT_STRING, m_npcId, reinterpret_cast<intptr_t>(text.c_str()));
  windowMgr.DeleteWindow(WID_NUMBERINPUTWND100);
}

// ---- 55: a skill's text ----

void UISkillTextInputWnd::OnCreate(int w, int h) {
  BuildEdit(w - 77, 29, "", true);
  BuildOk(w, h);
}

int UISkillTextInputWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                 intptr_t a3, intptr_t a4) {
  if (message == UM_SET_SKILL) {
    m_skillId = int32_t(a1);
    const char* name = GetSkillDisplayName(m_skillId);
    // The skill's name serves as both the label and the starting text. A null name becomes an
    // empty string, since assigning null to std::string is undefined.
    m_label = name ? name : "";
    m_edit->SetText(m_label.c_str());
    windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
    Invalidate();
    return 0;
  }
  if (message == UM_COMMAND) {
    if (a1 != ID_OK) return 0;
    const std::string text = m_edit->GetText();
    // With no skill set or an empty text nothing is sent, but the window still closes below.
    if (m_skillId != -1 && !text.empty())
      g_modeMgr.SendMsgToCurMode(MM_SKILL_TEXT_INPUT, m_skillId,
                                 reinterpret_cast<intptr_t>(text.c_str()));
    windowMgr.DeleteWindow(55);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- the chat-ban minutes ----

void UIValueInputWnd::OnCreate(int w, int h) {
  BuildEdit(80, 6, "", true);
  BuildOk(w, h);
  // The label is a child control here, so m_label stays empty and UM_VALUE_LABEL can change the
  // text later.
  m_labelText = new UIStaticText;
  m_labelText->Create(w - 30, 15);
  m_labelText->Move(15, 6);
  AddChild(m_labelText);
}

// Draws only the frame, as the label control draws itself.
void UIValueInputWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

int UIValueInputWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  switch (message) {
    case UM_VALUE_LABEL:
      if (m_labelText) m_labelText->SetText(reinterpret_cast<const char*>(a1), 0);
      return 0;
    case UM_SET_MODE_MSG:
      m_modeMsg = int32_t(a1);
      return 0;
    case UM_SET_VALUE:
      m_edit->SetText(std::to_string(int32_t(a1)).c_str());
      return 0;
    case UM_COMMAND:
      // Only OK sends the value, but every command closes the window. An empty box is sent as 0.
      if (a1 == ID_OK)
        g_modeMgr.SendMsgToCurMode(m_modeMsg, ParseInputNumber(m_edit->GetText()), 0);
      // Closed by pointer because this window has no id to delete it by.
      windowMgr.PostDeleteWindow(this);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

UIValueInputWnd* OpenValueInputWnd(int32_t modeMsg, int32_t labelMsg) {
  auto* w = new UIValueInputWnd;
  w->Create(182, 46);
  // The position is based on a 640 x 480 screen: x keeps its offset from the centre while y
  // scales. At 1024 x 768 the window lands at (392, 320).
  w->Move(200 + (windowMgr.ScreenWidth() - 640) / 2, 200 * windowMgr.ScreenHeight() / 480);
  windowMgr.AddWindow(w);
  w->SendMsg(nullptr, UM_SET_MODE_MSG, modeMsg, 0, 0, 0);
  w->SendMsg(nullptr, UM_VALUE_LABEL, reinterpret_cast<intptr_t>(GetMsgStr(labelMsg)), 0, 0, 0);
  // Sent after Create because the handler writes to m_edit without checking it.
  w->SendMsg(nullptr, UM_SET_VALUE, 1, 0, 0, 0);
  return w;
}

// ---- 116: the away reply ----

void UIAutoReplyWnd::OnCreate(int w, int h) {
  // Starts with the reply saved last time. Focus is not requested here because OnDraw takes it.
  BuildEdit(w - 77, 100, g_session.m_autoReplyText.c_str(), false);
  BuildOk(w, h);
  m_label = GetMsgStr(kMsgAutoReplyPrompt);
}

void UIAutoReplyWnd::OnDraw() {
  // The edit takes the keyboard back whenever the window draws.
  if (m_edit && windowMgr.GetFocus() != m_edit) {
    // Runs only when the focus was elsewhere, so ordinary redraws do not reselect the text while
    // the player types.
    windowMgr.SetFocus(m_edit);
    m_edit->SelectAll();
  }
  UIInputWndBase::OnDraw();
}

int UIAutoReplyWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  if (message == UM_COMMAND) {
    if (a1 != ID_OK) return 0;
    // An empty reply is stored too, and the chat line appears either way.
    g_session.m_autoReplyText = m_edit->GetText();
    ChatLine(GetMsgStr(kMsgAutoReplyOn), kAutoReplyColour);
    // Moves the keyboard focus on before this window and its edit box are deleted.
    windowMgr.FocusFirstEdit();
    windowMgr.DeleteWindow(WID_OKWND116);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- 84: the recording trap's message ----

void UITalkieBoxWnd::OnCreate(int, int) {
  // Built by hand rather than with BuildEdit and BuildOk, because this window has a title bar, a
  // button bar and a second button at fixed places.
  m_edit = new UIEditCtrl;
  m_edit->Create(240, 16);
  m_edit->Move(22, 50);
  m_edit->m_limit = 78;
  m_edit->SetTextColor(242, 242, 242);
  AddChild(m_edit);
  windowMgr.SetFocus(m_edit);
  AddSkinButton(this, "btn_ok", ID_OK, 189, 96);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_OK;
}

void UITalkieBoxWnd::OnDraw() {
  // The panel under the title bar and the button bar.
  ClearDC(uictl::Rgb(239, 239, 239));
  dlg::DrawTitleBar(this, false);
  dlg::DrawButtonBar(this);
  // Each text twice, one pixel apart, as a shadow.
  TextOutA(9, 4, GetMsgStr(kMsgTalkieTitle), 0, 0, 12, uictl::Rgb(255, 255, 255));
  // The black text goes over the white copy, so the order of each pair matters.
  TextOutA(8, 3, GetMsgStr(kMsgTalkieTitle), 0, 0, 12, 0x00000000);
  TextOutA(23, 29, GetMsgStr(kMsgTalkiePrompt), 0, 0, 12, uictl::Rgb(255, 255, 255));
  TextOutA(22, 28, GetMsgStr(kMsgTalkiePrompt), 0, 0, 12, 0x00000000);
}

int UITalkieBoxWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  if (message == UM_SET_VALUES) {
    // The record is copied, so the sender's need not outlive the call. A null pointer leaves the
    // earlier values in place.
    if (const auto* record = reinterpret_cast<const GroundSkillRecord*>(a1)) m_record = *record;
    return 0;
  }
  if (message == UM_COMMAND) {
    // Other commands are swallowed and leave the window open.
    if (a1 != ID_OK && a1 != ID_CANCEL) return 0;
    if (a1 == ID_OK) {
      // Must outlive the SendMsgToCurMode call, since record.text points into this string. The
      // record itself is also local, so a receiver that needs either later has to copy it.
      const std::string text = m_edit->GetText();
      GroundSkillTextRecord record;
      record.skillId = m_record.skillId;
      record.x = m_record.x;
      record.y = m_record.y;
      record.level = m_record.level;
      record.text = text.c_str();
      g_modeMgr.SendMsgToCurMode(MM_USE_SKILL_ON_GROUND_TEXT, reinterpret_cast<intptr_t>(&record),
                                 0);
    }
    // Reached by both buttons: Cancel closes without sending, and OK closes even when the text was
    // empty.
    windowMgr.PostDeleteWindow(this);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
