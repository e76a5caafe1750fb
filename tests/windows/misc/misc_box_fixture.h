// The fixture of the message-box and dialog windows: a fresh window manager on a fake clock, the
// numbered message table ("m<n>"), the real window factories and a current mode that records
// every mode message with the texts its arguments point to.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "support/temp_data_folder.h"
#include "ui/ui_fixture.h"
#include "windows/misc/ui_msg_box_windows.h"

namespace misctest {

// One mode message as the window sent it; texts are copied while the pointer is valid.
struct SentMsg {
  SentMsg(int32_t m = 0, intptr_t x1 = 0, intptr_t x2 = 0, intptr_t x3 = 0, std::string t = {},
          std::vector<int32_t> w = {})
      : message(m), a1(x1), a2(x2), a3(x3), text(std::move(t)), words(std::move(w)) {}
  int32_t message = 0;
  intptr_t a1 = 0, a2 = 0, a3 = 0;
  std::string text;            // the text argument of the messages that carry one
  std::vector<int32_t> words;  // the words a pointer argument points to
  bool operator==(const SentMsg&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentMsg& m) {
  out << "{" << m.message << ", " << m.a1 << ", " << m.a2 << ", " << m.a3 << ", \"" << m.text
      << "\"";
  for (int32_t w : m.words) out << " " << w;
  return out << "}";
}

class RecordingBoxMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a1, intptr_t a2, intptr_t a3) override {
    SentMsg m{message, a1, a2, a3, "", {}};
    auto text = [](intptr_t a) {
      const char* t = reinterpret_cast<const char*>(a);
      return std::string(t ? t : "");
    };
    switch (message) {
      case MM_INPUT_STRING:
      case 111:
        m.text = text(a2);
        m.a2 = 0;
        break;
      case MM_REQ_LEAVE_GUILD:
      case MM_SELECT_WARP:
      case MM_REQ_PET_RENAME:
      case MM_REQ_HOMUN_RENAME:
        m.text = text(a1);
        m.a1 = 0;
        break;
      case MM_REQ_EXPEL_GUILD_MEMBER: {
        const auto* w = reinterpret_cast<const int32_t*>(a1);
        m.words.assign(w, w + 3);
        m.text = text(a2);
        m.a1 = m.a2 = 0;
        break;
      }
      case MM_USE_SKILL_ON_GROUND_TEXT: {
        const auto* r = reinterpret_cast<const GroundSkillTextRecord*>(a1);
        m.words = {r->skillId, r->x, r->y, r->level};
        m.text = text(reinterpret_cast<intptr_t>(r->text));
        m.a1 = 0;
        break;
      }
      default:
        break;
    }
    sent.push_back(m);
    return 0;
  }
  // A frame of a modal box's loop: the test's answer, when it set one.
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
  std::vector<SentMsg> sent;
  std::function<void()> onUpdate;
};

class MiscBoxTest : public uitest::ManagerTest {
 protected:
  void SetUp() override {
    uitest::ManagerTest::SetUp();
    qftest::LoadNumberedMsgTable(data, {}, SERVICE_AMERICA);
    RegisterMsgBoxWindows();
    g_modeMgr.m_curMode = &mode;
  }
  void TearDown() override {
    g_modeMgr.m_curMode = nullptr;
    uitest::ManagerTest::TearDown();
    g_session.ClearInventory();
    qftest::DropNumberedMessages(data);
    g_clientInfo.m_serviceType = SERVICE_KOREA;
  }
  // Runs the deletion pass (what the next frame's input does).
  void NextInputPass() { Frame(-100, -100); }
  bool Open(int id) const { return windowMgr.WindowOf(id) != nullptr; }

  qftest::TempDataFolder data;
  RecordingBoxMode mode;
};

}  // namespace misctest
