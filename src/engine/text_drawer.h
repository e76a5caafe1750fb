// CTextDrawer: writes text into a drawing surface with the cached fonts. Texts are bytes in the
// code page of their charset; when charset codes are on, "|xy" (two hexadecimal characters)
// switches the charset of what follows.
#pragma once

#include <cstdint>

#include "engine/draw_surface.h"
#include "engine/font_cache.h"

using TextSize = plat::font::Size;

// Whether charset codes are recognised in texts (the language set-up's multi-language switch).
extern int32_t& g_useCharsetCodes;

// The position of the first charset code among the first min(length, text length) - 2 bytes;
// `length` when there is none, the text is shorter than a code, or codes are off.
int FindCharsetCode(const char* text, int length);
// The value of the code at `bar` ("|" and two code characters): 16 x v(first) + v(second), where
// the digits give 0 to 9, a to f give 10 to 15 and the capitals A to F give 0.
int GetCharsetCode(const char* bar);
// Whether the character may follow "|" in a code (0-9, A-F, a-f).
bool IsCharsetCodeChar(char c);
// Trace hook of the text code; does nothing.
void DebugTrace(const char* format, ...);

class CTextDrawer {
 public:
  // Takes the surface's drawing context for the drawer's lifetime (null surface: measuring only).
  explicit CTextDrawer(CDrawSurface* surface);
  ~CTextDrawer();
  CTextDrawer(const CTextDrawer&) = delete;
  CTextDrawer& operator=(const CTextDrawer&) = delete;

  bool HasDC() const { return m_hasDC; }

  // Kind 0 is the interface face of the language kind and service type (its height adjusted).
  void SetFont(int kind, int height, int bold);
  // A GDI colour, red in the low byte.
  void SetTextColor(uint32_t colorRef) { m_textColor = colorRef; }

  // The first `length` bytes at (x, y), the top of the text at y, switching charset at every
  // code when codes are on.
  void DrawText(int x, int y, const char* text, int length);
  // The same honouring only the first code.
  void DrawTextPlain(int x, int y, const char* text, int length);
  // Width and height as DrawTextPlain draws the text.
  void GetTextExtent(const char* text, int length, TextSize* size);
  // One run in one charset, no codes.
  void DrawTextRun(int x, int y, const char* text, int length, int charset);
  void GetTextRunExtent(const char* text, int length, TextSize* size, int charset);

  int GetFaceKind() const { return m_faceKind; }
  int GetHeight() const { return m_height; }
  int GetCharset() const { return m_charset; }
  bool GetBold() const { return m_bold; }

 private:
  FontHandle Font(int charset) { return g_fontCache.GetFont(m_faceKind, m_height, charset, m_bold); }

  CDrawSurface* m_surface;
  DrawSurfaceDC m_dc;
  bool m_hasDC = false;
  int m_faceKind = 0;
  int m_height = 12;
  int m_charset = plat::font::kHangulCharset;
  bool m_bold = false;
  uint32_t m_textColor = 0;
};
