// Tips of the day: tips and lines, the per-service file, index bounds, missing files.
#include "session/tables/tip_list.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "support/temp_game_root.h"

namespace {

// The tip list is a global that remembers having tried to load, so it is reset on both sides of a
// test; otherwise the next test would not read its own file.
class TipListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientInfo();
    g_tipList.Reset();
  }
  void TearDown() override {
    g_tipList.Reset();
    ResetClientInfo();
  }
  TempGameRoot root_;
};

}  // namespace

TEST_F(TipListTest, TipsEndAtHashAndLinesAtLf) {
  TipList list;
  // The LF after the first '#' already belongs to the second tip and gives it an empty first line.
  // "tail" is dropped because no '#' ends it.
  list.Parse("a\nb#\nz#tail");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.m_tips[0], (Tip{"a", "b"}));
  EXPECT_EQ(list.m_tips[1], (Tip{"", "z"}));
  // Set by hand so that GetTip uses the parsed tips and does not go looking for a file.
  list.m_loaded = true;
  // An index below or beyond the list falls back to the first tip.
  EXPECT_EQ(list.GetTip(-1), &list.m_tips[0]);
  EXPECT_EQ(list.GetTip(2), &list.m_tips[0]);
  EXPECT_EQ(list.GetTip(1), &list.m_tips[1]);

  TipList none;
  none.Parse("no marks\nat all\n");
  EXPECT_EQ(none.Count(), 0);
  none.m_loaded = true;
  EXPECT_EQ(none.GetTip(0), nullptr);
}

TEST_F(TipListTest, ServiceFileFromTheWorkingFolderInTextMode) {
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  root_.Write("tipOfTheday_e.txt", "one\r\ntwo#\r\n");
  root_.Write("tipOfTheday.txt", "korean#\r\n");
  ASSERT_TRUE(LoadTipOfTheDay());
  ASSERT_EQ(g_tipList.Count(), 1);
  EXPECT_EQ(g_tipList.m_tips[0], (Tip{"one", "two"}));
}

TEST_F(TipListTest, TranslatedFileFromTheDataKeepsItsCr) {
  g_clientInfo.m_serviceType = SERVICE_JAPAN;
  // This file wins over the one in the working folder, and its CR stays in the line.
  root_.Write("data/tipofday.txt", "one\r\ntwo#");
  root_.Write("tipOfTheday_j.txt", "other#");
  ASSERT_TRUE(LoadTipOfTheDay());
  ASSERT_EQ(g_tipList.Count(), 1);
  EXPECT_EQ(g_tipList.m_tips[0], (Tip{"one\r", "two"}));
}

TEST_F(TipListTest, MissingFileIsLookedForOnce) {
  // The first GetTip tries the load and marks it done even though it fails, so the file written
  // afterwards is not picked up.
  EXPECT_EQ(g_tipList.GetTip(0), nullptr);
  EXPECT_TRUE(g_tipList.m_loaded);
  root_.Write("tipOfTheday.txt", "late#");
  EXPECT_EQ(g_tipList.GetTip(0), nullptr);
}
