// The scream and joke files' lines: one line cut out by its number, and the letter substitution
// the service-0 files are stored with.
#include "game/chat_messages.h"

std::string ReadChatFileLine(const uint8_t* bytes, size_t size, int32_t line) {
  std::string out;
  int32_t count = 0;
  for (size_t i = 0; i < size && out.size() < kChatFileLineMax; ++i) {
    const char c = char(bytes[i]);
    if (c == '\r') {
      if (++count > line) break;
      continue;
    }
    if (count == line && c != '\n' && c != '\t') out += c;
  }
  return out;
}

void UnscrambleText(char* text) {
  for (char* p = text; p && *p; ++p) {
    const char c = *p;
    if (c >= 'a' && c <= 'z') *p = char('a' + (c - 'a' + 13) % 26);
    else if (c >= 'A' && c <= 'Z') *p = char('A' + (c - 'A' + 13) % 26);
  }
}

