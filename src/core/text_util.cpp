// Text helpers: lower-casing, amounts with separators, hexadecimal text, reverse byte search.
#include "core/text_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "session/tables/code_page_text.h"

// Works on short texts byte by byte: case folding, grouped decimal amounts, hexadecimal text, byte
// search and file-name cleaning. The functions share no state, and the 32-bit number formatter and
// the writable search are thin wrappers over their more general counterparts. Case folding and
// file-name cleaning step over double-byte pairs, so a second byte is not mistaken for a letter.
void StrToLower(char* text) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    if (static_cast<signed char>(*p) <= 0) {  // lead byte: keep it and its trail byte
      // A lead byte just before the terminator has no partner; stepping over it would carry the
      // loop past the end.
      if (!p[1]) break;
      ++p;
    } else if (*p >= 'A' && *p <= 'Z') {
      *p = static_cast<char>(*p - 'A' + 'a');
    }
  }
}

void StrToLower(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<signed char>(text[i]) <= 0) {
      ++i;
    } else if (text[i] >= 'A' && text[i] <= 'Z') {
      text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
  }
}

char* FormatNumberWithCommas(int32_t value, char* buffer) {
  const std::string text = NumberWithCommas(value);
  // The extra byte copies the terminator; the longest 32-bit result takes 15 bytes with it.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

std::string NumberWithCommas(int64_t value) {
  char digits[24];
  // The magnitude as unsigned, so the lowest value has one too.
  const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
  const size_t n = std::strlen(digits);
  std::string out;
  if (value < 0) out += '-';
  for (size_t i = 0; i < n; ++i) {
    // A comma goes where the digits still to come are a multiple of three: 1234567 has n = 7, so
    // commas precede i = 1 and i = 4. Without i > 0, 123456 would start with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

int32_t ParseNumberWithCommas(const char* text) {
  if (!text) return 0;
  if (std::strlen(text) < 4) return static_cast<int32_t>(std::strtol(text, nullptr, 10));
  char kept[10];
  size_t n = 0;
  // Separators use no room, and stopping at nine kept characters leaves the tenth byte for the
  // terminator.
  for (const char* p = text; *p && n < 9; ++p) {
    if (*p != ',' && *p != '-') kept[n++] = *p;
  }
  kept[n] = '\0';
  return static_cast<int32_t>(std::strtol(kept, nullptr, 10));
}

uint32_t HexToInt(const char* text) {
  if (!text) return 0;
  const size_t n = std::strlen(text);
  uint32_t value = 0;
  for (size_t i = 2; i < n; ++i) {
    const char c = text[i];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    }
    value = (value << 4) | digit;
  }
  return value;
}

const char* FindLastChar(const char* text, char byte) {
  if (!text) return nullptr;
  const char* found = nullptr;
  for (const char* p = text; *p; ++p) {
    // Each later match replaces the earlier one. The terminator is never compared, so searching
    // for a zero byte gives null.
    if (*p == byte) found = p;
  }
  return found;
}

char* FindLastChar(char* text, char byte) {
  return const_cast<char*>(FindLastChar(static_cast<const char*>(text), byte));
}

std::string FileNamePart(const std::string& name) {
  std::string out = name;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsLeadByteInCodePage(c, 949) && i + 1 < out.size()) {
      const unsigned char t = static_cast<unsigned char>(out[i + 1]);
      // When the pair is refused, the lead byte stays and the next byte is judged by itself on the
      // next turn.
      if (IsTrailByteInCodePage(t, 949) && t != '\\' && t != '/') {
        ++i;
        continue;
      }
    }
    if (c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      out[i] = '_';
  }
  return out;
}
