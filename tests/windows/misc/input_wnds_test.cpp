// The input windows and the item notice: the number read from the edit, the limits, the refused
// text of window 100, what each OK sends, the away reply and the notice's life.
#include <climits>

#include "datakit/table_writer.h"
#include "session/tables/word_filter.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/language/language.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_input_wnds.h"
#include "windows/misc/ui_item_notice_wnd.h"

namespace misctest {
namespace {

using Sent = std::vector<SentMsg>;

// Answers false for every key, so the characters fed to CLanguage are handled alike whatever is
// held down on the keyboard of the machine running the test.
bool InputTestNoKeys(uint32_t) { return false; }

// Routes typed text the way the program does: Type feeds the fixture's own CLanguage, which passes
// characters on to the edit that has the focus, and what a window sends on OK collects in
// mode.sent. A window that closes leaves the manager's list only in NextInputPass, so the tests
// run that pass before they ask whether it is open.
class InputWndTest : public MiscBoxTest {
 protected:
  // The previous g_language is kept before lang replaces it, because the pointer is global and
  // outlives the fixture.
  void SetUp() override {
    MiscBoxTest::SetUp();
    saved = g_language;
    lang.m_isKeyDown = InputTestNoKeys;
    lang.m_codePage = 949;
    g_language = &lang;
  }
  // The focus is dropped and the base torn down while g_language still points at lang. The old
  // pointer must be back before the fixture dies, since lang is its member. The away reply lives
  // in the global session, so it is reset here for the next test.
  void TearDown() override {
    windowMgr.SetFocus(nullptr);
    MiscBoxTest::TearDown();
    g_language = saved;
    g_session.m_autoReplyText.clear();
    g_session.m_autoReplyOn = 0;
  }
  void Type(const char* text) {
    // Each byte goes in singly, as a double-byte character would arrive on code page 949. The cast
    // to uint8_t keeps bytes above 127 from turning negative where char is signed.
    for (const char* p = text; *p; ++p) lang.OnChar(static_cast<uint8_t>(*p), 0);
  }
  CLanguage lang;
  CLanguage* saved = nullptr;
};

TEST(InputNumber, ReadsLikeTheScriptsExpect) {
  // The leading number counts and the rest is ignored; text without one gives 0. Values beyond 32
  // bits stop at the nearest limit instead of wrapping: 2147483648 is one past INT32_MAX and still
  // reads as INT32_MAX.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12ab", 12},
      {"ab", 0},
      {" -5", -5},
      {"+7", 7},
      {"", 0},
      {"999999999999", INT32_MAX},
      {"-999999999999", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInputNumber(c.text), c.value) << c.text;
}

TEST_F(InputWndTest, TheNumberWindowSendsTheTypedNumber) {
  struct Case {
    const char* typed;
    // An empty list stands for two expectations: nothing is sent, and the window is still open
    // afterwards.
    Sent sent;
  } cases[] = {
      {"12ab", {{MM_INPUT_NUMBER, 42, 12}}},
      {"ab", {{MM_INPUT_NUMBER, 42, 0}}},
      {"999999999999", {{MM_INPUT_NUMBER, 42, INT32_MAX}}},
      {"", {}},  // an empty edit sends nothing and the window stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    mode.sent.clear();
    auto* w = dynamic_cast<UINumberInputWnd*>(windowMgr.MakeWindow(WID_NUMBERINPUTWND));
    ASSERT_NE(w, nullptr);
    // The 42 given here comes back as the second field of the sent message, which ties the answer
    // to the one who asked.
    w->SendMsg(nullptr, UM_SETNAID, 42, 0, 0, 0);
    EXPECT_EQ(windowMgr.GetFocus(), w->m_edit);
    EXPECT_STREQ(w->m_edit->GetText(), "0");
    Type(c.typed);  // replaces the selected "0"
    // With nothing typed the edit would still hold its preset "0". Character 8, the backspace,
    // removes the selected "0" so that Enter meets an edit that is really empty.
    if (!*c.typed) lang.OnChar(8, 0);
    windowMgr.OnEnterKey();
    EXPECT_EQ(mode.sent, c.sent);
    NextInputPass();
    EXPECT_EQ(Open(WID_NUMBERINPUTWND), c.sent.empty());
    // The empty case leaves its window open, so the windows are removed by hand at the end of each
    // round.
    windowMgr.RemoveAllWindows();
  }
}

// The limit drops the character that comes too late and leaves the first twelve alone. Twelve
// digits can still exceed 32 bits, which is why ParseInputNumber has to clamp.
TEST_F(InputWndTest, TheNumberEditRefusesTheThirteenthCharacter) {
  auto* w = dynamic_cast<UINumberInputWnd*>(windowMgr.MakeWindow(WID_NUMBERINPUTWND));
  Type("1234567890123");
  EXPECT_STREQ(w->m_edit->GetText(), "123456789012");
}

TEST_F(InputWndTest, TheTextWindowRefusesAFilteredWord) {
  // g_wordFilter is global. These checks before and after loading show that the refusal further
  // down comes from "darn" in the file written here and not from an earlier list.
  ASSERT_TRUE(g_wordFilter.IsClean("hello"));
  data.Write("filter.txt", datakit::CrLfLines({"darn"}));
  g_wordFilter.Clear();
  ASSERT_TRUE(g_wordFilter.Load("filter.txt"));
  ASSERT_FALSE(g_wordFilter.IsClean("oh darn it"));
  qftest::ChatLineRecorder chat;
  auto* w = dynamic_cast<UIStringInputWnd*>(windowMgr.MakeWindow(WID_NUMBERINPUTWND100));
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_SETNAID, 0, 0, 0, 0);
  Type("oh darn it");
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty());
  // A refusal leaves the text for the user to correct, paints the edit's background red and puts
  // one line in the chat.
  EXPECT_EQ(std::make_tuple(w->m_edit->m_bgR, w->m_edit->m_bgG, w->m_edit->m_bgB),
            std::make_tuple(255, 0, 0));
  ASSERT_EQ(qftest::ChatLineRecorder::Lines().size(), 1u);
  EXPECT_EQ(qftest::ChatLineRecorder::Lines()[0].text, "m14");
  // The chat colour has its red in the lowest byte, so 0x0000FF is the same red as the edit's 255,
  // 0, 0.
  EXPECT_EQ(qftest::ChatLineRecorder::Lines()[0].colour, 0x0000FFu);
  EXPECT_STREQ(w->m_edit->GetText(), "oh darn it");
  NextInputPass();
  EXPECT_TRUE(Open(WID_NUMBERINPUTWND100));

  // A clean text of 70 characters goes whole.
  const std::string seventy(70, 'x');
  w->m_edit->SetText(seventy.c_str());
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  // The list holds just this one message, so the refused attempt before it has left nothing
  // behind.
  EXPECT_EQ(mode.sent, (Sent{{MM_INPUT_STRING, 0, 0, 0, seventy}}));
  // The filter outlives the test, so the word is taken out again.
  g_wordFilter.Clear();
}

TEST_F(InputWndTest, TheSmallInputWindowsSendWhatTheirOkMeans) {
  // 55: the skill's name is the label and the text; OK closes in every case.
  auto* skill = dynamic_cast<UISkillTextInputWnd*>(windowMgr.MakeWindow(55));
  ASSERT_NE(skill, nullptr);
  skill->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);  // no skill yet: nothing
  EXPECT_TRUE(mode.sent.empty());
  NextInputPass();
  EXPECT_FALSE(Open(55));

  // The chat-ban minutes: its own mode message; any button closes it.
  UIValueInputWnd* value = OpenValueInputWnd(MM_CHAT_BAN_ADD, 390);
  EXPECT_EQ(value->m_labelText->m_fullText, "m390");
  EXPECT_STREQ(value->m_edit->GetText(), "1");
  value->m_edit->SetText("30");
  value->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  UIValueInputWnd* other = OpenValueInputWnd(MM_CHAT_BAN_REDUCE, 389);
  // The id 999 is not ID_OK, so this window closes without sending, and the 30 from the first one
  // stays the only message.
  other->SendMsg(nullptr, UM_COMMAND, 999, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{MM_CHAT_BAN_ADD, 30}}));
  // Both windows have had their button pressed but are still listed at this point; the next pass
  // takes out exactly these two.
  const size_t listed = windowMgr.GetWindows().size();
  NextInputPass();
  EXPECT_EQ(windowMgr.GetWindows().size(), listed - 2);

  // 84: the four values and the text; Cancel sends nothing.
  mode.sent.clear();
  auto* talkie = dynamic_cast<UITalkieBoxWnd*>(windowMgr.MakeWindow(84));
  ASSERT_NE(talkie, nullptr);
  // The record is handed over by address, and its four values return in the same order behind the
  // text: 125, 30, 40, 5.
  const GroundSkillRecord cast{125, 30, 40, 5};
  talkie->SendMsg(nullptr, UM_SET_VALUES, reinterpret_cast<intptr_t>(&cast), 0, 0, 0);
  talkie->m_edit->SetText("hello trap");
  windowMgr.OnEnterKey();
  EXPECT_EQ(mode.sent,
            (Sent{{MM_USE_SKILL_ON_GROUND_TEXT, 0, 0, 0, "hello trap", {125, 30, 40, 5}}}));
}

TEST_F(InputWndTest, TheAwayReplyWindowStoresTheText) {
  qftest::ChatLineRecorder chat;
  g_session.m_autoReplyText = "away";
  g_session.m_autoReplyOn = 1;
  auto* w = dynamic_cast<UIAutoReplyWnd*>(windowMgr.MakeWindow(WID_OKWND116));
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->m_edit->GetText(), "away");
  w->m_edit->SetText("back soon");
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(g_session.m_autoReplyText, "back soon");
  ASSERT_FALSE(qftest::ChatLineRecorder::Lines().empty());
  EXPECT_EQ(qftest::ChatLineRecorder::Lines().back().text, "m942");
  NextInputPass();
  EXPECT_FALSE(Open(WID_OKWND116));
  // Storing a text by OK does not touch the flag; the Escape below starts from this 1.
  EXPECT_EQ(g_session.m_autoReplyOn, 1);

  // Escape closes it without storing and turns the away flag off.
  windowMgr.MakeWindow(WID_OKWND116);
  windowMgr.ProcessHotKey(27, 1);
  NextInputPass();
  EXPECT_FALSE(Open(WID_OKWND116));
  EXPECT_EQ(g_session.m_autoReplyOn, 0);
  EXPECT_EQ(g_session.m_autoReplyText, "back soon");
}

TEST_F(InputWndTest, TheNoticeLivesFiveSecondsAfterItsLastPickup) {
  ItemInfo apple;
  apple.SetItemName(512);
  apple.m_num = 3;
  ShowItemNotice(apple, 3);
  auto* notice = dynamic_cast<UIItemNoticeWnd*>(windowMgr.WindowOf(58));
  ASSERT_NE(notice, nullptr);
  // The width comes in whole steps of 28 pixels, whatever the length of the text.
  EXPECT_EQ(notice->m_w % 28, 0);
  const int firstWidth = notice->m_w;
  // The second pickup falls 2000 ms after the first, so a notice that kept its first start time
  // would be gone before the checks below.
  clock.Advance(2000);
  ItemInfo sword = apple;
  sword.SetItemName(1101);
  sword.m_num = 1;
  // Message 153 supplies the notice's text. The longer pattern is loaded between the two pickups
  // so that the second layout has to come out wider.
  qftest::LoadNumberedMsgTable(data, {{153, "%s %d picked up, a longer line"}}, SERVICE_AMERICA);
  ShowItemNotice(sword, 1);
  EXPECT_EQ(windowMgr.WindowOf(58), notice);  // one window
  EXPECT_GT(notice->m_w, firstWidth);         // laid out for the second text
  // A click where it is passes through to the window below.
  auto* below = Listed("below", notice->m_x - 10, notice->m_y - 10, 400, 100);
  Frame(notice->m_x + 5, notice->m_y + 5, BTN_PRESSED);
  Frame(notice->m_x + 5, notice->m_y + 5, BTN_RELEASED);
  // The lower window starts 10 pixels left of and above the notice and the click lands 5 pixels
  // inside it, so the lower window sees it at 10 + 5 = 15 both ways.
  EXPECT_NE(std::find(log.begin(), log.end(), "below:LDown(15,15)"), log.end());
  (void)below;
  clock.Advance(UIItemNoticeWnd::kShowMs);
  windowMgr.OnProcess();
  NextInputPass();
  EXPECT_EQ(windowMgr.WindowOf(58), notice);  // 5000 ms after the second: not yet more
  // The limit itself still counts as showing. At 2000 + 5000 = 7000 ms the notice stays, and one
  // millisecond more removes it.
  clock.Advance(1);
  windowMgr.OnProcess();
  NextInputPass();
  EXPECT_EQ(windowMgr.WindowOf(58), nullptr);
}

}  // namespace
}  // namespace misctest
