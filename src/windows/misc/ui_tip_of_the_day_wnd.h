// UITipOfTheDayWnd (38): one tip of the service's tips table, paged with back and next, with the
// check box that decides whether the window opens on the first map of a run
// ("SHOWTIPSATSTARTUP").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UICheckBox;
class UIMessageTextList;

enum : int32_t {
  UM_SHOW_TIP = 29,  // a1 = the tip (its lines) to show
  ID_TIP_NEXT = 152,
  ID_TIP_CLOSE = 135,
  ID_TIP_BACK = 180,
};

// The source of the first tip's index (a uniform random number by default); tests fix it.
void SetTipRandomSource(std::function<uint32_t()> source);

// The game mode's map entry: opens the window on the first call of the run when the start-up
// option is on and the table holds at least four tips; later calls do nothing.
void OpenTipOfTheDayOnFirstMap();
// Lets the next OpenTipOfTheDayOnFirstMap open the window again (a new run, for tests).
void ResetTipOfTheDayOnce();

class UITipOfTheDayWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIMessageTextList* m_textList = nullptr;
  UICheckBox* m_checkBox = nullptr;
  int32_t m_index = 0;
  int32_t m_showAtStartup = 1;

 private:
  void ShowTip(int32_t index);
  void ShowLines(const std::vector<std::string>* tip);
};
