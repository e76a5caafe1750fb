// The NPC dialogue packets through the pump, with the real talk and menu windows: a whole
// conversation and the requests it sends, the close step with and without a talk window, the
// menu's separators, and texts of hostile lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/packet_handler_fixture.h"
#include "game/requests/request_messages.h"
#include "support/packet_builder.h"
#include "support/request_recorder.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_mouse_input.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_dialog_windows.h"
#include "windows/misc/ui_say_dialog_wnd.h"

namespace qftest {
namespace {

using Lines = std::vector<std::string>;
// In the request patterns below this id reads "64 00 00 00": 100 is 0x64, sent low byte first.
constexpr uint32_t kNpc = 100;

// The NPC id sits at byte 4 and the text starts at byte 8, with no zero byte added after it, so
// "Hello" makes a 13-byte packet.
std::vector<uint8_t> Say(const std::string& text, uint32_t npc = kNpc) {
  return PacketBuilder::Variable(0x00b4).U32(4, npc).Append(text).Build();
}
std::vector<uint8_t> Menu(const std::string& text, uint32_t npc = kNpc) {
  return PacketBuilder::Variable(0x00b7).U32(4, npc).Append(text).Build();
}
// A fixed 6-byte packet without a length field, so the NPC id already stands at byte 2.
std::vector<uint8_t> WaitNext(uint32_t npc = kNpc) {
  return PacketBuilder(0x00b5, 6).U32(2, npc).Build();
}
std::vector<uint8_t> Close(uint32_t npc = kNpc) {
  return PacketBuilder(0x00b6, 6).U32(2, npc).Build();
}

class NpcDialoguePacketsTest : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    RegisterDialogWindows();
    // The click guard lives outside the fixture, so it is reset here to keep one test's clicks
    // from affecting the next test.
    ResetNpcDialogClickGuard();
  }
  void TearDown() override {
    GetWindowMgr().RemoveAllWindows();
    PacketHandlerTest::TearDown();
  }
  // Gives null when no talk window is open, which the tests use to check that it has closed.
  UISayDialogWnd* Talk() const {
    return dynamic_cast<UISayDialogWnd*>(GetWindowMgr().WindowOf(WID_SAYDIALOGWND));
  }
  UIChooseWnd* ChooseMenu() const {
    return dynamic_cast<UIChooseWnd*>(GetWindowMgr().WindowOf(WID_CHOOSEWND));
  }
  // The requests caught since the last call, as patterns of MatchBytes.
  void ExpectRequest(const std::string& pattern, const std::string& label) {
    // An empty pattern states that no request was sent.
    ExpectOneRequest(requests_, pattern, label);
  }
  // Runs one pass of window input with the mouse off the screen and its buttons up, so the pointer
  // hits nothing. The tests call it after a window closes and before they expect it to be gone.
  void InputPass() {
    SetUIMouseInput({-100, -100, 0, BTN_UP, BTN_UP});
    GetWindowMgr().ProcessInput();
  }

  RequestRecorder requests_;
};

TEST_F(NpcDialoguePacketsTest, AConversationFromFirstPageToClose) {
  Pump(Say("Hello"));
  Pump(Say("traveller"));
  ASSERT_NE(Talk(), nullptr);
  // Pages add up until the player presses next: the second text joins the first instead of
  // replacing it.
  EXPECT_EQ(Talk()->Lines(), (Lines{"Hello", "traveller"}));
  EXPECT_EQ(mode_.m_isBusy, 1);
  EXPECT_EQ(mode_.m_npcTalkId, int32_t(kNpc));
  ExpectRequest("", "nothing while reading");

  Pump(WaitNext());
  GetWindowMgr().OnEnterKey();
  ExpectRequest("B9 00 64 00 00 00", "next");
  clock_.Advance(100);
  GetWindowMgr().OnEnterKey();  // the next button is gone: Enter does nothing
  ExpectRequest("", "second next");

  Pump(Say("Do you agree?"));
  // The next request has ended the old page, so this text stands alone. A menu answer does not do
  // so, which is why "Farewell" below is added under this line.
  EXPECT_EQ(Talk()->Lines(), (Lines{"Do you agree?"}));
  Pump(Menu("Yes:No"));
  ASSERT_NE(ChooseMenu(), nullptr);
  EXPECT_EQ(ChooseMenu()->Rows(), (Lines{"Yes", "No"}));
  // The clock is now 500 ms past the next request, beyond the 300 ms in which a repeated next is
  // dropped.
  clock_.Advance(400);
  // A new menu has no row selected (-1), so two presses are needed: -1 to 0, then 0 to 1. Row 1 is
  // "No", and answers count from 1, hence the final 02.
  GetWindowMgr().SendArrowDown();
  GetWindowMgr().SendArrowDown();
  GetWindowMgr().OnEnterKey();
  ExpectRequest("B8 00 64 00 00 00 02", "menu answer");
  InputPass();
  EXPECT_EQ(ChooseMenu(), nullptr);
  ASSERT_NE(Talk(), nullptr);

  Pump(Say("Farewell"));
  EXPECT_EQ(Talk()->Lines(), (Lines{"Do you agree?", "Farewell"}));
  Pump(Close());
  EXPECT_EQ(mode_.m_isBusy, 1);  // until the player closes it
  EXPECT_EQ(Talk()->ButtonIds(), (std::vector<int32_t>{BUTTON_CLOSE}));
  GetWindowMgr().OnEnterKey();
  ExpectRequest("46 01 64 00 00 00", "close");
  EXPECT_EQ(mode_.m_isBusy, 0);
  InputPass();
  EXPECT_EQ(Talk(), nullptr);
}

TEST_F(NpcDialoguePacketsTest, TwoNextsWithin300MsSendOne) {
  Pump(Say("a"));
  Pump(WaitNext());
  // The command goes straight to the window rather than through Enter, so the second one arrives
  // whether or not a button is there to press, and only the elapsed time can stop it.
  Talk()->SendMsg(nullptr, UM_COMMAND, BUTTON_NEXT, 0, 0, 0);
  Pump(WaitNext());  // the server asks again at once
  clock_.Advance(100);
  Talk()->SendMsg(nullptr, UM_COMMAND, BUTTON_NEXT, 0, 0, 0);
  ExpectRequest("B9 00 64 00 00 00", "one next");
}

TEST_F(NpcDialoguePacketsTest, CloseWithoutATalkWindowDeletesBothAndSendsNothing) {
  Pump(Menu("A:B"));
  ASSERT_NE(ChooseMenu(), nullptr);
  // An id other than the menu's shows that the talk id is taken from the close packet. With no
  // talk window there is nothing for the player to dismiss, so the busy state ends at once.
  Pump(Close(0x55));
  EXPECT_EQ(mode_.m_isBusy, 0);
  EXPECT_EQ(mode_.m_npcTalkId, 0x55);
  InputPass();
  EXPECT_EQ(ChooseMenu(), nullptr);
  EXPECT_EQ(Talk(), nullptr);
  ExpectRequest("", "nothing sent");
}

TEST_F(NpcDialoguePacketsTest, MenuSeparatorsGiveNoEmptyEntryAndANewMenuReplacesTheOld) {
  struct Case {
    std::string text;
    Lines rows;
  } cases[] = {
      {"Yes:No", {"Yes", "No"}}, {"A::B", {"A", "B"}}, {":A:B", {"A", "B"}},
      {"A:B:", {"A", "B"}},      {":::", {}},          {"", {}},
      {"One", {"One"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Pump(Menu("Old:Rows"));
    UIChooseWnd* old = ChooseMenu();
    // Moves the old menu's selection off -1, so the check below proves that the new menu does not
    // inherit it.
    GetWindowMgr().SendArrowDown();
    Pump(Menu(c.text, 7));
    ASSERT_NE(ChooseMenu(), nullptr);
    // The old pointer is only compared, never followed, since its window has been replaced.
    EXPECT_NE(ChooseMenu(), old);
    EXPECT_EQ(ChooseMenu()->Rows(), c.rows);
    EXPECT_EQ(ChooseMenu()->m_npcId, 7);
    EXPECT_EQ(ChooseMenu()->m_list->m_curItem, -1);
    InputPass();
  }
  // Both ':'-separated pieces answer 1 and 2 with no gap.
  Pump(Menu(":A::B"));
  clock_.Advance(1000);
  // Row 1 is "B". Splitting ":A::B" gives four pieces, two of them empty; counting the empty ones
  // would answer 4 instead of 2.
  ChooseMenu()->m_list->m_curItem = 1;
  GetWindowMgr().OnEnterKey();
  ExpectRequest("B8 00 64 00 00 00 02", "second entry");
}

TEST_F(NpcDialoguePacketsTest, AMenuRemovesTheNextButton) {
  Pump(Say("pick"));
  Pump(WaitNext());
  EXPECT_EQ(Talk()->ButtonIds(), (std::vector<int32_t>{BUTTON_NEXT}));
  Pump(Menu("A"));
  EXPECT_TRUE(Talk()->ButtonIds().empty());
  // Enter must not keep pointing at the button that was just removed.
  EXPECT_EQ(Talk()->m_defPushId, ID_DEFAULT);
}

TEST_F(NpcDialoguePacketsTest, HostileLengthsAndTextsStayInsideThePacketAndTheBuffer) {
  const std::string big(3000, 'x');
  // 2,045 single bytes and the first pair make exactly 2,047, so the limit falls between the two
  // pairs and the second is dropped whole.
  std::string wideTail(2045, 'a');
  wideTail += "\xB0\xA1\xB0\xA1";  // a double-byte character across byte 2047
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    bool opens;
    size_t shown;  // bytes of text shown in all
  } cases[] = {
      {"length 7: the NPC id is cut", PacketBuilder(0x00b4, 7).U16(2, 7).Build(), false, 0},
      {"length 8: no text", PacketBuilder(0x00b4, 8).U16(2, 8).U32(4, kNpc).Build(), true, 0},
      {"2,056: 2,048 text bytes cut to 2,047",
       PacketBuilder::Variable(0x00b4).U32(4, kNpc).Append(big.substr(0, 2048)).Build(), true,
       2047},
      {"2,057", PacketBuilder::Variable(0x00b4).U32(4, kNpc).Append(big.substr(0, 2049)).Build(),
       true, 2047},
      {"a zero inside ends the text",
       PacketBuilder::Variable(0x00b4).U32(4, kNpc).Append(std::string("ab\0cd", 5)).Build(), true,
       2},
      {"no terminator", PacketBuilder::Variable(0x00b4).U32(4, kNpc).Append("abc").Build(), true,
       3},
      {"a cut on a character boundary",
       PacketBuilder::Variable(0x00b4).U32(4, kNpc).Append(wideTail).Build(), true, 2047},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Pump(c.bytes);
    EXPECT_EQ(Talk() != nullptr, c.opens);
    if (Talk()) {
      size_t shown = 0;
      // Sums the bytes over all lines, so the count does not depend on how the window breaks a
      // long text.
      for (const std::string& line : Talk()->Lines()) shown += line.size();
      EXPECT_EQ(shown, c.shown);
      // No character is cut in two: every double-byte pair is whole.
      for (const std::string& line : Talk()->Lines()) {
        // In these texts 0xB0 occurs only as the first byte of a pair, so a line ending in it
        // would have lost the second byte.
        if (!line.empty()) EXPECT_NE(uint8_t(line.back()), 0xB0) << line.size();
      }
    }
    // Without closing the window, the next case's text would be added to this one and spoil its
    // count.
    GetWindowMgr().DeleteWindow(WID_SAYDIALOGWND);
    InputPass();
  }
  // A bad length field frames nothing and opens nothing.
  Pump({0xb4, 0x00, 0x00, 0x00, 0x01, 0x02});
  EXPECT_EQ(Talk(), nullptr);
  // A menu's buffer is a little larger than a page's: 2,055 bytes of entries are kept.
  Pump(Menu(std::string(2050, 'x') + ":" + big));
  ASSERT_NE(ChooseMenu(), nullptr);
  // The first entry and its ':' take 2,051 of the 2,055 bytes, which leaves 4 for the second.
  EXPECT_EQ(ChooseMenu()->Rows(), (Lines{std::string(2050, 'x'), std::string(4, 'x')}));
  GetWindowMgr().DeleteWindow(WID_CHOOSEWND);
  InputPass();
  // A menu packet of 7 bytes opens nothing either.
  Pump(PacketBuilder(0x00b7, 7).U16(2, 7).Build());
  EXPECT_EQ(ChooseMenu(), nullptr);
}

TEST_F(NpcDialoguePacketsTest, TheGermanServicePutsTheCharsetCodeFirst) {
  g_clientInfo.m_serviceType = SERVICE_GERMANY;
  Pump(Say("Hallo"));
  ASSERT_NE(Talk(), nullptr);
  // The packet carries only "Hallo"; the "|a2" is put in front on the receiving side because of
  // the service type.
  EXPECT_EQ(Talk()->Lines(), (Lines{"|a2Hallo"}));
}

}  // namespace
}  // namespace qftest
