// HashedName: a lower-cased path with its 32-bit hash, the key of the archive directories and the
// resource caches.
#pragma once

#include <cstdint>
#include <cstring>

struct HashedName {
  static constexpr size_t kMaxLength = 251;  // bytes of text; the field keeps a terminating zero

  HashedName() { name[0] = '\0'; }

  uint32_t hash = 5381;
  char name[kMaxLength + 1];  // only the bytes up to the terminating zero are meaningful

  // Copies, lower-cases (A-Z only) and hashes `text`. A text longer than kMaxLength is refused:
  // the name becomes empty, the hash is that of the empty name and the result is false.
  bool Set(const char* text);
  bool Set(const char* text, size_t length);

  // Orders by the hash as an unsigned number, then by the bytes as unsigned (strcmp order).
  static bool Less(const HashedName& a, const HashedName& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    return std::strcmp(a.name, b.name) < 0;
  }
  bool operator<(const HashedName& other) const { return Less(*this, other); }
  bool operator==(const HashedName& other) const {
    return hash == other.hash && std::strcmp(name, other.name) == 0;
  }

  // The hash of `length` bytes as the name's rule computes it (bytes read as signed).
  static uint32_t Hash(const char* text, size_t length);
};

// Lower-cases 'A' to 'Z' in place; every other byte (double-byte characters included) stays.
void LowerAsciiInPlace(char* text);
