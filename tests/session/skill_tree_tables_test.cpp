// The skill-tree tables from kit files: the two readers' rules, the job chain into lists 0 and
// 1, the carried maximum level, a looping chain and the position look-up; the demo novice's
// skills named, described and in its tree.
#include "session/tables/skill_tree_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/file.h"
#include "datakit/demo_fight_kit.h"
#include "datakit/table_writer.h"
#include "session/tables/skill_tables.h"
#include "session_fixture.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::SkillTreeViewSkill;

int32_t NoSkills(const std::string&) { return -1; }

std::multimap<std::string, SkillTreeEntry> Parse(const std::string& text) {
  std::multimap<std::string, SkillTreeEntry> t;
  ParseSkillTreeView(reinterpret_cast<const uint8_t*>(text.data()), text.size(), NoSkills, &t);
  return t;
}

TEST(SkillTreeViewReader, SectionsEntriesAndTheCarriedLevel) {
  auto t = Parse("NOVICE\r\n{\r\nSM_BASH#1#10@\r\nSM_MAGNUM#7#5#1#10@\r\nNV_X#3#9@\r\n"
                 "NV_FIRSTAID#4@\r\n}\r\nKNIGHT{\r\n KN_A#2#5@\r\n}\r\nLOOSE#6#2@");
  ASSERT_EQ(t.count("NOVICE"), 4u);
  auto it = t.find("NOVICE");
  EXPECT_EQ(it->second.identifier, "SM_BASH");
  EXPECT_EQ(it->second.position, 1);
  EXPECT_EQ(it->second.maxLevel, 10);
  EXPECT_TRUE(it->second.linkedPositions.empty());
  ++it;
  EXPECT_EQ(it->second.linkedPositions, (std::vector<int32_t>{5, 1}));
  ++it;
  ++it;
  EXPECT_EQ(it->second.identifier, "NV_FIRSTAID");
  EXPECT_EQ(it->second.position, 4);
  EXPECT_EQ(it->second.maxLevel, 9);  // carried from the entry before
  // "{" takes the two bytes before it as the header's line end, even on the header's own line.
  EXPECT_EQ(t.count("KNIGHT"), 0u);
  ASSERT_EQ(t.count("KNIG"), 1u);
  EXPECT_EQ(t.find("KNIG")->second.identifier, " KN_A");  // not trimmed
  ASSERT_EQ(t.count(""), 1u);
  EXPECT_EQ(t.find("")->second.position, 6);
}

TEST(SkillTreeViewReader, OddBytesNeitherCrashNorLoseTheRest) {
  const std::string cases[] = {"", "{", "}", "#", "@", "\r\n{\r\n#@", "A{#-5#x#@", "{{{}}}#@#@",
                               "N\r\n{\r\nS#99999999999#1@\r\n}"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    auto t = Parse(text);
    for (const auto& [job, e] : t) EXPECT_GE(e.linkedPositions.size(), 0u);
  }
  auto t = Parse("{\r\nA#-5#x7#@");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t.begin()->first, "");  // a name shorter than the line break is empty
  EXPECT_EQ(t.begin()->second.position, -5);
  EXPECT_EQ(t.begin()->second.linkedPositions, (std::vector<int32_t>{0}));
  EXPECT_EQ(Parse("N\r\n{\r\nS#99999999999#1@").begin()->second.position, INT32_MAX);
}

TEST(JobInheritListReader, PairsAndTheFirstOfARepeatedJob) {
  const std::string text = "KNIGHT#SWORDMAN#\r\nSWORDMAN#NOVICE#\r\nKNIGHT#OTHER#\r\nODD#";
  std::map<std::string, std::string> t;
  ParseJobInheritList(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &t);
  EXPECT_EQ(t, (std::map<std::string, std::string>{{"KNIGHT", "SWORDMAN"},
                                                    {"SWORDMAN", "NOVICE"}}));
}

class SkillTreeBuildTest : public SessionTest {
 protected:
  SkillTreeBuildTest() {
    g_readFolder = true;
    if (g_skillTables.m_skillIdNames.empty()) g_skillTables.FillSkillIdNames();
    session->FillClassNames();
  }
  ~SkillTreeBuildTest() override { g_readFolder = false; }
  int32_t Id(const char* identifier) { return g_skillTables.FindSkillIdByName(identifier, 0); }
  void WriteTables(
      const std::vector<std::pair<std::string, std::vector<SkillTreeViewSkill>>>& sections,
      const std::vector<std::pair<std::string, std::string>>& pairs) {
    data.Write("skilltreeview.txt", datakit::SkillTreeViewText(sections));
    data.Write("JobInheritList.txt", datakit::JobInheritListText(pairs));
    ASSERT_EQ(session->LoadSkillTreeView(), 1);
    ASSERT_EQ(session->LoadJobInheritList(), 1);
  }
  std::vector<int32_t> Ids(int list) const {
    std::vector<int32_t> out;
    for (const SkillInfo& s : session->m_skillTreeLists[size_t(list)]) out.push_back(s.m_skillId);
    return out;
  }
  qftest::TempDataFolder data;
};

TEST_F(SkillTreeBuildTest, AKnightGetsItsChainSplitIntoFirstAndLaterJobs) {
  WriteTables({{"NOVICE", {{"NV_BASIC", 0, {}, 9}}},
               {"SWORDMAN", {{"SM_BASH", 12, {0}, 10}, {"SM_PROVOKE", 3, {}, -1}}},
               {"KNIGHT", {{"KN_SPEARMASTERY", 20, {12, 3}, 10}, {"NOT_A_SKILL", 21, {}, 1}}}},
              {{"KNIGHT", "SWORDMAN"}, {"SWORDMAN", "NOVICE"}});
  session->m_job = 7;  // the knight's class name is "KNIGHT"
  session->BuildSkillTree();
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{Id("KN_SPEARMASTERY"), -1}));
  EXPECT_EQ(Ids(0), (std::vector<int32_t>{Id("SM_BASH"), Id("SM_PROVOKE"), Id("NV_BASIC")}));
  const SkillInfo& provoke = *std::next(session->m_skillTreeLists[0].begin());
  EXPECT_EQ(provoke.m_maxLevel, 10);  // carried from SM_BASH
  EXPECT_EQ(provoke.m_treePosition, 3);
  EXPECT_STREQ(provoke.m_idName, "SM_PROVOKE");
  EXPECT_EQ(provoke.m_isValid, 1);
  EXPECT_EQ(provoke.m_level, 0);
  EXPECT_EQ(session->m_skillTreeLists[1].front().m_linkedPositions,
            (std::vector<int32_t>{12, 3}));
  EXPECT_EQ(session->m_skillTreePositions[0], (std::list<int32_t>{0, 3, 12}));
  for (int32_t p : {0, 3, 12}) EXPECT_TRUE(session->IsSkillTreePosition(0, p)) << p;
  EXPECT_FALSE(session->IsSkillTreePosition(0, 20));
  EXPECT_TRUE(session->IsSkillTreePosition(1, 20));
  EXPECT_FALSE(session->IsSkillTreePosition(2, 20));
  ASSERT_NE(session->FindSkillTreeEntry("SWORDMAN", Id("SM_BASH")), nullptr);
  EXPECT_EQ(session->FindSkillTreeEntry("KNIGHT", Id("SM_BASH")), nullptr);
}

TEST_F(SkillTreeBuildTest, AMissingSectionAndALoopingChainStillBuild) {
  WriteTables({{"SWORDMAN", {{"SM_BASH", 1, {}, 10}}}},
              {{"KNIGHT", "SWORDMAN"}, {"SWORDMAN", "KNIGHT"}});
  session->m_job = 7;
  session->BuildSkillTree();  // KNIGHT, SWORDMAN, then KNIGHT again: stop
  EXPECT_TRUE(Ids(0).empty());
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{Id("SM_BASH")}));
}

TEST_F(SkillTreeBuildTest, MissingFilesLeaveTheTablesEmpty) {
  EXPECT_EQ(session->LoadSkillTreeView(), 0);
  EXPECT_EQ(session->LoadJobInheritList(), 0);
  session->m_job = 7;
  session->BuildSkillTree();
  EXPECT_TRUE(Ids(0).empty());
  EXPECT_TRUE(Ids(1).empty());
}

// The demo's tables name, describe and price every skill the demo map server grants the novice,
// and place them all in the novice's tree, so that the skill window lists each of them.
TEST_F(SkillTreeBuildTest, TheDemoNovicesSkillsAreNamedAndInItsTree) {
  for (const datakit::SampleFile& f : datakit::DemoSkillTables())
    data.Write(f.name, f.bytes);
  ASSERT_EQ(session->LoadSkillTreeView(), 1);
  SkillTables tables;
  tables.Load();
  session->m_job = 0;
  session->BuildSkillTree();
  std::vector<int32_t> ids;
  for (const datakit::KitSkill& k : datakit::DemoSkills()) {
    SCOPED_TRACE(k.identifier);
    ids.push_back(k.id);
    EXPECT_EQ(Id(k.identifier), k.id);
    std::string shown = k.name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    EXPECT_STREQ(tables.GetSkillDisplayName(k.id), shown.c_str());
    const auto& lines = tables.GetSkillDescription(k.id);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), k.description);
    EXPECT_EQ(tables.HasSkillDescription(k.id), !k.spByLevel.empty());
    if (!k.spByLevel.empty()) {
      EXPECT_EQ(tables.GetSkillSpTable(k.id),
                std::vector<int32_t>(k.spByLevel.begin(), k.spByLevel.end()));
    }
    EXPECT_LE(k.level, k.maxLevel);
  }
  EXPECT_EQ(Ids(0), ids);
}

// The swordman and the knight of the demo get a tree too: their own skills first, then the
// novice's through the inheritance list (their skill window was empty with a novice tree alone).
TEST_F(SkillTreeBuildTest, TheDemoSwordmanAndKnightHaveTheirTreesWithTheNovicesSkills) {
  for (const datakit::SampleFile& f : datakit::DemoSkillTables())
    data.Write(f.name, f.bytes);
  ASSERT_EQ(session->LoadSkillTreeView(), 1);
  ASSERT_EQ(session->LoadJobInheritList(), 1);
  std::vector<int32_t> expected = {Id("SM_BASH"), Id("SM_PROVOKE")};
  for (const datakit::KitSkill& k : datakit::DemoSkills()) expected.push_back(k.id);
  for (const int32_t job : {1, 7}) {
    SCOPED_TRACE(job);
    session->m_job = job;
    session->BuildSkillTree();
    EXPECT_EQ(Ids(0), expected);
    EXPECT_TRUE(Ids(1).empty());
  }
}

}  // namespace
