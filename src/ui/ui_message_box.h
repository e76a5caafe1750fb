// The modal boxes of the window manager: UIOkCancelBox (ErrorMsg), UIMessageBox (WaitMsg, a
// countdown with a Cancel button) and UINumberInputBox (InputNumberMsg). A box never closes
// itself: it writes the pressed button's id (or 121 on a time-out) into the manager's modal
// answer, and the manager's modal loop ends and deletes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

// Window message that replaces the text of an open UIOkCancelBox (a1 = the new text).
enum : int32_t { UM_SET_MSGBOX_TEXT = 57 };
// Answers of the two buttons of a two-button box; 121 is also every time-out.
enum : int32_t { ID_YES = 121, ID_NO = 122 };

class UIOkCancelBox : public UIFrameWnd {
 public:
  ~UIOkCancelBox() override = default;
  // Kind 0: one OK button (118); kind 2: OK (121) and Cancel (122), Enter answering 121 when
  // `enterFirst` is set, else 122; any other kind: no button, Enter answers 119 (kind 4 shows a
  // Cancel button, 119). A non-zero time-out shows the text as a format with one "%d" counting
  // the seconds left, and answers 121 when it runs out.
  void Init(const char* text, int kind, int enterFirst, uint32_t timeoutMs);

  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The lines shown (the text cut into runs of 38 bytes).
  const std::vector<std::string>& Lines() const { return m_lines; }

 protected:
  void InitTimer(const char* text, uint32_t timeoutMs);
  // The format text filled with the seconds left, cut to 511 bytes.
  std::string FormatShown() const;
  void SetShownText(const std::string& text);
  // Adds a button of `base` ("btn_ok", "btn_cancel") with `id` at (x, y).
  void AddButton(const char* base, int id, int x, int y);
  // One countdown step; true once the box has timed out.
  bool CountDown();

  std::string m_formatText;
  std::string m_shownText;
  std::vector<std::string> m_lines;
  int32_t m_timed = 0;
  uint32_t m_startTime = 0, m_endTime = 0;
  int32_t m_secondsLeft = 0;
  int32_t m_kind = 0;
};

class UIMessageBox : public UIOkCancelBox {
 public:
  ~UIMessageBox() override = default;
  void Init(const char* text, uint32_t timeoutMs);
  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  float m_percent = 0.0f;  // the gauge, 0 to 100
  int32_t m_totalSeconds = 0;
};

// A box asking for a confirmation text (the prompt above a masked edit box of at most 40 bytes):
// OK (118) or Enter confirms, Cancel (119) declines.
class UIConfirmTextBox : public UIOkCancelBox {
 public:
  ~UIConfirmTextBox() override = default;
  void Init(const char* prompt);
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  class UIEditCtrl* m_edit = nullptr;
};

// A box of 280 x 48 where the player types a number (digits and Backspace; at most 9 digits) and
// confirms it with OK (118) or Enter.
class UINumberInputBox : public UIFrameWnd {
 public:
  UINumberInputBox();
  ~UINumberInputBox() override = default;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t GetNumber() const;
  std::string m_digits;
};

// The answer protocol of the boxes: UM_COMMAND writes a1 into the manager's modal answer, UM_ENTER
// presses the box's Enter default. True when the message was one of the two.
bool AnswerModal(UIFrameWnd* box, int message, intptr_t a1);

// The position of every box on the screen of width w and height h: (185, 180) of a 640 x 480
// design, centred.
inline int MessageBoxX(int w) { return 185 + (w - 640) / 2; }
inline int MessageBoxY(int h) { return 180 + (h - 480) / 2; }
