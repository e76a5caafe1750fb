// The window manager's part of the start-up, tear-down and window-procedure services, and its
// relays for the session.
#include "core/app_services.h"
#include "core/mode_hooks.h"
#include "session/session.h"
#include "session/session_services.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

void DefaultAppServices::SetScreenSize(int width, int height) {
  windowMgr.SetScreenSize(width, height);
}

void DefaultAppServices::LoadUIRectInfo() { windowMgr.LoadUIRectInfo(); }

void DefaultAppServices::SaveUIRectInfo() { windowMgr.SaveUIRectInfo(); }

void DefaultAppServices::ReleaseBackBitmap() { windowMgr.ReleaseBackBitmap(); }

void DefaultAppServices::LoadSkinList() { g_skinMgr.LoadSkinList(); }

// The window tear-down is also where the unpacked skins go, while the file layer still stands.
void DefaultAppServices::RemoveAllWindows() {
  windowMgr.RemoveAllWindows();
  g_skinMgr.RemoveUnpackedSkins();
}

void DefaultAppServices::ShowCandidateList(const std::vector<std::string>& nine,
                                           const int info[5]) {
  UIWindow* list = windowMgr.MakeWindow(WID_NUMBEREDLISTWND);
  if (!list) return;
  // Rows past the end of the list stay null, and names after the ninth are dropped. The array is
  // local and the strings belong to the caller, so the pointers given to the window hold only
  // until this function returns.
  const char* rows[9] = {};
  for (size_t i = 0; i < 9 && i < nine.size(); ++i) rows[i] = nine[i].c_str();
  list->SendMsg(nullptr, UM_SETCANDIDATELIST, reinterpret_cast<intptr_t>(rows),
                reinterpret_cast<intptr_t>(info), 0, 0);
}

void DefaultAppServices::DeleteUiWindow(int windowId) { windowMgr.DeleteWindow(windowId); }

void DefaultAppServices::InvalidateUiWindow(int windowId) {
  if (UIWindow* w = windowMgr.MakeWindow(windowId)) w->Invalidate();
}

// The return value tells whether a focused window was there to receive the key, not what it did
// with it. The window's own answer goes to `result`, which may be null and is left untouched when
// nothing has the focus.
bool DefaultAppServices::SendKeyToFocus(uint32_t key, intptr_t lParam, int* result) {
  UIWindow* focus = windowMgr.GetFocus();
  if (!focus) return false;
  const int r = focus->SendMsg(nullptr, 0x100, intptr_t(key), lParam, 0, 0);
  if (result) *result = r;
  return true;
}

bool DefaultAppServices::ProcessHotKey(uint32_t key, int firstPress) {
  return windowMgr.ProcessHotKey(key, firstPress);
}

bool DefaultAppServices::IsChatInputFocused() { return windowMgr.IsChatInputFocused(); }

bool DefaultAppServices::ProcessShortcutKey(uint32_t key, intptr_t lParam) {
  return windowMgr.ProcessShortcutKey(key, lParam);
}

void DefaultAppServices::ResetChatInput() { windowMgr.ResetChatInput(); }

int DefaultAppServices::BattleMode() { return g_session.m_isBattleMode; }
int DefaultAppServices::BattleChatOpen() { return g_session.m_isChatTyping; }
// Reading the flag does not clear it; the caller does that with ClearBattleChatJustOpened once it
// has acted on it.
int DefaultAppServices::BattleChatJustOpened() { return g_session.m_eatNextSpace; }
void DefaultAppServices::ClearBattleChatJustOpened() { g_session.m_eatNextSpace = 0; }

bool DefaultAppServices::HasModalWindow() { return windowMgr.GetModalWindow() != nullptr; }

// Fills two tables of callbacks, one for the session and one for the mode drawing code, through
// which they reach the window manager. The lambdas capture nothing and look up windows by id at
// each call, so a slot never holds on to a window.
void RegisterWindowMgrServices() {
  SessionServices& s = GetSessionServices();
  // True means that the window was found; the value SendMsg returns is discarded.
  s.sendToWindow = [](int32_t windowId, int32_t message) {
    UIWindow* w = windowMgr.WindowOf(windowId);
    if (!w) return false;
    w->SendMsg(nullptr, message, 0, 0, 0, 0);
    return true;
  };
  s.invalidateStateWindows = [] { windowMgr.InvalidateStateWindows(); };
  s.refreshItemWindows = [] { windowMgr.RefreshItemWindows(); };
  s.invalidateWindow = [](int32_t windowId) {
    if (UIWindow* w = windowMgr.WindowOf(windowId)) w->InvalidateTree();
  };
  // The text travels as a raw pointer inside an integer argument and is good only while the
  // caller's string lives.
  s.addChatLine = [](const std::string& text, uint32_t colour, int32_t kind) {
    windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text.c_str()), colour, kind, 0);
  };
  s.refreshGuildWindows = [] { windowMgr.RefreshGuildWindows(); };
  s.errorMsg = [](const std::string& text) { windowMgr.ErrorMsg(text.c_str(), 0, 1, 0, 0); };
  s.setWhisperText = [](const std::string& text) { windowMgr.m_chatText = text; };

  // The mode drawing services' calls; the tooltip is a text box of the controls.
  RegisterBalloonTextHooks();
  ModeDrawingHooks& m = GetModeDrawingHooks();
  m.sendMsg = [](int32_t message, intptr_t a, intptr_t b) {
    windowMgr.SendMsg(message, a, b, 0, 0);
  };
  m.putWindowOnTop = [](UIWindow* w) { windowMgr.PutWindowOnTop(w); };
  // Both sizes are written even for a null window, as 0 by 0, so the caller never reads an unset
  // value.
  m.getWindowSize = [](UIWindow* w, int* width, int* height) {
    *width = w ? w->m_w : 0;
    *height = w ? w->m_h : 0;
  };
  m.moveWindow = [](UIWindow* w, int x, int y) {
    if (w) w->Move(x, y);
  };
  m.postDeleteWindow = [](UIWindow* w) { windowMgr.PostDeleteWindow(w); };
  // The hook takes the bitmap first, the window manager takes it last.
  m.drawBitmapAt = [](CBitmapRes* bitmap, int x, int y) {
    windowMgr.DrawBitmapDirect(x, y, bitmap);
  };
}
