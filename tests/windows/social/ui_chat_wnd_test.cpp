// The chat window: lines sorted by kind and option into the logs and the secondary windows, the
// sender names, the size steps and heights, the typed line, the saved layout, the drop-down
// choices, detaching, and the saved log files.
#include "windows/social/ui_chat_wnd.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "ui/ui_frame_wnd.h"

namespace {

using qftest::SocialWindowTest;

using qftest::Text;

// Stands in for a secondary chat window: keeps the lines it is given.
class LineSink : public UIFrameWnd {
 public:
  // Records UM_CHAT_LINE and then hands every message on to the base, so the sink still behaves as
  // a frame window. The text behind a1 is copied, so the sender's pointer need not live on. A null
  // a3 is stored as an empty name, which keeps names and lines the same length.
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if (message == UM_CHAT_LINE) {
      lines.emplace_back(reinterpret_cast<const char*>(a1));
      names.emplace_back(a3 ? reinterpret_cast<const char*>(a3) : "");
    }
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  std::vector<std::string> lines, names;
};

class ChatWndTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    // Both factories are replaced before the chat window is made: no test makes the secondary
    // windows itself, yet Sub() expects a LineSink under each id as soon as SetUp ends.
    SetWindowFactory(WID_SUBCHATWND_ST, [](int32_t) -> UIWindow* { return new LineSink; });
    SetWindowFactory(WID_SUBCHATWND_BT, [](int32_t) -> UIWindow* { return new LineSink; });
    chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
    ASSERT_NE(chat, nullptr);
  }
  // Gives null when the window is absent or is not a LineSink; the tests use the result unchecked,
  // so they rely on the factories set in SetUp.
  LineSink* Sub(int id) { return dynamic_cast<LineSink*>(windowMgr.WindowOf(id)); }
  // Replaces the whole input text and sends the message for Enter straight to the chat window, so
  // neither key handling nor the keyboard focus plays a part.
  void Type(const char* line) {
    chat->m_inputEdit->SetText(line);
    chat->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  }
  UIChatWnd* chat = nullptr;
};

TEST_F(ChatWndTest, LinesGoToTheLogsByKindAndOption) {
  // optionOff is the index in m_chatOptions to switch off, with -1 leaving all on. normal and
  // battle are the rows expected in each log, and the same numbers are expected in the matching
  // secondary window. Kind 8 shows the difference between the messages: with option 7 off,
  // UM_CHAT_LINE reaches nothing, while UM_CHAT_LINE_BATTLE still adds one battle line.
  struct Case {
    int message, kind, optionOff;
    size_t normal, battle;
  } cases[] = {
      {UM_CHAT_LINE, 0, -1, 1, 0},        {UM_CHAT_LINE, 1, -1, 1, 1},
      {UM_CHAT_LINE, 2, 1, 1, 0},         {UM_CHAT_LINE, 8, -1, 0, 1},
      {UM_CHAT_LINE, 8, 7, 0, 0},         {UM_CHAT_LINE, 9, 8, 0, 0},
      {UM_CHAT_LINE, 13, -1, 1, 1},       {UM_CHAT_LINE, 13, 12, 1, 0},
      {UM_CHAT_LINE, 14, -1, 1, 0},       {UM_CHAT_LINE, -3, -1, 1, 0},
      {UM_CHAT_LINE_BATTLE, 0, -1, 0, 1}, {UM_CHAT_LINE_BATTLE, 8, 7, 0, 1},
  };
  for (const Case& c : cases) {
    // Each case starts with all options on and with empty logs and sinks, so the counts below
    // belong to this one message.
    windowMgr.m_chatOptions.fill(1);
    if (c.optionOff >= 0) windowMgr.m_chatOptions[size_t(c.optionOff)] = 0;
    chat->NormalLog()->ClearItems();
    chat->BattleLog()->ClearItems();
    Sub(WID_SUBCHATWND_ST)->lines.clear();
    Sub(WID_SUBCHATWND_BT)->lines.clear();
    chat->SendMsg(nullptr, c.message, Text("a line"), 0xFFFFFF, c.kind, 0);
    const std::string label =
        "msg " + std::to_string(c.message) + " kind " + std::to_string(c.kind);
    EXPECT_EQ(chat->NormalLog()->m_items.size(), c.normal) << label;
    EXPECT_EQ(chat->BattleLog()->m_items.size(), c.battle) << label;
    EXPECT_EQ(Sub(WID_SUBCHATWND_ST)->lines.size(), c.normal) << label;
    EXPECT_EQ(Sub(WID_SUBCHATWND_BT)->lines.size(), c.battle) << label;
  }
}

TEST_F(ChatWndTest, ALongLineIsCutInTheLogsButCopiedWhole) {
  // Kind 1 reaches both logs, so one message checks the cutting in both. The 200 characters become
  // three rows in each log, while each sink gets a single uncut line.
  const std::string line(200, 'x');
  chat->SendMsg(nullptr, UM_CHAT_LINE, Text(line.c_str()), 0x00FF00, 1, 0);
  EXPECT_EQ(chat->NormalLog()->m_items.size(), 3u);
  EXPECT_EQ(chat->BattleLog()->m_items.size(), 3u);
  ASSERT_EQ(Sub(WID_SUBCHATWND_ST)->lines.size(), 1u);
  EXPECT_EQ(Sub(WID_SUBCHATWND_ST)->lines[0], line);
  EXPECT_EQ(Sub(WID_SUBCHATWND_BT)->lines.size(), 1u);
  EXPECT_EQ(chat->NormalLog()->m_lineColors[0], 0x00FF00u);
}

TEST_F(ChatWndTest, SenderNames) {
  const std::string longName(30, 'n');
  const std::string longLine = longName + " : hi";
  // In kinds 1, 3 and 4 the name is what stands before " : " in the text, and it wins over a given
  // one: "Bob : hi" with "Ann" given yields "Bob". In kind 2 the text is not searched and the
  // given name is used. A name of 30 characters is shortened to 24, but under the two service
  // types set here the whole line is dropped instead.
  struct Case {
    int service;
    std::string text;
    int kind;
    const char* given;
    bool shown;
    std::string name;
  } cases[] = {
      {0, "Bob : hi", 1, nullptr, true, "Bob"},
      {0, "Bob : hi", 3, "Ann", true, "Bob"},
      {0, "Bob : hi", 2, nullptr, true, ""},
      {0, "Bob : hi", 2, "Ann", true, "Ann"},
      {0, " :starts with it", 1, nullptr, true, ""},
      {0, "Me : my own line", 1, nullptr, true, ""},
      {0, "x", 7, "Me", true, ""},
      {0, longLine, 4, nullptr, true, std::string(24, 'n')},
      {SERVICE_GERMANY, longLine, 1, nullptr, false, ""},
      {SERVICE_VIETNAM, "y", 2, longName.c_str(), false, ""},
      {SERVICE_GERMANY, "Bob : hi", 1, nullptr, true, "Bob"},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    chat->NormalLog()->ClearItems();
    chat->SendMsg(nullptr, UM_CHAT_LINE, Text(c.text.c_str()), 0xFFFFFF, c.kind, Text(c.given));
    // This has to stop the test on a mismatch, since the next check reads row 0. A dropped line
    // leaves the log empty, so its name is not looked at.
    ASSERT_EQ(chat->NormalLog()->m_items.size(), c.shown ? 1u : 0u) << c.text;
    if (c.shown) EXPECT_EQ(chat->NormalLog()->m_lineTexts[0], c.name) << c.text;
  }
}

TEST_F(ChatWndTest, DoubleClickedNameBecomesTheWhisperPartner) {
  // The name arrives as a command from the log. Bob takes entry 0 and Ann entry 1; the second Bob
  // adds no entry and moves the current index back to 0.
  chat->SendMsg(chat->NormalLog(), UM_COMMAND, ID_CHAT_NAME_LINE, Text("Bob"), 0, 0);
  chat->SendMsg(chat->NormalLog(), UM_COMMAND, ID_CHAT_NAME_LINE, Text("Ann"), 0, 0);
  chat->SendMsg(chat->NormalLog(), UM_COMMAND, ID_CHAT_NAME_LINE, Text("Bob"), 0, 0);
  EXPECT_EQ(chat->m_whisperNames, (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_EQ(chat->m_whisperIndex, 0);
  EXPECT_STREQ(chat->m_whisperNameEdit->GetText(), "Bob");
  // The drop-down's last (empty) row empties the box.
  chat->SendMsg(chat->m_barButtons[0], UM_COMMAND, ID_CHAT_WHISPER_LIST, 0, 0, 0);
  // Two names fill rows 0 and 1, so row 2 is the empty one. The index then stays at 2, one past
  // the end of m_whisperNames, so it must not be used to read the list unchecked.
  chat->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 2, 0, 0, 0);
  EXPECT_STREQ(chat->m_whisperNameEdit->GetText(), "");
  EXPECT_EQ(chat->m_whisperIndex, 2);
  // Removing names before and at the current entry.
  chat->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 1, 0, 0, 0);
  // Ann is current at index 1. Taking Bob out from before her moves her to index 0, and the index
  // has to follow or it would point past the end.
  chat->SendMsg(nullptr, UM_REMOVE_WHISPER_NAME, Text("Bob"), 0, 0, 0);
  EXPECT_EQ(chat->m_whisperIndex, 0);
  // Removing the current and last name leaves index 0 with an empty list, so 0 does not prove that
  // an entry exists.
  chat->SendMsg(nullptr, UM_REMOVE_WHISPER_NAME, Text("Ann"), 0, 0, 0);
  EXPECT_EQ(chat->m_whisperIndex, 0);
  EXPECT_TRUE(chat->m_whisperNames.empty());
  EXPECT_STREQ(chat->m_whisperNameEdit->GetText(), "Ann");  // only the list forgets the name
  // An empty list opens no drop-down and says so in red.
  chat->SendMsg(nullptr, UM_COMMAND, ID_CHAT_WHISPER_LIST, 0, 0, 0);
  // Also shows that the drop-down opened earlier in this test is gone after its choice was made.
  EXPECT_EQ(windowMgr.WindowOf(WID_TEXTLISTWND), nullptr);
  EXPECT_EQ(chat->NormalLog()->m_items.back(), GetMsgStr(192));
  // Colours here keep red in the low byte, so 0x0000FF is red and 0x00FF00 green.
  EXPECT_EQ(chat->NormalLog()->m_lineColors.back(), 0x0000FFu);
}

TEST_F(ChatWndTest, StepsHeightsAndTheFixedBottom) {
  // Steps are ignored while the window is detached, so it must be attached before any size is
  // tried.
  windowMgr.CHATWNDSTICKON = 1;
  chat->SetLines(0);
  // Taken once and compared after every change: the window grows and shrinks at its top edge, so
  // m_y must move by as much as m_h changes.
  const int bottom = chat->m_y + chat->m_h;
  EXPECT_EQ(chat->m_h, 24);
  // Growing goes from 0 to 1 and then by three. After 13 the next value would be 16, above the
  // limit of 15, so it wraps to 0. With 13 lines the height is 82 + 14 * 13 = 264; 0 lines is a
  // case of its own, the bare bar of 24.
  const int grow[] = {1, 4, 7, 10, 13, 0};
  for (int expected : grow) {
    chat->SendMsg(nullptr, UM_STEP_SIZE, 0, 0, 0, 0);
    EXPECT_EQ(chat->Lines(), expected);
    EXPECT_EQ(chat->m_h, expected == 0 ? 24 : 82 + 14 * expected);
    EXPECT_EQ(chat->m_y + chat->m_h, bottom);
  }
  // Shrinking from 0 wraps to 15, a size that growing by steps does not land on. The next step
  // goes to 13 and not 12, which brings the window back to the sizes of the other direction.
  const int shrink[] = {15, 13, 10, 7, 4, 1, 0};
  for (int expected : shrink) {
    chat->SendMsg(nullptr, UM_STEP_SIZE, 1, 0, 0, 0);
    EXPECT_EQ(chat->Lines(), expected);
    EXPECT_EQ(chat->m_y + chat->m_h, bottom);
  }
  // Values outside 0 to 15 wrap rather than stop at the limit: 16 gives the bare bar, and -1 gives
  // 15 lines, 82 + 14 * 15 = 292.
  struct {
    int step, height;
  } heights[] = {{0, 24}, {1, 96}, {15, 292}, {16, 24}, {-1, 292}};
  for (auto h : heights) {
    chat->SetLines(h.step);
    EXPECT_EQ(chat->m_h, h.height) << h.step;
    EXPECT_EQ(chat->m_y + chat->m_h, bottom);
  }
  // The grip's requested heights.
  struct {
    // The results fit (height - 58) / 14 rounded down and held between 0 and 15: 71 gives 13 / 14
    // = 0, 72 gives 14 / 14 = 1 and 100 gives 42 / 14 = 3. Unlike SetLines, a height that is too
    // large stops at 15 and does not wrap.
    int height, step;
  } grip[] = {{71, 0}, {72, 1}, {100, 3}, {2000, 15}};
  for (auto g : grip) {
    chat->SendMsg(nullptr, UM_RESIZE, UIPanel::kTop, 600, g.height, 0);
    EXPECT_EQ(chat->Lines(), g.step) << g.height;
  }
  // The active log fills the log area.
  chat->SetLines(4);
  // Four lines make the window 82 + 56 = 138 high and the log 94. From y 18 it ends at 112, two
  // rows above the input bar, which starts at 138 - 24 = 114.
  EXPECT_EQ(chat->NormalLog()->m_h, chat->m_h - 44);
  EXPECT_EQ(chat->NormalLog()->m_y, 18);
  // The log that is not active is parked left of the window rather than destroyed, so it can go on
  // collecting lines.
  EXPECT_LT(chat->BattleLog()->m_x, 0);
}

// The tab row's buttons and the top grip are not moved away when the log is hidden: at step 0
// the buttons lie under the input line and the grip over the bar's lowest rows, where a press
// reaches the grip and not the line.
TEST_F(ChatWndTest, AtStepZeroTheTabButtonsAndTheGripKeepTheirPlaces) {
  // Both ways to a height of 24 are tried: attached with the lines set to 0, and detached, where
  // SetStick(0) brings the lines to 0 by itself.
  for (int stick : {1, 0}) {
    SCOPED_TRACE(stick);
    chat->SetStick(stick);
    if (stick) chat->SetLines(0);
    ASSERT_EQ(chat->m_h, 24);
    // The button places follow from the tab width: two tabs take 2 * tw, and the buttons start 4
    // and 19 beyond that.
    const int tw = chat->m_tabWidth;
    EXPECT_EQ(chat->m_stickButton->m_x, 2 * tw + 4);
    EXPECT_EQ(chat->m_stickButton->m_y, 4);
    EXPECT_EQ(chat->m_battleOptionButton->m_x, 2 * tw + 19);
    EXPECT_EQ(chat->m_battleOptionButton->m_y, 4);
    EXPECT_EQ(chat->m_resizeGrip->m_x, 3);
    EXPECT_EQ(chat->m_resizeGrip->m_y, 16);
    // The grip starts at y 16 of the 24 rows. At y 18 it and the input line overlap and the grip
    // must win; at y 10, above the grip, the press reaches the line.
    EXPECT_EQ(chat->HitTest(chat->m_x + 300, chat->m_y + 18), chat->m_resizeGrip);
    EXPECT_EQ(chat->HitTest(chat->m_x + 300, chat->m_y + 10), chat->m_inputEdit);
  }
  // The attached state is kept by the window manager and not by this window, so it is put back for
  // whatever runs next.
  chat->SetStick(1);
}

// A new chat line redraws the log, which clears the see-through area again: the tab row's
// buttons and the white and grey edges of the log stay drawn.
TEST_F(ChatWndTest, ALogRedrawLeavesTheEdgesAndTheTabRowButtons) {
  windowMgr.CHATWNDSTICKON = 1;
  chat->SetLines(4);
  chat->InvalidateTree();
  // The full draw comes first so that everything is on the picture. The second DoDraw repaints
  // what the new line made out of date, and that partial pass is the one being checked.
  chat->DoDraw(true);
  chat->SendMsg(nullptr, UM_CHAT_LINE, Text("a new line"), 0xFFFFFF, 0, 0);
  chat->DoDraw(false);
  const int tw = chat->m_tabWidth, logBottom = chat->m_h - 24;
  // Each button's own picture is compared with the chat window's picture at the same spot. The
  // window's pixel is expected to be opaque there, so the button's top byte is filled in before
  // comparing.
  for (UIWindow* button : {static_cast<UIWindow*>(chat->m_stickButton),
                           static_cast<UIWindow*>(chat->m_battleOptionButton)})
    EXPECT_EQ(PixelAt(chat, button->m_x + 5, button->m_y + 5), PixelAt(button, 5, 5) | 0xFF000000u);
  // The edge checks mask off the top byte and compare the colour alone. The last check compares
  // the whole value, because the key colour must match exactly to count as see-through.
  EXPECT_EQ(PixelAt(chat, 3, 40) & 0xFFFFFF, 0xFFFFFFu) << "left edge";
  EXPECT_EQ(PixelAt(chat, 2 * tw + 40, 16) & 0xFFFFFF, 0xFFFFFFu) << "top edge";
  EXPECT_EQ(PixelAt(chat, chat->m_w - 4, logBottom - 5) & 0xFFFFFF, 0x8E8E8Eu) << "right edge";
  EXPECT_EQ(PixelAt(chat, 300, 40), uictl::kKeyColor) << "the log area shows the box through";
}

TEST_F(ChatWndTest, DetachedWindowTakesNoSteps) {
  // The seven lines are set before detaching so that the last part can show they come back:
  // detaching reports 0 lines, yet attaching again restores 7.
  chat->SetLines(7);
  chat->SetStick(0);
  EXPECT_EQ(windowMgr.CHATWNDSTICKON, 0);
  EXPECT_EQ(chat->Lines(), 0);
  // Each of these three messages can open or resize the log of an attached window. Here all three
  // must leave the count at 0.
  chat->SendMsg(nullptr, UM_STEP_SIZE, 0, 0, 0, 0);
  chat->SendMsg(nullptr, UM_RESIZE, UIPanel::kTop, 600, 200, 0);
  chat->SendMsg(nullptr, UM_SHOW_CHAT_LOG, 0, 0, 0, 0);
  EXPECT_EQ(chat->Lines(), 0);
  chat->SendMsg(nullptr, UM_COMMAND, ID_CHAT_STICK_ON, 0, 0, 0);
  EXPECT_EQ(windowMgr.CHATWNDSTICKON, 1);
  EXPECT_EQ(chat->Lines(), 7);
  EXPECT_EQ(chat->m_activeTab, 0);
}

TEST_F(ChatWndTest, TabsSwapTheLogs) {
  chat->SetLines(4);
  chat->SendMsg(nullptr, UM_CHAT_LINE_BATTLE, Text("battle"), 0xFF, 0, 0);
  // The x lies 10 pixels into the second tab and the y inside the tab row, so the press chooses
  // the battle tab.
  chat->OnLBtnDown(chat->m_tabWidth + 10, 5);
  EXPECT_EQ(chat->m_activeTab, 1);
  EXPECT_EQ(chat->BattleLog()->m_x, 5);
  EXPECT_LT(chat->NormalLog()->m_x, 0);
  // The tab colours differ in the top byte alone: 0x66 for the active tab and 0x99 for the other,
  // and they must trade places with the logs.
  EXPECT_EQ(chat->m_tabColor[1], 0x66000000u);
  EXPECT_EQ(chat->m_tabColor[0], 0x99000000u);
  chat->OnLBtnDown(5, 5);
  EXPECT_EQ(chat->m_activeTab, 0);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr) << "a tab click starts no drag";
}

TEST_F(ChatWndTest, TypedLinesBecomeModeMessages) {
  // Message 47 carries both chat and commands, and m.a tells them apart: 0 is chat, while a
  // commandId of -2 stands for any value but 0. Message 11 is the whisper. "/sit" goes out as 47
  // even with a partner set, so the command check comes before the partner. Under service 1 the
  // line holding the byte 0xE9 is refused, while "plain" passes.
  struct Case {
    int service;
    const char* partner;
    std::string line;
    int messageId;     // 0: nothing sent
    std::string text;  // the whisper partner
    int commandId;
    std::string chatText;
  } cases[] = {
      {0, "", "hello", 47, "", 0, "hello"}, {0, "Bob", "hello", 11, "Bob", 0, "hello"},
      {0, "Bob", "/sit", 47, "", -2, ""},   {0, "", "", 0, "", 0, ""},
      {1, "", "caf\xE9", 0, "", 0, ""},     {1, "Bob", "plain", 11, "Bob", 0, "plain"},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    // Both records are emptied, as the text of the previous case could otherwise pass for this
    // one's.
    mode.messages.clear();
    windowMgr.m_chatText.clear();
    chat->m_whisperNameEdit->SetText(c.partner);
    Type(c.line.c_str());
    // The input box is emptied in every case, also when the line is refused or was empty to begin
    // with.
    EXPECT_STREQ(chat->m_inputEdit->GetText(), "") << c.line;
    if (c.messageId == 0) {
      EXPECT_TRUE(mode.messages.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(mode.messages.size(), 1u) << c.line;
    const qftest::ModeMessage& m = mode.messages[0];
    EXPECT_EQ(m.id, c.messageId) << c.line;
    if (c.messageId == 11) EXPECT_EQ(m.text, c.text);
    if (c.messageId == 47 && c.commandId >= 0) EXPECT_EQ(m.a, c.commandId) << c.line;
    if (c.messageId == 47 && c.commandId == -2) EXPECT_NE(m.a, 0) << "a command, not chat";
    if (!c.chatText.empty()) EXPECT_EQ(m.chatText, c.chatText) << c.line;
  }
  // The refused line is told in red.
  EXPECT_EQ(chat->NormalLog()->m_lineColors.back(), 0x0000FFu);
}

// A window that took the keyboard (the number asked by an NPC) closes: the next Enter gives the
// chat line the keyboard again, so typing reaches it.
TEST_F(ChatWndTest, EnterAfterAnInputWindowClosedFocusesTheChatLine) {
  ASSERT_EQ(windowMgr.GetFocus(), chat->m_inputEdit);
  UIWindow* number = windowMgr.MakeWindow(WID_NUMBERINPUTWND);
  ASSERT_NE(number, nullptr);
  // The box becomes a child of the number window, so it goes away with it while it still holds the
  // keyboard focus.
  auto* box = new UIEditCtrl;
  box->Create(60, 16);
  number->AddChild(box);
  windowMgr.SetFocus(box);
  windowMgr.DeleteWindow(WID_NUMBERINPUTWND);
  // DeleteWindow alone is not enough: the focus is cleared once a frame has run. The pointer is
  // put at -50, -50, outside every window, so that the frame presses or hovers nothing.
  Frame(-50, -50);  // the input pass deletes the window
  ASSERT_EQ(windowMgr.GetFocus(), nullptr);
  windowMgr.OnEnterKey();
  EXPECT_EQ(windowMgr.GetFocus(), chat->m_inputEdit);
  EXPECT_TRUE(mode.messages.empty()) << "an empty line sends nothing";
}

TEST_F(ChatWndTest, SavedLayoutOutsideTheScreenMovesToTheBottomLeft) {
  struct Case {
    // x -1 starts left of the screen and x 41 is too far right; y 479 would leave a single row
    // above the screen's bottom at 480. One bad value resets the place as a whole: the y of 300 is
    // not kept when x is refused.
    int x, y;
    bool valid;
  } cases[] = {{10, 300, true}, {-1, 300, false}, {41, 300, false}, {0, 479, false}};
  for (const Case& c : cases) {
    windowMgr.M_CHATWNDX = c.x;
    windowMgr.M_CHATWNDY = c.y;
    windowMgr.M_CHATWNDSTATUS = 1;
    // Making the window while it is already open applies the saved fields to the same object,
    // which is why chat can still be used below.
    windowMgr.MakeWindow(WID_CHATWND);
    const int expectX = c.valid ? c.x : 0;
    EXPECT_EQ(chat->m_x, expectX) << c.x << "," << c.y;
    // The saved status is the number of lines, and it is restored even when the saved place is
    // refused.
    EXPECT_EQ(chat->Lines(), 1);
    if (!c.valid) {
      EXPECT_EQ(chat->m_y + chat->m_h, 480);
      // The corrected x is also written back to the saved fields, so the bad value does not return
      // the next time.
      EXPECT_EQ(windowMgr.M_CHATWNDX, 0);
    }
  }
  // Storing writes the present state back: one line gives the height 82 + 14 = 96 and the status
  // 1.
  chat->StoreWndInfo();
  EXPECT_EQ(windowMgr.M_CHATWNDHEIGHT, 96);
  EXPECT_EQ(windowMgr.M_CHATWNDSTATUS, 1);
}

TEST_F(ChatWndTest, ChatTargetChoiceColoursTheLine) {
  chat->SendMsg(nullptr, UM_COMMAND, ID_CHAT_TARGET_LIST, 0, 0, 0);
  ASSERT_NE(windowMgr.WindowOf(WID_TEXTLISTWND), nullptr);
  // The selection message carries a row and nothing about its list, and the whisper list uses the
  // same message. m_dropDown is what tells the two apart, so it must be set when the list opens.
  EXPECT_EQ(chat->m_dropDown, 1);
  chat->SendMsg(windowMgr.WindowOf(WID_TEXTLISTWND), UM_COMBOBOX_SELECTED, 1, 0, 0, 0);
  EXPECT_EQ(g_session.m_chatTarget, 1);
  EXPECT_EQ(chat->m_inputEdit->m_bgR, 128);
  EXPECT_EQ(chat->m_inputEdit->m_bgB, 128);
}

TEST_F(ChatWndTest, SavesBothLogsToTheFirstFreeNames) {
  // With Chat.txt and Chat001.txt taken, the first free name is Chat002.txt. The content "old"
  // shows afterwards that a taken file is not overwritten.
  WriteFile("Chat/Chat.txt", "old");
  WriteFile("Chat/Chat001.txt", "old");
  // Kind 1 goes to both logs and kind 0 to the normal one alone, so the battle file must hold
  // "first" and nothing else.
  chat->SendMsg(nullptr, UM_CHAT_LINE, Text("first"), 0xFFFFFF, 1, 0);
  chat->SendMsg(nullptr, UM_CHAT_LINE, Text("second"), 0xFFFFFF, 0, 0);
  windowMgr.SendMsg(UIMGR_SAVE_CHAT, 0, 0, 0, 0);
  EXPECT_EQ(FileText("Chat/Chat002.txt"), "first\r\nsecond\r\n");
  EXPECT_EQ(FileText("Chat/Chat.txt"), "old");
  EXPECT_EQ(FileText("Chat_BM/Chat_BM.txt"), "first\r\n");
  const std::vector<std::string>& rows = chat->NormalLog()->m_items;
  ASSERT_GE(rows.size(), 2u);
  // The two reports are added in the order of saving, the normal log before the battle log, hence
  // the second last row and the last.
  EXPECT_NE(rows[rows.size() - 2].find("Chat002.txt is Saved."), std::string::npos);
  EXPECT_NE(rows.back().find("Chat_BM.txt is Saved."), std::string::npos);
  EXPECT_EQ(chat->NormalLog()->m_lineColors.back(), 0x00FF00u);
  // The two files are numbered apart: the normal log is at 003 while the battle log takes its
  // first number, which stands before the _BM ending.
  windowMgr.SendMsg(UIMGR_SAVE_CHAT, 0, 0, 0, 0);
  EXPECT_TRUE(FileExists("Chat/Chat003.txt"));
  EXPECT_TRUE(FileExists("Chat_BM/Chat001_BM.txt"));
}

TEST_F(ChatWndTest, AFolderThatCannotBeMadeSavesNothingAndShowsNothing) {
  chat->SendMsg(nullptr, UM_CHAT_LINE, Text("line"), 0xFFFFFF, 0, 0);
  const size_t before = chat->NormalLog()->m_items.size();
  // A plain file under the folder's name makes creating the folder fail. The normal log is saved
  // first, and this failure ends the whole save, so the battle folder is not made either.
  WriteFile("Chat", "a file where the folder should be");
  windowMgr.SendMsg(UIMGR_SAVE_CHAT, 0, 0, 0, 0);
  EXPECT_FALSE(FileExists("Chat_BM"));
  EXPECT_EQ(chat->NormalLog()->m_items.size(), before);
}

TEST_F(ChatWndTest, ALogThatCannotBeWrittenShowsNothingAndTheOtherIsStillSaved) {
  chat->SendMsg(nullptr, UM_CHAT_LINE, Text("line"), 0xFFFFFF, 0, 0);
  const size_t before = chat->NormalLog()->m_items.size();
  // Here the second folder is the blocked one. By then the normal log is already written, so its
  // file and its report must both be there.
  WriteFile("Chat_BM", "a file where the battle folder should be");
  windowMgr.SendMsg(UIMGR_SAVE_CHAT, 0, 0, 0, 0);
  EXPECT_EQ(FileText("Chat/Chat.txt"), "line\r\n");
  const std::vector<std::string>& rows = chat->NormalLog()->m_items;
  ASSERT_GT(rows.size(), before);
  // Only the saved log is told (a long line wraps over rows).
  std::string told;
  // Reading starts at the old row count, so the chat line sent above and anything older is left
  // out.
  for (size_t i = before; i < rows.size(); ++i) told += rows[i];
  EXPECT_EQ(told.find("_BM"), std::string::npos) << told;
  // The line holds the temporary folder's path, whose length varies: the wrap may fall anywhere
  // in it, so the rows are read joined.
  EXPECT_NE(told.find("Chat.txt"), std::string::npos) << told;
  EXPECT_NE(told.find("Saved."), std::string::npos) << told;
  EXPECT_EQ(chat->NormalLog()->m_lineColors.back(), 0x00FF00u);
}

// A skin without the input bar's picture leaves the bar clear (the world shows through); the
// battle bar's picture is its own.
TEST_F(ChatWndTest, AMissingBarPictureLeavesTheBarClear) {
  // Twelve rows above the bottom is the middle of the 24 high input bar.
  const int y = chat->m_h - 12;
  // Drawing once with the picture in place shows that the spot is normally covered; without this
  // the later check for the key colour would prove nothing.
  chat->OnDraw();
  EXPECT_NE(PixelAt(chat, 300, y), uictl::kKeyColor);
  RemovePicture("dialog_bg.bmp");
  chat->OnDraw();
  EXPECT_EQ(PixelAt(chat, 300, y), uictl::kKeyColor);
  // Battle mode picks a different picture, which was not removed, so the same spot is covered
  // again.
  g_session.m_isBattleMode = 1;
  chat->OnDraw();
  EXPECT_NE(PixelAt(chat, 300, y), uictl::kKeyColor);
  g_session.m_isBattleMode = 0;
}

}  // namespace
