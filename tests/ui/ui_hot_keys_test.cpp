// Hot keys and shortcut keys: the key table with modifiers, first presses and open windows, the
// Esc closing order, the messenger tabs, battle-mode shortcut keys and the effect preview's timing.
#include "ui/ui_hot_keys.h"

#include <set>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "ui/ui_effect_preview.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;
using uitest::Placeholder;

// Each test drives windowMgr with key presses and reads the outcome from two places: the last
// message a placeholder window received, and the "message:a" strings recorded by the current mode.
// HotKeyTest installs a recording login mode and answers modifier questions from its own held set;
// InGame swaps in the recording game mode. The modes, services and session are reached through
// globals, so SetUp has to run before the first key, and TearDown resets them before the base
// fixture is torn down.
enum : uint32_t { kShift = 16, kCtrl = 17, kAlt = 18 };

// Records the mode messages as "message:a"; answers the skill aim questions from its fields.
template <class Base>
class RecordingMode : public Base {
 public:
  // The two aim questions return before the push, so they leave no trace in sent; anything else is
  // recorded and answered with 0. Only the first argument is kept: message 33 with a = 35 becomes
  // "33:35".
  int SendMsg(int32_t message, intptr_t a, intptr_t, intptr_t) override {
    if (message == MM_GET_SKILL_AIM_STATE) return aimState;
    if (message == MM_GET_SKILL_AIM_LEVEL) return aimLevel;
    sent.push_back(std::to_string(message) + ":" + std::to_string(a));
    return 0;
  }
  // The script runs last, after input and window processing, so it can end a modal box from inside
  // the box's own wait, by setting m_modalResult or by pressing a key.
  void OnUpdate() override {
    windowMgr.ProcessInput();
    windowMgr.OnProcess();
    if (script) script();
  }
  std::vector<std::string> sent;
  int aimState = 0, aimLevel = 0;
  std::function<void()> script;
};

class HotKeyTest : public ManagerTest {
 protected:
  // The keyDown callback captures this fixture and looks at held when it is called, so a test
  // changes modifiers by changing the set, without installing a new callback.
  void SetUp() override {
    ManagerTest::SetUp();
    GetHotKeyServices().keyDown = [this](uint32_t vk) { return held.count(vk) != 0; };
    g_modeMgr.m_curMode = &login;
    g_modeMgr.m_curModeType = MT_LOGIN;
  }
  // Replacing the services drops the callbacks that point into this fixture, and clearing
  // m_curMode drops the pointer to its mode members. Both would dangle in the next test.
  void TearDown() override {
    GetHotKeyServices() = HotKeyServices();
    g_modeMgr.m_curMode = nullptr;
    g_modeMgr.m_curModeType = MT_LOGIN;
    g_clientInfo.m_serviceType = 0;
    g_session.m_isBattleMode = g_session.m_isChatTyping = g_session.m_eatNextSpace = 0;
    g_session.m_shortcutPage = 0;
    g_session.m_chatShortcuts.clear();
    StopEffectPreviews();
    ManagerTest::TearDown();
  }
  // The modifiers count as held only while ProcessHotKey runs. The first argument is 1 for a fresh
  // press, 0 for an auto-repeat, or kHotKeyFromCommandList; the result tells whether the manager
  // consumed the key.
  bool Key(uint32_t key, std::set<uint32_t> mods = {}, int first = 1) {
    held = std::move(mods);
    const bool consumed = windowMgr.ProcessHotKey(key, first);
    held.clear();
    return consumed;
  }
  void InGame() {
    g_modeMgr.m_curMode = &game;
    g_modeMgr.m_curModeType = MT_GAME;
  }
  std::vector<std::string>& Sent() {
    return g_modeMgr.m_curModeType == MT_GAME ? game.sent : login.sent;
  }
  // Gives -1 when the window is not open or when its latest message is not UM_COMMAND, so a later
  // message of another kind hides an earlier command.
  int LastCommandOf(int id) {
    UIPlaceholderWnd* w = Placeholder(windowMgr.WindowOf(id));
    return w && w->m_lastMessage == UM_COMMAND ? int(w->m_lastArgs[0]) : -1;
  }

  std::set<uint32_t> held;
  RecordingMode<Mode> login;
  RecordingMode<GameMode> game;
};

TEST_F(HotKeyTest, KeyTable) {
  struct Case {
    const char* what;
    uint32_t key;
    std::set<uint32_t> mods;
    // The value kHotKeyFromCommandList takes the place of Alt: the row with 'A' and no modifiers
    // still gives command 126.
    int first;
    std::vector<int> open;  // windows made first
    // Consumed is checked apart from the effect, because the two can differ: Ctrl+A sends 136 to
    // window 11 and returns false, while Alt+G without a guild returns true and sends nothing.
    bool consumed;
    int window;  // the window whose last command is checked (-1: none)
    int command;
    std::vector<std::string> sent;
  } cases[] = {
      {"Alt+A presses 126", 'A', {kAlt}, 1, {0}, true, 0, 126, {}},
      {"Alt+A without the window", 'A', {kAlt}, 1, {}, false, -1, 0, {}},
      {"command list Alt", 'A', {}, kHotKeyFromCommandList, {0}, true, 0, 126, {}},
      {"Ctrl+A folds the status window", 'A', {kCtrl}, 1, {11}, false, 11, 136, {}},
      {"Ctrl+V", 'V', {kCtrl}, 1, {0}, true, 0, 136, {}},
      {"Alt+W", 'W', {kAlt}, 0, {0}, true, 0, 181, {}},
      {"Alt+U service 0", 'U', {kAlt}, 1, {0}, true, 0, 295, {}},
      {"Ctrl+Tab", 9, {kCtrl}, 1, {0}, true, 0, 153, {}},
      {"Alt+End", 35, {kAlt}, 1, {}, true, -1, 0, {"46:0"}},
      {"Alt+End repeated", 35, {kAlt}, 0, {}, false, -1, 0, {}},
      {"Insert", 45, {}, 1, {}, true, -1, 0, {"47:22"}},
      {"Shift+Insert", 45, {kShift}, 1, {}, false, -1, 0, {}},
      {"Print Screen", 44, {}, 1, {}, false, -1, 0, {"75:0"}},
      {"Ctrl+2 service 0", '2', {kCtrl}, 1, {}, true, -1, 0, {"33:35"}},
      {"Ctrl+9 service 0", '9', {kCtrl}, 1, {}, true, -1, 0, {"33:67"}},
      {"Ctrl+=", 187, {kCtrl}, 1, {}, true, -1, 0, {"33:11"}},
      {"Ctrl+-", 189, {kCtrl}, 1, {}, true, -1, 0, {"33:10"}},
      {"Ctrl+\\ repeated", 220, {kCtrl}, 0, {}, false, -1, 0, {}},
      {"F3", 114, {}, 1, {36}, false, -1, 0, {}},
      {"Ctrl+numpad + without zoom", 107, {kCtrl}, 1, {}, false, -1, 0, {}},
      {"Ctrl+numpad +", 107, {kCtrl}, 1, {14}, true, 14, 150, {}},
      {"Alt+G without a guild", 'G', {kAlt}, 1, {0}, true, -1, 0, {}},
      {"Alt+P not in a party", 'P', {kAlt}, 1, {0}, true, -1, 0, {}},
      {"Ctrl+P without permission", 'P', {kCtrl}, 1, {}, false, -1, 0, {}},
      {"unknown key", 'K', {kAlt}, 1, {0}, false, -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windowMgr.RemoveAllWindows();
    login.sent.clear();
    for (int id : c.open) windowMgr.MakeWindow(id);
    // Cleared again after the windows are made, so that only messages caused by the key itself are
    // compared.
    login.sent.clear();
    EXPECT_EQ(Key(c.key, c.mods, c.first), c.consumed);
    if (c.window >= 0) {
      EXPECT_EQ(LastCommandOf(c.window), c.command);
    }
    EXPECT_EQ(login.sent, c.sent);
  }
  EXPECT_EQ(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);
  // The Ctrl+P row runs without the admin permission and must not leave a preview running.
  EXPECT_EQ(RunningEffectPreviews(), 0u);
}

// The same digit gives a different number for each service type: '1' sends 66 under 14, 64 under
// 11 and 51 under 12. Where a service has nothing for the digit, as for '1' under 7, the key is
// still consumed and no message goes out.
TEST_F(HotKeyTest, EmotionsByServiceType) {
  struct Case {
    int service;
    uint32_t key;
    std::vector<std::string> sent;
  } cases[] = {
      {7, '1', {}},         {7, '3', {"33:48"}}, {14, '1', {"33:66"}}, {11, '1', {"33:64"}},
      {12, '1', {"33:51"}}, {12, '2', {}},       {6, '2', {"33:35"}},  {8, '5', {"33:50"}},
      {4, '7', {"33:64"}},  {3, '1', {}},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    login.sent.clear();
    EXPECT_TRUE(Key(c.key, {kCtrl})) << c.service;
    EXPECT_EQ(login.sent, c.sent) << "service " << c.service << " key " << char(c.key);
  }
}

TEST_F(HotKeyTest, TogglesFlagsAndPages) {
  windowMgr.MakeWindow(WID_BASICINFOWND);
  EXPECT_TRUE(Key(45, {kAlt}));
  EXPECT_EQ(windowMgr.M_ISDRAWCOMPASS, 0);
  // Ctrl with the numpad asterisk switches the minimap colour between alpha 0xFF and 0xAA, so two
  // presses come back to 0xAAFFFFFF.
  EXPECT_TRUE(Key(106, {kCtrl}));
  EXPECT_EQ(windowMgr.M_MINIMAPARGB, 0xFFFFFFFFu);
  EXPECT_TRUE(Key(106, {kCtrl}));
  EXPECT_EQ(windowMgr.M_MINIMAPARGB, 0xAAFFFFFFu);
  // F12 steps through three pages, 1, 2 and back to 0, and reports the key as not consumed.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(Key(123));
    EXPECT_EQ(g_session.m_shortcutPage, i % 3);
  }
  EXPECT_TRUE(Key('I', {kAlt}));
  EXPECT_NE(windowMgr.WindowOf(68), nullptr);
  EXPECT_TRUE(Key('I', {kAlt}));
  EXPECT_EQ(windowMgr.WindowOf(68), nullptr);
}

TEST_F(HotKeyTest, SkillAimLevelKeys) {
  struct Case {
    uint32_t key;
    int level;
    // The argument fits a number of steps rather than a target level. Page Up from 1 sends 4 and
    // from 5 sends 5, reaching 5 and 10; Page Down from 10 sends 5 and from 5 sends 4, reaching 5
    // and 1.
    std::string sent;
  } cases[] = {{33, 1, "106:4"}, {33, 5, "106:5"}, {34, 10, "107:5"},
               {34, 5, "107:4"}, {38, 3, "106:1"}, {36, 3, "106:5000"}};
  // The mode answers the aim state question with 1 and the level question with the row's level;
  // the key handler gets both through SendMsg.
  login.aimState = 1;
  for (const Case& c : cases) {
    login.aimLevel = c.level;
    login.sent.clear();
    Key(c.key);
    EXPECT_EQ(login.sent, std::vector<std::string>{c.sent}) << c.key << " at " << c.level;
  }
}

TEST_F(HotKeyTest, EscClosesDialogsOneAtATimeThenTheGameMenu) {
  InGame();
  // Window 12 is made first and also closes first, so Esc does not simply close the newest window.
  windowMgr.MakeWindow(12);
  windowMgr.MakeWindow(WID_SKILLDESCRIBEWND);
  EXPECT_FALSE(Key(27, {}, 0));  // an auto-repeat does nothing
  EXPECT_NE(windowMgr.WindowOf(12), nullptr);
  Key(27);
  EXPECT_EQ(windowMgr.WindowOf(12), nullptr);
  EXPECT_NE(windowMgr.WindowOf(WID_SKILLDESCRIBEWND), nullptr);
  Key(27);
  EXPECT_EQ(windowMgr.WindowOf(WID_SKILLDESCRIBEWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_ESCAPEMENUWND), nullptr);
  Key(27);
  EXPECT_NE(windowMgr.WindowOf(WID_ESCAPEMENUWND), nullptr);
  Key(27);
  EXPECT_EQ(windowMgr.WindowOf(WID_ESCAPEMENUWND), nullptr);
  // Dead: the escape window or the resurrection menu first.
  GetHotKeyServices().isPlayerDead = [] { return true; };
  Key(27);
  EXPECT_NE(windowMgr.WindowOf(19), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_ESCAPEMENUWND), nullptr);
}

TEST_F(HotKeyTest, EscInTheLoginModeAsksToQuit) {
  // Result 121 confirms and sends message 2 to the mode; 122 declines and must send nothing.
  for (int answer : {122, 121}) {
    login.sent.clear();
    login.script = [answer] { windowMgr.m_modalResult = answer; };
    Key(27);
    EXPECT_EQ(login.sent,
              answer == 121 ? std::vector<std::string>{"2:0"} : std::vector<std::string>{});
  }
  // While a box waits, Esc ends it with -1.
  login.script = [this] { Key(27); };
  // The box waits inside ErrorMsg, and the mode's update presses Esc during that wait, which makes
  // the call return -1.
  EXPECT_EQ(windowMgr.ErrorMsg("box", 0, 1, 0, 0), -1);
  // Alt+X runs the quit question directly.
  login.sent.clear();
  login.script = [] { windowMgr.m_modalResult = 121; };
  // Esc would close window 12 first. That it stays open shows that Alt+X skips the closing order.
  windowMgr.MakeWindow(12);
  Key('X', {kAlt});
  EXPECT_NE(windowMgr.WindowOf(12), nullptr);
  EXPECT_EQ(login.sent, std::vector<std::string>{"2:0"});
}

TEST_F(HotKeyTest, MessengerGroupTabs) {
  windowMgr.MakeWindow(WID_BASICINFOWND);
  // Starting on tab 1 makes the first Alt+H a change of tab, which keeps the window open. The
  // second Alt+H finds its own tab already chosen and closes the window; Alt+Z then opens it again
  // on tab 1.
  windowMgr.MESSENGERGROUPWNDINFO.radio = 1;
  windowMgr.MakeWindow(WID_MESSENGERGROUPTAB);
  ASSERT_NE(windowMgr.WindowOf(WID_MESSENGERGROUPWND), nullptr);
  Key('H', {kAlt});
  EXPECT_EQ(windowMgr.MESSENGERGROUPWNDINFO.radio, 0);
  EXPECT_NE(windowMgr.WindowOf(WID_MESSENGERGROUPWND), nullptr);
  Key('H', {kAlt});
  EXPECT_EQ(windowMgr.WindowOf(WID_MESSENGERGROUPWND), nullptr);
  Key('Z', {kAlt});
  EXPECT_EQ(windowMgr.MESSENGERGROUPWNDINFO.radio, 1);
  EXPECT_NE(windowMgr.WindowOf(WID_MESSENGERGROUPWND), nullptr);
}

TEST_F(HotKeyTest, ChatShortcutsWithAlt) {
  // Keys '1' to '9' stand for entries 0 to 8 and '0' for entry 9, hence "tenth" at the end of the
  // list.
  g_session.m_chatShortcuts = {"first", "", "", "", "", "", "", "", "", "tenth"};
  EXPECT_TRUE(Key('1', {kAlt}));
  EXPECT_EQ(windowMgr.m_chatText, "first");
  EXPECT_TRUE(Key('0', {kAlt}));
  EXPECT_EQ(windowMgr.m_chatText, "tenth");
  EXPECT_EQ(login.sent, (std::vector<std::string>{"6:0", "6:0"}));
  // A command line goes through the game mode's tokenizer.
  g_session.m_chatShortcuts[2] = "/sit now";
  // The stub reports command 12 with the rest at offset 5. In "/sit now" that offset is the 'n',
  // so the chat text becomes "now" and the mode gets 47 with 12.
  GetHotKeyServices().processChatCommand = [](const std::string&, ChatCommand* c) {
    c->id = 12;
    c->restOffset = 5;
    return true;
  };
  login.sent.clear();
  Key('3', {kAlt});
  EXPECT_EQ(windowMgr.m_chatText, "now");
  EXPECT_EQ(login.sent, std::vector<std::string>{"47:12"});
}

TEST_F(HotKeyTest, BattleModeLettersUseTheShortcutBarOnce) {
  UIWindow* bar = windowMgr.MakeWindow(WID_SHORTCUTWND);
  g_session.m_isBattleMode = 1;
  // Laid out like the lParam of a Windows key message: the repeat count 1 in the low 16 bits and
  // the scan code 17 of W above it. Bit 30, set further down, means the key was already down.
  const intptr_t w = 17 * 65536 + 1;
  windowMgr.ProcessShortcutKey('W', w);
  EXPECT_EQ(Placeholder(bar)->m_lastMessage, 41);
  EXPECT_EQ(Placeholder(bar)->m_lastArgs[0], 1);
  EXPECT_EQ(Placeholder(bar)->m_lastArgs[1], 1);
  const int count = Placeholder(bar)->m_messageCount;
  windowMgr.ProcessShortcutKey('W', w | 0x40000000);  // held down: auto-repeat
  windowMgr.ProcessShortcutKey('W', (w + 1));         // repeat count 2
  EXPECT_EQ(Placeholder(bar)->m_messageCount, count);
  // Z has scan code 44 and reaches the bar with arguments 0 and 0, where W gave 1 and 1.
  windowMgr.ProcessShortcutKey('Z', 44 * 65536 + 1);
  EXPECT_EQ(Placeholder(bar)->m_lastArgs[0], 0);
  EXPECT_EQ(Placeholder(bar)->m_lastArgs[1], 0);
  // Typing: letters are text.
  g_session.m_isChatTyping = 1;
  const int typed = Placeholder(bar)->m_messageCount;
  windowMgr.ProcessShortcutKey('W', w);
  EXPECT_EQ(Placeholder(bar)->m_messageCount, typed);
  // Enter ends typing for service type 0.
  Key(13);
  EXPECT_EQ(g_session.m_isChatTyping, 0);
}

TEST_F(HotKeyTest, SpaceStartsTypingInTheChatLine) {
  UIWindow* chat = windowMgr.MakeWindow(WID_CHATWND);
  auto* line = new uitest::RecordingWnd("line", &log, false, true);
  line->Create(100, 16);
  // A focused line counts as chat input here because it is a child of the chat window; before it
  // has the focus the answer is false.
  chat->AddChild(line);
  g_session.m_isBattleMode = 1;
  EXPECT_FALSE(windowMgr.IsChatInputFocused());
  windowMgr.SetFocus(line);
  EXPECT_TRUE(windowMgr.IsChatInputFocused());
  Key(32);
  EXPECT_EQ(g_session.m_isChatTyping, 1);
  EXPECT_EQ(g_session.m_eatNextSpace, 1);
}

TEST_F(HotKeyTest, TabCyclesTheFocusAndWraps) {
  auto* parent = Listed("parent", 0, 0, 200, 100);
  uitest::RecordingWnd* boxes[3];
  for (int i = 0; i < 3; ++i) {
    boxes[i] = new uitest::RecordingWnd("e" + std::to_string(i), &log, false, true);
    boxes[i]->Create(50, 16);
    parent->AddChild(boxes[i]);
  }
  // From e0, three Tabs pass e1 and e2 and return to e0. Shift+Tab from there wraps the other way
  // to e2.
  windowMgr.SetFocus(boxes[0]);
  Key(9);
  EXPECT_EQ(windowMgr.GetFocus(), boxes[1]);
  Key(9);
  Key(9);
  EXPECT_EQ(windowMgr.GetFocus(), boxes[0]);  // wrapped
  Key(9, {kShift});
  EXPECT_EQ(windowMgr.GetFocus(), boxes[2]);
}

TEST_F(HotKeyTest, EffectPreviewTiming) {
  struct Event {
    uint32_t time;
    char kind;
    int32_t id;
  };
  std::vector<Event> events;
  bool playerThere = true;
  EffectPreviewTarget& target = GetEffectPreviewTarget();
  // These callbacks refer to locals of the test, so the target has to be reset before the test
  // returns.
  target.available = [&] { return playerThere; };
  target.stopEffect = [&](int32_t id) { events.push_back({plat::TimeMs(), 's', id}); };
  target.launchEffect = [&](int32_t id) { events.push_back({plat::TimeMs(), 'l', id}); };
  // Permission is granted for kind 8 alone, which is enough for Ctrl+P to start the preview.
  GetHotKeyServices().isAdminAccount = [](int32_t kind) { return kind == 8; };
  ASSERT_TRUE(Key('P', {kCtrl}));
  const uint32_t start = plat::TimeMs();
  // The clock moves one millisecond per pass, so the recorded times are exact and the 200 and 205
  // gaps can be compared for equality.
  while (RunningEffectPreviews() != 0) {
    windowMgr.OnProcess();
    clock.Advance(1);
  }
  // The loop advances the clock once more after the pass that ended the preview, so one
  // millisecond is taken off.
  const uint32_t end = plat::TimeMs() - 1;
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0].kind, 's');
  EXPECT_EQ(events[0].id, 159);
  EXPECT_EQ(events[1].id, 166);
  EXPECT_EQ(events[2].time, start);
  EXPECT_EQ(events[3].time - events[2].time, 200u);
  EXPECT_EQ(events[4].time - events[3].time, 205u);
  std::vector<int32_t> launched;
  for (const Event& e : events)
    if (e.kind == 'l') launched.push_back(e.id);
  EXPECT_EQ(launched.size(), 154u);
  for (int32_t skipped : {19, 61, 113, 145, 156, 157})
    EXPECT_EQ(std::count(launched.begin(), launched.end(), skipped), 0) << skipped;
  EXPECT_EQ(end - start, 58291u);

  // A preview ends at once when the player is gone.
  events.clear();
  Key('P', {kCtrl});
  windowMgr.OnProcess();
  // The available callback reads this flag by reference, so the running preview sees the change at
  // its next processing.
  playerThere = false;
  clock.Advance(1000);
  windowMgr.OnProcess();
  EXPECT_EQ(RunningEffectPreviews(), 0u);
  EXPECT_EQ(events.size(), 3u);  // two stops and the first launch
  target = EffectPreviewTarget();
}

}  // namespace
