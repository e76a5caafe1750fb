// The login mode: its frame, its message handler, its state machine and its reply handlers.
#include "login/login_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/crypto/secure_wipe.h"
#include "core/error_msg.h"
#include "core/file.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "core/option_services.h"
#include "core/shared_sprites.h"
#include "core/startup.h"
#include "core/xml_document.h"
#include "engine/3d_device.h"
#include "engine/formats/bitmap_res.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/sound.h"
#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "login/login_requests.h"
#include "login/login_window_util.h"
#include "login/title_background.h"
#include "login/ui_select_service_wnd.h"
#include "windows/misc/ui_login_boxes.h"
#include "net/packet_length_table.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/gpu.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"

// Takes the player from the account login through server and character selection to the map
// server. Each frame OnUpdate reads packets, passes input to the windows and checks the timeouts;
// packet handlers and the windows' SendMsg calls then request the next state with
// SetPendingSubState. Entering a state runs OnChangeState, which replaces the windows and, where
// the state needs it, connects and sends a request. The handlers hand data on through g_session,
// g_charInfo, the character list and the address globals, so the states depend on being reached in
// order. Most failures end in BackToLogin.
int32_t g_expectAccountId = 0;
uint32_t g_loginAcceptTime = 0;
// Counts refusals with code 1 under the Korean service only. It outlives the LoginMode object and
// goes back to zero when a login is accepted.
int32_t g_wrongPasswordCount = 0;
// Filled from the chosen entry when a server is selected and used on entering
// LOGINSTATE_CONNECT_CHAR. The map server's address below is filled in the same way by
// OnNotifyZoneServer for LOGINSTATE_CONNECT_MAP.
ServerAddress g_charServerAddress = {};
ServerAddress g_mapServerAddress = {};
// Holds the map name without its extension; the 16 bytes of the packet's field and a closing zero
// fit.
char g_loginMapName[17] = {};
bool g_pingLogOn = false;

namespace {

constexpr uint32_t kPingIntervalMs = 12000;
constexpr uint32_t kConnectTimeoutMs = 15000;
constexpr uint32_t kThaiAccountTimeoutMs = 120000;
constexpr uint32_t kSpritePurgeIntervalMs = 15000;

// The signed time from `since` to `now`, right across a wrap of the clock or a deadline that lies
// in the future (negative then).
int32_t Elapsed(uint32_t now, uint32_t since) { return static_cast<int32_t>(now - since); }

// Clears the field before copying, so a null text empties it and the result is zero-ended. `text`
// must not point into `field`, since it would be erased before it is read, and `size` must be at
// least 1.
void CopyText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

void SetAddress(ServerAddress& address, const char* ip, int32_t port) {
  CopyText(address.ip, sizeof address.ip, ip);
  address.port = port;
}

// A deployment setting (a web page) or "".
std::string DeploymentText(const char* name) {
  auto key = plat::SettingsKey::Open(kDeploymentKey);
  std::string value;
  if (!key || !key->QueryString(name, value)) return "";
  return value;
}

// Service 19 offers its texts in two languages, one per login server: the second server (index
// 1) is the Arabic one.
void SelectUaeTexts(int32_t connection) {
  if (g_language) {
    const bool arabic = connection == 1;
    g_language->m_languageFolder = arabic ? "uae\\" : "english\\";
    g_language->m_userLanguage = arabic ? 1 : 9;
    g_rightToLeft = arabic ? 1 : 0;
  }
  // Runs after the language folder has been switched, so the tables are reloaded with the new
  // language in place. It also runs when there is no language object.
  g_session.ReloadTalkTables();
}

}  // namespace

bool IsSafeMapName(const std::string& name) {
  if (name.empty() || !IsSafeDataName(name)) return false;
  // The bytes are taken as unsigned so that code-page letters from 0x80 up do not count as
  // negative and fail the control-character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
  return true;
}

// Returns 0 for anything that is not a usable port, and ConnectOrFail refuses 0. "6900" gives
// 6900, while "65536", "-1" and "80 " all give 0.
int32_t ParsePort(const char* text) {
  if (!text || !*text) return 0;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  // Five digits are at most 99999, so atoi cannot overflow below.
  if (std::strlen(text) > 5) return 0;
  const int32_t port = std::atoi(text);
  return port >= 1 && port <= 65535 ? port : 0;
}

LoginMode::LoginMode() : m_connection(GetServerConnection()) {
  m_fadeInRequest = 1;
  m_nextPingTime = plat::TimeMs() + kPingIntervalMs;
  // No message text shown during login carries the language's prefix.
  m_savedMsgPrefix = static_cast<uint8_t>(g_multiLanguage);
  g_multiLanguage = 0;
}

// Restores the prefix flag the constructor switched off. The secrets are wiped here as well as in
// OnExit, which covers a mode destroyed without having been left properly.
LoginMode::~LoginMode() {
  WipeSecrets();
  g_multiLanguage = m_savedMsgPrefix;
}

// A plain memset of a buffer that is not read again may be optimised away, so the wipe goes
// through SecureWipe.
void LoginMode::WipeSecrets() {
  SecureWipe(m_password, sizeof m_password);
  SecureWipe(m_deleteText, sizeof m_deleteText);
}

uint8_t* LoginMode::MakePadding(uint8_t* destination, int count) {
  return GameMode::MakePadding(destination, count);
}

int LoginMode::Run() { return RunFrameLoop(true); }

void LoginMode::OnInit(const char* mapName) {
  (void)mapName;
  StopStream();
  g_mouse.ResetButtons();
  const int32_t params[8] = {5, 5, 5, 5, 5, 5, 0, 1};
  std::memcpy(m_newCharParams, params, sizeof params);
  m_newCharName[0] = 0;
  SecureWipe(m_deleteText, sizeof m_deleteText);
  m_background.clear();
  m_loopFlag = 1;
  RegisterLoginWindows();
  // The start state is entered directly here instead of being requested, so its window exists
  // before the first frame. g_loginStartState is used once: it is set back to LOGINSTATE_LOGIN
  // below, and a later entry starts there unless someone sets it again.
  m_subState = g_loginStartState;
  m_subStateFrames = 0;
  m_pendingSubState = -1;
  OnChangeState(m_subState);
  g_loginStartState = LOGINSTATE_LOGIN;
  // The next map entry is the first after login; battle mode starts off.
  g_isFirstMapEntry = 1;
  g_session.m_isBattleMode = 0;
  g_ownOptionStateCalls = 0;
  g_session.ResetForLoginMode();
  g_session.m_bossInfoShown = 0;  // status 260 ends with the character
  g_guildInfo.Reset();
  if (g_renderer) LoadSharedSprites();
  if (!g_session.bgmIsPaused) PlayStream("bgm\\01.mp3");
  m_billingType = m_billingTimeA = m_billingTimeB = 0;
}

void LoginMode::OnExit() {
  StopAllSounds();
  if (ResourceManager* rm = GetResourceManager()) rm->UnloadAllUnused();
  if (g_renderer) g_renderer->ReleaseSpriteTextures();
  WipeSecrets();
}

// Passes null when no background is named, when there is no resource manager or when the resource
// is not a bitmap. OnChangeState calls it for each new state, so the warning picture does not stay
// behind in the next one.
void LoginMode::HandBackBitmap() {
  ResourceManager* rm = GetResourceManager();
  const CBitmapRes* bitmap =
      rm && !m_background.empty()
          ? dynamic_cast<const CBitmapRes*>(rm->GetRes(GetUISkinPath(m_background.c_str())))
          : nullptr;
  windowMgr.SetBackBitmap(bitmap);
}

// Packets and input come before the state step, and drawing comes last, so a frame shows what its
// own packets and clicks have changed. The state step depends on m_loopFlag, which is read after
// both, because a packet handler can end the loop in the same frame.
void LoginMode::OnUpdate() {
  PumpMessages();
  PollPackets();
  KeepAlive();
  const uint32_t now = plat::TimeMs();
  if (g_renderer) {
    // Starts at the time of the first frame, so the first purge comes 15 seconds later and not at
    // once. Being static, it carries on across LoginMode objects.
    static uint32_t lastPurge = now;
    if (Elapsed(now, lastPurge) >= static_cast<int32_t>(kSpritePurgeIntervalMs)) {
      lastPurge = now;
      g_renderer->PurgeSpriteTextures();
    }
  }
  g_mouse.Poll();
  windowMgr.ProcessInput();
  if (m_loopFlag) {
    UpdateState(m_subState);
    UpdateBalloonText();
  }
  // Lost surfaces: restored, every window redrawn and the back picture handed over again.
  if (plat::gpu::DeviceCore* device = g_3dDevice.GetDevice(); device && device->Lost()) {
    g_3dDevice.RestoreSurfaces();
    windowMgr.InvalidateAll();
    HandBackBitmap();
  }
  // Inactive full screen draws nothing and takes no screenshot.
  if (!g_appActive && GetDeviceSettings().fullScreen) {
    // Only the drawing is skipped: packets, the keep-alive and the timeouts have already been
    // handled above, so the connection is kept up while the program is in the background.
    GetAppServices().IdleFrame();
    return;
  }
  if (g_renderer) g_renderer->Clear(true);
  windowMgr.OnProcess();
  const int32_t service = GetServiceType();
  const bool titled = service == 0 || service == 1 || service == 3 || service == 4 ||
                      service == 8 || service == 9 || service == 10 || service == 11 ||
                      service == 14;
  if (titled) DrawTitleBackground();
  // The warning picture lies over the title; the other services show only the back picture.
  if (!titled || m_subState == LOGINSTATE_WARNING) windowMgr.BeginFrame();
  // The order is back to front: the cursor lies over the windows and the fade over both.
  windowMgr.Render();
  DrawCursor();
  DrawFade();
  GetAppServices().PresentFrame();
  TakeScreenShot();
}

// Pings only in states where the player may take any amount of time on the character server.
// m_nextPingTime is a deadline, so a positive difference means it has passed.
void LoginMode::KeepAlive() {
  const uint32_t now = plat::TimeMs();
  const int32_t s = m_subState;
  if ((s == LOGINSTATE_SELECT_CHAR || s == LOGINSTATE_MAKE_CHAR ||
       s == LOGINSTATE_SEND_DELETE_CHAR || s == LOGINSTATE_SELECT_CHAR_FOR_MERGE) &&
      Elapsed(now, m_nextPingTime) > 0) {
    // Counts from now and not from the old deadline, so a long stall is followed by one ping
    // instead of a burst: a deadline of 50000 met at 58000 gives 70000 next.
    m_nextPingTime = now + kPingIntervalMs;
    LoginRequest ping;
    BuildPing(static_cast<uint32_t>(g_session.m_accountId), ping);
    ping.Send();
  }
}

// ---- messages ----

std::string LoginMode::Msg(int32_t id) const { return GetMsgStr(id); }

// Waits for the answer and turns it into OK or Cancel. kMsgBoxKeepState is passed through
// unchanged for both kinds of box, and callers that would change the state afterwards have to test
// for it first.
int LoginMode::ShowMessage(const std::string& text, bool yesNo) {
  // The window manager's modal box: kind 2 answers 121 for OK, kind 0 answers 118.
  const int answer = windowMgr.ErrorMsg(text.c_str(), yesNo ? 2 : 0);
  if (answer == kMsgBoxKeepState) return kMsgBoxKeepState;
  if (yesNo) return answer == 121 ? plat::kIdOk : plat::kIdCancel;
  return plat::kIdOk;
}

UIWindow* LoginMode::OpenWindow(int32_t windowId) { return windowMgr.MakeWindow(windowId); }

void LoginMode::OpenWebPage(const std::string& url) { loginui::OpenWebPage(url); }

void LoginMode::OpenWaitWindow(int32_t msgId) {
  // Kept so that UpdateState can add a Cancel button to the box later; OnChangeState resets it
  // when it removes the windows.
  m_waitWnd = OpenWindow(WID_WAITWND);
  if (auto* wait = dynamic_cast<UIWaitWnd*>(m_waitWnd)) wait->SetText(GetMsgStr(msgId));
}

void LoginMode::SendToWindow(UIWindow* window, int message, intptr_t a, intptr_t b, intptr_t c) {
  if (window) window->SendMsg(nullptr, message, a, b, c, 0);
}

// Fills a list window that reports the chosen line's index with the message `report`. The index
// refers to the order of `entries`, so the entries must keep the order of the array that the
// receiver of the message looks into.
void LoginMode::OpenServiceList(const std::vector<ServerListEntry>& entries, int32_t report,
                                bool loginServers) {
  UIWindow* w = OpenWindow(WID_SELECTSERVICEWND);
  const char* valueName = report == MM_SELECT_SERVER ? "NUMSERVER" : "NUMACCOUNT";
  SendToWindow(w, kWndMsgAnswerMessage, report, reinterpret_cast<intptr_t>(valueName));
  if (auto* list = dynamic_cast<UISelectServiceWnd*>(w); list && list->m_list) {
    for (const ServerListEntry& e : entries) {
      list->m_list->AddItem(e.display.c_str());
      // Pushed together with its item, so that help text and line share an index, even when the
      // balloon text is empty.
      list->m_list->m_helpTexts.push_back(e.balloon);
    }
  }
  SendToWindow(w, kWndMsgListComplete);
  if (loginServers) SendToWindow(w, kWndMsgExitOverCancel);
}

// Clears g_expectAccountId because a failure can come before the character server has sent its
// four raw bytes. If it stayed 1, PollPackets would take the first four bytes of the next account
// server's reply for them.
void LoginMode::BackToLogin() {
  g_expectAccountId = 0;
  SetPendingSubState(LOGINSTATE_LOGIN);
}

// Optionally closes the connection, shows the message and then requests the login window, unless
// the box says that the state is to be kept. The connection is closed before the box opens, so it
// does not stay up while the player reads.
void LoginMode::FailToLogin(int32_t msgId, bool close) {
  if (close) m_connection->Close();
  if (ShowMessage(Msg(msgId)) != kMsgBoxKeepState) BackToLogin();
}

// Takes the windows' messages. Pointers travel in the intptr_t arguments, and the message id alone
// decides how each one is cast, so sender and case have to agree. State changes are requested, not
// carried out here, and unknown messages go on to Mode.
int LoginMode::SendMsg(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) {
  switch (message) {
    case MM_COMMAND:
      switch (a1) {
        case LC_MAKE_CHAR: SetPendingSubState(LOGINSTATE_MAKE_CHAR); break;
        case LC_SELECT_CHAR: SetPendingSubState(LOGINSTATE_SEND_SELECT_CHAR); break;
        case LC_CHARLIST: SetPendingSubState(LOGINSTATE_SELECT_CHAR); break;
        case LC_DELETE_CHAR: SetPendingSubState(LOGINSTATE_SEND_DELETE_CHAR); break;
        case LC_BACK_TO_SERVERS:
          // Ignored outside character selection. The server list from the login acceptance is
          // still in m_servers, so the player can choose another server without logging in again.
          if (m_subState == LOGINSTATE_SELECT_CHAR) {
            windowMgr.RemoveAllWindows();
            m_connection->Close();
            SetPendingSubState(LOGINSTATE_SELECT_SERVER);
          }
          break;
        default: break;
      }
      return 0;
    case MM_DISCONNECTED: FailToLogin(2); return 0;
    case MM_CONNECT_TIMEOUT: FailToLogin(1); return 0;
    case MM_GET_CHARINFO: {
      CharacterInfo* found = FindCharInfo(static_cast<int32_t>(a1));
      // The pointer leads into m_charList. It must not be kept across a new list or a deletion,
      // which overwrite or move the records. A missing slot stores null.
      if (a2) *reinterpret_cast<CharacterInfo**>(a2) = found;
      return found ? 1 : 0;
    }
    case MM_BACK_TO_LOGIN: BackToLogin(); return 0;
    case MM_REQ_LOGIN: SetPendingSubState(LOGINSTATE_CONNECT_ACCOUNT); return 0;
    case MM_SELECT_SERVER: {
      const int32_t index = static_cast<int32_t>(a1);
      // -1 clears the selection; it and every other index outside the list end here without a
      // state change.
      if (index == -1) m_selectedServer = -1;
      if (index < 0 || index >= m_serverCount) return 0;
      m_selectedServer = index;
      const CharServerEntry& entry = m_servers[index];
      // A pay server (state 3) is not connected to: after the message its list is opened again so
      // that another can be chosen.
      if (entry.m_state == 3) {
        ShowMessage(Msg(764));
        SetPendingSubState(LOGINSTATE_SELECT_SERVER);
        return 0;
      }
      g_session.m_serverName = entry.m_name;
      SetAddress(g_charServerAddress, entry.AddressText().c_str(), entry.m_port);
      g_session.m_tradeReceiveZeny = 0;
      SetPendingSubState(LOGINSTATE_CONNECT_CHAR);
      return 0;
    }
    case MM_REQ_MAKE_CHAR: SetPendingSubState(LOGINSTATE_SEND_MAKE_CHAR); return 0;
    case MM_CANCEL_SERVER:
      if (m_subState == LOGINSTATE_SELECT_SERVER) {
        m_connection->Close();
        BackToLogin();
      }
      return 0;
    case MM_SET_PASSWORD:
      CopyText(m_password, sizeof m_password, reinterpret_cast<const char*>(a1));
      return 0;
    case MM_SET_ACCOUNT:
      CopyText(m_accountName, sizeof m_accountName, reinterpret_cast<const char*>(a1));
      CopyText(g_session.m_loginId, sizeof g_session.m_loginId, m_accountName);
      return 0;
    case MM_APPLY_CHAR: ApplyChosenChar(); return 0;
    case MM_CANCEL_CHARSELECT:
      m_connection->Close();
      BackToLogin();
      return 0;
    case MM_SET_DELETE_TEXT:
      windowMgr.InvalidateAll();
      CopyText(m_deleteText, sizeof m_deleteText, reinterpret_cast<const char*>(a1));
      return 0;
    case MM_GET_DELETE_TEXT:
      // Under service type 0 the text is the account password: it is never offered again.
      if (a1) *reinterpret_cast<const char**>(a1) = GetServiceType() == 0 ? "" : m_deleteText;
      return 0;
    case MM_GET_NEWCHAR_NAME:
      // Hands out the member itself, not a copy, so a later MM_SET_NEWCHAR_NAME changes what the
      // receiver sees.
      if (a1) *reinterpret_cast<const char**>(a1) = m_newCharName;
      return 0;
    case MM_GET_NEWCHAR_PARAMS:
      if (a1) *reinterpret_cast<int32_t**>(a1) = m_newCharParams;
      return 0;
    case MM_SET_NEWCHAR_NAME:
      CopyText(m_newCharName, sizeof m_newCharName, reinterpret_cast<const char*>(a1));
      return 0;
    case MM_SET_NEWCHAR_PARAMS:
      // Copies the size of the whole member, so a1 must point to a complete parameter array.
      if (a1) std::memcpy(m_newCharParams, reinterpret_cast<const int32_t*>(a1), sizeof m_newCharParams);
      return 0;
    case MM_NOTICE_ANSWER:
      // 135 is the id given to the disagree button in LOGINSTATE_LICENSE, so refusing the terms
      // ends the program. Any other answer leads to the service list.
      if (a2 == 135) return Mode::SendMsg(MM_QUIT, 0, 0, 0);
      SetPendingSubState(LOGINSTATE_SELECT_SERVICE);
      return 0;
    case MM_SELECT_SERVICE:
      m_selectedConnection = static_cast<int32_t>(a1);
      SelectConnection(m_selectedConnection);
      if (GetServiceType() == SERVICE_UAE) SelectUaeTexts(m_selectedConnection);
      SetPendingSubState(GetServiceType() == SERVICE_THAI ? LOGINSTATE_SELECT_SUBSERVICE
                                                          : LOGINSTATE_LOGIN);
      return 0;
    case MM_GET_BILLING_TEXT:
      if (a1) {
        const std::string text = BillingText(m_billingType, m_billingTimeA, m_billingTimeB);
        // a2: the buffer's size (0: the window's 256 bytes).
        const size_t size = a2 > 0 ? static_cast<size_t>(a2) : 256;
        CopyText(reinterpret_cast<char*>(a1), size, text.c_str());
      }
      return 0;
    case MM_SELECT_SUBSERVICE:
      m_selectedSubConnection = static_cast<int32_t>(a1);
      // ReadSubServerList fills this list only while it is empty, so it is cleared here to have it
      // read again for the next connection chosen.
      m_subConnections.clear();
      SelectSubConnection(m_selectedConnection, m_selectedSubConnection);
      SetPendingSubState(LOGINSTATE_LOGIN);
      return 0;
    default: return Mode::SendMsg(message, a1, a2, a3);
  }
}

// Copies the chosen character into the session. g_charInfo supplies only the slot; the values come
// from the list record with that slot, because g_charInfo also serves the make window and may hold
// other data.
void LoginMode::ApplyChosenChar() {
  g_session.m_charSlot = g_charInfo.m_charNum;
  // The shortcut bar and the chosen skill levels are kept per server and slot.
  windowMgr.LoadShortcutItem();
  windowMgr.LoadSkillUseLevelInfo();
  const CharacterInfo* c = FindCharInfo(g_charInfo.m_charNum);
  // With no record in that slot the old character values stay, although the slot and its shortcuts
  // have been switched by now.
  if (!c) return;
  Session& s = g_session;
  s.m_job = c->m_job;
  s.RefreshJobSkillTree();
  s.m_charId = static_cast<int32_t>(c->m_charId);
  s.m_walkSpeed = c->m_speed;
  s.m_baseLevel = c->m_level;
  s.m_skillPoints = c->m_skillPoint;
  s.m_statusPoints = c->m_statusPoint;
  const uint8_t stats[6] = {c->m_str, c->m_agi, c->m_vit, c->m_int, c->m_dex, c->m_luk};
  for (int i = 0; i < 6; ++i) s.m_stats[i] = stats[i];
  s.m_baseExp = static_cast<int32_t>(c->m_exp);
  s.m_hp = c->m_hp;
  s.m_maxHp = c->m_maxHp;
  s.m_sp = c->m_sp;
  s.m_maxSp = c->m_maxSp;
  s.m_zeny = static_cast<int32_t>(c->m_money);
  s.m_jobExp = static_cast<int32_t>(c->m_jobExp);
  s.m_jobLevel = static_cast<int32_t>(c->m_jobLevel);
  s.InvalidateAllWindows();
  // The looks in the order of the sprite-change kinds 1, 2, 8, 7, 6, 3, 4, 5.
  const int16_t looks[8] = {c->m_head,        c->m_weapon,      c->m_shield,     c->m_bodyPalette,
                            c->m_headPalette, c->m_accessory,   c->m_accessory2, c->m_accessory3};
  for (int i = 0; i < 8; ++i) s.m_spriteParts[i] = looks[i];
  s.m_bodyState = static_cast<int32_t>(c->m_bodyState);
  s.m_healthState = static_cast<int32_t>(c->m_healthState);
  s.m_optionBits = static_cast<int32_t>(c->m_effectState);
}

// Searches by slot number because the list's order says nothing about slots: the record at index 0
// may have slot 4. m_charNum is one byte, so a slot outside 0..255 cannot match. The result points
// into m_charList.
CharacterInfo* LoginMode::FindCharInfo(int32_t slot) {
  if (slot < 0 || slot > 255) return nullptr;
  for (int i = 0; i < m_charCount; ++i)
    if (m_charList[i].m_charNum == slot) return &m_charList[i];
  return nullptr;
}

// ---- the state machine ----

bool LoginMode::ConnectOrFail(const ServerAddress& address) {
  // On false the message has been shown and the return to login has been dealt with, so a caller
  // only has to stop. The port test also catches the 0 that ParsePort returns for unusable text.
  if (address.port >= 1 && address.port <= 65535 && m_connection->Connect(address)) return true;
  FailToLogin(1);
  return false;
}

// What a previously played character left in the session: its arrow and its companions.
void LoginMode::ResetCharacterValues() {
  g_session.SetArrowIndex(0);
  g_session.ClearHomunInfo();
  g_session.ClearMercenaryInfo();
}

void LoginMode::OnChangeState(int32_t state) {
  // UpdateState measures its timeouts from this time, so it is set before the connecting work
  // below.
  m_stateEnterTime = plat::TimeMs();
  windowMgr.RemoveAllWindows();
  // The wait box has just been removed with the other windows, and UpdateState would otherwise use
  // a dead pointer.
  m_waitWnd = nullptr;
  m_background =
      state == LOGINSTATE_WARNING ? Korean("유저인터페이스\\login_interface\\warning.bmp") : "";
  HandBackBitmap();
  switch (state) {
    case LOGINSTATE_WARNING:
      SendToWindow(OpenWindow(kLoginOkCancelWnd), kWndMsgAnswerMessage, MM_NOTICE_ANSWER);
      break;
    case LOGINSTATE_LICENSE: {
      UIWindow* w = OpenWindow(WID_SAYDIALOGWND);
      if (w) {
        w->Resize(400, 300);
        // Centres the window: 120 and 90 are half of what 400 x 300 leaves free in a 640 x 480
        // area. On a 1024 x 768 screen x is 192 + 120 = 312, the same as (1024 - 400) / 2.
        w->Move((windowMgr.ScreenWidth() - 640) / 2 + 120, (windowMgr.ScreenHeight() - 480) / 2 + 90);
      }
      SendToWindow(w, kWndMsgAddButton, 135, reinterpret_cast<intptr_t>("btn_disagree"));
      SendToWindow(w, kWndMsgAddButton, 152, reinterpret_cast<intptr_t>("btn_agree"));
      // The string from LoadEulaText is a temporary that lives until this call returns, so its
      // pointer is good only during the call.
      SendToWindow(w, kWndMsgLongText, reinterpret_cast<intptr_t>(LoadEulaText().c_str()), 0,
                   GetServiceType() == SERVICE_INDONESIA ? 53 : 58);
      SendToWindow(w, kWndMsgAnswerMessage, MM_NOTICE_ANSWER);
      break;
    }
    case LOGINSTATE_SELECT_SERVICE:
      // False also means that the account list is hidden; the service choice is then passed over
      // and the login window comes next.
      if (!ReadServerList()) {
        SendMsg(MM_BACK_TO_LOGIN, 0, 0, 0);
        break;
      }
      OpenServiceList(m_connections, MM_SELECT_SERVICE, true);
      break;
    case LOGINSTATE_SELECT_SUBSERVICE:
      if (!ReadSubServerList(m_selectedConnection)) {
        SendMsg(MM_BACK_TO_LOGIN, 0, 0, 0);
        break;
      }
      OpenServiceList(m_subConnections, MM_SELECT_SUBSERVICE, true);
      break;
    case LOGINSTATE_LOGIN: {
      UIWindow* w = OpenWindow(WID_LOGINWND);
      // With a hidden account list there is no service list to go back to, so no Cancel is
      // offered.
      if (!g_clientInfo.m_hideAccountList) SendToWindow(w, kWndMsgShowCancel);
      break;
    }
    case LOGINSTATE_CONNECT_ACCOUNT: {
      ServerAddress address;
      SetAddress(address, g_clientInfo.m_serverAddress.c_str(),
                 ParsePort(g_clientInfo.m_serverPort.c_str()));
      if (!ConnectOrFail(address)) break;
      LoginRequest request;
      const LoginCredentials login{static_cast<uint32_t>(g_clientInfo.m_version), m_accountName,
                                   m_password,
                                   ClientTypeByte(GetServiceType(), GetServerType())};
      // With password encryption this first request only asks for the key. OnLoginKey then sends
      // the real login when the key arrives, and for that the name and password must still be
      // there.
      if (g_clientInfo.m_passwordEncrypt || g_clientInfo.m_passwordEncrypt2) {
        BuildRequestLoginKey(request);
      } else if (GetServiceType() == SERVICE_KOREA) {
        const char* error = nullptr;
        if (!BuildLogin2(login, g_isBrannoxID, request, &error)) {
          m_connection->Close();
          // BuildLogin2 may fail without giving a text; message 1 is shown then.
          if (ShowMessage(error ? error : Msg(1).c_str()) != kMsgBoxKeepState) BackToLogin();
          break;
        }
      } else {
        BuildLogin(login, request);
      }
      request.Send();
      // The password has served its purpose once a plain login is sent. In the encrypted case it
      // is kept for OnLoginKey, which wipes it itself.
      if (!g_clientInfo.m_passwordEncrypt && !g_clientInfo.m_passwordEncrypt2)
        SecureWipe(m_password, sizeof m_password);
      OpenWaitWindow(122);
      break;
    }
    case LOGINSTATE_CONNECT_CHAR: {
      m_connection->Close();
      if (!ConnectOrFail(g_charServerAddress)) break;
      // Set only after the connection succeeded: PollPackets now takes four raw bytes off the
      // stream before it looks for packets again.
      g_expectAccountId = 1;
      LoginRequest request;
      // The account id, both keys and the sex were stored by OnAcceptLogin; they identify the
      // login to the character server.
      BuildCharServerEnter(static_cast<uint32_t>(g_session.m_accountId), g_session.m_loginKey1,
                           g_session.m_loginKey2, static_cast<uint8_t>(g_session.m_sex), request);
      request.Send();
      OpenWaitWindow(122);
      break;
    }
    case LOGINSTATE_SELECT_SERVER: {
      std::vector<ServerListEntry> lines;
      // One line for each entry and none left out, because MM_SELECT_SERVER uses the line's index
      // directly as an index into m_servers.
      for (int32_t i = 0; i < m_serverCount; ++i) lines.push_back({ServerLine(m_servers[i]), "", ""});
      OpenServiceList(lines, MM_SELECT_SERVER, false);
      break;
    }
    case LOGINSTATE_SELECT_CHAR:
      ResetCharacterValues();
      g_session.m_questList.clear();
      OpenWindow(WID_SELECTCHARWND);
      break;
    case LOGINSTATE_MAKE_CHAR: OpenWindow(WID_MAKECHARWND); break;
    case LOGINSTATE_SEND_SELECT_CHAR: {
      LoginRequest request;
      BuildSelectChar(g_charInfo.m_charNum, request);
      request.Send();
      OpenWaitWindow(122);
      break;
    }
    case LOGINSTATE_SEND_MAKE_CHAR: {
      LoginRequest request;
      BuildMakeChar(g_charInfo, request);
      request.Send();
      OpenWaitWindow(123);
      break;
    }
    case LOGINSTATE_SEND_DELETE_CHAR: {
      const CharacterInfo* record = FindCharInfo(g_charInfo.m_charNum);
      if (!record) {
        // Nothing to delete: the request needs the record's character id.
        ShowMessage(Msg(12));
        SetPendingSubState(LOGINSTATE_SELECT_CHAR);
        break;
      }
      LoginRequest request;
      BuildDeleteChar(GetServiceType(), record->m_charId, m_deleteText, request);
      request.Send();
      // The text may be the account password, so it goes as soon as the request is sent. A second
      // attempt needs it entered again.
      SecureWipe(m_deleteText, sizeof m_deleteText);
      OpenWaitWindow(124);
      break;
    }
    case LOGINSTATE_CONNECT_MAP: {
      // Nothing is closed first here, because OnNotifyZoneServer has already closed the character
      // server's connection.
      if (!ConnectOrFail(g_mapServerAddress)) break;
      LoginRequest request;
      BuildMapEnter(static_cast<uint32_t>(g_session.m_accountId),
                    static_cast<uint32_t>(g_session.m_charId), g_session.m_loginKey1,
                    plat::TimeMs(), static_cast<uint8_t>(g_session.m_sex), request);
      request.Send();
      // Paired with SetHold(false) in OnAcceptEnter; a new way out of this state has to consider
      // the hold too.
      m_connection->SetHold(true);
      OpenWaitWindow(122);
      break;
    }
    case LOGINSTATE_SELECT_CHAR_FOR_MERGE:
      ResetCharacterValues();
      OpenWindow(WID_SELECTCHARFORINTEGRATIONWND);
      break;
    default: break;
  }
}

void LoginMode::UpdateState(int32_t state) {
  // Signed on purpose: OnBillingInfo moves m_stateEnterTime 90 seconds ahead, which makes this
  // negative for that long. The 15-second limit is then reached 105 seconds after that packet.
  const int32_t elapsed = Elapsed(plat::TimeMs(), m_stateEnterTime);
  if (state == LOGINSTATE_CONNECT_ACCOUNT) {
    const bool thai = GetServiceType() == SERVICE_THAI;
    // Thailand gets 120 seconds for the account server, every other service 15. Only the three
    // connecting states have a limit here; states that wait for the player have none.
    if (elapsed > static_cast<int32_t>(thai ? kThaiAccountTimeoutMs : kConnectTimeoutMs)) {
      SendMsg(MM_CONNECT_TIMEOUT, 0, 0, 0);
    } else if (thai && elapsed > static_cast<int32_t>(kConnectTimeoutMs) && m_waitWnd) {
      // The key request may take long here: the wait box offers Cancel after 15 s.
      SendToWindow(m_waitWnd, kWndMsgShowCancel);
      m_waitWnd->Invalidate();
    }
  } else if (state == LOGINSTATE_CONNECT_CHAR || state == LOGINSTATE_CONNECT_MAP) {
    if (elapsed > static_cast<int32_t>(kConnectTimeoutMs)) {
      // Once: the failure box asks for the login window; a kept state starts its wait again.
      m_stateEnterTime = plat::TimeMs();
      FailToLogin(1);
    }
  }
}

// ---- the login-server lists ----

namespace {

// A missing child element leaves its text empty, so an entry need not have all three.
ServerListEntry EntryOf(XMLElement* element) {
  ServerListEntry entry;
  if (XMLElement* e = element->FindChild("display")) entry.display = e->GetText();
  if (XMLElement* e = element->FindChild("desc")) entry.desc = e->GetText();
  if (XMLElement* e = element->FindChild("balloon")) entry.balloon = e->GetText();
  return entry;
}

}  // namespace

// Reads the connections once and keeps them on later calls. A hidden account list still gets
// filled but gives false, so the result answers whether to show the list, not whether it could be
// read.
bool LoginMode::ReadServerList() {
  XMLElement* root = GetClientInfoElement();
  if (!root) return false;
  XMLElement* first = root->FindChild("connection");
  if (!first) return false;
  if (m_connections.empty())
    for (XMLElement* c = first; c; c = c->FindNextSibling("connection"))
      m_connections.push_back(EntryOf(c));
  return !g_clientInfo.m_hideAccountList;
}

bool LoginMode::ReadSubServerList(int index) {
  XMLElement* root = GetClientInfoElement();
  if (!root) return false;
  if (m_subConnections.empty() && index >= 0) {
    XMLElement* c = root->FindChild("connection");
    // Walks to the connection chosen before: index 2 takes two steps from the first. Running past
    // the end gives null, and the list stays empty.
    for (int i = 0; c && i < index; ++i) c = c->FindNextSibling("connection");
    if (c) {
      XMLElement* sub = c->FindChild("subconnection");
      // A connection without subconnections stands for itself, so the player still gets one line
      // to choose.
      if (!sub) m_subConnections.push_back(EntryOf(c));
      for (; sub; sub = sub->FindNextSibling("subconnection"))
        m_subConnections.push_back(EntryOf(sub));
    }
  }
  return !g_clientInfo.m_hideAccountList;
}

// Builds the text of one server line: a mark for a new server, the name, the merged world under
// the Korean service, and a state text with the user count. Some services show no state text, and
// neither does a state other than 0 to 4.
std::string LoginMode::ServerLine(const CharServerEntry& entry) const {
  std::string line;
  if (entry.m_isNew == 1) line = Msg(482);
  line += entry.m_name;
  if (GetServiceType() == SERVICE_KOREA) {
    const std::string world = MergedWorldName(entry.m_name);
    if (!world.empty()) line += " - " + world;
  }
  const int32_t service = GetServiceType();
  const bool counts = !(service == 3 || service == 8 || service == 9 || service == 12 ||
                        service == 15 || service == 19);
  if (counts) {
    int32_t id = 0;
    switch (entry.m_state) {
      case 0: id = 483; break;
      case 1: id = 484; break;
      case 2: id = 609; break;
      case 3: id = 762; break;
      case 4: id = 763; break;
      default: break;
    }
    if (id != 0) {
      line += FormatCounts(Msg(id).c_str(), {entry.m_userCount});
    }
  }
  if (line.size() > 63) line.resize(63);
  return line;
}

std::string MergedWorldName(const std::string& serverName) {
  // "Server=World;Server=World": the worlds that merged servers carry in their names.
  const std::string pairs = DeploymentText("MergedServerNames");
  size_t at = 0;
  while (at < pairs.size()) {
    size_t end = pairs.find(';', at);
    if (end == std::string::npos) end = pairs.size();
    const std::string pair = pairs.substr(at, end - at);
    const size_t eq = pair.find('=');
    // The whole name has to match, so "Ab" does not find "Abc=X". With the pairs "A=X;B=Y",
    // looking for "B" skips the first pair, restarts behind the semicolon and returns "Y". The
    // first match wins, and a pair without "=" is passed over.
    if (eq != std::string::npos && pair.compare(0, eq, serverName) == 0 && eq == serverName.size())
      return pair.substr(eq + 1);
    at = end + 1;
  }
  return "";
}

// ---- the packet loop ----

void LoginMode::PollPackets() {
  if (!m_connection->Poll()) SendMsg(MM_DISCONNECTED, 0, 0, 0);
  if (g_expectAccountId == 1) {
    uint8_t accountId[4];
    // Until all four bytes are there the flag stays 1 and the next frame tries again. The return
    // applies in both cases, so packets behind the id are read from the next frame on.
    if (m_connection->ReadRaw(accountId, 4) == 4) g_expectAccountId = 0;
    return;
  }
  uint8_t p[kLoginPacketCapacity];
  uint32_t length = 0;
  // One buffer serves every packet of the loop, so a handler has to copy what it wants to keep.
  // Most handlers that read fields compare `length` with the bytes they need first.
  while (m_connection->GetPacket(p, sizeof p, &length)) {
    switch (GetPacketId(p)) {
      case 0x0069: OnAcceptLogin(p, length); break;
      case 0x006a: OnRefuseLogin(p, length); break;
      case 0x006b: OnCharList(p, length); break;
      case 0x006c: OnRefuseEnter(p, length); break;
      case 0x006d: OnAcceptMakeChar(p, length); break;
      case 0x006e: OnRefuseMakeChar(p, length); break;
      case 0x006f: OnAcceptDeleteChar(); break;
      case 0x0070: OnRefuseDeleteChar(p, length); break;
      case 0x0071: OnNotifyZoneServer(p, length); break;
      // Leaves the loop instead of taking the next packet: the change to the game mode has been
      // requested, and what follows on this connection is meant for that mode.
      case 0x0073: OnAcceptEnter(p, length, false); return;
      case 0x0074: OnRefuseMapEnter(); break;
      case 0x0081: OnNotifyBan(p, length); break;
      // These two need no action but do need a case, because an id without one resets the
      // connection's buffers.
      case 0x0187:
      case 0x0283: break;
      case 0x01b5: OnBillingInfo(p, length); break;
      case 0x01be: OnPaymentSwitch(); break;
      case 0x01c7: ShowErrorMsg("No Packet Encryption !!!"); break;
      case 0x01dc: OnLoginKey(p, length); break;
      case 0x01f1: OnNoticeText(p, length); break;
      case 0x020d: OnBlockedCharList(p, length); break;
      case 0x023d: ShowMessage(Msg(1020)); break;
      case 0x028b: OnCharListForMerge(p, length); break;
      case 0x028e: OnAckChangeCharName(p, length); break;
      case 0x0290: OnChangeCharNameResult(p, length); break;
      case 0x02ca: OnRefuseSelectChar(p, length); break;
      case 0x02eb: OnAcceptEnter(p, length, true); return;
      default: m_connection->ResetBuffers(); break;
    }
  }
}

// ---- account server ----

void LoginMode::OnAcceptLogin(const uint8_t* p, uint32_t length) {
  // 47 bytes come before the server entries; the sex at offset 46 is the last of them.
  if (length < 47) return;
  g_loginAcceptTime = plat::TimeMs();
  g_session.m_autoReplyText = Msg(940);
  g_session.m_loginKey1 = ReadU32(p + 4);
  g_session.m_accountId = ReadI32(p + 8);
  g_session.m_loginKey2 = ReadU32(p + 12);
  g_session.m_lastLoginIp = ReadU32(p + 16);
  CopyBoundedText(g_session.m_lastLoginTime, sizeof g_session.m_lastLoginTime, p + 20, 26);
  const uint8_t sex = p[46];
  // Values from 10 up carry the sex with 10 added, so 11 is stored as 1.
  const int32_t accountSex = sex >= 10 ? sex - 10 : sex;
  g_session.SetSex(accountSex);
  SetJobDisplayNamesBySex(GetServiceType(), accountSex);
  // These services switch the name tags' style flags off at every login.
  const int32_t service = GetServiceType();
  if (service == SERVICE_INDONESIA || service == SERVICE_GERMANY || service == SERVICE_BRAZIL)
    SetNameFontStyle(0, 0);
  // The number of entries follows from the packet's length: 143 bytes give (143 - 47) / 32 = 3. An
  // incomplete entry at the end is dropped, and the cap keeps the loop inside m_servers.
  m_serverCount = std::min<int32_t>(static_cast<int32_t>((length - 47) / 32), kMaxCharServers);
  for (int32_t i = 0; i < m_serverCount; ++i)
    m_servers[i] = CharServerEntry::Read(p + 47 + 32 * static_cast<uint32_t>(i));
  m_connection->Close();
  g_wrongPasswordCount = 0;
  SetPendingSubState(LOGINSTATE_SELECT_SERVER);
}

void LoginMode::OnRefuseLogin(const uint8_t* p, uint32_t length) {
  // Two bytes of id, one of code and 20 of text make 23.
  if (length < 23) return;
  const uint8_t code = p[2];
  char text[20];
  CopyBoundedText(text, sizeof text, p + 3, 20);
  // This code only informs: it returns before the close and the step back to login, so the attempt
  // goes on.
  if (code == 18) {
    ShowMessage(Msg(1381));
    return;
  }
  m_connection->Close();
  // Puts the server's text in place of the first "%s" by cutting the string, not by printf, so
  // other percent signs in either text stay as they are. Without a placeholder the text is added
  // after a space.
  const auto withText = [&](int32_t id) {
    std::string format = Msg(id);
    const size_t at = format.find("%s");
    return at == std::string::npos ? format + " " + text
                                   : format.substr(0, at) + text + format.substr(at + 2);
  };
  switch (code) {
    case 0: ShowMessage(Msg(6)); break;
    case 1:
      // The service is tested first, so other services never count. The third refusal in a row
      // shows the closing message and quits on OK instead of showing message 267.
      if (GetServiceType() == SERVICE_KOREA && ++g_wrongPasswordCount >= 3) {
        if (ShowMessage("비밀번호를 3회 잘못입력하였습니다. 비밀번호를 확인해주세요.              "
                        "클라이언트 실행을 종료합니다.") == plat::kIdOk) {
          OpenWebPage(DeploymentText(g_isBrannoxID ? "HomePageAlt" : "HomePage"));
          g_modeMgr.Quit();
        }
      } else {
        ShowMessage(Msg(267));
      }
      break;
    case 2: ShowMessage(Msg(8)); break;
    case 4: ShowMessage(Msg(266)); break;
    case 5: ShowMessage(Msg(310)); Mode::SendMsg(MM_QUIT, 0, 0, 0); break;
    case 6: ShowMessage(withText(449)); break;
    case 7: ShowMessage(Msg(439)); break;
    case 8: ShowMessage(Msg(681)); break;
    case 16:
      if (GetServiceType() == SERVICE_KOREA &&
          ShowMessage("비밀 번호 변경 후, 다시 접속 해주시기 바랍니다.") == plat::kIdOk) {
        OpenWebPage(DeploymentText("PasswordChangePage"));
        g_modeMgr.Quit();
      }
      break;
    case 17:
      if (ShowMessage(withText(1380), true) == plat::kIdOk) g_modeMgr.Quit();
      break;
    case 99: ShowMessage(Msg(368)); Mode::SendMsg(MM_QUIT, 0, 0, 0); break;
    case 100: ShowMessage(withText(809)); break;
    case 101: ShowMessage(withText(810)); break;
    case 102: ShowMessage(Msg(811)); break;
    case 103: ShowMessage(Msg(859)); break;
    case 104: ShowMessage(Msg(860)); break;
    case 105: ShowMessage(Msg(1372)); break;
    case 106: ShowMessage(Msg(1293)); break;
    case 108: ShowMessage(Msg(1393)); break;
    case 109: ShowMessage(Msg(1394)); break;
    default:
      // Codes 9 to 15 map to the consecutive messages 703 to 709, so code 12 gives 706. Any code
      // without a case gets message 9.
      ShowMessage(Msg(code >= 9 && code <= 15 ? 703 + (code - 9) : 9));
      break;
  }
  BackToLogin();
}

namespace {

// Maps a ban code to its message id, with message 3 for any code not listed. Code 6 is not listed
// because OnNotifyBan asks a question for it instead.
int32_t BanMessageId(uint8_t code) {
  switch (code) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 241;
    case 4: return 264;
    case 5: return 305;
    case 7: return 439;
    case 8: return 440;
    case 9: return 529;
    case 10: return 530;
    case 11: return 575;
    case 12: return 576;
    case 13: return 577;
    case 14: return 578;
    case 16: return 606;
    case 17: return 607;
    case 18: return 678;
    case 100: return 1123;
    case 101: return 1178;
    case 102: return 1179;
    case 103: return 1309;
    case 104: return 1310;
    case 105: return 1311;
    default: return 3;
  }
}

}  // namespace

void LoginMode::OnNotifyBan(const uint8_t* p, uint32_t length) {
  if (length < 3) return;
  m_connection->Close();
  const uint8_t code = p[2];
  if (code == 6) {
    if (ShowMessage(Msg(438), true) == plat::kIdOk) {
      const int32_t service = GetServiceType();
      // The setting's name carries the service number, so service 5 reads "PaymentPage5". For
      // Japan no page is opened, but the program still quits.
      std::string name = "PaymentPage" + std::to_string(service);
      if (service == SERVICE_KOREA && g_isBrannoxID) name += "Alt";
      if (service != SERVICE_JAPAN) OpenWebPage(DeploymentText(name.c_str()));
      g_modeMgr.Quit();
    }
  } else {
    ShowMessage(Msg(BanMessageId(code)));
  }
  BackToLogin();
}

void LoginMode::OnBillingInfo(const uint8_t* p, uint32_t length) {
  if (length < 18) return;
  const uint32_t a = ReadU32(p + 2);
  const uint32_t b = ReadU32(p + 6);
  std::string text;
  // Three equal pairs at the top of the range are markers and not times. They have to be tested
  // first, or they would be split into days and hours below.
  if (a == b && a == 0xFFFFFFFEu) {
    text = Msg(680) + "\n";
  } else if (a == b && a == 0xFFFFFFFDu) {
    text = Msg(1052) + "\n";
  } else if (a == b && a == 0xFFFFFFFFu) {
    text = Msg(725) + "\n";
  } else if (a != 0) {
    if (b != 0)
      text = FormatCounts(Msg(726).c_str(), {a / 1440, a / 60 % 24, a % 60, b / 60, b % 60});
    else
      text = Msg(533) + "\n" + FormatCounts(Msg(677).c_str(), {a / 1440, a / 60 % 24, a % 60});
  } else {
    text = b != 0 ? Msg(541) + "\n" + FormatCounts(Msg(679).c_str(), {b / 60, b % 60}) : "\n";
  }
  // Set before the box opens, so that reading it does not use up the connection timeout.
  m_stateEnterTime = plat::TimeMs() + 90000;
  ShowMessage(text);
}

void LoginMode::OnPaymentSwitch() {
  // On OK the answer is sent and the state stays, still waiting for the server. Anything else
  // gives up the login.
  if (ShowMessage(Msg(691), true) == plat::kIdOk) {
    LoginRequest answer;
    BuildAnswerPaymentSwitch(answer);
    answer.Send();
    return;
  }
  m_connection->Close();
  BackToLogin();
}

void LoginMode::OnLoginKey(const uint8_t* p, uint32_t length) {
  if (length < 4) return;
  uint8_t digest[16];
  // Everything behind the four header bytes is the key, so its length varies with the packet. The
  // digest replaces the password in the request, which is why the credentials below carry an empty
  // one.
  ComputeLoginDigest(m_password, p + 4, length - 4, g_clientInfo.m_passwordEncrypt2 != 0, digest);
  const LoginCredentials login{static_cast<uint32_t>(g_clientInfo.m_version), m_accountName, "",
                               ClientTypeByte(GetServiceType(), GetServerType())};
  LoginRequest request;
  BuildLoginWithKey(GetServiceType(), login, digest,
                    ConnectionByte(m_selectedConnection, g_pcOption != 0), request);
  SecureWipe(digest, sizeof digest);
  request.Send();
  SecureWipe(m_password, sizeof m_password);
  OpenWaitWindow(122);
}

void LoginMode::OnNoticeText(const uint8_t* p, uint32_t length) {
  if (length < 4) return;
  // The text need not end in a zero, so it is bounded by the packet's length.
  ShowMessage(std::string(FixedTextView(p + 4, length - 4)));
  BackToLogin();
}

// ---- character server ----

void LoginMode::ReadCharacterRecords(const uint8_t* p, uint32_t length) {
  // A packet shorter than its header empties the list, so characters of an earlier answer do not
  // stay selectable.
  if (length < 24) {
    m_charCount = 0;
    return;
  }
  // The three billing values are put together with the high byte first: 00 00 01 02 gives 258.
  // MM_GET_BILLING_TEXT uses them later.
  m_billingType = (uint32_t{p[5]} << 24) | (uint32_t{p[6]} << 16) | (uint32_t{p[7]} << 8) | p[8];
  m_billingTimeA = (uint32_t{p[9]} << 24) | (uint32_t{p[10]} << 16) | (uint32_t{p[11]} << 8) | p[12];
  m_billingTimeB =
      (uint32_t{p[13]} << 24) | (uint32_t{p[14]} << 16) | (uint32_t{p[15]} << 8) | p[16];
  const uint32_t n = (length - 24) / CharacterInfo::kWireSize;
  // The records are aligned to the end of the packet, and bytes that do not make up a whole record
  // are skipped before the first. A length of 243 leaves 219 behind the header: two records of 108
  // and 3 bytes over, so reading starts at 27.
  const uint32_t start = 24 + (length - 24) % CharacterInfo::kWireSize;
  m_charCount = static_cast<int32_t>(std::min<uint32_t>(n, kMaxCharacters));
  for (int32_t i = 0; i < m_charCount; ++i)
    m_charList[i] = CharacterInfo::Read(p + start + CharacterInfo::kWireSize * i);
}

void LoginMode::OnCharList(const uint8_t* p, uint32_t length) {
  ReadCharacterRecords(p, length);
  SetPendingSubState(LOGINSTATE_SELECT_CHAR);
}

void LoginMode::OnCharListForMerge(const uint8_t* p, uint32_t length) {
  ReadCharacterRecords(p, length);
  g_mergeCharCount = m_charCount;
  SetPendingSubState(LOGINSTATE_SELECT_CHAR_FOR_MERGE);
}

void LoginMode::OnRefuseEnter(const uint8_t* p, uint32_t length) {
  // A packet too short to hold a reason is treated like an unknown one and gets message 9.
  FailToLogin(length >= 3 && p[2] == 1 ? 208 : 9);
}

void LoginMode::OnAcceptMakeChar(const uint8_t* p, uint32_t length) {
  if (length < 2 + CharacterInfo::kWireSize) return;
  g_charInfo = CharacterInfo::Read(p + 2);
  // With a full list the new character is kept in g_charInfo only.
  if (m_charCount < kMaxCharacters) m_charList[m_charCount++] = g_charInfo;
  SetPendingSubState(LOGINSTATE_SELECT_CHAR);
}

void LoginMode::OnRefuseMakeChar(const uint8_t* p, uint32_t length) {
  // -1 stands for a packet without a reason byte; it matches no case and keeps the general message
  // 11.
  const int reason = length >= 3 ? p[2] : -1;
  int32_t id = 11;
  switch (reason) {
    case 0: id = 10; break;
    case 1: id = 298; break;
    case 2: id = 1272; break;
    case 3: id = 1355; break;
    case 11: id = 1363; break;
    default: break;
  }
  ShowMessage(Msg(id));
  SetPendingSubState(LOGINSTATE_SELECT_CHAR);
}

void LoginMode::OnAcceptDeleteChar() {
  // The answer names no character, so the slot still held in g_charInfo from the request says
  // which record to remove.
  for (int32_t i = 0; i < m_charCount; ++i) {
    if (m_charList[i].m_charNum != g_charInfo.m_charNum) continue;
    // Closes the gap and keeps the order: removing index 1 of 4 moves 2 and 3 down to 1 and 2. The
    // ranges overlap, which std::copy allows here because the target begins before the source.
    std::copy(m_charList + i + 1, m_charList + m_charCount, m_charList + i);
    --m_charCount;
    break;
  }
  SetPendingSubState(LOGINSTATE_SELECT_CHAR);
}

void LoginMode::OnRefuseDeleteChar(const uint8_t* p, uint32_t length) {
  const int reason = length >= 3 ? p[2] : -1;
  int32_t id = 12;
  if (reason == 0) id = GetServiceType() == SERVICE_KOREA ? 303 : 301;
  if (reason == 1) id = 1356;
  ShowMessage(Msg(id));
  SetPendingSubState(LOGINSTATE_SELECT_CHAR);
}

void LoginMode::OnNotifyZoneServer(const uint8_t* p, uint32_t length) {
  if (length < 28) return;
  std::string name = ReadFixedText(p + 6, 16);
  // Cuts off a four-character extension: "prontera.gat" becomes "prontera". A name consisting of
  // the extension alone becomes empty, which IsSafeMapName refuses.
  if (name.size() >= 4) name.resize(name.size() - 4);
  if (!IsSafeMapName(name)) {
    // The name becomes a data path: refuse anything that could leave the data folders.
    FailToLogin(9);
    return;
  }
  // Nothing in the session or the addresses is changed before the name has passed the check.
  g_session.m_charId = ReadI32(p + 2);
  CopyText(g_loginMapName, sizeof g_loginMapName, name.c_str());
  char ip[16];
  std::snprintf(ip, sizeof ip, "%d.%d.%d.%d", p[22], p[23], p[24], p[25]);
  SetAddress(g_mapServerAddress, ip, ReadU16(p + 26));
  m_connection->Close();
  SetPendingSubState(LOGINSTATE_CONNECT_MAP);
}

void LoginMode::OnAcceptEnter(const uint8_t* p, uint32_t length, bool second) {
  if (length < (second ? 13u : 11u)) return;
  g_session.SetServerTime(ReadU32(p + 2));
  // Two 10-bit coordinates and a 4-bit direction are packed into three bytes. For 27 0B 94 (hex),
  // x is 0x27 * 4 + 0 = 156, y is 0xB0 + 9 = 185 and the direction is 4. The mask 0x3F0 drops the
  // two top bits of p[7], which belong to x.
  const int32_t x = (p[6] << 2) | (p[7] >> 6);
  const int32_t y = ((p[7] << 4) & 0x3F0) | (p[8] >> 4);
  g_session.SetStartPosition(x, y, p[8] & 0x0F);
  if (second) g_session.m_balloonFont = p[11];  // the own balloon text style
  char mapName[40];
  std::snprintf(mapName, sizeof mapName, "%s.rsw", g_loginMapName);
  g_modeMgr.ChangeMode(MT_GAME, mapName);
  StopLoop();
  OpenWaitWindow(121);
  // Releases the hold set on entering LOGINSTATE_CONNECT_MAP, only after the game mode has been
  // requested and this mode's loop stopped.
  m_connection->SetHold(false);
  if (g_pingLogOn) AppendPingLog();
}

void LoginMode::AppendPingLog() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const plat::LocalTime t = plat::GetLocalTime();
  char entry[256];
  // The time as ctime writes it: "Thu Dec 17 05:03:30 2026".
  const int n = std::snprintf(
      entry, sizeof entry, "\nserver:%s\nip:%s\nmap:%s.gat\ntime:%s %s %2d %02d:%02d:%02d %d\n\n\n",
      g_session.m_serverName.c_str(), g_mapServerAddress.ip, g_loginMapName,
      kDays[(t.dayOfWeek % 7 + 7) % 7], kMonths[((t.month - 1) % 12 + 12) % 12], t.day, t.hour,
      t.minute, t.second, t.year);
  plat::fs::OsFile file;
  // snprintf returns the length the full text would have had, so the size is capped at the 255
  // characters that the buffer can really hold.
  if (n > 0 && file.OpenAppend("PingLog.txt"))
    file.Write(entry, static_cast<uint32_t>(std::min<int>(n, sizeof entry - 1)));
  // Cleared even when the file could not be opened, so the samples start afresh with each map
  // entry that is logged.
  g_session.m_pingSamples.clear();
}

void LoginMode::OnRefuseMapEnter() {
  // The box comes first: the map server's connection stays open while it is shown.
  const int answer = ShowMessage(Msg(9));
  m_connection->Close();
  if (answer != kMsgBoxKeepState) BackToLogin();
}

void LoginMode::OnBlockedCharList(const uint8_t* p, uint32_t length) {
  // Emptied before the length test, so that a short packet also removes the entries of an earlier
  // list.
  for (BlockedCharEntry& e : g_blockedChars) e = BlockedCharEntry{};
  if (length < 4) return;
  // The count follows from the length, so 52 bytes give (52 - 4) / 24 = 2, and is capped at the
  // size of g_blockedChars.
  const uint32_t n = std::min<uint32_t>((length - 4) / BlockedCharEntry::kWireSize, kMaxBlockedChars);
  for (uint32_t i = 0; i < n; ++i)
    g_blockedChars[i] = BlockedCharEntry::Read(p + 4 + BlockedCharEntry::kWireSize * i);
}

void LoginMode::OnAckChangeCharName(const uint8_t* p, uint32_t length) {
  if (length < 4) return;
  // A nonzero result means that the new name can be taken: the player is asked once more, and only
  // OK sends the confirmation. Declining, like a result of 0, leads back to the name entry.
  if (ReadU16(p + 2) != 0) {
    std::string format = Msg(1213);
    const size_t at = format.find("%s");
    if (at != std::string::npos) format.replace(at, 2, m_renameNewName);
    if (ShowMessage(format, true) == plat::kIdOk) {
      LoginRequest confirm;
      BuildConfirmChangeCharName(m_renameCharId, confirm);
      confirm.Send();
    } else {
      CommandSelectCharWindow(kSelectCharRename);
    }
  } else if (ShowMessage(Msg(10)) == plat::kIdOk) {
    CommandSelectCharWindow(kSelectCharRename);
  }
}

void LoginMode::CommandSelectCharWindow(int32_t command) {
  // Does nothing when the selection window is not open, as an answer may arrive after it has been
  // closed.
  if (UIWindow* w = windowMgr.WindowOf(WID_SELECTCHARWND))
    w->SendMsg(nullptr, UM_COMMAND, command, 0, 0, 0);
}

void LoginMode::OnChangeCharNameResult(const uint8_t* p, uint32_t length) {
  if (length < 4) return;
  // Message and command are looked up with the same result, so the two tables must keep equal
  // length and order. Result 3 shows 1215 and asks for another name; results from 5 up are
  // ignored.
  static const int32_t kMessages[] = {1214, 1218, 1219, 1215, 1220};
  static const int32_t kCommands[] = {kSelectCharRenamed, ID_CANCEL, ID_CANCEL, kSelectCharRename,
                                      kSelectCharRename};
  const uint16_t result = ReadU16(p + 2);
  if (result >= 5) return;
  // A confirmed name is taken into the record whatever the answer.
  if (ShowMessage(Msg(kMessages[result])) == plat::kIdOk || result == 0)
    CommandSelectCharWindow(kCommands[result]);
}

void LoginMode::OnRefuseSelectChar(const uint8_t* p, uint32_t length) {
  const int reason = length >= 3 ? p[2] : -1;
  static const int32_t kMessages[] = {1350, 1351, 1352, 1353, 1354, 1364};
  if (reason >= 0 && reason < 6) ShowMessage(Msg(kMessages[reason]));
  // The state changes even when the reason is unknown and no message was shown, so the player does
  // not stay at the wait box. Character selection needs a live connection; without one only the
  // login is left.
  SetPendingSubState(m_connection->IsOpen() ? LOGINSTATE_SELECT_CHAR : LOGINSTATE_LOGIN);
}
