// The title picture behind the login windows: 12 background tiles, a band of four tape tiles,
// a 2 x 2 logo and two age marks. The logo, the marks and the tape band can be dragged with the
// left button; their offsets live in the window manager for the run only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The offsets, in the window manager's order: x1, y1 (logo), x2, y2 (adults mark), x3, y3 (age-12
// mark), y4 (tape band), x5, y5, x6, y6.
using TitleOffsets = std::array<int16_t, 11>;

enum TitleElement : uint8_t {
  kTitleNone = 0,
  kTitleLogo = 1,
  kTitleAdultsMark = 2,
  kTitleAgeMark = 3,
  kTitleTape = 4,
  kTitleElement5 = 5,
  kTitleElement6 = 6,
};

struct TitleMouse {
  int x = 0, y = 0;    // position
  int dx = 0, dy = 0;  // movement of this frame
  int button = 0;      // the left button's state (BTN_PRESSED, BTN_HELD, ...)
};

// The hit test on a press and the drag while held: updates `grabbed` and `offsets`.
void UpdateTitleDrag(const TitleMouse& mouse, int screenWidth, int screenHeight,
                     int32_t serviceType, int32_t variant, TitleOffsets& offsets,
                     uint8_t& grabbed);

struct TitleQuad {
  std::string picture;  // UTF-8 name under the interface folder
  int left, top, right, bottom;
};
// What one frame draws, in order.
std::vector<TitleQuad> TitleBackgroundQuads(const TitleOffsets& offsets, int screenWidth,
                                            int screenHeight, int32_t serviceType,
                                            int32_t variant);

// 0 to 3, chosen once from the local time's seconds.
int32_t TitleVariant();
// One frame: the drag from the mouse, then the pictures through Mode::DrawTexture.
void DrawTitleBackground();
