// UIChatWnd: the main chat window (window 1): the typed line and the whisper-name box in the input
// bar, the normal and the battle log as two tabs above it in size steps, the sorting of every chat
// line into the logs by its kind and the chat options, the copies to the secondary windows 137 and
// 138, the detaching of the log into them, the two drop-downs and the saving of both logs.
#pragma once

#include <string>
#include <vector>

#include "ui/chat_log_saver.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_hot_keys.h"
#include "ui/whisper_name_list.h"

class UIBitmapButton;
class UIChatLogList;
class UIEditCtrl;
class UIHistoryEditCtrl;
class UIPanel;

// The chat window's messages.
enum : int32_t {
  UM_STEP_SIZE = 2,
  UM_KEY_PAGEUP = 3,
  UM_KEY_PAGEDOWN = 4,
  UM_RESIZE = 14,
  UM_SET_CHAT_LINES = 15,
  UM_SHOW_CHAT_LOG = 16,
  UM_CHAT_LINE = 37,
  UM_FOCUS_INPUT = 54,
  UM_REMOVE_WHISPER_NAME = 70,
  UM_CHAT_LINE_BATTLE = 115,
};

// Chat line kinds (the third argument of a chat line).
enum ChatKind : int32_t {
  CHAT_KIND_NONE = 0,
  CHAT_KIND_PUBLIC = 1,
  CHAT_KIND_WHISPER = 2,
  CHAT_KIND_PARTY = 3,
  CHAT_KIND_GUILD = 4,
  CHAT_KIND_ITEM = 5,
  CHAT_KIND_EQUIP = 6,
  CHAT_KIND_STATUS = 7,
  CHAT_KIND_PARTY_ITEM = 8,
  CHAT_KIND_PARTY_STATUS = 9,
  CHAT_KIND_SKILL_FAIL = 10,
  CHAT_KIND_PARTY_SETTING = 11,
  CHAT_KIND_EQUIP_DAMAGE = 12,
  CHAT_KIND_SIEGE = 13,
};

// Control ids of the chat windows.
enum : int32_t {
  ID_CHAT_BATTLE_OPTION = 127,
  ID_CHAT_MINI = 136,
  ID_CHAT_GROW = 146,
  ID_CHAT_WHISPER_LIST = 159,
  ID_CHAT_TARGET_LIST = 172,
  ID_CHAT_NAME_LINE = 281,
  ID_CHAT_STICK_ON = 291,
  ID_CHAT_STICK_OFF = 292,
};

class UIChatWnd : public UIFrameWnd,
                  public UIWhisperNameList,
                  public UIChatInputBoxes,
                  public UIChatLogSaver {
 public:
  UIChatWnd();
  ~UIChatWnd() override;
  void Resize(int w, int h) override;
  void Move(int x, int y) override;
  void StoreWndInfo() override;
  void SetShow(int flag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void ClearTransArea() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  bool HasTransBoxes(TransBoxInfo* box) override;
  void DrawTransBoxes() override;

  void SetLines(int step);
  void ShowActiveLog();
  void SetStick(int flag);
  void SaveChatLog();

  // UIChatLogSaver: both logs.
  void SaveLog() override { SaveChatLog(); }
  // UIWhisperNameList
  std::vector<std::string>& WhisperNames() override { return m_whisperNames; }
  int& WhisperSelection() override { return m_whisperIndex; }
  UIWindow* WhisperNameCombo() override;
  // UIChatInputBoxes
  UIWindow* ChatLineBox() override;
  UIWindow* WhisperNameBox() override;
  std::string GetBoxText(UIWindow* box) override;
  void SetBoxText(UIWindow* box, const std::string& text) override;

  // The size step (the window's state value).
  int Lines() const { return m_state; }
  UIChatLogList* NormalLog() const { return m_normalLog; }
  UIChatLogList* BattleLog() const { return m_battleLog; }
  UIChatLogList* ActiveLog() const { return m_activeTab == 0 ? m_normalLog : m_battleLog; }

  int32_t m_savedLines = 0;
  int32_t m_activeTab = 0;
  int32_t m_dropDown = 0;
  int32_t m_titleHeight = 16;
  int32_t m_barHeight = 24;
  int32_t m_tabWidth = 71;
  UIHistoryEditCtrl* m_inputEdit = nullptr;
  UIEditCtrl* m_whisperNameEdit = nullptr;
  UIChatLogList* m_normalLog = nullptr;
  UIChatLogList* m_battleLog = nullptr;
  UIBitmapButton* m_stickButton = nullptr;
  UIBitmapButton* m_battleOptionButton = nullptr;
  UIBitmapButton* m_barButtons[3] = {};
  UIPanel* m_barPanel = nullptr;
  UIPanel* m_resizeGrip = nullptr;
  TransBoxInfo m_transBox;
  uint32_t m_tabColor[2] = {0x66000000u, 0x99000000u};
  std::vector<std::string> m_whisperNames;
  int32_t m_whisperIndex = 0;

 private:
  void AddChatLine(int message, const char* text, uint32_t color, int32_t kind,
                   const char* givenName);
  void SendTypedLine();
  void OpenWhisperList();
  void OpenTargetList();
  void OnListChoice(UIWindow* sender, int row);
  void RemoveWhisperName(const char* name);
  void PlaceBar();
  // The translucent box and the switch window follow the window's place.
  void FollowPlace();
  void SetInputBackColor();
  void StepSize(int grow);
  // The log area is on screen: attached, and a step above 0.
  bool LogShown() const;
};

// The tab width of the chat windows for the current service type.
int ChatTabWidth();
// The chat window when it is open.
UIChatWnd* GetChatWnd();
