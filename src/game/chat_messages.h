// The game-mode message ids of chat sending beside those the hot keys name (MM_SEND_CHAT,
// MM_PARTY_CHAT, MM_GUILD_CHAT, MM_PROCESS_COMMAND in ui/ui_hot_keys.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum ChatMessage : int32_t {
  MM_BROADCAST = 7,          // a: kind 0-5 (own name, plain or "blue"; world or local)
  MM_WHISPER = 11,           // a: receiver name
  MM_SEND_EMPTY_CHAT = 129,
  MM_SEND_FILE_LINE = 179,   // a: 0 the scream file, 1 the joke file, else a file name; b: its line
  MM_BATTLE_CHAT = 271,
};

// The longest line taken from the scream and joke files.
constexpr size_t kChatFileLineMax = 1024;
// Line `line` of a scream or joke file: the bytes after the line-th carriage return (line 0: before
// the first), without CR, LF and TAB, at most kChatFileLineMax bytes.
std::string ReadChatFileLine(const uint8_t* bytes, size_t size, int32_t line);
// Undoes, in place, the letter substitution with which the service-0 files are stored (it is its
// own inverse: the data kit writes the files through it).
void UnscrambleText(char* text);
