// The skill description window: toggling by skill id, the condition lines of the player's job
// line (with a cycle in the table), the hover form's colour, the height and multi-language lines.
#include <gtest/gtest.h>

#include "session/tables/skill_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/language/language.h"
#include "windows/misc/info_windows_fixture.h"
#include "windows/misc/ui_skill_describe_wnd.h"

namespace misctest {
namespace {

// Drives the skill description window by the same message the game sends and reads back its list,
// size and close button. The fixture replaces shared session and skill tables with a small job
// line and three skills, then puts the saved copies back. Show sends the request, lets one input
// pass run and looks the window up afresh, so a null result means the request closed it. Tests
// that ask twice for one skill therefore have to mind the toggle, while the lineage check is
// static and needs only the session tables.
constexpr int32_t kKnightJob = 7, kBash = 5, kTwin = 6, kBlank = 9, kUnknown = 77;
// The text that splits a condition line: what stands before it is the job key, and the rest is
// shown. "SWORDMAN^777777Needs : Lv 1" has the key SWORDMAN and shows as "^777777Needs : Lv 1".
const char kMarker[] = "^777777Needs : ";

class SkillDescribeWndTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    qftest::LoadNumberedMsgTable(data, {{1375, kMarker}}, SERVICE_AMERICA);
    // Whole copies are taken before anything is changed, since these globals outlive the test.
    savedEntries = g_skillTables.m_entries;
    savedClassNames = g_session.m_classNames;
    savedInherit = g_session.m_jobInheritTable;
    savedJob = g_session.m_job;
    g_session.m_classNames.assign(10, "");
    g_session.m_classNames[kKnightJob] = "Knight";  // class names as shown, the table in capitals
    g_session.m_job = kKnightJob;
    // Each entry leads from a job to its parent, so the player's line is KNIGHT, SWORDMAN, NOVICE.
    g_session.m_jobInheritTable = {{"KNIGHT", "SWORDMAN"}, {"SWORDMAN", "NOVICE"}};
    // Two skills of one display name, the second with three plain and two condition lines.
    Skill(kBash, "Bash", {"Hits hard.", "SWORDMAN^777777Needs : Lv 1"});
    Skill(kTwin, "Bash", {"one", "two", "three", "ARCHER^777777Needs : Lv 2"});
    Skill(kBlank, "Stance", {"^777777Needs : none", "KNIGHT^777777Needs : Lv 3"});
  }
  void TearDown() override {
    g_skillTables.m_entries = savedEntries;
    g_session.m_classNames = savedClassNames;
    g_session.m_jobInheritTable = savedInherit;
    g_session.m_job = savedJob;
    InfoWindowTest::TearDown();
  }
  void Skill(int32_t id, const char* name, std::vector<const char*> lines) {
    // Indexing creates the entry when the id is new and otherwise overwrites it. The description
    // holds bare pointers, so pass string literals or other text that outlives the table's use.
    SkillTableEntry& e = g_skillTables.m_entries[id];
    e.m_displayName = name;
    e.m_description = std::move(lines);
  }
  UISkillDescribeWnd* Show(int32_t id, intptr_t upgradable = 0, intptr_t level = 0,
                           intptr_t hover = 0) {
    if (UIWindow* w = windowMgr.MakeWindow(WID_SKILLDESCRIBEWND))
      w->SendMsg(nullptr, UM_SHOW_DETAIL, id, upgradable, level, hover);
    NextInputPass();
    // The lookup is repeated after the pass because the window made above may have been closed by
    // its own message.
    return Window<UISkillDescribeWnd>(WID_SKILLDESCRIBEWND);
  }
  std::vector<std::string> Lines() const {
    return Window<UISkillDescribeWnd>(WID_SKILLDESCRIBEWND)->m_descList->m_items;
  }

  std::map<int32_t, SkillTableEntry> savedEntries;
  std::vector<const char*> savedClassNames;
  std::map<std::string, std::string> savedInherit;
  int32_t savedJob = 0;
};

// The toggle compares ids, not display names: kTwin replaces kBash although both are called
// "Bash".
TEST_F(SkillDescribeWndTest, SameSkillClosesSkillsSharingANameStayApartHoverNeverCloses) {
  struct Step {
    int32_t id;
    intptr_t hover;
    bool open;
  };
  const Step steps[] = {
      {kBash, 0, true},  {kBash, 0, false},  // the same skill again closes
      {kBash, 0, true},  {kTwin, 0, true},   // one display name, another skill: replaced
      {kTwin, 1, true},  {kTwin, 1, true},   // the hover repeats every frame
      {kTwin, 0, false},
  };
  int n = 0;
  for (const Step& s : steps) {
    UISkillDescribeWnd* w = Show(s.id, 0, 0, s.hover);
    // Each step starts from the state the previous one left, so a wrong result ends the test here.
    ASSERT_EQ(w != nullptr, s.open) << "step " << n;
    if (w) EXPECT_EQ(w->m_shownSkillId, s.id) << "step " << n;
    ++n;
  }
}

TEST_F(SkillDescribeWndTest, ConditionLinesFollowThePlayersJobLine) {
  struct Case {
    const char* what;
    std::string key;
    bool shown;
  };
  g_session.m_jobInheritTable["LOOP_A"] = "LOOP_B";
  g_session.m_jobInheritTable["LOOP_B"] = "LOOP_A";
  const Case cases[] = {
      {"own job", "KNIGHT", true},
      {"ancestor", "SWORDMAN", true},
      {"ancestor as shown", "Swordman", true},
      {"root", "NOVICE", true},
      {"unrelated", "ARCHER", false},
      {"empty key", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UISkillDescribeWnd::IsInPlayerLineage(c.key), c.shown) << c.what;
  // A two-job cycle ends the walk.
  g_session.m_classNames[kKnightJob] = "LOOP_A";
  // The walk goes LOOP_A, LOOP_B, LOOP_A and never meets ARCHER; without a guard it would not
  // return.
  EXPECT_FALSE(UISkillDescribeWnd::IsInPlayerLineage("ARCHER"));
  EXPECT_TRUE(UISkillDescribeWnd::IsInPlayerLineage("LOOP_B"));
  // A long chain stops at its depth limit.
  g_session.m_jobInheritTable.clear();
  // The chain runs from J0 to J100. J10 is ten steps up and must be found, J99 is ninety-nine
  // steps up and must not, so the limit lies between those two.
  for (int i = 0; i < 100; ++i)
    g_session.m_jobInheritTable["J" + std::to_string(i)] = "J" + std::to_string(i + 1);
  g_session.m_classNames[kKnightJob] = "J0";
  EXPECT_TRUE(UISkillDescribeWnd::IsInPlayerLineage("J10"));
  EXPECT_FALSE(UISkillDescribeWnd::IsInPlayerLineage("J99"));
}

TEST_F(SkillDescribeWndTest, HeightFollowsTheShownLinesAndConditionsDropTheirJobKey) {
  UISkillDescribeWnd* w = Show(kTwin);
  ASSERT_NE(w, nullptr);
  // The ARCHER condition is outside the Knight's line, so three of the four lines remain and the
  // height is 3 * 18 + 10 = 64.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(w->m_h, 3 * 18 + 10);
  EXPECT_EQ(w->m_descList->m_h, 3 * 18 + 4);
  EXPECT_EQ(w->m_closeButton->m_y, 3);

  w = Show(kBash);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hits hard.", "^777777Needs : Lv 1"}));
  EXPECT_EQ(w->m_h, 2 * 18 + 10);

  // A line that begins with the marker is always shown.
  w = Show(kBlank);
  // Its key is empty, for which IsInPlayerLineage answers false, so the line has to be kept
  // without asking about lineage.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"^777777Needs : none", "^777777Needs : Lv 3"}));

  w = Show(kUnknown);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Unknown Skill"});
  EXPECT_EQ(w->m_h, 28);
  w->OnDraw();
}

TEST_F(SkillDescribeWndTest, HoverFormOfAnUnlearnedSkillShowsItsConditionInPink) {
  struct Case {
    intptr_t upgradable, level, hover;
    const char* condition;
  };
  const Case cases[] = {
      {0, 0, 1, "^FF1493Needs : Lv 1"},
      {1, 0, 1, "^777777Needs : Lv 1"},
      {0, 2, 1, "^777777Needs : Lv 1"},
      {0, 0, 0, "^777777Needs : Lv 1"},
  };
  for (const Case& c : cases) {
    // The window is removed first, as the last row asks for the same skill without hover and would
    // otherwise close it.
    windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
    NextInputPass();
    UISkillDescribeWnd* w = Show(kBash, c.upgradable, c.level, c.hover);
    ASSERT_NE(w, nullptr);
    // Pink needs all three at once: hover, not upgradable and level 0. Each later row changes one
    // of them and gets the grey marker back.
    EXPECT_EQ(Lines().back(), c.condition) << c.upgradable << c.level << c.hover;
    // In the hover form the close button is parked above the window, at a negative y.
    EXPECT_EQ(w->m_closeButton->m_y < 0, c.hover != 0);
  }
}

TEST_F(SkillDescribeWndTest, MultiLanguageLinesKeepTheirConditions) {
  CLanguage lang;
  lang.m_inputLanguage = 0x0412;
  CLanguage* savedLanguage = g_language;
  const int32_t savedMulti = g_multiLanguage;
  // The global points at a local object here, so the saved pointer has to be back before the test
  // returns.
  g_language = &lang;
  g_multiLanguage = 1;
  const std::string tag = lang.GetCharsetTag(0);
  ASSERT_FALSE(tag.empty());
  Show(kBash, 0, 0, 1);
  const std::vector<std::string> lines = Lines();
  g_multiLanguage = savedMulti;
  g_language = savedLanguage;
  // The charset tag goes in front of each finished line. The condition must still be recognised,
  // lose its SWORDMAN key and turn pink, with the tag before the colour code.
  EXPECT_EQ(lines, (std::vector<std::string>{tag + "Hits hard.", tag + "^FF1493Needs : Lv 1"}));
}

}  // namespace
}  // namespace misctest
