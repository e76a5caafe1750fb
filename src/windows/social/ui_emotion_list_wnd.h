// UIEmotionListWnd (window 87): the 49 emotion pictures in a grid of nine columns. A click on a
// picture puts its chat command into the focused line of the chat macro window when that is open,
// else into the chat window's input line; nothing is sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UISpriteButton;
struct WndInfo;

class UIEmotionListWnd : public UIFrameWnd {
 public:
  static constexpr int kCellCount = 49;
  static constexpr int kCellSize = 40;
  static constexpr int kCellStep = 47;
  static constexpr int kGridLeft = 11;
  static constexpr int kGridTop = 28;

  ~UIEmotionListWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The columns of the grid at the window's width.
  int Columns() const;
  // The grid index of the window point (margins and gaps included); may lie outside 0..48.
  int CellAt(int x, int y) const;

  int32_t m_lastHoverIndex = -1;
  int32_t m_hoverIndex = -1;
  WndInfo* m_wndInfo = nullptr;
  std::array<UISpriteButton*, kCellCount> m_cells{};
  std::array<std::string, kCellCount> m_texts;
  UIBitmapButton* m_closeButton = nullptr;

 private:
  void UpdateHover(int x, int y);
};
