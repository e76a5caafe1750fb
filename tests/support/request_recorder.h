// The requests fixtures: every request the game mode sends caught in memory (in place of the
// connection), the chat lines the chat window receives, and the checks of a caught request
// against a byte pattern and against its length rule (the packet-length table for a fixed id,
// the length field for a variable one, at most 2048 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_mode.h"

namespace qftest {

class TempDataFolder;

// Every message-table id the built-in table lacks reads "msg <id>" ("msg <id> %s" for the guild
// log-in notices 485 and 486) (a msgStringTable.txt written
// into the folder), so that the lines told for any id reach the chat window; the second call takes
// the file away again.
void UseNumberedMessages(const TempDataFolder& folder);
void DropNumberedMessages(const TempDataFolder& folder);

class RequestRecorder {
 public:
  // Installs itself as the request writer's sink; the destructor removes it.
  RequestRecorder();
  ~RequestRecorder();
  RequestRecorder(const RequestRecorder&) = delete;
  RequestRecorder& operator=(const RequestRecorder&) = delete;
  std::vector<std::vector<uint8_t>> sent;
};

struct ChatLine {
  std::string text;
  uint32_t colour = 0;
  int32_t kind = 0;
};

// Makes the chat window a recorder of its chat lines (both lists); the destructor deletes it.
class ChatLineRecorder {
 public:
  ChatLineRecorder();
  ~ChatLineRecorder();
  ChatLineRecorder(const ChatLineRecorder&) = delete;
  ChatLineRecorder& operator=(const ChatLineRecorder&) = delete;
  static std::vector<ChatLine>& Lines();
};

// "" when the bytes match the pattern, else what differs. The pattern is hexadecimal bytes
// separated by blanks, "??" for a byte of any value (filler), "*N" after a byte repeats it N
// times in all ("00*16": sixteen zero bytes).
std::string MatchBytes(const std::vector<uint8_t>& bytes, const std::string& pattern);
// "" when the request's size keeps its length rule, else what is wrong.
std::string CheckRequestLength(const std::vector<uint8_t>& bytes);

// Expects exactly one request caught since the last call, matching `pattern` and its length rule
// (an empty pattern: none caught), then forgets what was caught.
void ExpectOneRequest(RequestRecorder& requests, const std::string& pattern,
                      const std::string& label);

// A game mode that keeps the message ids of the boxes it would open instead of opening them.
class BoxRecordingGameMode : public GameMode {
 public:
  void ShowRequestBox(int32_t msgId) override { boxes.push_back(msgId); }
  std::vector<int32_t> boxes;
};

}  // namespace qftest
