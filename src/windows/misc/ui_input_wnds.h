// The one-value input windows: the NPC's number (56) and text (100), a skill's text (55), the
// minutes of a chat ban (UIValueInputWnd, no id), the away reply (116) and the message of the
// recording trap (84). One skeleton: a system-box frame, an edit box and OK; each sends its value
// to the current mode as a mode message and closes itself.
#pragma once

#include <cstdint>
#include <string>

#include "game/requests/request_messages.h"
#include "ui/ui_frame_wnd.h"

class UIEditCtrl;
class UIStaticText;

// Window messages of the input windows.
enum : int32_t {
  UM_VALUE_LABEL = 29,   // UIValueInputWnd: the label text
  UM_SET_SKILL = 68,     // 55: the skill id
  UM_SET_VALUES = 68,    // 84: pointer to the GroundSkillRecord of the cast
  UM_SET_MODE_MSG = 80,  // UIValueInputWnd: the mode message of OK
  UM_SET_VALUE = 81,     // UIValueInputWnd: the value shown
};

// Mode message of window 55's OK (the game mode takes no action on it).
enum : int32_t { MM_SKILL_TEXT_INPUT = 111 };

// The text read as a decimal integer: leading blanks and one sign, then the digits up to the
// first other character (0 when there are none); clamped to the 32-bit range.
int32_t ParseInputNumber(const char* text);

// The shared skeleton: the edit box at (15, 22) with the given width and limit, OK (118) at
// (width - 55, height - 32), Enter default 118.
class UIInputWndBase : public UIFrameWnd {
 public:
  void OnDraw() override;
  UIEditCtrl* m_edit = nullptr;

 protected:
  void BuildEdit(int editW, int limit, const char* text, bool focus);
  void BuildOk(int w, int h);
  // The label drawn at (15, 6) in black (none when empty).
  std::string m_label;
};

class UINumberInputWnd : public UIInputWndBase {
 public:
  void OnCreate(int w, int h) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_npcId = -1;

 protected:
  virtual void OnOk();
};

class UIStringInputWnd : public UINumberInputWnd {
 public:
  void OnCreate(int w, int h) override;

 protected:
  void OnOk() override;
};

class UISkillTextInputWnd : public UIInputWndBase {
 public:
  void OnCreate(int w, int h) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_skillId = -1;
};

class UIValueInputWnd : public UIInputWndBase {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_modeMsg = 0;
  UIStaticText* m_labelText = nullptr;
};

// Makes, sizes (182 x 46), places and lists a value window that sends `modeMsg` with the typed
// minutes; its label is message `labelMsg` and its value starts at 1.
UIValueInputWnd* OpenValueInputWnd(int32_t modeMsg, int32_t labelMsg);

class UIAutoReplyWnd : public UIInputWndBase {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
};

class UITalkieBoxWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  GroundSkillRecord m_record;  // the local player's cast: skill id, cell x, cell y, level
  UIEditCtrl* m_edit = nullptr;
};
