// UICommandListWnd (112, Alt+Y): the option commands, the other chat commands and the windows'
// Alt hot keys in three tabs of two-column rows, with help balloons and option lamps; a click
// runs the command or acts as the hot key.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIScrollBar;
class UITabCtrl;

class UICommandListWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdBase = 134, kIdClose = 135;
  static constexpr int kRowHeight = 20;
  static constexpr int32_t kHiCommand = 150;

  ~UICommandListWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  virtual void UpdateScrollBar();

  // The shown tab (0 options, 1 other commands, 2 windows).
  int ShownTab() const;
  // The entries of a tab: text and command id (tabs 0, 1) or hot key letter (tab 2).
  static const std::vector<std::pair<const char*, int32_t>>& Entries(int tab);
  // The entry of the shown tab under a window point, or -1.
  int EntryAt(int x, int y) const;
  // The balloon text of an entry of a tab (empty: none).
  static std::string HelpText(int tab, int index);
  // Cell width: two columns side by side from x = 25.
  int CellWidth() const { return (m_w - 40) / 2; }

  UITabCtrl* m_tabCtrl = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  int32_t m_hoverIndex = -1;
  int32_t m_columns = 2;
  int32_t m_visibleRows = 0;
  uint8_t m_scrollable = 0;
  int32_t m_firstRow = 0;

 private:
  int ScrollBy(int delta);
  void SetHover(int index);
};
