// LoginMode: the mode of account, server and character selection. The login windows hand their
// input to SendMsg, which records it and asks for the next sub-state; OnChangeState opens the
// state's window, connects and sends its request; PollPackets takes the servers' replies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mode.h"
#include "login/character_info.h"
#include "net/socket_connection.h"

class ServerConnection;
class UIWindow;

enum LoginState : int32_t {
  LOGINSTATE_WARNING = 0,
  LOGINSTATE_LICENSE = 1,
  LOGINSTATE_SELECT_SERVICE = 2,
  LOGINSTATE_LOGIN = 3,
  LOGINSTATE_CONNECT_ACCOUNT = 4,
  LOGINSTATE_CONNECT_CHAR = 5,
  LOGINSTATE_SELECT_SERVER = 6,
  LOGINSTATE_SELECT_CHAR = 7,
  LOGINSTATE_MAKE_CHAR = 8,
  LOGINSTATE_SEND_SELECT_CHAR = 9,
  LOGINSTATE_SEND_MAKE_CHAR = 10,
  LOGINSTATE_SEND_DELETE_CHAR = 11,
  LOGINSTATE_CONNECT_MAP = 12,
  LOGINSTATE_SELECT_SUBSERVICE = 13,
  LOGINSTATE_SELECT_CHAR_FOR_MERGE = 19,
};

// Login-mode messages (the base answers MM_QUIT and MM_SCREENSHOT).
enum : int32_t {
  MM_COMMAND = 0,
  MM_GET_CHARINFO = 8,
  MM_BACK_TO_LOGIN = 30,
  MM_REQ_LOGIN = 10000,
  MM_SELECT_SERVER = 10003,
  MM_REQ_MAKE_CHAR = 10005,
  MM_CANCEL_SERVER = 10006,
  MM_SET_PASSWORD = 10007,
  MM_SET_ACCOUNT = 10008,
  MM_APPLY_CHAR = 10009,
  MM_CANCEL_CHARSELECT = 10011,
  MM_SET_DELETE_TEXT = 10012,
  MM_GET_DELETE_TEXT = 10013,
  MM_GET_NEWCHAR_NAME = 10014,
  MM_SET_NEWCHAR_NAME = 10015,
  MM_GET_NEWCHAR_PARAMS = 10016,
  MM_SET_NEWCHAR_PARAMS = 10017,
  MM_NOTICE_ANSWER = 10018,
  MM_SELECT_SERVICE = 10019,
  MM_GET_BILLING_TEXT = 10020,
  MM_CONNECT_TIMEOUT = 10021,
  MM_SELECT_SUBSERVICE = 10022,
};

// Command codes of MM_COMMAND.
enum : int32_t {
  LC_MAKE_CHAR = 10001,
  LC_SELECT_CHAR = 10002,
  LC_CHARLIST = 10004,
  LC_BACK_TO_SERVERS = 10006,
  LC_DELETE_CHAR = 10010,
};


// The OK/cancel notice box of the warning state (not in the window table yet).
constexpr int32_t kLoginOkCancelWnd = 20;

// Window messages the states send to the windows they open.
enum : int32_t {
  kWndMsgAnswerMessage = 80,  // a: the login-mode message of the answer; b: settings value name
  kWndMsgAddButton = 85,      // a: button id, b: bitmap base name
  kWndMsgLongText = 26,       // a: text, c: line width
  kWndMsgListComplete = 40,   // select the remembered line
  kWndMsgExitOverCancel = 89,
  kWndMsgShowCancel = 88,
};

// Commands of the character select window that the rename replies send.
enum : int32_t { kSelectCharRename = 285, kSelectCharRenamed = 286 };

// The message box answer that leaves the sub-state unchanged.
constexpr int kMsgBoxKeepState = 203;

// 1 while the character server is to send the 4-byte account id that has no packet id; the
// packet loops read those bytes raw and clear it.
extern int32_t g_expectAccountId;
// The clock (ms) when the account server accepted the login; the hourly play-time notice counts
// from it.
extern uint32_t g_loginAcceptTime;
// Wrong passwords in a row (service type 0); reset by an acceptance, kept across login modes.
extern int32_t g_wrongPasswordCount;
// The character and map server chosen last; they outlive the login mode (a return from the game
// reconnects to the character server).
extern ServerAddress g_charServerAddress;
extern ServerAddress g_mapServerAddress;
// The map of the chosen character, without its extension.
extern char g_loginMapName[17];
// The game mode's ping-log switch: while on, every map-server acceptance appends the server, the
// address, the map and the time to "PingLog.txt" (nothing turns it on in a normal run).
extern bool g_pingLogOn;

// Packs are checked against this: a reply of fewer bytes than its layout is ignored.
constexpr uint32_t kLoginPacketCapacity = 2048;

// Whether a map name from the map-server notice may become a data path: a safe data name without
// '\\', '/', ':' or control bytes.
bool IsSafeMapName(const std::string& name);
// Sets the job display names that depend on the account's sex (1 male, 0 female).
void SetJobDisplayNamesBySex(int32_t serviceType, int32_t sex);
// The world a merged character server is shown with (deployment setting "MergedServerNames",
// "Server=World" pairs separated by ';'), or "".
std::string MergedWorldName(const std::string& serverName);
// Parses the port text: a whole number in 1-65535, else 0.
int32_t ParsePort(const char* text);

class LoginMode : public Mode {
 public:
  LoginMode();
  ~LoginMode() override;

  int Run() override;
  // Starts in g_loginStartState; the next login mode starts at the login screen.
  void OnInit(const char* mapName) override;
  void OnExit() override;
  void OnUpdate() override;
  int SendMsg(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) override;
  void OnChangeState(int32_t state) override;

  // The character server's keep-alive: every 12 s in the character states.
  void KeepAlive();
  // Per-frame time-outs of the current sub-state.
  void UpdateState(int32_t state);
  // Every complete reply to its handler.
  void PollPackets();
  // The record of the slot (the first one when two share it), or null. MM_GET_CHARINFO answers 1
  // or 0 and, when a2 points at a CharacterInfo*, stores it there; the other getters store their
  // pointer through a1.
  CharacterInfo* FindCharInfo(int32_t slot);
  // MM_APPLY_CHAR: the chosen slot's record into the session.
  void ApplyChosenChar();
  // One iteration of the frame loop (tests step the mode with it).
  void Frame() { RunOneFrame(true); }

  static uint8_t* MakePadding(uint8_t* destination, int count);

  // Reads the login servers from the client information (false: no list to show).
  bool ReadServerList();
  bool ReadSubServerList(int index);
  // The line of a character server in the server list.
  std::string ServerLine(const CharServerEntry& entry) const;

  // The connection the mode uses (the single connection unless a test gives another).
  void SetConnection(ServerConnection* connection) { m_connection = connection; }

  // ---- reply handlers (each gets the whole packet) ----
  void OnAcceptLogin(const uint8_t* p, uint32_t length);
  void OnRefuseLogin(const uint8_t* p, uint32_t length);
  void OnNotifyBan(const uint8_t* p, uint32_t length);
  void OnBillingInfo(const uint8_t* p, uint32_t length);
  void OnPaymentSwitch();
  void OnLoginKey(const uint8_t* p, uint32_t length);
  void OnNoticeText(const uint8_t* p, uint32_t length);
  void OnCharList(const uint8_t* p, uint32_t length);
  void OnCharListForMerge(const uint8_t* p, uint32_t length);
  void OnRefuseEnter(const uint8_t* p, uint32_t length);
  void OnAcceptMakeChar(const uint8_t* p, uint32_t length);
  void OnRefuseMakeChar(const uint8_t* p, uint32_t length);
  void OnAcceptDeleteChar();
  void OnRefuseDeleteChar(const uint8_t* p, uint32_t length);
  void OnNotifyZoneServer(const uint8_t* p, uint32_t length);
  void OnAcceptEnter(const uint8_t* p, uint32_t length, bool second);
  void OnRefuseMapEnter();
  void AppendPingLog();
  void CommandSelectCharWindow(int32_t command);
  void OnBlockedCharList(const uint8_t* p, uint32_t length);
  void OnAckChangeCharName(const uint8_t* p, uint32_t length);
  void OnChangeCharNameResult(const uint8_t* p, uint32_t length);
  void OnRefuseSelectChar(const uint8_t* p, uint32_t length);

  // ---- what the mode shows (tests record these) ----
  // A modal box with OK (or yes/no); returns the answer (plat::kIdOk for OK and yes).
  virtual int ShowMessage(const std::string& text, bool yesNo = false);
  // Opens a window by id (null while that window class is not built).
  virtual UIWindow* OpenWindow(int32_t windowId);
  // Opens a web page (http:// or https:// only).
  virtual void OpenWebPage(const std::string& url);

  int32_t m_newCharParams[8] = {};
  char m_newCharName[64] = {};
  char m_deleteText[128] = {};
  char m_password[64] = {};
  char m_accountName[64] = {};
  int32_t m_serverCount = 0;
  int32_t m_selectedServer = -1;
  int32_t m_charCount = 0;
  uint32_t m_stateEnterTime = 0;
  CharServerEntry m_servers[kMaxCharServers];
  CharacterInfo m_charList[kMaxCharacters];
  std::string m_background;
  uint32_t m_billingType = 0;
  uint32_t m_billingTimeA = 0;
  uint32_t m_billingTimeB = 0;
  uint32_t m_nextPingTime = 0;
  UIWindow* m_waitWnd = nullptr;
  std::vector<ServerListEntry> m_connections;
  std::vector<ServerListEntry> m_subConnections;
  uint8_t m_savedMsgPrefix = 0;
  int32_t m_selectedConnection = -1;
  int32_t m_selectedSubConnection = 0;
  // The character id of a rename in progress and its requested name (the rename window sets them).
  uint32_t m_renameCharId = 0;
  std::string m_renameNewName;

 private:
  // Hands the window manager the picture of m_background (none when it is empty).
  void HandBackBitmap();
  // Resets what a previously played character left in the session.
  void ResetCharacterValues();
  // Connects to `address`; on failure closes, shows message 1 and returns to the login window.
  bool ConnectOrFail(const ServerAddress& address);
  // Closes the connection, shows message `msgId` and, unless the box keeps the state, clears
  // g_expectAccountId and asks for the login window.
  void FailToLogin(int32_t msgId, bool close = true);
  void BackToLogin();
  // Wipes every secret the mode holds (the password and the delete text).
  void WipeSecrets();
  void ReadCharacterRecords(const uint8_t* p, uint32_t length);
  void OpenWaitWindow(int32_t msgId);
  static void SendToWindow(UIWindow* window, int message, intptr_t a = 0, intptr_t b = 0,
                           intptr_t c = 0);
  // Window 2 with the lines of `entries`, reporting with `report`.
  void OpenServiceList(const std::vector<ServerListEntry>& entries, int32_t report,
                       bool loginServers);
  std::string Msg(int32_t id) const;

  ServerConnection* m_connection;
};
