// The session's table loading at start-up: every table is reachable through the session after
// InitTables on a small data folder, and a folder without tables leaves every default.
#include <gtest/gtest.h>

#include <memory>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/table_writer.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "session/tables/word_filter.h"

namespace {

// Runs the session's table loading on a throw-away game folder. The client info, word filter and
// message strings are globals that outlive the Session a test creates, so SetUp and TearDown clear
// them around the tests; otherwise a message loaded by one test could show up in the test that
// expects defaults.
class SessionTableLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientInfo();
    // Set after ResetClientInfo, which puts the service type back to 0.
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
    g_wordFilter.Clear();
  }
  void TearDown() override {
    g_wordFilter.Clear();
    ResetMsgStringTable();
    ResetClientInfo();
  }
  TempGameRoot root_;
};

}  // namespace

TEST_F(SessionTableLoadingTest, EveryTableThroughTheSession) {
  using datakit::TextTableText;
  // A message's number is its place in the table, counted from 0, so "one" is message 1.
  root_.Write("data/msgStringTable.txt", TextTableText({{"zero", "one"}}));
  root_.Write("data/mapNameTable.txt", TextTableText({{"yuno.rsw", "Juno"}}));
  // The names stand in descending order, so finding in_a.rsw must not depend on the order of the
  // file.
  root_.Write("data/indoorRswTable.txt", TextTableText({{"in_b.rsw", "in_a.rsw"}}));
  root_.Write("data/manner.txt", datakit::CrLfLines({"bad"}));
  root_.Write("data/IdNum2ItemDisplayNameTable.txt", TextTableText({{"501", "Red_Potion"}}));
  root_.Write("data/skillnametable.txt", TextTableText({{"SM_BASH", "Bash"}}));
  root_.Write("data/mapPosTable.txt", datakit::CrLfLines({"1@", "0#town#0#0#10#10#"}));
  auto session = std::make_unique<Session>();
  session->InitTables();
  EXPECT_STREQ(GetMsgStr(1), "one");
  EXPECT_STREQ(session->GetMapDisplayName("yuno.rsw"), "Juno");
  EXPECT_TRUE(session->IsIndoorMap("in_a.rsw"));
  // The listed word "bad" is found inside a longer text and in another letter case.
  EXPECT_TRUE(g_wordFilter.HasBadWord("so BAD"));
  // Underscores in the file's names become spaces when loaded.
  EXPECT_STREQ(GetItemDbEntry(501).m_identifiedName, "Red Potion");
  // The file names the skill by identifier; SM_BASH is skill 5 in the identifier table.
  EXPECT_STREQ(GetSkillDisplayName(5), "Bash");
  EXPECT_STREQ(session->GetJobName(4049), "Soul Linker");
  EXPECT_EQ(session->m_mapPosGroups.size(), 1u);
}

TEST_F(SessionTableLoadingTest, NoTablesLeavesTheDefaults) {
  auto session = std::make_unique<Session>();
  session->InitTables();
  EXPECT_STREQ(GetMsgStr(1), "NO MSG");
  EXPECT_STREQ(session->GetMapDisplayName("yuno.rsw"), "NO MSG");
  // A map without a table entry still gets a playable track, not the "NO MSG" of the text lookups.
  EXPECT_STREQ(session->GetMapBgm("yuno.rsw"), "bgm\\01.mp3");
  EXPECT_STREQ(GetItemDbEntry(501).m_identifiedName, "Unknown Item");
  EXPECT_TRUE(g_wordFilter.IsClean("anything"));
  // Without a position table the count is -1, not 0, so it can't be used as a size unchecked.
  EXPECT_EQ(session->m_mapPosGroupCount, -1);
}

TEST_F(SessionTableLoadingTest, ReloadReadsTheLanguageTablesAgain) {
  using datakit::TextTableText;
  root_.Write("data/mapNameTable.txt", TextTableText({{"yuno.rsw", "Juno"}}));
  root_.Write("data/msgStringTable.txt", TextTableText({{"zero", "one"}}));
  auto session = std::make_unique<Session>();
  session->InitTables();
  root_.Write("data/mapNameTable.txt", TextTableText({{"yuno.rsw", "Yuno"}}));
  root_.Write("data/msgStringTable.txt", TextTableText({{"null", "eins"}}));
  // The same Session reads the rewritten files, so new values must replace loaded ones: "Juno"
  // gives way to "Yuno", and "one" to "eins".
  session->ReloadTalkTables();
  EXPECT_STREQ(session->GetMapDisplayName("yuno.rsw"), "Yuno");
  EXPECT_STREQ(GetMsgStr(1), "eins");
}
