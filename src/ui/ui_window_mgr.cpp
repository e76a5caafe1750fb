// UIWindowMgr: construction, the window list and its deferred deletion, showing windows, removing
// all windows, broadcasts, the background picture and the manager's pointers.
#include "ui/ui_window_mgr.h"

#include <algorithm>

#include "core/client_info.h"
#include "engine/3d_device.h"
#include "engine/formats/bitmap_res.h"
#include "engine/renderer.h"
#include "engine/surface.h"
#include "session/session.h"
#include "ui/ui_dock_group.h"

namespace {
// Cleared when the manager is destroyed, so that a window that outlives it does not reach it.
bool s_managerAlive = false;
constexpr int kCodePageJapanese = 932;
}  // namespace

UIWindowMgr windowMgr;

UIWindowMgr& GetWindowMgr() { return windowMgr; }

void UIWindowMgrForget(UIWindow* window) {
  if (s_managerAlive) windowMgr.OnWindowDestroyed(window);
}

UIWindowMgr::UIWindowMgr() {
  m_languageFlag = g_codePage == kCodePageJapanese ? 1 : 0;
  if (GetServiceType() == 0) m_titleValues[1] = -25;
  // Only the global instance sets the flag and registers the services. A second manager would
  // leave both alone, and its destructor would not clear the flag either.
  if (this == &windowMgr) {
    s_managerAlive = true;
    RegisterWindowMgrServices();
  }
}

UIWindowMgr::~UIWindowMgr() {
  // For the global manager this must run while the flag is still set: each window's destructor
  // then still reaches OnWindowDestroyed, which takes it out of the maps and the dock group.
  RemoveAllWindows();
  delete m_backSurface;
  m_backSurface = nullptr;
  if (this == &windowMgr) s_managerAlive = false;
}

// Puts the chat window's default place against the bottom left corner: with h = 600 and the
// default height of 98, M_CHATWNDY becomes 502.
void UIWindowMgr::SetScreenSize(int w, int h) {
  m_screenWidth = w;
  m_screenHeight = h;
  M_CHATWNDX = 0;
  M_CHATWNDY = h - M_CHATWNDHEIGHT;
}

int UIWindowMgr::ScreenWidth() const { return g_renderer ? g_renderer->m_width : m_screenWidth; }
int UIWindowMgr::ScreenHeight() const { return g_renderer ? g_renderer->m_height : m_screenHeight; }

// An id outside the list gives null even when its window exists: GetWindow(8) is null while
// WindowOf(8) returns the item window.
UIWindow* UIWindowMgr::GetWindow(int id) const {
  switch (id) {
    case 1:
    case 3:
    case 13:
    case 27:
    case 28:
    case 30:
    case 34:
    case 37:
    case 60:
    case 61:
    case 63:
    case 88:
    case 103:
    case 113:
    case 114:
    case 120:
    case 132:
    case 133:
    case 141:
    case 142:
      return m_windows[size_t(id)];
    default:
      return nullptr;
  }
}

// Only queues the window. It stays in m_windowList, so it can still be drawn and hit, until
// RunDeletionPass deletes it.
void UIWindowMgr::PostDeleteWindow(UIWindow* window) {
  if (!window) return;
  // These three ids lose their pointer at once, so a lookup by id no longer finds a window that is
  // waiting for deletion. Other ids keep theirs until the destructor runs.
  for (int id : {WID_SELECTCHARWND, WID_SELECTCHARFORINTEGRATIONWND, WID_CHANGENAMEWND})
    if (m_windows[size_t(id)] == window) m_windows[size_t(id)] = nullptr;
  m_deleteList.push_back(window);
}

// The result depends on the id, not on success: true for the chat and shortcut windows even when
// none could be made, false for the drop count window and for ids without a case.
bool UIWindowMgr::ShowWindow(int id, int flag) {
  const bool onTop = flag && !m_windows[WID_WORLDMAPWND];
  switch (id) {
    case WID_CHATWND: {
      M_CHATWNDSHOW = flag;
      UIWindow* w = m_windows[WID_CHATWND] ? m_windows[WID_CHATWND] : MakeWindow(WID_CHATWND);
      if (!w) return true;
      w->SetShow(flag);
      if (onTop) PutWindowOnTop(w);
      // A hidden chat window writes its layout back right away instead of waiting for its removal.
      if (!flag) w->StoreWndInfo();
      return true;
    }
    case WID_ITEMDROPCNTWND: {
      UIWindow* w = MakeWindow(WID_ITEMDROPCNTWND);
      if (!w) return false;
      if (w->m_show != flag) w->SetShow(flag);
      if (onTop) PutWindowOnTop(w);
      return false;
    }
    case WID_SHORTCUTWND: {
      SHORTCUTWNDINFO.show = flag;
      UIWindow* w = MakeWindow(WID_SHORTCUTWND);
      if (!w) return true;
      w->SetShow(flag);
      if (onTop) PutWindowOnTop(w);
      return true;
    }
    default:
      return false;
  }
}

void UIWindowMgr::AddWindow(UIWindow* window) {
  if (window) m_windowList.push_back(window);
}

bool UIWindowMgr::IsListed(const UIWindow* window) const {
  return std::find(m_windowList.begin(), m_windowList.end(), window) != m_windowList.end();
}

// The list is the drawing order, so moving the entry to the end raises the window. Nothing moves
// while the world map exists, and an unlisted window, such as a child, is ignored.
void UIWindowMgr::PutWindowOnTop(UIWindow* window) {
  if (m_windows[WID_WORLDMAPWND]) return;
  auto it = std::find(m_windowList.begin(), m_windowList.end(), window);
  if (it == m_windowList.end()) return;
  m_windowList.erase(it);
  m_windowList.push_back(window);
}

void UIWindowMgr::RemoveWindow(UIWindow* window) {
  auto it = std::find(m_windowList.begin(), m_windowList.end(), window);
  if (it == m_windowList.end()) return;
  // The snap and dock entries go first, and the layout is stored while the window is still whole.
  // StoreWndInfo must not change m_windowList, because the iterator found above is used after it.
  m_snapRects.erase(window);
  GetDockGroup().RemoveWindow(window);
  window->StoreWndInfo();
  m_windowList.erase(it);
  delete window;
}

void UIWindowMgr::RunDeletionPass() {
  if (m_deleteList.empty()) return;
  // The swap leaves m_deleteList empty, so a window queued by a destructor during this pass waits
  // for the next one and does not disturb the loop.
  std::vector<UIWindow*> queue;
  queue.swap(m_deleteList);
  // A window queued twice is deleted once.
  std::vector<UIWindow*> done;
  for (UIWindow* w : queue) {
    if (std::find(done.begin(), done.end(), w) != done.end()) continue;
    done.push_back(w);
    // A pointer to a descendant is cleared too: if an edit field inside w has the focus,
    // m_focusWnd is null before w is deleted.
    for (UIWindow** p : {&m_captureWnd, &m_focusWnd, &m_modalWnd, &m_lastHitWnd})
      if (*p && (*p == w || (*p)->IsChildOf(w))) *p = nullptr;
    RemoveWindow(w);
  }
}

void UIWindowMgr::RemoveAllWindows() {
  // The loop runs over a private copy. Code called by a destructor sees an empty window list, so
  // it can neither find nor raise a window that is already deleted.
  std::vector<UIWindow*> windows;
  windows.swap(m_windowList);
  m_deleteList.clear();  // its windows are in the list and deleted below
  m_snapRects.clear();
  for (UIWindow* w : windows) {
    w->StoreWndInfo();
    delete w;
  }
  ClearWindowPointers();
}

// Keeps the chat window, its two sub-windows and their toggle, and deletes the other listed
// windows. Without a chat window nothing is kept, not even a sub-window.
void UIWindowMgr::RemoveAllWindowsExcept() {
  if (!m_windows[WID_CHATWND]) {
    RemoveAllWindows();
    return;
  }
  const int keptIds[] = {WID_CHATWND, WID_SUBCHATWND_ST, WID_SUBCHATWND_BT, WID_SUBCHATTOGGLEWND};
  UIWindow* kept[4];
  // Read before anything is deleted, since ClearWindowPointers below wipes the array. An id
  // without a window leaves null here, which isKept never matches.
  for (int i = 0; i < 4; ++i) kept[i] = m_windows[size_t(keptIds[i])];
  auto isKept = [&kept](const UIWindow* w) {
    return w && std::find(std::begin(kept), std::end(kept), w) != std::end(kept);
  };
  std::vector<UIWindow*> windows;
  windows.swap(m_windowList);
  for (UIWindow* w : windows) {
    if (isKept(w)) {
      m_windowList.push_back(w);
      continue;
    }
    // m_windows still identifies the status list here because the pointers are cleared only after
    // the loop. Its position must be read before the delete.
    if (w == m_windows[WID_STATUSLISTWND] && g_session.m_memorialValueA) {
      g_session.m_memorialWndX = w->m_x;
      g_session.m_memorialWndY = w->m_y;
    }
    w->StoreWndInfo();
    delete w;
  }
  std::erase_if(m_deleteList, [&](UIWindow* w) { return !isKept(w); });
  std::erase_if(m_snapRects, [&](const auto& entry) { return !isKept(entry.first); });
  ClearWindowPointers();
  // Puts the four kept pointers back after the general clearing. Capture, focus, modal and hover
  // stay null even if they pointed at a kept window.
  for (int i = 0; i < 4; ++i) m_windows[size_t(keptIds[i])] = kept[i];
}

void UIWindowMgr::InvalidateAll() {
  const std::vector<UIWindow*> windows = m_windowList;  // a handler may change the list
  for (UIWindow* w : windows)
    if (IsListed(w)) w->InvalidateTree();
}

// Works at most once per frame: the first call sets m_refreshDone, further calls return at once,
// and BeginFrame resets it.
void UIWindowMgr::InvalidateStateWindows() {
  if (m_refreshDone) return;
  m_refreshDone = 1;
  const std::vector<UIWindow*> windows = m_windowList;
  for (UIWindow* w : windows)
    if (IsListed(w) && w->IsStateWindow()) w->InvalidateTree();
}

void UIWindowMgr::RefreshItemWindows() {
  if (UIWindow* w = m_windows[WID_ITEMWND]) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  if (UIWindow* w = m_windows[WID_SHORTCUTWND]) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIWindowMgr::SetBackBitmap(const CBitmapRes* bitmap) {
  if (!bitmap) {
    ReleaseBackBitmap();
    return;
  }
  if (!m_backSurface) m_backSurface = g_3dDevice.CreateSurface(bitmap->m_width, bitmap->m_height);
  if (m_backSurface && bitmap->GetPixels())
    m_backSurface->UpdateRect(0, 0, bitmap->m_width, bitmap->m_height, bitmap->GetPixels(), false,
                              0);
}

void UIWindowMgr::ReleaseBackBitmap() {
  delete m_backSurface;
  m_backSurface = nullptr;
}

void UIWindowMgr::HideChatWindow() {
  if (UIWindow* w = m_windows[WID_CHATWND]) w->SetShow(0);
}

void UIWindowMgr::ClearWindowPointers() {
  m_captureWnd = m_focusWnd = m_modalWnd = m_lastHitWnd = nullptr;
  m_windows.fill(nullptr);
}

// Runs inside the window's destructor, so the pointer is compared and used as a key here. Clearing
// m_inputTarget is what tells ProcessInput that the control it is calling has gone.
void UIWindowMgr::OnWindowDestroyed(UIWindow* window) {
  for (UIWindow** p : {&m_captureWnd, &m_focusWnd, &m_modalWnd, &m_lastHitWnd, &m_inputTarget})
    if (*p == window) *p = nullptr;
  RemoveRefreshWindow(window);
  ForgetWindow(window);
  GetDockGroup().RemoveWindow(window);
}

void UIWindowMgr::ForgetWindow(UIWindow* window) {
  // The whole array is searched because RememberWindow can file one window under several ids.
  for (UIWindow*& p : m_windows)
    if (p == window) p = nullptr;
  std::erase_if(m_whisperWnds, [window](const auto& entry) { return entry.second == window; });
  std::erase(m_deleteList, window);
  m_snapRects.erase(window);
}
