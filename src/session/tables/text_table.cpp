// LoadTextTable and TextBufferList: one read per file, items cut in place.
#include "session/tables/text_table.h"

#include <cstring>

#include "core/file.h"
#include "ui/language/language.h"

void TextBufferList::FreeAll() {
  // The list is cleared after the deletes, so a second call, such as the destructor's after an
  // explicit one, finds nothing to free.
  for (char* buffer : m_buffers) delete[] buffer;
  m_buffers.clear();
}

namespace {

constexpr size_t kReservedLines = 4096;

bool IsComment(const char* text) { return text[0] == '/' && text[1] == '/'; }

}  // namespace

bool LoadTextTable(TextBufferList& buffers, std::vector<char*>& items, const char* fileName,
                   int mode) {
  items.clear();
  if (items.capacity() < kReservedLines) items.reserve(kReservedLines);
  const std::string localName =
      g_language != nullptr ? g_language->GetLocalFileName(fileName) : fileName;
  fileName = localName.c_str();

  File file;
  if (!file.Open(fileName, File::kModeRead)) return false;
  const uint32_t size = file.GetSize();
  // The extra byte holds a final zero, so the text after the last separator is terminated too.
  char* buffer = new char[static_cast<size_t>(size) + 1];
  if (size > 0) std::memcpy(buffer, file.GetBuf(), size);
  buffer[size] = 0;
  file.Close();

  char* fieldStart = buffer;
  char* const end = buffer + size;
  for (char* p = buffer; p < end; ++p) {
    switch (*p) {
      // A line feed only moves the field start; items are ended by '\r' or '#'. Text after the
      // last of these is not added.
      case '\n':
        fieldStart = p + 1;
        break;
      case '\r':
        *p = 0;
        // For "a#b\r\n", TEXTTABLE_FIELDS yields "a", TEXTTABLE_LINES yields "a", "b" and
        // TEXTTABLE_RECORDS yields "a", null, "b".
        if (mode != TEXTTABLE_FIELDS && *fieldStart != 0 && !IsComment(fieldStart)) {
          items.push_back(fieldStart);
        }
        fieldStart = p + 1;
        break;
      case '#':
        // A '#' inside a "//" line is passed over, so the comment is skipped whole up to its line
        // end.
        if (!IsComment(fieldStart)) {
          *p = 0;
          items.push_back(fieldStart);
          if (mode == TEXTTABLE_RECORDS) items.push_back(nullptr);
          fieldStart = p + 1;
        }
        break;
      default:
        break;
    }
  }
  buffers.Add(buffer);
  return true;
}

int32_t TableDecimal(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n' || *text == '\v' ||
         *text == '\f') {
    ++text;
  }
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Clamping at every digit keeps the 64-bit value from overflowing on long input. The limit is
    // 2147483648, one above INT32_MAX, so that "-2147483648" still comes out exactly; the positive
    // case is cut back below.
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}
