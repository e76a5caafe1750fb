// Whisper windows: one per partner, the cascade, the typed line's whisper and commands, the grip,
// the menu, the map entry, the saved conversation and report files, and the file-name cleaning.
#include "windows/social/ui_whisper_wnd.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "session/session.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_panel.h"
#include "windows/social/chat_text_rules.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

using qftest::SocialWindowTest;

using qftest::Text;

// Exercises the private chat windows, which the window manager keeps in a map by partner name. A
// window is opened by a manager message and then found by name, and its typed lines come out as
// whispers or commands recorded by the game mode. The chat window must exist first, because it
// lists the partners' names. Saving turns the kept lines into files, and the plain tests at the
// end cover the text rules: making a name fit for a file and finding the speaker in a chat line.
class WhisperTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
  }
  // The window is found by name after the request, so a partner who already has one yields that
  // same window.
  UIWhisperWnd* Open(const char* name) {
    windowMgr.SendMsg(UIMGR_OPENWHISPER, Text(name), 0, 0, 0);
    return dynamic_cast<UIWhisperWnd*>(windowMgr.FindWhisperWindow(name));
  }
  // Enters a line the way a player does. After a closing command such as "/q" the window must not
  // be used again.
  void Type(UIWhisperWnd* w, const char* line) {
    w->m_inputEdit->SetText(line);
    w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  }
  UIChatWnd* chat = nullptr;
};

TEST_F(WhisperTest, OnePerPartnerCascadedAndListedInTheChatWindow) {
  // The first window fits, as 347 + 120 = 467. One step of 34 further down would end at 501, below
  // the 480 pixel screen, so the cascade starts over at the top and the third window stands at 34,
  // 34.
  windowMgr.WHISPERWNDINFO = WndInfo{0, 347, 280, 120};
  UIWhisperWnd* a = Open("Ann");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(windowMgr.SendMsg(UIMGR_OPENWHISPER, Text("Ann"), 0, 0, 0), 0);
  EXPECT_EQ(windowMgr.GetWhisperWindows().size(), 1u);
  Open("Bob");
  UIWhisperWnd* c = Open("Cid");
  EXPECT_EQ((std::pair{c->m_x, c->m_y}), (std::pair{34, 34})) << "347 + 34 leaves the screen";
  EXPECT_EQ(chat->m_whisperNames, (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  EXPECT_STREQ(chat->m_whisperNameEdit->GetText(), "") << "appended, not selected";
  EXPECT_EQ(a->m_title, "Ann");
}

TEST_F(WhisperTest, TypedLinesWhisperOrRunCommands) {
  UIWhisperWnd* a = Open("Ann");
  UIWhisperWnd* b = Open("Bob");
  Type(a, "hello");
  ASSERT_EQ(mode.messages.size(), 1u);
  // A whisper carries the partner in one text and the line in the other; the same line starting
  // with a slash goes out as the command's own message instead.
  EXPECT_EQ(mode.messages[0].id, 11);
  EXPECT_EQ(mode.messages[0].text, "Ann");
  EXPECT_EQ(mode.messages[0].chatText, "hello");
  mode.messages.clear();
  Type(a, "/sit");
  ASSERT_EQ(mode.messages.size(), 1u);
  EXPECT_EQ(mode.messages[0].id, 47);
  mode.messages.clear();
  // Under this service type the two bytes of a Korean character are held back, and no whisper is
  // sent.
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  Type(a, "\xB0\xA1");
  EXPECT_TRUE(mode.messages.empty());
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  Type(b, "/q");
  EXPECT_TRUE(mode.messages.empty());
  Flush();
  EXPECT_EQ(windowMgr.FindWhisperWindow("Bob"), nullptr);
  EXPECT_EQ(windowMgr.FindWhisperWindow("Ann"), a) << "/q closes only its own window";
}

TEST_F(WhisperTest, LinesAreCutByTheWindowWidthAndTheGripSnaps) {
  UIWhisperWnd* w = Open("Ann");
  const std::string line(70, 'z');
  w->SendMsg(nullptr, UM_CHAT_LINE, Text(line.c_str()), 0x00FFFF, 2, 0);
  EXPECT_EQ(w->m_log->m_items.size(), 2u) << "35 bytes a piece at 280 pixels";
  EXPECT_EQ(w->m_log->m_lineColors[0], 0x00FFFFu);
  struct Case {
    // Sizes snap down to 280 by 120 plus multiples of 32: 330 by 170 becomes 312 by 152, and 300
    // by 130 falls back to 280 by 120 because neither excess fills a step. The width stops at 504.
    int w, h, expectW, expectH;
  } cases[] = {{1000, 50, 504, 120}, {330, 170, 312, 152}, {300, 130, 280, 120}};
  for (const Case& c : cases) {
    w->SendMsg(nullptr, UM_RESIZE, UIPanel::kBottomRight, c.w, c.h, 0);
    EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{c.expectW, c.expectH}));
    // The input line keeps its distance of 18 pixels from the bottom edge at any of these heights.
    EXPECT_EQ(w->m_inputEdit->m_y, c.expectH - 18);
  }
}

TEST_F(WhisperTest, MenuOfAFriendHoldsTheSaveItemOnly) {
  UIWhisperWnd* w = Open("Ann");
  w->SendMsg(nullptr, UM_OPEN_POPUP, 0, 0, 0, 0);
  // For a stranger the menu offers saving (11) and befriending (21). It is built anew at each
  // opening, so the second item disappears once the partner is a friend.
  ASSERT_EQ(w->m_menuItems.size(), 2u);
  EXPECT_EQ(w->m_menuItems[0].command, 11);
  EXPECT_EQ(w->m_menuItems[1].command, 21);
  ASSERT_EQ(mode.Of(114).size(), 1u) << "the game mode learns the partner";
  PartyFriendInfo ann;
  ann.m_name = "Ann";
  g_session.AddFriend(ann);
  w->SendMsg(nullptr, UM_OPEN_POPUP, 0, 0, 0, 0);
  ASSERT_EQ(w->m_menuItems.size(), 1u);
  EXPECT_EQ(w->m_menuItems[0].command, 11);
  // The friend list belongs to the global session and would otherwise reach the next test.
  g_session.ClearFriends();
}

TEST_F(WhisperTest, StoreAndDestructionClearTheMapEntry) {
  UIWhisperWnd* w = Open("Ann");
  w->Move(40, 50);
  w->StoreWndInfo();
  EXPECT_EQ(windowMgr.WHISPERWNDINFO.x, 40);
  // Storing the place also takes the window out of the map, although the window itself still
  // exists.
  EXPECT_EQ(windowMgr.FindWhisperWindow("Ann"), nullptr);
  // A new window for the partner keeps its entry when the old one goes.
  UIWhisperWnd* again = Open("Ann");
  ASSERT_NE(again, nullptr);
  // The old window has the same partner name as the new one, so its removal must not erase an
  // entry that now points to another window.
  windowMgr.RemoveWindow(w);
  EXPECT_EQ(windowMgr.FindWhisperWindow("Ann"), again);
}

TEST_F(WhisperTest, SavesUnderCleanedNames) {
  UIWhisperWnd* w = Open("a/b");
  w->SendMsg(nullptr, UM_CHAT_LINE, Text("hi there"), 0xFFFF, 2, 0);
  w->SaveWhisper();
  // The second save must not overwrite the first, so it takes the next name with a number, a_b001.
  w->SaveWhisper();
  EXPECT_EQ(FileText("Whisper/a_b.txt"), "hi there\r\n");
  EXPECT_TRUE(FileExists("Whisper/a_b001.txt"));
  windowMgr.SendMsg(UIMGR_OPENWHISPER, Text(".."), 0, 0, 0);
  dynamic_cast<UIWhisperWnd*>(windowMgr.FindWhisperWindow(".."))->SaveWhisper();
  // A partner named with dots alone would name a folder, so the name is reduced to a single
  // underscore.
  EXPECT_TRUE(FileExists("Whisper/_.txt"));
  // The report takes the player's own name and ends in the key line.
  w->SaveReport();
  const std::string report = FileText("Report/Me.txt");
  // A search anchored at position 0 tests the beginning of the report; the key value itself is
  // left open.
  EXPECT_EQ(report.rfind("hi there\r\nKey value:", 0), 0u) << report;
}

TEST_F(WhisperTest, ChosenSaveItemSavesTheConversation) {
  UIWhisperWnd* w = Open("Ann");
  w->SendMsg(nullptr, UM_CHAT_LINE, Text("x"), 0xFFFF, 2, 0);
  w->SendMsg(nullptr, UM_OPEN_POPUP, 0, 0, 0, 0);
  // The choice is reported by partner name, and the menu has to be open by then. With no item
  // given, the conversation is saved.
  windowMgr.NotifyWhisperWindow("Ann");
  EXPECT_TRUE(FileExists("Whisper/Ann.txt"));
  w->SendMsg(nullptr, UM_POPUP_SELECTED, 1, 0, 0, 0);
  EXPECT_FALSE(FileExists("Whisper/Ann001.txt")) << "item 1 befriends";
}

TEST(LogBaseName, CleansOutsideBytes) {
  // The code page decides which bytes belong together. In 932 the pair 83 5C is one character
  // whose second byte equals a backslash, so the pair becomes one underscore. In 1252 the byte E9
  // is a letter by itself and stays, while a lone B0 in 949 lacks its partner and is replaced.
  struct Case {
    std::string name;
    int codePage;
    std::string expected;
  } cases[] = {
      {"a/b", 949, "a_b"},
      {"..", 949, "_"},
      {".", 949, "_"},
      {"", 949, "_"},
      {"a\\b:c*d?e\"f<g>h|i", 949, "a_b_c_d_e_f_g_h_i"},
      {"x\x01y\x7Fz", 949, "x_y_z"},
      {"\x83\x5C"
       "a",
       932, "_a"},  // the trail byte is a separator: the character goes
      {"\x83\x7C"
       "a",
       932,
       "\x83\x7C"
       "a"},  // a trail byte '|' stays inside its character
      {"\xB0\xA1", 949, "\xB0\xA1"},
      {"\xB0", 949, "_"},  // a lone lead byte
      {"\xE9t\xE9", 1252, "\xE9t\xE9"},
      {"..a", 949, "..a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(social::CleanLogBaseName(c.name, c.codePage), c.expected) << c.name;
  std::string hangul;
  for (int i = 0; i < 150; ++i) hangul += "\xB0\xA1";
  // 150 characters of two bytes make 300, cut to the limit of 200. With the "a" in front, 1 + 2 *
  // 99 = 199, and one more pair would reach 201.
  EXPECT_EQ(social::CleanLogBaseName(hangul, 949).size(), 200u);
  EXPECT_EQ(social::CleanLogBaseName("a" + hangul, 949).size(), 199u) << "never half a character";
  EXPECT_EQ(social::CleanLogBaseName(std::string(300, 'q'), 949).size(), 200u);
}

TEST(ChatSpeaker, RoomMarkersAndNameCuts) {
  // The markers begin with the bracket that closes the name, so the name is what stands between
  // the opening bracket and the marker.
  const std::string join = ")joined", leave = ")left";
  struct Case {
    std::string text;
    // Where the marker does not end the text, the part before " : " is the speaker, brackets
    // included. A name of 30 bytes is cut to 24.
    std::string expected;
  } cases[] = {
      {"(Ann)joined", "Ann"},
      {"(Bob)left", "Bob"},
      {"Ann)joined", ""},    // no opening bracket: no name
      {"(Ann)joined!", ""},  // the marker must end the text
      {")joined", ""},
      {"(Ann)joined : x", "(Ann)joined"},
      {"Cid : hi", "Cid"},
      {" : hi", ""},
      {"(" + std::string(30, 'n') + ")left", std::string(24, 'n')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(social::RoomLineSpeaker(c.text, join, leave, 949), c.expected) << c.text;
  std::string hangul;
  for (int i = 0; i < 13; ++i) hangul += "\xB0\xA1";
  bool tooLong = false;
  // 13 characters make 26 bytes, which exceeds 24 and sets the flag. With the "x" in front the cut
  // falls at 1 + 2 * 11 = 23, as a twelfth pair would need 25.
  EXPECT_EQ(social::ChatLineSpeaker(hangul + " : x", 1, nullptr, 949, &tooLong).size(), 24u);
  EXPECT_TRUE(tooLong);
  EXPECT_EQ(social::ChatLineSpeaker("x" + hangul + " : x", 1, nullptr, 949, &tooLong).size(), 23u);
}

}  // namespace
