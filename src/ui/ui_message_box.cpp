// The modal boxes: layout, buttons, the countdown and the answers they write into the manager.
#include "ui/ui_message_box.h"

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kBoxWidth = 280, kBoxHeight = 120;
// SetMsgBoxText takes this as the line length in bytes, so a line holds fewer characters when the
// text is double-byte.
constexpr int kBoxLineBytes = 38;
// A button whose pictures are missing keeps a clickable size.
constexpr int kFallbackButtonW = 42, kFallbackButtonH = 20;
constexpr int kDeleteBoxPromptKorea = 302, kDeleteBoxPromptOther = 299;

// Seconds left rounded up.
int32_t CeilSeconds(uint32_t ms) { return int32_t(ms / 1000 + (ms % 1000 ? 1 : 0)); }

// A box button; without the skin's pictures it draws a plain framed button so it can be seen.
class BoxButton : public UIBitmapButton {
 public:
  void OnDraw() override {
    if (!m_normalBitmapName.empty()) {
      UIBitmapButton::OnDraw();
      return;
    }
    ClearDC(m_state == 2 ? 0x00A0A0A0 : 0x00D8D8D8);
    DrawBoxFrame(0, 0, m_w, m_h, 0x00606060);
  }
};

// MsgBoxLines returns a reference, so its answer for a missing list has to be an object that
// outlives the call.
const std::vector<std::string> kNoLines;

}  // namespace

void DrawMsgBoxPicture(UIWindow* w) {
  if (const CBitmapRes* b = uictl::SkinBitmap(uictl::UIName("win_msgbox.bmp"))) {
    w->DrawBitmap(0, 0, b, false);
    return;
  }
  // Without the skin picture: a plain panel, so the box stays readable.
  w->ClearDC(0x00F0F0F0);
  w->DrawBoxFrame(0, 0, w->m_w, w->m_h, 0x00808080);
}

UIMessageTextList* AddMsgBoxTextList(UIWindow* parent, int w, int h) {
  auto* list = new UIMessageTextList;
  list->Create(10, 22, w, h, 1);  // see-through: the text stands on the box picture
  list->m_textColor = g_skinMgr.GetChipColorRef(2, 2);
  parent->AddChild(list);
  return list;
}

const std::vector<std::string>& MsgBoxLines(const UIMessageTextList* list) {
  return list ? list->m_items : kNoLines;
}

void SetMsgBoxText(UIMessageTextList* list, const char* text, int lineLength) {
  if (!list) return;
  list->ClearItems();
  list->SendMsg(nullptr, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text ? text : ""),
                lineLength, 0, 0);
}

// The number goes in by text replacement, not through a printf call, so any other percent sign in
// the text stays literal: "50% done, %d s" with 7 gives "50% done, 7 s". A text without "%d" comes
// back unchanged apart from the cut.
std::string FormatCountdownText(const std::string& format, int32_t seconds, size_t maxBytes) {
  std::string out = format;
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(seconds));
  return out.size() <= maxBytes ? out : CutOnCharBoundary(out, maxBytes, g_codePage);
}

// The pictures are set before Create because the button's size is read from their largest width
// and height; a zero there means nothing was loaded, and 42 x 20 is used instead.
UIBitmapButton* AddSkinButton(UIWindow* parent, const char* base, int id, int x, int y) {
  auto* button = new BoxButton;
  const std::string name = uictl::UIName(base);
  button->SetBitmapName((name + ".bmp").c_str(), 0);
  button->SetBitmapName((name + "_a.bmp").c_str(), 1);
  button->SetBitmapName((name + "_b.bmp").c_str(), 2);
  const int w = button->m_bitmapMaxWidth ? button->m_bitmapMaxWidth : kFallbackButtonW;
  const int h = button->m_bitmapMaxHeight ? button->m_bitmapMaxHeight : kFallbackButtonH;
  button->Create(w, h);
  button->Move(x, y);
  button->SetId(id);
  parent->AddChild(button);
  return button;
}

bool AnswerModal(UIFrameWnd* box, int message, intptr_t a1) {
  if (message == UM_COMMAND) {
    GetWindowMgr().m_modalResult = int32_t(a1);
    return true;
  }
  if (message == UM_ENTER) {
    // Enter goes back through the box's own virtual SendMsg as a command instead of writing the
    // answer here, so an override sees it exactly like a button press. UIDeleteCharInputBox
    // depends on this to hand over its text.
    box->SendMsg(box, UM_COMMAND, box->m_defPushId, 0, 0, 0);
    return true;
  }
  return false;
}

// ---- UIOkCancelBox ----

void UIOkCancelBox::InitTimer(const char* text, uint32_t timeoutMs, int listH) {
  m_formatText = text ? text : "";
  m_startTime = plat::TimeMs();
  m_endTime = m_startTime + timeoutMs;
  // Rounded up, so a time-out of 2500 ms starts at 3 and the last part of a second still shows 1.
  m_secondsLeft = CeilSeconds(m_endTime - m_startTime);
  // A zero time-out means no timer: the text is then shown as it stands, with a "%d" in it left
  // alone, and OnProcess never counts down.
  m_timed = timeoutMs != 0 ? 1 : 0;
  m_shownText = m_timed ? FormatCountdownText(m_formatText, m_secondsLeft) : m_formatText;
  Create(kBoxWidth, kBoxHeight);
  UIWindowMgr& mgr = GetWindowMgr();
  Move(MessageBoxX(mgr.ScreenWidth()), MessageBoxY(mgr.ScreenHeight()));
  m_textList = AddMsgBoxTextList(this, kBoxWidth - 20, listH);
  // Needs the list created just above; SetMsgBoxText ignores a null list, and the text would be
  // lost.
  SetShownText(m_shownText);
}

void UIOkCancelBox::Init(const char* text, int kind, int enterFirst, uint32_t timeoutMs) {
  InitTimer(text, timeoutMs, 65);
  // The default for a box without buttons is ID_CANCEL; kinds 0 and 2 overwrite it below with one
  // of their own buttons.
  m_defPushId = kind == 2 ? int32_t(ID_NO) : int32_t(ID_CANCEL);
  if (kind == 0) {
    AddButton("btn_ok", ID_OK, 189, 96);
    m_defPushId = ID_OK;
  } else if (kind == 2) {
    AddButton("btn_ok", ID_YES, 189, 96);
    AddButton("btn_cancel", ID_NO, 234, 96);
    m_defCancelPushId = ID_NO;
    m_defPushId = enterFirst ? ID_YES : ID_NO;
  }
}

const std::vector<std::string>& UIOkCancelBox::Lines() const { return MsgBoxLines(m_textList); }

// Leaves m_formatText alone, since CountDown builds each new second's text from it.
void UIOkCancelBox::SetShownText(const std::string& text) {
  m_shownText = text;
  SetMsgBoxText(m_textList, text.c_str(), kBoxLineBytes);
  Invalidate();
}

void UIOkCancelBox::AddButton(const char* base, int id, int x, int y) {
  AddSkinButton(this, base, id, x, y);
}

bool UIOkCancelBox::CountDown() {
  const uint32_t now = plat::TimeMs();
  // Signed difference: a deadline past the clock's wrap is still ahead.
  if (int32_t(now - m_endTime) > 0) {
    GetWindowMgr().m_modalResult = ID_YES;
    // Stops the timer, so that later passes of OnProcess don't write the time-out answer again.
    m_timed = 0;
    return true;
  }
  const int32_t old = m_secondsLeft;
  m_secondsLeft = CeilSeconds(m_endTime - now);
  // OnProcess comes here far more often than once a second; the list is refilled and redrawn just
  // when the shown number changes.
  if (old != m_secondsLeft) SetShownText(FormatCountdownText(m_formatText, m_secondsLeft));
  return false;
}

void UIOkCancelBox::OnProcess() {
  if (m_timed) CountDown();
}

void UIOkCancelBox::OnDraw() { DrawMsgBoxPicture(this); }

int UIOkCancelBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  // Commands and Enter are used up here and don't reach UIWindow::SendMsg.
  if (AnswerModal(this, message, a1)) return 0;
  if (message == UM_SET_MSGBOX_TEXT) {
    // The format text and a running countdown stay: the next second overwrites this text.
    const char* text = reinterpret_cast<const char*>(a1);
    SetShownText(text ? text : "");
    return 0;
  }
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UIMessageBox ----

void UIMessageBox::Init(const char* text, uint32_t timeoutMs) {
  // InitTimer comes first because it creates the window, and m_h is read below. The list is 48
  // high instead of 65 to make room for the gauge: it spans 22 to 70, and the gauge starts at 120
  // - 50 = 70.
  InitTimer(text, timeoutMs, 48);
  m_totalSeconds = m_secondsLeft;
  m_gauge = new UIPercentGauge;
  m_gauge->Create(240, 15);
  m_gauge->Move(20, m_h - 50);
  m_gauge->m_backColor = g_skinMgr.GetChipColorRef(18, 2);
  m_gauge->m_barColor = g_skinMgr.GetChipColorRef(22, 2);
  m_gauge->SetValue(0);
  AddChild(m_gauge);
  AddButton("btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_CANCEL;
}

void UIMessageBox::OnProcess() {
  // The order matters: an untimed box must not reach CountDown, which would compare against a
  // deadline equal to its start time. Once CountDown reports the time-out, the gauge is left as it
  // is.
  if (!m_timed || CountDown() || !m_gauge) return;
  const uint32_t total = uint32_t(m_totalSeconds) * 1000u;
  if (total == 0) return;
  const uint32_t left = m_endTime - plat::TimeMs();
  // A left time above the total (a clock that stepped back) counts as the start.
  const uint32_t done = left > total ? 0 : total - left;
  // Integer division gives whole percents: with a total of 10 s and 2500 ms left, 7500 * 100 /
  // 10000 is 75. The gauge is therefore touched just when the whole percent changes, and comparing
  // the floats for equality is exact.
  const float percent = float(done * 100u / total);
  if (percent != m_gauge->m_value) m_gauge->SetValue(percent);
}

void UIMessageBox::OnDraw() { DrawMsgBoxPicture(this); }

int UIMessageBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  // Skips the base box's handling, so this message does not replace the text of a waiting box the
  // way it does in UIOkCancelBox.
  if (message == UM_SET_MSGBOX_TEXT) return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  return UIOkCancelBox::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UIDeleteCharInputBox ----

UIDeleteCharInputBox::UIDeleteCharInputBox() { m_defPushId = ID_OK; }

void UIDeleteCharInputBox::OnCreate(int w, int h) {
  const char* prefill = nullptr;
  // The mode fills in the pointer through its address; if it doesn't answer, the pointer stays
  // null and the edit starts empty.
  g_modeMgr.SendMsgToCurMode(MM_BOX_GET_DELETE_TEXT, reinterpret_cast<intptr_t>(&prefill));
  m_edit = new UIEditCtrl;
  // The widths fit together: in a box 280 wide the edit runs from 15 to 218, and the OK button
  // starts at 225.
  m_edit->Create(w - 77, 16);
  m_edit->Move(15, 22);
  m_edit->m_limit = 49;
  m_edit->m_maskChar = '*';
  m_edit->SetTextColor(232, 232, 232);
  m_edit->SetText(prefill ? prefill : "");
  AddChild(m_edit);
  GetWindowMgr().SetFocus(m_edit);
  // The pre-filled text starts out selected, which is why this comes after SetText.
  m_edit->SelectAll();
  AddSkinButton(this, "btn_ok", ID_OK, w - 55, h - 28);
  m_defPushId = ID_OK;
}

void UIDeleteCharInputBox::OnDraw() {
  DrawSysBox(0, 0, 0, 0);
  const int prompt =
      GetServiceType() == SERVICE_KOREA ? kDeleteBoxPromptKorea : kDeleteBoxPromptOther;
  TextOutA(15, 6, GetMsgStr(prompt), 0, 0, 12, 0x00000000);
}

int UIDeleteCharInputBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                  intptr_t a3, intptr_t a4) {
  // Enter arrives here too, because AnswerModal resends it as UM_COMMAND with m_defPushId, which
  // is ID_OK. Other commands pass on without handing any text to the mode.
  if (message == UM_COMMAND && a1 == ID_OK && m_edit) {
    // The text reaches the mode before the modal run sees the answer.
    g_modeMgr.SendMsgToCurMode(MM_BOX_SET_DELETE_TEXT,
                               reinterpret_cast<intptr_t>(m_edit->GetText()));
  }
  if (AnswerModal(this, message, a1)) return 0;
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
