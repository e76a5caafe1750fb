// The saved-log writer of the chat windows.
#include "windows/social/chat_log_file.h"

#include <cstdio>

#include "platform/folder.h"
#include "platform/fs.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/ui_window_mgr.h"

namespace social {
namespace {

// Saves the lines of a chat window to a text file under a name not yet in use. SaveChatLogFile
// makes the folder, gets a path from FirstFreeLogName, has StaysInFolder check it and lets the
// list write the file. The first step that fails ends the save with a reason on the error output;
// success is told through the window manager.
constexpr uint32_t kSavedColor = 0x00FF00;  // green
constexpr int kLastNumber = 999;

void TellChat(const std::string& text, uint32_t color) {
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text.c_str()), color, 0, 0);
}

// A failed save shows the player nothing; the reason is left for whoever reads the error output.
void TellFailure(const std::string& text) { std::fprintf(stderr, "chat log: %s\n", text.c_str()); }

// True when the file of `path` lies directly in the folder `folder` once both are host paths.
bool StaysInFolder(const std::string& path, const char* folder) {
  const std::optional<std::string> file = plat::fs::HostPath(path);
  const std::optional<std::string> dir = plat::fs::HostPath(folder);
  // A folder "/g/Chat" has 7 characters, so the file needs at least 9: a slash and one character
  // of name.
  if (!file || !dir || file->size() <= dir->size() + 1) return false;
  // The slash test keeps "/g/Chat2/a.txt" from passing as a file of "/g/Chat".
  if (file->compare(0, dir->size(), *dir) != 0 || (*file)[dir->size()] != '/') return false;
  // A further slash would put the file in a subfolder.
  return file->find('/', dir->size() + 1) == std::string::npos;
}

}  // namespace

std::string ShownLogPath(const std::string& gamePath) { return plat::fs::Root() + "\\" + gamePath; }

std::optional<std::string> FirstFreeLogName(const LogFileName& name) {
  const std::string folder = std::string(name.folder) + "\\";
  std::string path = folder + name.first + ".txt";
  if (!plat::fs::Exists(path)) return path;
  char number[8];
  // With the stem "Chat_" and an empty suffix, 7 gives "Chat_007.txt"; the lowest free number is
  // taken, so gaps are filled.
  for (int n = 1; n <= kLastNumber; ++n) {
    std::snprintf(number, sizeof number, "%03d", n);
    path = folder + name.stem + number + name.suffix + ".txt";
    if (!plat::fs::Exists(path)) return path;
  }
  return std::nullopt;
}

LogSave SaveChatLogFile(UIChatLogList& list, const LogFileName& name, bool keyed) {
  if (!plat::fs::MakeFolder(name.folder)) {
    TellFailure(ShownLogPath(name.folder) + " cannot be made.");
    return LogSave::kNoFolder;
  }
  const std::optional<std::string> path = FirstFreeLogName(name);
  if (!path) {
    TellFailure(ShownLogPath(name.folder) + ": no free file name.");
    return LogSave::kFailed;
  }
  // Checked before anything is written, so a refused name creates no file.
  if (!StaysInFolder(*path, name.folder)) {
    TellFailure(ShownLogPath(name.folder) + ": the name is refused.");
    return LogSave::kFailed;
  }
  const int saved = keyed ? list.SaveTextWithKey(path->c_str()) : list.SaveText(path->c_str());
  if (!saved) {
    TellFailure(ShownLogPath(*path) + " is not Saved.");
    return LogSave::kFailed;
  }
  TellChat(ShownLogPath(*path) + " is Saved.", kSavedColor);
  return LogSave::kSaved;
}

}  // namespace social
