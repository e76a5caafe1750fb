// The escape menus' buttons and choices.
#include "windows/misc/ui_escape_wnd.h"

#include <iterator>
#include <string>

#include "game/requests/request_messages.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

using Button = UIEscapeMenuBase::Button;
// The same id stands for different choices: 154 is esc_01 in window 48, esc_04 in 19 and 136.
const Button kLivingButtons[] = {{"esc_01", 154, 30}, {"esc_03", 155, 61}, {"esc_02", 119, 96}};
// The base class keeps only a pointer to the table, so the tables must outlive the windows, as
// these namespace-level arrays do.
const Button kDeadButtons[] = {
    {"esc_04", 154, 22}, {"esc_01", 186, 45}, {"esc_03", 185, 68}, {"esc_02", 119, 96}};
// The shared choices keep their ids from the table above; only 287 is new, and
// UIEscapeWnd::OnChoice answers it.
const Button kDeadItemButtons[] = {{"esc_05", 287, 22},
                                   {"esc_04", 154, 45},
                                   {"esc_01", 186, 68},
                                   {"esc_03", 185, 91},
                                   {"esc_02", 119, 119}};

}  // namespace

void UIEscapeMenuBase::OnCreate(int, int) {
  for (int i = 0; i < m_buttonCount; ++i) {
    const Button& b = m_buttons[i];
    const std::string base = b.name;
    hud::MakeButton(this, b.id, hud::UIPath((base + "a.bmp").c_str()),
                    hud::UIPath((base + "b.bmp").c_str()), hud::UIPath((base + "c.bmp").c_str()),
                    29, b.y, nullptr, 222, 20);
  }
  // Enter takes the choice the constructor named: 155 in the living menu, 186 in the other two.
  m_defPushId = m_enterId;
}

void UIEscapeMenuBase::OnDraw() { hud::DrawUIBitmap(this, 0, 0, m_background); }

// The id comes from the constructor, so windows 19 and 136 can share the choices below and each
// still closes itself.
void UIEscapeMenuBase::Close() { windowMgr.DeleteWindow(m_windowId); }

int UIEscapeMenuBase::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                              intptr_t a3, intptr_t a4) {
  // An id that OnChoice refuses goes on to the frame window like any other message.
  if (message == UM_COMMAND && OnChoice(int32_t(a1))) return 0;
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// Windows 19 and 136.
bool UIEscapeMenuBase::OnChoice(int32_t id) {
  switch (id) {
    case 154:
      // This choice and 186 send the same message and differ only in its argument, 0 here and 1
      // there.
      hud::SendModeMsg(MM_REQ_RESTART, 0);
      Close();
      return true;
    case 186:
      hud::SendModeMsg(MM_REQ_RESTART, 1);
      Close();
      return true;
    case 185:
      Close();
      hud::SendModeMsg(MM_QUIT_REQUEST);
      return true;
    case 119:
      Close();
      return true;
    default:
      return false;
  }
}

UIEscapeMenuWnd::UIEscapeMenuWnd()
    : UIEscapeMenuBase(WID_ESCAPEMENUWND, "win_msgbox.bmp", kLivingButtons,
                       int(std::size(kLivingButtons)), 155) {}

bool UIEscapeMenuWnd::OnChoice(int32_t id) {
  switch (id) {
    case 154:
      // Here 154 sends 1, which the base class sends for 186. This menu must therefore answer the
      // id itself and not pass it to the base version.
      hud::SendModeMsg(MM_REQ_RESTART, 1);
      Close();
      return true;
    case 155:
      hud::SendModeMsg(MM_QUIT_REQUEST);
      Close();
      return true;
    case 119:
      Close();
      return true;
    default:
      return false;
  }
}

UIEscapeMenu4Wnd::UIEscapeMenu4Wnd()
    : UIEscapeMenuBase(19, "win_msgbox.bmp", kDeadButtons, int(std::size(kDeadButtons)), 186) {}

UIEscapeWnd::UIEscapeWnd()
    : UIEscapeMenuBase(136, "win_msgbox1.bmp", kDeadItemButtons,
                       int(std::size(kDeadItemButtons)), 186) {}

bool UIEscapeWnd::OnChoice(int32_t id) {
  if (id == 287) {
    hud::SendModeMsg(MM_ESCAPE_MENU_REQUEST);
    Close();
    return true;
  }
  // All ids but 287 behave as in window 19.
  return UIEscapeMenuBase::OnChoice(id);
}
