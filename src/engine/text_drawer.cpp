// CTextDrawer: face-kind resolution by language, charset codes, and runs converted by their
// charset's code page and drawn through the cached fonts.
#include "engine/text_drawer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/client_info.h"
#include "platform/codepage.h"
#include "ui/language/language.h"

// Draws and measures byte strings that may switch charset midway. A text is cut into runs at its
// "|xy" codes, each run is converted to UTF-16 through its charset's code page, and a cached font
// draws or measures it. SetFont decides the face, height and starting charset used by the calls
// after it. Drawing needs the surface context taken by the constructor, while measuring works
// without one. The switch for codes is a second name for g_multiLanguage, so changing either
// changes both.
int32_t& g_useCharsetCodes = g_multiLanguage;

namespace {

// Every conversion goes through one buffer that grows to the longest text (main thread only).
std::u16string g_wideBuffer;

// Compared with the low ten bits of the user language, so the regional part is ignored: 0x041F &
// 0x3FF is 0x1F.
constexpr uint16_t kLangTurkish = 0x1F;

int CodeValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // capitals count 0, as the codes have always been read
}

// The bytes a length stands for: never past the terminating zero.
int TextBytes(const char* text, int length) {
  if (!text || length <= 0) return 0;
  // strnlen reads at most `length` bytes, so a text that fills its length needs no terminating
  // zero.
  return static_cast<int>(strnlen(text, static_cast<size_t>(length)));
}

// The result refers to the shared buffer, and the next call overwrites it. Use it before
// converting another run.
const std::u16string& Widen(const char* text, int length, int charset) {
  plat::codepage::ToUtf16Replacing(static_cast<uint32_t>(GetCodePageFromCharset(charset)),
                                   std::string_view(text, static_cast<size_t>(length)),
                                   &g_wideBuffer);
  return g_wideBuffer;
}

// Under test, QUILLFEN_TEXT_LOG names a file that gets every distinct run drawn, once, as
// "<service type> <code page> <text>" with the bytes outside printable ASCII written \xNN: the
// end-to-end runs read it to find texts that a service's font cannot show.
void RecordDrawnRun(const char* text, int length, int charset) {
  // The initialiser runs once, on the first run drawn, so later changes to the environment
  // variable have no effect.
  static std::FILE* log = [] {
    const char* path = std::getenv("QUILLFEN_TEXT_LOG");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  if (!log) return;
  std::string line = std::to_string(GetServiceType()) + " " +
                     std::to_string(GetCodePageFromCharset(charset)) + " ";
  for (int i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a backslash in the log always starts an \xNN group.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      line += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      line += escaped;
    }
  }
  // The set holds whole lines, so the same text under another code page or service type is
  // recorded again.
  static std::unordered_set<std::string> recorded;
  if (!recorded.insert(line).second) return;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), log);
  std::fflush(log);
}

}  // namespace

bool IsCharsetCodeChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "|cc" gives 16 x 12 + 12 = 204, but "|8A" gives 128, because the capital counts as 0.
int GetCharsetCode(const char* bar) { return 16 * CodeValue(bar[1]) + CodeValue(bar[2]); }

int FindCharsetCode(const char* text, int length) {
  if (!g_useCharsetCodes) return length;
  const int n = TextBytes(text, length);
  // A code needs all three bytes inside the text: "ab|cc" gives 2, while "a|b" has none.
  for (int i = 0; i + 2 < n; ++i)
    if (text[i] == '|' && IsCharsetCodeChar(text[i + 1]) && IsCharsetCodeChar(text[i + 2]))
      return i;
  return length;
}

void DebugTrace(const char*, ...) {}

CTextDrawer::CTextDrawer(CDrawSurface* surface) : m_surface(surface) {
  if (m_surface) m_hasDC = m_surface->GetDC(&m_dc) && m_dc.bits;
}

CTextDrawer::~CTextDrawer() {
  if (m_surface && m_hasDC) m_surface->ReleaseDC(&m_dc);
}

// A kind other than 0 is taken as it is, with its height unchanged. Kind 0 is resolved first:
// language kind 1 with the Russian service turns height 12 into face 9 at height 15.
void CTextDrawer::SetFont(int kind, int height, int bold) {
  if (kind == 0) {
    const int service = GetServiceType();
    switch (g_languageKind) {
      case 1:
        if (service == SERVICE_INDONESIA)
          kind = 8;
        else if (service == SERVICE_RUSSIA)
          kind = 9;
        else if (g_language && (g_language->m_userLanguage & 0x3FF) == kLangTurkish)
          kind = 6;
        else
          kind = 1;
        // Applies to all four faces chosen above.
        height += service == SERVICE_INDONESIA ? 2 : 3;
        break;
      case 2:
      case 3:
      case 4:
        kind = g_languageKind;
        break;
      case 5:
        kind = 5;
        height += 3;
        break;
      case 6:
        kind = 7;
        height += service == SERVICE_BRAZIL || service == SERVICE_FRANCE ? 1 : 3;
        break;
      case 7:
        kind = 10;
        height += 3;
        break;
      case 11:
        kind = 11;
        height += 3;
        break;
      default:
        break;  // 0, 8, 9, 10: the Korean face
    }
  }
  m_faceKind = kind;
  m_height = height;
  m_bold = bold != 0;
  // Must follow the switch, since the charset belongs to the resolved face. It applies to a text
  // up to its first code.
  m_charset = GetFaceKindCharset(kind);
}

void CTextDrawer::DrawTextRun(int x, int y, const char* text, int length, int charset) {
  const int n = TextBytes(text, length);
  if (!m_hasDC || n == 0) return;
  RecordDrawnRun(text, n, charset);
  const std::u16string& wide = Widen(text, n, charset);
  plat::font::Target target{m_dc.bits,          m_dc.pitch,   m_dc.width,  m_dc.height,
                            m_dc.bytesPerPixel, m_dc.redMask, m_dc.greenMask, m_dc.blueMask};
  Font(charset)->Draw(target, x, y, wide, m_textColor);
}

// Empty or null text is measured as an empty view, so *size is still assigned.
void CTextDrawer::GetTextRunExtent(const char* text, int length, TextSize* size, int charset) {
  const int n = TextBytes(text, length);
  *size = Font(charset)->Extent(n ? std::u16string_view(Widen(text, n, charset))
                                  : std::u16string_view());
}

void CTextDrawer::DrawTextPlain(int x, int y, const char* text, int length) {
  const int n = TextBytes(text, length);
  const int code = FindCharsetCode(text, n);
  DrawTextRun(x, y, text, code, m_charset);
  // Without a code, `code` equals n and the text is finished. For "ab|ccde" it is 2, and the
  // second run is the 2 bytes from position 5.
  if (code + 3 > n) return;
  TextSize first;
  GetTextRunExtent(text, code, &first, m_charset);
  DrawTextRun(x + first.cx, y, text + code + 3, n - code - 3, GetCharsetCode(text + code));
}

void CTextDrawer::GetTextExtent(const char* text, int length, TextSize* size) {
  const int n = TextBytes(text, length);
  const int code = FindCharsetCode(text, n);
  GetTextRunExtent(text, code, size, m_charset);
  if (code + 3 > n) return;
  TextSize rest;
  GetTextRunExtent(text + code + 3, n - code - 3, &rest, GetCharsetCode(text + code));
  // The runs stand side by side: widths add up, and the taller run sets the height.
  size->cx += rest.cx;
  if (rest.cy > size->cy) size->cy = rest.cy;
}

void CTextDrawer::DrawText(int x, int y, const char* text, int length) {
  if (!g_useCharsetCodes) {
    DrawTextPlain(x, y, text, length);
    return;
  }
  const int n = TextBytes(text, length);
  int start = 0;
  int charset = m_charset;
  for (;;) {
    // The search result is relative to `start`. When no code is left the sum is n, which ends the
    // loop after the last run.
    const int code = start + FindCharsetCode(text + start, n - start);
    const int part = code - start;
    // Adjacent codes leave an empty part: in "|cc|81ab" nothing is drawn for 204, and "ab" is
    // drawn with charset 129.
    if (part > 0) {
      DrawTextRun(x, y, text + start, part, charset);
      TextSize s;
      GetTextRunExtent(text + start, part, &s, charset);
      x += s.cx;
    }
    if (code + 3 > n) return;
    charset = GetCharsetCode(text + code);
    start = code + 3;
  }
}
