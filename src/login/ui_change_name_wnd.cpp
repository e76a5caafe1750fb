// The rename window.
#include "login/ui_change_name_wnd.h"

#include <vector>

#include "core/mode_manager.h"
#include "login/login_mode.h"
#include "login/login_requests.h"
#include "login/login_window_util.h"
#include "login/ui_make_char_wnd.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_window_mgr.h"

namespace {
// Renames one existing character. SendMsg receives the record, which must come after OnCreate
// because it fills the edit box; OK and Enter both lead to Rename, which checks the name, sends
// the request and closes the window. The new name goes into m_copy and the login mode, while the
// record passed in keeps its old one.
constexpr int kRenameMsgRecord = 34;
}  // namespace

void UIChangeNameWnd::OnCreate(int w, int h) {
  loginui::AddButton(this, ID_OK, "btn_ok", w - 93, h - 24);
  loginui::AddButton(this, ID_CANCEL, "btn_cancel", w - 46, h - 24);
  m_nameEdit = loginui::AddNameEdit(this, 60, 44, 24);
  m_nameEdit->SetId(ID_OK);
  windowMgr.SetFocus(m_nameEdit);
  m_defPushId = ID_OK;
}

void UIChangeNameWnd::OnDraw() {
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("login_interface\\change_name.bmp")), false);
}

void UIChangeNameWnd::Rename() {
  // Until a record has arrived, OK and Enter do nothing.
  if (!m_record) return;
  const std::string name = m_nameEdit->GetText();
  std::vector<int32_t> messages;
  const NewNameVerdict verdict = CheckCharName(name, false, &messages);
  for (int32_t id : messages) windowMgr.ErrorMsg(GetMsgStr(id));
  // Only a name that is too long is cleared; after other refusals the text stays for the player to
  // correct.
  if (verdict == NewNameVerdict::kTooLong) m_nameEdit->SetText("");
  if (verdict != NewNameVerdict::kAccepted && verdict != NewNameVerdict::kReserved) return;
  m_copy.SetName(name.c_str());  // a reserved name reaches the copy, and no further
  if (verdict == NewNameVerdict::kReserved) return;
  LoginRequest request;
  BuildReqChangeCharName(static_cast<uint32_t>(g_session.m_accountId), m_copy.m_charId,
                         name.c_str(), request);
  request.Send();
  // The id and the name are left with the login mode only if it is the current mode; the request
  // has already gone out either way.
  if (auto* mode = dynamic_cast<LoginMode*>(g_modeMgr.GetCurMode())) {
    mode->m_renameCharId = m_copy.m_charId;
    mode->m_renameNewName = m_copy.Name();
  }
  windowMgr.PostDeleteWindow(this);
}

int UIChangeNameWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  switch (message) {
    case kRenameMsgRecord:
      // The window does not own the record. Rename tests this pointer only for null and works on
      // the copy; a null a1 therefore disables renaming and leaves the edit box as it was.
      m_record = reinterpret_cast<CharacterInfo*>(a1);
      if (m_record) {
        m_copy = *m_record;
        m_nameEdit->SetText(m_record->Name().c_str());
      }
      return 0;
    case UM_ENTER: Rename(); return 0;
    case UM_COMMAND:
      if (a1 == ID_OK) Rename();
      if (a1 == ID_CANCEL) windowMgr.PostDeleteWindow(this);
      return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
