// The modal boxes: answers by key, button, time-out, Escape and quit, the refusal of a second box,
// the frames that keep running while a box waits, the whisper-name list and the add-friend packet.
#include "ui/ui_message_box.h"

#include <cstring>
#include <functional>

#include "core/app_globals.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "net/server_connection.h"
#include "support/scripted_server.h"
#include "ui/ui_hot_keys.h"
#include "ui/whisper_name_list.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;

// A mode whose frame runs the window manager's input and processing, then the test's script for
// that frame; the clock moves 100 ms per frame.
class ScriptedMode : public Mode {
 public:
  void OnUpdate() override {
    ++frames;
    if (clock) clock->Advance(100);
    windowMgr.ProcessInput();
    windowMgr.OnProcess();
    if (script) script(frames);
  }
  int frames = 0;
  plat::testing::FakeClock* clock = nullptr;
  std::function<void(int frame)> script;
};

class MessageBoxTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    mode.clock = &clock;
    g_modeMgr.m_curMode = &mode;
  }
  void TearDown() override {
    g_modeMgr.m_curMode = nullptr;
    g_quitRequested = 0;
    ManagerTest::TearDown();
  }
  UIOkCancelBox* OpenBox() { return dynamic_cast<UIOkCancelBox*>(windowMgr.GetModalWindow()); }
  ScriptedMode mode;
};

TEST_F(MessageBoxTest, AnswersByKindAndKey) {
  struct Case {
    int kind, enterFirst;
    bool escape;
    int expected;
  } cases[] = {
      {0, 1, false, ID_OK}, {0, 0, false, ID_OK},     {2, 1, false, ID_YES},
      {2, 0, false, ID_NO}, {4, 1, false, ID_CANCEL}, {1, 1, false, ID_CANCEL},
      {0, 1, true, -1},     {2, 1, true, -1},
  };
  for (const Case& c : cases) {
    mode.frames = 0;
    mode.script = [&](int frame) {
      if (frame < 3) return;
      if (c.escape)
        windowMgr.m_modalResult = -1;
      else
        windowMgr.OnEnterKey();
    };
    EXPECT_EQ(windowMgr.ErrorMsg("question", c.kind, c.enterFirst, 0, 0), c.expected)
        << "kind " << c.kind << " enterFirst " << c.enterFirst << " escape " << c.escape;
    EXPECT_EQ(mode.frames, 3);
    EXPECT_EQ(windowMgr.GetModalWindow(), nullptr);
  }
}

TEST_F(MessageBoxTest, ClickOnTheButtonsAnswers) {
  // The box sits at (185, 180) on 640 x 480; OK at (189, 96), Cancel at (234, 96) inside it.
  for (auto [x, expected] : {std::pair{185 + 189 + 5, ID_YES}, std::pair{185 + 234 + 5, ID_NO}}) {
    mode.frames = 0;
    mode.script = [&](int frame) {
      if (frame == 2) Frame(x, 180 + 100, BTN_PRESSED);
      if (frame == 3) Frame(x, 180 + 100, BTN_RELEASED);
    };
    EXPECT_EQ(windowMgr.ErrorMsg("sure?", 2, 1, 0, 0), expected);
  }
}

TEST_F(MessageBoxTest, TimeOutAnswers121AndCountsDown) {
  std::vector<std::string> shown;
  mode.script = [&](int) {
    const auto& lines = OpenBox()->Lines();
    if (shown.empty() || shown.back() != lines[0]) shown.push_back(lines[0]);
  };
  const uint32_t start = plat::TimeMs();
  EXPECT_EQ(windowMgr.ErrorMsg("left %d s", 2, 1, 0, 5000), ID_YES);
  EXPECT_EQ(shown, (std::vector<std::string>{"left 5 s", "left 4 s", "left 3 s", "left 2 s",
                                             "left 1 s", "left 0 s"}));
  const uint32_t waited = plat::TimeMs() - start;
  EXPECT_GT(waited, 5000u);
  EXPECT_LE(waited, 5200u);
}

TEST_F(MessageBoxTest, WaitMsgCancelsOrTimesOut) {
  mode.script = [&](int frame) {
    if (frame == 4) windowMgr.OnEnterKey();
  };
  EXPECT_EQ(windowMgr.WaitMsg("wait %d", 10000), ID_CANCEL);
  mode.script = nullptr;
  EXPECT_EQ(windowMgr.WaitMsg("wait %d", 2000), ID_YES);
  EXPECT_GE(mode.frames, 4 + 20);
}

TEST_F(MessageBoxTest, QuitFlagEndsTheWaitWith118) {
  mode.script = [&](int frame) {
    if (frame == 2) g_quitRequested = 1;
  };
  EXPECT_EQ(windowMgr.ErrorMsg("bye", 2, 0, 0, 0), ID_OK);
  EXPECT_EQ(mode.frames, 2);
  EXPECT_EQ(windowMgr.GetModalWindow(), nullptr);
}

TEST_F(MessageBoxTest, ASecondBoxIsRefused) {
  int inner = 0, innerWait = 0, innerNumber = 0;
  std::string replaced;
  mode.script = [&](int frame) {
    if (frame == 1) {
      inner = windowMgr.ErrorMsg("second", 0, 1, 0, 0);
      innerWait = windowMgr.WaitMsg("second", 1000);
      innerNumber = windowMgr.InputNumberMsg();
    }
    if (frame == 2) {
      windowMgr.ErrorMsg("replaced text", 0, 1, 1, 0);
      replaced = OpenBox()->Lines()[0];
      windowMgr.OnEnterKey();
    }
  };
  const size_t windowsBefore = windowMgr.GetWindows().size();
  EXPECT_EQ(windowMgr.ErrorMsg("first", 0, 1, 0, 0), ID_OK);
  EXPECT_EQ(inner, ID_CANCEL);
  EXPECT_EQ(innerWait, ID_CANCEL);
  EXPECT_EQ(innerNumber, ID_CANCEL);
  EXPECT_EQ(replaced, "replaced text");
  EXPECT_EQ(windowMgr.GetWindows().size(), windowsBefore + 1);  // the one box, queued
  Frame(0, 0);
  EXPECT_EQ(windowMgr.GetWindows().size(), windowsBefore);
}

TEST_F(MessageBoxTest, NothingIsDeletedWhileTheBoxWaits) {
  UIWindow* item = windowMgr.MakeWindow(WID_ITEMWND);
  ASSERT_NE(item, nullptr);
  bool deleted = true;
  mode.script = [&](int frame) {
    if (frame == 1) deleted = windowMgr.DeleteWindow(WID_ITEMWND);
    if (frame == 3) windowMgr.OnEnterKey();
  };
  windowMgr.ErrorMsg("busy", 0, 1, 0, 0);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMWND), item);
}

TEST_F(MessageBoxTest, FocusIsTakenAndGivenToTheFirstEdit) {
  auto* owner = Listed("owner", 0, 0, 100, 100);
  auto* edit = new uitest::RecordingWnd("edit", &log, false, true);
  edit->Create(50, 16);
  owner->AddChild(edit);
  windowMgr.SetFocus(edit);
  log.clear();
  mode.script = [&](int frame) {
    if (frame == 1) {
      EXPECT_EQ(windowMgr.GetFocus(), nullptr);
    }
    if (frame == 2) windowMgr.OnEnterKey();
  };
  windowMgr.ErrorMsg("note", 0, 1, 0, 0);
  EXPECT_EQ(windowMgr.GetFocus(), edit);
  EXPECT_EQ(log.front(), "edit:KillFocus");
  EXPECT_EQ(log.back(), "edit:SetFocus");
}

TEST_F(MessageBoxTest, NumberInputKeepsTheTypedNumber) {
  mode.script = [&](int frame) {
    UIWindow* box = windowMgr.GetModalWindow();
    if (frame == 1)
      for (int key : {int('4'), int('2'), int('7'), 8}) box->SendMsg(nullptr, 0x100, key, 0, 0, 0);
    if (frame == 2) windowMgr.OnEnterKey();
  };
  int32_t number = -1;
  EXPECT_EQ(windowMgr.InputNumberMsg(&number), ID_OK);
  EXPECT_EQ(number, 42);
}

TEST(AddFriendPacket, NameFieldOfShortAndLongNames) {
  uint8_t packet[kAddFriendPacketSize];
  std::memset(packet, 0xCC, sizeof packet);  // stale bytes must not survive
  MakeAddFriendPacket("Alice", packet);
  uint8_t expected[kAddFriendPacketSize] = {0x02, 0x02, 'A', 'l', 'i', 'c', 'e'};
  EXPECT_EQ(0, std::memcmp(packet, expected, sizeof packet));

  const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 bytes
  MakeAddFriendPacket(longName, packet);
  EXPECT_EQ(packet[0], 0x02);
  EXPECT_EQ(packet[1], 0x02);
  EXPECT_EQ(0, std::memcmp(packet + 2, longName, 24));
  EXPECT_EQ(packet[25], 'X');  // the 24th byte: no terminating zero
}

TEST(AddFriendPacket, SendPacket0202ReachesTheServerWhole) {
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  windowMgr.SendPacket0202("Alice");
  ASSERT_TRUE(server.WaitForBytes(kAddFriendPacketSize));
  const qftest::Bytes sent = server.Received();
  ASSERT_EQ(sent.size(), kAddFriendPacketSize);
  EXPECT_EQ(sent[0], 0x02);
  EXPECT_EQ(sent[1], 0x02);
  EXPECT_EQ(std::string(sent.begin() + 2, sent.begin() + 7), "Alice");
  EXPECT_TRUE(std::all_of(sent.begin() + 7, sent.end(), [](uint8_t b) { return b == 0; }));
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
}

// A chat window with a whisper-name list and its two edit boxes.
class FakeChatWnd : public uitest::RecordingWnd,
                    public UIWhisperNameList,
                    public UIChatInputBoxes {
 public:
  using RecordingWnd::RecordingWnd;
  std::vector<std::string>& WhisperNames() override { return names; }
  int& WhisperSelection() override { return selection; }
  UIWindow* WhisperNameCombo() override { return this; }
  UIWindow* ChatLineBox() override { return line; }
  UIWindow* WhisperNameBox() override { return whisper; }
  std::string GetBoxText(UIWindow* box) override { return texts[box] + "+composed"; }
  void SetBoxText(UIWindow* box, const std::string& text) override { texts[box] = text; }
  std::vector<std::string> names;
  int selection = 0;
  UIWindow* line = nullptr;
  UIWindow* whisper = nullptr;
  std::map<UIWindow*, std::string> texts;
};

TEST_F(ManagerTest, TheChatInputBoxesAreFocusedAndReset) {
  auto* chat = new FakeChatWnd("chat", &log);
  chat->Create(300, 100);
  windowMgr.AddWindow(chat);
  windowMgr.RememberWindow(WID_CHATWND, chat);
  chat->line = new uitest::RecordingWnd("line", &log, false, true);
  chat->whisper = new uitest::RecordingWnd("whisper", &log, false, true);
  auto* other = new uitest::RecordingWnd("other", &log, false, true);
  for (UIWindow* w : {chat->line, chat->whisper, static_cast<UIWindow*>(other)}) {
    w->Create(50, 16);
    chat->AddChild(w);
  }
  chat->texts = {{chat->line, "typed"}, {chat->whisper, "ann"}};
  windowMgr.SetFocus(other);
  EXPECT_FALSE(windowMgr.IsChatInputFocused());
  windowMgr.ResetChatInput();
  EXPECT_EQ(chat->texts[chat->line], "typed");
  windowMgr.SetFocus(chat->line);
  EXPECT_TRUE(windowMgr.IsChatInputFocused());
  windowMgr.ResetChatInput();
  EXPECT_EQ(chat->texts[chat->line], "");
  windowMgr.SetFocus(chat->whisper);
  windowMgr.ResetChatInput();  // the box takes over its composition
  EXPECT_EQ(chat->texts[chat->whisper], "ann+composed");
}

TEST_F(ManagerTest, WhisperNamesAreSelectedAndListedOnce) {
  windowMgr.AddWhisperName("nobody");  // no chat window: nothing happens
  windowMgr.AddWhisperNameToList("nobody");
  auto* chat = new FakeChatWnd("chat", &log);
  chat->Create(100, 50);
  windowMgr.AddWindow(chat);
  windowMgr.RememberWindow(WID_CHATWND, chat);

  chat->names = {"ann", "bob"};
  windowMgr.AddWhisperName("bob");
  EXPECT_EQ(chat->names.size(), 2u);
  EXPECT_EQ(chat->selection, 1);
  EXPECT_EQ(log.back(), "chat:Msg39,1");
  windowMgr.AddWhisperName("cid");
  EXPECT_EQ(chat->names, (std::vector<std::string>{"ann", "bob", "cid"}));
  EXPECT_EQ(log.back(), "chat:Msg39,2");

  log.clear();
  chat->selection = 3;  // at the end of the list
  windowMgr.AddWhisperNameToList("dan");
  windowMgr.AddWhisperNameToList("dan");
  EXPECT_EQ(chat->names.size(), 4u);
  EXPECT_EQ(chat->selection, 4);
  chat->selection = 1;
  windowMgr.AddWhisperNameToList("eve");
  EXPECT_EQ(chat->selection, 1);
  EXPECT_TRUE(log.empty());
}

}  // namespace
