// GroundItem's label: the message table's text used as a format only in its expected shape.
#include <cstdio>
#include <cstring>

#include "actor/ground_item.h"

std::string GroundItem::FormatLabel(const char* format, const char* name, int32_t count) {
  const char* s = format ? std::strstr(format, "%s") : nullptr;
  const char* d = s ? std::strstr(s + 2, "%d") : nullptr;
  bool sound = d != nullptr;
  // Any other conversion (or a second %s or %d) makes the text unusable as a format.
  for (const char* p = format; sound && *p; ++p) {
    if (*p != '%') continue;
    if (p == s || p == d) {
      ++p;
    } else if (p[1] == '%') {
      ++p;
    } else {
      sound = false;
    }
  }
  char text[256];
  std::snprintf(text, sizeof text, sound ? format : "%s: %d", name, count);
  return text;
}

