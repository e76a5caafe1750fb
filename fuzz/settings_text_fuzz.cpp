// libFuzzer target for the settings file's text: arbitrary bytes as a settings file. What parses
// must serialise to text that parses back to the same store (every byte written comes back).
// Build and run with fuzz/run.sh settings_text_fuzz.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "platform/settings.h"

// Parsing text in memory never tells the player anything.
int plat::MessageBox(std::string_view, std::string_view, unsigned) { __builtin_trap(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  plat::SettingsStore store;
  std::string error;
  if (!store.Parse(text, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const std::string once = store.Serialize();
  plat::SettingsStore again;
  if (!again.Parse(once) || again.Serialize() != once) __builtin_trap();
  return 0;
}
