// The one writer of the chat windows' saved logs (chat, battle, whisper, chat-room and report
// files): a folder under the game folder, the first free name "<name>.txt", then "<stem>NNN
// <suffix>.txt" from 001 to 999, the lines written by the log list, and a success told in the
// chat window.
#pragma once

#include <optional>
#include <string>

class UIChatLogList;

namespace social {

struct LogFileName {
  const char* folder;  // game folder, e.g. "Chat"
  std::string first;   // the name tried first, without ".txt"
  std::string stem;    // numbered names: stem + "%03d" + suffix + ".txt"
  std::string suffix;
};

// The game path of the first free name in the folder (nullopt when 001 to 999 are all taken).
std::optional<std::string> FirstFreeLogName(const LogFileName& name);

enum class LogSave { kSaved, kNoFolder, kFailed };
// Saves the list's lines (with the key line when `keyed`). On success the chat window is shown and
// gets "<full path> is Saved." in green. A folder that cannot be made, a name that would leave its
// folder, no free number or a failed write shows nothing (the reason goes to the error output).
LogSave SaveChatLogFile(UIChatLogList& list, const LogFileName& name, bool keyed);

// The path the chat line shows for a game path: the game folder, a backslash and the path.
std::string ShownLogPath(const std::string& gamePath);

}  // namespace social
