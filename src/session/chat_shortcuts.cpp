// Session: the ten chat lines of Alt+0 to Alt+9, read from the settings store with their
// translated emotion-command defaults.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/device_settings.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/session_tables.h"
#include "session/tables/code_page_text.h"

namespace {

// Bytes per line; a value holds the line and its terminating zero. A line the macro window
// accepts (50 bytes) therefore reads back whole.
constexpr uint32_t kLineLimit = 50;

struct ShortcutDefault {
  int32_t msgId;
  const char* builtIn;  // the built-in Korean table's command text (UTF-8 here)
};

constexpr ShortcutDefault kDefaults[Session::kChatShortcutCount] = {
    {544, "/!"},    {545, "/?"},    {546, "/기쁨"}, {547, "/하트"}, {549, "/땀"},
    {550, "/아하"}, {551, "/짜증"}, {552, "/화"},   {553, "/돈"},   {554, "/..."},
};

// The registry ignores the trailing separator of the key name; the settings store takes the
// name without it.
std::string ShortcutKeyPath() { return std::string(kRegistryBaseKey) + "\\ShortCutList"; }

}  // namespace

std::string Session::DefaultChatShortcut(int n) {
  if (n < 0 || n >= kChatShortcutCount) return {};
  return GetMsgStr(kDefaults[n].msgId);
}

void Session::LoadChatShortcuts() {
  m_chatShortcuts.resize(kChatShortcutCount);
  for (int n = 0; n < kChatShortcutCount; ++n) m_chatShortcuts[n] = DefaultChatShortcut(n);

  const std::string keyPath = ShortcutKeyPath();
  plat::SettingsStore& store = plat::Settings();
  if (store.KeyExists(plat::Hive::kLocalMachine, keyPath)) {
    for (int n = 0; n < kChatShortcutCount; ++n) {
      char name[4];
      std::snprintf(name, sizeof name, "%d", n);
      // Whatever its type, the value's bytes are taken as text; a value that does not fit in
      // the limit fails and leaves the buffer empty.
      char buffer[kLineLimit + 2] = {};
      uint32_t size = kLineLimit + 1;
      plat::ValueType type;
      if (!store.Query(plat::Hive::kLocalMachine, keyPath, name, &type, buffer, &size)) {
        std::memset(buffer, 0, sizeof buffer);
      }
      if (buffer[0] != '\0') m_chatShortcuts[n] = buffer;
    }
  }

  for (int n = 0; n < kChatShortcutCount; ++n) {
    if (m_chatShortcuts[n] == Korean(kDefaults[n].builtIn)) {
      m_chatShortcuts[n] = GetMsgStr(kDefaults[n].msgId);
    }
  }
}

bool Session::SaveChatShortcuts(const std::vector<std::string>& lines) {
  std::optional<plat::SettingsKey> key = plat::SettingsKey::Create(ShortcutKeyPath());
  if (!key) return false;
  m_chatShortcuts.resize(kChatShortcutCount);
  for (int n = 0; n < kChatShortcutCount; ++n) {
    const std::string line = size_t(n) < lines.size() ? lines[size_t(n)] : std::string();
    key->SetString(std::to_string(n), line);
    // An emptied line is stored empty but keeps sending its old text until the next start.
    if (!line.empty()) m_chatShortcuts[size_t(n)] = line;
  }
  return true;
}
