// The warp destination window.
#include "windows/misc/ui_warp_list_wnd.h"

#include <algorithm>

#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Lets the player pick a warp destination and reports it to the game mode. Names arrive through
// UM_ADD_ENTRY; AddDestination puts a readable row in the list and the raw name at the same index
// of m_names, so the chosen row leads back to the name to send. Answer sends that name with the
// skill id and closes the window, so UM_SET_WARP_SKILL has to come before the choice.
constexpr int32_t kWarpMsgPrompt = 213, kWarpMsgRandom = 212, kWarpMsgCancel = 218;
const char kWarpRandom[] = "Random";
const char kWarpCancel[] = "cancel";

// Rows returns a reference, so the case without a list needs an object that outlives the call.
const std::vector<std::string> kNoWarpRows;

}  // namespace

UIWarpListWnd::~UIWarpListWnd() = default;

void UIWarpListWnd::OnCreate(int w, int h) {
  auto* prompt = new UIStaticText;
  prompt->Create(w - 30, 15);
  prompt->Move(12, 9);
  prompt->SetFont(0, 12);
  prompt->SetText(GetMsgStr(kWarpMsgPrompt), 0);
  AddChild(prompt);
  m_list = dlg::AddChoiceList(this, w, h);
  m_defPushId = ID_OK;
  m_defCancelPushId = ID_DEFAULT;
}

void UIWarpListWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

const std::vector<std::string>& UIWarpListWnd::Rows() const {
  return m_list ? m_list->m_items : kNoWarpRows;
}

void UIWarpListWnd::AddDestination(const char* text) {
  // Leaving here adds neither row nor name, which keeps the two lists in step.
  if (!text || !m_list) return;
  const std::string raw = text;
  std::string shown;
  if (raw == kWarpRandom) {
    shown = GetMsgStr(kWarpMsgRandom);
  } else if (raw == kWarpCancel) {
    shown = GetMsgStr(kWarpMsgCancel);
  } else {
    // A map file name is looked up as its world file: the last three characters become "rsw".
    std::string world = raw;
    // "town01.gat" is looked up as "town01.rsw"; a name of four or fewer characters is looked up
    // unchanged.
    if (world.size() > 4) world.replace(world.size() - 3, 3, "rsw");
    shown = g_session.GetMapDisplayName(world.c_str());
  }
  m_list->AddItem(shown.c_str());
  m_names.push_back(raw);
  Invalidate();
}

void UIWarpListWnd::Answer(const std::string& name) {
  // `name` can refer to an element of m_names, so it is sent before the window that owns it is
  // deleted.
  hud::SendModeMsg(MM_SELECT_WARP, reinterpret_cast<intptr_t>(name.c_str()), m_skillId);
  windowMgr.DeleteWindow(WID_WARPLISTWND);
}

int UIWarpListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // The row is checked at both ends because it indexes m_names; OK without a valid row leaves
      // the window open.
      if (a1 == ID_OK && m_list && m_list->m_curItem >= 0 &&
          size_t(m_list->m_curItem) < m_names.size())
        Answer(m_names[size_t(m_list->m_curItem)]);
      // Sends the raw word, not the translated row text; the temporary string lives until Answer
      // returns.
      if (a1 == ID_CANCEL) Answer(kWarpCancel);
      return 0;
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      if (m_list) m_list->SendMsg(this, message, 0, 0, 0, 0);
      return 0;
    case UM_ADD_ENTRY:
      AddDestination(reinterpret_cast<const char*>(a1));
      return 0;
    case UM_SET_WARP_SKILL:
      m_skillId = int32_t(a1);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
