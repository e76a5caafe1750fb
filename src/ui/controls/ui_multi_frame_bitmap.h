// The auction menu's controls: UIMultiFrameBitmap, a picture of a row or column of choices that
// highlights the one under the mouse with a numbered frame and reports the chosen one to another
// window; UIBitmapButtonEx, a text-only button with its own font and colours that can shorten
// itself to a width; UIRBitmapButton, a three-picture button that also reports right clicks and
// hands dropped items to its parent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/ui_button.h"

// Messages of these controls. To a multi-frame bitmap: 83 the target window id, 102 its own id,
// 105 and 106 a cell's offset and disabled flag (cell number from 1, value). From them: 48 the
// chosen cell (to the target), 98 and 99 a left and right click of a UIBitmapButtonEx, 100 and
// 101 those of a UIRBitmapButton.
enum : int32_t {
  UM_MENU_CHOSEN = 48,
  UM_MENU_SETOWNER = 83,
  UM_BTNEX_CLICK = 98,
  UM_BTNEX_RCLICK = 99,
  UM_RBTN_CLICK = 100,
  UM_RBTN_RCLICK = 101,
  UM_MENU_SETID = 102,
  UM_MENU_SETOFFSET = 105,
  UM_MENU_SETDISABLED = 106,
};

class UIMultiFrameBitmap : public UIWindow {
 public:
  ~UIMultiFrameBitmap() override = default;
  void Move(int x, int y) override { UIWindow::Move(x, y); }
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Sets up `count` cells of the picture "<base>.bmp" (width x height) and sizes the control 3
  // pixels larger each way.
  void SetBitmapBase(int width, int height, int horizontal, int count, const char* base);
  // The cell under (x, y), or -1.
  int CellAt(int x, int y);

  int32_t m_hotCell = -1;
  int32_t m_cellCount = 0;
  int32_t m_cellWidth = 0;
  int32_t m_cellHeight = 0;
  int32_t m_horizontal = 0;
  std::vector<uint8_t> m_offsetFlags;    // per cell: the highlight sits 3 pixels further along
  std::vector<uint8_t> m_disabledFlags;  // per cell: no highlight, no choice
  std::string m_pictureName;
  std::string m_frameBaseName;
  int32_t m_targetId = 153;

 private:
  void SetCells(int horizontal, int count, const char* base);
  void SetHot(int cell);
};

class UIBitmapButtonEx : public UIButton {
 public:
  ~UIBitmapButtonEx() override = default;
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;

  void SetText(const char* text, uint32_t color, int fontKind, int fontHeight, int outline);
  void SetCaption(const char* text) { m_caption = text ? text : ""; }
  // The natural width, or the given size with the caption shortened by "..." when wider.
  void FitWidth(int width, int height);

  uint32_t m_curColor = 0, m_normalColor = 0, m_hoverColor = 0;
  uint32_t m_outlineColor = 0xFFFFFF;
  uint8_t m_outline = 0;
  int32_t m_fontHeight = 12;
  int32_t m_fontKind = 0;
  int32_t m_value = 0;  // the owner's value, sent with every click
  std::string m_shownText;
};

class UIRBitmapButton : public UIBitmapButton {
 public:
  ~UIRBitmapButton() override = default;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
};
