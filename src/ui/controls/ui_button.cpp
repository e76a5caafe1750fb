/*
 * Draws the skin's clickable controls and turns mouse input into messages. A handler changes
 * m_state and invalidates the control, and OnDraw later picks the picture for that state. Results
 * go to the parent as UM_COMMAND with the control's id; a button without a parent sends its id to
 * the current mode instead. Click bitmaps and check boxes act on the press, while buttons act on
 * the release and depend on the window manager's mouse capture in between.
 */
#include "ui/controls/ui_button.h"

#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"

using uictl::kKeyColor;

// ---- UIBitmap / UIClickBitmap ----

void UIBitmap::OnDraw() {
  // State 1 blanks the control with the key colour and state 0 shows the picture; other states
  // draw nothing.
  if (m_state == 1) {
    ClearDC(kKeyColor);
  } else if (m_state == 0 && !m_bitmapName.empty()) {
    DrawBitmap(0, 0, uictl::SkinBitmap(m_bitmapName), false);
  }
}

void UIBitmap::SetBitmap(const char* name) {
  m_bitmapName = name ? name : "";
  // The control takes the size of its picture; if none is found, the new name is kept with the old
  // size.
  if (const CBitmapRes* b = uictl::SizingBitmap(m_bitmapName)) {
    m_w = b->m_width;
    m_h = b->m_height;
  }
}

void UIClickBitmap::OnLBtnDown(int, int) {
  if (!m_parent) return;
  // The parent hears of the click twice, first with the control's value and then with its id, so a
  // handler for the command can count on the value having arrived.
  m_parent->SendMsg(this, UM_CLICKBITMAP, m_value, 0, 0, 0);
  m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
}

void UIClickBitmap::OnLBtnDblClk(int, int) {
  if (m_parent) m_parent->SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
}

int UIClickBitmap::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  // The message sent upwards on a click works as a setter when received: a1 becomes the new state.
  if (message == UM_CLICKBITMAP) {
    m_state = int32_t(a1);
    Invalidate();
    return 0;
  }
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UICheckBox ----

void UICheckBox::OnDraw() {
  if (m_checkedName.empty() || m_uncheckedName.empty()) return;
  if (m_disabled) {
    ClearDC(kKeyColor);
    return;
  }
  // Only state 1 shows the checked picture; any other value passed to SetCheck looks unchecked.
  const CBitmapRes* b = uictl::SkinBitmap(m_state == 1 ? m_checkedName : m_uncheckedName);
  // Centres the picture vertically: a 10 pixel box in a 20 pixel high control is drawn at y = 5.
  if (b) DrawBitmap(0, (m_h - b->m_height) / 2, b, false);
  if (!m_caption.empty()) TextOutA(11, 0, m_caption.c_str(), 0, 0, 12, uictl::Rgb(0, 0, 0));
}

void UICheckBox::SetBitmaps(const char* checkedName, const char* uncheckedName) {
  m_checkedName = checkedName ? checkedName : "";
  m_uncheckedName = uncheckedName ? uncheckedName : "";
  if (const CBitmapRes* b = uictl::SizingBitmap(m_checkedName)) {
    m_w = b->m_width;
    m_h = b->m_height;
  }
  uictl::SizingBitmap(m_uncheckedName);  // cached for the first draw
}

// Unlike SetBitmaps this leaves the width and height alone, so the caller has to size the control
// to hold the caption. The bitmap calls serve only to load the pictures ahead of drawing.
void UICheckBox::SetBitmapsAndText(const char* checkedName, const char* uncheckedName,
                                   const char* caption) {
  m_checkedName = checkedName ? checkedName : "";
  m_uncheckedName = uncheckedName ? uncheckedName : "";
  uictl::SizingBitmap(m_checkedName);
  uictl::SizingBitmap(m_uncheckedName);
  m_caption = caption ? caption : "";
}

// Notifies the parent just as a click does, even when the state is unchanged, so setting a box
// from code also runs the parent's command handling.
void UICheckBox::SetCheck(int state) {
  if (m_disabled) return;
  m_state = state;
  Invalidate();
  uictl::SendToParent(this, UM_COMMAND, m_id, m_state);
}

void UICheckBox::OnLBtnDown(int, int) {
  if (m_disabled) return;
  // Any state other than 0 toggles back to 0.
  m_state = m_state == 0 ? 1 : 0;
  Invalidate();
  uictl::SendToParent(this, UM_COMMAND, m_id, m_state);
}

void UICheckBox::OnMouseShape(int, int) { uictl::SetCursorAction(2); }

// ---- UIButton and its variants ----

void UIButton::OnDraw() {
  static const char* const kStates[3] = {"sml_button_up.bmp", "sml_button_act.bmp",
                                         "sml_button_down.bmp"};
  if (m_state >= 0 && m_state <= 2)
    DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName(kStates[m_state])), false);
  TextOutA(0, 0, m_caption.c_str(), 0, 0, 12, uictl::Rgb(0, 0, 0));
}

void UIButton::OnLBtnDown(int, int) {
  if (m_disabled) return;
  // The capture keeps mouse input coming while the pointer is outside the button, and it marks
  // this button as the one pressed for OnMouseMove and OnLBtnUp.
  windowMgr.SetCapture(this);
  m_state = 2;
  Invalidate();
}

// The second press of a fast double click counts as an ordinary press, so quick clicking loses
// none.
void UIButton::OnLBtnDblClk(int x, int y) { UIButton::OnLBtnDown(x, y); }

void UIButton::OnMouseMove(int x, int y) {
  if (m_disabled) return;
  const bool inside = x >= 0 && x < m_w && y >= 0 && y < m_h;
  // Outside gives 0 (up), inside gives 2 (down) while this button holds the capture and 1
  // (highlighted) otherwise. Dragging off a pressed button shows it as up, and dragging back
  // presses it again, since the capture is kept.
  const int state = !inside ? 0 : windowMgr.GetCapture() == this ? 2 : 1;
  if (state != m_state) {
    m_state = state;
    Invalidate();
  }
}

void UIButton::OnMouseHover(int x, int y) {
  if (m_disabled) return;
  UIButton::OnMouseMove(x, y);
  if (!m_toolTip.empty()) uictl::ShowBalloon(this, 0, -20, m_toolTip.c_str(), 0xFFFFFF);
}

void UIButton::OnMouseShape(int x, int y) {
  if (m_disabled) {
    UIWindow::OnMouseShape(x, y);
    return;
  }
  uictl::SetCursorAction(2);
}

void UIButton::OnLBtnUp(int x, int y) {
  // A release counts only if the press began on this button; one carried over from elsewhere is
  // ignored.
  if (m_disabled || windowMgr.GetCapture() != this) return;
  if (x >= 0 && x < m_w && y >= 0 && y < m_h) {
    m_state = 1;
    if (m_parent) {
      m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
    } else if (Mode* mode = g_modeMgr.GetCurMode()) {
      mode->SendMsg(0, m_id, 0, 0);  // the modes' command message
    }
  } else {
    // Releasing outside cancels the click: no command is sent, but the capture is still given up
    // below.
    m_state = 0;
  }
  Invalidate();
  windowMgr.ReleaseCapture();
}

void UIButtonEx::OnDraw() { ClearDC(kKeyColor); }

void UIBitmapButton::OnDraw() {
  // Any state other than 1 or 2 falls back to the normal picture.
  const std::string& name = m_state == 1   ? m_mouseonBitmapName
                            : m_state == 2 ? m_pressedBitmapName
                                           : m_normalBitmapName;
  DrawBitmap(0, 0, uictl::SkinBitmap(name), false);
}

// `kind` uses the numbering of m_state: 0 normal, 1 mouse-over, 2 pressed. A name whose bitmap is
// not found is refused and the slot keeps its old one.
bool UIBitmapButton::SetBitmapName(const char* name, int kind) {
  if (!name || kind < 0 || kind > 2) return false;
  const CBitmapRes* b = uictl::SizingBitmap(name);
  if (!b) return false;
  // The maxima only grow, each dimension on its own: pictures of 20x10 and 16x12 give 20x12. The
  // control's own size is not set here.
  if (b->m_width > m_bitmapMaxWidth) m_bitmapMaxWidth = b->m_width;
  if (b->m_height > m_bitmapMaxHeight) m_bitmapMaxHeight = b->m_height;
  std::string& slot = kind == 0 ? m_normalBitmapName : kind == 1 ? m_mouseonBitmapName
                                                                 : m_pressedBitmapName;
  slot = name;
  return true;
}
