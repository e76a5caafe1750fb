// The player choices the window manager keeps beside the layout: the 27 shortcut-bar slots per
// server and character (ShortcutItem), the chosen skill levels per character (SkillUseLevelInfo)
// and the chat window's 13 filters (ChatOption). The value names and types are a stored format.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/skill_tables.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kSlots = Session::kShortcutSlotCount;
constexpr size_t kSlotNameBytes = 32;  // the stored field; the text itself is at most 31 bytes
constexpr int kChatOptionCount = 13;
const char kNothing[] = "nothing";

struct SkillRange {
  int32_t first, last;
  int32_t (Session::*get)(int32_t) const;
  void (Session::*set)(int32_t, int32_t);
};
const SkillRange kSkillRanges[] = {
    {1, 2118, &Session::GetSkillUseLevel, &Session::SetSkillUseLevel},
    {8000, 8016, &Session::GetHomunSkillUseLevel, &Session::SetHomunSkillUseLevel},
    {8200, 8240, &Session::GetMercSkillUseLevel, &Session::SetMercSkillUseLevel},
};

std::string BaseKey(const char* sub) { return std::string(kRegistryBaseKey) + "\\" + sub; }

// Opens a key for reading the way the stores always have: open, close, open again.
std::optional<plat::SettingsKey> OpenTwice(const std::string& path) {
  if (!plat::SettingsKey::Open(path)) return std::nullopt;
  return plat::SettingsKey::Open(path);
}

// "SITEM_<slot>_<service>_<character slot>": the numbers are kept apart, because glued together
// ("SITEM%d%d%d") slot 1 of character slot 10 and slot 11 of character slot 0 would share a name.
std::string SlotValueName(const char* prefix, int slot) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%d_%d_%d", prefix, slot, GetServiceType(),
                g_session.m_charSlot);
  return name;
}

std::string SkillValueName(int32_t skillId) {
  const char* idName = GetSkillIdName(skillId);
  char name[96];
  std::snprintf(name, sizeof name, "%s%d", idName ? idName : "", g_session.m_charSlot);
  return name;
}

}  // namespace

std::string SafeSettingsKeyPart(const std::string& name, size_t maxBytes) {
  // Names come from the server list or the game data: a '\\' or '/' or ".." in one would reach
  // other keys, and a control byte would make the path invalid. Those single-byte characters
  // become '_'; double-byte characters (whose trail byte may be 0x5C) pass unchanged.
  std::string part;
  for (const char* p = name.c_str(); *p;) {
    const char* next = CharNextInCodePage(p, g_codePage);
    if (maxBytes && part.size() + size_t(next - p) > maxBytes) break;
    const bool single = next - p == 1;
    part += single && (*p == '\\' || *p == '/' || uint8_t(*p) < 0x20) ? std::string("_")
                                                                      : std::string(p, next);
    p = next;
  }
  // No trail byte is a '.', so the dots of ".." runs are found byte by byte.
  for (size_t i = 0; i + 1 < part.size(); ++i)
    if (part[i] == '.' && part[i + 1] == '.') part[i] = part[i + 1] = '_';
  return part;
}

std::string ShortcutItemKeyPath(const std::string& serverName) {
  std::string path = BaseKey("ShortcutItem");
  const char* shared = Korean("옴브렐");
  // Every server of that edition shares one key.
  if (serverName.find(shared) != std::string::npos) return path + "\\" + shared;
  const std::string part = SafeSettingsKeyPart(serverName, 0);
  if (part.empty()) return path;
  return path + "\\" + part;
}

void UIWindowMgr::LoadShortcutItem() {
  Session& s = g_session;
  std::optional<plat::SettingsKey> key = OpenTwice(ShortcutItemKeyPath(s.m_serverName));
  if (key) {
    s.ResetShortcutNames();
    s.ClearShortcutLevels();
    for (int i = 0; i < kSlots; ++i) {
      s.m_shortcutPage = uint8_t(i / 9);
      std::string text;
      // The value is read into the 32-byte field: a longer one does not fit and counts as
      // missing; the text ends at its first zero.
      bool read = key->QueryString(SlotValueName("SITEM", i), text);
      if (text.size() > kSlotNameBytes) read = false;
      if (read) text.resize(std::strlen(text.c_str()));
      const bool skill = read && !text.empty() && text[0] == '#';
      if (!read)
        s.SetShortcutName(kNothing, i);
      else if (!skill)
        s.SetShortcutName(text, i);
      uint32_t level = 0;
      if (!key->QueryDword(SlotValueName("S_SKILL_USE_LEVEL", i), level)) level = 0;
      s.SetShortcutLevel(int32_t(level), i);
      if (skill) s.SetShortcutNameAndLevel(text, int32_t(level), i);
    }
    key->Close();
  }
  s.m_shortcutPage = 0;
}

void UIWindowMgr::SaveShortcutItem() {
  const Session& s = g_session;
  std::optional<plat::SettingsKey> key =
      plat::SettingsKey::Create(ShortcutItemKeyPath(s.m_serverName));
  bool ok = key.has_value();
  if (key) {
    for (int i = 0; i < kSlots; ++i) {
      const std::string& name = s.GetShortcutName(i);
      ok &= key->SetString(
          SlotValueName("SITEM", i),
          std::string_view(name.c_str(), std::min(std::strlen(name.c_str()), kSlotNameBytes - 1)));
      ok &= key->SetDword(SlotValueName("S_SKILL_USE_LEVEL", i), uint32_t(s.GetShortcutLevel(i)));
    }
    key->Close();
    ok &= plat::Settings().Flush();
  }
  if (!ok) ReportSaveFailure("shortcut bar");
}

void UIWindowMgr::LoadSkillUseLevelInfo() {
  std::optional<plat::SettingsKey> key = OpenTwice(BaseKey("SkillUseLevelInfo"));
  if (!key) return;
  for (const SkillRange& range : kSkillRanges)
    for (int32_t id = range.first; id <= range.last; ++id) {
      uint32_t value = 0;
      const bool read = key->QueryDword(SkillValueName(id), value);
      (g_session.*range.set)(id, read && HasSkillDescription(id) ? int32_t(value) : 0);
    }
  key->Close();
}

void UIWindowMgr::SaveSkillUseLevelInfo() {
  std::optional<plat::SettingsKey> key = plat::SettingsKey::Create(BaseKey("SkillUseLevelInfo"));
  bool ok = key.has_value();
  if (key) {
    for (const SkillRange& range : kSkillRanges)
      for (int32_t id = range.first; id <= range.last; ++id)
        ok &= key->SetDword(SkillValueName(id), uint32_t((g_session.*range.get)(id)));
    key->Close();
    ok &= plat::Settings().Flush();
  }
  if (!ok) ReportSaveFailure("skill levels");
}

void UIWindowMgr::LoadChatOption() {
  m_chatOptions.fill(1);
  std::optional<plat::SettingsKey> key = plat::SettingsKey::Open(BaseKey("ChatOption"));
  if (!key) return;
  for (int i = 0; i < kChatOptionCount; ++i) {
    uint32_t value = 0;
    if (key->QueryDword(std::to_string(i), value)) m_chatOptions[size_t(i)] = uint8_t(value & 0xFF);
  }
  key->Close();
}
