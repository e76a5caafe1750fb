// The guild skill tab: which skills are listed, when a raise button shows, raising, using (with
// the learned level) and the description menu, and scrolling the list.
#include "windows/social/guild/ui_guild_skill_wnd.h"

#include <gtest/gtest.h>

#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_skill_describe_wnd.h"
#include "windows/social/guild/guild_fixture.h"

namespace {

using qftest::GuildWindowTest;

// Only the fields that decide listing and raising vary; type and cost are the same for every skill
// made here.
SkillInfo Skill(int32_t id, int32_t level, int32_t upgradable, int32_t valid = 1) {
  SkillInfo s;
  s.m_isValid = valid;
  s.m_skillId = id;
  s.m_level = level;
  s.m_upgradable = upgradable;
  s.m_type = 4;
  s.m_spCost = 10;
  return s;
}

TEST(GuildSkillRules, ListingAndRaiseButtons) {
  const struct {
    int32_t valid, upgradable, level;
    // A skill is listed when it is valid and either has a level or can be raised. The last case
    // has both and is still left out because it is not valid.
    bool listed;
  } skills[] = {{1, 0, 0, false}, {1, 1, 0, true}, {1, 0, 2, true}, {0, 1, 2, false}};
  for (const auto& s : skills)
    EXPECT_EQ(guild::ListsGuildSkill(Skill(10000, s.level, s.upgradable, s.valid)), s.listed)
        << s.valid << s.upgradable << s.level;

  const SkillInfo learnable = Skill(10000, 1, 1), done = Skill(10001, 5, 0);
  const struct {
    bool master;
    int line;
    const SkillInfo* entry;
    int32_t points;
    bool shown;
  } buttons[] = {
      {true, 0, &learnable, 1, true},  {false, 0, &learnable, 1, false},
      {true, 0, &learnable, 0, false}, {true, 0, &done, 1, false},
      {true, 0, nullptr, 1, false},    {true, 7, &learnable, 1, false},
  };
  for (const auto& b : buttons)
    EXPECT_EQ(guild::ShowsRaiseButton(b.master, b.line, 7, b.entry, b.points), b.shown)
        << b.master << b.line << b.points;
}

class GuildSkillTabTest : public GuildWindowTest {
 protected:
  void SetUp() override {
    GuildWindowTest::SetUp();
    // The second skill has no level and cannot be raised, so the tab lists three: 10000, 10002 and
    // 10003. From there on the tab's index differs from the index in the session's list.
    g_session.m_guildSkillList = {Skill(10000, 1, 1), Skill(10001, 0, 0), Skill(10002, 0, 1),
                                  Skill(10003, 3, 0)};
    g_session.m_guildSkillPoints = 2;
  }
  void TearDown() override {
    // The session is global, so the skills and points are taken out again and do not reach other
    // tests.
    g_session.m_guildSkillList.clear();
    g_session.m_guildSkillPoints = 0;
    GuildWindowTest::TearDown();
  }
  UIGuildSkillWnd* Skills() { return OpenTab<UIGuildSkillWnd>(3); }
  static bool RaiseShown(const UIGuildSkillWnd* w, int line) {
    // A raise button counts as shown when it stands at x 78.
    return w->m_raiseButtons[line]->m_x == 78;
  }
};

TEST_F(GuildSkillTabTest, TheMasterRaisesLearnableSkillsWhilePointsLast) {
  UIGuildSkillWnd* w = Skills();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_skills.size(), 3u);  // the unlearnable level-0 skill is left out
  EXPECT_EQ(w->m_skills[1].m_skillId, 10002);
  EXPECT_EQ(w->m_table.m_selected, -1);
  EXPECT_TRUE(RaiseShown(w, 0));
  EXPECT_TRUE(RaiseShown(w, 1));
  EXPECT_FALSE(RaiseShown(w, 2));
  EXPECT_FALSE(RaiseShown(w, 3));
  for (int i = 0; i < UIGuildSkillWnd::kLines; ++i) {
    EXPECT_EQ(w->m_levelUpArrows[i]->m_x, guild::kHiddenPlace);
    EXPECT_EQ(w->m_levelDownArrows[i]->m_x, guild::kHiddenPlace);
  }
  w->SendMsg(w->m_raiseButtons[1], UM_COMMAND, UIGuildSkillWnd::kRaiseFirst + 1, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, UIGuildSkillWnd::kRaiseFirst + 5, 0, 0, 0);  // no entry
  ASSERT_EQ(mode.Of(MM_REQ_SKILL_UP).size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_SKILL_UP)[0].a, 10002);

  g_session.m_guildSkillPoints = 0;
  // The points are changed in the session only; the refresh message makes the tab place its
  // buttons anew.
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_FALSE(RaiseShown(w, 0));
  // Without points the command itself is refused too, so the count stays at the one request from
  // before.
  w->SendMsg(nullptr, UM_COMMAND, UIGuildSkillWnd::kRaiseFirst, 0, 0, 0);
  EXPECT_EQ(mode.Of(MM_REQ_SKILL_UP).size(), 1u);
}

TEST_F(GuildSkillTabTest, UseSendsTheLearnedLevelAndLevelZeroCannotBeUsed) {
  UIGuildSkillWnd* w = Skills();
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);  // nothing chosen
  w->OnLBtnDown(60, 41 + 32 * 1 + 5);               // the level-0 skill
  EXPECT_EQ(w->m_table.m_selected, 1);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(mode.Of(MM_USE_SKILL_FROM_LIST).empty());
  w->OnLBtnDown(60, 41 + 32 * 2 + 5);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(mode.Of(MM_USE_SKILL_FROM_LIST).size(), 1u);
  EXPECT_EQ(mode.Of(MM_USE_SKILL_FROM_LIST)[0].b, 3);
  // Left of x 40 is outside the rows.
  w->OnLBtnDown(39, 41 + 5);
  // A click outside the rows does not keep the old choice; it clears the selection.
  EXPECT_EQ(w->m_table.m_selected, -1);
}

TEST_F(GuildSkillTabTest, TheMenuOpensTheSkillDescription) {
  UIGuildSkillWnd* w = Skills();
  // A press and a release at y 46 make up a right click on the first row, which holds skill 10000.
  w->OnRBtnDown(60, 41 + 5);
  w->OnRBtnUp(60, 41 + 5);
  auto* menu = dynamic_cast<UIPopupMenuWnd*>(windowMgr.WindowOf(WID_POPUPMENUWND));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->m_entries.size(), 1u);
  EXPECT_EQ(menu->m_entries[0].text, GetMsgStr(322));
  // The menu reports the chosen entry's index to the tab, here 0 for its only entry, and the tab
  // opens the description of the skill that was clicked.
  w->SendMsg(menu, UM_POPUP_SELECTED, 0, 0, 0, 0);
  auto* detail = dynamic_cast<UISkillDescribeWnd*>(windowMgr.WindowOf(WID_SKILLDESCRIBEWND));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->m_shownSkillId, 10000);
}

TEST_F(GuildSkillTabTest, EightSkillsScrollByOneLine) {
  g_session.m_guildSkillList.clear();
  // Seven skills fill the seven lines exactly, and none can be raised, so a raise button seen
  // later can only belong to the eighth.
  for (int i = 0; i < 7; ++i) g_session.m_guildSkillList.push_back(Skill(10000 + i, 1, 0));
  UIGuildSkillWnd* w = Skills();
  EXPECT_EQ(w->m_table.m_visibleLines, 7);
  EXPECT_EQ(w->m_table.m_scrollable, 0);
  g_session.m_guildSkillList.push_back(Skill(10007, 0, 1));
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(w->m_table.m_scrollable, 1);
  EXPECT_FALSE(RaiseShown(w, 6));  // the learnable eighth is below the shown lines
  w->OnWheel(-120);
  EXPECT_EQ(w->m_table.m_scrollPos, 1);
  EXPECT_TRUE(RaiseShown(w, 6));
}

}  // namespace
