// libFuzzer target for the chat-line parser and the scream and joke file readers: arbitrary bytes
// as a typed line (with a lead byte cut at the end now and then), looked up against the sorted
// command table, and as a file whose lines are cut out and unscrambled.
// Build and run with fuzz/run.sh chat_command_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/chat_command_parser.h"
#include "game/chat_messages.h"

void ShowErrorMsg(const char*) {}
int32_t g_codePage = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<ChatCommandTableRow> table;
  static ChatParseHooks hooks;
  if (table.empty()) {
    hooks.msgText = [](int32_t id) { return id == 698 ? "/minfx" : "/msg"; };
    hooks.soundVolume = [] { return 100; };
    hooks.musicVolume = [] { return 90; };
    hooks.findInTable = [](const char* word) { return FindChatCommandRow(table, word); };
    BuildChatCommandRows(false, hooks, &table);
  }
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, std::strlen(line.c_str()));
  int32_t command = -1;
  std::string args[3];
  const int32_t result = ParseChatLine(line.c_str(), &command, args, hooks);
  if (result < -1 || result > int32_t(line.size())) __builtin_trap();
  if (command < 0 || command > 192) __builtin_trap();
  // A double-byte character cut at the end of the line.
  if (!line.empty()) {
    std::string cut = line + "\xB0";
    ParseChatLine(cut.c_str(), &command, args, hooks);
  }
  for (int32_t n : {0, 1, 2, 57, 114, 117, 1000}) {
    std::string text = ReadChatFileLine(data, size, n);
    if (text.size() > kChatFileLineMax) __builtin_trap();
    UnscrambleText(text.data());
  }
  return 0;
}
