// The modal boxes: answers by key, button, time-out, Escape and quit, the refusal of a second box,
// the frames that keep running while a box waits, the whisper-name list and the add-friend packet.
#include "ui/ui_message_box.h"

#include <cstring>
#include <functional>

#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "net/server_connection.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_hot_keys.h"
#include "ui/whisper_name_list.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;

// A mode whose frame runs the window manager's input and processing, then the test's script for
// that frame; the clock moves 100 ms per frame.
class ScriptedMode : public Mode {
 public:
  // The counter goes up first, so the script sees 1 in the first frame. The clock moves before the
  // windows are processed, so a box of 3000 ms has 2900 ms left when the script of frame 1 runs.
  // The script comes last and sees the box after that frame's input and countdown.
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

// An opened box holds up the call that opened it until there is an answer, and meanwhile runs
// frames of the current mode in g_modeMgr. The fixture puts its scripted mode there, so a test
// must set mode.script before it calls ErrorMsg, WaitMsg or InputNumberMsg; once the box is open,
// the script is the only place where the test can act.
class MessageBoxTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    mode.clock = &clock;
    g_modeMgr.m_curMode = &mode;
  }
  void TearDown() override {
    // The mode is a member of the fixture and the quit flag is a global. Without these resets the
    // manager would keep a pointer to a destroyed mode, and a quit request would carry over into
    // the next test.
    g_modeMgr.m_curMode = nullptr;
    g_quitRequested = 0;
    ManagerTest::TearDown();
  }
  // Gives null when no box is open or the open one has another type. The time-out test uses the
  // result unchecked in every frame, which works because the box is still the modal window when
  // the script of its last frame runs.
  UIOkCancelBox* OpenBox() { return dynamic_cast<UIOkCancelBox*>(windowMgr.GetModalWindow()); }
  ScriptedMode mode;
};

// The player's inputs, one per frame from the third frame on.
enum class BoxInput { kEnter, kOk, kCancel, kEscape, kAltX, kNothing, kQuit };

// The table is indexed by the enum's value, so its order must follow BoxInput: kEscape is 3 and
// gives "Escape". A new input needs its name at the same position.
const char* BoxInputName(BoxInput input) {
  static const char* const names[] = {"Enter", "OK", "Cancel", "Escape", "Alt+X", "nothing",
                                      "quit"};
  return names[int(input)];
}

// Which box a case opens: ErrorMsg of a kind, WaitMsg or InputNumberMsg.
enum class BoxRun { kError, kWait, kDelete };

TEST_F(MessageBoxTest, AnswersByBoxAndInput) {
  // Every box is timed (3 s, except the delete box) so that an input that hits nothing ends
  // with the time-out's 121 instead of waiting for ever.
  struct Case {
    BoxRun run;
    // Used by the ErrorMsg rows alone. Kind 0 has just an OK button, kind 1 has none and kind 2
    // has OK and Cancel. For kind 2 enterFirst picks what Enter answers: 1 gives ID_YES, 0 gives
    // ID_NO.
    int kind, enterFirst;
    BoxInput input;
    int expected;
  } cases[] = {
      {BoxRun::kError, 0, 1, BoxInput::kEnter, ID_OK},
      {BoxRun::kError, 0, 1, BoxInput::kOk, ID_OK},
      {BoxRun::kError, 0, 1, BoxInput::kCancel, ID_YES},  // no Cancel button: time-out
      {BoxRun::kError, 0, 1, BoxInput::kEscape, -1},
      {BoxRun::kError, 0, 1, BoxInput::kAltX, -1},
      {BoxRun::kError, 0, 1, BoxInput::kNothing, ID_YES},
      {BoxRun::kError, 0, 1, BoxInput::kQuit, ID_OK},
      {BoxRun::kError, 2, 1, BoxInput::kEnter, ID_YES},
      {BoxRun::kError, 2, 0, BoxInput::kEnter, ID_NO},
      {BoxRun::kError, 2, 0, BoxInput::kOk, ID_YES},
      {BoxRun::kError, 2, 1, BoxInput::kCancel, ID_NO},
      {BoxRun::kError, 2, 1, BoxInput::kEscape, -1},
      {BoxRun::kError, 2, 1, BoxInput::kAltX, -1},
      {BoxRun::kError, 2, 1, BoxInput::kNothing, ID_YES},
      {BoxRun::kError, 2, 1, BoxInput::kQuit, ID_OK},
      {BoxRun::kError, 1, 1, BoxInput::kEnter, ID_CANCEL},
      {BoxRun::kError, 1, 1, BoxInput::kOk, ID_YES},  // no button at all
      {BoxRun::kError, 1, 1, BoxInput::kEscape, -1},
      {BoxRun::kError, 1, 1, BoxInput::kNothing, ID_YES},
      {BoxRun::kWait, 0, 0, BoxInput::kEnter, ID_CANCEL},
      {BoxRun::kWait, 0, 0, BoxInput::kCancel, ID_CANCEL},
      {BoxRun::kWait, 0, 0, BoxInput::kOk, ID_YES},  // no OK button
      {BoxRun::kWait, 0, 0, BoxInput::kEscape, -1},
      {BoxRun::kWait, 0, 0, BoxInput::kAltX, -1},
      {BoxRun::kWait, 0, 0, BoxInput::kNothing, ID_YES},
      {BoxRun::kWait, 0, 0, BoxInput::kQuit, -1},
      {BoxRun::kDelete, 0, 0, BoxInput::kEnter, ID_OK},
      {BoxRun::kDelete, 0, 0, BoxInput::kEscape, -1},
      {BoxRun::kDelete, 0, 0, BoxInput::kAltX, -1},
      {BoxRun::kDelete, 0, 0, BoxInput::kQuit, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "run " << int(c.run) << " kind " << c.kind << " enterFirst "
                                    << c.enterFirst << " input " << BoxInputName(c.input));
    // The inputs are tied to frame 3, so the count has to start again for each box; otherwise the
    // second row would never reach its input and would run into the time-out.
    mode.frames = 0;
    g_quitRequested = 0;
    // The box sits at (185, 180); OK at (189, 96) and Cancel at (234, 96) inside it (the delete
    // box of 280 x 48 has its OK at (225, 20)).
    const int buttonX = c.run == BoxRun::kDelete ? 225 : c.input == BoxInput::kCancel ? 234 : 189;
    const int buttonY = c.run == BoxRun::kDelete ? 20 : 96;
    mode.script = [&](int frame) {
      switch (c.input) {
        case BoxInput::kEnter:
          if (frame == 3) windowMgr.ProcessHotKey(13, 1);
          break;
        case BoxInput::kOk:
        case BoxInput::kCancel:
          // A click takes two frames, press and then release at the same point. The extra 5 and 4
          // move the point from the button's corner to its inside: Cancel is hit at x = 185 + 234
          // + 5 = 424 and y = 180 + 96 + 4 = 280.
          if (frame == 3) Frame(185 + buttonX + 5, 180 + buttonY + 4, BTN_PRESSED);
          if (frame == 4) Frame(185 + buttonX + 5, 180 + buttonY + 4, BTN_RELEASED);
          break;
        case BoxInput::kEscape:
          if (frame == 3) windowMgr.ProcessHotKey(27, 1);
          break;
        case BoxInput::kAltX:
          if (frame == 3) windowMgr.ProcessHotKey('X', 10000);
          break;
        case BoxInput::kQuit:
          // A quit request ends the wait too, but the answer differs by box: ErrorMsg gives ID_OK,
          // while WaitMsg and InputNumberMsg give -1.
          if (frame == 3) g_quitRequested = 1;
          break;
        case BoxInput::kNothing:
          break;
      }
    };
    int answer = 0;
    // InputNumberMsg takes no time-out, so the delete rows need an input that ends the box; a
    // kNothing row there would hang the test.
    if (c.run == BoxRun::kError)
      answer = windowMgr.ErrorMsg("question", c.kind, c.enterFirst, 0, 3000);
    else if (c.run == BoxRun::kWait)
      answer = windowMgr.WaitMsg("wait %d", 3000);
    else
      answer = windowMgr.InputNumberMsg();
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(windowMgr.GetModalWindow(), nullptr);
    g_quitRequested = 0;
    // An answered box stays in the window list until a later frame removes it. Clearing the list
    // here keeps the boxes of earlier rows out of the next one.
    windowMgr.RemoveAllWindows();
  }
}

// In a timed box of kind 2 the OK button and the time-out both answer ID_YES. Here the time-out is
// 0, which sets no deadline, so ID_YES can come only from the button.
TEST_F(MessageBoxTest, ClickOnTheButtonsAnswers) {
  // The box sits at (185, 180) on 640 x 480; OK at (189, 96), Cancel at (234, 96) inside it.
  for (auto [x, expected] : {std::pair{185 + 189 + 5, ID_YES}, std::pair{185 + 234 + 5, ID_NO}}) {
    // The script captures x by reference and compares frame numbers, so both are set up afresh for
    // each of the two buttons.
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
    // Only changes are recorded, so some thirty frames shrink to four entries. In frame 1 there
    // are 2900 ms left and the text still says 3.
    if (shown.empty() || shown.back() != lines[0]) shown.push_back(lines[0]);
  };
  const uint32_t start = plat::TimeMs();
  EXPECT_EQ(windowMgr.ErrorMsg("left %d s", 0, 1, 0, 3000), ID_YES);
  EXPECT_EQ(shown, (std::vector<std::string>{"left 3 s", "left 2 s", "left 1 s", "left 0 s"}));
  const uint32_t waited = plat::TimeMs() - start;
  // The box outlives the moment when exactly 3000 ms have passed, which is how "left 0 s" gets
  // shown. In steps of 100 ms the end may come at 3100 or 3200 ms, but not at 3000.
  EXPECT_GT(waited, 3000u);
  EXPECT_LE(waited, 3200u);
}

TEST_F(MessageBoxTest, CountdownGaugeRunsFromZeroToAHundred) {
  std::vector<std::string> shown;
  std::vector<float> gauge;
  // WaitMsg opens a UIMessageBox, the type that has the gauge, so OpenBox() with its cast to
  // UIOkCancelBox is not used here.
  mode.script = [&](int) {
    auto* box = dynamic_cast<UIMessageBox*>(windowMgr.GetModalWindow());
    if (shown.empty() || shown.back() != box->Lines()[0]) shown.push_back(box->Lines()[0]);
    gauge.push_back(box->m_gauge->m_value);
  };
  EXPECT_EQ(windowMgr.WaitMsg("%d", 3000), ID_YES);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  ASSERT_FALSE(gauge.empty());
  // The gauge holds whole per cent: 100 * 100 / 3000 is 3.33 and shows as 3.
  EXPECT_EQ(gauge.front(), 3.0f);  // 100 ms of 3000
  // The box ends one frame after the gauge is full, so the last frame but one must already read
  // 100.
  EXPECT_EQ(gauge[gauge.size() - 2], 100.0f);
  EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
}

TEST_F(MessageBoxTest, ATimeOutAcrossTheClockWrapWaitsItsTime) {
  // The deadline is 0xFFFFFFFF - 1500 + 3000, which wraps to 1499 in 32 bits. A plain test of "now
  // >= deadline" would be true at once and end the box in its first frame; the 30 or 31 frames
  // expected below show that the full 3000 ms were waited.
  clock.Set(0xFFFFFFFFu - 1500);  // the deadline lies past the wrap
  EXPECT_EQ(windowMgr.ErrorMsg("soon %d", 0, 1, 0, 3000), ID_YES);
  EXPECT_GE(mode.frames, 30);
  EXPECT_LE(mode.frames, 31);
}

// The text may hold anything, so it is not passed on as a printf format. The first "%d" is
// replaced by the seconds, while a second "%d", "%s", "%n" and "%%" stay as they are, and a text
// without "%d" comes back unchanged.
TEST_F(MessageBoxTest, TheCountdownTextIsNoFormat) {
  struct Case {
    const char* format;
    int seconds;
    const char* shown;
  } cases[] = {
      {"%s%n %d", 5, "%s%n 5"},
      {"%d and %d", 7, "7 and %d"},
      {"100%% %x", 1, "100%% %x"},
      {"no number", 3, "no number"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatCountdownText(c.format, c.seconds), c.shown) << c.format;
  // Cut at 511 bytes, never inside a double-byte character (CP949 lead bytes 0x81-0xFE).
  g_codePage = 949;
  // 0xB0 is a lead byte, so the 600 bytes are 300 pairs. The limit of 511 would split pair 256, so
  // the cut falls back to 255 pairs, or 510 bytes. The single-byte text below uses the full 511.
  const std::string wide(600, '\xB0');
  const std::string cut = FormatCountdownText(wide, 0);
  EXPECT_EQ(cut.size(), 510u);
  EXPECT_EQ(FormatCountdownText(std::string(600, 'a'), 0).size(), 511u);
  // A "%s" in the text shown by a running box stays as it is.
  mode.script = [&](int frame) {
    if (frame == 1) {
      EXPECT_EQ(OpenBox()->Lines()[0], "%s%n 2");
      windowMgr.OnEnterKey();
    }
  };
  windowMgr.ErrorMsg("%s%n %d", 0, 1, 0, 2000);
}

// Enter cancels a wait box, as it has no OK button. The frame count is not reset between the two
// calls: the first ends at frame 4, and the second adds at least 20 frames of 100 ms for its 2000
// ms.
TEST_F(MessageBoxTest, WaitMsgCancelsOrTimesOut) {
  mode.script = [&](int frame) {
    if (frame == 4) windowMgr.OnEnterKey();
  };
  EXPECT_EQ(windowMgr.WaitMsg("wait %d", 10000), ID_CANCEL);
  mode.script = nullptr;
  EXPECT_EQ(windowMgr.WaitMsg("wait %d", 2000), ID_YES);
  EXPECT_GE(mode.frames, 4 + 20);
}

// The inner calls are made from a frame that the outer ErrorMsg is running. They must return at
// once with ID_CANCEL and leave the first box open; a caller cannot tell this refusal from a
// Cancel by the player.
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
      // With the fourth argument set to 1, ErrorMsg puts the new text into the box that is already
      // open. It returns without waiting, so the next line can read the text.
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
  // Removal is put off to a normal frame. Had one of the refused calls added a window, the count
  // above would have been higher than one box.
  Frame(0, 0);
  EXPECT_EQ(windowMgr.GetWindows().size(), windowsBefore);
}

TEST_F(MessageBoxTest, NothingIsDeletedWhileTheBoxWaits) {
  UIWindow* item = windowMgr.MakeWindow(WID_ITEMWND);
  ASSERT_NE(item, nullptr);
  // Starts as true, so the test also fails if the script never runs and nothing tries the
  // deletion.
  bool deleted = true;
  mode.script = [&](int frame) {
    if (frame == 1) deleted = windowMgr.DeleteWindow(WID_ITEMWND);
    if (frame == 3) windowMgr.OnEnterKey();
  };
  windowMgr.ErrorMsg("busy", 0, 1, 0, 0);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMWND), item);
}

// Opening a box without an edit field takes the focus away and leaves none, so typed keys no
// longer reach the old edit. After the answer the manager gives the focus back to an edit. The log
// is cleared just before, so its first and last entries come from the box's opening and closing.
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

// A mode that pre-fills the delete box and records what the box hands over.
class DeleteTextMode : public ScriptedMode {
 public:
  // The two messages use a1 differently. For the get message it is the address of a pointer that
  // the mode fills in, so the text behind prefill must outlive the call. For the set message it is
  // the text itself, which is copied at once because the box wipes its own copy afterwards.
  int SendMsg(int32_t message, intptr_t a1, intptr_t, intptr_t) override {
    if (message == MM_BOX_GET_DELETE_TEXT && a1) *reinterpret_cast<const char**>(a1) = prefill;
    if (message == MM_BOX_SET_DELETE_TEXT) {
      received.push_back(reinterpret_cast<const char*>(a1));
      answerWhenReceived = windowMgr.m_modalResult;
    }
    return 0;
  }
  const char* prefill = "";
  std::vector<std::string> received;
  // No real answer has this value, so -99 means that no text was handed over.
  int answerWhenReceived = -99;
};

TEST_F(MessageBoxTest, DeleteBoxHandsTheTextOverBeforeTheAnswer) {
  DeleteTextMode deleteMode;
  deleteMode.clock = &clock;
  deleteMode.prefill = "old@example.com";
  g_modeMgr.m_curMode = &deleteMode;
  // Kept outside the script so that the edit can be read after the answer. The pointer still holds
  // then, because the answered box stays in the window list until a later frame.
  UIDeleteCharInputBox* box = nullptr;
  deleteMode.script = [&](int frame) {
    box = dynamic_cast<UIDeleteCharInputBox*>(windowMgr.GetModalWindow());
    ASSERT_NE(box, nullptr);
    if (frame == 1) {
      // Unlike a plain message box, the delete box gives the focus to its own edit as soon as it
      // opens.
      EXPECT_EQ(windowMgr.GetFocus(), box->m_edit);
      EXPECT_EQ(box->m_edit->m_maskChar, '*');
      EXPECT_EQ(box->m_edit->m_limit, 49);
      EXPECT_STREQ(box->m_edit->GetText(), "old@example.com");
      box->m_edit->SetText("me@example.com");
    }
    if (frame == 2) windowMgr.OnEnterKey();
  };
  EXPECT_EQ(windowMgr.InputNumberMsg(), ID_OK);
  EXPECT_EQ(deleteMode.received, std::vector<std::string>{"me@example.com"});
  // A result of 0 means no answer yet. The mode therefore has the text before InputNumberMsg
  // returns, and a caller that gets ID_OK can rely on it.
  EXPECT_EQ(deleteMode.answerWhenReceived, 0);  // handed over before the run saw 118
  EXPECT_STREQ(box->m_edit->GetText(), "");     // the box's copy is wiped

  // Escape hands nothing over.
  deleteMode.received.clear();
  deleteMode.frames = 0;
  deleteMode.script = [&](int frame) {
    if (frame == 2) windowMgr.ProcessHotKey(27, 1);
  };
  EXPECT_EQ(windowMgr.InputNumberMsg(), -1);
  EXPECT_TRUE(deleteMode.received.empty());
  // deleteMode is local to this test, so the manager must not keep its address past the end of the
  // function.
  g_modeMgr.m_curMode = &mode;
}

TEST(AddFriendPacket, NameFieldOfShortAndLongNames) {
  uint8_t packet[kAddFriendPacketSize];
  std::memset(packet, 0xCC, sizeof packet);  // stale bytes must not survive
  MakeAddFriendPacket("Alice", packet);
  // The bytes not listed are zero, so the comparison also proves that the rest of the name field
  // is filled with zeros.
  uint8_t expected[kAddFriendPacketSize] = {0x02, 0x02, 'A', 'l', 'i', 'c', 'e'};
  EXPECT_EQ(0, std::memcmp(packet, expected, sizeof packet));

  const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 bytes
  MakeAddFriendPacket(longName, packet);
  EXPECT_EQ(packet[0], 0x02);
  EXPECT_EQ(packet[1], 0x02);
  // The name starts at byte 2 and is cut to 24 bytes: 'A' lands in byte 2 and 'X', the 24th
  // letter, in byte 25. A reader must go by the field's length, since a long name leaves no zero
  // at its end.
  EXPECT_EQ(0, std::memcmp(packet + 2, longName, 24));
  EXPECT_EQ(packet[25], 'X');  // the 24th byte: no terminating zero
}

TEST(AddFriendPacket, SendPacket0202ReachesTheServerWhole) {
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  windowMgr.SendPacket0202("Alice");
  // TCP may deliver the packet in pieces, so the test waits for the full size before it looks at
  // the bytes.
  ASSERT_TRUE(server.WaitForBytes(kAddFriendPacketSize));
  const qftest::Bytes sent = server.Received();
  ASSERT_EQ(sent.size(), kAddFriendPacketSize);
  EXPECT_EQ(sent[0], 0x02);
  EXPECT_EQ(sent[1], 0x02);
  EXPECT_EQ(std::string(sent.begin() + 2, sent.begin() + 7), "Alice");
  EXPECT_TRUE(std::all_of(sent.begin() + 7, sent.end(), [](uint8_t b) { return b == 0; }));
  GetServerConnection()->Close();
  // The connection is shared by the whole program; bytes left in its buffers could turn up in a
  // later test.
  GetServerConnection()->ResetBuffers();
}

// A chat window with a whisper-name list and its two edit boxes.
class FakeChatWnd : public uitest::RecordingWnd,
                    public UIWhisperNameList,
                    public UIChatInputBoxes {
 public:
  using RecordingWnd::RecordingWnd;
  // The names and the selection are handed out by reference, so the manager changes this window's
  // own members and the tests can read the outcome from them.
  std::vector<std::string>& WhisperNames() override { return names; }
  int& WhisperSelection() override { return selection; }
  // Returning the window itself lets messages meant for the combo box appear in the log under
  // "chat".
  UIWindow* WhisperNameCombo() override { return this; }
  UIWindow* ChatLineBox() override { return line; }
  UIWindow* WhisperNameBox() override { return whisper; }
  // The suffix stands for text still being composed. It shows up in a box only if the manager read
  // the text here and wrote it back through SetBoxText.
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
  // The manager finds the chat window by this id, so adding it to the window list alone is not
  // enough.
  windowMgr.RememberWindow(WID_CHATWND, chat);
  chat->line = new uitest::RecordingWnd("line", &log, false, true);
  chat->whisper = new uitest::RecordingWnd("whisper", &log, false, true);
  auto* other = new uitest::RecordingWnd("other", &log, false, true);
  // The cast gives the three list elements one type; without it the braces would mix UIWindow* and
  // RecordingWnd* and not compile.
  for (UIWindow* w : {chat->line, chat->whisper, static_cast<UIWindow*>(other)}) {
    w->Create(50, 16);
    chat->AddChild(w);
  }
  chat->texts = {{chat->line, "typed"}, {chat->whisper, "ann"}};
  windowMgr.SetFocus(other);
  EXPECT_FALSE(windowMgr.IsChatInputFocused());
  // The focus is in an edit that is neither of the chat's two boxes, so nothing may be cleared.
  windowMgr.ResetChatInput();
  EXPECT_EQ(chat->texts[chat->line], "typed");
  windowMgr.SetFocus(chat->line);
  EXPECT_TRUE(windowMgr.IsChatInputFocused());
  // What the reset does depends on the focused box: the chat line is emptied, while the name box
  // keeps its text.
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
  // A known name is not added twice. It is selected at its index, here 1, and the combo box is
  // told that index; a new name goes to the end first, so "cid" is reported as 2.
  windowMgr.AddWhisperName("bob");
  EXPECT_EQ(chat->names.size(), 2u);
  EXPECT_EQ(chat->selection, 1);
  EXPECT_EQ(log.back(), "chat:Msg39,1");
  windowMgr.AddWhisperName("cid");
  EXPECT_EQ(chat->names, (std::vector<std::string>{"ann", "bob", "cid"}));
  EXPECT_EQ(log.back(), "chat:Msg39,2");

  log.clear();
  // The list holds three names, so 3 is one past the last index. A selection at that place moves
  // along with the end, from 3 to 4, and the repeated "dan" changes nothing. A selection inside
  // the list, such as 1, stays on its name. This way of adding sends the combo box no message.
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
