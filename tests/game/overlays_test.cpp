// The small services of the game mode: the item-use table with the elemental converters, the
// chat log's bytes and file names in a temporary game root, repeated sounds on the fake clock
// with their bound, the follow clocks and the stat-raise requests per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/overlays.h"
#include "net/server_connection.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/scripted_server.h"
#include "support/temp_game_root.h"

namespace {

using qftest::Bytes;

// Checks small game mode services one by one, most of them through public fields and global state.
// The item table is a plain lookup, the chat log writes real files below a temporary root, and
// repeated sounds run on a fake clock. The stat raises go over a real connection to a scripted
// server and are compared as packets. Tests that change globals put them back at the end, because
// later tests share them.
TEST(ItemUseFeedback, TableAndConverters) {
  struct Case {
    int32_t item;
    std::vector<int32_t> effects;
    const char* sound;
  };
  const Case cases[] = {
      {501, {204}, nullptr},
      {556, {207}, nullptr},
      {522, {}, "_heal_effect.wav"},
      {12123, {491}, "_heal_effect.wav"},
      {684, {261, 220}, nullptr},
      {12030, {578}, nullptr},
      {12252, {594}, nullptr},
      {12317, {706}, nullptr},
      {14550, {686}, nullptr},
      {12045, {593}, nullptr},  // no row of its own: the converter's
      {12204, {594}, nullptr},
      {12100, {598}, nullptr},
      {12120, {147}, "evil_cloud_hermit_attack.wav"},  // keeps its own
      {9999, {}, nullptr},
  };
  for (const Case& c : cases) {
    const ItemUseFeedback f = GetItemUseFeedback(c.item);
    EXPECT_EQ(f.effects, c.effects) << c.item;
    // A missing sound is a null pointer, turned into an empty string on both sides so that the
    // comparison never receives null.
    EXPECT_STREQ(f.sound ? f.sound : "", c.sound ? c.sound : "") << c.item;
  }
}

// Logging needs the account id in the admin list and the switch on, so both are set up here.
// TearDown closes the log while the temporary root still exists, and mode, declared after root, is
// also destroyed before it.
class ChatLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clientInfo.m_adminAids = {2000001};
    g_session.m_accountId = 2000001;
    g_session.m_chatLogSwitch = 1;
  }
  void TearDown() override {
    mode.CloseChatLog();
    g_clientInfo.m_adminAids.clear();
    g_session.m_chatLogSwitch = 0;
  }
  TempGameRoot root;
  GameMode mode;
};

TEST_F(ChatLogTest, LinesAreAppendedWithTheirZeroAndCrLf) {
  mode.ChooseChatLogPath();
  EXPECT_EQ(GameMode::ChatLogPath(), "Chat\\Chat.txt");
  mode.WriteChatLog("abc");
  mode.WriteChatLog("");
  mode.WriteChatLog("de");
  mode.CloseChatLog();
  const std::vector<uint8_t> bytes = root.Read("Chat/Chat.txt");
  // The length is given because the text contains zeros and would otherwise end at the first. The
  // three lines take 6, 3 and 5 bytes, 14 in all.
  const std::string expected("abc\0\r\n\0\r\nde\0\r\n", 14);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(mode.m_chatLogState, 3);
}

TEST_F(ChatLogTest, TheNextFreeNameIsChosen) {
  root.Write("Chat/Chat.txt", "x");
  root.Write("Chat/Chat001.txt", "x");
  mode.ChooseChatLogPath();
  EXPECT_EQ(GameMode::ChatLogPath(), "Chat\\Chat002.txt");
  // Starts at 2 because the plain name and 001 are already taken. With all names up to 999 in use,
  // the search must go on to four digits.
  for (int i = 2; i <= 999; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Chat/Chat%03d.txt", i);
    root.Write(name, "x");
  }
  mode.ChooseChatLogPath();
  EXPECT_EQ(GameMode::ChatLogPath(), "Chat\\Chat1000.txt");  // runs on past 999
}

// The account id and the switch are still set, so the empty admin list alone stops the log. Not
// even the folder may be created.
TEST_F(ChatLogTest, OthersKeepNoLog) {
  g_clientInfo.m_adminAids.clear();
  mode.ChooseChatLogPath();
  mode.WriteChatLog("secret");
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "Chat"));
}

TEST(RepeatSounds, OneEntryPerSoundAndActorAndABound) {
  plat::testing::FakeClock clock{1000};
  GameMode mode;
  // At actors that are not in sight: the times run, nothing plays.
  mode.AddRepeatSound("a.wav", 3, 500);
  // Sound name and actor together form the key: the same pair takes the new interval and counts
  // from now, 1000 + 800 = 1800, while actor 7 gets an entry of its own.
  mode.AddRepeatSound("a.wav", 3, 800);  // renewed, not added
  mode.AddRepeatSound("a.wav", 7, 500);
  ASSERT_EQ(mode.m_repeatSounds.size(), 2u);
  EXPECT_EQ(mode.m_repeatSounds[0].interval, 800u);
  EXPECT_EQ(mode.m_repeatSounds[0].next, 1800u);
  clock.Advance(799);
  mode.PlayRepeatSounds();
  EXPECT_EQ(mode.m_repeatSounds[0].next, 1800u);  // not yet
  // It was due at 1500 but is handled at 1799, and the next time counts from then: 1799 + 500 =
  // 2299.
  EXPECT_EQ(mode.m_repeatSounds[1].next, 2299u);  // its time came
  clock.Advance(1);
  mode.PlayRepeatSounds();
  // A sound is due when the clock equals its time: at 1800 it moves on to 1800 + 800 = 2600.
  EXPECT_EQ(mode.m_repeatSounds[0].next, 2600u);
  // Each name is new, so none of these renews an entry, and the list has to stop growing at 32.
  for (int i = 0; i < 500; ++i) mode.AddRepeatSound("s" + std::to_string(i) + ".wav", i + 1, 100);
  EXPECT_EQ(mode.m_repeatSounds.size(), 32u);
}

TEST(FollowClocks, MinusOneKeepsTheValue) {
  GameMode mode;
  g_followStepTime = 5;
  g_followLostTime = 6;
  mode.SetFollowClocks(-1, 60);
  EXPECT_EQ(g_followStepTime, 5u);
  EXPECT_EQ(g_followLostTime, 60u);
  mode.SetFollowClocks(50, -1);
  EXPECT_EQ(g_followStepTime, 50u);
  EXPECT_EQ(g_followLostTime, 60u);
  g_followStepTime = g_followLostTime = 0;
}

TEST(StatusUp, OneRequestPerStatAndFrame) {
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  GameMode mode;
  mode.m_pendingStatUp[0] = 2;  // STR
  mode.m_pendingStatUp[5] = 1;  // DEX
  mode.m_blockRequests = 1;
  mode.SendStatusUp();  // blocked: nothing, the counts stay
  EXPECT_EQ(mode.m_pendingStatUp[0], 2);
  mode.m_blockRequests = 0;
  mode.SendStatusUp();
  mode.SendStatusUp();
  mode.SendStatusUp();
  // The second raise of slot 0 waits until slot 5 has had its turn. Slot 5 sends 17 and not 13 +
  // 5, so the stat number cannot be computed from the slot.
  const std::vector<Bytes> expected = {{0xBB, 0x00, 13, 0, 1}, {0xBB, 0x00, 17, 0, 1},
                                       {0xBB, 0x00, 13, 0, 1}};
  // Three packets of 5 bytes each. Waiting for them first keeps the comparison from running before
  // the data has arrived.
  ASSERT_TRUE(server.WaitForBytes(15));
  EXPECT_EQ(server.ReceivedPackets(), expected);
  EXPECT_EQ(mode.m_pendingStatUp[0], 0);
  EXPECT_EQ(mode.m_pendingStatUp[5], 0);
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
}

}  // namespace
