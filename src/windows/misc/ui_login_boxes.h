// The boxes the login states open: the wait box (window 6) with its Cancel button and the
// agreement question of the warning (20). Each reports its answer to the current mode.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"
#include "windows/misc/ui_input_wnds.h"  // UM_SET_MODE_MSG

class UIBitmapButton;
class UIMessageTextList;

// Window message of the wait box: puts the Cancel button at the bottom. (The agreement question
// takes the mode message of its OK with UM_SET_MODE_MSG.)
enum : int32_t { UM_BOX_SHOW_CANCEL = 88 };

class UIWaitWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  // Replaces the text (wrapped at 38 characters).
  void SetText(const char* text);

  // The lines shown.
  const std::vector<std::string>& Lines() const;

  UIBitmapButton* m_cancelButton = nullptr;
  UIMessageTextList* m_textList = nullptr;
};

// OK sends the current mode the stored message (30 until UM_SET_MODE_MSG sets it), Cancel
// MM_QUIT; the window stays until the login mode removes it.
class UILoginOkCancelWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_answerMessage = 30;
  UIMessageTextList* m_textList = nullptr;
};
