// Chat, whispers, broadcasts and names through the pump: ignored speakers, the chat room, the
// broadcast prefixes (only where the text reaches them) and colours, the own whisper, the
// auto-reply loop, texts cut to the line buffer, the players-online words, the disconnect notice
// and the name caches.
#include <gtest/gtest.h>

#include "game/chat_messages.h"
#include "game/game_mode_messages.h"
#include "game/packet_handler_fixture.h"
#include "session/tables/msg_string_table.h"
#include "support/packet_builder.h"
#include "support/temp_game_root.h"
#include "ui/ui_window_mgr.h"

namespace qftest {
namespace {

struct SeenChatLine {
  int message;
  std::string text;
  uint32_t colour;
  int kind;
};

class ChatRecordingMode : public RecordingGameMode {
 public:
  // Requests to show the chat window are left out, so the size of lines counts texts alone.
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int kind,
                   intptr_t) override {
    if (message != UIMGR_SHOWCHAT) lines.push_back({message, text, colour, kind});
  }
  // The message names only the receiver; the text is whatever the chat line holds at that moment.
  // It is copied here because the handler puts the typed text back afterwards.
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == MM_WHISPER)
      whispered.emplace_back(reinterpret_cast<const char*>(a), ChatInput());
    return RecordingGameMode::SendMsg(message, a, b, c);
  }
  std::vector<SeenChatLine> lines;
  std::vector<std::pair<std::string, std::string>> whispered;  // receiver, the text sent
};

class ChatPackets : public PacketHandlerTest {
 protected:
  // chat_ takes over as the current mode while sharing the base fixture's world and connection, so
  // it is the one that reads the fed packets. It is installed after the base set-up so that it
  // stays the current one.
  void SetUp() override {
    PacketHandlerTest::SetUp();
    chat_.m_world = &world_;
    chat_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &chat_;
    // Whispers go to the chat window, not to whisper windows of their own.
    g_session.m_isShowWhisperWnd = 0;
    g_session.m_isShowWhisperWnd_Friend = 0;
  }
  // chat_ only borrows the world, so it lets go of it before the base fixture takes things down.
  void TearDown() override {
    chat_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  // The packets are handled inside this call, so a test can check the outcome on the next line.
  void Feed(const Bytes& b) {
    connection_.Feed(b);
    chat_.PollPackets();
  }
  // Only the characters themselves are copied, without a zero byte, so a short text has nothing of
  // its own to stop a reader that goes too far.
  static Bytes Text(uint16_t id, uint32_t textOffset, const std::string& text) {
    PacketBuilder b = PacketBuilder::Variable(id);
    b.Raw(textOffset, text.data(), text.size());
    return b.Build();
  }
  ChatRecordingMode chat_;
};

TEST_F(ChatPackets, PublicChatOfAnIgnoredActorShowsNothing) {
  // The same packet is fed twice and only the ignore list changes between, so the list alone
  // explains the missing line.
  g_session.AddIgnoredId(4444);
  Feed(PacketBuilder::Variable(0x008d).U32(4, 4444).Append("Eve : hello").Build());
  EXPECT_TRUE(chat_.lines.empty());
  g_session.ClearIgnoredIds();
  Feed(PacketBuilder::Variable(0x008d).U32(4, 4444).Append("Eve : hello").Build());
  ASSERT_EQ(chat_.lines.size(), 1u);
  EXPECT_EQ(chat_.lines[0].text, "Eve : hello");
  EXPECT_EQ(chat_.lines[0].colour, 0xffffffu);
  EXPECT_EQ(chat_.lines[0].kind, 1);
}

TEST_F(ChatPackets, LongLinesAreCutToTheLineBuffer) {
  const std::string longText(600, 'x');
  Feed(PacketBuilder::Variable(0x008d).U32(4, 1).Append(longText).Build());
  ASSERT_EQ(chat_.lines.size(), 1u);
  // 255 characters and the closing zero byte make a 256-byte buffer.
  EXPECT_EQ(chat_.lines[0].text.size(), 255u);
  // A text ends at its zero byte even when the packet goes on.
  chat_.lines.clear();
  // The length of 12 is given because the string would otherwise stop at the zero: 7 characters,
  // the zero and 4 of "junk".
  Feed(PacketBuilder::Variable(0x008e).Append(std::string("me : hi\0junk", 12)).Build());
  ASSERT_EQ(chat_.lines.size(), 1u);
  EXPECT_EQ(chat_.lines[0].text, "me : hi");
  EXPECT_EQ(chat_.lines[0].colour, 0xff00u);
}

TEST_F(ChatPackets, BroadcastPrefixes) {
  struct Case {
    std::string text;
    std::string shown;
    uint32_t colour;
    int kind;
  };
  // Colours are written red first but come out with red in the low byte, so "FF0000" gives
  // 0x0000ff. "micc" drops 4 + 24 + 6 = 34 characters before its text, with the colour in the last
  // 6; "miccshort" has 9 and shows nothing. With '#', the part up to the ':' is cut.
  const Case cases[] = {
      {"toolFF0000alarm", "alarm", 0x0000ff, 0},
      {"TOOL00ff00green", "green", 0x00ff00, 0},
      {"tool12", "", 0xffff, 0},  // too short for its colour: nothing read past the text
      {"blueseas", "seas", 0xffff00, 0},
      {"\xba\xed\xb7\xe7sky", "sky", 0xffff00, 0},  // the Korean word in its code page
      {"\xeb\xb8\x94\xeb\xa3\xa8sky", "\xeb\xb8\x94\xeb\xa3\xa8sky", 0xffff, 0},  // not text of it
      {std::string("micc") + std::string(24, 'f') + "0000FFtext", "text", 0xff0000, 0},
      {"miccshort", "", 0xffff, 0},
      {"Bob#anything:hello", "Bob:hello", 0xffff, 0},
      {"#start", "#start", 0xffff, 0},  // a '#' as the first character is not a cut
      {"ssssquiet", "quiet", 0xffff, 13},
      {"plain notice", "plain notice", 0xffff, 0},
  };
  for (const Case& c : cases) {
    chat_.lines.clear();
    chat_.noticeBoxes.clear();
    Feed(Text(0x009a, 4, c.text));
    ASSERT_GE(chat_.lines.size(), 1u) << c.text;
    EXPECT_EQ(chat_.lines[0].text, c.shown) << c.text;
    EXPECT_EQ(chat_.lines[0].colour, c.colour) << c.text;
    EXPECT_EQ(chat_.lines[0].kind, c.kind) << c.text;
    EXPECT_EQ(chat_.lines.size(), c.kind == 13 ? 1u : 2u) << c.text;  // and the battle chat
    ASSERT_EQ(chat_.noticeBoxes.size(), 1u);
    // The notice box gets the text after the prefix is cut, and it gets one even when nothing is
    // left.
    EXPECT_EQ(chat_.noticeBoxes[0].text, c.shown);
  }
}

TEST_F(ChatPackets, WhispersFromOthersShowAndTheOwnDoesNot) {
  char own[64] = "Myself";
  g_session.SetCharName(own);
  Feed(PacketBuilder::Variable(0x0097).Text(4, "Alice", 24).Append("hi there").Build());
  ASSERT_EQ(chat_.lines.size(), 1u);
  EXPECT_EQ(chat_.lines[0].text, "( From Alice ) : hi there");
  EXPECT_EQ(chat_.lines[0].colour, 0xffffu);
  EXPECT_EQ(chat_.lines[0].kind, 2);
  chat_.lines.clear();
  // The sender has the player's own name, and that alone must keep the line from being shown.
  Feed(PacketBuilder::Variable(0x0097).Text(4, "Myself", 24).Append("echo").Build());
  EXPECT_TRUE(chat_.lines.empty());
}

TEST_F(ChatPackets, AutoReplyNeverAnswersAnAutoReply) {
  g_session.m_autoReplyOn = 1;
  g_session.m_autoReplyText = "away";
  const std::string autoReply = GetMsgStr(941);
  // The count runs over all messages so far, so the second check still expects 1 and not 0.
  const auto replies = [&] {
    int n = 0;
    for (const auto& m : chat_.messages) n += m.first == 11;
    return n;
  };
  // Sending borrows the chat line, so unfinished typing is planted here to show that it is neither
  // sent nor lost.
  windowMgr.m_chatText = "half typed";
  Feed(PacketBuilder::Variable(0x0097).Text(4, "Bob", 24).Append("ping").Build());
  EXPECT_EQ(replies(), 1);
  // The reply is the away text, not whatever the chat line held, and that line is kept.
  ASSERT_EQ(chat_.whispered.size(), 1u);
  EXPECT_EQ(chat_.whispered[0].first, "Bob");
  EXPECT_EQ(chat_.whispered[0].second, autoReply + "away");
  EXPECT_EQ(windowMgr.m_chatText, "half typed");
  windowMgr.m_chatText.clear();
  // This whisper starts with message 941, the same words that open the player's own automatic
  // answers. Recognising them keeps two players who are both away from answering each other
  // without end.
  Feed(PacketBuilder::Variable(0x0097).Text(4, "Bob", 24).Append(autoReply + "busy too").Build());
  EXPECT_EQ(replies(), 1) << "an answer that begins as an auto-reply gets none";
  g_session.m_autoReplyOn = 0;
}

TEST_F(ChatPackets, WhisperAnswers) {
  // The answer packet carries only a result, so the receiver and the text shown come from these
  // two stored values.
  chat_.m_lastWhisperTarget = "Carol";
  chat_.m_lastWhisperText = "yo";
  Feed(PacketBuilder(0x0098, 3).U8(2, 0).Build());
  ASSERT_EQ(chat_.lines.size(), 1u);
  EXPECT_EQ(chat_.lines[0].text, "( To Carol ) : yo");
  chat_.lines.clear();
  // One pending silent answer swallows the next result, even a failure, and is used up by it. The
  // result after that shows its line again.
  chat_.m_silentWhisperAcks = 1;
  Feed(PacketBuilder(0x0098, 3).U8(2, 1).Build());
  EXPECT_TRUE(chat_.lines.empty());
  EXPECT_EQ(chat_.m_silentWhisperAcks, 0);
  Feed(PacketBuilder(0x0098, 3).U8(2, 3).Build());
  ASSERT_EQ(chat_.lines.size(), 1u);
  EXPECT_EQ(chat_.lines[0].text, "(Carol)" + std::string(GetMsgStr(150)));
}

TEST_F(ChatPackets, RightToLeftOrderAndHiddenChatOfOthers) {
  // The lines are cleared first and "(none)" stands for no line, so each check sees only its own
  // packet.
  const auto chat = [this](uint32_t id, const char* text) {
    chat_.lines.clear();
    Feed(PacketBuilder::Variable(0x008d).U32(4, id).Append(text).Build());
    return chat_.lines.empty() ? std::string("(none)") : chat_.lines[0].text;
  };
  g_session.m_isRightToLeft = 1;
  EXPECT_EQ(chat(5, "Eve : hi : there"), "Eve : hi : there");  // not the right-to-left service
  g_clientInfo.m_serviceType = SERVICE_UAE;
  // The line is split at the first " : " only: "Eve" moves to the end and "hi : there" stays
  // whole.
  EXPECT_EQ(chat(5, "Eve : hi : there"), "hi : there : Eve");
  EXPECT_EQ(chat(5, "no separator"), "no separator");
  // The echo of the player's own line is turned the same way.
  chat_.lines.clear();
  Feed(PacketBuilder::Variable(0x008e).Append("Me : hello").Build());
  ASSERT_FALSE(chat_.lines.empty());
  EXPECT_EQ(chat_.lines[0].text, "hello : Me");
  // The service is still SERVICE_UAE here, so this checks the other half of the condition: without
  // the flag the order stays as sent.
  g_session.m_isRightToLeft = 0;
  EXPECT_EQ(chat(5, "Eve : hi"), "Eve : hi");
  // "/nm" (command 113) and "/nm2" (147) each hide other players' lines until switched back.
  for (const int32_t command : {113, 147}) {
    SCOPED_TRACE(command);
    chat_.ProcessCommand(command, nullptr);
    EXPECT_EQ(chat(5, "Eve : hi"), "(none)");
    // The second call must undo the first, which also gives the next command a start with other
    // players' lines visible.
    chat_.ProcessCommand(command, nullptr);
    EXPECT_EQ(chat(5, "Eve : hi"), "Eve : hi");
  }
}

TEST_F(ChatPackets, ChatAndWhispersGoToTheChatLogWhileItIsOn) {
  // The log is written below a temporary root, so the test can read it back without touching a
  // real game folder.
  TempGameRoot root;
  g_clientInfo.m_adminAids = {uint32_t(kOwnId)};
  g_session.m_chatLogSwitch = 1;
  // The path has to be chosen before the first line arrives, since that line is expected at the
  // top of the log.
  chat_.ChooseChatLogPath();
  Feed(PacketBuilder::Variable(0x008d).U32(4, 5).Append("Eve : hello").Build());
  Feed(PacketBuilder::Variable(0x008e).Append("me : hi").Build());
  Feed(PacketBuilder::Variable(0x0097).Text(4, "Bob", 24).Append("psst").Build());
  chat_.m_lastWhisperTarget = "Carol";
  chat_.m_lastWhisperText = "yo";
  // Three answers are fed but the expected log has only two lines about Carol, so one of them must
  // leave nothing there.
  for (uint8_t result : {0, 2, 7}) Feed(PacketBuilder(0x0098, 3).U8(2, result).Build());
  // The switch is off for just one line, which must be missing from the file, and is on again
  // before the log is closed.
  g_session.m_chatLogSwitch = 0;
  Feed(PacketBuilder::Variable(0x008d).U32(4, 5).Append("Eve : unlogged").Build());
  g_session.m_chatLogSwitch = 1;
  // The log is closed first so that everything written is in the file when it is read.
  chat_.CloseChatLog();
  const std::vector<uint8_t> bytes = root.Read("Chat/Chat.txt");
  // Each entry ends with its zero byte and then a line break. The zeros are added as single
  // characters, since one inside a literal would end the text there.
  const std::string expected = std::string("Eve : hello") + '\0' + "\r\nme : hi" + '\0' +
                               "\r\n( From Bob ) : psst" + '\0' + "\r\n( To Carol ) : yo" + '\0' +
                               "\r\n(Carol)" + GetMsgStr(148) + '\0' + "\r\n";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  g_session.m_chatLogSwitch = 0;
  g_clientInfo.m_adminAids.clear();
}

TEST_F(ChatPackets, PlayersOnlineWordsOnTheCrowdService) {
  g_clientInfo.m_serviceType = 3;
  struct Case {
    uint32_t count;
    int32_t msg;
  };
  // 6000 and 6001 sit on the two sides of a limit. Taken whole, 70000 would lie above it with
  // 6001; message 826 shows that only the low 16 bits count.
  for (const Case& c : {Case{6000, 827}, Case{6001, 828}, Case{1000, 825}, Case{70000, 826}}) {
    chat_.lines.clear();
    Feed(PacketBuilder(0x00c2, 6).U32(2, c.count).Build());
    ASSERT_EQ(chat_.lines.size(), 1u);
    EXPECT_EQ(chat_.lines[0].text, GetMsgStr(c.msg)) << c.count;  // 70000 taken as 16 bits: 4464
  }
}

TEST_F(ChatPackets, DisconnectNoticeReturnsToLogin) {
  g_clientInfo.m_serviceType = 1;
  // The name is emptied first, so that "login.rsw" can only come from the handler.
  g_modeMgr.m_nextMapName[0] = '\0';
  Feed(PacketBuilder(0x0081, 3).U8(2, 15).Build());
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "login.rsw");
  EXPECT_EQ(g_modeMgr.m_nextModeType, MT_LOGIN);
}

TEST_F(ChatPackets, NameRepliesFillTheCaches) {
  // All three packets arrive in one feed and must be handled by one poll. The second name fills
  // its 24 bytes, and the next packet follows at once, so reading past the field would pick up
  // that packet's bytes.
  Feed(Concat({PacketBuilder(0x0095, 30).U32(2, 77).Text(6, "Dora", 24).Build(),
               PacketBuilder(0x0194, 30).U32(2, 88).Text(6, std::string(24, 'n'), 24).Build(),
               PacketBuilder(0x0195, 102)
                   .U32(2, 99)
                   .Text(6, "Eli", 24)
                   .Text(30, "Party", 24)
                   .Text(54, "Guild", 24)
                   .Text(78, "Chief", 24)
                   .Build()}));
  EXPECT_EQ(chat_.m_actorNameCache[77].texts[0], "Dora");
  EXPECT_EQ(chat_.m_charNameCache[88], std::string(24, 'n'));  // unterminated: bounded by 24
  // The four texts of 0x0195 start at 6, 30, 54 and 78 and are stored in that order, so index 3 is
  // the one at 78.
  EXPECT_EQ(chat_.m_actorNameCache[99].texts[3], "Chief");
}

TEST_F(ChatPackets, ChatRoomTakesPublicChat) {
  UIWindow* room = GetWindowMgr().MakeWindow(WID_CHATROOMWND);
  if (!room) GTEST_SKIP() << "no chat-room window here";
  Feed(PacketBuilder::Variable(0x008d).U32(4, 5).Append("Fay : in the room").Build());
  // Exactly one line is expected: with a room open the text goes there, in the room's own colour,
  // and not to the normal chat as well.
  ASSERT_EQ(chat_.lines.size(), 1u);
  EXPECT_EQ(chat_.lines[0].message, UIMGR_CHATROOMLINE);
  EXPECT_EQ(chat_.lines[0].colour, 0x222222u);
  GetWindowMgr().DeleteWindow(WID_CHATROOMWND);
}

}  // namespace
}  // namespace qftest
