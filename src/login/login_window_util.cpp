// Shared pieces of the login windows.
#include "login/login_window_util.h"

#include "core/device_settings.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "engine/wave_res.h"
#include "login/character_info.h"
#include "login/login_mode.h"
#include "login/ui_change_name_wnd.h"
#include "login/ui_login_edit.h"
#include "login/ui_login_wnd.h"
#include "login/ui_make_char_wnd.h"
#include "login/ui_notice_wnd.h"
#include "login/ui_select_char_for_integration_wnd.h"
#include "login/ui_select_char_wnd.h"
#include "login/ui_select_service_wnd.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_login_boxes.h"
#include "windows/misc/ui_msg_box_windows.h"
#include "windows/misc/ui_say_dialog_wnd.h"

namespace loginui {

// The mode is looked up on every call, so a message goes to whichever mode is current at that
// moment. A result of 0 can be the mode's own answer as well as the lack of a mode.
int SendToMode(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) {
  Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a1, a2, a3) : 0;
}

void PlayButtonSound() {
  const char* wave = Korean("버튼소리.wav");
  // A hook that is set takes the place of PlayWave and gets the same arguments; the sound is not
  // played through both.
  if (windowMgr.m_hooks.playWave) {
    windowMgr.m_hooks.playWave(wave, 0, 0, 0, 250, 40, 1.0f);
    return;
  }
  PlayWave(wave, 0, 0, 0, 250, 40, 1.0f);
}

// Pictures 0, 1 and 2 are the normal, over and pressed states. `over` and `pressed` are given
// without ".bmp", and each falls back separately to the name made from `base`. The pictures are
// set before Create because the button's size is read from them.
UIBitmapButton* AddButton(UIWindow* parent, int id, const std::string& base, int x, int y,
                          const std::string& over, const std::string& pressed) {
  auto* button = new UIBitmapButton;
  button->SetBitmapName(uictl::UIName((base + ".bmp").c_str()).c_str(), 0);
  button->SetBitmapName(
      uictl::UIName(((over.empty() ? base + "_a" : over) + ".bmp").c_str()).c_str(), 1);
  button->SetBitmapName(
      uictl::UIName(((pressed.empty() ? base + "_b" : pressed) + ".bmp").c_str()).c_str(), 2);
  // With no usable picture size the button still gets 40 x 20, so it does not end up with an empty
  // area.
  const int w = button->m_bitmapMaxWidth > 0 ? button->m_bitmapMaxWidth : 40;
  const int h = button->m_bitmapMaxHeight > 0 ? button->m_bitmapMaxHeight : 20;
  button->Create(w, h);
  button->Move(x, y);
  button->SetId(id);
  parent->AddChild(button);
  return button;
}

UILoginEdit* AddEdit(UIWindow* parent, int x, int y, int limit) {
  auto* edit = new UILoginEdit;
  edit->Create(100, 16);
  edit->Move(x, y);
  edit->m_limit = limit;
  parent->AddChild(edit);
  return edit;
}

UINameEditCtrl* AddNameEdit(UIWindow* parent, int x, int y, int limit) {
  auto* edit = new UINameEditCtrl;
  edit->Create(100, 16);
  // Set after Create, so that the picture's size replaces the 100 x 16 given there.
  edit->SetBitmap(uictl::UIName("login_interface\\name-edit.bmp").c_str());
  edit->Move(x, y);
  edit->m_limit = limit;
  parent->AddChild(edit);
  return edit;
}

// The key is opened anew for each read. The caller can put its default in `value` beforehand and
// ignore the result, or use the result to tell a stored value from that default.
bool ReadDword(const char* name, uint32_t& value) {
  auto key = plat::SettingsKey::Open(kRegistryBaseKey);
  return key && key->QueryDword(name, value);
}

bool ReadString(const char* name, std::string& value) {
  auto key = plat::SettingsKey::Open(kRegistryBaseKey);
  return key && key->QueryString(name, value);
}

// The parts start at 0, so the colour is defined even if the skin manager fills in nothing.
uint32_t ChipColor(int column, int row) {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetChipColor(column, row, &r, &g, &b);
  return uictl::Rgb(r, g, b);
}

void DrawButtonBar(UIWindow* w) {
  const CBitmapRes* left = uictl::SkinBitmap(uictl::UIName("basic_interface\\btnbar_left2.bmp"));
  const CBitmapRes* right = uictl::SkinBitmap(uictl::UIName("basic_interface\\btnbar_right2.bmp"));
  const CBitmapRes* mid = uictl::SkinBitmap(uictl::UIName("basic_interface\\btnbar_mid2.bmp"));
  // Each piece is placed by its own height, so pieces of different heights still share the
  // window's bottom edge. A picture that did not load is skipped and the others are drawn.
  if (left) w->DrawBitmap(0, w->m_h - left->m_height, left, false);
  if (right) w->DrawBitmap(w->m_w - right->m_width, w->m_h - right->m_height, right, false);
  if (mid) {
    // The 42 leaves 21 pixels at each end, and the rest is divided into 21-pixel steps rounded up.
    // A width of 280 leaves 238, which is 11 steps and 7 pixels over, so 12 tiles go at x = 21 to
    // 252.
    const int tiles = (w->m_w - 42) / 21 + ((w->m_w - 42) % 21 ? 1 : 0);
    for (int i = 0; i < tiles; ++i) w->DrawBitmap(21 * (i + 1), w->m_h - mid->m_height, mid, false);
  }
}

// Returns nothing, so a caller that must know whether the value was stored has to read it back.
void WriteDword(const char* name, uint32_t value) {
  if (auto key = plat::SettingsKey::Create(kRegistryBaseKey)) key->SetDword(name, value);
}

void WriteString(const char* name, const std::string& value) {
  if (auto key = plat::SettingsKey::Create(kRegistryBaseKey)) key->SetString(name, value);
}

void OpenWebPage(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
  plat::proc::Run("xdg-open", {url}, false);
}

}  // namespace loginui

namespace {

// Gives every window class a plain function of the one signature SetWindowFactory takes; the
// int32_t argument is not used.
template <typename T>
UIWindow* MakeLoginWindowOf(int32_t) {
  return new T;
}

}  // namespace

// Has to run before the window manager is asked for one of these ids. Nothing is built here, only
// factories are set. The character count hook reads g_mergeCharCount when it is called, so it
// gives the count of that moment and not the one at registration.
void RegisterLoginWindows() {
  SetWindowFactory(WID_SELECTSERVICEWND, &MakeLoginWindowOf<UISelectServiceWnd>);
  SetWindowFactory(WID_LOGINWND, &MakeLoginWindowOf<UILoginWnd>);
  SetWindowFactory(WID_SELECTCHARWND, &MakeLoginWindowOf<UISelectCharWnd>);
  SetWindowFactory(WID_SELECTCHARFORINTEGRATIONWND,
                   &MakeLoginWindowOf<UISelectCharForIntegrationWnd>);
  // The merge choice is made wide enough for nine slots a row above twelve characters.
  windowMgr.m_hooks.characterCount = [] { return g_mergeCharCount; };
  SetWindowFactory(WID_CHANGENAMEWND, &MakeLoginWindowOf<UIChangeNameWnd>);
  SetWindowFactory(WID_MAKECHARWND, &MakeLoginWindowOf<UIMakeCharWnd>);
  SetWindowFactory(WID_NOTICEWND, &MakeLoginWindowOf<UINoticeWnd>);
  SetWindowFactory(WID_WAITWND, &MakeLoginWindowOf<UIWaitWnd>);
  SetWindowFactory(WID_SAYDIALOGWND, &MakeLoginWindowOf<UISayDialogWnd>);
  SetWindowFactory(kLoginOkCancelWnd, &MakeLoginWindowOf<UILoginOkCancelWnd>);
  // The message boxes and small dialogs the login states and, later, the game open.
  RegisterMsgBoxWindows();
  RegisterMiscWindows();
}
