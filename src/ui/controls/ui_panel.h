// The small structural controls of the concrete windows: UIPanel (a bitmap or coloured bar that
// doubles as a resize grip of its parent), UITabCtrl (one picture of a column of tabs) and
// UIRadioButton (reports clicks; its parent decides which button of a group is selected).
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_window.h"

// Messages of these controls: 13 sets a tab strip's tab or a radio button's selected flag; a panel
// asks its parent for a new size with 14 (edge, width, height); a tab strip reports a new tab with
// 22.
enum : int32_t { UM_SETSTATE = 13, UM_PANEL_RESIZE = 14, UM_TAB_CHANGED = 22 };
enum : int32_t { ID_RADIOBUTTON = 149 };

class UIPanel : public UIWindow {
 public:
  // The side or corner of the parent that a drag moves.
  enum Edge : int32_t {
    kLeft,
    kRight,
    kTop,
    kBottom,
    kTopLeft,
    kTopRight,
    kBottomLeft,
    kBottomRight,
  };

  ~UIPanel() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int, int) override {}
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;

  // Stores the name and takes the bitmap's size (unchanged when it cannot be fetched).
  void SetBitmap(const char* name);
  void SetEdge(int edge) { m_edge = edge; }
  void SetColors(uint32_t lineColor, uint32_t fillColor);

  std::string m_bitmapName;
  int32_t m_dragStartX = 0, m_dragStartY = 0;  // screen coordinates
  int32_t m_edge = kLeft;
  int32_t m_startW = 0, m_startH = 0;  // the parent's size when the drag began
  uint32_t m_lineColor = 0xFFFF00FF;
  uint32_t m_fillColor = 0xFFFF00FF;
};

class UITabCtrl : public UIWindow {
 public:
  enum TabSet : int32_t { kItemTabs, kCommandTabs, kQuestTabs };

  ~UITabCtrl() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_tabCount = 3;
  int32_t m_tabSet = kItemTabs;
};

class UIRadioButton : public UIWindow {
 public:
  UIRadioButton() { m_id = ID_RADIOBUTTON; }
  ~UIRadioButton() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void SetText(const char* caption);

  std::string m_caption;
  int32_t m_enabled = 1;
  int32_t m_secondLook = 0;  // the alternative "on" picture
};
