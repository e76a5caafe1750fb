// The chat-line parser against a numbered message table: the ordered rules with their token
// conditions and offsets, the fall-through to the sorted table, the words appended twice, the
// rows left out on a guild server, message texts as words, the parser's own options and the
// command list window's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "datakit/table_writer.h"
#include "game/chat_commands.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "support/temp_game_root.h"

namespace {

class ChatCommandTest : public ::testing::Test {
 protected:
  // The order matters: the command table takes some of its words from the message table and
  // depends on the server type, so both must be set before it is built. Rows 566 and 698 are given
  // real words that the tests can type.
  void SetUp() override {
    qftest::LoadNumberedMsgTable(root, {{566, "/zz"}, {698, "/minfx"}});
    g_clientInfo.m_serverType = SERVERTYPE_PRIMARY;
    g_session.BuildChatCommandTable();
  }
  // The stat test points m_curMode at a GameMode on its own stack, which is gone by the time this
  // runs, so the pointer must be cleared here.
  void TearDown() override {
    ResetMsgStringTable();
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    g_modeMgr.m_curMode = nullptr;
    g_modeMgr.m_curModeType = MT_LOGIN;
  }
  struct Parsed {
    int32_t command;
    int32_t result;
    std::string args[3];
  };
  // The -99 in command survives only if the parser fails to write it, so a forgotten output cannot
  // pass as a real command number.
  static Parsed Parse(const std::string& line) {
    Parsed p{-99, -99, {}};
    p.result = g_session.ProcessChatCommand(line.c_str(), &p.command, p.args);
    return p;
  }
  TempGameRoot root;
};

// Korean words as the code page holds them.
std::string K(const char* utf8) { return Korean(utf8); }

TEST_F(ChatCommandTest, LinesGiveTheirCommandOffsetAndArguments) {
  // A positive result is the byte offset of the text after the command: 3 for "/B word", 5 when
  // three spaces follow "/b". For "/kill" it is 5, the end of the line. Korean letters take two
  // bytes, so the text after "/ㅠ " starts at 4.
  struct Case {
    std::string line;
    int32_t command, result;
    std::vector<std::string> args;  // expected args[0..]
  };
  // Several rows differ only in their tokens. "/mm prontera 150" has one coordinate and falls back
  // to "0", "0"; "/gc  word" keeps its second space; "/shift" drops the fourth word. Command 3 is
  // the answer for unknown words and for the empty line.
  const Case cases[] = {
      {"/B word", 1, 3, {}},
      {"/b   word", 1, 5, {}},
      {"/kill", 4, 5, {}},
      {" /who", 0, 0, {}},
      {"hello there", 0, 0, {}},
      {"/who else is here", 6, -1, {}},
      {"/ex", 15, -1, {}},
      {"/ex Someone", 18, -1, {"Someone"}},
      {"/in", 3, -1, {}},
      {"/in Some One", 19, -1, {"Some One"}},
      {"/gc", 3, -1, {}},
      {"/gc  word", 57, -1, {" word"}},
      {"/mm prontera", 49, -1, {"prontera", "0", "0"}},
      {"/mm prontera 150 180", 49, -1, {"prontera", "150", "180"}},
      {"/mm prontera 150", 49, -1, {"prontera", "0", "0"}},
      {"/v 80", 12, -1, {"80"}},
      {"/deal Bob", 25, -1, {"Bob"}},
      {K("/거래") + " a b", 3, -1, {}},
      {"/cmt a b c", 63, -1, {"a", "b", "c"}},
      {"/shift a b c d", 96, -1, {"a", "b", "c"}},
      {"/help", 14, -1, {}},
      {K("/ㅈ"), 6, -1, {}},
      {K("/ㅠ") + " hi", 1, 4, {}},
      {K("/지역파란말") + "x", 3, -1, {}},
      {"/SIT", 22, -1, {}},
      {"/zz", 77, -1, {}},
      {"/noshift", 105, -1, {}},
      {"/showname", 107, 0, {}},
      {"//x", 3, -1, {}},
      {"", 3, -1, {}},
      {"/nosuchword", 3, -1, {}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.line);
    EXPECT_EQ(p.command, c.command) << c.line;
    EXPECT_EQ(p.result, c.result) << c.line;
    // Only the listed arguments are compared, so an empty list says nothing about what the parser
    // left in args.
    for (size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(p.args[i], c.args[i]) << c.line << " " << i;
  }
  int32_t command = 0;
  EXPECT_EQ(g_session.ProcessChatCommand(nullptr, &command, nullptr), -1);
  EXPECT_EQ(command, 3);
}

TEST_F(ChatCommandTest, TableIsSortedByUnsignedBytesAndKeepsTheEarlierRow) {
  const auto& table = g_session.m_chatCommandTable;
  // The bound also keeps the loop below from passing on an empty table.
  ASSERT_GT(table.size(), 280u);
  // strcmp compares bytes as unsigned, so the Korean words sort after the ASCII ones. Equal
  // neighbours are allowed, since a word may be in the table twice.
  for (size_t i = 1; i < table.size(); ++i)
    ASSERT_LE(std::strcmp(table[i - 1].first, table[i].first), 0) << i;
  EXPECT_EQ(g_session.FindChatCommand("/help"), 14);
  EXPECT_EQ(g_session.FindChatCommand(K("/ㅈ").c_str()), 6);
  EXPECT_EQ(g_session.FindChatCommand("/e12"), 133);
  EXPECT_EQ(g_session.FindChatCommand("/HELP"), 3);  // the caller lower-cases
  EXPECT_EQ(g_session.FindChatCommand(""), 3);
}

TEST_F(ChatCommandTest, GuildServerLeavesOutTheShiftAndCtrlWords) {
  // The server type takes effect when the table is built, so it must be built again after the
  // change. "/aura" shows that other words stay.
  g_clientInfo.m_serverType = SERVERTYPE_GUILD;
  g_session.BuildChatCommandTable();
  EXPECT_EQ(Parse("/noshift").command, 3);
  EXPECT_EQ(Parse("/nc").command, 3);
  EXPECT_EQ(Parse("/aura").command, 106);
}

TEST_F(ChatCommandTest, MinimalEffectsToggleBothFlags) {
  g_session.m_minEffect = {0, 0};
  Parsed p = Parse("/mineffect");
  EXPECT_EQ(p.command, 20);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(g_session.m_minEffect[0], 1);
  EXPECT_EQ(g_session.m_minEffect[1], 1);
  // "/minfx" exists only as the text of message row 698. It reaches the same command, so the
  // second call switches both flags back.
  p = Parse("/minfx");
  EXPECT_EQ(p.command, 20);
  EXPECT_EQ(g_session.m_minEffect[0], 0);
  EXPECT_EQ(g_session.m_minEffect[1], 0);
}

TEST_F(ChatCommandTest, StatRaisesGoToTheGameModeAsOneByte) {
  GameMode mode;
  g_modeMgr.m_curMode = &mode;
  g_modeMgr.m_curModeType = MT_GAME;
  // The count is kept in one byte: 300 - 256 = 44, as checked below.
  EXPECT_EQ(Parse("/str+ 300").command, 136);
  EXPECT_EQ(Parse("/dex+ 3").result, 0);
  EXPECT_EQ(Parse("/luk+").command, 3);  // needs a count
  EXPECT_EQ(mode.m_pendingStatUp[0], 44);
  EXPECT_EQ(mode.m_pendingStatUp[5], 3);
  EXPECT_EQ(mode.m_pendingStatUp[2], 0);
}

TEST_F(ChatCommandTest, GreetingSetsTheFreeText) {
  g_chatCommandText = "old";
  Parsed p = Parse("/hi");
  EXPECT_EQ(p.command, 150);
  EXPECT_EQ(g_chatCommandText, "old");
  // The free text is put together again from its words with one space after each, so runs of
  // spaces shrink and a space stays at the end. Without words, as above, the old text is left
  // alone.
  p = Parse("/hi  all my   friends");
  EXPECT_EQ(p.args[0], "all");
  EXPECT_EQ(g_chatCommandText, "all my friends ");
}

TEST_F(ChatCommandTest, CommandListWindowLists) {
  EXPECT_EQ(g_session.m_optionCommandList.size(), 23u);
  EXPECT_EQ(g_session.m_otherCommandList.size(), 21u);
  // The sizes are asserted because the checks below index up to 16, the last entry of 17.
  ASSERT_EQ(g_session.m_windowHotKeyList.size(), 17u);
  ASSERT_EQ(g_session.m_hotKeyLabelList.size(), 17u);
  EXPECT_STREQ(g_session.m_windowHotKeyList[3].first, "Option");
  EXPECT_EQ(g_session.m_windowHotKeyList[3].second, 'O');
  EXPECT_STREQ(g_session.m_hotKeyLabelList[16], "Alt + J");
  // The labels are chosen while the table is built, hence the second build. The expected names are
  // single-byte text, and the space at the end of the second belongs to it.
  g_clientInfo.m_serviceType = SERVICE_BRAZIL;
  g_session.BuildChatCommandTable();
  EXPECT_STREQ(g_session.m_windowHotKeyList[3].first, "Configura\xE7\xE3o");
  EXPECT_STREQ(g_session.m_windowHotKeyList[9].first, "Cl\xE3 ");
}

}  // namespace
