// UIWindow drawing: fills, boxes, the scan-line triangle, bitmaps, every text style, measuring,
// shortening and wrapping with colour codes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "engine/text_drawer.h"
#include "ui/ui_text.h"
#include "ui/ui_window.h"

namespace {

// Serves as a sample code for measuring: its width stands for one colour code in Wrap and
// GetColorTextWidth.
constexpr const char kColorReset[] = "^000000";
constexpr int kColorCodeLength = 7;

// The value of one hexadecimal digit in either case. -1 marks a character that is not a digit,
// which is how IsColorCodeAt and ParseColorCode reject a text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A caret and six hexadecimal digits, all before `end`.
bool IsColorCodeAt(const char* p, const char* end) {
  // The length test comes first, so the loop below can read p[1] to p[6] without passing `end`.
  if (end - p < kColorCodeLength || *p != '^') return false;
  for (int i = 1; i < kColorCodeLength; ++i)
    if (HexValue(p[i]) < 0) return false;
  return true;
}

// "^RRGGBB" as the GDI colour RR + GG * 256 + BB * 65536.
uint32_t ColorOfCode(const char* p) {
  // Needs a code that has already been checked, because the -1 of a bad digit would spoil the sum.
  // "^FF8000" gives the bytes 255, 128 and 0, so the result is 0x000080FF.
  auto byte = [p](int i) { return uint32_t(HexValue(p[i]) * 16 + HexValue(p[i + 1])); };
  return byte(1) | byte(3) << 8 | byte(5) << 16;
}

// GDI order 0x00BBGGRR -> the 0x00RRGGBB pixel GDI leaves in a 32-bit surface.
uint32_t GdiToPixel(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// Turns the "len 0" convention into a real byte count. Measure and the drawer calls take the count
// as given, so callers resolve it here first.
int Length(const char* text, int len) { return len > 0 ? len : int(std::strlen(text)); }

int Measure(CTextDrawer& out, const char* text, int len) {
  TextSize size;
  out.GetTextExtent(text, len, &size);
  return size.cx;
}

}  // namespace

void UIWindow::ClearDC(uint32_t color) {
  if (m_surface) m_surface->Fill(nullptr, color);
}

// The four numbers are edges, not a size, and unlike DrawBox they are passed on without clipping
// to m_w and m_h.
void UIWindow::ClearDCRect(uint32_t color, int left, int top, int right, int bottom) {
  if (!m_surface) return;
  SurfaceRect r{left, top, right, bottom};
  m_surface->Fill(&r, color);
}

void UIWindow::DrawBox(int x, int y, int w, int h, uint32_t color) {
  if (!m_surface) return;
  // Clipped to the window's size; the surface's own fill clips to the surface, which a control
  // may have left smaller when it changed m_w, m_h without a new one.
  SurfaceRect r{std::max(x, 0), std::max(y, 0), std::min(x + w, m_w), std::min(y + h, m_h)};
  // A box wholly outside the window, or one with no width or height, ends here, so Fill gets no
  // inverted rectangle.
  if (r.left >= r.right || r.top >= r.bottom) return;
  m_surface->Fill(&r, color);
}

// A one-pixel frame with cut corners. For a 10 x 8 box at (0, 0) the top strip covers columns 2 to
// 7, the left strip rows 2 to 5, and the single pixel (1, 1) joins them. When w or h is 4 or less
// the matching strips are empty and DrawBox drops them.
void UIWindow::DrawBoxFrame(int x, int y, int w, int h, uint32_t color) {
  DrawBox(x + 2, y, w - 4, 1, color);
  DrawBox(x + 1, y + 1, 1, 1, color);
  DrawBox(x, y + 2, 1, h - 4, color);
  DrawBox(x + 1, y + h - 2, 1, 1, color);
  DrawBox(x + w - 2, y + 1, 1, 1, color);
  DrawBox(x + w - 1, y + 2, 1, h - 4, color);
  DrawBox(x + 2, y + h - 1, w - 4, 1, color);
  DrawBox(x + w - 2, y + h - 2, 1, 1, color);
}

void UIWindow::DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t color) {
  if (!m_surface) return;
  DrawSurfaceDC dc;
  if (!m_surface->GetDC(&dc)) return;
  // Other pixel sizes draw nothing, but control still reaches ReleaseDC below, which must follow
  // every successful GetDC.
  if (dc.bits && dc.bytesPerPixel == 4) {
    // Scan-line fill sampled at pixel centres with the winding rule; a centre exactly on a left
    // or top edge is inside, on a right or bottom edge outside (GDI's top-left convention).
    const int px[3] = {x1, x2, x3}, py[3] = {y1, y2, y3};
    const uint32_t pixel = GdiToPixel(color) & 0xFFFFFFu;
    // Rows are clipped to the surface here and columns further down, since the pixels are written
    // straight into its memory. Three points of equal height give top == bottom and draw nothing.
    const int top = std::max(0, std::min({y1, y2, y3}));
    const int bottom = std::min(dc.height, std::max({y1, y2, y3}));
    for (int row = top; row < bottom; ++row) {
      const double cy = row + 0.5;
      struct Crossing {
        double x;
        int dir;
      } cross[3];
      int n = 0;
      for (int e = 0; e < 3; ++e) {
        const int ax = px[e], ay = py[e], bx = px[(e + 1) % 3], by = py[(e + 1) % 3];
        // A horizontal edge never crosses a row's centre line, and skipping it keeps the division
        // below from dividing by zero.
        if (ay == by) continue;
        // Half-open in y, so a vertex shared by two edges is counted once.
        const bool down = ay < by;
        const int lo = down ? ay : by, hi = down ? by : ay;
        if (cy < lo || cy >= hi) continue;
        // The x where the edge meets the centre line, with the edge's direction. For (0,0),
        // (10,0), (0,10) and row 2, cy is 2.5: the slanted edge gives 7.5 going down, the left
        // edge 0 going up.
        cross[n++] = {ax + (cy - ay) * (bx - ax) / double(by - ay), down ? 1 : -1};
      }
      // The winding sum below walks from left to right, so the crossings must be in x order.
      for (int i = 1; i < n; ++i)  // at most three crossings
        for (int j = i; j > 0 && cross[j].x < cross[j - 1].x; --j)
          std::swap(cross[j], cross[j - 1]);
      auto* d = reinterpret_cast<uint32_t*>(dc.bits + size_t(row) * dc.pitch);
      int winding = 0;
      for (int i = 0; i + 1 < n; ++i) {
        // A sum other than zero means inside, whichever way round the corners were given. In the
        // example above the sum after x = 0 is -1, and the span 0 to 7.5 fills columns 0 to 6;
        // column 7 has its centre exactly on the right edge and stays out.
        winding += cross[i].dir;
        if (winding == 0) continue;
        // Columns whose centre c + 0.5 lies in [x_i, x_i+1).
        const int c0 = std::max(0, int(std::ceil(cross[i].x - 0.5)));
        const int c1 = std::min(dc.width, int(std::ceil(cross[i + 1].x - 0.5)));
        for (int c = c0; c < c1; ++c) d[c] = pixel;
      }
    }
  }
  m_surface->ReleaseDC(&dc);
}

void UIWindow::DrawBitmap(int x, int y, const CBitmapRes* bitmap, bool keyed) {
  if (!m_surface || !bitmap || !bitmap->GetPixels()) return;
  m_surface->PutPixels(x, y, bitmap->m_width, bitmap->m_height, bitmap->GetPixels(), keyed);
}

void UIWindow::DrawBitmapGreyed(int x, int y, const CBitmapRes* bitmap, int grey, int shade,
                                int total) {
  // `total` is the divisor of the mix below, so zero or less draws nothing.
  if (!m_surface || !bitmap || !bitmap->GetPixels() || total <= 0) return;
  const uint32_t* in = bitmap->GetPixels();
  // The greying works on a copy, so the bitmap keeps its own colours for later drawing.
  std::vector<uint32_t> out(in, in + size_t(bitmap->m_width) * size_t(bitmap->m_height));
  for (uint32_t& p : out) {
    // Key pixels must keep their exact value, or the keyed PutPixels at the end would no longer
    // skip them.
    if (p == CDrawSurface::kKeyColor) continue;
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    const int light = (r * 299 + g * 587 + b * 114) / 1000;
    // Pure red has light 76; with shade 1, total 4 and grey 200 the result is (76 + 600) / 4 =
    // 169. The clamp covers a `shade` outside 0 to `total`.
    const uint32_t v = uint32_t(std::clamp((light * shade + grey * (total - shade)) / total, 0, 255));
    p = (p & 0xFF000000u) | v << 16 | v << 8 | v;
  }
  m_surface->PutPixels(x, y, bitmap->m_width, bitmap->m_height, out.data(), true);
}

void UIWindow::TextOutA(int x, int y, const char* text, int len, int fontKind, int height,
                        uint32_t color) {
  if (!m_surface || !text) return;
  CTextDrawer out(m_surface);
  out.SetFont(fontKind, height, 0);
  out.SetTextColor(color);
  out.DrawText(x, y, text, Length(text, len));
}

// `x` is the right edge of the text: with len 0, a text 40 pixels wide drawn at x = 100 starts at
// 60.
void UIWindow::TextOutRight(int x, int y, const char* text, int len, int fontKind, int height,
                            uint32_t color) {
  if (!m_surface || !text) return;
  CTextDrawer out(m_surface);
  out.SetFont(fontKind, height, 0);
  const int width = Measure(out, text, int(std::strlen(text)));
  out.SetTextColor(color);
  out.DrawText(x - width, y, text, Length(text, len));
}

void UIWindow::TextOutWithColorCode(int x, int y, const char* text, int len, uint32_t* color,
                                    int fontKind, int height) {
  if (!m_surface || !text || !color) return;
  len = Length(text, len);
  const char* end = text + len;
  const int charsetAt = FindCharsetCode(text, len);
  // The code counts when its three bytes lie wholly inside the text.
  const bool hasPrefix = charsetAt + 3 <= len;
  CTextDrawer out(m_surface);
  out.SetFont(fontKind, height, 0);
  std::string run;
  // Each turn takes at most one colour code, then draws the run up to the next code. With
  // "Hi^FF0000you", "Hi" has the incoming colour and "you" has 0x000000FF. Two codes in a row give
  // an empty run, which is skipped, and the next turn reads the second code.
  for (const char* p = text; p < end;) {
    if (IsColorCodeAt(p, end)) {
      *color = ColorOfCode(p);
      p += kColorCodeLength;
    }
    const char* q = FindColorCode(p, end);
    if (q > p) {
      out.SetTextColor(*color);
      if (hasPrefix) {
        // Runs are drawn by separate calls, so each one gets the charset code put in front of it
        // again.
        run.assign(text + charsetAt, 3);
        run.append(p, q);
        out.DrawText(x, y, run.data(), int(run.size()));
      } else {
        out.DrawText(x, y, p, int(q - p));
      }
      // The step to the next run is measured without the added charset code.
      x += Measure(out, p, int(q - p));
    }
    p = q;
  }
}

void UIWindow::TextOutWithShadow(int x, int y, const char* text, int len, uint32_t color,
                                 uint32_t shadowColor, int fontKind, int height) {
  // The shadow goes first, so the text covers it where the two overlap.
  TextOutA(x + 1, y + 1, text, len, fontKind, height, shadowColor);
  TextOutA(x, y, text, len, fontKind, height, color);
}

void UIWindow::TextOutWithOutline(int x, int y, const char* text, int len, uint32_t color,
                                  uint32_t outlineColor, int fontKind, int height, int bold) {
  if (!m_surface || !text) return;
  len = Length(text, len);
  CTextDrawer out(m_surface);
  out.SetFont(fontKind, height, bold);
  // Four copies, each one pixel off to a side, form the outline. The text itself must come last to
  // lie on top, and the result reaches one pixel beyond the plain text on every side.
  out.SetTextColor(outlineColor);
  out.DrawText(x - 1, y, text, len);
  out.DrawText(x + 1, y, text, len);
  out.DrawText(x, y - 1, text, len);
  out.DrawText(x, y + 1, text, len);
  out.SetTextColor(color);
  out.DrawText(x, y, text, len);
}

void UIWindow::TextOutVerticalWithOutline(int x, int y, const char* text, int len, uint32_t color,
                                          uint32_t outlineColor, int fontKind, int height,
                                          int bold) {
  if (!m_surface || !text) return;
  // The text still runs along a row; its start moves right by the text's height.
  const int h = GetTextHeight(text, len, fontKind, height, bold);
  TextOutWithOutline(x + h, y, text, len, color, outlineColor, fontKind, height, bold);
}

void UIWindow::TextOutDoubleStrike(int x, int y, const char* text, uint32_t color,
                                   uint32_t secondColor, int len, int fontKind, int height) {
  TextOutA(x, y, text, len, fontKind, height, color);
  TextOutA(x - 1, y, text, len, fontKind, height, secondColor);
}

void UIWindow::DrawVerticalText(int x, int y, const char* text, int len, int fontKind, int height,
                                uint32_t color) {
  if (!m_surface || !text) return;
  len = Length(text, len);
  const char* end = text + len;
  CTextDrawer out(m_surface);
  out.SetFont(fontKind, height, 0);
  out.SetTextColor(color);
  // A first pass finds the widest character, because centring the column needs it before anything
  // is drawn. With a widest of 12, a character 6 wide is drawn at x + 3.
  int widest = 0;
  for (const char* p = text; p < end; p = UICharNext(p, end))
    widest = std::max(widest, Measure(out, p, int(UICharNext(p, end) - p)));
  for (const char* p = text; p < end;) {
    const char* next = UICharNext(p, end);
    TextSize size;
    out.GetTextExtent(p, int(next - p), &size);
    out.DrawText(x + (widest - size.cx) / 2, y, p, int(next - p));
    y += size.cy;
    p = next;
  }
}

// The drawer has no surface here, so measuring also works for a window whose m_surface is null.
int UIWindow::GetTextWidth(const char* text, int len, int fontKind, int height, int bold) {
  if (!text || !*text) return 0;
  CTextDrawer out(nullptr);
  out.SetFont(fontKind, height, bold);
  return Measure(out, text, Length(text, len));
}

int UIWindow::GetTextHeight(const char* text, int len, int fontKind, int height, int bold) {
  if (!text || !*text) return 0;
  CTextDrawer out(nullptr);
  out.SetFont(fontKind, height, bold);
  TextSize size;
  out.GetTextExtent(text, Length(text, len), &size);
  return size.cy;
}

int UIWindow::GetVerticalTextHeight(const char* text, int len, int fontKind, int height, int bold) {
  if (!text || !*text) return 0;
  CTextDrawer out(nullptr);
  out.SetFont(fontKind, height, bold);
  const char* end = text + Length(text, len);
  int sum = 0;
  // Steps and adds heights just as DrawVerticalText does, so with bold 0 the sum is the height
  // that method covers.
  for (const char* p = text; p < end;) {
    const char* next = UICharNext(p, end);
    TextSize size;
    out.GetTextExtent(p, int(next - p), &size);
    sum += size.cy;
    p = next;
  }
  return sum;
}

int UIWindow::GetColorTextWidth(const char* text, int len, int fontKind, int height, int bold) {
  if (!text || !*text) return 0;
  len = Length(text, len);
  int width = GetTextWidth(text, len, fontKind, height, bold);
  const char* end = text + len;
  for (const char* code = FindColorCode(text, end); code < end;
       code = FindColorCode(code + kColorCodeLength, end)) {
    // The first code with a colour other than black settles the result: two code widths come off,
    // as for a coloured stretch with a code before and after it, and 6 is added. With a full width
    // of 150 and a code width of 42 this gives 72.
    if (ColorOfCode(code) != 0) return width - 2 * GetTextWidth(kColorReset, 0, 0, 12, 0) + 6;
  }
  return width;
}

std::string UIWindow::GetShortenText(const char* text, int width, int fontKind, int height,
                                     int bold) {
  if (!text) return {};
  const int len = int(std::strlen(text));
  if (GetTextWidth(text, len, fontKind, height, bold) <= width) return text;
  CTextDrawer out(nullptr);
  out.SetFont(fontKind, height, bold);
  const int ellipsis = Measure(out, "...", 3);
  const char* end = text + len;
  const char* p = text;
  int sum = 0;
  while (p < end) {
    const char* next = UICharNext(p, end);
    const int cw = Measure(out, p, int(next - p));
    // Room for the dots is held back: with width 50 and dots 9 wide, characters are kept while
    // their sum is at most 41.
    if (sum + cw > width - ellipsis) break;
    sum += cw;
    p = next;
  }
  // When not even the first character fits beside the dots, the whole text is returned, so the
  // result can be wider than `width`.
  if (p == text) return text;
  return std::string(text, p) + "...";
}

std::string UIWindow::GetShortenTextByBytes(const char* text, int byteCount) {
  if (!text) return {};
  const int len = int(std::strlen(text));
  if (len <= byteCount) return text;
  const char* end = text + len;
  const char* p = text;
  while (p < end) {
    const char* next = UICharNext(p, end);
    // A two-byte character is kept whole or left out: with byteCount 3 and two such characters,
    // the first 2 bytes remain.
    if (next - text > byteCount) break;
    p = next;
  }
  if (p == text) return text;
  return std::string(text, p);
}

namespace {

// One wrapping pass; `colorCodesFree` takes back the room of colour codes and drops the line
// break bytes from stored lines (WrapText), otherwise breaks are kept and reported.
void Wrap(const char* text, std::vector<std::string>* lines, std::vector<int>* breaks, int width,
          bool colorCodesFree) {
  // Lines are appended to what the vector already holds. `breaks` may be null.
  if (!text || !lines) return;
  const int len = int(std::strlen(text));
  CTextDrawer out(nullptr);
  out.SetFont(0, 12, 0);
  // A text without measurable width produces no lines.
  if (Measure(out, text, len) < 1) return;
  const int resetWidth = Measure(out, kColorReset, kColorCodeLength);
  const char* end = text + len;
  int pos = 0;
  while (pos < len) {
    const char* s = text + pos;
    int lineBytes = 0, lineWidth = 0, breakBytes = 0;
    for (;;) {
      const char* next = UICharNext(s, end);
      // Guarantees progress, since the loops end only when each step moves forward.
      if (next <= s) next = end;
      const int clen = int(next - s);
      lineBytes += clen;
      lineWidth += Measure(out, s, clen);
      // A carriage return ends the line whatever its width; a line feed alone is an ordinary
      // character here.
      if (clen == 1 && *s == '\r') {
        // The line feed belongs to the break when it is there.
        breakBytes = 1;
        if (next < end && *next == '\n') ++lineBytes, breakBytes = 2;
        break;
      }
      // The whole code's width comes off at its caret, and its seven characters add it back one by
      // one. With 6-pixel characters and a line at 90, the caret gives 96 - 42 = 54 and the six
      // digits return it to 90.
      if (colorCodesFree && IsColorCodeAt(s, end)) lineWidth -= resetWidth;
      if (lineWidth <= width) {
        if (next >= end) break;
        s = next;
        continue;
      }
      // The character does not fit: it starts the next line, unless it is the first of this
      // one (a character wider than the width still takes a line, so the wrap ends).
      if (lineBytes > clen) lineBytes -= clen;
      break;
    }
    std::string line(text + pos, size_t(lineBytes));
    // "ab\r\ncd" has lineBytes 4 and breakBytes 2 for its first line, which is stored as "ab". A
    // blank line is stored as one space.
    if (breakBytes && colorCodesFree) {
      line.resize(line.size() - std::min(line.size(), size_t(breakBytes)));
      if (line.empty()) line = " ";
    }
    lines->push_back(std::move(line));
    // Keeps `breaks` in step with the lines added: 1 for a line ended by a carriage return, 0 for
    // one ended by the width or the end of the text.
    if (breaks) breaks->push_back(breakBytes ? 1 : 0);
    // lineBytes still counts the break bytes removed from the stored line, so the next line starts
    // after them. A break at the very end of the text adds no further line.
    pos += lineBytes;
  }
}

}  // namespace

void UIWindow::WrapText(const char* text, std::vector<std::string>* lines, int width) {
  Wrap(text, lines, nullptr, width, true);
}

// Colour codes take their full width here, and the lines keep their break bytes, so joining them
// gives back the text byte for byte.
void UIWindow::WrapTextWithBreaks(const char* text, std::vector<std::string>* lines,
                                  std::vector<int>* breaks, int width) {
  Wrap(text, lines, breaks, width, false);
}

const char* UIWindow::ParseColorCode(const char* text, uint32_t* color) {
  if (!text) return nullptr;
  // The terminating zero is not a digit, so a short text never matches.
  for (int i = 1; i < kColorCodeLength; ++i)
    if (text[0] != '^' || !text[i] || HexValue(text[i]) < 0) return text;
  // `color` may be null when the caller just wants to step over the code.
  if (color) *color = ColorOfCode(text);
  return text + kColorCodeLength;
}

const char* UIWindow::FindColorCode(const char* from, const char* end) {
  if (!from) return nullptr;
  // Walks by whole characters, so a caret byte that is the second half of a two-byte character is
  // not taken for a code. A result before `end` has all seven bytes in range, which lets
  // GetColorTextWidth step over it.
  for (const char* p = from; p < end; p = UICharNext(p, end))
    if (IsColorCodeAt(p, end)) return p;
  return end;
}
