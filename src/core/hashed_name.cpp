// HashedName: lower-casing and the multiply-by-33 hash of the archive and resource keys.
#include "core/hashed_name.h"

uint32_t HashedName::Hash(const char* text, size_t length) {
  uint32_t h = 5381;
  for (size_t i = 0; i < length; ++i) {
    // Each byte counts as a signed 8-bit value, so 0x80-0xFF add -128..-1.
    h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(text[i])));
  }
  return h;
}

// One pass: copy, lower-case and hash until the terminating zero (lookups call this per request).
bool HashedName::Set(const char* text) {
  if (!text) return Set(nullptr, 0);
  uint32_t h = 5381;
  for (size_t i = 0; i <= kMaxLength; ++i) {
    char c = text[i];
    if (c == '\0') {
      name[i] = '\0';
      hash = h;
      return true;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    name[i] = c;
    h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
  }
  name[0] = '\0';
  hash = 5381;
  return false;
}

bool HashedName::Set(const char* text, size_t length) {
  if (!text || length > kMaxLength) {
    name[0] = '\0';
    hash = 5381;
    return text != nullptr && length <= kMaxLength;
  }
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    name[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  name[length] = '\0';
  hash = Hash(name, length);
  return true;
}

void LowerAsciiInPlace(char* text) {
  for (; *text; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}
