// UISelectServiceWnd (window 2): the one list window of the login server, sub-server and
// character server choices. The login mode fills its list and says which message reports the
// choice and under which settings value the choice is remembered.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;

// The list of choices: one line each, with a help text shown for the line under the mouse. A
// click selects, a double click reports the list's id to the parent as a command.
class UIServiceList : public UIWindow {
 public:
  static constexpr int kLineHeight = 18;

  void AddItem(const std::string& text) { m_items.push_back(text); }
  void AddBalloonText(const std::string& text) { m_balloons.push_back(text); }
  int GetSelected() const { return m_selected; }
  // Clamped to the entries (-1 when there are none), scrolled into view.
  void SetSelected(int index);
  size_t Count() const { return m_items.size(); }
  const std::vector<std::string>& Items() const { return m_items; }

  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnWheel(int delta) override;
  // 40: select a1 (clamped); 18, 19: selection up, down.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  uint32_t m_backColor = 0x00F0F0F0;

 private:
  int VisibleLines() const { return m_h / kLineHeight > 0 ? m_h / kLineHeight : 1; }
  int LineAt(int y) const;

  std::vector<std::string> m_items;
  std::vector<std::string> m_balloons;
  int m_selected = -1;
  int m_top = 0;
};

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
