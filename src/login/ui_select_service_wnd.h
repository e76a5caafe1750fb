// UISelectServiceWnd (window 2): the one list window of the login server, sub-server and
// character server choices. The login mode fills its list and says which message reports the
// choice and under which settings value the choice is remembered.
#pragma once

#include <string>

#include "ui/controls/ui_list_box.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;

class UISelectServiceWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDestroy() override {}
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIServiceList* m_list = nullptr;
  UIBitmapButton* m_exitButton = nullptr;
  std::string m_valueName;
  int32_t m_rememberedIndex = 0;
  int32_t m_reportMessage = 0;

 private:
  void OnCommand(int id);
};
