// The chat log that administrators may keep: the file name chosen when logging starts
// ("Chat\Chat.txt", else the first free "Chat\ChatNNN.txt"), each line appended as its text, a
// zero byte and CR LF.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_mode.h"
#include "platform/fs.h"
#include "session/session.h"

namespace {

std::string g_chatLogPath;
plat::fs::OsFile g_chatLogFile;

}  // namespace

const std::string& GameMode::ChatLogPath() { return g_chatLogPath; }

void GameMode::ChooseChatLogPath() {
  if (!g_session.IsAdminAccount(7)) return;
  m_chatLogState = 0;
  g_chatLogFile.Close();
  if (auto folder = plat::fs::HostPath("Chat")) {
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
  }
  g_chatLogPath = "Chat\\Chat.txt";
  // The numbers run on past 999 (the names grow a digit) rather than giving up.
  char name[32];
  for (uint32_t n = 1; plat::fs::Exists(g_chatLogPath); ++n) {
    std::snprintf(name, sizeof name, "Chat\\Chat%03u.txt", n);
    g_chatLogPath = name;
  }
}

void GameMode::WriteChatLog(const char* text) {
  if (!text || g_chatLogPath.empty() || !g_session.IsAdminAccount(7)) return;
  ++m_chatLogState;
  // Appended: the file comes out as a rewrite of the old content plus the line would leave it,
  // and a failed write loses nothing written before.
  if (!g_chatLogFile.IsOpen() && !g_chatLogFile.OpenAppend(g_chatLogPath)) return;
  std::string line(text);
  line.push_back('\0');
  line += "\r\n";
  g_chatLogFile.Write(line.data(), uint32_t(line.size()));
}

void GameMode::LogChatLine(const std::string& line) {
  if (g_session.m_chatLogSwitch) WriteChatLog(line.c_str());
}

void GameMode::CloseChatLog() {
  if (!g_session.m_chatLogSwitch || !g_session.IsAdminAccount(7)) return;
  g_chatLogFile.Close();
}
