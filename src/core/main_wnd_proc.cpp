// The main window procedure.
#include "core/main_wnd_proc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/client_info.h"
#include "core/frame_clock.h"
#include "platform/window.h"

namespace {

using namespace plat::win;

constexpr uint32_t kFocusKeyUsed = 3;  // a focused window's answer: the key goes no further

// After the language object took a message: the candidate list page and the composition window.
void UpdateImeWindows(AppServices& s) {
  int n = s.ImeCandidateCount();
  if (n > 0) {
    int sel = s.ImeSelectedCandidate();
    // Pages hold nine candidates. With n = 20 and sel = 13, p is 9 and e is 18, so info becomes 4,
    // 1, 2, 9, 9.
    int p = sel - sel % 9;
    int e = std::min(p + 9, n);
    // Nine strings are passed even for a short last page; the unused ones stay empty and the count
    // in info tells how many are filled.
    std::vector<std::string> nine(9);
    for (int i = p; i < e; ++i) nine[i - p] = s.ImeCandidateNarrow(i);
    // Selection on the page, page index, last page index, candidates on the page (twice).
    int info[5] = {sel - p, sel / 9, (n - 1) / 9, e - p, e - p};
    s.ShowCandidateList(nine, info);
  } else {
    s.DeleteUiWindow(WID_NUMBEREDLISTWND);
  }
  if (s.ImeCompLength() != 0)
    s.InvalidateUiWindow(WID_SERVICEFRAMEWND);
  else
    s.DeleteUiWindow(WID_SERVICEFRAMEWND);
}

// The order sets the priority: video, hot keys, chat shortcuts, the focused window, then the
// language object. The first three end the handling when they take the key.
intptr_t OnKeyDown(AppServices& s, uint32_t key, intptr_t lParam) {
  if (s.VideoOnKey(key) == 0) return 0;
  if (s.ProcessHotKey(key, FirstPressBit(lParam))) return 0;
  if (s.IsChatInputFocused() && s.ServiceType() != SERVICE_VIETNAM &&
      s.ProcessShortcutKey(key, lParam))
    return 0;
  int result = 0;
  // The answer is read only when a focused window received the key; without one, or with any
  // answer but kFocusKeyUsed, the language object gets the key too.
  if (!s.SendKeyToFocus(key, lParam, &result) || static_cast<uint32_t>(result) != kFocusKeyUsed)
    s.LanguageOnKeyDown(key, lParam);
  // Runs after the key was handed on, so the chat input is reset while the battle chat is closed.
  if (s.BattleMode() && !s.BattleChatOpen()) s.ResetChatInput();
  return 0;
}

// With the battle chat open: a space right after opening resets the input and is dropped.
void BattleChatChar(AppServices& s, uint32_t c, intptr_t lParam) {
  if (c == ' ' && s.BattleChatJustOpened()) {
    s.ResetChatInput();
    s.ClearBattleChatJustOpened();
  } else {
    s.LanguageOnChar(c, lParam);
  }
}

// In battle mode a character is dropped when the chat input has focus but the battle chat is
// closed.
intptr_t OnChar(AppServices& s, uint32_t c, intptr_t lParam) {
  if (!s.BattleMode()) {
    s.LanguageOnChar(c, lParam);
  } else if (s.ServiceType() == SERVICE_AUSTRALIA) {
    if (!s.BattleChatOpen()) {
      if (!s.IsChatInputFocused()) s.LanguageOnChar(c, lParam);
    } else {
      BattleChatChar(s, c, lParam);
    }
  } else {
    if (!s.IsChatInputFocused()) s.LanguageOnChar(c, lParam);
    if (s.BattleChatOpen()) BattleChatChar(s, c, lParam);
  }
  return 0;
}

}  // namespace

bool SysCommandPassesToDefault(uintptr_t wParam, intptr_t lParam, bool fullScreen) {
  // The system uses the low four bits of the command itself, so they are masked off before
  // comparing: 0xF012 is matched as 0xF010.
  switch (wParam & 0xFFF0) {
    case kScMove:
    case kScMinimize:
    case kScMouseMenu:
    case kScRestore:
    case kScMonitorPower:
      return !fullScreen;
    case kScClose:
      return true;
    case kScKeyMenu:
      return lParam == 0x20;  // Alt+Space opens the system menu; Alt alone is swallowed
    default:
      return false;  // size, maximise, screen saver, task list and the rest
  }
}

intptr_t MainWndProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  AppServices& s = GetAppServices();
  bool handled = false;
  intptr_t result = s.LanguageProcessMessage(w, msg, wParam, lParam, &handled);
  // A message the language object handled ends here with its result; none of the cases below sees
  // it.
  if (handled) {
    UpdateImeWindows(s);
    return result;
  }
  switch (msg) {
    case kWmCreate:
    case kWmDestroy:
      return 0;
    case kWmMove:
      if (g_appActive != 1 && !s.DeviceIsFullScreen()) s.DeviceShowFrame();
      return 0;
    case kWmActivate:
      // The choice rests on g_appActive, not on wParam, so it needs kWmNcActivate to have stored
      // the new state first.
      if (s.DeviceIsFullScreen()) {
        if (g_appActive == 1) {
          g_needRestore = 1;
          w->Show(kSwShowMaximized);
        } else {
          w->Show(kSwMinimize);
        }
      }
      return 1;
    case kWmSetFocus:
      if (s.VideoIsPlaying()) s.VideoPause(0);
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmKillFocus:
      if (s.VideoIsPlaying()) s.VideoPause(1);
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmPaint:
      return 0;  // nothing to validate: the device presents every frame
    case kWmClose:
      // Only a request is recorded. The default handling would destroy the window at once, so the
      // message is not passed on.
      g_quitRequested = 1;
      if (s.ServiceType() == SERVICE_INDIA) s.OpenServicePage();
      return 0;
    case kWmEraseBkgnd:
      // Nonzero tells the system that the background is done, so it does not erase it.
      return 1;
    case kWmSetCursor:
      if (!s.DeviceIsFullScreen()) SetSystemCursorVisible(false);
      return 0;
    case kWmNcActivate:
      SetAppActive(static_cast<int32_t>(wParam & 0xFFFF));
      // Moves the clock base to now, so the time spent inactive is not counted as owed world
      // steps.
      if (wParam != 0) ResetFrameTimer();
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmKeyDown:
      return OnKeyDown(s, static_cast<uint32_t>(wParam), lParam);
    case kWmKeyUp:
      // Windows reports Print Screen on release, without a key-down message, so the hot key is run
      // here with 1 in place of the first-press bit.
      if (wParam == kVkSnapshot) s.ProcessHotKey(kVkSnapshot, 1);
      return 0;
    case kWmChar:
      return OnChar(s, static_cast<uint32_t>(wParam), lParam);
    case kWmSysKeyDown:
      if (s.ProcessHotKey(static_cast<uint32_t>(wParam), FirstPressBit(lParam))) return 0;
      // Unclaimed system keys must go on: the default handling turns them into system commands,
      // such as Alt+Space into kScKeyMenu.
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmSysCommand:
      return SysCommandPassesToDefault(wParam, lParam, s.DeviceIsFullScreen())
                 ? DefWindowProc(w, msg, wParam, lParam)
                 : 0;
    case kWmMouseMove:
      if (g_appActive != 1 && !s.DeviceIsFullScreen()) {
        Point p = w->ScreenToClient(CursorPos());
        s.SetMousePosition(p.x, p.y);
      }
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmEnterMenuLoop:
    case kWmEnterSizeMove:
      // The default handling runs its own message loop during a menu, move or resize, so the
      // program counts as inactive until the matching exit message.
      SetAppActive(0);
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmExitMenuLoop:
    case kWmExitSizeMove:
      SetAppActive((ActiveWindow() == w || !w->IsMinimized()) ? 1 : 0);
      return DefWindowProc(w, msg, wParam, lParam);
    case kWmImeSetContext:
      // The IME may show none of its own windows.
      return DefWindowProc(w, msg, 1, 0);
    default:
      return DefWindowProc(w, msg, wParam, lParam);
  }
}
