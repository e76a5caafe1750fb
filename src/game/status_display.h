// The status display's geometry: where the mini-map shows its bitmap and marks, and the glyphs of
// a timer, apart from the drawing so that they can be checked on their own.
#pragma once

#include <cstdint>
#include <vector>

// The mini-map of a W x H grid: the drawn size (dw x dh pixels of the 128-pixel frame) and the
// visible square of the bitmap (texture coordinates), for a screen `screenW` wide.
struct MiniMapView {
  int32_t w = 0, h = 0;
  int screenW = 0;
  float dw = 0, dh = 0;
  float umin = 0, vmin = 0, umax = 1, vmax = 1;
};
// False (nothing to draw) for a grid of size 0 or a zoom of 0 or less.
bool MiniMapLayout(int32_t w, int32_t h, int32_t cx, int32_t cy, float zoom, int screenW,
                   MiniMapView* out);
// The screen point of cell (x, y).
void MiniMapPoint(const MiniMapView& v, float x, float y, float* sx, float* sy);
// The rectangle of dw x dh pixels centred in the frame, which the marks stay inside.
struct MiniMapArea {
  float left, right, top, bottom;
};
MiniMapArea MiniMapDrawnArea(const MiniMapView& v);

// The timer font's colon (its action 10); digits are actions 0 to 9.
constexpr int32_t kTimerColon = 10;
// The glyphs of a time: two digits for the seconds and for each larger unit up to the largest
// that is not 0 (SS, MM:SS, HH:MM:SS, DD:HH:MM:SS), colons between.
std::vector<int32_t> TimerGlyphs(uint32_t shownMs);
// Digits of a value shown by the display: 4 from 1000, 3 from 100, 2 from 10, else 1.
int32_t DigitCount(int32_t value);
