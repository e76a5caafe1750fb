// Chat sending as the scripted server receives it: the chat, group, whisper and broadcast
// layouts byte for byte, the routing by prefix and chat-window mode, and the flood rules (repeat,
// ten-line history, strikes, the self-imposed ban) on a fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "datakit/table_writer.h"
#include "game/chat_messages.h"
#include "game/game_mode.h"
#include "game/requests/request_writer.h"
#include "net/server_connection.h"
#include "platform/testing/fake_clock.h"
#include "platform/window.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/scripted_server.h"
#include "support/numbered_msg_table.h"
#include "support/temp_game_root.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"

namespace {

using qftest::Bytes;

constexpr uint32_t kOwnAccount = 2000001;

class ChatSendingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qftest::LoadNumberedMsgTable(root);
    g_clientInfo.m_serverType = SERVERTYPE_PRIMARY;
    char name[64] = "Hero";
    g_session.SetCharName(name);
    g_session.m_accountId = int32_t(kOwnAccount);
    g_session.m_guildId = 0;
    g_session.m_chatTarget = 0;
    g_session.m_commandOptions.fill(0);
    g_session.ClearPartyMembers();
    GetHotKeyServices().keyDown = [this](uint32_t vk) { return vk == heldKey; };
    ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
    ASSERT_TRUE(server.Accept());
  }
  void TearDown() override {
    GetHotKeyServices().keyDown = nullptr;
    windowMgr.m_chatText.clear();
    windowMgr.DeleteWindow(WID_CHATWND);  // shown by the warning lines
    GetServerConnection()->Close();
    GetServerConnection()->ResetBuffers();
    ResetMsgStringTable();
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
  }
  // Types a line and sends it with a message.
  void Say(const std::string& text, int32_t message = MM_SEND_CHAT, intptr_t a = 0) {
    windowMgr.m_chatText = text;
    mode.SendMsg(message, a, 0, 0);
  }
  // Every packet sent since the last call (a 2-byte fence request marks the end).
  std::vector<Bytes> Sent() {
    RequestWriter(0x01ED).Send();
    std::vector<Bytes> packets;
    for (int tries = 0; tries < 100; ++tries) {
      server.WaitForBytes(server.Received().size() + 1, 50);
      packets = server.ReceivedPackets();
      if (!packets.empty() && packets.back() == Bytes{0xED, 0x01}) break;
    }
    if (!packets.empty()) packets.pop_back();
    server.ClearReceived();
    return packets;
  }
  static Bytes Chat(uint16_t id, const std::string& line) {
    Bytes b(4);
    WriteU16(b.data(), id);
    WriteU16(b.data() + 2, uint16_t(4 + line.size() + 1));
    b.insert(b.end(), line.begin(), line.end());
    b.push_back(0);
    return b;
  }
  static Bytes Ban() {
    Bytes b(9);
    WriteU16(b.data(), 0x0149);
    WriteU32(b.data() + 2, kOwnAccount);
    b[6] = 2;
    WriteU16(b.data() + 7, 10);
    return b;
  }
  TempGameRoot root;
  plat::testing::FakeClock clock{100000};
  qftest::ScriptedServer server;
  GameMode mode;
  uint32_t heldKey = 0;
};

TEST_F(ChatSendingTest, LayoutsByteForByte) {
  Say("hello");
  Say("to the party", MM_PARTY_CHAT);
  Say("to the guild", MM_GUILD_CHAT);  // no guild: nothing
  g_session.m_guildId = 7;
  Say("to the guild", MM_GUILD_CHAT);
  Say("battle", MM_BATTLE_CHAT);
  Say("all", MM_BROADCAST, 0);
  Say("here", MM_BROADCAST, 3);
  Say("blue", MM_BROADCAST, 5);
  std::vector<Bytes> sent = Sent();
  const std::vector<Bytes> expected = {
      Chat(0x00F3, "Hero : hello"),       Chat(0x0108, "Hero : to the party"),
      Chat(0x017E, "Hero : to the guild"), Chat(0x02DB, "Hero : battle"),
      Chat(0x0099, "Hero: all"),          Chat(0x019C, "here"),
      Chat(0x019C, "blueblue")};
  EXPECT_EQ(sent, expected);
  EXPECT_TRUE(windowMgr.m_chatText.empty());
  // The empty chat packet: four bytes whose length field says 2.
  mode.SendMsg(MM_SEND_EMPTY_CHAT, 0, 0, 0);
  ASSERT_TRUE(server.WaitForBytes(4));
  EXPECT_EQ(server.Received(), (Bytes{0xF3, 0x00, 0x02, 0x00}));
}

TEST_F(ChatSendingTest, StatusOneHundredSevenMutesEveryKindOfLine) {
  g_session.m_guildId = 7;
  g_session.m_activeStatuses = {12, 107};
  Say("hello");
  Say("to the party", MM_PARTY_CHAT);
  Say("to the guild", MM_GUILD_CHAT);
  Say("psst", MM_WHISPER, reinterpret_cast<intptr_t>("Friend"));
  EXPECT_TRUE(Sent().empty());
  g_session.m_activeStatuses = {12};
  Say("hello");
  EXPECT_EQ(Sent(), std::vector<Bytes>{Chat(0x00F3, "Hero : hello")});
  g_session.m_activeStatuses.clear();
}

TEST_F(ChatSendingTest, WhisperLayoutAndOwnName) {
  Say("psst", MM_WHISPER, reinterpret_cast<intptr_t>("Friend"));
  Say("to me", MM_WHISPER, reinterpret_cast<intptr_t>("Hero"));
  EXPECT_TRUE(windowMgr.m_chatText.empty());
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  Bytes w(28, 0);
  WriteU16(w.data(), 0x0096);
  WriteU16(w.data() + 2, 28 + 4 + 1);
  std::memcpy(w.data() + 4, "Friend", 6);
  for (char c : std::string("psst")) w.push_back(uint8_t(c));
  w.push_back(0);
  EXPECT_EQ(sent[0], w);
  EXPECT_EQ(mode.m_lastWhisperTarget, "Hero");
  EXPECT_EQ(mode.m_lastWhisperText, "psst");
  // A name of 24 bytes fills its field whole.
  const std::string longName(24, 'L');
  Say("hi", MM_WHISPER, reinterpret_cast<intptr_t>(longName.c_str()));
  const std::vector<Bytes> more = Sent();
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(std::string(more[0].begin() + 4, more[0].begin() + 28), longName);
}

// A prompt waiting for a number typed into chat gets the line as a number (one per waiting
// entry), before the chat line itself.
TEST_F(ChatSendingTest, ANumberPromptGetsTheLineAsANumber) {
  windowMgr.m_intList = {3, 225, 225};
  Say("1234");
  windowMgr.m_intList.clear();
  Say("1234x");
  const Bytes number{0x86, 0x02, 0xD2, 0x04};
  EXPECT_EQ(Sent(), (std::vector<Bytes>{number, number, Chat(0x00F3, "Hero : 1234"),
                                        Chat(0x00F3, "Hero : 1234x")}));
}

TEST_F(ChatSendingTest, LongLinesAreCut) {
  // Normal chat: the text to 246 bytes, the line to 246 bytes.
  Say(std::string(300, 'a'));
  // A guild line of 1020 bytes or more is dropped; 255 bytes of text stay within it.
  g_session.m_guildId = 7;
  Say(std::string(300, 'b'), MM_GUILD_CHAT);
  // A whisper of 222 bytes or more is not sent.
  Say(std::string(230, 'c'), MM_WHISPER, reinterpret_cast<intptr_t>("Friend"));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Chat(0x00F3, ("Hero : " + std::string(300, 'a')).substr(0, 246)));
  EXPECT_EQ(sent[1], Chat(0x017E, "Hero : " + std::string(255, 'b')));
}

TEST_F(ChatSendingTest, ThirdRepeatIsRefusedExceptOnGuildServers) {
  for (int i = 0; i < 3; ++i) {
    clock.Advance(1000);
    Say("same");
  }
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_TRUE(windowMgr.m_chatText.empty());
  g_clientInfo.m_serverType = SERVERTYPE_GUILD;
  mode.m_lastChatLine.clear();
  for (int i = 0; i < 3; ++i) {
    clock.Advance(1000);
    Say("again");
  }
  EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(ChatSendingTest, TenFastLongLinesWarnAndAskForTheBan) {
  // Ten different lines of 20 bytes or more within 30 seconds, not within 10.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(2500);
    Say("a line of twenty bytes " + std::to_string(i * 37));
  }
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(sent[9], Ban());  // before the tenth line, which still goes out
  EXPECT_EQ(ReadU16(sent[10].data()), 0x00F3);
}

TEST_F(ChatSendingTest, TenLinesWithinTenSecondsBan) {
  for (int i = 0; i < 10; ++i) {
    clock.Advance(500);
    Say("x" + std::to_string(i * 11));
  }
  std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(sent[9], Ban());
  // A guild server never sends it.
  g_clientInfo.m_serverType = SERVERTYPE_GUILD;
  mode.ApplySelfChatBan();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatSendingTest, ThirdStrikeWithinNinetySecondsBans) {
  // A line, then one a byte longer at the end, then the first again: three matches within 30 s
  // make a strike. Each round starts after the earlier lines have aged out.
  const char* lines[] = {"buy my sword", "buy my swordd", "buy my sword"};
  int bans = 0;
  for (int round = 0; round < 3; ++round) {
    clock.Advance(30000);
    for (const char* line : lines) {
      clock.Advance(1000);
      Say(line);
      mode.m_lastChatLine.clear();  // the repeat rule aside
    }
    for (const Bytes& p : Sent()) bans += p == Ban();
    EXPECT_EQ(mode.m_chatStrikeCount, round < 2 ? round + 1 : 0) << round;
  }
  EXPECT_EQ(bans, 1);
}

TEST_F(ChatSendingTest, RoutingByPrefixKeysAndMode) {
  PartyFriendInfo member;
  member.m_name = "Pal";
  struct Case {
    std::string input;
    bool party, guild;  // in a party, in a guild
    int32_t mode;
    uint32_t key;
    uint16_t packet;  // 0: nothing
    std::string line;
  };
  const Case cases[] = {
      {"%word", true, false, 0, 0, 0x0108, "Hero : word"},
      {"%word", false, false, 0, 0, 0x00F3, "Hero : word"},
      {"%", true, false, 0, 0, 0, ""},
      {"$word", false, true, 0, 0, 0x017E, "Hero : word"},
      {"plain", true, true, 0, plat::win::kVkControl, 0x0108, "Hero : plain"},
      {"plain", true, true, 0, plat::win::kVkMenu, 0x017E, "Hero : plain"},
      {"plain", true, true, 1, 0, 0x0108, "Hero : plain"},
      {"%plain", true, true, 1, 0, 0x00F3, "Hero : plain"},
      {"plain", false, false, 1, 0, 0x00F3, "Hero : plain"},
      {"plain", true, true, 2, 0, 0x017E, "Hero : plain"},
      {"$plain", true, true, 2, 0, 0x00F3, "Hero : plain"},
      {"plain", true, false, 2, 0, 0x00F3, "Hero : plain"},
  };
  int n = 0;
  for (const Case& c : cases) {
    g_session.ClearPartyMembers();
    if (c.party) g_session.AddPartyMember(member);
    g_session.m_guildId = c.guild ? 7 : 0;
    g_session.m_chatTarget = c.mode;
    heldKey = c.key;
    mode.m_lastChatLine.clear();
    clock.Advance(40000);
    windowMgr.m_chatText = c.input;
    mode.RouteChatInput(false);
    const std::vector<Bytes> sent = Sent();
    if (c.packet == 0) {
      EXPECT_TRUE(sent.empty()) << n;
    } else {
      ASSERT_EQ(sent.size(), 1u) << n;
      EXPECT_EQ(sent[0], Chat(c.packet, c.line)) << n;
    }
    ++n;
  }
  heldKey = 0;
  g_session.m_commandOptions[185] = 1;  // the battle channel takes every line
  windowMgr.m_chatText = "fight";
  mode.RouteChatInput(false);
  windowMgr.m_chatText = "fight2";
  mode.RouteChatInput(true);  // command 50: always normal chat
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Chat(0x02DB, "Hero : fight"));
  EXPECT_EQ(sent[1], Chat(0x00F3, "Hero : fight2"));
}

TEST_F(ChatSendingTest, FileLines) {
  const char file[] = "zero\r\nfirst line\r\n\tsec\tond\r\nthird";
  const auto* bytes = reinterpret_cast<const uint8_t*>(file);
  EXPECT_EQ(ReadChatFileLine(bytes, sizeof file - 1, 0), "zero");
  EXPECT_EQ(ReadChatFileLine(bytes, sizeof file - 1, 2), "second");
  EXPECT_EQ(ReadChatFileLine(bytes, sizeof file - 1, 3), "third");
  EXPECT_EQ(ReadChatFileLine(bytes, sizeof file - 1, 9), "");
  char text[] = "Abc xyZ!";
  UnscrambleText(text);
  EXPECT_STREQ(text, "Nop klM!");
  UnscrambleText(text);
  EXPECT_STREQ(text, "Abc xyZ!");
  // A missing file sends nothing; a kind other than the two files is refused.
  mode.SendMsg(MM_SEND_FILE_LINE, 0, 0, 0);
  mode.SendMsg(MM_SEND_FILE_LINE, 12345, 0, 0);
  EXPECT_TRUE(Sent().empty());
  // Every line the same: whichever the random line is, it goes out.
  std::string joke;
  for (int i = 0; i < 120; ++i) joke += "knock knock\r\n";
  root.Write("data/BA_frostjoke.txt", joke);
  mode.SendMsg(MM_SEND_FILE_LINE, 1, 0, 0);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Chat(0x00F3, "Hero : knock knock"));
  // Any other kind names the file, and the second value is the line; a name that leaves the
  // data folder opens nothing.
  root.Write("data/lines.txt", "zero\r\none\r\ntwo\r\n");
  mode.SendMsg(MM_SEND_FILE_LINE, reinterpret_cast<intptr_t>("lines.txt"), 2, 0);
  mode.SendMsg(MM_SEND_FILE_LINE, reinterpret_cast<intptr_t>("..\\data\\lines.txt"), 1, 0);
  EXPECT_EQ(Sent(), std::vector<Bytes>{Chat(0x00F3, "Hero : two")});
}

}  // namespace
