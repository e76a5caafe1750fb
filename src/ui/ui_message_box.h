// The modal boxes of the window manager: UIOkCancelBox (ErrorMsg), UIMessageBox (WaitMsg: a
// countdown gauge with a Cancel button) and UIDeleteCharInputBox (InputNumberMsg: the masked
// text that confirms a character deletion). A box never closes itself: it writes the pressed
// button's id (or 121 on a time-out) into the manager's modal answer, and the manager's modal run
// ends and deletes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIEditCtrl;
class UIMessageTextList;
class UIPercentGauge;

// Window message that replaces the text of an open UIOkCancelBox (a1 = the new text).
enum : int32_t { UM_SET_MSGBOX_TEXT = 57 };
// Answers of the two buttons of a two-button box; 121 is also every time-out.
enum : int32_t { ID_YES = 121, ID_NO = 122 };
// The current mode's messages of the delete box: the text to pre-fill (a1 = const char** to fill)
// and the confirmed text (a1 = the text).
enum : int32_t { MM_BOX_SET_DELETE_TEXT = 10012, MM_BOX_GET_DELETE_TEXT = 10013 };

// The countdown text: `format` with its first "%d" replaced by `seconds` (nothing else in it is a
// conversion), cut to at most `maxBytes` bytes without splitting a double-byte character.
std::string FormatCountdownText(const std::string& format, int32_t seconds, size_t maxBytes = 511);

class UIOkCancelBox : public UIFrameWnd {
 public:
  ~UIOkCancelBox() override = default;
  // Kind 0: one OK button (118); kind 2: OK (121) and Cancel (122), Enter answering 121 when
  // `enterFirst` is set, else 122; any other kind: no button, Enter answers 119. A non-zero
  // time-out shows the text as a format with one "%d" counting the seconds left, and answers 121
  // when it runs out.
  void Init(const char* text, int kind, int enterFirst, uint32_t timeoutMs);

  void OnDestroy() override {}
  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The lines the text list shows.
  const std::vector<std::string>& Lines() const;

  UIMessageTextList* m_textList = nullptr;

 protected:
  // Steps 1 to 5 of both boxes: the texts, the timer, the window and its text list of `listH`.
  void InitTimer(const char* text, uint32_t timeoutMs, int listH);
  void SetShownText(const std::string& text);
  // Adds a button of `base` ("btn_ok", "btn_cancel") with `id` at (x, y).
  void AddButton(const char* base, int id, int x, int y);
  // One countdown step; true once the box has timed out.
  bool CountDown();

  std::string m_formatText;
  std::string m_shownText;
  int32_t m_timed = 0;
  uint32_t m_startTime = 0, m_endTime = 0;
  int32_t m_secondsLeft = 0;
};

class UIMessageBox : public UIOkCancelBox {
 public:
  ~UIMessageBox() override = default;
  void Init(const char* text, uint32_t timeoutMs);
  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIPercentGauge* m_gauge = nullptr;
  int32_t m_totalSeconds = 0;
};

// 280 x 48: the prompt (the account password under service type 0, else the e-mail address), a
// masked edit of at most 49 characters and OK (118). OK hands the typed text to the current mode
// (MM_BOX_SET_DELETE_TEXT) before the modal run sees the answer.
class UIDeleteCharInputBox : public UIFrameWnd {
 public:
  UIDeleteCharInputBox();
  ~UIDeleteCharInputBox() override = default;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrl* m_edit = nullptr;
};

// The answer protocol of the boxes: UM_COMMAND writes a1 into the manager's modal answer, UM_ENTER
// presses the box's Enter default. True when the message was one of the two.
bool AnswerModal(UIFrameWnd* box, int message, intptr_t a1);

// A three-state skin button of `base` (normal, "_a" mouse over, "_b" pressed) created at its
// bitmap size (a small plain button when the pictures are missing), given `id`, moved to (x, y)
// and added to `parent`. Every dialog of the interface builds its buttons this way.
class UIBitmapButton* AddSkinButton(UIWindow* parent, const char* base, int id, int x, int y);

// The pieces every window on the message-box picture shares: the picture "win_msgbox.bmp" at
// (0, 0) (a plain framed panel when the skin lacks it), and the text list at (10, 22) of w x h,
// see-through over the picture, its text in the skin's chip colour (2, 2).
void DrawMsgBoxPicture(UIWindow* w);
UIMessageTextList* AddMsgBoxTextList(UIWindow* parent, int w, int h);
// Empties the list and adds `text` cut into lines of `lineLength` bytes (138: the outlined form).
void SetMsgBoxText(UIMessageTextList* list, const char* text, int lineLength = 38);
// The lines the list shows (none without a list).
const std::vector<std::string>& MsgBoxLines(const UIMessageTextList* list);

// The position of every box on the screen of width w and height h: (185, 180) of a 640 x 480
// design, centred.
inline int MessageBoxX(int w) { return 185 + (w - 640) / 2; }
inline int MessageBoxY(int h) { return 180 + (h - 480) / 2; }
