// The skill lists: placeholders of failed lookups, updates that keep the stored type and name,
// the window relays and their order, the guild list's silence, and the quest list.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace {

using SkillListsTest = SessionTest;

// Builds a record marked valid, which tells a stored skill apart from the placeholder of a failed
// lookup.
SkillInfo Skill(int32_t id, int32_t level, int32_t type = 0, const char* idName = "X") {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_level = level;
  s.m_type = type;
  s.m_idName = idName;
  return s;
}

TEST_F(SkillListsTest, FailedLookupsGiveThePlaceholder) {
  // A failed lookup returns a filled-in record, not a null, so callers have to test m_isValid
  // before using the rest.
  const SkillInfo none = session->GetSkill(1);
  EXPECT_EQ(none.m_isValid, 0);
  EXPECT_STREQ(none.m_idName, "Unknown-Skill");
  EXPECT_TRUE(none.m_linkedPositions.empty());
  session->UpdateSkill(Skill(1, 1), false);
  session->UpdateSkill(Skill(2, 1), false);
  EXPECT_EQ(session->GetSkillByIndex(0).m_skillId, 1);
  // Two skills are listed, so 0 and 1 are the valid indexes. Index 2 is just past the end, and -1
  // below must fail the same way.
  EXPECT_EQ(session->GetSkillByIndex(2).m_isValid, 0);
  EXPECT_EQ(session->GetSkillByIndex(-1).m_isValid, 0);
  EXPECT_EQ(session->GetHomunSkill(8000).m_isValid, 0);
  EXPECT_EQ(session->GetMercSkillByIndex(0).m_isValid, 0);
}

TEST_F(SkillListsTest, UpdateKeepsTypeAndIdName) {
  // The update returns true when it adds a skill and false when it changes a listed one.
  EXPECT_TRUE(session->UpdateHomunSkill(Skill(8001, 1, 4, "HAMI_CASTLE"), false));
  // The same id with every field different: level, cost, range and the upgrade flag are taken
  // over, while type 9 and "OTHER" are ignored in favour of the stored 4 and "HAMI_CASTLE".
  SkillInfo changed = Skill(8001, 5, 9, "OTHER");
  changed.m_spCost = 30;
  changed.m_range = 7;
  changed.m_upgradable = 1;
  EXPECT_FALSE(session->UpdateHomunSkill(changed, false));
  const SkillInfo s = session->GetHomunSkill(8001);
  EXPECT_EQ(s.m_level, 5);
  EXPECT_EQ(s.m_spCost, 30);
  EXPECT_EQ(s.m_range, 7);
  EXPECT_EQ(s.m_upgradable, 1);
  EXPECT_EQ(s.m_type, 4);
  EXPECT_STREQ(s.m_idName, "HAMI_CASTLE");
  EXPECT_EQ(session->m_homunSkillList.size(), 1u);
}

TEST_F(SkillListsTest, WindowsAreToldInOrderOnlyWhenAsked) {
  services.open = {36, 37, 114, 133, 63};
  session->UpdateSkill(Skill(1, 1), false);
  EXPECT_TRUE(services.windowMsgs.empty());
  session->UpdateSkill(Skill(1, 2), true);
  session->UpdateMercSkill(Skill(8200, 1), true);
  session->UpdateGuildSkill(Skill(10000, 1), true);
  // The character update tells windows 37 and 36, the mercenary update 133 and 36. The guild
  // update adds nothing although it passes true, and the open windows 114 and 63 receive nothing
  // from these calls.
  const std::vector<std::pair<int32_t, int32_t>> want = {{37, 23}, {36, 23}, {133, 23}, {36, 23}};
  EXPECT_EQ(services.windowMsgs, want);
  // The silent guild update has still stored its skill.
  EXPECT_EQ(session->GetGuildSkillByIndex(0).m_skillId, 10000);
}

TEST_F(SkillListsTest, ClosedWindowsAreSkipped) {
  services.open = {36};
  session->RefreshHomunSkillWindows();
  session->RefreshQuestWindows();
  // Window 36 is the only open one, so the homunculus refresh reaches it alone and the quest
  // refresh sends nothing.
  EXPECT_EQ(services.windowMsgs, (std::vector<std::pair<int32_t, int32_t>>{{36, 23}}));
  services.open = {141, 142};
  session->RefreshQuestWindows();
  session->RefreshQuestWindow();
  EXPECT_EQ(services.windowMsgs.back(), std::make_pair(142, 23));
}

TEST_F(SkillListsTest, CharacterUpdatesReachTheSkillTree) {
  SkillInfo tree = Skill(5, 0);
  tree.m_treePosition = 8;
  // The tree entry is placed directly, at level 0, so any later level in it must come from
  // UpdateSkill.
  session->m_skillTreeLists[0].push_back(tree);
  session->UpdateSkill(Skill(5, 3, 2), false);
  session->UpdateSkill(Skill(5, 4, 2), false);  // already listed: the tree still follows
  // Level 4 comes from the second update. If the tree were synchronised only when a skill is first
  // added, it would still show 3.
  EXPECT_EQ(session->m_skillTreeLists[0].front().m_level, 4);
  EXPECT_EQ(session->m_skillTreeLists[0].front().m_treePosition, 8);
  EXPECT_EQ(session->GetSkill(5).m_level, 4);
}

TEST_F(SkillListsTest, QuestActiveFlagOnlyChangesTheFlag) {
  QuestRecord q;
  q.m_questId = 7;
  q.m_isActive = 1;
  q.m_year = 2026;
  q.m_missions.resize(2);
  EXPECT_TRUE(session->SetQuestActive(q));
  // This record carries just the id and the flag. Copying it whole over the stored quest would
  // lose the year and both missions, so only the flag may move from 1 to 0.
  QuestRecord again;
  again.m_questId = 7;
  again.m_isActive = 0;
  EXPECT_FALSE(session->SetQuestActive(again));
  ASSERT_EQ(session->m_questList.size(), 1u);
  EXPECT_EQ(session->m_questList.front().m_isActive, 0);
  EXPECT_EQ(session->m_questList.front().m_year, 2026);
  EXPECT_EQ(session->m_questList.front().m_missions.size(), 2u);
}

}  // namespace
