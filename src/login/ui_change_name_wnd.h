// UIChangeNameWnd (window 135): the new name of one character, sent to the character server as
// a rename request.
#pragma once

#include "login/character_info.h"
#include "ui/ui_frame_wnd.h"

class UINameEditCtrl;

class UIChangeNameWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  // 34: a1 is the record to rename; its name goes into the edit box.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UINameEditCtrl* m_nameEdit = nullptr;
  CharacterInfo* m_record = nullptr;
  CharacterInfo m_copy;

 private:
  void Rename();
};
