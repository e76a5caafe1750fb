// UIGridCtrl: a strip of text tabs down a column or along a row, exactly one selected once a tab
// exists. A click on another tab selects it and tells the parent UM_GRIDCTRL_SELECT with the new
// index. Consecutive tabs share their border pixel: tab i starts at i x (tab length - 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_window.h"

enum : int32_t { UM_GRIDCTRL_SELECT = 22 };

class UIGridCtrl : public UIWindow {
 public:
  UIGridCtrl() = default;
  ~UIGridCtrl() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;

  void Setup(int vertical, int tabLength, int thickness, uint32_t selectedColor,
             uint32_t normalColor, uint32_t fillColor, uint32_t lineColor);
  // Appends a tab and selects the first one; tabs grow to fit the text (never shrink).
  void AddItem(const char* text);

  uint8_t m_vertical = 1;
  int32_t m_selected = -1;
  int32_t m_count = 0;
  int32_t m_thickness = 0;
  int32_t m_tabLength = 0;
  uint32_t m_selectedColor = 0;
  uint32_t m_normalColor = 0;
  uint32_t m_fillColor = 0;
  uint32_t m_lineColor = 0;
  std::vector<std::string> m_texts;

 private:
  // A one-pixel rectangle outline, (x, y) the top left in the strip's own axes.
  void DrawOutline(int along, int across, int alongSize, int acrossSize, uint32_t color);
  // A box given along and across the strip.
  void DrawStripBox(int along, int across, int alongSize, int acrossSize, uint32_t color);
};
