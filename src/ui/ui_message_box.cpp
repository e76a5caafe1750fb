// The modal boxes: layout, buttons, the countdown and the answers they write into the manager.
#include "ui/ui_message_box.h"

#include <cstdio>

#include "core/client_info.h"
#include "engine/formats/bitmap_res.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kBoxWidth = 280, kBoxHeight = 120;
constexpr size_t kLineBytes = 38;
constexpr size_t kMaxShown = 511;
// A button whose pictures are missing keeps a clickable size.
constexpr int kFallbackButtonW = 42, kFallbackButtonH = 20;
constexpr int kVkBack = 8;
constexpr int kWmKeyDown = 0x100;

// Seconds left rounded up.
int32_t CeilSeconds(uint32_t ms) { return int32_t(ms / 1000 + (ms % 1000 ? 1 : 0)); }

// Cuts `text` into lines of at most 38 bytes, never between the two bytes of one character and
// never inside a "^RRGGBB" colour code (codes do not count towards the length).
std::vector<std::string> CutLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  size_t counted = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '^' && i + 7 <= text.size()) {
      line.append(text, i, 7);
      i += 7;
      continue;
    }
    const size_t step =
        IsLeadByteInCodePage(uint8_t(text[i]), g_codePage) && i + 1 < text.size() ? 2 : 1;
    if (counted + step > kLineBytes) {
      lines.push_back(line);
      line.clear();
      counted = 0;
    }
    line.append(text, i, step);
    counted += step;
    i += step;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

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

uint32_t ChipColour(int x, int y) {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(x, y, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

void DrawBoxBackground(UIWindow* w) {
  if (const CBitmapRes* b = uictl::SkinBitmap(uictl::UIName("win_msgbox.bmp"))) {
    w->DrawBitmap(0, 0, b, false);
    return;
  }
  // Without the skin picture: a plain panel, so the box stays readable.
  w->ClearDC(0x00F0F0F0);
  w->DrawBoxFrame(0, 0, w->m_w, w->m_h, 0x00808080);
}

void DrawLines(UIWindow* w, const std::vector<std::string>& lines, int maxHeight) {
  uint32_t colour = ChipColour(2, 2);
  int y = 22;
  for (const std::string& line : lines) {
    if (y + 13 > 22 + maxHeight) break;
    w->TextOutWithColorCode(10, y, line.c_str(), 0, &colour, 0, 12);
    y += 13;
  }
}

}  // namespace

// ---- UIOkCancelBox ----

void UIOkCancelBox::InitTimer(const char* text, uint32_t timeoutMs) {
  m_formatText = text ? text : "";
  m_startTime = plat::TimeMs();
  m_endTime = m_startTime + timeoutMs;
  m_secondsLeft = CeilSeconds(m_endTime - m_startTime);
  m_timed = timeoutMs != 0 ? 1 : 0;
  SetShownText(m_timed ? FormatShown() : m_formatText);
  Create(kBoxWidth, kBoxHeight);
  UIWindowMgr& mgr = GetWindowMgr();
  Move(MessageBoxX(mgr.ScreenWidth()), MessageBoxY(mgr.ScreenHeight()));
}

void UIOkCancelBox::Init(const char* text, int kind, int enterFirst, uint32_t timeoutMs) {
  m_kind = kind;
  InitTimer(text, timeoutMs);
  m_defPushId = kind == 2 ? ID_NO : ID_CANCEL;
  switch (kind) {
    case 0:
      AddButton("btn_ok", ID_OK, 189, 96);
      m_defPushId = ID_OK;
      break;
    case 2:
      AddButton("btn_ok", ID_YES, 189, 96);
      AddButton("btn_cancel", ID_NO, 234, 96);
      m_defCancelPushId = ID_NO;
      m_defPushId = enterFirst ? ID_YES : ID_NO;
      break;
    case 4:
      AddButton("btn_cancel", ID_CANCEL, 234, 96);
      break;
    default:
      break;
  }
}

std::string UIOkCancelBox::FormatShown() const {
  // The caller's text is a format with one "%d"; any other conversion is shown as it stands.
  std::string out;
  bool filled = false;
  for (size_t i = 0; i < m_formatText.size(); ++i) {
    if (m_formatText[i] == '%' && i + 1 < m_formatText.size()) {
      const char next = m_formatText[i + 1];
      if (next == 'd' && !filled) {
        out += std::to_string(m_secondsLeft);
        filled = true;
        ++i;
        continue;
      }
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += m_formatText[i];
  }
  if (out.size() > kMaxShown) out.resize(kMaxShown);
  return out;
}

void UIOkCancelBox::SetShownText(const std::string& text) {
  m_shownText = text;
  m_lines = CutLines(text);
  Invalidate();
}

void UIOkCancelBox::AddButton(const char* base, int id, int x, int y) {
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
  AddChild(button);
}

bool UIOkCancelBox::CountDown() {
  const uint32_t now = plat::TimeMs();
  if (int32_t(now - m_endTime) > 0) {
    GetWindowMgr().m_modalResult = ID_YES;
    m_timed = 0;
    return true;
  }
  const int32_t old = m_secondsLeft;
  m_secondsLeft = CeilSeconds(m_endTime - now);
  if (old != m_secondsLeft) SetShownText(FormatShown());
  return false;
}

void UIOkCancelBox::OnProcess() {
  if (m_timed) CountDown();
}

void UIOkCancelBox::OnDraw() {
  DrawBoxBackground(this);
  DrawLines(this, m_lines, 65);
}

bool AnswerModal(UIFrameWnd* box, int message, intptr_t a1) {
  if (message == UM_COMMAND) {
    GetWindowMgr().m_modalResult = int32_t(a1);
    return true;
  }
  if (message == UM_ENTER) {
    box->SendMsg(box, UM_COMMAND, box->m_defPushId, 0, 0, 0);
    return true;
  }
  return false;
}

int UIOkCancelBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  if (AnswerModal(this, message, a1)) return 0;
  switch (message) {
    case UM_SET_MSGBOX_TEXT: {
      const char* text = reinterpret_cast<const char*>(a1);
      SetShownText(text ? text : "");
      return 0;
    }
    default:
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

// ---- UIMessageBox ----

void UIMessageBox::Init(const char* text, uint32_t timeoutMs) {
  m_kind = 4;
  InitTimer(text, timeoutMs);
  m_totalSeconds = m_secondsLeft;
  AddButton("btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_CANCEL;
}

void UIMessageBox::OnProcess() {
  if (!m_timed || CountDown()) return;
  const uint32_t total = uint32_t(m_totalSeconds) * 1000u;
  if (total == 0) return;
  const uint32_t left = m_endTime - plat::TimeMs();
  const float percent = float((total - left) * 100u / total);
  if (percent != m_percent) {
    m_percent = percent;
    Invalidate();
  }
}

void UIMessageBox::OnDraw() {
  DrawBoxBackground(this);
  DrawLines(this, m_lines, 48);
  // The gauge: 240 x 15 at (20, 70).
  DrawBox(20, 70, 240, 15, ChipColour(18, 2));
  const int filled = int(240.0f * (m_percent < 0 ? 0 : m_percent > 100 ? 100 : m_percent) / 100);
  if (filled > 0) DrawBox(20, 70, filled, 15, ChipColour(22, 2));
  char percent[16];
  std::snprintf(percent, sizeof percent, "%d%%", int(m_percent));
  TextOutA(130, 71, percent, 0, 0, 12, 0x00000000);
}

int UIMessageBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  if (message == UM_SET_MSGBOX_TEXT) return 0;  // only the answer box takes a new text
  return UIOkCancelBox::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UIConfirmTextBox ----

void UIConfirmTextBox::Init(const char* prompt) {
  InitTimer(prompt, 0);
  AddButton("btn_ok", ID_OK, 189, 96);
  AddButton("btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_OK;
  m_defCancelPushId = ID_CANCEL;
  m_edit = new UIEditCtrl;
  m_edit->Create(m_w - 30, 16);
  m_edit->Move(15, 72);
  m_edit->m_limit = 40;
  m_edit->m_maskChar = '*';
  m_edit->SetId(ID_OK);
  AddChild(m_edit);
}

void UIConfirmTextBox::OnDraw() {
  DrawBoxBackground(this);
  DrawLines(this, m_lines, 45);
  DrawBox(14, 71, m_w - 28, 18, 0x00FFFFFF);
}

int UIConfirmTextBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  if (AnswerModal(this, message, a1)) return 0;
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UINumberInputBox ----

UINumberInputBox::UINumberInputBox() { m_defPushId = ID_OK; }

void UINumberInputBox::OnCreate(int w, int h) {
  auto* ok = new BoxButton;
  const std::string name = uictl::UIName("btn_ok");
  ok->SetBitmapName((name + ".bmp").c_str(), 0);
  ok->SetBitmapName((name + "_a.bmp").c_str(), 1);
  ok->SetBitmapName((name + "_b.bmp").c_str(), 2);
  ok->Create(ok->m_bitmapMaxWidth ? ok->m_bitmapMaxWidth : kFallbackButtonW,
             ok->m_bitmapMaxHeight ? ok->m_bitmapMaxHeight : kFallbackButtonH);
  ok->Move(w - 55, h - 28);
  ok->SetId(ID_OK);
  AddChild(ok);
}

void UINumberInputBox::OnDraw() {
  DrawSysBox(0, 0, 0, 0);
  DrawBox(15, 22, m_w - 77, 16, 0x00FFFFFF);
  TextOutA(17, 24, m_digits.c_str(), 0, 0, 12, 0x00000000);
}

int32_t UINumberInputBox::GetNumber() const {
  int32_t n = 0;
  for (char c : m_digits) n = n * 10 + (c - '0');
  return n;
}

int UINumberInputBox::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  if (AnswerModal(this, message, a1)) return 0;
  switch (message) {
    case kWmKeyDown:
      if (a1 >= '0' && a1 <= '9' && m_digits.size() < 9) {
        m_digits += char(a1);
        Invalidate();
      } else if (a1 == kVkBack && !m_digits.empty()) {
        m_digits.pop_back();
        Invalidate();
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
