// Double-byte aware stepping and the in-place conversions built on it.
#include "session/tables/code_page_text.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/client_info.h"
#include "platform/codepage.h"

// Steps through, cuts and converts text whose characters take one or two bytes, so that a second
// byte that looks like a letter or '_' is not taken for one. The lead and trail tests know code
// pages 932, 936, 949, 950 and 1361 and treat every other page as single-byte; the stepping and
// length functions build on them. Korean, ServiceText and InternText keep their strings in static
// pools whose elements do not move as the pools grow, so the returned pointers last.
bool IsLeadByteInCodePage(uint8_t byte, int32_t codePage) {
  if (codePage == 0) codePage = static_cast<int32_t>(plat::codepage::AnsiCodePage());
  switch (codePage) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    case 1361:
      return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) ||
             (byte >= 0xE0 && byte <= 0xF9);
    default:
      return false;
  }
}

// These ranges overlap ASCII: in 949 the bytes 0x41 to 0x5A are also the letters A to Z. The
// answer therefore means something only for a byte that follows a lead byte.
bool IsTrailByteInCodePage(uint8_t byte, int32_t codePage) {
  if (codePage == 0) codePage = static_cast<int32_t>(plat::codepage::AnsiCodePage());
  switch (codePage) {
    case 932:
      return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
    case 936:
      return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
    case 949:
      return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
             (byte >= 0x81 && byte <= 0xFE);
    case 950:
      return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
    case 1361:
      return (byte >= 0x31 && byte <= 0x7E) || (byte >= 0x81 && byte <= 0xFE);
    default:
      return false;
  }
}

const char* CharNextInCodePage(const char* p, int32_t codePage) {
  if (*p == 0) return p;
  // A lead byte right before the terminating zero counts as one byte; a step of two would jump
  // over the zero.
  if (IsLeadByteInCodePage(static_cast<uint8_t>(*p), codePage) && p[1] != 0) return p + 2;
  return p + 1;
}

char* CharNextInCodePage(char* p, int32_t codePage) {
  return const_cast<char*>(CharNextInCodePage(static_cast<const char*>(p), codePage));
}

size_t CharLengthAt(std::string_view s, size_t at, int32_t codePage) {
  // Stricter than CharNextInCodePage, as the second byte must also be a valid trail byte. The end
  // comes from the view's size, not from a zero.
  if (at + 1 < s.size() && IsLeadByteInCodePage(uint8_t(s[at]), codePage) &&
      IsTrailByteInCodePage(uint8_t(s[at + 1]), codePage))
    return 2;
  return 1;
}

std::string CutOnCharBoundary(std::string_view text, size_t limit, int32_t codePage) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t n = CharLengthAt(text, end, codePage);
    // With two double-byte characters and a limit of 3, the first brings end to 2 and the second
    // would reach 4, so 2 bytes remain.
    if (end + n > limit) break;
    end += n;
  }
  return std::string(text.substr(0, end));
}

void UnderscoresToBlanksInPlace(char* text) {
  for (char* p = text; *p != 0; p = CharNextInCodePage(p, g_codePage)) {
    // Only first bytes are tested. In code page 936 the byte 0x5F can be a trail byte, and
    // changing it would alter the character.
    if (*p == '_') *p = ' ';
  }
}

void LowerCaseByChars(char* text) {
  for (char* p = text; *p != 0; p = CharNextInCodePage(p, g_codePage)) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  }
}

const char* Korean(const char* utf8) {
  static std::unordered_map<std::string, std::string> pool;
  auto it = pool.find(utf8);
  if (it == pool.end()) it = pool.emplace(utf8, plat::codepage::Utf8ToCp(utf8, 949)).first;
  return it->second.c_str();
}

const char* ServiceText(const char* utf8, const char* otherwise) {
  // By code page and text: a service switch in tests gets its own forms.
  static std::unordered_map<std::string, std::string> pool;
  // The Korean service's own texts are code page 949, also before its language settings apply.
  const int32_t codePage = GetServiceType() == SERVICE_KOREA ? 949 : g_codePage;
  // The same literal can be needed in two code pages, so the page number is part of the key.
  const std::string key = std::to_string(codePage) + '|' + utf8;
  auto it = pool.find(key);
  if (it == pool.end()) {
    std::string text;
    if (!plat::codepage::FromUtf8(static_cast<uint32_t>(codePage), utf8, &text)) text = otherwise;
    it = pool.emplace(key, std::move(text)).first;
  }
  return it->second.c_str();
}

const char* InternText(const std::string& text) {
  static std::unordered_set<std::string> pool;
  // Inserting an equal text adds nothing and returns the element already stored.
  return pool.insert(text).first->c_str();
}
