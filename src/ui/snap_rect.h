// SnapRect: the four edges of a window's rectangle as segments, and the offsets that bring a moving
// rectangle into contact with one of them (window snapping).
#pragma once

#include <cstdint>

struct SnapRect {
  // An edge: its coordinate and the span it covers on the other axis.
  struct Edge {
    int32_t pos, from, to;
  };

  SnapRect() = default;
  SnapRect(int32_t x, int32_t y, int32_t w, int32_t h)
      : left{x, y, y + h}, right{x + w, y, y + h}, top{y, x, x + w}, bottom{y + h, x, x + w} {}

  // Exchanges left with right and top with bottom: the screen rectangle's borders become edges
  // that a window inside the screen touches from within.
  void Swap();
  // The offsets that bring `moving` into contact with this rectangle (0 on an axis with nothing
  // within 10 pixels).
  void ComputeSnap(const SnapRect& moving, int* dx, int* dy) const;

  Edge left{}, right{}, top{}, bottom{};
};
