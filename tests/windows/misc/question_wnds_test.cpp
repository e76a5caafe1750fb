// The question and request windows: what each open message shows, what each button answers and
// whether the window closes; a replaced request left unanswered, the equip-bind packet, the
// identity line of a trade request and the trade window's saved place.
#include "net/server_connection.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_list_box.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_question_wnds.h"

namespace misctest {
namespace {

using Lines = std::vector<std::string>;
using Sent = std::vector<SentMsg>;

// Opens question windows by id, sends each its open message and a button, and compares the lines
// shown with the messages that reach the game mode. The first test runs a table over the windows;
// the later ones cover what one row cannot, such as a second request arriving in an open window,
// or a confirmation that carries on the first window's id. A text such as m92 is message 92 of the
// message table. Letters and levels of the identity line are tested directly, without a window.
// The equip-bind window differs in writing to the server connection, so its fixture adds a
// scripted server.
class QuestionWndTest : public MiscBoxTest {};

TEST_F(QuestionWndTest, EachWindowShowsItsQuestionAndAnswers) {
  const char* kName = "Bob";
  const intptr_t name = reinterpret_cast<intptr_t>(kName);
  struct Case {
    int id;
    int openMessage;
    // What these hold depends on the window: the name pointer is first for window 32, second for
    // most request windows and third for 109.
    intptr_t a1, a2, a3;
    // Zero is no button here; it sends the Enter key through the window manager instead.
    int button;
    Lines lines;
    Sent sent;
    bool closed;
  } cases[] = {
      {25, 28, 77, 0, 0, 158, {"m92"}, {{41, 77}}, true},
      {25, 28, 77, 0, 0, 157, {"m92"}, {{40, 77}}, true},
      {25, 28, 77, 0, 0, 119, {"m92"}, {{43, 0}}, true},
      {25, 28, 77, 0, 0, 0, {"m92"}, {{41, 77}}, true},  // Enter: buy
      {32, 50, name, 0, 0, 118, {"(Bob)m93"}, {{55, 3}}, true},
      {32, 50, name, 0, 0, 119, {"(Bob)m93"}, {{55, 4}}, true},
      {35, 56, 900, name, 0, 118, {"(Bob)m94"}, {{66, 900, 1}}, true},
      {35, 56, 900, name, 0, 119, {"(Bob)m94"}, {{66, 900, 0}}, true},
      {70, 73, 901, name, 0, 118, {"(Bob)m377"}, {{127, 901, 1}}, true},
      {72, 74, 902, name, 0, 119, {"(Bob)m393"}, {{133, 902, 0}}, true},
      {104, 90, 903, name, 0, 118, {"(Bob)m737"}, {{181, 903, 1}}, true},
      {105, 91, 904, name, 0, 119, {"(Bob)m794"}, {{187, 904, 0}}, true},
      {105, 91, 904, name, 0, 118, {"(Bob)m794"}, {}, true},  // opens 110 instead
      {110, 91, 905, 0, 0, 118, {"m888"}, {{187, 905, 1}}, true},
      {119, 91, 10, 0, 0, 118, {"m1263"}, {{205, 10}}, true},
      {119, 91, 0x10A, 0, 0, 118, {"m1263"}, {{205, 10}}, true},  // the low byte is the type
      {119, 91, 3, 0, 0, 118, {"m1028"}, {{205, 3}}, true},
      {119, 91, 3, 0, 0, 119, {"m1028"}, {}, true},
      {109, 95, 11, 12, name, 118, {"m818"}, {{189, 11, 12, 1}}, true},
      {109, 95, 11, 12, name, 119, {"m818"}, {{189, 11, 12, 0}}, true},
      {35, 56, 900, name, 0, 152, {"(Bob)m94"}, {}, false},  // another id is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.id << " button " << c.button);
    mode.sent.clear();
    UIWindow* w = windowMgr.MakeWindow(c.id);
    ASSERT_NE(w, nullptr);
    // The table relies on each of these windows deriving from this class, which is where Lines()
    // comes from.
    auto* question = dynamic_cast<UIChooseSellBuyWnd*>(w);
    ASSERT_NE(question, nullptr);
    w->SendMsg(nullptr, c.openMessage, c.a1, c.a2, c.a3, 0);
    EXPECT_EQ(question->Lines(), c.lines);
    if (c.button == 0)
      windowMgr.OnEnterKey();
    else
      w->SendMsg(nullptr, UM_COMMAND, c.button, 0, 0, 0);
    EXPECT_EQ(mode.sent, c.sent);
    NextInputPass();
    EXPECT_EQ(Open(c.id), !c.closed);
    // This also removes window 110, which accepting 105 leaves open and which the next row opens
    // with another id.
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(QuestionWndTest, TheFriendTextTakesTheNameAndAdoptionGoesOnToItsConfirmation) {
  // Only %s is replaced, and %% becomes one percent sign, while %d stays as text. The name itself
  // holds %s to show that it is not read as a format.
  qftest::LoadNumberedMsgTable(data, {{818, "(%s) asks %d%%"}}, SERVICE_AMERICA);
  UIWindow* w = windowMgr.MakeWindow(109);
  w->SendMsg(nullptr, 95, 1, 2, reinterpret_cast<intptr_t>("Ann%s"), 0);
  EXPECT_EQ(dynamic_cast<UIChooseSellBuyWnd*>(w)->Lines(), Lines{"(Ann%s) asks %d%"});
  // A long name is cut at 128 bytes on a character boundary: byte 128 would split a character.
  const int32_t savedCodePage = g_codePage;
  g_codePage = 949;
  std::string longName = "AB";
  // In code page 949 these two bytes are one character, so the name is 2 + 140 bytes long.
  for (int i = 0; i < 70; ++i) longName += "\xB0\xA1";
  w->SendMsg(nullptr, 95, 1, 2, reinterpret_cast<intptr_t>(longName.c_str()), 0);
  std::string shown;
  // Long text is spread over several lines; joining them lets the cut be checked apart from the
  // wrapping.
  for (const std::string& line : dynamic_cast<UIChooseSellBuyWnd*>(w)->Lines()) shown += line;
  g_codePage = savedCodePage;
  // The bracket and "AB" fill 3 bytes, so characters end at odd lengths: 62 of them end at 127,
  // and a 63rd would need 129. What remains is the bracket and 2 + 124 = 126 bytes of the name.
  EXPECT_EQ(shown, "(" + longName.substr(0, 126));
  mode.sent.clear();  // the second request refused the first

  UIWindow* request = windowMgr.MakeWindow(105);
  request->SendMsg(nullptr, 91, 44, reinterpret_cast<intptr_t>("Dad"), 0, 0);
  request->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  auto* confirm = dynamic_cast<UIChooseSellBuyWnd*>(windowMgr.WindowOf(110));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->Lines(), Lines{"m888"});
  // Accepting the first question answers nothing yet; id 44 has to travel to window 110, whose own
  // OK sends it.
  EXPECT_TRUE(mode.sent.empty());
  confirm->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{187, 44, 1}}));
}

TEST_F(QuestionWndTest, AReplacedRequestIsNeverAnswered) {
  const intptr_t first = reinterpret_cast<intptr_t>("First"),
                 second = reinterpret_cast<intptr_t>("Second");
  struct Case {
    int id, openMessage;
    Sent sent;
  } cases[] = {
      {35, 56, {{66, 2, 1}}},
      {70, 73, {{127, 2, 1}}},
      {72, 74, {{133, 2, 1}}},
      {104, 90, {{181, 2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    mode.sent.clear();
    UIWindow* w = windowMgr.MakeWindow(c.id);
    w->SendMsg(nullptr, c.openMessage, 1, first, 0, 0);
    // Making a window that is already open returns the same one, so the second request overwrites
    // the first in place.
    ASSERT_EQ(windowMgr.MakeWindow(c.id), w);
    w->SendMsg(nullptr, c.openMessage, 2, second, 0, 0);
    EXPECT_TRUE(mode.sent.empty());
    EXPECT_EQ(dynamic_cast<UIChooseSellBuyWnd*>(w)->Lines()[0].substr(0, 8), "(Second)");
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    // One answer in all, carrying id 2. An answer for id 1 would show up here as an extra or
    // different message.
    EXPECT_EQ(mode.sent, c.sent);
    windowMgr.RemoveAllWindows();
  }
  // Friends: only the second request's two ids are answered.
  mode.sent.clear();
  UIWindow* w = windowMgr.MakeWindow(109);
  w->SendMsg(nullptr, 95, 5, 6, first, 0);
  w->SendMsg(nullptr, 95, 7, 8, second, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{189, 7, 8, 0}}));
}

TEST(ExchangeIdentity, LettersAndLevels) {
  // The number zero gives no letters at all, though a zero digit inside a number becomes Q, as
  // 1000 shows. Digits are written from the highest down.
  EXPECT_EQ(EncodeIdentityDigits(0), "");
  EXPECT_EQ(EncodeIdentityDigits(1234), "WERT");
  EXPECT_EQ(EncodeIdentityDigits(1234567890), "WERTASDFGQ");  // all ten digits
  EXPECT_EQ(EncodeIdentityDigits(1000), "WQQQ");
  // The id must be positive and the level from 1 to 99, otherwise the line is empty. The service
  // changes the form: Brazil writes Nv., and Indonesia leaves out the PN part but keeps the blanks
  // before the level.
  struct Case {
    int32_t id, level, service;
    const char* line;
  } cases[] = {
      {1234, 55, SERVICE_AMERICA, "PN : WERT     Lv.55"},
      {1234567890, 1, SERVICE_KOREA, "PN : WERTASDFGQ     Lv.1"},
      {1234, 99, SERVICE_BRAZIL, "PN : WERT     Nv.99"},
      {1234, 55, SERVICE_INDONESIA, "     Lv.55"},
      {0, 55, SERVICE_AMERICA, ""},
      {-5, 55, SERVICE_AMERICA, ""},
      {1234, 0, SERVICE_AMERICA, ""},
      {1234, 100, SERVICE_AMERICA, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExchangeIdentityLine(c.id, c.level, c.service), c.line) << c.id << " " << c.level;
}

TEST_F(QuestionWndTest, TheTradeRequestShowsTheIdentityLineAndKeepsItsPlace) {
  auto* w = dynamic_cast<UIExchangeAcceptWnd*>(windowMgr.MakeWindow(32));
  ASSERT_NE(w, nullptr);
  // The arguments are the name, the id behind the letters and the level.
  w->SendMsg(nullptr, 50, reinterpret_cast<intptr_t>("Bob"), 1234, 55, 0);
  EXPECT_EQ(w->Lines(), (Lines{"(Bob)m93", "PN : WERT     Lv.55"}));
  EXPECT_EQ(w->m_textList->m_outline, 1);  // both lines in the outlined plain form
  // Moved, answered, asked again: it opens where it was left.
  w->Move(40, 60);
  w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  NextInputPass();
  // Makes sure the next window is a new one; an open window would be returned where it stands and
  // prove nothing about the saved place.
  ASSERT_EQ(windowMgr.WindowOf(32), nullptr);
  UIWindow* again = windowMgr.MakeWindow(32);
  EXPECT_EQ(std::make_pair(again->m_x, again->m_y), std::make_pair(40, 60));
  // An invalid record falls back to its default place.
  windowMgr.RemoveAllWindows();
  // Set while no window 32 is open, since the record is read when the window is made. The test
  // asks only for a corner on the 640 by 480 screen, not for an exact place.
  windowMgr.EXCHANGEACCEPTWNDINFO = WndInfo{9000, 9000, 280, 120};
  UIWindow* reset = windowMgr.MakeWindow(32);
  EXPECT_LT(reset->m_x, 640);
  EXPECT_LT(reset->m_y, 480);
}

class EquipBindTest : public QuestionWndTest {
 protected:
  // The bind question is checked against the inventory, so a marked item has to be there first.
  // Index 0x0102 has two different bytes, which makes the byte order visible in the packet.
  void SetUp() override {
    QuestionWndTest::SetUp();
    ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
    ASSERT_TRUE(server.Accept());
    ItemInfo item;
    item.m_itemIndex = 0x0102;
    item.SetItemName(2301);
    item.m_num = 1;
    item.m_equipState = 1;
    g_session.AddInventoryItem(item);
  }
  // The connection is shared between tests; closing it and resetting its buffers keeps leftover
  // bytes from the next one.
  void TearDown() override {
    GetServerConnection()->Close();
    GetServerConnection()->ResetBuffers();
    QuestionWndTest::TearDown();
  }
  UIWindow* Ask() {
    UIWindow* w = windowMgr.MakeWindow(145);
    w->SendMsg(nullptr, 91, 0x0102, 0x0304, 0, 0);
    return w;
  }
  qftest::ScriptedServer server;
};

TEST_F(EquipBindTest, OkSendsTheSixBytesItself) {
  Ask()->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_TRUE(server.WaitForBytes(kWearEquipPacketSize));
  // After the first two bytes come the index 0x0102 and the value 0x0304, each with its low byte
  // first.
  EXPECT_EQ(server.Received(), (qftest::Bytes{0xA9, 0x00, 0x02, 0x01, 0x04, 0x03}));
  EXPECT_TRUE(mode.sent.empty());  // not through the game mode's wear message
}

TEST_F(EquipBindTest, NothingIsSentWhenTheItemChanged) {
  UIWindow* w = Ask();
  // Another item took the index, then the bound item came back without its mark.
  g_session.ClearInventory();
  ItemInfo other;
  other.m_itemIndex = 0x0102;
  other.SetItemName(2302);
  other.m_equipState = 1;
  g_session.AddInventoryItem(other);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  NextInputPass();
  EXPECT_FALSE(Open(145));

  g_session.ClearInventory();
  other.SetItemName(2301);
  other.m_equipState = 0;
  g_session.AddInventoryItem(other);
  // This time the item is the right one but has lost its mark before the question is asked.
  w = windowMgr.MakeWindow(145);
  w->SendMsg(nullptr, 91, 0x0102, 0x0304, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  // A marker sent last is the only thing that arrives.
  const uint8_t marker[2] = {0xEE, 0xEE};
  // The stream keeps its order, so a packet sent by either OK would stand before the marker. That
  // proves nothing was sent without waiting for a timeout.
  GetServerConnection()->Send(2, marker);
  ASSERT_TRUE(server.WaitForBytes(2));
  EXPECT_EQ(server.Received(), (qftest::Bytes{0xEE, 0xEE}));
}

}  // namespace
}  // namespace misctest
