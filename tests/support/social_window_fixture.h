// The social windows' fixture: the real window manager (screen 640 x 480) with the social window
// classes registered, a mode that records every mode message with its text arguments and answers
// modal boxes from a script, an in-memory settings store, a temporary game folder (the start
// folder of the log saves) holding the data kit's interface pictures, a fake clock, and the
// whisper sounds recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/mode.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "support/temp_data_folder.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

class UIChatLogList;

namespace qftest {

// A text as a message argument.
inline intptr_t Text(const char* s) { return reinterpret_cast<intptr_t>(s); }

// One mode message as it arrived: its numbers, the texts its pointer arguments held, and the
// window manager's chat text at that moment.
struct ModeMessage {
  int32_t id = 0;
  intptr_t a = 0, b = 0, c = 0;
  std::string text;               // a as a text (MM_WHISPER, MM_REQ_CHATROOM_EXPEL, ...)
  std::vector<std::string> args;  // b as three argument strings (MM_PROCESS_COMMAND)
  std::string chatText;
};

class SocialRecordingMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override;
  // Each frame of a modal box answers it with the next scripted answer (118 when none is left)
  // and records its text.
  void OnUpdate() override;
  // The messages with this id.
  std::vector<ModeMessage> Of(int32_t id) const;

  std::vector<ModeMessage> messages;
  std::deque<int> modalAnswers;
  std::vector<std::string> modalTexts;
  // Message ids whose first argument is a text (recorded in ModeMessage::text).
  std::vector<int32_t> textArgIds{11, 51, 52};
};

class SocialWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One input pass with the mouse at (x, y) and the given button states.
  int Frame(int x, int y, int left = BTN_UP, int right = BTN_UP, int wheel = 0);
  // The deletion pass without mouse input.
  void Flush();
  // The texts of a log's rows.
  static std::vector<std::string> Rows(const UIChatLogList& list);
  // The text of a file under the game folder ("" when missing).
  std::string FileText(const std::string& relative) const;
  bool FileExists(const std::string& relative) const;
  // Writes a file under the game folder (a '/' path).
  void WriteFile(const std::string& relative, const std::string& text) const;
  // Takes the interface picture whose name ends in `name` out of the data folder.
  void RemovePicture(const std::string& name) const;
  // A pixel of a window's own surface (0xAARRGGBB).
  static uint32_t PixelAt(const UIWindow* w, int x, int y);

  plat::testing::FakeClock clock{1000};
  std::unique_ptr<TempDataFolder> data;
  plat::SettingsStore settings;
  SocialRecordingMode mode;
  std::vector<std::string> sounds;  // the whisper sounds played
};

}  // namespace qftest
