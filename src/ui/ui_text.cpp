// The window text services: the fixed-cell text drawer, character stepping and charset codes.
#include "ui/ui_text.h"

#include <algorithm>

#include "core/client_info.h"
#include "session/tables/code_page_text.h"

namespace {
constexpr int kSingleWidth = 6;
constexpr int kDoubleWidth = 12;
constexpr int kCellHeight = 12;
}  // namespace

UITextOut::UITextOut(CDrawSurface* surface) : m_surface(surface) {
  if (m_surface) m_hasDC = m_surface->GetDC(&m_dc);
}

UITextOut::~UITextOut() {
  if (m_hasDC) m_surface->ReleaseDC(&m_dc);
}

void UITextOut::SetFont(int, int, int) {}

void UITextOut::DrawText(int x, int y, const char* text, int len) {
  if (!m_hasDC || !text || len <= 0 || m_dc.bytesPerPixel != 4 || !m_dc.bits) return;
  // The pixel GDI leaves in a 32-bit surface: the text colour with red and blue exchanged and
  // the top byte 0.
  const uint32_t pixel = (m_color & 0xFF) << 16 | (m_color & 0xFF00) | (m_color >> 16 & 0xFF);
  const char* end = text + len;
  for (const char* p = text; p < end;) {
    const char* next = UICharNext(p, end);
    const int cw = next - p > 1 ? kDoubleWidth : kSingleWidth;
    if (*p != ' ') {
      // A cell with a one-pixel margin on its right and bottom, clipped to the surface.
      const int x0 = std::max(x, 0), x1 = std::min(x + cw - 1, m_dc.width);
      const int y0 = std::max(y, 0), y1 = std::min(y + kCellHeight - 1, m_dc.height);
      for (int row = y0; row < y1; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(m_dc.bits + size_t(row) * m_dc.pitch);
        for (int col = x0; col < x1; ++col) d[col] = pixel;
      }
    }
    x += cw;
    p = next;
  }
}

void UITextOut::GetTextExtent(const char* text, int len, int* width, int* height) {
  int w = 0;
  if (text && len > 0) {
    const char* end = text + len;
    for (const char* p = text; p < end;) {
      const char* next = UICharNext(p, end);
      w += next - p > 1 ? kDoubleWidth : kSingleWidth;
      p = next;
    }
  }
  if (width) *width = w;
  if (height) *height = kCellHeight;
}

const char* UICharNext(const char* s, const char* end) {
  if (!s || s >= end) return end;
  if (IsLeadByteInCodePage(static_cast<uint8_t>(*s), g_codePage) && s + 1 < end && s[1] != 0)
    return s + 2;
  return s + 1;
}

int UIFindCharsetCode(const char*, int len) { return len; }
