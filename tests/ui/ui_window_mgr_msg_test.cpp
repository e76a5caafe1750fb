// UIWindowMgr messages: chat lines (white for colour 0, "No Msg" dropped), the loading bar and
// chat-room lines, whisper windows with their cascade, arriving whispers with the friend options
// and the sound, the refresh list and the guild refresh.
#include <gtest/gtest.h>

#include <cstring>

#include "core/mode_hooks.h"
#include "session/session.h"
#include "session/session_services.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;
using uitest::Placeholder;

// SendMsg carries its arguments as integers, so a string travels as its address. No copy is made
// here, and the string must outlive every use of that number.
intptr_t Text(const char* s) { return reinterpret_cast<intptr_t>(s); }

TEST_F(ManagerTest, ChatLinesNeedTheChatWindowAndDropTheMissingMessageTexts) {
  windowMgr.SendMsg(UIMGR_CHATLINE, Text("early"), 0, 0, 0);
  auto* chat = Placeholder(windowMgr.MakeWindow(WID_CHATWND));
  EXPECT_EQ(chat->m_messageCount, 1) << "only UM_SETINFO: the early line is gone";
  struct Case {
    const char* text;
    bool shown;
  } cases[] = {{"No Msg", false}, {"NO MSG", false}, {"No msg", true}, {"No Msg ", true}};
  // Two spellings are dropped, and the match covers the whole text: other capitals or a trailing
  // space let the line through. The count is compared before and after because a shown line adds
  // exactly one message.
  for (const Case& c : cases) {
    const int before = chat->m_messageCount;
    windowMgr.SendMsg(UIMGR_CHATLINE, Text(c.text), 0x123456, 0, 0);
    EXPECT_EQ(chat->m_messageCount - before, c.shown ? 1 : 0) << c.text;
  }
  // The manager turns its own message into the window's message 37 and passes the last two
  // arguments on unchanged. UIMGR_CHATLINE2 below arrives as 115.
  windowMgr.SendMsg(UIMGR_CHATLINE, Text("hi"), 0, 4, 9);
  EXPECT_EQ(chat->m_lastMessage, 37);
  EXPECT_EQ(chat->m_lastArgs[1], 0xFFFFFF) << "colour 0 is white";
  EXPECT_EQ(chat->m_lastArgs[2], 4);
  EXPECT_EQ(chat->m_lastArgs[3], 9);
  windowMgr.SendMsg(UIMGR_CHATLINE2, Text("hi"), 0xFF, 0, 0);
  EXPECT_EQ(chat->m_lastMessage, 115);
  EXPECT_EQ(chat->m_lastArgs[1], 0xFF);
  chat->SetShow(0);
  EXPECT_EQ(windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0), 0);
  EXPECT_EQ(chat->m_show, 1);
  EXPECT_EQ(chat->m_lastMessage, 16);
}

TEST_F(ManagerTest, LoadingBarChatRoomAndUnknownMessages) {
  EXPECT_EQ(windowMgr.SendMsg(UIMGR_LOADINGPROGRESS, 40, 0, 0, 0), 0);  // no window: nothing
  auto* loading = Placeholder(windowMgr.MakeWindow(WID_LOADINGWND));
  windowMgr.SendMsg(UIMGR_LOADINGPROGRESS, 40, 0, 0, 0);
  EXPECT_EQ(loading->m_lastMessage, 17);
  EXPECT_EQ(loading->m_lastArgs[0], 40);
  auto* room = Placeholder(windowMgr.MakeWindow(WID_CHATROOMWND));
  windowMgr.SendMsg(UIMGR_CHATROOMLINE, Text("x"), 0xFF00, 0, 0);
  EXPECT_EQ(room->m_lastMessage, 37);
  EXPECT_EQ(room->m_lastArgs[1], 0xFF00);
  EXPECT_EQ(windowMgr.SendMsg(99, 1, 2, 3, 4), 0);
}

TEST_F(ManagerTest, WhisperWindowsCascadeFromTheSharedRecord) {
  // Seeding the shared record fixes where the cascade starts. The first window takes (0, 347) as
  // it is; the next moves 17 right, but its y restarts at 17 and does not become 364; the third
  // adds 17 to both.
  windowMgr.WHISPERWNDINFO = WndInfo{0, 347, 280, 120};
  const std::pair<int, int> expected[] = {{0, 347}, {17, 17}, {34, 34}};
  const char* names[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(windowMgr.SendMsg(UIMGR_OPENWHISPER, Text(names[i]), 0, 0, 0), 1);
    UIWindow* w = windowMgr.FindWhisperWindow(names[i]);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::pair{w->m_x, w->m_y}), expected[i]) << names[i];
    EXPECT_EQ(windowMgr.GetWindows().back(), w);
  }
  UIWindow* first = windowMgr.FindWhisperWindow("one");
  first->Move(50, 60);
  // The result tells a new window from an existing one: 1 for each name opened above, 0 here.
  EXPECT_EQ(windowMgr.SendMsg(UIMGR_OPENWHISPER, Text("one"), 0, 0, 0), 0);
  EXPECT_EQ((std::pair{first->m_x, first->m_y}), (std::pair{50, 60})) << "left where it is";
  windowMgr.SendMsg(UIMGR_OPENWHISPER, Text("four"), Text("GuildMember"), 0, 0);
  EXPECT_EQ(Placeholder(windowMgr.FindWhisperWindow("four"))->m_title,
            "four  (GuildMember)  *^_^*");
  // The map follows the windows wherever they are deleted.
  windowMgr.PostDeleteWindow(first);
  // The name is looked up after a full pass, since a posted deletion need not take effect at the
  // call itself. RemoveAllWindows below must clear the map as well.
  Frame(639, 0);
  EXPECT_EQ(windowMgr.FindWhisperWindow("one"), nullptr);
  windowMgr.RemoveAllWindows();
  EXPECT_TRUE(windowMgr.GetWhisperWindows().empty());
}

class WhisperTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // Each sound is kept as name/volume/range, so the tests can match its numbers without knowing
    // the wave file. The lambda holds the fixture's address and must not be called once the
    // fixture is gone.
    windowMgr.m_hooks.playWave = [this](const char* name, float, float, float, int volume,
                                        int range, float) {
      sounds.push_back(std::string(name) + "/" + std::to_string(volume) + "/" +
                       std::to_string(range));
    };
    PartyFriendInfo f;
    f.m_name = "Friend";
    g_session.m_friends.push_back(f);
    char me[64] = "Me";
    g_session.SetCharName(me);
  }
  void TearDown() override {
    // The session is global and outlives the fixture, so what a test changes goes back here. The
    // stranger test relies on the options being 1 and sets none itself.
    g_session.m_friends.clear();
    g_session.m_isShowWhisperWnd = g_session.m_isShowWhisperWnd_Friend = 1;
    g_session.m_isPlayWhisperOpenSound = 1;
    char none[64] = {};
    g_session.SetCharName(none);
    ManagerTest::TearDown();
  }
  std::vector<std::string> sounds;
};

// In the whisper tests the result is 1 when the text went into a whisper window and 0 otherwise,
// even if a window was opened.
TEST_F(WhisperTest, AStrangerOpensAWindowWithTheButtonSoundAndGetsTheText) {
  EXPECT_EQ(windowMgr.OnNewWhisper("Stranger", "Stranger : hi", 0x222222), 1);
  auto* w = Placeholder(windowMgr.FindWhisperWindow("Stranger"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_lastMessage, 37);
  EXPECT_EQ(w->m_lastArgs[1], 0x222222);
  EXPECT_EQ(w->m_lastArgs[2], 2);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NE(sounds[0].find("/250/40"), std::string::npos);
  // A second whisper: no sound, the text goes in and the window is raised.
  auto* other = windowMgr.MakeWindow(WID_OPTIONWND);
  EXPECT_EQ(windowMgr.GetWindows().back(), other);
  // The option window is on top at this point, so the raise shows as a change at the end of the
  // list.
  EXPECT_EQ(windowMgr.OnNewWhisper("Stranger", "again", 0x222222), 1);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(windowMgr.GetWindows().back(), w);
  windowMgr.MakeWindow(WID_WORLDMAPWND);
  windowMgr.OnNewWhisper("Stranger", "again", 0x222222);
  EXPECT_NE(windowMgr.GetWindows().back(), w) << "not raised over the world map";
}

TEST_F(WhisperTest, FriendOptionsLookAlikeWarningsAndTheOwnName) {
  windowMgr.MakeWindow(WID_CHATWND);
  auto* chat = Placeholder(windowMgr.WindowOf(WID_CHATWND));
  g_session.m_isShowWhisperWnd_Friend = 0;
  EXPECT_EQ(windowMgr.OnNewWhisper("Friend", "x", 1), 0) << "a friend opens nothing";
  EXPECT_EQ(windowMgr.FindWhisperWindow("Friend"), nullptr);
  windowMgr.SendMsg(UIMGR_OPENWHISPER, Text("Friend"), 0, 0, 0);
  EXPECT_EQ(windowMgr.OnNewWhisper("Friend", "x", 1), 1) << "an open window still gets it";

  const int before = chat->m_messageCount;
  g_session.m_isShowWhisperWnd_Friend = 1;
  // A warning whose text is "No Msg" is dropped by the chat-line filter, so the count stays the
  // same even with the chat window open.
  windowMgr.OnNewWhisper("Friendl", "x", 1);  // looks like a friend's name
  windowMgr.OnNewWhisper("Friendl", "x", 1);
  EXPECT_EQ(chat->m_messageCount - before, 0) << "message 917 is \"No Msg\" without a table";

  sounds.clear();
  // A whisper from oneself opens the window and plays the sound but doesn't deliver the text: the
  // last message is still the set-up one.
  EXPECT_EQ(windowMgr.OnNewWhisper("Me", "Me : hi", 0x7800), 0) << "the own name";
  EXPECT_NE(windowMgr.FindWhisperWindow("Me"), nullptr);
  EXPECT_EQ(Placeholder(windowMgr.FindWhisperWindow("Me"))->m_lastMessage, UM_SETINFO);
  EXPECT_EQ(sounds.size(), 1u);

  g_session.m_isShowWhisperWnd = 0;
  g_session.m_isShowWhisperWnd_Friend = 0;
  EXPECT_EQ(windowMgr.OnNewWhisper("Nobody", "x", 1), 0);
  EXPECT_EQ(windowMgr.FindWhisperWindow("Nobody"), nullptr);
}

TEST_F(ManagerTest, RefreshListInvalidatesEachWindowOnceAndGuildRefresh) {
  windowMgr.RefreshWindows();  // empty: nothing
  auto* a = Listed("a", 0, 0, 10, 10);
  // Drawing clears the dirty flag, so a 1 after RefreshWindows can come from the refresh alone.
  // The second draw resets it to show that another call finds nothing to do.
  a->DoDraw(false);
  windowMgr.AddRefreshWindow(a);
  windowMgr.AddRefreshWindow(a);
  windowMgr.RefreshWindows();
  EXPECT_EQ(a->m_isDirty, 1);
  a->DoDraw(false);
  windowMgr.RefreshWindows();
  EXPECT_EQ(a->m_isDirty, 0) << "the list was emptied";

  EXPECT_EQ(windowMgr.RefreshGuildWindows(), 0);
  auto* guild = Placeholder(windowMgr.MakeWindow(62));
  windowMgr.RefreshGuildWindows();
  EXPECT_EQ(guild->m_lastMessage, 60);
  EXPECT_EQ(windowMgr.IsAllowedId(12345), 1);
}

TEST_F(ManagerTest, TheSessionAndModeRelaysReachTheManager) {
  auto* chat = Placeholder(windowMgr.MakeWindow(WID_CHATWND));
  // The test installs no hooks itself: the relays must already lead to windowMgr when it starts.
  GetModeDrawingHooks().sendMsg(UIMGR_CHATLINE, Text("from the mode"), 0x00FF00);
  EXPECT_EQ(chat->m_lastMessage, 37);
  EXPECT_EQ(chat->m_lastArgs[1], 0x00FF00);
  // The relayed line passes through the same conversion as a direct one, so colour 0 becomes white
  // here too.
  session_link::AddChatLine("from the session", 0, 3);
  EXPECT_EQ(chat->m_lastArgs[1], 0xFFFFFF);
  EXPECT_EQ(chat->m_lastArgs[2], 3);
  EXPECT_TRUE(session_link::SendToWindow(WID_CHATWND, UM_REFRESHITEM));
  EXPECT_EQ(chat->m_lastMessage, UM_REFRESHITEM);
  EXPECT_FALSE(session_link::SendToWindow(WID_ITEMWND, UM_REFRESHITEM)) << "no such window";
  session_link::SetWhisperText("hello");
  EXPECT_EQ(windowMgr.m_chatText, "hello");
  UIWindow* tip = windowMgr.MakeWindow(WID_OPTIONWND);
  GetModeDrawingHooks().postDeleteWindow(tip);
  Frame(639, 479);
  EXPECT_EQ(windowMgr.GetWindow(WID_OPTIONWND), nullptr);
}

}  // namespace
