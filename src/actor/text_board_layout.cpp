// TextBoardActor's layout of a text on its picture and the turned texture coordinates of its
// ground cells: pure functions of the text and the heading.
#include <cmath>

#include "actor/text_board_actor.h"

namespace {

constexpr int kLayoutCell = 32;
constexpr int kLayoutLine = 36;

// The glyph and advance of a character; glyph -1 draws nothing.
void BoardGlyphOf(char ch, int previousAdvance, int32_t* glyph, int32_t* advance) {
  *glyph = -1;
  *advance = 16;
  if (ch >= 'A' && ch <= 'Z') {
    *glyph = ch - 'A', *advance = kLayoutCell;
  } else if (ch >= 'a' && ch <= 'z') {
    *glyph = 26 + (ch - 'a'), *advance = kLayoutCell;
  } else if (ch >= '0' && ch <= '9') {
    *glyph = 54 + (ch - '0'), *advance = kLayoutCell;
  } else if (ch == '?') {
    *glyph = 53;
  } else if (ch == '!') {
    *glyph = 54;  // squeezed to 16 pixels
  } else if (ch == ' ') {
    *advance = previousAdvance;  // a space keeps the advance of the character before it
  }
}

}  // namespace

std::vector<BoardGlyph> TextBoardActor::LayOut(const std::string& text) {
  constexpr int kLineWidth = 512;
  std::vector<BoardGlyph> out;
  const int n = int(text.size());
  int x = 0, y = kLayoutLine * ((144 - n) / 24);
  int previous = 16;
  for (int i = 0; i < n; ++i) {
    const char ch = text[size_t(i)];
    int32_t glyph = -1, advance = 16;
    BoardGlyphOf(ch, previous, &glyph, &advance);
    if (ch == ' ') {
      // A word that would not fit starts on the next line.
      int word = 0;
      for (int k = i + 1; k < n && text[size_t(k)] != ' '; ++k) word += kLayoutCell;
      if (x + word >= kLineWidth) {
        x = 0;
        y += kLayoutLine;
      }
    }
    // Lines run to 512 pixels, past the 384 of the picture: what lies beyond it is not drawn.
    if (x + advance >= kLineWidth) {
      x = 0;
      y += kLayoutLine;
    }
    if (glyph >= 0) out.push_back({glyph, x, y, advance});
    x += advance;
    previous = advance;
  }
  return out;
}

void TextBoardActor::CellUv(int i, int j, float heading, float uv[4][2]) {
  const float r = heading * 3.141592f / 180.0f;
  const float s = std::sin(r), c = std::cos(r);
  const int ps[4] = {i - 9, i - 9, i - 8, i - 8};
  const int qs[4] = {j - 9, j - 8, j - 9, j - 8};
  for (int k = 0; k < 4; ++k) {
    const float p = float(ps[k]), q = float(qs[k]);
    uv[k][0] = 1 - (s * p + c * q + 9) / 18;
    uv[k][1] = (c * p - s * q + 9) / 18;
  }
}

