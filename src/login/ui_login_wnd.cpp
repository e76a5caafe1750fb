// The login window.
#include "login/ui_login_wnd.h"

#include <cstring>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/option_services.h"
#include "engine/formats/bitmap_res.h"
#include "engine/video_player.h"
#include "login/login_mode.h"
#include "login/login_window_util.h"
#include "login/ui_login_edit.h"
#include "platform/fs.h"
#include "platform/settings.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_window_mgr.h"

// Collects an account name and a password, passes them to the login mode and keeps the name in the
// settings if the player wants that. OnCreate builds the controls and then loads the settings into
// them; later input arrives in SendMsg and goes through OnCommand. The global g_isBrannoxID holds
// the chosen tab, which decides both the background picture and the sign-up page for the Korean
// service.
extern CVideoPlayer g_videoPlayer;

namespace {

enum : int32_t {
  kLoginCmdConnect = 120,
  kLoginCmdExit = 155,
  kLoginCmdCancel = 119,
  kLoginCmdSave = 147,
  kLoginCmdRequest = 201,
  kLoginCmdIntro = 219,
  kLoginCmdFirstTab = 293,
  kLoginCmdSecondTab = 294,
  kLoginMsgShowCancel = 88,
};

constexpr int kMinTextLength = 4;

bool HasRequestButton(int32_t service) {
  return service == 0 || service == 3 || service == 10 || service == 11 || service == 13 ||
         service == 14;
}

}  // namespace

std::string PortalSignupPage() {
  auto key = plat::SettingsKey::Open(kDeploymentKey);
  std::string page;
  // The result stays empty when the settings key cannot be opened.
  if (key) key->QueryString("PortalSignupPage", page);
  return page;
}

void UILoginWnd::OnCreate(int w, int h) {
  (void)w, (void)h;
  const int32_t service = GetServiceType();
  loginui::AddButton(this, kLoginCmdConnect, "login_interface\\btn_connect", 189, 96);
  loginui::AddButton(this, kLoginCmdExit, "login_interface\\btn_exit", 234, 96);
  // Outside the window until the login mode lets the player go back (message 88).
  m_cancelButton = loginui::AddButton(this, kLoginCmdCancel, "login_interface\\btn_cancel", 434, 96);
  // The intro button is nested here, so a service without the request button gets no intro button
  // even if the movie file exists.
  if (HasRequestButton(service)) {
    UIBitmapButton* request =
        loginui::AddButton(this, kLoginCmdRequest, "login_interface\\btn_request", 4, 96);
    request->SetToolTip(GetMsgStr(314));
    if (plat::fs::Exists(CVideoPlayer::kMovieName))
      loginui::AddButton(this, kLoginCmdIntro, "login_interface\\btn_intro", 137, 96);
  }
  m_defPushId = kLoginCmdConnect;
  m_passwordEdit = loginui::AddEdit(this, 92, 62, 24);
  m_passwordEdit->m_maskChar = '*';
  m_passwordEdit->SetTextColor(242, 242, 242);
  m_accountEdit = loginui::AddEdit(this, 92, 30, 24);
  m_accountEdit->SetTextColor(242, 242, 242);
  // The light text needs a dark box: on the edit box's own white it could not be read.
  m_passwordEdit->SetBackColor(14, 22, 36);
  m_accountEdit->SetBackColor(14, 22, 36);
  // Needs both edit boxes, and sets m_saveFlag and the account name that the check box and the
  // focus choice below depend on.
  LoadSettings();
  m_passwordEdit->WipeText();
  m_saveBox = new UICheckBox;
  m_saveBox->SetBitmaps(uictl::UIName("login_interface\\chk_saveon.bmp").c_str(),
                        uictl::UIName("login_interface\\chk_saveoff.bmp").c_str());
  // The picture gives the box its size; 12 x 12 stands in when it cannot be loaded.
  const CBitmapRes* on = uictl::SizingBitmap(uictl::UIName("login_interface\\chk_saveon.bmp"));
  m_saveBox->Create(on ? on->m_width : 12, on ? on->m_height : 12);
  m_saveBox->Move(232, 33);
  m_saveBox->SetCheck(m_saveFlag == 1 ? 1 : 0);
  AddChild(m_saveBox);
  if (service == SERVICE_KOREA) {
    const std::string tab = "login_interface\\win_transbtn";
    // One picture serves as the normal, over and pressed state, because the selected tab is shown
    // by the window background in OnDraw.
    loginui::AddButton(this, kLoginCmdFirstTab, tab, 1, 1, tab, tab);
    loginui::AddButton(this, kLoginCmdSecondTab, tab, 141, 1, tab, tab);
  }
  // With a remembered account name the player can type the password at once.
  windowMgr.SetFocus(m_accountEdit->GetTextLength() > 0 ? m_passwordEdit : m_accountEdit);
}

void UILoginWnd::LoadSettings() {
  // Without the settings key both boxes are emptied and m_saveFlag keeps its value.
  if (!plat::SettingsKey::Open(kRegistryBaseKey)) {
    m_accountEdit->SetText("");
    m_passwordEdit->WipeText();
    return;
  }
  uint32_t check = 0;
  loginui::ReadDword("CHECKSAVE", check);
  // Only a stored 1 turns saving on; a missing value or a 2 counts as off.
  m_saveFlag = check == 1 ? 1 : 0;
  std::string id;
  if (m_saveFlag == 1 && loginui::ReadString("ID", id)) {
    // A stored name may be longer than the box's 24, so it is cut before it is shown.
    if (id.size() > 24) id.resize(24);
    m_accountEdit->SetText(id.c_str());
  }
  m_passwordEdit->WipeText();
}

void UILoginWnd::SaveSettings() {
  auto key = plat::SettingsKey::Create(kRegistryBaseKey);
  if (!key) return;
  // Only the account name: the password is never stored.
  key->SetString("ID", m_saveFlag == 1 && m_accountEdit ? m_accountEdit->GetText() : "");
  key->SetDword("CHECKSAVE", static_cast<uint32_t>(m_saveFlag));
  key->SetDword("BITWISE", 1);
}

void UILoginWnd::OnDraw() {
  const char* name = "login_interface\\win_login.bmp";
  if (GetServiceType() == SERVICE_KOREA)
    name = g_isBrannoxID ? "login_interface\\win_login_K2.bmp" : "login_interface\\win_login_K1.bmp";
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName(name)), false);
}

int UILoginWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  switch (message) {
    case UM_COMMAND: OnCommand(static_cast<int>(a1), a2); return 0;
    case UM_ENTER: OnCommand(kLoginCmdConnect, 0); return 0;
    case UM_DEFAULT2: return 0;
    case kLoginMsgShowCancel:
      // Moves the button from x 434 into view, to the same position as the Exit button.
      if (m_cancelButton) m_cancelButton->Move(234, 96);
      return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UILoginWnd::Connect() {
  loginui::PlayButtonSound();
  // If either text is shorter than 4, message 18 appears, nothing is sent and the window stays
  // open.
  if (m_passwordEdit->GetTextLength() < kMinTextLength ||
      m_accountEdit->GetTextLength() < kMinTextLength) {
    windowMgr.ErrorMsg(GetMsgStr(18));
    return;
  }
  // The pointer leads into the edit box's own text, so this must come before WipeText, and the
  // receiver cannot keep the pointer for later use.
  loginui::SendToMode(MM_SET_PASSWORD, reinterpret_cast<intptr_t>(m_passwordEdit->GetText()));
  m_passwordEdit->WipeText();
  loginui::SendToMode(MM_SET_ACCOUNT, reinterpret_cast<intptr_t>(m_accountEdit->GetText()));
  // The request follows the password and the account name, so the mode has both when it is asked
  // to log in.
  loginui::SendToMode(MM_REQ_LOGIN);
  windowMgr.PostDeleteWindow(this);
  // Still reads m_accountEdit, so it relies on the posted deletion not having happened yet.
  SaveSettings();
}

void UILoginWnd::RequestAccount() {
  if (GetServiceType() == SERVICE_KOREA) {
    if (g_isBrannoxID) {
      g_modeMgr.Quit();
      loginui::OpenWebPage(PortalSignupPage());
      return;
    }
    // Any answer other than 121 leaves the game running and opens no page.
    if (windowMgr.ErrorMsg(GetMsgStr(662), 2) != 121) return;
  }
  g_modeMgr.Quit();
  loginui::OpenWebPage(g_clientInfo.m_registrationWeb);
}

void UILoginWnd::OnCommand(int id, intptr_t a2) {
  switch (id) {
    case kLoginCmdConnect: Connect(); return;
    case kLoginCmdExit:
      // Saved before the question, so the settings are written even if the player decides to stay.
      SaveSettings();
      if (windowMgr.ErrorMsg(GetMsgStr(17), 2) == 121) {
        loginui::SendToMode(MM_QUIT);
        windowMgr.PostDeleteWindow(this);
      }
      return;
    case kLoginCmdCancel: loginui::SendToMode(MM_NOTICE_ANSWER, 0, 0, 0); return;
    case kLoginCmdSave:
      // a2 carries the new state of the check box, which is stored at once and does not wait for a
      // login.
      m_saveFlag = a2 ? 1 : 0;
      SaveSettings();
      return;
    case kLoginCmdRequest: RequestAccount(); return;
    case kLoginCmdIntro: g_videoPlayer.PlayIntro(0); return;
    case kLoginCmdFirstTab:
      // OnDraw picks the picture from this global, so each tab change needs a redraw.
      g_isBrannoxID = 0;
      Invalidate();
      return;
    case kLoginCmdSecondTab:
      g_isBrannoxID = 1;
      Invalidate();
      return;
    default: return;
  }
}
