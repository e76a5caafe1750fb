// Main window procedure: key order, characters in battle mode, the system-command filter,
// activation, closing and the IME windows.
#include "core/main_wnd_proc.h"

#include <gtest/gtest.h>

#include "core/app_globals.h"
#include "fake_app_services.h"
#include "platform/process.h"
#include "platform/testing/fake_clock.h"
#include "platform/window.h"

namespace {

using namespace plat::win;

// Messages go straight into MainWndProc and the fake services log what it calls. Being members,
// the clock and the services exist before SetUp creates the window and still exist while TearDown
// destroys it, so the procedure can use them throughout.
class MainWndProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qftest::ResetAppState();
    WindowDesc desc;
    desc.className = "QuillfenProcTest";
    desc.title = "MainWndProcTest";
    desc.proc = MainWndProc;
    window_ = Window::Create(desc);
    ASSERT_NE(nullptr, window_);
    // Creating the window already sends messages through MainWndProc. Their log entries are
    // dropped so that a test sees only its own.
    services_.log.clear();
  }
  void TearDown() override {
    // The state is reset after the window is gone, so whatever the procedure changes during
    // destruction is undone too.
    window_->Destroy();
    qftest::ResetAppState();
  }
  intptr_t Send(uint32_t msg, uintptr_t wp = 0, intptr_t lp = 0) {
    // Calling the procedure directly skips the queue and returns its own answer at once.
    return MainWndProc(window_, msg, wp, lp);
  }
  intptr_t KeyDown(uint32_t key, bool repeat = false) {
    // The repeat flag marks the key as already down, which the procedure passes to ProcessHotKey
    // as 0 instead of 1.
    return Send(kWmKeyDown, key, MakeKeyLParam(0x13, false, false, repeat, false));
  }
  plat::testing::FakeClock clock_{100};
  qftest::FakeAppServices services_;
  Window* window_ = nullptr;
};

TEST_F(MainWndProcTest, KeyDownOrder) {
  // Each wanted log ends at the step that takes the key. The order is movie, hot keys, shortcuts
  // if the chat input has the focus, the focused window, and last the language object.
  struct Case {
    const char* what;
    int video;
    bool hotKey, chat, shortcut, focus;
    int focusResult, service;
    std::vector<std::string> want;
  };
  // The log holds key codes in decimal, so 'R' appears as 82.
  const std::string k = std::to_string('R');
  const Case cases[] = {
      {"movie takes it", 0, false, false, false, false, 0, 0, {"VideoOnKey " + k}},
      {"hot key",
       1,
       true,
       false,
       false,
       false,
       0,
       0,
       {"VideoOnKey " + k, "ProcessHotKey " + k + " 1"}},
      {"shortcut in chat",
       1,
       false,
       true,
       true,
       false,
       0,
       0,
       {"VideoOnKey " + k, "ProcessHotKey " + k + " 1", "ProcessShortcutKey " + k}},
      {"no shortcuts for service 15",
       1,
       false,
       true,
       true,
       false,
       0,
       15,
       {"VideoOnKey " + k, "ProcessHotKey " + k + " 1", "LanguageOnKeyDown " + k}},
      {"focused window keeps it (3)",
       1,
       false,
       false,
       false,
       true,
       3,
       0,
       {"VideoOnKey " + k, "ProcessHotKey " + k + " 1", "SendKeyToFocus " + k}},
      {"focused window passes it on",
       1,
       false,
       false,
       false,
       true,
       0,
       0,
       {"VideoOnKey " + k, "ProcessHotKey " + k + " 1", "SendKeyToFocus " + k,
        "LanguageOnKeyDown " + k}},
  };
  for (const Case& c : cases) {
    services_.log.clear();
    services_.videoKeyResult = c.video;
    services_.hotKeyTaken = c.hotKey;
    services_.chatFocused = c.chat;
    services_.shortcutTaken = c.shortcut;
    services_.hasFocusWindow = c.focus;
    services_.focusResult = c.focusResult;
    services_.serviceType = c.service;
    // The answer is 0 whichever step takes the key.
    EXPECT_EQ(0, KeyDown('R')) << c.what;
    EXPECT_EQ(c.want, services_.log) << c.what;
  }
  // Auto-repeat passes first-press 0; battle mode without the chat open resets the input.
  services_ = {};
  // The assignment above goes through a temporary fake, which installed itself and then passed
  // null to SetAppServices when it was destroyed. Without this call the window procedure would no
  // longer reach services_.
  SetAppServices(&services_);
  services_.battleMode = 1;
  KeyDown('R', true);
  EXPECT_EQ((std::vector<std::string>{"VideoOnKey " + k, "ProcessHotKey " + k + " 0",
                                      "LanguageOnKeyDown " + k, "ResetChatInput"}),
            services_.log);
  // Key-up: only Print Screen goes to the hot keys.
  services_.log.clear();
  Send(kWmKeyUp, 'R');
  Send(kWmKeyUp, kVkSnapshot);
  EXPECT_EQ(std::vector<std::string>{"ProcessHotKey 44 1"}, services_.log);
}

TEST_F(MainWndProcTest, CharactersInBattleMode) {
  // For service 0 in battle mode two steps can each pass the character on: one if the chat input
  // is not focused, one if the battle chat is open. With both true, 'a' arrives twice. Service 13
  // passes it at most once, and drops it if the input is focused but the battle chat is closed. A
  // space while justOpened is set makes the battle chat step reset the input and clear the flag
  // instead of typing it.
  struct Case {
    int service, battle, open, justOpened;
    bool chatFocused;
    uint32_t c;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {0, 0, 0, 0, true, 'a', {"LanguageOnChar 97"}},
      {13, 1, 0, 0, false, 'a', {"LanguageOnChar 97"}},
      {13, 1, 0, 0, true, 'a', {}},
      {13, 1, 1, 1, true, ' ', {"ResetChatInput", "ClearBattleChatJustOpened"}},
      {13, 1, 1, 0, true, ' ', {"LanguageOnChar 32"}},
      {0, 1, 0, 0, false, 'a', {"LanguageOnChar 97"}},
      {0, 1, 1, 0, false, 'a', {"LanguageOnChar 97", "LanguageOnChar 97"}},
      {0, 1, 1, 1, true, ' ', {"ResetChatInput", "ClearBattleChatJustOpened"}},
      {0,
       1,
       1,
       1,
       false,
       ' ',
       {"LanguageOnChar 32", "ResetChatInput", "ClearBattleChatJustOpened"}},
  };
  for (const Case& c : cases) {
    services_.log.clear();
    services_.serviceType = c.service;
    services_.battleMode = c.battle;
    services_.battleChatOpen = c.open;
    services_.battleChatJustOpened = c.justOpened;
    services_.chatFocused = c.chatFocused;
    EXPECT_EQ(0, Send(kWmChar, c.c));
    EXPECT_EQ(c.want, services_.log)
        << c.service << " " << c.battle << c.open << c.justOpened << c.chatFocused << " " << c.c;
  }
}

TEST_F(MainWndProcTest, SystemCommandFilter) {
  // SC_CLOSE reaches the default handling, which asks the window to close.
  Send(kWmSysCommand, kScClose);
  // The close request is posted, not sent, so it has to be fetched from the queue. The loop
  // empties the queue without dispatching, so the window stays open for the checks below.
  Message m;
  bool closeQueued = false;
  while (PeekMessage(m))
    if (m.msg == kWmClose) closeQueued = true;
  EXPECT_TRUE(closeQueued);

  // Swallowed commands do nothing: the window is not minimised in full screen.
  services_.fullScreen = true;
  EXPECT_EQ(0, Send(kWmSysCommand, kScMinimize));
  EXPECT_FALSE(window_->IsMinimized());

  // The flags say whether the command reaches the default handling in a window and in full screen.
  // The system uses the low four bits of a command itself, so kScMinimize | 2 must count as
  // kScMinimize. For kScKeyMenu the parameter is the character typed with Alt: 0x20, Alt+Space,
  // passes in both modes, while 0 does not.
  struct Case {
    uint32_t command;
    intptr_t lParam;
    bool windowed, fullScreen;
  };
  const Case cases[] = {
      {kScMove, 0, true, false},         {kScMinimize | 2, 0, true, false},
      {kScMouseMenu, 0, true, false},    {kScRestore, 0, true, false},
      {kScMonitorPower, 0, true, false}, {kScClose, 0, true, true},
      {kScKeyMenu, 0, false, false},     {kScKeyMenu, 0x20, true, true},
      {kScSize, 0, false, false},        {kScMaximize, 0, false, false},
      {kScScreenSave, 0, false, false},  {kScTaskList, 0, false, false},
      {kScNextWindow, 0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.windowed, SysCommandPassesToDefault(c.command, c.lParam, false)) << c.command;
    EXPECT_EQ(c.fullScreen, SysCommandPassesToDefault(c.command, c.lParam, true)) << c.command;
  }
}

TEST_F(MainWndProcTest, ActivationCloseAndFullScreen) {
  Send(kWmNcActivate, 0);
  EXPECT_EQ(0, g_appActive);
  EXPECT_TRUE(plat::proc::IsIdlePriority());
  // Reactivation re-bases the frame clock: time spent inactive is not caught up.
  clock_.Advance(500);
  Send(kWmNcActivate, 0x10001);  // only the low word counts
  EXPECT_EQ(1, g_appActive);
  EXPECT_FALSE(plat::proc::IsIdlePriority());
  EXPECT_EQ((std::vector<std::string>{"MouseAcquire 0", "MouseAcquire 1"}), services_.log);
  EXPECT_EQ(0u, GetElapsedFrames());

  // Menu and size loops deactivate; leaving them reactivates a window that is not minimised.
  services_.log.clear();
  Send(kWmEnterSizeMove);
  EXPECT_EQ(0, g_appActive);
  Send(kWmExitSizeMove);
  EXPECT_EQ(1, g_appActive);

  // Inactive and windowed: a move shows the last frame, the mouse position is tracked.
  services_.log.clear();
  // Set directly instead of by a message, so no mouse entry gets into the log that is counted
  // below.
  g_appActive = 0;
  Send(kWmMove);
  Send(kWmMouseMove);
  ASSERT_EQ(2u, services_.log.size());
  EXPECT_EQ("DeviceShowFrame", services_.log[0]);
  // The coordinates depend on where the pointer is, so only the start of the entry is compared.
  EXPECT_EQ(0u, services_.log[1].rfind("MousePosition", 0));

  // Full screen: activation restores, deactivation minimises; WM_ACTIVATE answers 1.
  services_.fullScreen = true;
  g_appActive = 1;
  EXPECT_EQ(1, Send(kWmActivate, kWaActive));
  EXPECT_EQ(1, g_needRestore);
  g_appActive = 0;
  // Cleared by hand, so that the check below shows deactivation does not ask for a restore.
  g_needRestore = 0;
  EXPECT_EQ(1, Send(kWmActivate, kWaInactive));
  EXPECT_EQ(0, g_needRestore);

  // Close: the quit flag; service type 11 opens its page.
  services_.log.clear();
  services_.serviceType = 11;
  EXPECT_EQ(0, Send(kWmClose));
  EXPECT_EQ(1, g_quitRequested);
  EXPECT_EQ(std::vector<std::string>{"OpenServicePage"}, services_.log);
  // A non-zero answer tells the system that the background is already erased, so it does not paint
  // over the frame.
  EXPECT_EQ(1, Send(kWmEraseBkgnd));
  // Movie pause on focus changes.
  services_.log.clear();
  services_.videoPlaying = true;
  Send(kWmKillFocus);
  Send(kWmSetFocus);
  EXPECT_EQ((std::vector<std::string>{"VideoPause 1", "VideoPause 0"}), services_.log);
}

TEST_F(MainWndProcTest, LanguageObjectFirstThenImeWindows) {
  // Once the language object reports a message as handled, its result 77 is returned and the key
  // steps are skipped, which is why no VideoOnKey entry is expected below.
  services_.languageHandles = true;
  services_.candidateCount = 12;
  // A page holds nine candidates. 10 / 9 gives page 1 counted from zero, which starts at candidate
  // 9, and 12 - 9 leaves three entries; the remaining slots of the list are empty strings.
  services_.selectedCandidate = 10;
  services_.compLength = 2;
  EXPECT_EQ(77, KeyDown('R'));
  // Only the IME windows were touched: page 2 of 2 holds candidates 9 to 11.
  EXPECT_EQ((std::vector<std::string>{"ShowCandidateList", "InvalidateUiWindow 85"}),
            services_.log);
  EXPECT_EQ("c9", services_.candidateList[0]);
  EXPECT_EQ("c11", services_.candidateList[2]);
  EXPECT_EQ("", services_.candidateList[3]);
  const int info[5] = {1, 1, 1, 3, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(info[i], services_.candidateInfo[i]) << i;

  services_.log.clear();
  // languageHandles is still on, so the character itself is not logged. With no candidates window
  // 51 is deleted, and with no composition text window 85 is deleted instead of being redrawn.
  services_.candidateCount = 0;
  services_.compLength = 0;
  Send(kWmChar, 'a');
  EXPECT_EQ((std::vector<std::string>{"DeleteUiWindow 51", "DeleteUiWindow 85"}), services_.log);
}

}  // namespace
