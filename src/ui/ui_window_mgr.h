// UIWindowMgr: the single window manager `windowMgr`. It owns every top-level window in one list
// (drawing order, last on top), makes windows by window id, queues deletions, routes the mouse
// and the Enter and arrow keys, keeps capture, focus, the modal window and the hovered window,
// composes the windows over the scene and answers the manager messages (chat lines, whispers).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/surface.h"
#include "ui/ui_window.h"
#include "ui/wnd_info.h"

class CBitmapRes;
class CSurface;

// Window ids.
enum : int32_t {
  WID_BASICINFOWND = 0,
  WID_CHATWND = 1,
  WID_SELECTSERVICEWND = 2,
  WID_LOGINWND = 3,
  WID_MAKECHARWND = 4,
  WID_SELECTCHARWND = 5,
  WID_WAITWND = 6,
  WID_LOADINGWND = 7,
  WID_ITEMWND = 8,
  WID_EQUIPWND = 10,
  WID_STATUSWND = 11,
  WID_ITEMCOLLECTIONWND = 12,
  WID_OPTIONWND = 13,
  WID_MINIMAPZOOMWND = 14,
  WID_ITEMDROPCNTWND = 15,
  WID_SAYDIALOGWND = 16,
  WID_CHOOSEWND = 17,
  WID_POPUPMENUWND = 18,
  WID_ESCAPEMENU4WND = 19,
  WID_LEVELUPWND = 21,
  WID_ITEMSHOPWND = 22,
  WID_ITEMPURCHASEWND = 23,
  WID_ITEMSELLWND = 24,
  WID_CHOOSESELLBUYWND = 25,
  WID_TEXTLISTWND = 26,
  WID_CHATROOMWND = 28,
  WID_CHATROOMENTERWND = 29,
  WID_EXCHANGEWND = 31,
  WID_EXCHANGEACCEPTWND = 32,
  WID_ITEMSTOREWND = 33,
  WID_MESSENGERGROUPWND = 34,
  WID_SHORTCUTWND = 36,
  WID_SKILLLISTWND = 37,
  WID_WARPLISTWND = 39,
  WID_MERCHANTITEMWND = 40,
  WID_MERCHANTSHOPMAKEWND = 41,
  WID_MERCHANTMIRRORITEMWND = 42,
  WID_MERCHANTITEMSHOPWND = 43,
  WID_MERCHANTITEMPURCHASEWND = 44,
  WID_MERCHANTITEMMYSHOPWND = 45,
  WID_SKILLDESCRIBEWND = 46,
  WID_CARDILLUSTWND = 47,
  WID_ESCAPEMENUWND = 48,
  WID_LEVELUPWND2 = 49,
  WID_ITEMPARAMCHANGEDISPLAYWND = 50,
  WID_NUMBEREDLISTWND = 51,
  WID_TEXTPANELWND = 52,
  WID_PARTYSETTINGWND = 53,
  WID_NUMBERINPUTWND = 56,
  WID_DETAILLEVELWND = 57,
  WID_GUILDWND = 59,
  WID_GUILDINFOWND = 60,
  WID_GUILDSKILLWND = 63,
  WID_GUILDRELATIONWND = 66,
  WID_MESSENGERGROUPTAB = 69,
  WID_ITEMIDENTIFYWND = 73,
  WID_ITEMCOMPOSITIONWND = 74,
  WID_MONSTERINFOWND = 77,
  WID_ILLUSTWND = 78,
  WID_ITEMSELECTWND = 79,
  WID_ITEMSELECT3WND = 80,
  WID_COMBINEDCARDITEMCOLLECTIONWND = 82,
  WID_SERVICEFRAMEWND = 85,
  WID_PETINFOWND = 88,
  WID_LISTSELECTWND90 = 90,
  WID_SLOTMACHINEWND = 91,
  WID_LISTSELECTWND94 = 94,
  WID_CARTCHANGEWND = 95,
  WID_LISTSELECTWND99 = 99,
  WID_NUMBERINPUTWND100 = 100,
  WID_FOURVALUECONFIRMWND = 101,
  WID_PENALTYINFOWND = 103,
  WID_BOOKWND = 106,
  WID_ITEMSELECTWND107 = 107,
  WID_ITEMSELECTWND111 = 111,
  WID_COMMANDLISTWND = 112,
  WID_HOMUNINFOWND = 113,
  WID_HOMUNSKILLLISTWND = 114,
  WID_OKWND116 = 116,
  WID_MAILWRITEWND = 117,
  WID_MAILREADWND = 118,
  WID_AUCTIONWND = 120,
  WID_AUCTIONMSGWND = 121,
  WID_AUCTIONMENUWND = 122,
  WID_MERCENARYINFOWND = 132,
  WID_MERCENARYSKILLLISTWND = 133,
  WID_SELECTCHARFORINTEGRATIONWND = 134,
  WID_CHANGENAMEWND = 135,
  WID_ESCAPEWND = 136,
  WID_SUBCHATWND_ST = 137,
  WID_SUBCHATWND_BT = 138,
  WID_SUBCHATTOGGLEWND = 140,
  WID_QUESTWND = 141,
  WID_QUESTDETAILWND = 142,
  WID_STATUSLISTWND = 144,
  WID_REQUESTWND145 = 145,
  WID_VIEWEQUIPWND = 146,
  WID_WORLDMAPWND = 147,
  WID_QUESTICONWND = 150,
  WID_COUNT = 151,
};

// Window-manager messages.
enum : int32_t {
  UIMGR_CHATLINE = 1,
  UIMGR_SHOWCHAT = 3,
  UIMGR_LOADINGPROGRESS = 4,
  UIMGR_CHATROOMLINE = 5,
  UIMGR_SAVE_CHAT = 6,
  UIMGR_SAVE_CHATROOM = 7,
  // The candidate window: 8 and 9 show a page (a1 texts, a2 record), 10 closes it.
  UIMGR_CANDIDATE = 8,
  UIMGR_CANDIDATE2 = 9,
  UIMGR_CANDIDATE_CLOSE = 10,
  UIMGR_OPENWHISPER = 14,
  UIMGR_REPORT_CHATROOM = 18,
  UIMGR_CHATLINE2 = 20,
};

// Who keeps the window of an id: one (at most one, remembered), a new one per request (not
// remembered), or a new one per request with the last one remembered.
enum class WindowPolicy : uint8_t { kOne, kNew, kLastOne };

// One row of the window table: what MakeWindow makes for an id. `factory` builds the window's
// class (null: a placeholder frame window carrying the row's id, class name and size).
// Place notation: W, H the screen size; cx(a) = a + (W - 640) / 2, cy(k) = k * H / 480,
// my(b) = b + (H - 480) / 2.
enum class PlaceX : uint8_t { kNone, kAbs, kCx, kRightMinus, kHalf, kCentre };  // W - a, W/2 + a
enum class PlaceY : uint8_t { kNone, kAbs, kCy, kMy, kBottomMinus, kHalf, kCentre };
enum : uint32_t {
  WTF_DOCK_LEADER = 0x1,
  WTF_DOCK_MEMBER = 0x2,
  WTF_SHOW = 0x4,        // the layout record's SHOW is set when made, cleared when deleted
  WTF_UNCHANGED = 0x8,   // an existing window is returned as it is (not shown)
  WTF_AT_BOTTOM = 0x10,  // listed below every other window
  WTF_KEEP_SHOW = 0x20,  // m_show is left as the construction made it
  WTF_HIDDEN = 0x40,     // made hidden, and an existing one is hidden
};

struct WindowTableRow {
  int32_t id;
  const char* className;
  WindowPolicy policy;
  int32_t width, height;
  PlaceX placeX;
  int32_t x;
  PlaceY placeY;
  int32_t y, yOffset;  // kCy: cy(y) + yOffset
  uint32_t flags;
  UIWindow* (*factory)(int32_t id);
};
// The row of an id, or null for an id without a case.
const WindowTableRow* FindWindowTableRow(int32_t id);
// Makes MakeWindow build the windows of `id` with `factory` instead of the row's (null: the row's
// again).
void SetWindowFactory(int32_t id, UIWindow* (*factory)(int32_t id));
// The factory SetWindowFactory gave the id (null: none).
UIWindow* (*GetWindowFactory(int32_t id))(int32_t id);

// The hooks of facts other subsystems hold; unset hooks do nothing (the sound hook falls back to
// PlayWave).
struct UIWindowMgrHooks {
  // The game mode's outdoor flag: the current map is not an indoor one (window 0 then opens the
  // minimap zoom window).
  std::function<bool()> isOutdoorMap;
  // The number of characters of the account (window 134 widens above 12).
  std::function<int()> characterCount;
  // Replaces PlayWave (name, x, y, z, volume, range, factor) for the whisper sounds (tests).
  std::function<void(const char* name, float x, float y, float z, int volume, int range,
                     float factor)>
      playWave;
};

class UIWindowMgr {
 public:
  UIWindowMgr();
  virtual ~UIWindowMgr();
  UIWindowMgr(const UIWindowMgr&) = delete;
  UIWindowMgr& operator=(const UIWindowMgr&) = delete;

  // ---- windows by id ----
  void SetScreenSize(int w, int h);
  // The renderer's screen size (the size given to SetScreenSize while there is no renderer).
  int ScreenWidth() const;
  int ScreenHeight() const;
  UIWindow* MakeWindow(int id);
  UIWindow* GetWindow(int id) const;
  bool DeleteWindow(int id);
  void PostDeleteWindow(UIWindow* window);
  bool ShowWindow(int id, int flag);
  void AddWindow(UIWindow* window);
  void PushWindow(UIWindow* window) { AddWindow(window); }
  void PutWindowOnTop(UIWindow* window);
  // Unlists, stores and deletes a listed window (nothing for one that is not listed).
  void RemoveWindow(UIWindow* window);
  void RemoveAllWindows();
  void RemoveAllWindowsExcept();
  void InvalidateAll();
  void InvalidateStateWindows();
  void RefreshItemWindows();
  void SetBackBitmap(const CBitmapRes* bitmap);
  void ReleaseBackBitmap();
  bool HasBackBitmap() const { return m_backSurface != nullptr; }
  void HideChatWindow();
  void ClearWindowPointers();
  // The remembered window of any id (GetWindow answers for its twenty ids only).
  UIWindow* WindowOf(int id) const { return id >= 0 && id < WID_COUNT ? m_windows[id] : nullptr; }
  // Remembers a listed window as the window of an id (a window made outside MakeWindow).
  void RememberWindow(int id, UIWindow* window) {
    if (id >= 0 && id < WID_COUNT) m_windows[size_t(id)] = window;
  }
  const std::vector<UIWindow*>& GetWindows() const { return m_windowList; }

  // ---- snapping: the offsets that bring a moved window into contact (flag 1: a dock group's
  // test of one of its members) and the snap map of every registered window ----
  void SnapWindow(UIWindow* window, int* ox, int* oy, int flag);
  void UpdateSnapRect(UIWindow* window);
  void RemoveSnapRect(UIWindow* window);

  // ---- hot keys (virtual-key codes) ----
  // True when the key is consumed. `firstPress`: 1 for a first press, 0 for an auto-repeat, 10000
  // for a key of the command list window (a first press with Alt).
  bool ProcessHotKey(uint32_t key, int firstPress);
  // Battle mode: the letter rows as shortcut-bar keys (key data as the key message has it); 0.
  bool ProcessShortcutKey(uint32_t key, intptr_t keyData);
  bool IsChatInputFocused() const;
  void ResetChatInput();
  void SendChatShortcut(int n);

  // ---- input, focus and drawing ----
  int ProcessInput();
  void OnProcess();
  void BeginFrame();
  void Render();
  void DrawBitmapDirect(int x, int y, const CBitmapRes* bitmap);
  void SetCapture(UIWindow* window) { m_captureWnd = window; }
  UIWindow* GetCapture() const { return m_captureWnd; }
  void ReleaseCapture() { m_captureWnd = nullptr; }
  void SetFocus(UIWindow* window);
  UIWindow* GetFocus() const { return m_focusWnd; }
  void SetModalWindow(UIWindow* window) { m_modalWnd = window; }
  UIWindow* GetModalWindow() const { return m_modalWnd; }
  UIWindow* GetLastHitWindow() const { return m_lastHitWnd; }
  void FocusFirstEdit();
  void FocusNext();
  void FocusFirstSibling();
  bool IsLastFocusChild(UIWindow* window) const;
  bool DropOnWindow(int x, int y, const DragInfo* drag);
  void OnEnterKey();
  void SendArrowUp();
  void SendArrowDown();
  void SendArrowLeft();
  void SendArrowRight();

  // ---- modal boxes: each runs frames of the current mode until the box answers ----
  // kind 0: OK (118); kind 2: 121 / 122; other kinds: Enter answers 119. Escape answers -1, a
  // time-out 121, closing the program 118; while a box is open the answer is 119 at once (with
  // `addToOpen` the open box shows `text` instead).
  int ErrorMsg(const char* text, int kind = 0, int enterFirst = 1, int addToOpen = 0,
               uint32_t timeoutMs = 0);
  // A countdown box (its text a format whose "%d" counts the seconds left) with a gauge and a
  // Cancel button (119); 121 when the time runs out, -1 on Escape or when the program closes.
  int WaitMsg(const char* text, uint32_t timeoutMs);
  int ShowCountdownBox(const char* text, uint32_t ms) { return WaitMsg(text, ms); }
  // The delete confirmation box: 118 once the typed text went to the current mode (message
  // 10012), -1 on Escape or when the program closes. The box's copy of the text is wiped.
  int InputNumberMsg();

  // ---- manager messages, whispers and refreshes ----
  int SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
  int OnNewWhisper(const char* name, const char* text, uint32_t color);
  void AddWhisperWindow(const std::string& name, UIWindow* window);
  void RemoveWhisperWindow(const std::string& name);
  void NotifyWhisperWindow(const std::string& name);
  // Adds a name to the chat window's whisper-name list unless it is there (nothing is sent).
  void AddWhisperNameToList(const std::string& name);
  // Selects a whisper name in the chat window, adding it when it is not in the list.
  void AddWhisperName(const std::string& name);
  // Asks the server to make the named character a friend (PACKET_CZ_ADD_FRIEND).
  void SendPacket0202(const char* name);
  int IsFriendName(const std::string& name) const;
  int RefreshGuildWindows();
  void AddRefreshWindow(UIWindow* window);
  void RemoveRefreshWindow(UIWindow* window);
  void RefreshWindows();
  int IsAllowedId(int viewId) const;
  UIWindow* FindWhisperWindow(const std::string& name) const;
  const std::map<std::string, UIWindow*>& GetWhisperWindows() const { return m_whisperWnds; }

  // Called by every window's destructor: forgets the window wherever the manager points at it.
  void OnWindowDestroyed(UIWindow* window);

  // Makes the whisper window of a peer with its peer name and title (the social windows replace
  // the placeholder).
  UIWindow* (*m_whisperFactory)(const std::string& peerName, const std::string& title) = nullptr;
  UIWindowMgrHooks m_hooks;
  // UIWorldMapWnd::DrawOverlay, called by Render between the window's boxes and its surface.
  void (*m_worldMapOverlay)(UIWindow* worldMap) = nullptr;

  // ---- chat and interface-wide layout values ----
  int32_t M_CHATWNDX = 0, M_CHATWNDY = 0, M_CHATWNDHEIGHT = 98, M_CHATWNDSHOW = 1;
  int32_t m_chatSpare[2] = {};
  int32_t M_CHATWNDSTATUS = 1;
  float m_minimapZoomWnd = 4.0f;
  uint32_t M_MINIMAPARGB = 0xAAFFFFFFu;
  int32_t M_ISDRAWCOMPASS = 1;
  int32_t M_ISDRAGALL = 0;
  int32_t m_languageFlag = 0;  // 1 for the Japanese language kind

  // ---- layout records ----
  WndInfo BASICINFOWNDINFO;
  ItemWndInfo ITEMWNDINFO;
  QuestWndInfo QUESTWNDINFO;
  FoldWndInfo STATUSWNDINFO, EQUIPWNDINFO, OPTIONWNDINFO;
  ShowWndInfo SHORTENITEMWNDINFO, SHORTCUTWNDINFO;
  WndInfo SAYDIALOGWNDINFO, CHOOSEWNDINFO, CHATROOMWNDINFO, ITEMSTOREWNDINFO, ITEMSHOPWNDINFO,
      ITEMSELLWNDINFO, ITEMPURCHASEWNDINFO;
  MessengerGroupWndInfo MESSENGERGROUPWNDINFO;
  WndInfo EXCHANGEACCEPTWNDINFO;
  ShowWndInfo SKILLLISTWNDINFO, MERCHANTITEMWNDINFO;
  WndInfo MERCHANTMIRRORITEMWNDINFO, MERCHANTSHOPMAKEWNDINFO, MERCHANTITEMSHOPWNDINFO,
      MERCHANTITEMMYSHOPWNDINFO, MERCHANTITEMPURCHASEWNDINFO, ITEMCOLLECTIONWNDINFO,
      COMBINEDCARDITEMCOLLECTIONWNDINFO, ITEMPARAMCHANGEDISPLAYWNDINFO, PARTYSETTINGWNDINFO,
      DETAILLEVELWNDINFO, WHISPERWNDINFO, FRIENDOPTIONWNDINFO, ITEMCOMPOSITIONWNDINFO,
      ITEMIDENTIFYWNDINFO, SUBCHATWNDST, SUBCHATWNDBT;
  GuildWndInfo m_guildWndInfo;
  // The records of 86, 87, 88, 113, 114, 132 and 133, kept for the run only.
  WndInfo m_chatMacroWndInfo, m_emotionListWndInfo, m_petInfoWndInfo, m_homunInfoWndInfo,
      m_mercenaryInfoWndInfo;
  ShowWndInfo m_homunSkillListWndInfo, m_mercSkillListWndInfo;
  // The layout record MakeWindow hands to the window of an id (null: none).
  WndInfo* LayoutRecordOf(int id);
  // Whether `record` is one of the manager's layout records (the records of the ids and the
  // shared whisper record): the only records a window may keep and write back.
  bool IsLayoutRecord(const void* record);

  // ---- saved layout and the other stores of player choices (the settings store) ----
  void LoadUIRectInfo();
  void SaveUIRectInfo();
  // The defaults of the records (once per run; later calls do nothing).
  void ResetWndInfo();
  // A window's check of the record it was given: false when the record failed and now holds its
  // default.
  bool CheckWndInfo(WndInfo* record);
  void LoadShortcutItem();
  void SaveShortcutItem();
  void LoadSkillUseLevelInfo();
  void SaveSkillUseLevelInfo();
  void LoadChatOption();
  // The chat window's 13 message filters (1: shown), read by LoadChatOption.
  std::array<uint8_t, 13> m_chatOptions{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

  uint8_t CHATWNDSTICKON = 1, ONSTSUBCHAT = 0, ONBTSUBCHAT = 0;
  int32_t m_modalResult = 0;  // the answer of the open modal box
  std::string m_chatText;     // the outgoing chat line the game mode sends
  // Numbers of the prompts that wait for an answer typed into chat (225: a number; the game mode
  // sends it beside the line).
  std::vector<int32_t> m_intList;
  // The login title background's animation values.
  std::array<int16_t, 11> m_titleValues{};
  uint8_t m_titleByte = 0;

 private:
  // Sends UM_COMMAND with the button id to the window when it exists.
  bool PressButton(int windowId, int buttonId);
  void ToggleWindow(int id);
  void MessengerGroupTab(int tab);
  void CompanionCommand(bool homunculus);
  void EscapeClosingOrder(bool fromAltX);
  void CycleFocus(bool backwards);
  bool ProcessLetterHotKey(uint32_t key, bool first, bool alt, bool ctrl, bool hud);
  // Tells the player once per run that a store could not be written.
  void ReportSaveFailure(const char* what);
  int32_t m_wndInfoResetPending = 1;
  int32_t m_saveFailureReported = 0;
  // Lists the box on top, drops the capture (and the focus) and makes it the modal window.
  void BeginModal(UIWindow* box, bool dropFocus);
  // Runs frames until the box answers; `answerOnQuit` when the program closes first.
  int RunModal(UIWindow* box, int answerOnQuit);
  void RunDeletionPass();
  // Forgets `window` in every per-id pointer and the whisper map.
  void ForgetWindow(UIWindow* window);
  bool IsListed(const UIWindow* window) const;
  void RaiseRootOf(UIWindow* window);
  // The first existing window of the ids, else null.
  UIWindow* FirstExisting(std::initializer_list<int> ids) const;
  void SendToFrameWindows(int message);
  UIWindow* MakeWhisperWindow(const char* name, const char* remark);
  UIWindow* Construct(const WindowTableRow& row);
  // Note 1 of window 0: the windows the player had open come back.
  void ReopenBasicInfoSet();
  void AddChatLine(int message, const char* text, uint32_t color, intptr_t kind, intptr_t value);

  std::vector<UIWindow*> m_windowList;
  std::vector<UIWindow*> m_deleteList;
  std::vector<UIWindow*> m_refreshList;
  std::map<UIWindow*, SurfaceRect> m_snapRects;
  UIWindow* m_captureWnd = nullptr;
  UIWindow* m_focusWnd = nullptr;
  UIWindow* m_modalWnd = nullptr;
  UIWindow* m_lastHitWnd = nullptr;
  UIWindow* m_inputTarget = nullptr;  // the window ProcessInput is calling; cleared if deleted
  std::array<UIWindow*, WID_COUNT> m_windows{};
  int m_lastMouseX = -1, m_lastMouseY = -1;
  CSurface* m_backSurface = nullptr;
  int m_screenWidth = 0, m_screenHeight = 0;
  std::map<std::string, UIWindow*> m_whisperWnds;
  int32_t m_refreshDone = 0;
};

// The key of the shortcut slots of a server: "옴브렐" servers share one; '\', '/', ".." and
// control bytes of the name become '_' so that the name stays one key below ShortcutItem.
std::string ShortcutItemKeyPath(const std::string& serverName);
// `name` as one settings key or value name: '\\', '/', ".." and control bytes become '_'; cut at
// a character boundary within `maxBytes` (0: no limit).
std::string SafeSettingsKeyPart(const std::string& name, size_t maxBytes);

// PACKET_CZ_ADD_FRIEND: the id 0x0202, then the name in 24 bytes (zero-filled behind a shorter
// name; a longer one is cut to 24 bytes with no terminating zero).
constexpr size_t kAddFriendPacketSize = 26;
void MakeAddFriendPacket(const char* name, uint8_t out[kAddFriendPacketSize]);

extern UIWindowMgr windowMgr;
UIWindowMgr& GetWindowMgr();
// Registers the manager's relays in the session's services and the mode drawing hooks (done by
// the manager's construction).
void RegisterWindowMgrServices();
// The window destructor's call: the manager forgets the window (nothing once it is gone itself).
void UIWindowMgrForget(UIWindow* window);
