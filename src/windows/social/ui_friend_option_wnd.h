// UIFriendOptionWnd (window 68): the three whisper options that depend on the friend list (a
// stranger's whisper opens a window, a friend's does, a sound marks the opening). Each box writes
// its option into the session at once; the session saves the options when the program ends.
#pragma once

#include <cstdint>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
struct WndInfo;

class UIFriendOptionWnd : public UIFrameWnd {
 public:
  ~UIFriendOptionWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  WndInfo* m_wndInfo = nullptr;
  UICheckBox* m_soundCheck = nullptr;
  UICheckBox* m_friendCheck = nullptr;
  UICheckBox* m_strangerCheck = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
};
