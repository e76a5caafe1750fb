// The NPC talk window and the click guard it shares with the NPC menu.
#include "windows/misc/ui_say_dialog_wnd.h"

#include "game/requests/request_messages.h"
#include "platform/clock.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// AcceptNpcDialogClick compares strictly below this, so a click exactly 300 ms after the last
// accepted one goes through.
constexpr uint32_t kNpcClickGuardMs = 300;
constexpr int kSayWrapBytes = 35;
constexpr int kSayRowY = 24;  // the button row lies this far above the bottom edge
constexpr int kSayButtonGap = 4;

// `any` separates "no click yet" from a click taken at tick 0; without it, a first click in the
// first 300 ms of the tick count would be refused.
struct ClickGuard {
  bool any = false;
  uint32_t at = 0;
};
ClickGuard g_clickGuard;

// Lines() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::string> kNoSayLines;

}  // namespace

// A refused click leaves the stored time alone, so steady clicking still gets through: accepted at
// 1000, refused at 1200, accepted again at 1300.
bool AcceptNpcDialogClick() {
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right across the tick count's wrap.
  if (g_clickGuard.any && now - g_clickGuard.at < kNpcClickGuardMs) return false;
  g_clickGuard.any = true;
  g_clickGuard.at = now;
  return true;
}

void ResetNpcDialogClickGuard() { g_clickGuard = ClickGuard{}; }

UISayDialogWnd::~UISayDialogWnd() = default;

void UISayDialogWnd::OnCreate(int w, int h) {
  m_textList = new UIMessageTextList;
  m_textList->Create(10, 10, w - 20, h - 40, 0);
  AddChild(m_textList);
  // SendMsg ignores ID_DEFAULT as a command, so the default push does nothing until a next or
  // close button is shown.
  m_defPushId = ID_DEFAULT;
  m_defCancelPushId = ID_DEFAULT;
}

void UISayDialogWnd::Resize(int w, int h) {
  UIFrameWnd::Resize(w, h);
  // The same insets as in OnCreate. The buttons are not moved here: AddButton places them from the
  // window size at the time it runs, so resize before adding.
  if (m_textList) m_textList->Resize(w - 20, h - 40);
}

void UISayDialogWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UISayDialogWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

const std::vector<std::string>& UISayDialogWnd::Lines() const {
  return m_textList ? m_textList->m_items : kNoSayLines;
}

std::vector<int32_t> UISayDialogWnd::ButtonIds() const {
  std::vector<int32_t> ids;
  for (const UIBitmapButton* b : m_buttons) ids.push_back(b->m_id);
  return ids;
}

void UISayDialogWnd::AddButton(int32_t id, const char* name) {
  const std::string base = name ? name : "";
  UIBitmapButton* button = nullptr;
  for (auto it = m_hiddenButtons.begin(); it != m_hiddenButtons.end(); ++it) {
    // A hidden button is reused only when id and bitmap name both match, since the same id may
    // come back with another picture.
    if (it->first->m_id == id && it->second == base) {
      button = it->first;
      m_hiddenButtons.erase(it);
      break;
    }
  }
  if (!button) button = AddSkinButton(this, base.c_str(), id, 0, 0);
  // The row fills from the right edge leftwards, 4 pixels apart, in the order of adding.
  int used = 0;
  for (const UIBitmapButton* b : m_buttons) used += b->m_w + kSayButtonGap;
  // In a window 280 wide, a first button of width 42 lands at 280 - 4 - 0 - 42 = 234; a second
  // one, with 46 used, at 188.
  button->Move(m_w - 4 - used - button->m_w, m_h - kSayRowY);
  m_buttons.push_back(button);
  m_buttonBases.push_back(base);
}

void UISayDialogWnd::RemoveButton(int32_t id) {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i]->m_id != id) continue;
    // Out of the window: neither drawn nor hit; the later buttons keep their places.
    m_buttons[i]->Move(m_w, m_h);
    // m_buttons and m_buttonBases run in parallel: both entries are read before the erases, and
    // both must go at the same index.
    m_hiddenButtons.emplace_back(m_buttons[i], m_buttonBases[i]);
    m_buttons.erase(m_buttons.begin() + std::ptrdiff_t(i));
    m_buttonBases.erase(m_buttonBases.begin() + std::ptrdiff_t(i));
    return;
  }
}

void UISayDialogWnd::Next() {
  if (!AcceptNpcDialogClick()) return;
  hud::SendModeMsg(m_modeMsg, m_npcId, BUTTON_NEXT);
  // The old page stays readable until the next UM_SAY_TEXT with a text clears it; lines that
  // follow are then added to the new page.
  m_clearOnNextText = true;
  SendMsg(this, UM_HIDE_NEXT, 0, 0, 0, 0);
}

int UISayDialogWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_DEFAULT) return 0;
      if (a1 == BUTTON_NEXT) {
        Next();
        return 0;
      }
      // The game mode deletes this window on the close message: nothing may follow the call.
      hud::SendModeMsg(m_modeMsg, m_npcId, a1);
      return 0;
    case UM_ARROW_UP:
    case UM_ARROW_DOWN:
      if (m_textList) m_textList->SendMsg(this, message, 0, 0, 0, 0);
      return 0;
    case UM_SHOW_NEXT:
      m_defPushId = BUTTON_NEXT;
      m_modeMsg = MM_REQ_NEXT_DIALOG;
      AddButton(BUTTON_NEXT, "btn_next");
      Invalidate();
      return 0;
    case UM_SAY_TEXT:
      if (a1 && m_textList) {
        if (m_clearOnNextText) {
          m_textList->ClearItems();
          m_clearOnNextText = false;
        }
        m_textList->SendMsg(this, UM_SETMESSAGETEXT, a1, a3 == 0 ? kSayWrapBytes : a3, 1, 0);
      }
      // Set even when the text is null: Next and the other buttons send this id with their mode
      // message.
      m_npcId = int32_t(a2);
      Invalidate();
      return 0;
    case UM_HIDE_NEXT:
      m_defPushId = ID_DEFAULT;
      RemoveButton(BUTTON_NEXT);
      Invalidate();
      return 0;
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    case UM_SHOW_CLOSE:
      m_defPushId = BUTTON_CLOSE;
      m_modeMsg = MM_CLOSE_DIALOG;
      AddButton(BUTTON_CLOSE, "btn_close");
      Invalidate();
      return 0;
    case UM_SET_MODE_MSG:
      // A later UM_SHOW_NEXT or UM_SHOW_CLOSE overwrites this, so a caller with its own message
      // must send it after them.
      m_modeMsg = int32_t(a1);
      return 0;
    case UM_ADD_BUTTON:
      AddButton(int32_t(a1), reinterpret_cast<const char*>(a2));
      Invalidate();
      return 0;
    case UM_REMOVE_BUTTON:
      RemoveButton(int32_t(a1));
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
