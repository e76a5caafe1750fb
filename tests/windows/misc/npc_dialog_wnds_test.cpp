// The NPC talk and menu windows: pages, the button row and its Enter default, the wrapping of the
// NPC's lines, the shared click guard, the menu's entry numbers, hidden entries and item links,
// and both windows' saved places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "session/item_info.h"
#include "support/named_item_tables.h"
#include "ui/controls/ui_button.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_dialog_windows.h"
#include "windows/misc/ui_say_dialog_wnd.h"

namespace misctest {
namespace {

using Lines = std::vector<std::string>;
using Sent = std::vector<SentMsg>;

// Drives the NPC talk window and the menu by the window messages and keys they answer to, then
// compares the rows they show and the mode messages they send. A test makes the window through the
// manager, feeds it text or entries, and presses a button by Enter or UM_COMMAND. The click guard,
// the code page and the message table are shared state outside the windows, so they are set before
// each test and the guard again before each case that clicks. Windows are removed between cases,
// so that text, rows and buttons don't carry over.
class NpcDialogWndTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    // Loads the table a second time, after the base fixture's plain one, to give message 666 the
    // marker text that hides a menu entry containing it.
    qftest::LoadNumberedMsgTable(data, {{666, "-[empty]"}}, SERVICE_AMERICA);
    RegisterDialogWindows();
    // The guard's time stamp outlives a test; left over, it could swallow the first click of the
    // next one.
    ResetNpcDialogClickGuard();
    savedCodePage = g_codePage;
    // Code page 949 makes the pair B0 A1 one double-byte character, which the wrapping test relies
    // on.
    g_codePage = 949;
  }
  void TearDown() override {
    g_codePage = savedCodePage;
    MiscBoxTest::TearDown();
  }
  UISayDialogWnd* Talk() {
    return dynamic_cast<UISayDialogWnd*>(windowMgr.MakeWindow(WID_SAYDIALOGWND));
  }
  UIChooseWnd* Menu() { return dynamic_cast<UIChooseWnd*>(windowMgr.MakeWindow(WID_CHOOSEWND)); }
  // Sends the text as a pointer in the first argument and the NPC id in the second. The string may
  // be a temporary that dies with the calling statement, while Lines() is read later, so the
  // window has to keep its own copy.
  static void Say(UIWindow* w, const std::string& text, int npcId = 77, int width = 0) {
    w->SendMsg(nullptr, UM_SAY_TEXT, reinterpret_cast<intptr_t>(text.c_str()), npcId, width, 0);
  }
  static void Entry(UIWindow* w, const std::string& text) {
    w->SendMsg(nullptr, UM_ADD_ENTRY, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
  }

  // The names that the item links resolve to: ^nItemID^501 reads "Red Potion" and ^nItemID^1201
  // reads "Knife".
  qftest::NamedItemTables items{{{501, "Red Potion"}, {1201, "Knife"}}};
  int32_t savedCodePage = 0;
};

TEST_F(NpcDialogWndTest, PagesGrowUntilNextAndTheFirstTextAfterNextReplacesThem) {
  UISayDialogWnd* w = Talk();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_w, 280);
  EXPECT_EQ(w->m_h, 180);
  Say(w, "first");
  // The second text comes from another NPC id, and the answer to Next below must carry this latest
  // id, 78, not 77.
  Say(w, "second", 78);
  EXPECT_EQ(w->Lines(), (Lines{"first", "second"}));
  EXPECT_EQ(w->m_npcId, 78);
  w->SendMsg(nullptr, UM_SHOW_NEXT, 0, 0, 0, 0);
  // Enter presses the button shown. The row is empty afterwards, so the same page can't be
  // answered twice.
  windowMgr.OnEnterKey();
  EXPECT_EQ(mode.sent, (Sent{{MM_REQ_NEXT_DIALOG, 78, BUTTON_NEXT}}));
  EXPECT_EQ(w->Lines(), (Lines{"first", "second"}));  // until the server's next text
  EXPECT_TRUE(w->ButtonIds().empty());
  // Only the first text after Next clears the page; "fourth" is added below "third" again.
  Say(w, "third");
  Say(w, "fourth");
  EXPECT_EQ(w->Lines(), (Lines{"third", "fourth"}));
  // A null text changes only the NPC id.
  w->SendMsg(nullptr, UM_SAY_TEXT, 0, 90, 0, 0);
  EXPECT_EQ(w->Lines(), (Lines{"third", "fourth"}));
  EXPECT_EQ(w->m_npcId, 90);
}

TEST_F(NpcDialogWndTest, EnterFollowsTheButtonShownAndEscapeDoesNothing) {
  struct Case {
    std::vector<int> steps;  // window messages sent before Enter
    Sent sent;
  } cases[] = {
      {{}, {}},
      {{UM_SHOW_NEXT}, {{MM_REQ_NEXT_DIALOG, 77, BUTTON_NEXT}}},
      {{UM_SHOW_NEXT, UM_HIDE_NEXT}, {}},
      {{UM_SHOW_NEXT, UM_HIDE_NEXT, UM_SHOW_CLOSE}, {{MM_CLOSE_DIALOG, 77, BUTTON_CLOSE}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps.size() << " steps");
    mode.sent.clear();
    // The clock isn't advanced between cases, so without the reset the Next click of an earlier
    // case would block this one.
    ResetNpcDialogClickGuard();
    UISayDialogWnd* w = Talk();
    Say(w, "hello");
    for (int m : c.steps) w->SendMsg(nullptr, m, 0, 0, 0, 0);
    // Escape goes first, while the button is still shown, so anything it sent would be seen before
    // Enter adds its own message.
    w->SendMsg(nullptr, UM_DEFAULT2, 0, 0, 0, 0);  // Escape
    EXPECT_TRUE(mode.sent.empty());
    windowMgr.OnEnterKey();
    EXPECT_EQ(mode.sent, c.sent);
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(NpcDialogWndTest, TheRowFillsFromTheRightAndARemovedButtonLeavesTheWindow) {
  UISayDialogWnd* w = Talk();
  w->SendMsg(nullptr, UM_SHOW_NEXT, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_HIDE_NEXT, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_SHOW_CLOSE, 0, 0, 0, 0);
  // Hiding Next takes it out of the row, so Close gets the rightmost place: 4 pixels from the
  // right edge and 24 above the bottom, at y 156.
  ASSERT_EQ(w->m_buttons.size(), 1u);
  // Kept as a pointer because the test reads the button's place after its removal: the window
  // moves a removed button out of sight but does not free it.
  const UIBitmapButton* close = w->m_buttons[0];
  EXPECT_EQ(close->m_id, BUTTON_CLOSE);
  EXPECT_EQ(close->m_x, 280 - 4 - close->m_w);
  EXPECT_EQ(close->m_y, 180 - 24);
  // A second button stands left of the first, 4 pixels apart.
  w->SendMsg(nullptr, UM_ADD_BUTTON, 152, reinterpret_cast<intptr_t>("btn_agree"), 0, 0);
  // The list is in the order of adding, not of place: index 1 is the newer button, which stands
  // further left.
  const UIBitmapButton* agree = w->m_buttons[1];
  EXPECT_EQ(agree->m_x, close->m_x - 4 - agree->m_w);
  w->SendMsg(nullptr, UM_REMOVE_BUTTON, BUTTON_CLOSE, 0, 0, 0);
  EXPECT_EQ(w->ButtonIds(), (std::vector<int32_t>{152}));
  EXPECT_EQ(close->m_x, 280);                                    // out of the window
  EXPECT_EQ(agree->m_x, 280 - 4 - close->m_w - 4 - agree->m_w);  // the later one stays put
  w->SendMsg(nullptr, UM_REMOVE_BUTTON, 999, 0, 0, 0);           // not in the row: nothing
  EXPECT_EQ(w->ButtonIds(), (std::vector<int32_t>{152}));
  // Showing next again and again reuses the one button.
  const size_t children = w->m_children.size();
  for (int i = 0; i < 5; ++i) {
    w->SendMsg(nullptr, UM_SHOW_NEXT, 0, 0, 0, 0);
    w->SendMsg(nullptr, UM_HIDE_NEXT, 0, 0, 0, 0);
  }
  // Five more rounds may add one child at most. A new button for every UM_SHOW_NEXT would add
  // five, as a removed button stays among the children.
  EXPECT_LE(w->m_children.size(), children + 1);
}

TEST_F(NpcDialogWndTest, TheNpcLinesWrapByBytesWithBreaksCodesAndLinks) {
  // Exactly one full line: the limit is 35 bytes, so one more byte has to start a new line.
  const std::string x35(35, 'x');
  // 34 single bytes then a double-byte character: it would end past the limit.
  const std::string wide = std::string(34, 'a') + "\xB0\xA1" + "b";
  // In the case with spaces the text has 40 bytes. The limit falls inside the c's, so the cut goes
  // back to byte 10, just after the last space, which stays on the first line. The double-byte
  // case gives a line of 36 bytes, because the character starting at byte 35 is not split. The
  // colour code's 7 bytes are kept in the line but not counted, so that line holds 42.
  struct Case {
    const char* label;
    std::string text;
    Lines lines;
  } cases[] = {
      {"CRLF breaks once", "one\r\ntwo", {"one", "two"}},
      {"35 bytes without a space", x35 + "yz", {x35, "yz"}},
      {"a double-byte character at the limit stays whole",
       wide,
       {std::string(34, 'a') + "\xB0\xA1", "b"}},
      {"a colour code takes no room", "^FF0000" + x35 + "y", {"^FF0000" + x35, "y"}},
      {"cut after the last run of spaces",
       "aaaa bbbb " + std::string(30, 'c'),
       {"aaaa bbbb ", std::string(30, 'c')}},
      {"an item link gets a line of its own",
       "buy ^nItemID^501 here",
       {"buy ", "Red Potion", " here"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UISayDialogWnd* w = Talk();
    Say(w, c.text);
    EXPECT_EQ(w->Lines(), c.lines);
    windowMgr.RemoveAllWindows();
  }
}

// The wait is measured from the last accepted click. With gaps of 200 and 200 the click at 1200 is
// dropped, but the one at 1400 is 400 ms after the first and counts. Across the wrap, 0xFFFFFF00 +
// 0x150 gives 0x50, yet the unsigned difference is still 0x150, or 336 ms, and the click is
// accepted.
TEST_F(NpcDialogWndTest, TheClickGuardTakesOneClickPer300MsAcrossNextAndMenu) {
  struct Case {
    uint32_t start;
    std::vector<uint32_t> gaps;  // time before each click after the first
    int accepted;
  } cases[] = {
      {1000, {100}, 1},          {1000, {299}, 1}, {1000, {300}, 2},
      {1000, {200, 200}, 2},      // the dropped click does not restart the wait
      {0xFFFFFF00u, {0x150}, 2},  // across the tick count's wrap
      {0xFFFFFFF0u, {0x20}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.gaps.size());
    ResetNpcDialogClickGuard();
    clock.Set(c.start);
    // After a reset the first click is accepted at any start time, so each count begins at one.
    int accepted = AcceptNpcDialogClick() ? 1 : 0;
    for (uint32_t gap : c.gaps) {
      clock.Advance(gap);
      accepted += AcceptNpcDialogClick() ? 1 : 0;
    }
    EXPECT_EQ(accepted, c.accepted);
  }
  // Next and the menu's OK share the time stamp.
  ResetNpcDialogClickGuard();
  clock.Set(5000);
  UISayDialogWnd* talk = Talk();
  talk->SendMsg(nullptr, UM_SHOW_NEXT, 0, 0, 0, 0);
  talk->SendMsg(nullptr, UM_COMMAND, BUTTON_NEXT, 0, 0, 0);
  // The accepted click emptied the button row, so Next has to be shown again before the second
  // press can be tried.
  talk->SendMsg(nullptr, UM_SHOW_NEXT, 0, 0, 0, 0);
  clock.Advance(100);
  talk->SendMsg(nullptr, UM_COMMAND, BUTTON_NEXT, 0, 0, 0);
  UIChooseWnd* menu = Menu();
  Entry(menu, "Yes");
  // Selects row 0. OK without a selection sends nothing, which would hide whether the guard
  // dropped the click.
  menu->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  menu->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  // Only the Next click at 5000 got through; the Next and the OK at 5100 came 100 ms later and
  // were dropped.
  EXPECT_EQ(mode.sent.size(), 1u);
  clock.Advance(300);
  // At 5400 the wait is over. The dropped OK left the menu open with its row selected, so the same
  // press now answers.
  menu->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode.sent.size(), 2u);
}

// The answer is the entry's number in the order of adding, counted from one, with hidden entries
// included. For A, hidden, C, two presses select the second visible row, C, and the answer is 3. A
// link at the start of an entry replaces the whole row with the item's name, so " sharp" is not
// shown.
TEST_F(NpcDialogWndTest, TheMenuAnswersEntryNumbersPlusOne) {
  struct Case {
    const char* label;
    std::vector<std::string> entries;
    int downs;  // arrow-down presses before OK (the first selects row 0)
    Lines rows;
    Sent sent;
  } cases[] = {
      {"Yes:No, choosing No", {"Yes", "No"}, 2, {"Yes", "No"}, {{MM_CHOOSE_MENU, 2, 40}}},
      {"a hidden entry keeps its number",
       {"A", "x-[empty]y", "C"},
       2,
       {"A", "C"},
       {{MM_CHOOSE_MENU, 3, 40}}},
      {"an item link shows the item's name",
       {"^nItemID^1201 sharp", "Other"},
       1,
       {"Knife", "Other"},
       {{MM_CHOOSE_MENU, 1, 40}}},
      {"an item link of id 0 is an empty row", {"^nItemID^0"}, 1, {""}, {{MM_CHOOSE_MENU, 1, 40}}},
      {"no link without a decimal digit",
       {"^nItemID^ab"},
       1,
       {"^nItemID^ab"},
       {{MM_CHOOSE_MENU, 1, 40}}},
      {"no selection: nothing", {"A"}, 0, {"A"}, {}},
      {"an empty menu cancels", {}, 0, {}, {{MM_CHOOSE_MENU, -1, 40}, {MM_CLOSE_NPC_WINDOWS}}},
      {"the last row stays selected", {"A", "B"}, 5, {"A", "B"}, {{MM_CHOOSE_MENU, 2, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    mode.sent.clear();
    ResetNpcDialogClickGuard();
    UIChooseWnd* w = Menu();
    for (const std::string& e : c.entries) Entry(w, e);
    // The NPC id, 40, comes after the entries and returns as the second argument of each
    // MM_CHOOSE_MENU.
    w->SendMsg(nullptr, UM_SETNAID, 40, 0, 0, 0);
    EXPECT_EQ(w->Rows(), c.rows);
    for (int i = 0; i < c.downs; ++i) windowMgr.SendArrowDown();
    windowMgr.OnEnterKey();
    EXPECT_EQ(mode.sent, c.sent);
    // A closed window goes away only in the next input pass. The empty menu stays open here
    // because it asks the mode to close the NPC windows, and the recording mode only notes that.
    NextInputPass();
    // OK on a row closes the menu; the talk window is not touched.
    EXPECT_EQ(Open(WID_CHOOSEWND), c.sent.empty() || c.sent[0].a1 < 0);
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(NpcDialogWndTest, CancelAnswersMinusOneThenClosesAndEscapeDoesNothing) {
  UIChooseWnd* w = Menu();
  Entry(w, "A");
  w->SendMsg(nullptr, UM_SETNAID, 41, 0, 0, 0);
  w->SendMsg(nullptr, UM_DEFAULT2, 0, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty());
  // The order matters to the mode: the answer -1 goes out first, the request to close the windows
  // second.
  w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{MM_CHOOSE_MENU, -1, 41}, {MM_CLOSE_NPC_WINDOWS}}));
}

TEST_F(NpcDialogWndTest, NoRowPastTheLastAnswerThatFitsTheByte) {
  UIChooseWnd* w = Menu();
  for (int i = 0; i < 300; ++i) Entry(w, "e" + std::to_string(i));
  ASSERT_EQ(w->Rows().size(), size_t(UIChooseWnd::kMaxEntries));
  // More presses than rows, so the selection rests on the last one, whose answer equals the number
  // of rows kept.
  for (int i = 0; i < 300; ++i) windowMgr.SendArrowDown();
  windowMgr.OnEnterKey();
  ASSERT_EQ(mode.sent.size(), 1u);
  EXPECT_EQ(mode.sent[0].a1, UIChooseWnd::kMaxEntries);  // below 255, the cancel byte
}

TEST_F(NpcDialogWndTest, SavedPlacesAreKeptOnlyAtTheirExactSize) {
  struct Case {
    int id;
    WndInfo record;
    int x, y;
  } cases[] = {
      {WID_SAYDIALOGWND, {110, 120, 280, 180}, 110, 120},
      {WID_SAYDIALOGWND, {110, 120, 281, 180}, 200, 100},
      {WID_SAYDIALOGWND, {400, 120, 280, 180}, 200, 100},  // off the right edge
      {WID_CHOOSEWND, {130, 140, 280, 120}, 130, 140},
      {WID_CHOOSEWND, {130, 140, 280, 121}, 200, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.record.w << "x" << c.record.h);
    // Points into the manager's own record: it is filled before the window is made, which takes
    // its place from it, and read again below after the window has gone.
    WndInfo* record = windowMgr.LayoutRecordOf(c.id);
    *record = c.record;
    UIWindow* w = windowMgr.MakeWindow(c.id);
    // A width or height that is one pixel off rejects the whole record, and the window opens at
    // its default place.
    EXPECT_EQ(w->m_x, c.x);
    EXPECT_EQ(w->m_y, c.y);
    w->Move(150, 160);
    windowMgr.DeleteWindow(c.id);
    // Moving alone isn't checked; the new place must be in the record once the window is deleted,
    // even if the record was rejected at opening.
    NextInputPass();
    EXPECT_EQ(record->x, 150);
    EXPECT_EQ(record->y, 160);
  }
}

}  // namespace
}  // namespace misctest
