// The chat-line commands: the free text of the command being processed, shared by the chat
// windows, the parser (Session::ProcessChatCommand) and the command processor, and the special
// command ids.
#pragma once

#include <cstdint>
#include <string>

extern std::string g_chatCommandText;

constexpr int32_t kChatCommandPlain = 0;    // plain chat
constexpr int32_t kChatCommandUnknown = 3;  // the processor reports a wrong command
constexpr int32_t kChatCommandNone = 20;    // no action
