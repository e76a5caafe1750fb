// Test doubles for the session's services: a recording window manager with a set of open windows,
// a recording current mode, and a world of actors with names; a fresh Session per test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/client_info.h"
#include "platform/codepage.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/msg_string_table.h"

struct ChatLine {
  std::string text;
  uint32_t colour;
  int32_t kind;
};

struct ModeMsg {
  int32_t message;
  intptr_t a;
  std::string text;  // for messages whose first argument is a name
};

class RecordingServices {
 public:
  RecordingServices() {
    SessionServices& s = GetSessionServices();
    s = SessionServices();
    s.sendToWindow = [this](int32_t id, int32_t msg) {
      if (!open.count(id)) return false;
      windowMsgs.emplace_back(id, msg);
      return true;
    };
    s.invalidateStateWindows = [this] { ++stateInvalidations; };
    s.refreshItemWindows = [this] { ++itemRefreshes; };
    s.invalidateWindow = [this](int32_t id) { invalidated.push_back(id); };
    s.relayoutBasicInfoWindow = [this] { ++relayouts; };
    s.addChatLine = [this](const std::string& t, uint32_t c, int32_t k) {
      chat.push_back({t, c, k});
    };
    s.errorMsg = [this](const std::string& t) { errors.push_back(t); };
    s.setWhisperText = [this](const std::string& t) { whisperText = t; };
    s.refreshGuildWindows = [this] { ++guildRefreshes; };
    s.isGameModeRunning = [this] { return gameMode; };
    s.sendModeMsg = [this](int32_t m, intptr_t a, intptr_t, intptr_t) {
      ModeMsg rec{m, a, {}};
      if (m == 11) rec.text = whisperText + "|" + reinterpret_cast<const char*>(a);
      modeMsgs.push_back(rec);
      return 0;
    };
    s.actorName = [this](int32_t id) { return actorNames.count(id) ? actorNames[id] : ""; };
    s.charNameById = [this](uint32_t id) { return charNames.count(id) ? charNames[id] : ""; };
    s.refreshAccountViews = [this] { ++accountRefreshes; };
    s.findActor = [this](int32_t id, SessionActorFacts* f) {
      auto it = actorAccounts.find(id);
      if (it == actorAccounts.end()) return false;
      f->accountId = it->second;
      return true;
    };
    s.isPvpMap = [this] { return pvp; };
  }
  ~RecordingServices() { GetSessionServices() = SessionServices(); }
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;

  std::set<int32_t> open;
  std::vector<std::pair<int32_t, int32_t>> windowMsgs;
  int stateInvalidations = 0;
  int itemRefreshes = 0;
  int relayouts = 0;
  int guildRefreshes = 0;
  int accountRefreshes = 0;
  std::vector<int32_t> invalidated;
  std::vector<ChatLine> chat;
  std::vector<std::string> errors;
  std::string whisperText;
  bool gameMode = false;
  std::vector<ModeMsg> modeMsgs;
  std::map<int32_t, std::string> actorNames;
  std::map<uint32_t, std::string> charNames;
  std::map<int32_t, int32_t> actorAccounts;
  bool pvp = false;
};

// Loads the built-in Korean message texts (service type 0) that the session composes with.
inline void LoadKoreanMessages() {
  const auto saved = g_clientInfo.m_serviceType;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  LoadMsgStringTable();
  g_clientInfo.m_serviceType = saved;
}

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    plat::UseSettingsStore(&store);
    LoadKoreanMessages();
  }
  ~SessionTest() override {
    ResetMsgStringTable();
    plat::UseSettingsStore(nullptr);
  }
  plat::SettingsStore store;  // in memory
  RecordingServices services;
  std::unique_ptr<Session> session = std::make_unique<Session>();
};

// A Korean text (UTF-8 in the source) in code page 949, as the client keeps text.
inline std::string K(const char* utf8) { return plat::codepage::Utf8ToCp(utf8, 949); }

// An item record with the fields most tests need.
inline ItemInfo MakeItem(int32_t index, int32_t itemId, int32_t num, int32_t type = 0) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemName(itemId);
  item.m_num = num;
  item.m_itemType = type;
  item.m_isIdentified = 1;
  return item;
}
