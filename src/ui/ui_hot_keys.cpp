// UIWindowMgr's keyboard: the hot keys that open and close windows, send chat shortcuts and
// emotions, drive the skill aim and walk the Esc closing order; the battle-mode shortcut keys of
// the three letter rows; and the chat input questions the window procedure asks.
#include "ui/ui_hot_keys.h"

#include <algorithm>

#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "net/server_connection.h"
#include "platform/window.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_effect_preview.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"

namespace {

// Windows virtual-key codes; the "menu" key is Alt.
enum : uint32_t {
  kVkShift = 16,
  kVkControl = 17,
  kVkMenu = 18,
};
constexpr int32_t kWmShortcut = 41;  // the shortcut bar's message (slot, row)
constexpr size_t kChatShortcutBytes = 255;

Mode* CurMode() { return g_modeMgr.GetCurMode(); }
// Without a current mode nothing is sent and the result is 0, which callers read as "no" (no skill
// aim, for instance).
int SendMode(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
  Mode* mode = CurMode();
  return mode ? mode->SendMsg(message, a, b, c) : 0;
}

// A set keyDown service replaces the platform query entirely; the platform is asked only when it
// is unset.
bool KeyHeld(uint32_t vk) {
  const HotKeyServices& s = GetHotKeyServices();
  return s.keyDown ? s.keyDown(vk) : plat::win::IsKeyDown(vk);
}

// The emotion of Ctrl + digit (1 to 9) by service type; -1 for none.
int32_t DigitEmotion(int digit, int serviceType) {
  // `digit` must be 1 to 9, since it indexes both tables as digit - 1; ProcessHotKey keeps Ctrl+0
  // away from here. This service type has an order of its own for all nine digits.
  if (serviceType == 14) {
    static const int32_t kType14[9] = {66, 67, 13, 35, 48, 49, 50, 51, 64};
    return kType14[digit - 1];
  }
  static const int32_t kType0[9] = {13, 35, 48, 49, 50, 51, 64, 66, 67};
  const int32_t e = kType0[digit - 1];
  // Type 0 has the whole row; the others listed here answer to one or two digits only. Type 4
  // accepts just 7, which gives kType0[6] = 64, and type 6 accepts 1 and 2, giving 13 and 35.
  switch (serviceType) {
    case 0:
      return e;
    case 4:
      return digit == 7 ? e : -1;
    case 6:
      return digit <= 2 ? e : -1;
    case 7:
      return digit == 3 ? e : -1;
    case 8:
    case 9:
      return digit == 4 || digit == 5 ? e : -1;
    case 11:
      return digit == 1 ? 64 : -1;
    case 12:
      return digit == 1 ? 51 : -1;
    default:
      return -1;
  }
}

}  // namespace

// One shared instance for the whole program. Its hooks may be left unset, so each use in this code
// tests the hook before calling it.
HotKeyServices& GetHotKeyServices() {
  static HotKeyServices services;
  return services;
}

// The result tells only whether the window exists, not what the button did. `windowId` indexes
// m_windows unchecked, so it must be a valid id.
bool UIWindowMgr::PressButton(int windowId, int buttonId) {
  UIWindow* w = m_windows[size_t(windowId)];
  if (!w) return false;
  w->SendMsg(nullptr, UM_COMMAND, buttonId, 0, 0, 0);
  return true;
}

void UIWindowMgr::ToggleWindow(int id) {
  // The second test matters when DeleteWindow reports false although the window still stands: it
  // is then left alone instead of being made again.
  if (!DeleteWindow(id) && !WindowOf(id)) MakeWindow(id);
}

// The tab is stored before the window is made. With tab 0 open, asking for 0 again only closes the
// window, while asking for 1 closes it and makes it anew with radio 1.
void UIWindowMgr::MessengerGroupTab(int tab) {
  const int32_t old = MESSENGERGROUPWNDINFO.radio;
  MESSENGERGROUPWNDINFO.radio = tab;
  const bool wasOpen = DeleteWindow(WID_MESSENGERGROUPTAB);
  if (!wasOpen || old != tab) MakeWindow(WID_MESSENGERGROUPTAB);
}

// The session's record is cleared even outside the game mode; only the companion record (kind 0
// for the homunculus, 1 for the mercenary) needs the game mode and its service.
void UIWindowMgr::CompanionCommand(bool homunculus) {
  Session& s = g_session;
  if (homunculus)
    s.ClearHomunInfo();
  else
    s.ClearMercenaryInfo();
  const HotKeyServices& services = GetHotKeyServices();
  if (!g_modeMgr.GetGameMode() || !services.setCompanionRecord) return;
  const int32_t actorId = homunculus ? s.m_homun.actorId : s.m_merc.actorId;
  services.setCompanionRecord(actorId, homunculus ? 0 : 1, {9, 0, 0, 0, 0, 0});
}

// Esc closes at most one thing from the first group and returns, so repeated presses peel the
// windows off in this order. Alt+X skips that group and starts at the modal check.
void UIWindowMgr::EscapeClosingOrder(bool fromAltX) {
  if (!fromAltX) {
    for (int id : {12, 46, 142, 82})
      if (m_windows[size_t(id)]) {
        DeleteWindow(id);
        return;
      }
    if (m_windows[WID_OKWND116]) {
      if (GetHotKeyServices().clearOkWnd116Flag) GetHotKeyServices().clearOkWnd116Flag();
      DeleteWindow(WID_OKWND116);
      return;
    }
    // An open window 139 gets its button 135 pressed instead of being deleted here, and that uses
    // up the Esc.
    if (PressButton(139, 135)) return;
  }
  // While a modal window is up, a quit is pending or no mode runs, the key only sets the modal
  // result to -1; neither the quit question nor the escape menu may open on top.
  if (m_modalWnd || g_quitRequested || !CurMode()) {
    m_modalResult = -1;
    return;
  }
  // Outside the game mode the key asks before quitting, and the connection is closed before the
  // mode is told to quit.
  if (!g_modeMgr.GetGameMode()) {
    if (ErrorMsg(GetMsgStr(17), 2, 1, 0, 0) == ID_YES) {
      GetServerConnection()->Close();
      SendMode(MM_QUIT);
    }
    return;
  }
  const HotKeyServices& services = GetHotKeyServices();
  const bool dead = services.isPlayerDead && services.isPlayerDead();
  // Windows 19 and 136 belong to a dead player: an open one is closed, and one is made only if
  // neither was open. So for a dead player successive presses open and close it. An unset item
  // check leads to 19.
  if (m_windows[19]) {
    DeleteWindow(19);
  } else if (m_windows[136]) {
    DeleteWindow(136);
  } else if (dead) {
    MakeWindow(services.checkSpecialItem && services.checkSpecialItem() ? 136 : 19);
  }
  // An open escape menu is closed in any case, but a dead player cannot open it.
  if (m_windows[WID_ESCAPEMENUWND])
    DeleteWindow(WID_ESCAPEMENUWND);
  else if (!dead)
    MakeWindow(WID_ESCAPEMENUWND);
}

void UIWindowMgr::SendChatShortcut(int n) {
  const std::vector<std::string>& lines = g_session.m_chatShortcuts;
  if (n < 0 || size_t(n) >= lines.size()) return;
  // Works on a copy cut to 255 bytes, so the stored shortcut stays as it is.
  const std::string line = lines[size_t(n)].substr(0, kChatShortcutBytes);
  if (!line.empty() && line[0] == '/') {
    const HotKeyServices& services = GetHotKeyServices();
    ChatCommand command;
    // A line starting with '/' that is not accepted as a command is dropped; it never goes out as
    // ordinary chat.
    if (!services.processChatCommand || !services.processChatCommand(line, &command)) return;
    // A negative offset leaves m_chatText untouched; an offset equal to the length makes it empty.
    if (command.restOffset >= 0 && size_t(command.restOffset) <= line.size())
      m_chatText = line.substr(size_t(command.restOffset));
    // These pointers lead into the local `command`, so they are valid only while SendMode runs.
    const char* args[3] = {command.args[0].c_str(), command.args[1].c_str(),
                           command.args[2].c_str()};
    SendMode(MM_PROCESS_COMMAND, command.id, reinterpret_cast<intptr_t>(args));
    return;
  }
  // The chat messages below carry no arguments, so the text has to be in m_chatText before they
  // are sent.
  m_chatText = line;
  // A guild or party target without a guild or party falls through to ordinary chat.
  if (g_session.m_chatTarget == 2 && g_guildInfo.m_guildId != 0)
    SendMode(MM_GUILD_CHAT);
  else if (g_session.m_chatTarget == 1 && g_session.GetPartyMemberCount() != 0)
    SendMode(MM_PARTY_CHAT);
  else
    SendMode(MM_SEND_CHAT);
}

// Needs a focused window: m_focusWnd is used without a test, and ProcessHotKey checks it before
// calling.
void UIWindowMgr::CycleFocus(bool backwards) {
  UIWindow* focus = m_focusWnd;
  UIWindow* parent = focus->m_parent;
  if (!parent) return;
  UIWindow* next = backwards ? parent->GetPrevFocusChild(focus) : parent->GetNextFocusChild(focus);
  if (next) {
    if (!next->CanGetFocus()) return;
    // The old window is told while it is still m_focusWnd, the new one only after it has taken
    // that place.
    focus->OnKillFocus();
    m_focusWnd = next;
    next->OnSetFocus();
    return;
  }
  // Wrap around to the first (or last) child that can take the focus.
  UIWindow* wrap = nullptr;
  // Forwards the loop stops at the first child that fits; backwards it runs to the end, so the
  // last match stays. With no match, SetFocus gets null.
  for (UIWindow* child : parent->m_children)
    if (child->CanGetFocus()) {
      wrap = child;
      if (!backwards) break;
    }
  SetFocus(wrap);
}

// A false result does not mean that nothing happened: Enter, Esc and the function keys act and
// still return false. Actions that must not repeat while a key is held test `first`.
bool UIWindowMgr::ProcessHotKey(uint32_t key, int firstPress) {
  Session& s = g_session;
  const bool first = firstPress != 0;
  // A call from the command list counts as Alt being held, whatever the keyboard says.
  const bool alt = firstPress == kHotKeyFromCommandList || KeyHeld(kVkMenu);
  const bool ctrl = KeyHeld(kVkControl);
  const bool shift = KeyHeld(kVkShift);
  const bool hud = m_windows[WID_BASICINFOWND] != nullptr;
  const int service = GetServiceType();
  Mode* mode = CurMode();
  const bool aim = mode && SendMode(MM_GET_SKILL_AIM_STATE) != 0;
  switch (key) {
    case 9:  // Tab
      if (ctrl) return PressButton(WID_BASICINFOWND, 153);
      if (m_focusWnd)
        CycleFocus(shift);
      else
        FocusFirstEdit();
      return false;
    case 13:  // Enter
      if (s.m_isBattleMode == 1)
        s.m_isChatTyping = service == 0 || service == 5 || service == 15 ? 0 : !s.m_isChatTyping;
      if (first) OnEnterKey();
      return false;
    case 27:  // Esc
      if (first) EscapeClosingOrder(false);
      return false;
    case 32:  // Space starts typing in battle mode
      if (IsChatInputFocused() && s.m_isBattleMode == 1 && s.m_isChatTyping == 0) {
        s.m_isChatTyping = 1;
        s.m_eatNextSpace = 1;
      }
      return false;
    case 33:  // Page Up
      // A page is five levels, but only four from level 1, so the aim goes 1, 5, 10; Page Down
      // mirrors this with 5 back to 1.
      if (aim)
        SendMode(MM_WHEEL_UP, SendMode(MM_GET_SKILL_AIM_LEVEL) == 1 ? 4 : 5);
      else if (mode)
        SendToFrameWindows(3);
      return false;
    case 34:  // Page Down
      if (aim)
        SendMode(MM_WHEEL_DOWN, SendMode(MM_GET_SKILL_AIM_LEVEL) == 5 ? 4 : 5);
      else if (mode)
        SendToFrameWindows(4);
      return false;
    case 35:  // End
      if (alt) {
        if (!first || !mode) return false;
        SendMode(MM_TOGGLE_HPSP_BAR);
        return true;
      }
      // An open book takes End ahead of the skill aim.
      if (UIWindow* book = m_windows[WID_BOOKWND]) {
        book->SendMsg(nullptr, 114, 0, 0, 0, 0);
        return true;
      }
      if (aim) {
        // One oversized step stands for "all the way", so the current level need not be read; Home
        // does the same upwards.
        SendMode(MM_WHEEL_DOWN, 5000);
        return true;
      }
      return false;
    case 36:  // Home
      if (alt) {
        if (!first) return false;
        s.m_isCellCursor = !s.m_isCellCursor;
        return true;
      }
      if (aim) {
        SendMode(MM_WHEEL_UP, 5000);
        return true;
      }
      return false;
    case 37:
      SendArrowLeft();
      return false;
    case 39:
      SendArrowRight();
      return false;
    case 38:
    case 40:
      if (!mode) return false;
      // While a skill is aimed the vertical arrows change its level by one and do not reach the
      // windows.
      if (aim) {
        SendMode(key == 38 ? MM_WHEEL_UP : MM_WHEEL_DOWN, 1);
        return true;
      }
      if (key == 38)
        SendArrowUp();
      else
        SendArrowDown();
      return false;
    case 44:   // Print Screen
    case 145:  // Scroll Lock
      if (first) SendMode(MM_SCREENSHOT);
      return false;
    case 45:  // Insert
      if (!first) return false;
      if (alt) {
        M_ISDRAWCOMPASS = !M_ISDRAWCOMPASS;
        return true;
      }
      if (!shift) {
        SendMode(MM_PROCESS_COMMAND, 22);
        return true;
      }
      return false;
    case 46:  // Delete
      if (first) SendToFrameWindows(33);
      return false;
    case 187:
    case 189:
    case 220:
      if (!first || !ctrl) return false;
      SendMode(MM_REQ_EMOTION, key == 187 ? 11 : key == 189 ? 10 : 12);
      return true;
    case 106:  // numeric pad *
      if (!ctrl) return false;
      // The two values differ only in the top byte, FF or AA. Any value other than FFFFFFFF goes
      // to FFFFFFFF first.
      M_MINIMAPARGB = M_MINIMAPARGB == 0xFFFFFFFFu ? 0xAAFFFFFFu : 0xFFFFFFFFu;
      return true;
    case 107:  // numeric pad +
    case 109:  // numeric pad -
      return ctrl && PressButton(WID_MINIMAPZOOMWND, key == 107 ? 150 : 151);
    case 121:  // F10
      if (!hud) return false;
      if (alt) {
        ShowWindow(WID_CHATWND, 1 - M_CHATWNDSHOW);
        return true;
      }
      if (UIWindow* chat = m_windows[WID_CHATWND]) {
        if (chat->m_show) {
          chat->SendMsg(nullptr, 2, 0, 0, 0, 0);
          // The message may have removed or replaced the chat window, so the pointer is compared
          // with the table again before it is read. A window that has come to state 0 is hidden,
          // and the next F10 shows it.
          if (m_windows[WID_CHATWND] == chat && chat->m_state == 0) ShowWindow(WID_CHATWND, 0);
        } else {
          ShowWindow(WID_CHATWND, 1);
        }
      }
      return false;
    case 122:  // F11
      if (hud) PressButton(WID_BASICINFOWND, 156);
      return false;
    case 123:  // F12
      if (!hud) return false;
      // Pages run 0, 1, 2 and back to 0. Hiding and then showing leaves the bar visible even if it
      // was hidden before.
      s.m_shortcutPage = uint8_t((s.m_shortcutPage + 1) % 3);
      ShowWindow(WID_SHORTCUTWND, 0);
      ShowWindow(WID_SHORTCUTWND, 1);
      return false;
    case 192:  // `
      if (ctrl && hud) ToggleWindow(WID_WORLDMAPWND);
      return false;
    default:
      break;
  }
  if (key >= 112 && key <= 120) {  // F1 to F9
    // F1 is key 112 and so slot 0, F9 is slot 8; the row argument stays 0.
    if (first && m_windows[WID_SHORTCUTWND])
      m_windows[WID_SHORTCUTWND]->SendMsg(nullptr, kWmShortcut, intptr_t(key - 112), 0, 0, 0);
    return false;
  }
  if (key >= '0' && key <= '9') {
    if (!first) return false;
    if (alt) {
      // '1' to '9' give entries 0 to 8 and '0' gives entry 9, following the order of the keys. Alt
      // is tested before Ctrl and wins when both are held.
      SendChatShortcut(key == '0' ? 9 : int(key - '1'));
      return true;
    }
    if (ctrl && key != '0') {
      const int32_t emotion = DigitEmotion(int(key - '0'), service);
      // A digit without an emotion for this service type sends nothing, yet the key still counts
      // as handled.
      if (emotion >= 0) SendMode(MM_REQ_EMOTION, emotion);
      return true;
    }
    return false;
  }
  return ProcessLetterHotKey(key, first, alt, ctrl, hud);
}

bool UIWindowMgr::ProcessLetterHotKey(uint32_t key, bool first, bool alt, bool ctrl, bool hud) {
  Session& s = g_session;
  // A status value of -1 in these slots marks that there is no such companion.
  const bool hasHomun = s.m_homun.status[8] != -1;
  const bool hasMerc = s.m_merc.status[10] != -1;
  // The basic information window's buttons with Alt.
  struct AltButton {
    uint32_t key;
    int32_t button;
  };
  // Searched before the switch below: with Alt held, a letter listed here returns at once, with
  // false if the basic information window is missing.
  static const AltButton kAltButtons[] = {{'A', 126}, {'C', 148}, {'D', 204}, {'E', 128},
                                          {'O', 127}, {'Q', 129}, {'S', 130}, {'W', 181}};
  // Ctrl folds or unfolds these windows.
  struct CtrlFold {
    uint32_t key;
    int32_t window;
  };
  // Used only without Alt. The result is false whether or not the window was there to fold.
  static const CtrlFold kCtrlFolds[] = {
      {'A', WID_STATUSWND}, {'E', WID_ITEMWND}, {'O', WID_OPTIONWND}, {'Q', WID_EQUIPWND}};
  if (alt)
    for (const AltButton& b : kAltButtons)
      if (b.key == key) return PressButton(WID_BASICINFOWND, b.button);
  if (!alt && ctrl)
    for (const CtrlFold& f : kCtrlFolds)
      if (f.key == key) {
        PressButton(f.window, 136);
        return false;
      }
  switch (key) {
    case 'B':
      if (alt) {
        // Once made, this window is only shown and hidden by the key, never deleted by it.
        if (UIWindow* w = m_windows[WID_STATUSLISTWND])
          w->SetShow(!w->m_show);
        else
          MakeWindow(WID_STATUSLISTWND);
      }
      return false;
    case 'G':
      if (!alt) return false;
      // Alt+G counts as handled even when the player has no guild and nothing opens.
      if (hud && g_guildInfo.m_guildId != 0) ToggleWindow(WID_GUILDWND);
      return true;
    case 'H':
    case 'Z':
      if (alt && hud) MessengerGroupTab(key == 'H' ? 0 : 1);
      return false;
    case 'I':
    case 'J':
    case 'L':
    case 'M': {
      if (!alt) return false;
      const int id = key == 'I' ? 68 : key == 'J' ? 88 : key == 'L' ? 87 : 86;
      if (hud) ToggleWindow(id);
      return true;
    }
    case 'P':
      if (alt) {
        // Closing needs no party, so the window can still be dismissed after the party is gone;
        // opening needs members.
        if (hud) {
          if (m_windows[WID_PARTYSETTINGWND])
            DeleteWindow(WID_PARTYSETTINGWND);
          else if (s.GetPartyMemberCount() != 0)
            MakeWindow(WID_PARTYSETTINGWND);
        }
        return true;
      }
      // Reached only without Alt. An unset permission service means refusal.
      if (ctrl && GetHotKeyServices().isAdminAccount && GetHotKeyServices().isAdminAccount(8)) {
        StartEffectPreview();
        return true;
      }
      return false;
    case 'R':
      // The two tests are independent: with Alt and Ctrl both held and both companions present,
      // both windows toggle. The T key works the same way.
      if (alt && hud && hasHomun) ToggleWindow(WID_HOMUNINFOWND);
      if (ctrl && hud && hasMerc) ToggleWindow(WID_MERCENARYINFOWND);
      return false;
    case 'T':
      if (alt && hasHomun) CompanionCommand(true);
      if (ctrl && hasMerc) CompanionCommand(false);
      return false;
    case 'U':
      return GetServiceType() == 0 && alt && PressButton(WID_BASICINFOWND, 295);
    case 'V':
      return (alt || ctrl) && PressButton(WID_BASICINFOWND, 136);
    case 'X':
      // Only the first press counts, or a held key would keep opening and closing the escape menu.
      if (alt && first) EscapeClosingOrder(true);
      return false;
    case 'Y':
      if (alt && hud) ToggleWindow(112);
      return false;
    default:
      return false;
  }
}

// Goes by the scan code in `keyData` instead of the key code, so the slots follow key positions
// and not the keyboard layout. The result is false on every path, even after a slot was triggered.
bool UIWindowMgr::ProcessShortcutKey(uint32_t, intptr_t keyData) {
  const Session& s = g_session;
  UIWindow* bar = m_windows[WID_SHORTCUTWND];
  if (s.m_isBattleMode != 1 || s.m_isChatTyping != 0 || !bar) return false;
  // A first press with a repeat count of 1 and no other bits.
  struct Row {
    uint32_t firstScan;
    int32_t row;
  };
  // Each row covers nine consecutive scan codes: 16 to 24 are row 1, 30 to 38 row 2, 44 to 52 row
  // 0, the row that F1 to F9 use.
  static const Row kRows[] = {{16, 1}, {30, 2}, {44, 0}};
  for (const Row& r : kRows)
    for (uint32_t slot = 0; slot < 9; ++slot)
      if (uint64_t(uint32_t(keyData)) == uint64_t(r.firstScan + slot) * 65536u + 1u &&
          (uint64_t(keyData) >> 32) == 0) {
        bar->SendMsg(nullptr, kWmShortcut, intptr_t(slot), r.row, 0, 0);
        return false;
      }
  return false;
}

bool UIWindowMgr::IsChatInputFocused() const {
  UIWindow* chat = m_windows[WID_CHATWND];
  if (!chat || !m_focusWnd) return false;
  // With the interface present, only its two boxes count; focus on another part of the chat window
  // gives false.
  if (auto* boxes = dynamic_cast<UIChatInputBoxes*>(chat))
    return m_focusWnd == boxes->ChatLineBox() || m_focusWnd == boxes->WhisperNameBox();
  // A chat window without the edit-box interface: any focusable window inside it.
  return m_focusWnd->IsChildOf(chat);
}

void UIWindowMgr::ResetChatInput() {
  // The cast of a null pointer gives null, so a closed chat window ends here too.
  auto* boxes = dynamic_cast<UIChatInputBoxes*>(m_windows[WID_CHATWND]);
  if (!boxes || !m_focusWnd) return;
  // The chat line is emptied, while the whisper name is put back through SetBoxText with its own
  // text and so keeps its content.
  if (m_focusWnd == boxes->ChatLineBox())
    boxes->SetBoxText(m_focusWnd, "");
  else if (m_focusWnd == boxes->WhisperNameBox())
    boxes->SetBoxText(m_focusWnd, boxes->GetBoxText(m_focusWnd));
}
