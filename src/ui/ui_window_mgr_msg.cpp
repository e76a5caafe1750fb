// UIWindowMgr messages: chat lines, the chat window, the loading bar, chat-room lines, whisper
// windows and arriving whispers, the refresh list and the guild-window refresh.
#include <algorithm>
#include <cstring>

#include "core/resource_manager.h"
#include "engine/wave_res.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/chat_log_saver.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_window_mgr.h"

namespace {

// This number carries a line to the chat window, the chat-room window and a whisper window alike,
// but the arguments after text and color differ for the three.
constexpr int kChatLineMsg = 37;
constexpr int kChatLine2Msg = 115;
constexpr int kShowChatMsg = 16;
constexpr int kLoadingMsg = 17;
constexpr int kWhisperNotifyMsg = 48;
constexpr int kGuildRefreshMsg = 60;
// Serves both as the offset between successive whisper windows and as the margin a shifted one
// must keep from the right and bottom screen edges.
constexpr int kCascadeStep = 17;
constexpr uint32_t kWarningColor = 0xFFFF;  // yellow in GDI order

// The placeholder whisper window: takes the shared record's place and size, reset when it fails
// the check (at least 280 x 120, inside the screen).
class WhisperPlaceholderWnd : public UIPlaceholderWnd {
 public:
  // The id -1 has no row in the window table; whisper windows are found by peer name in
  // m_whisperWnds instead.
  WhisperPlaceholderWnd() : UIPlaceholderWnd(-1, "UIWhisperWnd") {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // a1 points at the shared record itself, so a reset here is written back and the next whisper
    // window starts from the corrected values.
    if (message == UM_SETINFO && a1) {
      auto* info = reinterpret_cast<WndInfo*>(a1);
      const UIWindowMgr& mgr = GetWindowMgr();
      const int W = mgr.ScreenWidth(), H = mgr.ScreenHeight();
      // On a 640 x 480 screen a 280 x 120 record passes with x and y from 0 to 360; the fallback's
      // y of 347 ends at 467 and so fits.
      if (info->w < 280 || info->h < 120 || info->x < 0 || info->y < 0 || info->x > W - info->w ||
          info->y > H - info->h)
        *info = WndInfo{0, 347, 280, 120};
      Resize(info->w, info->h);
      Move(info->x, info->y);
    }
    return UIPlaceholderWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
};

// Stands in when m_whisperFactory is null. The window comes back without Create having run;
// MakeWhisperWindow does that and adds it to the manager.
UIWindow* MakePlaceholderWhisper(const std::string& peerName, const std::string& title) {
  auto* w = new WhisperPlaceholderWnd;
  w->m_peerName = peerName;
  w->m_title = title;
  return w;
}

}  // namespace

// The meaning of a to d depends on the message: a may be a text pointer, a number or a peer name.
// Only UIMGR_OPENWHISPER can answer 1, and OnNewWhisper relies on that to tell a newly opened
// window.
int UIWindowMgr::SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  switch (message) {
    case UIMGR_CHATLINE:
    case UIMGR_CHATLINE2:
      AddChatLine(message, reinterpret_cast<const char*>(a), uint32_t(b), c, d);
      return 0;
    case UIMGR_SHOWCHAT:
      ShowWindow(WID_CHATWND, 1);
      if (UIWindow* chat = m_windows[WID_CHATWND]) chat->SendMsg(nullptr, kShowChatMsg, 0, 0, 0, 0);
      return 0;
    case UIMGR_LOADINGPROGRESS:
      if (UIWindow* w = m_windows[WID_LOADINGWND]) w->SendMsg(nullptr, kLoadingMsg, a, 0, 0, 0);
      return 0;
    case UIMGR_CHATROOMLINE:
      if (UIWindow* w = m_windows[WID_CHATROOMWND]) w->SendMsg(nullptr, kChatLineMsg, a, b, 0, 0);
      return 0;
    case UIMGR_SAVE_CHAT:
      // The cast gives null both for an empty slot and for a window that cannot save a log, so
      // either case does nothing.
      if (auto* chat = dynamic_cast<UIChatLogSaver*>(m_windows[WID_CHATWND])) chat->SaveLog();
      return 0;
    case UIMGR_SAVE_CHATROOM:
    case UIMGR_REPORT_CHATROOM:
      if (auto* room = dynamic_cast<UIChatLogSaver*>(m_windows[WID_CHATROOMWND]))
        message == UIMGR_SAVE_CHATROOM ? room->SaveLog() : room->SaveReport();
      return 0;
    case UIMGR_CANDIDATE:
    case UIMGR_CANDIDATE2:
      // The list window is of the kind one, so a further candidate message updates the open window
      // instead of stacking another.
      if (UIWindow* list = MakeWindow(WID_NUMBEREDLISTWND))
        list->SendMsg(nullptr, UM_SETCANDIDATELIST, a, b, 0, 0);
      return 0;
    case UIMGR_CANDIDATE_CLOSE:
      // While a modal box is open DeleteWindow refuses, and the candidate list stays.
      DeleteWindow(WID_NUMBEREDLISTWND);
      return 0;
    case UIMGR_OPENWHISPER:
      return MakeWhisperWindow(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b))
                 ? 1
                 : 0;
    default:
      return 0;
  }
}

void UIWindowMgr::AddChatLine(int message, const char* text, uint32_t color, intptr_t kind,
                              intptr_t value) {
  UIWindow* chat = m_windows[WID_CHATWND];
  if (!chat || !text) return;
  // Zero counts as "no color given" and becomes white, so a caller cannot print a black line by
  // passing 0.
  if (color == 0) color = 0xFFFFFF;
  // The texts of missing message strings.
  if (std::strcmp(text, "No Msg") == 0 || std::strcmp(text, "NO MSG") == 0) return;
  chat->SendMsg(nullptr, message == UIMGR_CHATLINE ? kChatLineMsg : kChatLine2Msg,
                reinterpret_cast<intptr_t>(text), color, kind, value);
}

// Answers null both for a null name and for a peer whose window is already open; a caller that
// wants the open one must ask FindWhisperWindow.
UIWindow* UIWindowMgr::MakeWhisperWindow(const char* name, const char* remark) {
  if (!name) return nullptr;
  const std::string peer = name;
  if (m_whisperWnds.count(peer)) return nullptr;
  // Counted before this window is registered, so the first gets no shift, the second 17 pixels,
  // the third 34.
  const int n = int(m_whisperWnds.size());
  std::string title = peer;
  if (remark) title += std::string("  (") + remark + ")  *^_^*";
  // The peer name and the title are given at construction.
  UIWindow* w = (m_whisperFactory ? m_whisperFactory : MakePlaceholderWhisper)(peer, title);
  w->Create(280, 120);
  AddWindow(w);
  // Sent before the cascade below, which reads the place and size from the same record after the
  // window had its chance to correct them.
  w->SendMsg(nullptr, UM_SETINFO, reinterpret_cast<intptr_t>(&WHISPERWNDINFO), 0, 0, 0);
  w->SetShow(1);
  if (n > 0) {
    const int k = kCascadeStep * n;
    const WndInfo& r = WHISPERWNDINFO;
    const int W = ScreenWidth(), H = ScreenHeight();
    // With the record at 0, 347, 280, 120 the second window moves to 17, 364 on an 800 x 600
    // screen. At 640 x 480 its bottom, 484, passes the limit of 463, so the cascade restarts from
    // the top left at 17, 17. If neither place fits, the window stays at the record's place.
    if (r.x + k > 0 && r.y + k > 0 && r.x + k + r.w < W - kCascadeStep &&
        r.y + k + r.h < H - kCascadeStep)
      w->Move(r.x + k, r.y + k);
    else if (k + r.w < W - kCascadeStep && k + r.h < H - kCascadeStep)
      w->Move(k, k);
  }
  AddWhisperWindow(peer, w);
  AddWhisperNameToList(peer);
  return w;
}

// Opens a window if the settings ask for it, plays the sound for a new one, then hands the line to
// the peer's window. The result is 1 only if a whisper window took the line.
int UIWindowMgr::OnNewWhisper(const char* name, const char* text, uint32_t color) {
  if (!name) return 0;
  const std::string peer = name;
  const Session& s = g_session;
  const bool friendName = s.IsFriendName(peer) != 0;
  auto open = [this, name](const char* remark) {
    return SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<intptr_t>(name),
                   reinterpret_cast<intptr_t>(remark), 0, 0);
  };
  // Stays 0 when the peer's window was already open, so the sound belongs to the first whisper and
  // not to later lines.
  int d = 0;
  // A friend depends on m_isShowWhisperWnd_Friend alone: with that setting off, m_isShowWhisperWnd
  // at 1 still opens nothing for a friend.
  if (s.m_isShowWhisperWnd == 1 && !friendName) {
    if (s.IsGuildMemberName(peer)) {
      d = open("GuildMember");
    } else {
      // Reached only when neither the friend test nor the guild-member test matched; if both
      // remaining checks match, 917 wins over 919.
      const int warning = s.IsFriend(peer) ? 917 : s.IsGuildMemberNameLike(peer) ? 919 : 0;
      if (warning)
        SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(warning)), kWarningColor, 0,
                0);
      d = open(nullptr);
    }
  } else if (s.m_isShowWhisperWnd_Friend == 1 && friendName) {
    d = open(GetMsgStr(102));
  }
  if (d == 1) {
    const char* newMsg = "..\\..\\BGM\\Msg_NewMsg.wav";
    // An existing Msg_NewMsg.wav plays whatever m_isPlayWhisperOpenSound says; the setting decides
    // only about the built-in sound.
    const char* sound = GetResourceManager()->Exists(newMsg) ? newMsg
                        : s.m_isPlayWhisperOpenSound == 1    ? Korean("버튼소리.wav")
                                                             : nullptr;
    if (sound && m_hooks.playWave)
      m_hooks.playWave(sound, 0, 0, 0, 250, 40, 1.0f);
    else if (sound)
      PlayWave(sound, 0, 0, 0, 250, 40, 1.0f);
  }
  // A whisper from the player's own name may have opened a window above, but its text is not added
  // and the caller gets 0.
  if (std::strcmp(name, s.GetCharName()) == 0) return 0;
  if (s.m_isShowWhisperWnd == 1 && d == 1) AddWhisperNameToList(peer);
  // Looked up by name rather than through d, so a window opened earlier receives the line even
  // when the settings would not open a new one.
  UIWindow* w = FindWhisperWindow(peer);
  if (!w) return 0;
  w->SendMsg(nullptr, kChatLineMsg, reinterpret_cast<intptr_t>(text), color, 2, 0);
  // The end of m_windowList is the top. An open world map keeps that place, and a window that is
  // no longer listed must not be put back.
  if (!m_windows[WID_WORLDMAPWND] && IsListed(w)) {
    std::erase(m_windowList, w);
    m_windowList.push_back(w);
  }
  return 1;
}

// emplace keeps an existing entry, so a second window under the same name would not replace the
// first.
void UIWindowMgr::AddWhisperWindow(const std::string& name, UIWindow* window) {
  m_whisperWnds.emplace(name, window);
}

// Drops the map entry only; the window itself is not deleted here.
void UIWindowMgr::RemoveWhisperWindow(const std::string& name) { m_whisperWnds.erase(name); }

UIWindow* UIWindowMgr::FindWhisperWindow(const std::string& name) const {
  auto it = m_whisperWnds.find(name);
  return it == m_whisperWnds.end() ? nullptr : it->second;
}

void UIWindowMgr::NotifyWhisperWindow(const std::string& name) {
  if (UIWindow* w = FindWhisperWindow(name)) w->SendMsg(nullptr, kWhisperNotifyMsg, 0, 0, 0, 0);
}

int UIWindowMgr::IsFriendName(const std::string& name) const {
  return g_session.IsFriendName(name) ? 1 : 0;
}

// The result is the answer of the last open guild window in id order, or 0 when none is open.
int UIWindowMgr::RefreshGuildWindows() {
  int result = 0;
  for (int id = WID_GUILDINFOWND; id <= WID_GUILDRELATIONWND; ++id)
    if (UIWindow* w = m_windows[size_t(id)])
      result = w->SendMsg(nullptr, kGuildRefreshMsg, 0, 0, 0, 0);
  return result;
}

// The list holds plain pointers without ownership, so a window must leave it through
// RemoveRefreshWindow before it is destroyed.
void UIWindowMgr::AddRefreshWindow(UIWindow* window) {
  if (window &&
      std::find(m_refreshList.begin(), m_refreshList.end(), window) == m_refreshList.end())
    m_refreshList.push_back(window);
}

void UIWindowMgr::RemoveRefreshWindow(UIWindow* window) { std::erase(m_refreshList, window); }

void UIWindowMgr::RefreshWindows() {
  std::vector<UIWindow*> windows;
  // Swapped out first: a window that registers again during Invalidate lands in the emptied member
  // list for the next round and does not disturb this loop.
  windows.swap(m_refreshList);
  for (UIWindow* w : windows) w->Invalidate();
}

int UIWindowMgr::IsAllowedId(int) const { return 1; }
