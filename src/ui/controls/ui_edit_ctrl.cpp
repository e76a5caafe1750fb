// The one-line edit boxes: focus hand-over with the language object, the limit, horizontal
// scrolling, drawing with selection, composition and the blinking caret, and the Enter and
// browse behaviour of the variants.
#include "ui/controls/ui_edit_ctrl.h"

#include <algorithm>

#include "core/crypto/secure_wipe.h"
#include "engine/formats/bitmap_res.h"
#include "platform/clock.h"
#include "platform/ime.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/language/language.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kEditFont = 0;
constexpr int kEditFontHeight = 12;
constexpr uint32_t kBlinkMs = 500;

// On for the first 500 ms of each second of the clock and off for the rest. The phase depends on
// the clock alone, so nothing has to be stored or reset per box.
bool CaretPhaseOn() { return (plat::TimeMs() / kBlinkMs) % 2 == 0; }

uint32_t SelectionColor() {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(6, 2, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

}  // namespace

UIEditCtrl::UIEditCtrl() { m_text.reserve(255); }
UIEditCtrl::~UIEditCtrl() = default;

bool UIEditCtrl::HasFocus() const { return windowMgr.GetFocus() == this; }

// The language object's code page decides where characters begin and end; the global one stands in
// while there is no such object.
int32_t UIEditCtrl::StepCodePage() const {
  return g_language ? g_language->m_codePage : g_codePage;
}

int UIEditCtrl::Width(const std::string& text, int from, int n) {
  from = std::clamp(from, 0, static_cast<int>(text.size()));
  n = std::clamp(n, 0, static_cast<int>(text.size()) - from);
  // Other callers pass a length of 0 to measure a whole text, so an empty range has to return
  // before the call.
  if (n <= 0) return 0;
  return GetTextWidth(text.c_str() + from, n, kEditFont, kEditFontHeight, 0);
}

// Cuts to at most `limit` bytes without splitting a character: two 2-byte characters under a limit
// of 3 leave 2 bytes.
void UIEditCtrl::CutTo(std::string* text, int limit) const {
  if (limit < 0) limit = 0;
  if (static_cast<int>(text->size()) <= limit) return;
  const int32_t cp = StepCodePage();
  const char* start = text->c_str();
  const char* p = start;
  while (*p) {
    const char* next = CharNextInCodePage(p, cp);
    // The second test ends the loop if the step makes no progress.
    if (next - start > limit || next == p) break;
    p = next;
  }
  text->resize(static_cast<size_t>(p - start));
}

// A text over the limit comes out exactly `limit` bytes long. Three 2-byte characters under a
// limit of 5 are cut to 4 bytes and padded with one space; a text within the limit is left alone.
void UIEditCtrl::ClampTo(std::string* text, int limit) const {
  if (static_cast<int>(text->size()) <= std::max(limit, 0)) return;
  CutTo(text, limit);
  text->resize(static_cast<size_t>(std::max(limit, 0)), ' ');
}

void UIEditCtrl::ClampToLimit() { ClampTo(&m_text, m_limit); }

// Hands this box's text to the one language object the boxes share. The composition is cancelled
// first so that one begun elsewhere does not carry over, and the whole text ends up selected.
void UIEditCtrl::LoadIntoLanguage() {
  CLanguage* lang = g_language;
  if (!lang) return;
  lang->CancelComposition();
  lang->InsertText(m_text);
  lang->SetPasswordMode(m_maskChar != 0);
  lang->SetSelection(0, lang->TextLength());
}

// While the box has focus the language object holds the live text, so it must get the new text
// too; otherwise the next sync would bring the old text back. Without focus only the stored text
// and selection change.
void UIEditCtrl::SetText(const char* text) {
  m_text = text ? text : "";
  ClampToLimit();
  if (HasFocus() && g_language) {
    g_language->CancelComposition();
    g_language->InsertText(m_text);
    g_language->SetSelection(0, g_language->TextLength());
  } else {
    m_anchor = 0;
    m_caret = static_cast<int32_t>(m_text.size());
  }
  if (m_parent) m_parent->Invalidate();
}

// The pointer leads into m_text and holds only until the text next changes.
const char* UIEditCtrl::GetText() {
  if (HasFocus()) SyncFromLanguage();
  return m_text.c_str();
}

int UIEditCtrl::GetTextLength() const {
  if (HasFocus() && g_language) return g_language->TextLength();
  return static_cast<int>(m_text.size());
}

void UIEditCtrl::SelectAll() {
  if (HasFocus() && g_language) {
    g_language->SetSelection(0, g_language->TextLength());
  } else {
    m_anchor = 0;
    m_caret = static_cast<int32_t>(m_text.size());
  }
}

// Sets only the stored caret. While the box has focus, the next sync replaces it with the language
// object's selection.
void UIEditCtrl::SetCaretPos(int pos) {
  m_anchor = m_caret = std::clamp(pos, 0, static_cast<int>(m_text.size()));
}

void UIEditCtrl::SetTextColor(int r, int g, int b) {
  m_textR = r;
  m_textG = g;
  m_textB = b;
  Invalidate();
}

void UIEditCtrl::SetBackColor(int r, int g, int b) {
  m_bgR = r;
  m_bgG = g;
  m_bgB = b;
  Invalidate();
}

void UIEditCtrl::OnSetFocus() {
  // A masked box keeps the input method out: nothing typed into it reaches the desktop's
  // input-method daemon.
  plat::ime::SetTextInput(m_maskChar == 0);
  LoadIntoLanguage();
}

// The sync does nothing unless the window manager still names this box as the focus, so this has
// to run before the focus moves on, or the last typing would be lost.
void UIEditCtrl::OnKillFocus() {
  SyncFromLanguage();
  Invalidate();
  plat::ime::SetTextInput(false);
}

void UIEditCtrl::OnLBtnDown(int, int) { windowMgr.SetFocus(this); }

// The base handles Enter before the composition is cancelled, and its result is dropped in favour
// of 0.
int UIEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  if (message == UM_ENTER) {
    UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
    if (g_language) g_language->CancelComposition();
    return 0;
  }
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}

// Copies the live text and selection from the language object into the box, applies the limit and
// then adjusts the horizontal scroll. It changes nothing without focus. GetText, drawing and focus
// loss all depend on it, and the scroll step needs the caret from before the copy to tell which
// way it moved.
void UIEditCtrl::SyncFromLanguage() {
  CLanguage* lang = g_language;
  if (!lang || !HasFocus()) return;
  const int32_t oldCaret = m_caret;
  lang->ComposeDisplayText(&m_text);
  lang->GetSelection(&m_anchor, &m_caret);
  ClampToLimit();
  const int32_t len = static_cast<int32_t>(m_text.size());
  // The limit may have shortened the text below the caret. With 12 bytes cut to 10, a caret at 12
  // moves to 10 and the language object is told, so both sides keep the same selection.
  if (len < m_caret || len < m_anchor) {
    m_caret = std::min(m_caret, len);
    m_anchor = std::min(m_anchor, len);
    lang->SetSelection(m_anchor, m_caret);
  }
  // Horizontal scrolling keeps the caret inside the visible width.
  const int visible = m_w - 12;
  // The text may have become shorter than the old scroll start, which would then point past its
  // end.
  m_scrollStart = std::clamp(m_scrollStart, 0, len);
  // A caret at the start or a fully selected text shows the text from its beginning; this also
  // covers the empty text.
  if (m_caret == 0 || std::abs(m_caret - m_anchor) == len) {
    m_scrollStart = 0;
    return;
  }
  const int32_t moved = m_caret - oldCaret;
  const int32_t cp = StepCodePage();
  // The character boundary at or before `pos`.
  auto boundary = [&](int32_t pos) {
    const char* start = m_text.c_str();
    const char* p = start;
    while (*p) {
      const char* next = CharNextInCodePage(p, cp);
      if (next - start > pos) break;
      p = next;
    }
    return static_cast<int32_t>(p - start);
  };
  if (moved > 0 && Width(m_text, m_scrollStart, m_caret - m_scrollStart) > visible) {
    // Never past the first character from which the rest of the text fits.
    int32_t fit = 0;
    while (fit < len && Width(m_text, fit, len - fit) > visible)
      fit = static_cast<int32_t>(CharNextInCodePage(m_text.c_str() + fit, cp) - m_text.c_str());
    // The start moves by as many bytes as the caret did, but not past `fit`: start 10 moved by 2
    // with `fit` at 11 gives 11. Rounding back to a boundary is needed because a byte count can
    // land inside a multi-byte character.
    m_scrollStart = boundary(std::min(m_scrollStart + moved, fit));
  } else if (moved < 0 && m_caret < m_scrollStart) {
    // Back far enough that the caret is in view again.
    m_scrollStart = boundary(std::min(std::max(0, m_scrollStart + moved), m_caret));
  }
}

// Puts the window 6 pixels under the box, pushed left if it would cross the right edge of the
// screen. If it would cross the bottom it goes 6 pixels above instead: a box 20 high at y 700 on a
// screen 768 high first gives 726, and a window 50 high then moves to 644 and ends at 694.
void UIEditCtrl::PlaceImeWindow(int windowId, int x) {
  UIWindow* w = windowMgr.WindowOf(windowId);
  if (!w) return;
  int gx = x, gy = m_h + 6;
  GetGlobalCoor(&gx, &gy);
  if (gx + w->m_w > windowMgr.ScreenWidth()) gx = windowMgr.ScreenWidth() - w->m_w;
  if (gy + w->m_h > windowMgr.ScreenHeight()) gy -= w->m_h + m_h + 12;
  w->Move(gx, gy);
}

void UIEditCtrl::PlaceCandidateWindow(int x) { PlaceImeWindow(WID_NUMBEREDLISTWND, x); }

void UIEditCtrl::PlaceCompositionWindow(int x) { PlaceImeWindow(WID_SERVICEFRAMEWND, x); }

void UIEditCtrl::OnDraw() {
  if (m_plain) {
    ClearDC(uictl::Rgb(m_bgR, m_bgG, m_bgB));
    m_textY = 2;
  } else {
    ClearDC(uictl::kKeyColor);
    DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("type_dialog_l.bmp")), true);
    const CBitmapRes* middle = uictl::SkinBitmap(uictl::UIName("type_dialog_m.bmp"));
    // A box 164 wide gets 6 middle tiles of 24 from x 10, and the right end starts at 154.
    const int n = (m_w - 20) / 24;
    for (int i = 0; i < n; ++i) DrawBitmap(10 + 24 * i, 0, middle, true);
    DrawBitmap(10 + 24 * std::max(n, 0), 0, uictl::SkinBitmap(uictl::UIName("type_dialog_r.bmp")),
               true);
    m_textY = 5;
  }
  DrawEditText();
}

// Expects m_textY to be set by the caller. Without focus it draws the stored text alone. With
// focus it syncs first and then shows one of three states: a selection, a running composition, or
// a blinking caret.
void UIEditCtrl::DrawEditText() {
  const uint32_t color = uictl::Rgb(m_textR, m_textG, m_textB);
  if (!HasFocus() || !g_language) {
    const std::string shown =
        m_maskChar ? std::string(m_text.size(), static_cast<char>(m_maskChar)) : m_text;
    // The text is shifted left by the width scrolled off: 40 hidden pixels start it at -37, so the
    // first visible character lands at x 3. A fixed box does not scroll.
    const int x0 = m_fixed ? 3 : 3 - Width(shown, 0, m_scrollStart);
    TextOutA(x0, m_textY, shown.c_str(), static_cast<int>(shown.size()), kEditFont, kEditFontHeight,
             color);
    if (m_fixed && m_parent) m_parent->Invalidate();
    return;
  }
  SyncFromLanguage();
  CLanguage* lang = g_language;
  const std::string tag = m_maskChar ? std::string() : lang->GetCharsetTag(0);
  // The mask has one character for each byte, not for each typed character, so that offsets into
  // m_text also fit the masked string.
  const std::string shown =
      tag + (m_maskChar ? std::string(m_text.size(), static_cast<char>(m_maskChar)) : m_text);
  const int tagBytes = static_cast<int>(tag.size());
  const int tagWidth = Width(shown, 0, tagBytes);
  auto pixelOf = [&](int offset) { return Width(shown, 0, tagBytes + offset) - tagWidth; };
  const int x0 = m_fixed ? 3 : 3 - pixelOf(m_scrollStart);
  const int len = static_cast<int>(m_text.size());
  const int compLength = lang->CompStringLength();
  const int from = std::clamp(std::min(m_anchor, m_caret), 0, len);
  int to = std::clamp(std::max(m_anchor, m_caret), 0, len);
  // During composition the range reaches to the end of the composed bytes: caret 5 with 4 bytes
  // composed gives 9, if the text is that long.
  if (compLength > 0) to = std::clamp(std::max(to, m_caret + compLength), 0, len);
  const int left = std::max(3, x0 + pixelOf(from));
  const int right = std::min(m_w, x0 + pixelOf(to));
  const auto drawText = [&] {
    TextOutA(x0, m_textY, shown.c_str(), static_cast<int>(shown.size()), kEditFont, kEditFontHeight,
             color);
  };
  int gx = x0 + pixelOf(m_caret), gy = 0;
  GetGlobalCoor(&gx, &gy);
  // Tells the platform's input method where the caret stands on the screen, at each draw with
  // focus.
  plat::ime::SetTextInputRect(gx, gy, 1, m_h);
  // A selection takes precedence over a composition. The box is drawn before the text so as not to
  // cover it, and is left out when the range lies outside the visible part.
  if (m_anchor != m_caret) {
    if (right > left) DrawBox(left, 0, right - left, m_h, SelectionColor());
    drawText();
  } else if (compLength > 0) {
    PlaceCandidateWindow(x0 + pixelOf(from));
    PlaceCompositionWindow(x0 + pixelOf(to));
    // At least 2 pixels wide, so that a range with no visible width still shows.
    if (CaretPhaseOn()) DrawBox(left, 0, std::max(2, right - left), m_h, SelectionColor());
    drawText();
  } else {
    drawText();
    // In battle mode the chat input is closed until Enter or Space opens it: no caret there.
    const bool chatClosed = g_session.m_isBattleMode == 1 && g_session.m_isChatTyping == 0 &&
                            windowMgr.IsChatInputFocused();
    if (CaretPhaseOn() && !chatClosed)
      TextOutA(x0 + pixelOf(m_caret) - 2, m_textY, "|", 1, kEditFont, kEditFontHeight, color);
    if (m_fixed && m_parent) m_parent->Invalidate();
  }
}

// ---- UIEditCtrlEx ----

UIEditCtrlEx::~UIEditCtrlEx() = default;

// Enter moves the focus to the next box, or from the last one back to the first, before the base
// sees the message. The call goes straight to UIWindow and so passes over the composition handling
// of UIEditCtrl.
int UIEditCtrlEx::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  if (message == UM_ENTER) {
    if (windowMgr.IsLastFocusChild(this))
      windowMgr.FocusFirstSibling();
    else
      windowMgr.FocusNext();
  }
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UINameEditCtrl ----

UINameEditCtrl::~UINameEditCtrl() = default;

// The name is stored even if its picture cannot be fetched; the box then keeps its size.
void UINameEditCtrl::SetBitmap(const char* name) {
  m_bitmapName = name ? name : "";
  if (const CBitmapRes* bitmap = uictl::SkinBitmap(m_bitmapName))
    Resize(bitmap->m_width, bitmap->m_height);
}

void UINameEditCtrl::OnDraw() {
  ClearDC(0xFFFFFFFF);
  DrawBitmap(0, 0, uictl::SkinBitmap(m_bitmapName), true);
  m_textY = 3;
  DrawEditText();
}

// ---- UIGuildEditCtrl ----

UIGuildEditCtrl::~UIGuildEditCtrl() = default;

// The base runs first so that the text is synced before the parent hears of it. A box left after
// Enter reports twice, so the parent must accept a repeated command.
void UIGuildEditCtrl::OnKillFocus() {
  UIEditCtrl::OnKillFocus();
  // Leaving the box reports it as Enter does.
  SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
}

void UIGuildEditCtrl::OnWheel(int delta) {
  if (m_parent) m_parent->OnWheel(delta);
}

int UIGuildEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  // Enter becomes a command carrying the box's id and stops here; the base classes do not see it.
  if (message == UM_ENTER) {
    if (m_parent) m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
    return 0;
  }
  return UIEditCtrl::SendMsg(sender, message, a1, a2, a3, a4);
}

void UIGuildEditCtrl::SetText(const char* text) {
  UIEditCtrl::SetText(text);
  Invalidate();
}

// ---- UIChatEditCtrl ----

UIChatEditCtrl::~UIChatEditCtrl() = default;

void UIChatEditCtrl::OnSetFocus() { UIEditCtrl::OnSetFocus(); }

// Leaves m_browse on the remembered line. A line already in the list is not added again and keeps
// its place, and an empty text is ignored.
void UIChatEditCtrl::Remember() {
  if (m_text.empty()) return;
  auto it = std::find(m_recent.begin(), m_recent.end(), m_text);
  if (it == m_recent.end()) {
    if (m_recent.size() >= kMaxRecent) {
      m_recent.erase(m_recent.begin());
      if (m_browse > 0) --m_browse;
    }
    m_recent.push_back(m_text);
    // Erasing and appending invalidate the iterator, so it is taken anew before the index is
    // worked out from it.
    it = m_recent.end() - 1;
  }
  m_browse = static_cast<int32_t>(it - m_recent.begin());
}

// Syncs before remembering, so that the stored line includes the last typing.
void UIChatEditCtrl::OnKillFocus() {
  SyncFromLanguage();
  Remember();
  UIEditCtrl::OnKillFocus();
}

int UIChatEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  const int32_t size = static_cast<int32_t>(m_recent.size());
  if (message == UM_ARROW_UP) {
    if (size == 0) return 0;
    m_browse = std::clamp(m_browse - 1, 0, size - 1);
    UIEditCtrl::SetText(m_recent[static_cast<size_t>(m_browse)].c_str());
    if (HasFocus()) LoadIntoLanguage();
    return 0;
  }
  if (message == UM_ARROW_DOWN) {
    if (m_browse < size) ++m_browse;
    // One step past the newest line shows an empty box.
    UIEditCtrl::SetText(m_browse >= size ? "" : m_recent[static_cast<size_t>(m_browse)].c_str());
    if (HasFocus()) LoadIntoLanguage();
    return 0;
  }
  return UIEditCtrl::SendMsg(sender, message, a1, a2, a3, a4);
}

// An emptied box puts m_browse past the end, so the next Up starts from the newest line.
void UIChatEditCtrl::SetText(const char* text) {
  if (!text || !*text) m_browse = static_cast<int32_t>(m_recent.size());
  UIEditCtrl::SetText(text);
}

// ---- UIHistoryEditCtrl ----

UIHistoryEditCtrl::UIHistoryEditCtrl() { m_history.reserve(kMaxHistory); }
UIHistoryEditCtrl::~UIHistoryEditCtrl() = default;

void UIHistoryEditCtrl::OnLBtnDown(int x, int y) {
  UIEditCtrl::OnLBtnDown(x, y);
  if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
}

// At the end of the history the text is appended, but while browsing it replaces the entry shown.
// With A, B, C and m_browse at 1, adding X gives A, X, C, moves on to 2 and puts C in the box.
// After an append m_browse is past the end and the box is emptied.
void UIHistoryEditCtrl::AddHistory(const char* text) {
  if (!text || !*text) return;
  const int32_t size = static_cast<int32_t>(m_history.size());
  if (m_browse >= size) {
    // Dropping the oldest entry shifts the others down by one, so m_browse moves with them and
    // still means the end.
    if (m_history.size() >= kMaxHistory) {
      m_history.erase(m_history.begin());
      --m_browse;
    }
    m_history.emplace_back(text);
  } else {
    m_history[static_cast<size_t>(std::max(m_browse, 0))] = text;
  }
  ++m_browse;
  const int32_t now = static_cast<int32_t>(m_history.size());
  m_browse = std::clamp(m_browse, 0, now);
  SetText(m_browse >= now ? "" : m_history[static_cast<size_t>(m_browse)].c_str());
}

int UIHistoryEditCtrl::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                               intptr_t a4) {
  const int32_t size = static_cast<int32_t>(m_history.size());
  if (message == UM_ARROW_UP) {
    if (size == 0) return 0;
    // The unsent text is kept only on the first step up from the end; further steps would
    // otherwise replace it with a history entry. Down past the newest entry brings it back.
    if (m_browse >= size) m_pending = GetText();
    m_browse = std::clamp(m_browse - 1, 0, size - 1);
    SetText(m_history[static_cast<size_t>(m_browse)].c_str());
    return 0;
  }
  if (message == UM_ARROW_DOWN) {
    if (m_browse < size) ++m_browse;
    SetText(m_browse >= size ? m_pending.c_str()
                             : m_history[static_cast<size_t>(m_browse)].c_str());
    return 0;
  }
  return UIEditCtrl::SendMsg(sender, message, a1, a2, a3, a4);
}

// Overwrites the characters before emptying the strings, since clearing a string changes its
// length and can leave the old bytes in its buffer. The language object's buffer is included only
// with focus, when it holds this box's text.
void UIEditCtrl::WipeText() {
  if (HasFocus() && g_language && !g_language->m_text.empty())
    SecureWipe(g_language->m_text.data(), g_language->m_text.size());
  if (!m_text.empty()) SecureWipe(m_text.data(), m_text.size());
  SetText("");
}
