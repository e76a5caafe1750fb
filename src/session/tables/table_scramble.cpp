// The fixed byte substitution of the scrambled tables.
#include "session/tables/table_scramble.h"

#include <cstdint>

#include "core/client_info.h"

namespace {

// Swaps bytes within their own class, so text keeps its length and no non-zero byte turns into the
// terminator: 'C' becomes 'P', '7' becomes '2' and 0xB0 becomes 0xF0. Unscrambling works in place
// up to the terminator, while scrambling returns a copy.
uint8_t Substitute(uint8_t b) {
  if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>('A' + (b - 'A' + 13) % 26);
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>('a' + (b - 'a' + 13) % 26);
  if (b >= '0' && b <= '9') return static_cast<uint8_t>('0' + (b - '0' + 5) % 10);
  if (b >= 0x80) return static_cast<uint8_t>(b ^ 0x40);
  return b;
}

}  // namespace

char* UnscrambleTableText(char* text) {
  if (GetServiceType() != SERVICE_KOREA || text == nullptr) return text;
  for (char* p = text; *p != 0; ++p) *p = static_cast<char>(Substitute(static_cast<uint8_t>(*p)));
  return text;
}

std::string ScrambleTableText(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(Substitute(static_cast<uint8_t>(c)));
  return out;
}
