// The notification buttons at the screen corners: the level-up icons UILevelUpWnd (window 21,
// base level: opens the status window) and UILevelUpWnd2 (window 49, job level: opens the skill
// list), and the quest icon UIQuestIconWnd (window 150: opens the quest list). Each stays until the
// windows are removed.
#pragma once

#include "ui/ui_frame_wnd.h"

class UINotifyButtonWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kButtonId = 126;
  UINotifyButtonWnd(const char* picture, int32_t opens) : m_picture(picture), m_opens(opens) {}
  void OnCreate(int w, int h) override;
  void OnDraw() override {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

 protected:
  const char* m_picture;  // "lv_up" or "quest"
  int32_t m_opens;        // the window the button makes
};

class UILevelUpWnd : public UINotifyButtonWnd {
 public:
  UILevelUpWnd() : UINotifyButtonWnd("lv_up", 11) {}
};

class UILevelUpWnd2 : public UINotifyButtonWnd {
 public:
  UILevelUpWnd2() : UINotifyButtonWnd("lv_up", 37) {}
};

class UIQuestIconWnd : public UINotifyButtonWnd {
 public:
  UIQuestIconWnd() : UINotifyButtonWnd("quest", 141) {}
};
