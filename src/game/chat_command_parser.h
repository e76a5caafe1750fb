// The chat-line parser, apart from the session: a typed line becomes a command id, up to three
// arguments and the offset of its free text. The effects a few words have of their own go
// through the hooks (unset hooks do nothing, or read 0 and "").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/chat_commands.h"

struct ChatParseHooks {
  std::function<const char*(int32_t msgId)> msgText;  // words that are message texts
  std::function<int32_t()> soundVolume, musicVolume;  // "/v" and "/bv" alone
  std::function<void()> toggleMinEffect;              // "/mineffect"
  std::function<void(int stat, uint8_t count)> setStatUp;  // "/str+" ... (0 STR ... 5 DEX)
  std::function<void(const std::string& text)> setFreeText;  // "/hi" with words
  std::function<int32_t(const char* word)> findInTable;      // words without a rule
};

// Word (static text) and command id.
using ChatCommandTableRow = std::pair<const char*, int32_t>;
// The table rows in their fixed order, stable-sorted by unsigned bytes (the earlier of two equal
// words first); a guild server leaves out the words of commands 105 and 108.
void BuildChatCommandRows(bool guildServer, const ChatParseHooks& hooks,
                          std::vector<ChatCommandTableRow>* rows);
// The id of the first row with the word (binary search), kChatCommandUnknown when none.
int32_t FindChatCommandRow(const std::vector<ChatCommandTableRow>& rows, const char* word);
// -1, or the offset of the free text in `line`; `command` gets the id, args[0..2] the arguments
// (`args` may be null).
int32_t ParseChatLine(const char* line, int32_t* command, std::string* args,
                      const ChatParseHooks& hooks);
