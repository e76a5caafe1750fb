// UIScrollBar: the 13-pixel scroll bar of lists and text windows (arrows, track, proportional
// thumb). It holds no content: presses and drags become window messages to the parent, which
// scrolls and sets the range and position back. Range 0 makes it inactive and see-through to its
// parent. UIDialogScrollBar and UIDialogScrollBar2 are the narrow "dialscr" forms.
#pragma once

#include "ui/ui_window.h"

// Messages to the parent; the first argument is the step count (7, 8) or 0 (pages).
enum : int32_t {
  UM_SCROLL_V = 7,
  UM_SCROLL_H = 8,
  UM_PAGE_UP = 9,
  UM_PAGE_DOWN = 10,
  UM_PAGE_LEFT = 11,
  UM_PAGE_RIGHT = 12,
};

class UIScrollBar : public UIWindow {
 public:
  enum Part { kNone, kFirstArrow, kTrackBefore, kThumb, kTrackAfter, kSecondArrow };

  ~UIScrollBar() override = default;
  void Resize(int w, int h) override;
  bool IsPassThrough() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  virtual int GetThumbSize();

  using UIWindow::Create;
  // orientation 0 horizontal, 1 vertical.
  void Create(int x, int y, int orientation, int length);
  void SetRange(int range, int pageVisible, int pageTotal);
  void SetPos(int pos) { m_pos = pos; }
  int GetPos() const { return m_pos; }
  Part PartAt(int x, int y);

  int32_t m_range = 0;
  int32_t m_pos = 0;
  int32_t m_orientation = 1;
  int32_t m_dragStartX = 0, m_dragStartY = 0;
  int32_t m_dragSteps = 0;
  int32_t m_pageTotal = 0;
  int32_t m_pageVisible = 0;
  int32_t m_arrowSize = 13;
  int32_t m_thickness = 13;
  int32_t m_minThumb = 1;

 protected:
  bool Vertical() const { return m_orientation == 1; }
  int Length() const { return Vertical() ? m_h : m_w; }
  // Track length L - 2A (may be <= 0 on a very short bar).
  int Track() const { return Length() - 2 * m_arrowSize; }
  // The thumb as drawn and hit: GetThumbSize clamped to the track.
  int Thumb();
  // Thumb offset O within the track (0 when there is no room to move).
  int ThumbOffset();
  void Forward(int message, int value);
  // Resizes keeping the thickness across the bar (both sizes for an unknown orientation).
  void SizeAlong(int w, int h);
};

class UIDialogScrollBar : public UIScrollBar {
 public:
  UIDialogScrollBar() { m_arrowSize = 10; }
  ~UIDialogScrollBar() override = default;
  void OnDraw() override;
};

class UIDialogScrollBar2 : public UIScrollBar {
 public:
  UIDialogScrollBar2() { m_arrowSize = 9; }
  ~UIDialogScrollBar2() override = default;
  void OnDraw() override;
};
