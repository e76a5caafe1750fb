// Character stepping by the lead bytes of g_codePage.
#include "ui/ui_text.h"

#include <cstdint>

#include "core/client_info.h"
#include "session/tables/code_page_text.h"

const char* UICharNext(const char* s, const char* end) {
  if (!s || s >= end) return end;
  if (IsLeadByteInCodePage(static_cast<uint8_t>(*s), g_codePage) && s + 1 < end && s[1] != 0)
    return s + 2;
  return s + 1;
}
