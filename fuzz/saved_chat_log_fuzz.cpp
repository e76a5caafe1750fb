// libFuzzer target for the saved chat log reader: arbitrary bytes as a saved log or report. A file
// the reader accepts must come back byte for byte when its lines are written again in its form.
// Build and run with fuzz/run.sh saved_chat_log_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/controls/saved_chat_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  chatlog::SavedLog log;
  if (!chatlog::ReadSavedLog(bytes, &log)) return 0;
  if (!log.hasKey && chatlog::PlainLogBytes(log.lines) != bytes) std::abort();
  if (log.hasKey && log.keyMatches && chatlog::KeyedLogBytes(log.lines) != bytes) std::abort();
  if (log.hasKey && !log.keyMatches && chatlog::KeyedLogBytes(log.lines) == bytes) std::abort();
  return 0;
}
