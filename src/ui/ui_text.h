// The text services of the window drawing operations, in one place: a text drawer taken on a
// window surface for one operation, character stepping in the service's code page, and the
// charset-code search. Until the engine's font cache is built the drawer is a fixed-cell
// stand-in: 6 pixels per single-byte and 12 per double-byte character, 12 pixels high, each
// non-blank character drawn as a filled cell.
#pragma once

#include <cstdint>

#include "engine/draw_surface.h"

class UITextOut {
 public:
  // Takes the surface's drawing context (null: draws nothing, measures all the same).
  explicit UITextOut(CDrawSurface* surface);
  ~UITextOut();
  UITextOut(const UITextOut&) = delete;
  UITextOut& operator=(const UITextOut&) = delete;

  void SetFont(int fontKind, int height, int bold);
  void SetTextColor(uint32_t gdiColor) { m_color = gdiColor; }
  // `len` bytes of text with its top-left corner at (x, y).
  void DrawText(int x, int y, const char* text, int len);
  void GetTextExtent(const char* text, int len, int* width, int* height);

 private:
  CDrawSurface* m_surface;
  DrawSurfaceDC m_dc{};
  bool m_hasDC = false;
  uint32_t m_color = 0;
};

// The start of the character after `s` (at most `end`), by the active code page.
const char* UICharNext(const char* s, const char* end);
// The first charset code ("|" and two code characters) of the text when charset codes are in
// use, else `len`.
int UIFindCharsetCode(const char* text, int len);
