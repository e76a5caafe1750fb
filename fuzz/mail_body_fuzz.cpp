// libFuzzer target for the mail body: the first 4 bytes are the claimed length (any value, also
// past the bytes or negative), the rest the body; the packed form of the result is read back.
// Build and run with fuzz/run.sh mail_body_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "session/mail_auction_records.h"

// Built alone (fuzz/run.sh): the code page the body cut steps in, which the client defines.
int32_t g_codePage = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t n = 0;
  std::memcpy(&n, data, 4);
  const std::string text = DecodeMailBody(data + 4, size - 4, n);
  // No byte gives more than two (a line-break segment), and nothing comes from past the input.
  if (text.size() > 2 * (size - 4)) __builtin_trap();
  const std::string packed = PackMailBody(text, 949);
  if (packed.size() > 257 || uint8_t(packed[0]) != packed.size() - 2) __builtin_trap();
  return 0;
}
