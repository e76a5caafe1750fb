// The service and server list window.
#include "login/ui_select_service_wnd.h"

#include "core/client_info.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "login/login_mode.h"
#include "login/login_window_util.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

// Shows one list of choices and reports the chosen row to the login mode, remembering it under a
// settings name when one was given. The owner first sends message 80 with the report message and
// the settings name, which also works out the remembered row, and then message 40 to select that
// row. OK and Enter run through the same command path, which posts the window's deletion before
// the answer goes out.
enum : int32_t {
  kServiceCmdOk = 118,
  kServiceCmdCancel = 119,
  kServiceCmdExit = 155,
  kServiceMsgReport = 80,
  kServiceMsgSelectRemembered = 40,
  kServiceMsgShowExit = 89,
};

}  // namespace

// ---- UISelectServiceWnd ----

void UISelectServiceWnd::OnCreate(int w, int h) {
  m_list = new UIServiceList;
  // The height leaves 33 pixels under the list for the buttons: with h = 120 it spans y 22 to 87
  // and the buttons start at 96.
  m_list->Create(12, 22, w - 24, h - 55, 0);
  m_list->m_bgR = m_list->m_bgG = m_list->m_bgB = 240;
  AddChild(m_list);
  // The list carries the OK button's id, so a command sent under its own id is handled as OK.
  m_list->SetId(kServiceCmdOk);
  loginui::AddButton(this, kServiceCmdOk, "btn_ok", 189, h - 24);
  loginui::AddButton(this, kServiceCmdCancel, "btn_cancel", 234, h - 24);
  // Outside the window until the login server lists move it over Cancel (message 89).
  m_exitButton = loginui::AddButton(this, kServiceCmdExit, "login_interface\\btn_exit", 434, h - 24);
  m_defPushId = kServiceCmdOk;
}

void UISelectServiceWnd::OnDraw() {
  std::string background = uictl::UIName("login_interface\\win_service.bmp");
  if (GetServiceType() == SERVICE_PHILIPPINE) {
    const std::string ph = uictl::UIName("login_interface\\win_service_ph.bmp");
    // The special background is used only when the current skin has it; otherwise the common one
    // stays.
    if (GetResourceManager()->Exists(GetUISkinPath(ph.c_str()))) background = ph;
  }
  DrawBitmap(0, 0, uictl::SkinBitmap(background), false);
  DrawBox(0, 17, m_w, m_h - 17, loginui::ChipColor(14, 6));
  DrawBox(1, 17, m_w - 2, m_h - 17, loginui::ChipColor(2, 2));
  loginui::DrawButtonBar(this);
}

int UISelectServiceWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case kServiceMsgReport: {
      m_reportMessage = static_cast<int32_t>(a1);
      m_valueName = a2 ? reinterpret_cast<const char*>(a2) : "";
      // The service type is the fallback row, kept when no settings name came or no value can be
      // read under it.
      m_rememberedIndex = GetServiceType();
      uint32_t value = 0;
      if (!m_valueName.empty() && loginui::ReadDword(m_valueName.c_str(), value))
        m_rememberedIndex = static_cast<int32_t>(value);
      return 0;
    }
    case kServiceMsgSelectRemembered:
      if (m_list) m_list->SendMsg(this, UM_LIST_SELECT, m_rememberedIndex, 0, 0, 0);
      return 0;
    case kServiceMsgShowExit:
      if (m_exitButton) m_exitButton->Move(234, m_exitButton->m_y);
      return 0;
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      if (m_list) m_list->SendMsg(this, message, 0, 0, 0, 0);
      return 0;
    case UM_COMMAND: OnCommand(static_cast<int>(a1)); return 0;
    case UM_ENTER: OnCommand(kServiceCmdOk); return 0;
    case UM_DEFAULT2: return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UISelectServiceWnd::OnCommand(int id) {
  switch (id) {
    case kServiceCmdOk: {
      const int selected = m_list ? m_list->m_curItem : -1;
      // With no row selected, OK and Enter do nothing and the window stays open.
      if (selected == -1) return;
      // The members are still read below, so this relies on the deletion being deferred until the
      // command has finished.
      windowMgr.PostDeleteWindow(this);
      loginui::SendToMode(m_reportMessage, selected);
      loginui::PlayButtonSound();
      m_rememberedIndex = selected;
      if (!m_valueName.empty())
        loginui::WriteDword(m_valueName.c_str(), static_cast<uint32_t>(selected));
      return;
    }
    case kServiceCmdCancel:
      windowMgr.PostDeleteWindow(this);
      loginui::SendToMode(MM_CANCEL_SERVER);
      return;
    case kServiceCmdExit:
      // Only the answer 121 quits; any other leaves the window open.
      if (windowMgr.ErrorMsg(GetMsgStr(17), 2) == 121) {
        loginui::SendToMode(MM_QUIT);
        windowMgr.PostDeleteWindow(this);
      }
      return;
    default: return;
  }
}
